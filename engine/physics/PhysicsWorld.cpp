// Body integration and trigger-begin detection (sort and sweep).
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace groove {

bool PhysicsWorld::ShapesOverlap(uint32_t a, uint32_t b) const {
  auto bounds = [&](const StripItem& item, Vec2& min, Vec2& max) {
    min = sweptAlongY_ ? Vec2{item.crossLo, item.lo} : Vec2{item.lo, item.crossLo};
    max = sweptAlongY_ ? Vec2{item.crossHi, item.hi} : Vec2{item.hi, item.crossHi};
  };
  Vec2 amin, amax, bmin, bmax;
  bounds(stripItems_[a], amin, amax);
  bounds(stripItems_[b], bmin, bmax);
  const StripDetail& da = stripDetails_[a];
  const StripDetail& db = stripDetails_[b];
  return Collider2D::CircleBoxOrCircle(da.circle, da.centre, da.radius, amin, amax, db.circle,
                                       db.centre, db.radius, bmin, bmax);
}

namespace {
size_t SlotOf(uint64_t key, size_t mask) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

void PhysicsWorld::SetInsert(std::vector<uint64_t>& set, uint64_t key) {
  size_t mask = set.size() - 1;
  for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
    if (set[i] == key) return;
    if (set[i] == 0) {
      set[i] = key;
      return;
    }
  }
}

bool PhysicsWorld::SetContains(const std::vector<uint64_t>& set, uint64_t key) {
  if (set.empty()) return false;
  size_t mask = set.size() - 1;
  for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
    if (set[i] == key) return true;
    if (set[i] == 0) return false;
  }
}

