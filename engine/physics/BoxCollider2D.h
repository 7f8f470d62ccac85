// An axis-aligned box trigger collider.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/physics/Collider2D.h"

namespace groove {

class BoxCollider2D : public Collider2D {
 public:
  static void Describe(Schema<BoxCollider2D>& s);
  Vec2 size{1, 1};
  void Bounds(Vec2& min, Vec2& max) const override;
};

}  // namespace groove
