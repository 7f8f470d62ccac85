// The shortest float text must be exactly what the standard library's
// shortest to_chars writes, on every kind of float.
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace groove {
namespace {

// The expected text comes from to_chars called without a format or precision, which yields the
// fewest digits that read back as the same float. It writes no terminating zero, so the string's
// end is taken from res.ptr.
std::string Reference(float v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Copying the bytes with memcpy reinterprets the bits without breaking aliasing rules, so any
// 32-bit pattern can be tried, including subnormals and infinities.
float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

TEST(FloatTextTest, ChosenValuesMatchTheStandardForm) {
  // The values sit around the switch between plain and exponent notation, where the shorter text
  // wins and a tie goes to plain. 0.001 and 1e-03 are both five characters, so 0.001 stays plain,
  // while 1e-04 beats 0.0001.
  const float cases[] = {0.f,
                         -0.f,
                         1.f,
                         -1.f,
                         0.1f,
                         0.3f,
                         12.36f,
                         100.f,
                         1e7f,
                         1e10f,
                         1.5e10f,
                         123456790000.f,
                         1e-4f,
                         1.5e-4f,
                         0.001f,
                         1e-5f,
                         3.4028235e38f,
                         1.17549435e-38f,
                         1e-45f,
                         2.5f,
                         33.33334f,
                         -270.f,
                         1.7777778f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float v : cases) EXPECT_EQ(FloatText::Shortest(v), Reference(v)) << Reference(v);
  // NaN never equals itself, but its texts can be compared, and both signs are tried.
  EXPECT_EQ(FloatText::Shortest(std::nanf("")), Reference(std::nanf("")));
  EXPECT_EQ(FloatText::Shortest(-std::nanf("")), Reference(-std::nanf("")));
}

TEST(FloatTextTest, RandomBitPatternsMatchTheStandardForm) {
  // The fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i) {
    float v = FromBits(static_cast<uint32_t>(rng()));
    if (std::isnan(v)) continue;
    ASSERT_EQ(FloatText::Shortest(v), Reference(v)) << Reference(v);
  }
  // Small whole numbers and short decimals, as scores and positions are.
  for (int i = -5000; i <= 5000; ++i) {
    float v = static_cast<float>(i) / 10.f;
    ASSERT_EQ(FloatText::Shortest(v), Reference(v));
  }
}

}  // namespace
}  // namespace groove
