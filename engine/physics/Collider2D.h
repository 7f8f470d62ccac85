// Base of the trigger colliders. Colliders only report when they start to
// overlap (there is no collision response in this game).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace groove {

class CircleCollider2D;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = true;

  Rigidbody2D* attachedRigidbody() const;
  // World-space bounds of the shape (scale applied; boxes ignore rotation).
  virtual void Bounds(Vec2& min, Vec2& max) const = 0;
  virtual const CircleCollider2D* AsCircle() const { return nullptr; }
  bool Overlaps(const Collider2D& other) const;
  // The exact test once the bounds overlap. Circles come with their centre and
  // radius, boxes are their bounds (rotation is ignored for boxes).
  static bool CircleBoxOrCircle(bool ca, Vec2 cA, float rA, Vec2 amin, Vec2 amax, bool cb, Vec2 cB,
                                float rB, Vec2 bmin, Vec2 bmax);
  GameObject* otherParent() const;  // convenience: the object's parent (may be null)

  void Attach() override;
  void Detach() override;
  void OnEnable() override;  // a fresh identity: contacts start over after a switch-off
  uint32_t serial = 0;       // unique in its scene; identifies contact pairs

 protected:
  template <class T>
  static void DescribeBase(Schema<T>& s) {
    s.Field("offset", &T::offset).Field("isTrigger", &T::isTrigger);
  }
};

}  // namespace groove
