// The score's digits written into a fixed buffer: the same text as the
// string form, carries into a new leading digit (with or without a sign),
// and a buffer too small cuts the text instead of writing past it.
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace groove
