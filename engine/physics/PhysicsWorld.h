// Per-scene physics: bodies move by their velocity each physics step;
// a pair of colliders reports when it starts to overlap, when at least one
// side has a body (on its object or a parent) and at least one side is a
// trigger; OnTriggerEnter2D then goes to the components of both objects (and
// to a body's object when the body sits on a parent).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace groove {

class Scene;

// Per-scene contact state.
class PhysicsWorld {
 public:
  static constexpr float kGravity = -9.81f;
  // The sweep's strips across the other axis, at most.
  static constexpr int kMaxStrips = 64;
  PhysicsWorld();
  void Step(Scene& scene, float dt);

 private:
  // A collider as the later stages see it, copied from the collider and its
  // object so that they touch nothing else. Copied again in sweep order
  // (lastOrder_), so kept to 48 bytes.
  struct Entry {
    Rigidbody2D* body;
    Vec2 min, max;
    Vec2 centre;  // circles: centre and radius
    float radius;
    uint32_t serial;
    uint32_t collider;  // in colliders_
    bool circle;
    bool isTrigger;
  };
  // What the gathering learnt of the colliders' spread, for the sort and
  // the strips: per axis (x, y), the bounds' reach and the sum of their
  // extents, and the axis to sweep along.
  struct Spread {
    float reachMin[2] = {0, 0}, reachMax[2] = {0, 0};
    double extentSum[2] = {0, 0};
    bool alongY = false;
  };
  // The stages of a step, in order.
  void Integrate(Scene& scene, float dt);
  Spread Gather(Scene& scene);
  const Entry* Sort(bool alongY);
  size_t Sweep(const Spread& spread, const Entry* sorted);
  void Detect(size_t candidateCount);
  void Dispatch(Scene& scene);

  bool ShapesOverlap(uint32_t a, uint32_t b) const;  // stripItems_ indices
  // Open-addressed set of pair keys (0 marks a free slot).
  static void SetInsert(std::vector<uint64_t>& set, uint64_t key);
  static bool SetContains(const std::vector<uint64_t>& set, uint64_t key);
  struct Pair {
    uint64_t key;
    uint32_t a, b;  // in colliders_
  };
  // The lists of one entry per collider keep room for as many colliders as
  // the scene's list has room for, so that they grow only when it did.
  void KeepRoomFor(size_t colliders);
  std::vector<Entry> entries_;          // this step's colliders, in the scene's order
  std::vector<Collider2D*> colliders_;  // and the colliders themselves
  // entries_ sorted along the sweep axis. Kept between steps for the same
  // set of colliders: things move little per step, so re-sorting the last
  // order is nearly linear.
  std::vector<uint32_t> order_, orderSpare_;
  // In a large world, entries_ in the last order, copied in one pass so
  // that re-sorting and the sweep read them nearly in turn; sortedFrom_ is
  // this step's order as indices into that copy (or into entries_, in a
  // small world or after a sort afresh).
  std::vector<Entry> lastOrder_;
  // Colliders (or bodies): fewer stay in the cache, more are copied in sweep
  // order and asked for ahead.
  static constexpr size_t kCopyAbove = 4096;
  std::vector<uint32_t> sortedFrom_;
  std::vector<Collider2D*> orderFor_;
  bool orderAlongY_ = false;
  // Steps left that sort by radix without trying the insertion sort first,
  // counted down from kRadixSteps after it last gave up.
  static constexpr uint32_t kRadixSteps = 32;
  uint32_t radixSteps_ = 0;
  // The sweep runs in strips across the other axis, so that a collider is
  // only compared with those near it on both axes. Each strip lists its
  // colliders in sweep order.
  // Carries what the sweep needs, so that most candidate pairs are turned
  // down without touching entries_.
  struct StripItem {
    float lo, hi;            // along the sweep axis
    float crossLo, crossHi;  // across it
    uint32_t entry;          // in the sorted entries
    uint16_t firstStrip;     // the strip of crossLo
    uint16_t lastStrip;      // the strip of crossHi
  };
  std::vector<StripItem> ordered_;  // by position in order_, for the fill
  std::vector<uint32_t> stripStart_;
  std::vector<uint32_t> stripFill_;
  std::vector<StripItem> stripItems_;
  // Beside stripItems_, what the pair tests need of each item besides its
  // bounds: a strip's tests read them near one another.
  struct StripDetail {
    Rigidbody2D* body;
    Vec2 centre;
    float radius;
    uint32_t serial;
    uint32_t collider;
    bool circle;
    bool isTrigger;
  };
  std::vector<StripDetail> stripDetails_;
  bool sweptAlongY_ = false;
  // Sort buffers: the key in the high half, what it sorts in the low.
  std::vector<uint64_t> sortKeys_, sortSpare_;
  struct Candidate {
    uint32_t first, second;  // stripItems_ indices
  };
  std::vector<Candidate> candidates_;  // only grows; the step counts the ones in use
  std::vector<Pair> current_;
  std::vector<uint64_t> previous_;  // pairs overlapping at the last step, as a set
  std::vector<uint64_t> scratch_;
  std::vector<Pair> begins_;
};

}  // namespace groove
