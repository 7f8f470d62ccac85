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
  struct Entry {
    Collider2D* collider;
    Rigidbody2D* body;
    Vec2 min, max;
    bool circle;  // then centre and radius hold the circle
    Vec2 centre;
    float radius;
    // Copied from the collider so that the pair loop touches nothing else.
    bool isTrigger;
    uint32_t serial;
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
  void Sort(bool alongY);
  size_t Sweep(const Spread& spread);
  void Detect(size_t candidateCount);
  void Dispatch(Scene& scene);

  static bool ShapesOverlap(const Entry& a, const Entry& b);
  // Open-addressed set of pair keys (0 marks a free slot).
  static void SetInsert(std::vector<uint64_t>& set, uint64_t key);
  static bool SetContains(const std::vector<uint64_t>& set, uint64_t key);
  struct Pair {
    uint64_t key;
    Collider2D* a;
    Collider2D* b;
  };
  // The lists of one entry per collider keep room for as many colliders as
  // the scene's list has room for, so that they grow only when it did.
  void KeepRoomFor(size_t colliders);
  std::vector<Entry> entries_;  // this step's colliders, in the scene's order
  // Their bounds again, packed: the sort and the sweep reach them in sweep
  // order, all over the list, and a large world's entries_ does not stay
  // in the cache where these do.
  struct Box {
    Vec2 min, max;
  };
  std::vector<Box> boxes_;
  // entries_ sorted along the sweep axis. Kept between steps for the same
  // set of colliders: things move little per step, so re-sorting the last
  // order is nearly linear.
  std::vector<uint32_t> order_;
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
    uint32_t entry;
    uint16_t firstStrip;  // the strip of crossLo
    uint16_t lastStrip;   // the strip of crossHi
  };
  std::vector<StripItem> ordered_;  // by position in order_, for the fill
  std::vector<uint32_t> stripStart_;
  std::vector<uint32_t> stripFill_;
  std::vector<StripItem> stripItems_;
  // Radix sort buffers: the key in the high half, the entry in the low.
  std::vector<uint64_t> sortKeys_, sortSpare_;
  struct Candidate {
    uint32_t first, second;  // entries_ indices
  };
  std::vector<Candidate> candidates_;  // only grows; the step counts the ones in use
  std::vector<Pair> current_;
  std::vector<uint64_t> previous_;  // pairs overlapping at the last step, as a set
  std::vector<uint64_t> scratch_;
  std::vector<Pair> begins_;
};

}  // namespace groove
