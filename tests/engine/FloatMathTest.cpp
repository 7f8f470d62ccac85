// The simulation's own maths functions against the standard library: over a
// table of inputs across the whole float range and the game's angles, each is
// within one ulp of the library's float function and equal to its double
// function rounded to float (the correctly rounded result, but for the
// rarest ties); the special values are the standard's.
#include "engine/core/FloatMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/Math.h"

namespace groove {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Floats in order as integers, so that neighbours are one apart.
int64_t Ordered(float f) {
  int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? int64_t{INT32_MIN} - i : i;
}

int64_t UlpsApart(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT32_MAX;
  return a > b ? Ordered(a) - Ordered(b) : Ordered(b) - Ordered(a);
}

// Every 4099th float (both signs, subnormals, the largest, infinities and
// NaNs among them), and the game's angles: every sixteenth of a degree
// within two turns either way, in radians.
std::vector<float> Inputs() {
  std::vector<float> v;
  for (uint64_t u = 0; u <= 0xffffffffu; u += 4099) v.push_back(FromBits(static_cast<uint32_t>(u)));
  for (int i = -720 * 16; i <= 720 * 16; ++i) v.push_back(static_cast<float>(i) / 16 * kDeg2Rad);
  return v;
}

struct Unary {
  const char* name;
  float (*ours)(float);
  float (*standard)(float);
  double (*exact)(double);
};

TEST(FloatMathTest, EachIsWithinAnUlpOfTheStandardAndTheRoundedDoubleOnTheTable) {
  const Unary functions[] = {
      {"Sin", Sin, [](float x) { return std::sin(x); }, [](double x) { return std::sin(x); }},
      {"Cos", Cos, [](float x) { return std::cos(x); }, [](double x) { return std::cos(x); }},
      {"Tan", Tan, [](float x) { return std::tan(x); }, [](double x) { return std::tan(x); }},
      {"Exp2", Exp2, [](float x) { return std::exp2(x); }, [](double x) { return std::exp2(x); }},
      {"Log2", Log2, [](float x) { return std::log2(x); }, [](double x) { return std::log2(x); }},
  };
  const std::vector<float> inputs = Inputs();
  for (const Unary& f : functions) {
    int64_t worst = 0;
    float worstAt = 0;
    size_t offRounded = 0;
    for (float x : inputs) {
      const float ours = f.ours(x);
      const int64_t apart = UlpsApart(ours, f.standard(x));
      if (apart > worst) {
        worst = apart;
        worstAt = x;
      }
      offRounded += UlpsApart(ours, static_cast<float>(f.exact(x))) != 0;
    }
    EXPECT_LE(worst, 1) << f.name << " at " << std::hexfloat << worstAt;
    EXPECT_EQ(offRounded, 0u) << f.name;
  }
}

TEST(FloatMathTest, Atan2IsWithinAnUlpOfTheStandardAndTheRoundedDoubleOnTheTable) {
  const std::vector<float> inputs = Inputs();
  int64_t worst = 0;
  size_t offRounded = 0;
  // Each input against a partner from across the table: every quadrant,
  // ratios from tiny to huge, zeros and infinities on either side.
  for (size_t i = 0; i < inputs.size(); ++i) {
    const float y = inputs[i], x = inputs[(i * 7919 + 13) % inputs.size()];
    const float ours = Atan2(y, x);
    worst = std::max(worst, UlpsApart(ours, std::atan2(y, x)));
    offRounded += UlpsApart(ours, static_cast<float>(std::atan2(double{y}, double{x}))) != 0;
  }
  EXPECT_LE(worst, 1);
  EXPECT_EQ(offRounded, 0u);
}

// The angle where the C libraries of the native and the web build part: the
// win panel's -7.11 degree turn, whose sine lies 0.485 ulp from one float and
// 0.515 from the next.
TEST(FloatMathTest, SinRoundsTheAngleWhereTheLibrariesPartToTheNearest) {
  EXPECT_EQ(Sin(-0x1.fc5d2ep-4f), -0x1.fb0f52p-4f);
}

// What a transform's turn back relies on (it negates the kept sine of the
// angle): Cos is even and Sin odd to the bit for every finite input.
TEST(FloatMathTest, CosIsEvenAndSinOddToTheBitForFiniteInputs) {
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  for (float x : Inputs()) {
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(bits(Cos(-x)), bits(Cos(x))) << x;
    ASSERT_EQ(bits(Sin(-x)), bits(-Sin(x))) << x;
  }
}

TEST(FloatMathTest, SpecialValuesAreTheStandards) {
  struct Case {
    const char* what;
    float got, want;
  };
  const float pi = std::numbers::pi_v<float>, halfPi = pi / 2, quarterPi = pi / 4;
  const Case cases[] = {
      {"Sin(-0)", Sin(-0.f), -0.f},
      {"Sin(inf)", Sin(kInf), kNaN},
      {"Cos(0)", Cos(0), 1},
      {"Cos(-inf)", Cos(-kInf), kNaN},
      {"Tan(-0)", Tan(-0.f), -0.f},
      {"Tan(nan)", Tan(kNaN), kNaN},
      {"Atan2(0, -0)", Atan2(0, -0.f), pi},
      {"Atan2(-0, -1)", Atan2(-0.f, -1), -pi},
      {"Atan2(-0, 1)", Atan2(-0.f, 1), -0.f},
      {"Atan2(1, 0)", Atan2(1, 0), halfPi},
      {"Atan2(-1, -0)", Atan2(-1, -0.f), -halfPi},
      {"Atan2(inf, -inf)", Atan2(kInf, -kInf), 3 * quarterPi},
      {"Atan2(-inf, inf)", Atan2(-kInf, kInf), -quarterPi},
      {"Atan2(1, -inf)", Atan2(1, -kInf), pi},
      {"Atan2(nan, 1)", Atan2(kNaN, 1), kNaN},
      {"Exp2(10)", Exp2(10), 1024},
      {"Exp2(-149)", Exp2(-149), FromBits(1)},
      {"Exp2(-150)", Exp2(-150), 0},
      {"Exp2(128)", Exp2(128), kInf},
      {"Exp2(-inf)", Exp2(-kInf), 0},
      {"Exp2(nan)", Exp2(kNaN), kNaN},
      {"Log2(1)", Log2(1), 0},
      {"Log2(0.125)", Log2(0.125f), -3},
      {"Log2(least subnormal)", Log2(FromBits(1)), -149},
      {"Log2(-0)", Log2(-0.f), -kInf},
      {"Log2(-1)", Log2(-1), kNaN},
      {"Log2(inf)", Log2(kInf), kInf},
  };
  for (const Case& c : cases) {
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what;
    } else {
      EXPECT_EQ(c.got, c.want) << c.what;
      EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what;
    }
  }
}

}  // namespace
}  // namespace groove
