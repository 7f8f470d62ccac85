// Colliders: identity, the body they belong to and the exact overlap test.
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace groove {

void Collider2D::Attach() {
  serial = scene().NextColliderSerial();
  scene().colliders.push_back(this);
}

void Collider2D::Detach() {
  ListRemove(scene().colliders, this);
}

// Switching a collider (or its object) off and on again while it overlaps
// something must report a new begin, even when both happen between two
// physics steps; a new serial makes every old pair unknown.
void Collider2D::OnEnable() {
  serial = scene().NextColliderSerial();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Asked for every collider at every step: compare type records rather than
  // casting each component.
  // Live objects know their body; templates are never attached, so look.
  static const ComponentType* const bodyType = Registry::Get().Of<Rigidbody2D>();
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (!o->IsTemplate()) {
      if (o->body2D()) return o->body2D();
      continue;
    }
    for (const auto& c : o->components())
      if (&c->Type() == bodyType) return static_cast<Rigidbody2D*>(c.get());
  }
  return nullptr;
}

GameObject* Collider2D::otherParent() const {
  return gameObject().parent();
}

bool Collider2D::CircleBoxOrCircle(bool ca, Vec2 cA, float rA, Vec2 amin, Vec2 amax, bool cb,
                                   Vec2 cB, float rB, Vec2 bmin, Vec2 bmax) {
  if (amax.x < bmin.x || bmax.x < amin.x || amax.y < bmin.y || bmax.y < amin.y) return false;
  if (!ca && !cb) return true;  // two boxes: the bounds are the shapes
  if (ca && cb) {
    Vec2 d = cA - cB;
    float r = rA + rB;
    return d.x * d.x + d.y * d.y <= r * r;
  }
  Vec2 c = ca ? cA : cB;
  float r = ca ? rA : rB;
  Vec2 bmn = ca ? bmin : amin, bmx = ca ? bmax : amax;
  Vec2 nearest{std::clamp(c.x, bmn.x, bmx.x), std::clamp(c.y, bmn.y, bmx.y)};
  Vec2 d = c - nearest;
  return d.x * d.x + d.y * d.y <= r * r;
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  Vec2 amin, amax, bmin, bmax;
  Bounds(amin, amax);
  other.Bounds(bmin, bmax);
  const CircleCollider2D* ca = AsCircle();
  const CircleCollider2D* cb = other.AsCircle();
  return CircleBoxOrCircle(ca, ca ? ca->WorldCentre() : Vec2{}, ca ? ca->WorldRadius() : 0, amin,
                           amax, cb, cb ? cb->WorldCentre() : Vec2{}, cb ? cb->WorldRadius() : 0,
                           bmin, bmax);
}

}  // namespace groove
