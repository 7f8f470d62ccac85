// Aiming shared by the things that fly at the heroine: the vector to the
// target and the facing angle that goes with it.
#pragma once

#include "engine/core/FloatMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"

namespace groove {

// Turns `target` (a position) into the vector from `own` to it, faces
// `self` along it and returns the angle in degrees.
inline float LookAt2D(GameObject& self, Vec3& target, Vec3 own) {
  target = {target.x - own.x, target.y - own.y, 0};
  const float angle = Atan2(target.y, target.x) * 57.29578f;
  self.localEulerAngles = {0, 0, 0};
  self.SetRotation(angle);
  return angle;
}

}  // namespace groove
