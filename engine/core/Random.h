// Random numbers. Every draw comes from one unit draw u in [0, 1], so tests
// can queue exact values: an integer draw in [a, b) is a + floor(u (b - a)),
// kept below b; a float draw in [a, b] is a + u (b - a).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace groove {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;  // a runtime nobody seeded
  explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }
  void Seed(uint64_t seed);
  void Queue(double u) { queued_.push_back(u); }
  size_t Queued() const { return queued_.size(); }

  double Unit();  // [0, 1], both included
  float value() { return static_cast<float>(Unit()); }
  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);

 private:
  uint64_t Next();
  uint64_t state_[2] = {};
  std::deque<double> queued_;
};

}  // namespace groove
