// The orthographic camera, centred on its object's x. Its orthographicSize
// is half the visible height in world units. With a referenceAspect, a
// screen narrower than that aspect keeps the reference width instead and
// shows more height: a tall phone sees more of the world above or below
// (heightAnchor says which edge stays where it was) rather than a narrower
// strip of it. A wider screen keeps the height and shows more width.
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
  float referenceAspect = 0;  // width / height the size was set for; 0: the height is always kept
  float heightAnchor = 0.5f;  // the extra height goes above (0: the bottom stays) or below (1)

  // Half the visible height on the current screen, and the world point at
  // the screen's centre.
  float HalfHeight() const;
  Vec2 ViewCentre() const;

  float aspect() const;  // width / height of the screen
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  float PixelsPerUnit() const;  // screen pixels per world unit

  // The world-to-screen mapping as it stands, taken once per draw list so
  // that placing each sprite does not go back to the camera's object and the
  // input for it.
  struct ScreenMapping {
    Vec2 centre;          // the world point at the screen's centre
    float pixelsPerUnit;  // as PixelsPerUnit()
    Vec2 screenCentre;    // half the screen size, in pixels
    Vec3 ToScreen(Vec3 world) const {
      return {(world.x - centre.x) * pixelsPerUnit + screenCentre.x,
              (world.y - centre.y) * pixelsPerUnit + screenCentre.y, world.z};
    }
    Vec3 ToWorld(Vec3 screen) const {
      return {centre.x + (screen.x - screenCentre.x) / pixelsPerUnit,
              centre.y + (screen.y - screenCentre.y) / pixelsPerUnit, screen.z};
    }
  };
  ScreenMapping Mapping() const;
  void ViewBounds(Vec2& min, Vec2& max) const;

  void Attach() override;
  void Detach() override;
  void Validate() override;
};

}  // namespace groove
