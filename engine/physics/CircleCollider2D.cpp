// Circle collider geometry.
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace groove {

// Registers the radius and derives the circle's world centre, radius and bounds from its object's
// transform.
void CircleCollider2D::Describe(Schema<CircleCollider2D>& s) {
  DescribeBase(s);
  s.Field("radius", &CircleCollider2D::radius);
}

GROOVE_COMPONENT(CircleCollider2D)

Vec2 CircleCollider2D::WorldCentre() const {
  return gameObject().TransformPoint(offset);
}

float CircleCollider2D::WorldRadius() const {
  Vec3 s = gameObject().lossyScale();
  // The larger axis scale wins, so the shape stays a circle: radius 0.5 at scale (2, -3) gives
  // 1.5. PhysicsWorld::Step repeats this for unturned root objects and must agree.
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleCollider2D::Bounds(Vec2& min, Vec2& max) const {
  Vec2 c = WorldCentre();
  float r = WorldRadius();
  min = {c.x - r, c.y - r};
  max = {c.x + r, c.y + r};
}

}  // namespace groove
