// The busy world of the engine benchmarks: bodies drifting through a closed
// field (leaving at one edge brings a body back at the other), half of them
// circles, half boxes, every collider a trigger, so that contacts keep
// starting. Shared by our runtime's benchmark and the peer engine's, so
// that both run exactly the same bodies.
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vec2.h"

namespace groove::bench {

struct BusyBody {
  Vec2 position, velocity;
  bool circle = false;
  float radius = 0.2f;    // circles
  Vec2 size{0.4f, 0.3f};  // boxes
};

struct BusyWorld {
  // The field's half extents: 8 x 12 for 1,000 bodies, grown with the
  // count so that the density (and the contacts per body) stays the same.
  float halfWidth = 8, halfHeight = 12;
  std::vector<BusyBody> bodies;

  static BusyWorld Make(int count, uint64_t seed = 42) {
    BusyWorld w;
    const float grow = std::sqrt(static_cast<float>(count) / 1000.f);
    w.halfWidth *= grow;
    w.halfHeight *= grow;
    Random rnd(seed);
    w.bodies.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      BusyBody& b = w.bodies[static_cast<size_t>(i)];
      b.position = {rnd.Range(-w.halfWidth, w.halfWidth), rnd.Range(-w.halfHeight, w.halfHeight)};
      b.velocity = {rnd.Range(-2.f, 2.f), rnd.Range(-3.f, 3.f)};
      b.circle = i % 2 == 0;
    }
    return w;
  }

  // Where a body at p goes once it has left the field.
  Vec2 Wrap(Vec2 p) const {
    if (p.x > halfWidth) p.x -= 2 * halfWidth;
    if (p.x < -halfWidth) p.x += 2 * halfWidth;
    if (p.y > halfHeight) p.y -= 2 * halfHeight;
    if (p.y < -halfHeight) p.y += 2 * halfHeight;
    return p;
  }
};

}  // namespace groove::bench
