// Measuring, wrapping and shrinking labels with the game font's advances.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/FontMetrics.h"

namespace groove {
namespace {

TEST(FontMetricsTest, MeasuresWithTheFontsAdvances) {
  EXPECT_FLOAT_EQ(FontMetrics::LineWidth("", false), 0);
  EXPECT_NEAR(FontMetrics::LineWidth(" ", false), 651.f / 2048, 1e-3);  // the font's space
  EXPECT_GT(FontMetrics::LineWidth("WWW", true), FontMetrics::LineWidth("WWW", false));
  EXPECT_GT(FontMetrics::LineWidth("W", false), FontMetrics::LineWidth("i", false));
  // Latin-1 from its two bytes; anything else counts wide.
  EXPECT_NEAR(FontMetrics::LineWidth("\xC3\xA9", false), FontMetrics::LineWidth("e", false), 1e-3);
  EXPECT_FLOAT_EQ(FontMetrics::LineWidth("\xE2\x98\x85", false), FontMetrics::kUnknownAdvance);
}

TEST(FontMetricsTest, WrapsAtSpacesThenShrinksDownToTheReadableMinimum) {
  std::string out;
  struct Case {
    const char* text;
    float fontPx, width, height;
    const char* lines;
    bool shrunk;
  };
  const Case cases[] = {
      {"NEW LESSON", 40, 400, 60, "NEW LESSON", false},  // fits as it is
      {"quick paws, more coins", 40, 300, 120, "quick paws,\nmore coins", false},
      {"one\ntwo three", 40, 400, 120, "one\ntwo three", false},  // its own breaks kept
      {"quick paws, more coins", 40, 300, 50, "quick paws, more coins", true},  // one line, smaller
      {"Supercalifragilistic", 40, 100, 200, "Supercalifragilistic", true},     // a long word
  };
  for (const Case& c : cases) {
    const FontMetrics::Fit f =
        FontMetrics::FitInto(c.text, c.fontPx, c.width, c.height, false, out);
    EXPECT_EQ(out, c.lines) << c.text;
    EXPECT_EQ(f.fontPx < c.fontPx, c.shrunk) << c.text;
    if (f.fontPx > FontMetrics::kMinReadablePx) {
      EXPECT_LE(f.width, c.width + 0.5f) << c.text;
      EXPECT_LE(f.height, c.height + 0.5f) << c.text;
    }
  }
  // Never below the minimum, nor past a size that is already smaller.
  FontMetrics::Fit f = FontMetrics::FitInto("a very long label indeed", 30, 20, 10, false, out);
  EXPECT_FLOAT_EQ(f.fontPx, FontMetrics::kMinReadablePx);
  EXPECT_GT(f.width, 20) << "what cannot fit at the minimum is left wide";
  f = FontMetrics::FitInto("tiny words here", 8, 10, 5, false, out);
  EXPECT_FLOAT_EQ(f.fontPx, 8);
}

}  // namespace
}  // namespace groove
