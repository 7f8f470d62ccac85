// Body integration and trigger-begin detection (sort and sweep on x).
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace groove {

void Rigidbody2D::Describe(Schema<Rigidbody2D>& s) {
  s.Field("velocity", &Rigidbody2D::velocity)
      .Field("mass", &Rigidbody2D::mass)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("angularVelocity", &Rigidbody2D::angularVelocity)
      .Field("simulated", &Rigidbody2D::simulated);
}
GROOVE_COMPONENT(Rigidbody2D)

void BoxCollider2D::Describe(Schema<BoxCollider2D>& s) {
  DescribeBase(s);
  s.Field("size", &BoxCollider2D::size);
}
GROOVE_COMPONENT(BoxCollider2D)

void CircleCollider2D::Describe(Schema<CircleCollider2D>& s) {
  DescribeBase(s);
  s.Field("radius", &CircleCollider2D::radius);
}
GROOVE_COMPONENT(CircleCollider2D)

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  float m = mass > 0 ? mass : 1.f;
  // A force acts over one physics step; an impulse changes velocity at once.
  velocity += mode == ForceMode2D::Impulse ? force / m : force * (0.02f / m);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  Vec3 now = gameObject().position();
  gameObject().SetPosition({p.x, p.y, now.z});
}

void Rigidbody2D::Attach() { scene().bodies.push_back(this); }
void Rigidbody2D::Detach() { ListRemove(scene().bodies, this); }

namespace {
uint32_t NextSerial() {
  static uint32_t serial = 0;
  return ++serial;
}
}  // namespace

void Collider2D::Attach() {
  serial = NextSerial();
  scene().colliders.push_back(this);
}
void Collider2D::Detach() { ListRemove(scene().colliders, this); }
// Switching a collider (or its object) off and on again while it overlaps
// something must report a new begin, even when both happen between two
// physics steps; a new serial makes every old pair unknown.
void Collider2D::OnEnable() { serial = NextSerial(); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

GameObject* Collider2D::otherParent() const { return gameObject().parent(); }

void BoxCollider2D::Bounds(Vec2& min, Vec2& max) const {
  Vec3 s = gameObject().lossyScale();
  Vec2 c = gameObject().TransformPoint(offset);
  Vec2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
  min = c - half;
  max = c + half;
}

Vec2 CircleCollider2D::WorldCentre() const { return gameObject().TransformPoint(offset); }
float CircleCollider2D::WorldRadius() const {
  Vec3 s = gameObject().lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}
void CircleCollider2D::Bounds(Vec2& min, Vec2& max) const {
  Vec2 c = WorldCentre();
  float r = WorldRadius();
  min = {c.x - r, c.y - r};
  max = {c.x + r, c.y + r};
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  Vec2 amin, amax, bmin, bmax;
  Bounds(amin, amax);
  other.Bounds(bmin, bmax);
  if (amax.x < bmin.x || bmax.x < amin.x || amax.y < bmin.y || bmax.y < amin.y) return false;
  auto* ca = dynamic_cast<const CircleCollider2D*>(this);
  auto* cb = dynamic_cast<const CircleCollider2D*>(&other);
  if (!ca && !cb) return true;  // two boxes: the bounds are the shapes
  if (ca && cb) {
    Vec2 d = ca->WorldCentre() - cb->WorldCentre();
    float r = ca->WorldRadius() + cb->WorldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
  }
  const CircleCollider2D* circle = ca ? ca : cb;
  Vec2 bmn = ca ? bmin : amin, bmx = ca ? bmax : amax;
  Vec2 c = circle->WorldCentre();
  Vec2 nearest{std::clamp(c.x, bmn.x, bmx.x), std::clamp(c.y, bmn.y, bmx.y)};
  Vec2 d = c - nearest;
  float r = circle->WorldRadius();
  return d.x * d.x + d.y * d.y <= r * r;
}

void PhysicsWorld::Step(Scene& scene, float dt) {
  for (Rigidbody2D* b : scene.bodies) {
    if (!b->simulated || !b->gameObject().activeInHierarchy()) continue;
    if (b->gravityScale != 0) b->velocity.y += kGravity * b->gravityScale * dt;
    GameObject& go = b->gameObject();
    if (go.parent()) {
      go.SetPosition(go.position() + Vec3(b->velocity * dt));
    } else {
      go.localPosition.x += b->velocity.x * dt;
      go.localPosition.y += b->velocity.y * dt;
    }
    if (b->angularVelocity != 0) go.localEulerAngles.z += b->angularVelocity * dt;
  }

  entries_.clear();
  for (Collider2D* c : scene.colliders) {
    if (!c->IsActiveAndEnabled() || c->IsDestroyQueued()) continue;
    Entry e{c, c->attachedRigidbody(), {}, {}};
    if (e.body && !e.body->simulated) e.body = nullptr;
    c->Bounds(e.min, e.max);
    entries_.push_back(e);
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.min.x < b.min.x; });

  current_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    for (size_t j = i + 1; j < entries_.size() && entries_[j].min.x <= a.max.x; ++j) {
      const Entry& b = entries_[j];
      if (a.max.y < b.min.y || b.max.y < a.min.y) continue;
      if (!a.body && !b.body) continue;                     // the body rule
      if (a.body && a.body == b.body) continue;             // parts of one body
      if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
      if (!a.collider->Overlaps(*b.collider)) continue;
      uint32_t lo = std::min(a.collider->serial, b.collider->serial);
      uint32_t hi = std::max(a.collider->serial, b.collider->serial);
      current_.push_back({(uint64_t{lo} << 32) | hi, a.collider, b.collider});
    }
  }
  std::sort(current_.begin(), current_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });

  // Begins: pairs overlapping now that did not overlap at the last step.
  begins_.clear();
  scratch_.clear();
  size_t p = 0;
  for (const Pair& pair : current_) {
    while (p < previous_.size() && previous_[p] < pair.key) ++p;
    if (p == previous_.size() || previous_[p] != pair.key) begins_.push_back(pair);
    scratch_.push_back(pair.key);
  }
  previous_.swap(scratch_);

  // Dispatch after detection, so handlers see a consistent step. Destroys are
  // deferred, so every collider here is still alive; one may have been
  // switched off by an earlier handler, and then it hears nothing more.
  for (const Pair& pair : begins_) {
    Collider2D* cs[2] = {pair.a, pair.b};
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = cs[side];
      Collider2D* other = cs[1 - side];
      if (!self->IsActiveAndEnabled() || self->IsDestroyQueued() ||
          !other->gameObject().activeInHierarchy())
        continue;
      scene.SendTriggerEnter(self->gameObject(), *other);
      Rigidbody2D* body = self->attachedRigidbody();
      if (body && &body->gameObject() != &self->gameObject())
        scene.SendTriggerEnter(body->gameObject(), *other);
    }
  }
}

}  // namespace groove
