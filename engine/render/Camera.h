// The orthographic camera, centred on its object's x and y. Its
// orthographicSize is half the visible height in world units.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace groove {

class Camera : public Component {
 public:
  static void Describe(Schema<Camera>& s);
  float orthographicSize = 6;
  float fieldOfView = 60;  // kept for the game to read; the projection is orthographic
  Color backgroundColor{0.45f, 0.75f, 0.95f, 1};

  float aspect() const;  // width / height of the screen
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  float PixelsPerUnit() const;  // screen pixels per world unit

  // The world-to-screen mapping as it stands, taken once per draw list so
  // that placing each sprite does not go back to the camera's object and the
  // input for it.
  struct ScreenMapping {
    Vec2 centre;          // the camera's world position
    float pixelsPerUnit;  // as PixelsPerUnit()
    Vec2 screenCentre;    // half the screen size, in pixels
    Vec3 ToScreen(Vec3 world) const {
      return {(world.x - centre.x) * pixelsPerUnit + screenCentre.x,
              (world.y - centre.y) * pixelsPerUnit + screenCentre.y, world.z};
    }
  };
  ScreenMapping Mapping() const;
  void ViewBounds(Vec2& min, Vec2& max) const;

  void Attach() override;
  void Detach() override;
};

}  // namespace groove
