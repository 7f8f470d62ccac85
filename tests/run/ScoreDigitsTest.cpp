// The score's digits written into a fixed buffer: the same text as the
// string form, carries into a new leading digit (with or without a sign),
// and a buffer too small cuts the text instead of writing past it; the
// quick path gives what the exact expansion gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "run/ScoreDigits.h"

namespace groove {
namespace {

TEST(ScoreDigitsTest, FixedBufferMatchesTheStringFormAndNeverOverruns) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{0, "0.0"},          {3.25f, "3.3"},
               {9.96f, "10.0"},     {99.95f, "99.9"},
               {999.96f, "1000.0"}, {-9.96f, "-10.0"},
               {-0.04f, "-0.0"},    {1e30f, "1000000015047466219876688855040.0"}};
  for (const Case& c : cases) {
    char buf[64];
    size_t n = ScoreDigitsInto(c.seconds, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.seconds;
    EXPECT_EQ(n, std::strlen(c.text));
    EXPECT_EQ(ScoreDigits(c.seconds), c.text);
  }
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ScoreDigitsInto(1234.5f, small, 3), 2u);
  EXPECT_STREQ(small, "12");
  EXPECT_EQ(small[3], 'x');
}

// Every float near a midway value of the scores a run reaches (a few ulps
// either side of each x.x5 and x.x0 up to an hour), random bit patterns of
// every size, and the special values.
TEST(ScoreDigitsTest, TheQuickPathGivesWhatTheExactExpansionGives) {
  auto expectSame = [](float v) {
    char quick[64], exact[64];
    const size_t n = ScoreDigitsInto(v, quick, sizeof quick);
    const size_t m = ScoreDigitsByExpansion(v, exact, sizeof exact);
    ASSERT_STREQ(quick, exact) << "bits " << std::hex << std::bit_cast<uint32_t>(v);
    ASSERT_EQ(n, m);
  };
  for (int k = 0; k <= 72000; ++k) {
    for (float sign : {1.f, -1.f}) {
      float v = sign * static_cast<float>(k) / 20;
      for (int i = 0; i < 3; ++i) v = std::nextafter(v, -INFINITY);
      for (int i = 0; i < 7; ++i, v = std::nextafter(v, INFINITY)) expectSame(v);
    }
  }
  std::mt19937 bits(7);
  for (int i = 0; i < 200000; ++i) expectSame(std::bit_cast<float>(static_cast<uint32_t>(bits())));
  for (float v : {0.f, -0.f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                  std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()})
    expectSame(v);
}

}  // namespace
}  // namespace groove
