// xorshift128+ behind the unit draw; scripted draws take precedence.
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace groove {

// Two state words, filled by mixing the seed and then mixing that result, drive every generated
// number. Next steps them, Unit scales the result to a fraction or takes a queued value instead,
// and both Range forms stretch one Unit draw over their bounds. Seeding also drops queued values.
void Random::Seed(uint64_t seed) {
  auto mix = [](uint64_t z) {  // splitmix64, so nearby seeds give unrelated streams
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  state_[0] = mix(seed);
  state_[1] = mix(state_[0]);
  queued_.clear();
}

uint64_t Random::Next() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state_[1] + s0;
}

double Random::Unit() {
  if (!queued_.empty()) {
    double u = std::clamp(queued_.front(), 0.0, 1.0);
    queued_.pop_front();
    return u;
  }
  // 2^53 + 1 outcomes so that both 0 and 1 can come out.
  return static_cast<double>(Next() % ((1ull << 53) + 1)) / static_cast<double>(1ull << 53);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Drawn before the bounds check, so an empty range still uses up one draw.
  double u = Unit();
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span of two ints can overflow an int.
  long long span = static_cast<long long>(maxExclusive) - minInclusive;
  long long v = minInclusive + static_cast<long long>(std::floor(u * static_cast<double>(span)));
  // For Range(2, 5), u = 0.5 gives 3, while u = 1 gives 5 and is cut to 4.
  return static_cast<int>(std::min<long long>(v, maxExclusive - 1LL));
}

float Random::Range(float minInclusive, float maxInclusive) {
  double u = Unit();
  return static_cast<float>(minInclusive + u * (double{maxInclusive} - minInclusive));
}

}  // namespace groove