namespace {
// Unsigned bits that order like the float (zero of either sign alike).
uint32_t SortableBits(float f) {
  f += 0.0f;  // -0 becomes +0, so the two compare equal as before
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u & 0x80000000u ? ~u : u | 0x80000000u;
}

// Sorts by the high 32 bits, stably, a byte at a time; bytes that are the
// same in every key (the top ones, usually) cost one counting pass only.
void RadixSortHigh32(std::vector<uint64_t>& keys, std::vector<uint64_t>& spare) {
  const size_t n = keys.size();
  uint32_t counts[4][256] = {};
  for (uint64_t k : keys)
    for (int b = 0; b < 4; ++b) ++counts[b][(k >> (32 + 8 * b)) & 0xff];
  for (int b = 0; b < 4; ++b) {
    const int shift = 32 + 8 * b;
    if (n == 0 || counts[b][(keys[0] >> shift) & 0xff] == n) continue;
    uint32_t at = 0;
    for (uint32_t& c : counts[b]) {
      uint32_t here = c;
      c = at;
      at += here;
    }
    for (uint64_t k : keys) spare[counts[b][(k >> shift) & 0xff]++] = k;
    keys.swap(spare);
  }
}

// Orders by the high 32 bits, stably, when the keys are nearly in order
// already: between two steps a collider passes only a few of its neighbours,
// so an insertion sort moves little. A key that has further to go (one that
// left the field at one edge and came back at the other, or one in a world
// so large that a step passes dozens) looks for its place by doubling steps
// back, then halving, and moves the keys between in one block. The work is
// counted (a key moved one by one as one, a block move as a search and an
// eighth of its keys, about what a pass of the radix sort costs per key):
// once it passes a few radix passes' worth (many things were placed anew,
// or the world is so crowded along the axis that every key passes many), it
// gives up and reports false; the keys are then still a permutation with
// equal keys in their old order.
bool InsertionSortHigh32(std::vector<uint64_t>& keys) {
  const size_t n = keys.size();
  size_t budget = 8 * n;
  auto highOf = [](uint64_t k) { return k >> 32; };
  for (size_t i = 1; i < n; ++i) {
    const uint64_t k = keys[i];
    const uint64_t high = highOf(k);
    size_t j = i;
    for (int near = 0; near < 8 && j > 0 && highOf(keys[j - 1]) > high; ++near, --j)
      keys[j] = keys[j - 1];
    size_t work = i - j;
    if (j > 0 && highOf(keys[j - 1]) > high) {  // after every key not above it: stable
      // keys[above] is above the key; doubling steps back find a key not
      // above it (or the start), and the place lies between.
      size_t above = j - 1, step = 1;
      while (above >= step && highOf(keys[above - step]) > high) {
        above -= step;
        step *= 2;
      }
      const size_t from = above >= step ? above - step + 1 : 0;
      const auto to = std::upper_bound(keys.begin() + static_cast<std::ptrdiff_t>(from),
                                       keys.begin() + static_cast<std::ptrdiff_t>(above), high,
                                       [&](uint64_t h, uint64_t key) { return h < highOf(key); });
      const size_t at = static_cast<size_t>(to - keys.begin());
      std::memmove(&keys[at + 1], &keys[at], (j - at) * sizeof(uint64_t));
      work += 16 + (j - at) / 8;
      j = at;
    }
    keys[j] = k;
    if (work > budget) return false;
    budget -= work;
  }
  return true;
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
  stripStart_.reserve(kMaxStrips + 1);
  stripFill_.reserve(kMaxStrips);
}

void PhysicsWorld::KeepRoomFor(size_t colliders) {
  if (entries_.capacity() >= colliders) return;
  entries_.reserve(colliders);
  colliders_.reserve(colliders);
  order_.reserve(colliders);
  orderSpare_.reserve(colliders);
  orderFor_.reserve(colliders);
  lastOrder_.reserve(colliders);
  sortedFrom_.reserve(colliders);
  sortKeys_.reserve(colliders);
  sortSpare_.reserve(colliders);
  ordered_.reserve(colliders);
}

void PhysicsWorld::Step(Scene& scene, float dt) {
  KeepRoomFor(scene.colliders.capacity());
  Integrate(scene, dt);
  const Spread spread = Gather(scene);
  Detect(Sweep(spread, Sort(spread.alongY)));
  Dispatch(scene);
}

// Bodies move by their velocity (and gravity, where they take it).
void PhysicsWorld::Integrate(Scene& scene, float dt) {
  // A large world's bodies and objects lie all over the heap: each is
  // asked for a few bodies ahead, the object after its body.
  const size_t bodyCount = scene.bodies.size();
  const bool large = bodyCount > kCopyAbove;
  for (size_t i = 0; i < bodyCount; ++i) {
    if (large && i + 8 < bodyCount) __builtin_prefetch(scene.bodies[i + 8]);
    if (large && i + 4 < bodyCount) __builtin_prefetch(&scene.bodies[i + 4]->gameObject());
    Rigidbody2D* b = scene.bodies[i];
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
}

// This step's live colliders and their bounds, in the scene's order.
PhysicsWorld::Spread PhysicsWorld::Gather(Scene& scene) {
  entries_.clear();
  colliders_.clear();
  Spread spread;
  double sum[2] = {0, 0}, sumSq[2] = {0, 0};
  float* reachMin = spread.reachMin;
  float* reachMax = spread.reachMax;
  double* extentSum = spread.extentSum;
  static const ComponentType* const boxType = Registry::Get().Of<BoxCollider2D>();
  static const ComponentType* const circleType = Registry::Get().Of<CircleCollider2D>();
  const size_t colliderCount = scene.colliders.size();
  const bool large = colliderCount > kCopyAbove;
  for (size_t i = 0; i < colliderCount; ++i) {  // asked for ahead as in Integrate
    if (large && i + 8 < colliderCount) __builtin_prefetch(scene.colliders[i + 8]);
    if (large && i + 4 < colliderCount) __builtin_prefetch(&scene.colliders[i + 4]->gameObject());
    Collider2D* c = scene.colliders[i];
    const GameObject& go = c->gameObject();
    if (!c->enabled() || c->destroyQueuedSelf() || !go.LiveInHierarchy()) continue;
    Entry e{};
    e.serial = c->serial;
    e.collider = static_cast<uint32_t>(colliders_.size());
    e.isTrigger = c->isTrigger;
    // Most colliders sit on an unturned root object: the same arithmetic as
    // TransformPoint and lossyScale, without their walks and calls. Measured
    // with groove-bench-engine: calling the colliders' own geometry here costs
    // about 3 us more per frame for 1,000 colliders (48 us against 45).
    const bool plainRoot = !go.parent() && go.localEulerAngles.z == 0;
    e.body = plainRoot && !go.IsTemplate() ? go.body2D() : c->attachedRigidbody();
    if (e.body && !e.body->simulated) e.body = nullptr;
    if (plainRoot && &c->Type() == circleType) {
      const auto* circle = static_cast<const CircleCollider2D*>(c);
      const Vec3 s = go.localScale;
      e.circle = true;
      e.centre = Vec2{circle->offset.x * s.x, circle->offset.y * s.y} + go.localPosition.xy();
      e.radius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
      e.min = {e.centre.x - e.radius, e.centre.y - e.radius};
      e.max = {e.centre.x + e.radius, e.centre.y + e.radius};
    } else if (plainRoot && &c->Type() == boxType) {
      const auto* box = static_cast<const BoxCollider2D*>(c);
      const Vec3 s = go.localScale;
      Vec2 centre = Vec2{box->offset.x * s.x, box->offset.y * s.y} + go.localPosition.xy();
      Vec2 half{std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f};
      e.min = centre - half;
      e.max = centre + half;
    } else if (const CircleCollider2D* circle = c->AsCircle()) {
      e.circle = true;
      e.centre = circle->WorldCentre();
      e.radius = circle->WorldRadius();
      e.min = {e.centre.x - e.radius, e.centre.y - e.radius};
      e.max = {e.centre.x + e.radius, e.centre.y + e.radius};
    } else {
      c->Bounds(e.min, e.max);
    }
    const bool firstEntry = entries_.empty();
    entries_.push_back(e);
    colliders_.push_back(c);
    const float los[2] = {e.min.x, e.min.y}, his[2] = {e.max.x, e.max.y};
    for (int axis = 0; axis < 2; ++axis) {
      reachMin[axis] = firstEntry ? los[axis] : std::min(reachMin[axis], los[axis]);
      reachMax[axis] = firstEntry ? his[axis] : std::max(reachMax[axis], his[axis]);
      extentSum[axis] += his[axis] - los[axis];
    }
    double cx = 0.5 * (e.min.x + e.max.x), cy = 0.5 * (e.min.y + e.max.y);
    sum[0] += cx;
    sum[1] += cy;
    sumSq[0] += cx * cx;
    sumSq[1] += cy * cy;
  }
  // Sweep along the axis the colliders are spread over most (portrait
  // screens usually make that y), so that fewer pairs share an interval.
  double n = entries_.empty() ? 1.0 : static_cast<double>(entries_.size());
  spread.alongY = sumSq[1] - sum[1] * sum[1] / n > sumSq[0] - sum[0] * sum[0] / n;
  return spread;
}

// order_: entries_ by the start of their bounds along the sweep axis.
// Returns the entries that sortedFrom_ indexes, in this step's order.
const PhysicsWorld::Entry* PhysicsWorld::Sort(bool alongY) {
  auto lo = [&](const Entry& e) { return alongY ? e.min.y : e.min.x; };
  const size_t n = entries_.size();
  bool same = alongY == orderAlongY_ && orderFor_.size() == n;
  for (size_t i = 0; same && i < n; ++i) same = orderFor_[i] == colliders_[i];
  if (!same) {
    orderFor_ = colliders_;
    order_.clear();
    for (size_t i = 0; i < n; ++i) order_.push_back(static_cast<uint32_t>(i));
    orderAlongY_ = alongY;
    // Equal starts in entry order, so every build's std::sort gives one order.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const float la = lo(entries_[a]), lb = lo(entries_[b]);
      return la < lb || (la == lb && a < b);
    });
    sortedFrom_ = order_;
    return entries_.data();
  }
  // A stable sort of the last order: equal starts keep their last order.
  // In a large world the keys index a copy of entries_ in the last order,
  // which the sweep then reads nearly in turn; a small world's entries_
  // stays in the cache, where the copy would only cost, and its keys index
  // entries_ itself.
  const bool copy = n > kCopyAbove;
  sortKeys_.resize(n);
  sortSpare_.resize(n);
  lastOrder_.resize(copy ? n : 0);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t e = order_[i];
    if (copy) lastOrder_[i] = entries_[e];
    const Entry& entry = copy ? lastOrder_[i] : entries_[e];
    sortKeys_[i] = uint64_t{SortableBits(lo(entry))} << 32 | (copy ? i : e);
  }
  // Both sorts are stable, so they give the same order; the insertion sort
  // is the quicker while it does not give up, and once it has, the radix
  // sort alone serves the next steps (the crowd seldom thins at once).
  if (radixSteps_ > 0) {
    --radixSteps_;
    RadixSortHigh32(sortKeys_, sortSpare_);
  } else if (!InsertionSortHigh32(sortKeys_)) {
    RadixSortHigh32(sortKeys_, sortSpare_);
    radixSteps_ = kRadixSteps;
  }
  sortedFrom_.resize(n);
  orderSpare_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const auto from = static_cast<uint32_t>(sortKeys_[i]);
    sortedFrom_[i] = from;
    orderSpare_[i] = copy ? order_[from] : from;
  }
  order_.swap(orderSpare_);
  return copy ? lastOrder_.data() : entries_.data();
}

