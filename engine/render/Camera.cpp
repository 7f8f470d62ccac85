// Orthographic projection between screen pixels and world units.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace groove {

void Camera::Describe(Schema<Camera>& s) {
  s.Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("backgroundColor", &Camera::backgroundColor);
}
GROOVE_COMPONENT(Camera)

void Camera::Attach() {
  if (!scene().mainCamera || gameObject().tag == "MainCamera") scene().mainCamera = this;
}
void Camera::Detach() {
  if (scene().mainCamera == this) scene().mainCamera = nullptr;
}

float Camera::aspect() const {
  const Input& in = runtime().input;
  return in.screenHeight() > 0 ? static_cast<float>(in.screenWidth()) / in.screenHeight() : 1.f;
}

float Camera::PixelsPerUnit() const {
  return runtime().input.screenHeight() / (2.f * orthographicSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Input& in = runtime().input;
  float ppu = PixelsPerUnit();
  Vec3 c = gameObject().position();
  return {c.x + (screen.x - in.screenWidth() * 0.5f) / ppu,
          c.y + (screen.y - in.screenHeight() * 0.5f) / ppu, screen.z};
}

Camera::ScreenMapping Camera::Mapping() const {
  const Input& in = runtime().input;
  return {gameObject().position().xy(),
          PixelsPerUnit(),
          {in.screenWidth() * 0.5f, in.screenHeight() * 0.5f}};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return Mapping().ToScreen(world);
}

void Camera::ViewBounds(Vec2& min, Vec2& max) const {
  Vec3 c = gameObject().position();
  float h = orthographicSize, w = orthographicSize * aspect();
  min = {c.x - w, c.y - h};
  max = {c.x + w, c.y + h};
}

}  // namespace groove
