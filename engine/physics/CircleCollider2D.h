// A circle trigger collider.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/physics/Collider2D.h"

namespace groove {

// A circular collider that returns itself from AsCircle, so overlap code can get its world centre
// and radius without a cast.
class CircleCollider2D : public Collider2D {
 public:
  static void Describe(Schema<CircleCollider2D>& s);
  float radius = 0.5f;
  Vec2 WorldCentre() const;
  float WorldRadius() const;
  void Bounds(Vec2& min, Vec2& max) const override;
  const CircleCollider2D* AsCircle() const override { return this; }
};

}  // namespace groove
