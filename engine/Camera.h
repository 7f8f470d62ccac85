// The orthographic camera, centred on its object's x and y. Its
// orthographicSize is half the visible height in world units.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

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
  void ViewBounds(Vec2& min, Vec2& max) const;

  void Attach() override;
  void Detach() override;
};

}  // namespace groove
