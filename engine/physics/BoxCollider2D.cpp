// Box collider bounds.
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace groove {

// Registers the box's size beside the shared collider fields and computes its world bounds.
void BoxCollider2D::Describe(Schema<BoxCollider2D>& s) {
  DescribeBase(s);
  s.Field("size", &BoxCollider2D::size);
}

GROOVE_COMPONENT(BoxCollider2D)

void BoxCollider2D::Bounds(Vec2& min, Vec2& max) const {
  Vec3 s = gameObject().lossyScale();
  Vec2 c = gameObject().TransformPoint(offset);
  // fabs keeps min below max under a mirrored scale: size 2 at scale -3 gives half 3.
  // PhysicsWorld::Step repeats this arithmetic for unturned root objects, so change both together.
  Vec2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
  min = c - half;
  max = c + half;
}

}  // namespace groove
