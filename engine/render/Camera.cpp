// Orthographic projection between screen pixels and world units.
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace groove {

// Turns the camera's fields and the current screen size into an orthographic view. HalfHeight()
// settles the zoom, ViewCentre() shifts by the height gained, and Mapping() bundles both so that
// conversions in either direction agree. Nothing is cached here, so a resized screen counts from
// the next call.
void Camera::Describe(Schema<Camera>& s) {
  s.Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("referenceAspect", &Camera::referenceAspect)
      .Field("heightAnchor", &Camera::heightAnchor);
}
GROOVE_COMPONENT(Camera)

void Camera::Validate() {
  if (orthographicSize <= 0) throw LoadError("field \"orthographicSize\": must be above 0");
  if (referenceAspect < 0) throw LoadError("field \"referenceAspect\": must be 0 or above");
  if (heightAnchor < 0 || heightAnchor > 1)
    throw LoadError("field \"heightAnchor\": must be between 0 and 1");
}

void Camera::Attach() {
  // The first camera attached becomes the main one, until one tagged MainCamera replaces it; among
  // several tagged, the last attached wins.
  if (!scene().mainCamera || gameObject().tag == "MainCamera") scene().mainCamera = this;
}
void Camera::Detach() {
  if (scene().mainCamera == this) scene().mainCamera = nullptr;
}

float Camera::aspect() const {
  const Input& in = runtime().input;
  return in.screenHeight() > 0 ? static_cast<float>(in.screenWidth()) / in.screenHeight() : 1.f;
}

float Camera::HalfHeight() const {
  const float a = aspect();
  if (referenceAspect <= 0 || a <= 0 || a >= referenceAspect) return orthographicSize;
  // Size 6 with reference 0.5625 on an aspect of 0.45 gives 7.5, and the half width stays 3.375.
  return orthographicSize * referenceAspect / a;
}

Vec2 Camera::ViewCentre() const {
  const Vec2 c = gameObject().position().xy();
  const float anchor = std::clamp(heightAnchor, 0.f, 1.f);
  // In that example anchor 0 lifts the centre by 1.5, so the bottom edge stays 6 below the object;
  // 0.5 leaves the centre alone.
  return {c.x, c.y + (HalfHeight() - orthographicSize) * (1.f - 2.f * anchor)};
}

float Camera::PixelsPerUnit() const {
  return runtime().input.screenHeight() / (2.f * HalfHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return Mapping().ToWorld(screen);
}

Camera::ScreenMapping Camera::Mapping() const {
  const Input& in = runtime().input;
  return {ViewCentre(), PixelsPerUnit(), {in.screenWidth() * 0.5f, in.screenHeight() * 0.5f}};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return Mapping().ToScreen(world);
}

void Camera::ViewBounds(Vec2& min, Vec2& max) const {
  Vec2 c = ViewCentre();
  float h = HalfHeight(), w = h * aspect();
  min = {c.x - w, c.y - h};
  max = {c.x + w, c.y + h};
}

}  // namespace groove