// The candidate pairs, as indices into stripItems_: bounds that meet, each
// pair once. Returns how many of candidates_ are in use.
size_t PhysicsWorld::Sweep(const Spread& spread, const Entry* sorted) {
  const bool alongY = spread.alongY;
  sweptAlongY_ = alongY;
  // Strips across the sweep axis, a few colliders wide; a collider sits in
  // every strip it reaches, and a pair is judged only in the strip where the
  // later of its two cross-axis starts lies, so it is found once.
  const size_t count = order_.size();
  const int cross = alongY ? 0 : 1;
  const float crossMin = spread.reachMin[cross], crossMax = spread.reachMax[cross];
  const double extent = spread.extentSum[cross];
  float span = crossMax - crossMin;
  float stripWidth = count ? std::max(4.f * static_cast<float>(extent / static_cast<double>(count)),
                                      span / kMaxStrips)
                           : 1.f;
  int strips =
      stripWidth > 0 ? std::clamp(static_cast<int>(span / stripWidth) + 1, 1, kMaxStrips) : 1;
  if (!(stripWidth > 0)) stripWidth = 1;
  auto stripOf = [&](float c) {
    return std::clamp(static_cast<int>((c - crossMin) / stripWidth), 0, strips - 1);
  };
  stripStart_.assign(static_cast<size_t>(strips) + 1, 0);
  ordered_.resize(count);  // each collider as it goes into its strips, for the fill below
  for (size_t i = 0; i < count; ++i) {
    const uint32_t ei = sortedFrom_[i];
    const Entry& e = sorted[ei];
    StripItem& item = ordered_[i];
    item = {alongY ? e.min.y : e.min.x,
            alongY ? e.max.y : e.max.x,
            alongY ? e.min.x : e.min.y,
            alongY ? e.max.x : e.max.y,
            ei,
            0,
            0};
    const int s0 = stripOf(item.crossLo), s1 = stripOf(item.crossHi);
    item.firstStrip = static_cast<uint16_t>(s0);
    item.lastStrip = static_cast<uint16_t>(s1);
    for (int k = s0; k <= s1; ++k) ++stripStart_[static_cast<size_t>(k) + 1];
  }
  for (int k = 0; k < strips; ++k) stripStart_[k + 1] += stripStart_[k];
  stripFill_.assign(stripStart_.begin(), stripStart_.end() - 1);
  stripItems_.resize(stripStart_.back());
  stripDetails_.resize(stripStart_.back());
  // Field by field: a detail put together first and then copied whole is
  // read back across the pieces just written, which stalls.
  for (const StripItem& item : ordered_) {
    const Entry& e = sorted[item.entry];
    for (int k = item.firstStrip; k <= item.lastStrip; ++k) {
      const uint32_t slot = stripFill_[static_cast<size_t>(k)]++;
      stripItems_[slot] = item;
      StripDetail& d = stripDetails_[slot];
      d.body = e.body;
      d.centre = e.centre;
      d.radius = e.radius;
      d.serial = e.serial;
      d.collider = e.collider;
      d.circle = e.circle;
      d.isTrigger = e.isTrigger;
    }
  }

  // Whether a neighbour in the sweep also meets the collider across the
  // sweep is close to a coin toss, so that test is made without branches:
  // every neighbour is written down and the count moves on only for those
  // that pass. The pair rules and the exact shape test then run on the
  // survivors, in the same order.
  // The loop writes through locals: the list's own fields would otherwise
  // be read again at every neighbour.
  size_t candidateCount = 0;
  Candidate* out = candidates_.data();
  size_t room = candidates_.size();
  const StripItem* items = stripItems_.data();
  for (int k = 0; k < strips; ++k) {
    const size_t end = stripStart_[static_cast<size_t>(k) + 1];
    for (size_t i = stripStart_[static_cast<size_t>(k)]; i < end; ++i) {
      const StripItem& x = items[i];
      for (size_t j = i + 1; j < end && items[j].lo <= x.hi; ++j) {
        const StripItem& y = items[j];
        if (candidateCount == room) {
          candidates_.resize(candidateCount * 2 + 64);
          out = candidates_.data();
          room = candidates_.size();
        }
        const bool apart = (y.crossHi < x.crossLo) | (y.crossLo > x.crossHi);
        // Judged in the strip of the later cross-axis start (strips grow
        // with the coordinate, so that is the later of the two first strips).
        const bool here = std::max(x.firstStrip, y.firstStrip) == k;
        out[candidateCount] = {static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
        candidateCount += !apart & here;
      }
    }
  }
  return candidateCount;
}

// The pairs that overlap now under the pair rules, and of them the begins:
// those that did not overlap at the last step.
void PhysicsWorld::Detect(size_t candidateCount) {
  current_.clear();
  for (size_t c = 0; c < candidateCount; ++c) {
    const Candidate pair = candidates_[c];
    const StripDetail& a = stripDetails_[pair.first];
    const StripDetail& b = stripDetails_[pair.second];
    if (!a.body && !b.body) continue;          // the body rule
    if (a.body && a.body == b.body) continue;  // parts of one body
    if (!a.isTrigger && !b.isTrigger) continue;
    if (!ShapesOverlap(pair.first, pair.second)) continue;
    uint32_t first = std::min(a.serial, b.serial);
    uint32_t second = std::max(a.serial, b.serial);
    current_.push_back({(uint64_t{first} << 32) | second, a.collider, b.collider});
  }
  // Begins: pairs overlapping now that did not overlap at the last step.
  // Keys are serials, never 0, so 0 marks a free slot of the sets.
  size_t slots = 64;
  while (slots < current_.size() * 2) slots *= 2;
  scratch_.assign(slots, 0);
  begins_.clear();
  for (const Pair& pair : current_) {
    if (!SetContains(previous_, pair.key)) begins_.push_back(pair);
    SetInsert(scratch_, pair.key);
  }
  previous_.swap(scratch_);
}

void PhysicsWorld::Dispatch(Scene& scene) {
  // After detection, so handlers see a consistent step. Destroys are
  // deferred, so every collider here is still alive; one may have been
  // switched off by an earlier handler, and then it hears nothing more.
  // The begins reach colliders, objects and components all over a large
  // world's heap, each found through the one before: they are asked for a
  // few begins ahead, one link of the chain further at each distance, so
  // that the misses of several begins overlap.
  const size_t count = begins_.size();
  auto ahead = [&](size_t p, auto&& fetch) {
    if (p < count) {
      fetch(colliders_, begins_[p].a);
      fetch(colliders_, begins_[p].b);
    }
  };
  for (size_t p = 0; p < count; ++p) {
    ahead(p + 16, [](const auto& list, uint32_t c) { __builtin_prefetch(&list[c]); });
    ahead(p + 12, [](const auto& list, uint32_t c) { __builtin_prefetch(list[c]); });
    ahead(p + 8, [](const auto& list, uint32_t c) {
      const GameObject& go = list[c]->gameObject();
      __builtin_prefetch(&go);
      __builtin_prefetch(&go.components());
    });
    ahead(p + 4, [](const auto& list, uint32_t c) {
      __builtin_prefetch(list[c]->gameObject().components().data());
    });
    ahead(p + 2, [](const auto& list, uint32_t c) {
      for (const auto& component : list[c]->gameObject().components())
        __builtin_prefetch(component.get());
    });
    const Pair& pair = begins_[p];
    Collider2D* cs[2] = {colliders_[pair.a], colliders_[pair.b]};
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
