// Contrast maths and a cue's contrast against what lies behind it.
#include "tools/a11y/CueContrast.h"

#include <gtest/gtest.h>

#include <functional>

namespace groove::a11y {
namespace {

constexpr uint32_t kSky = 0xff73bff2;

TEST(ColourVisionTest, LuminanceContrastAndSimulation) {
  EXPECT_NEAR(ContrastRatio(RelativeLuminance(ToLinear(0xffffffffu)),
                            RelativeLuminance(ToLinear(0xff000000u))),
              21.f, 1e-3);
  // #777777 on white: the guidelines' well-known 4.48:1.
  EXPECT_NEAR(ContrastRatio(RelativeLuminance(ToLinear(0xff777777u)), 1.f), 4.48f, 0.01f);
  for (Vision v : kVisions) {  // greys look the same to everyone
    const Linear g = Simulate(v, ToLinear(0xff808080u));
    EXPECT_NEAR(g.r, g.g, 0.01f) << VisionName(v);
    EXPECT_NEAR(g.g, g.b, 0.01f) << VisionName(v);
  }
  // Red loses most of its brightness without red cones.
  EXPECT_LT(RelativeLuminance(Simulate(Vision::Protanopia, ToLinear(0xffff0000u))), 0.12f);
}

CueImage Paint(const std::function<uint32_t(int, int)>& paint) {
  CueImage image{60, 60, std::vector<uint32_t>(3600)};
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) image.pixels[static_cast<size_t>(y * 60 + x)] = paint(x, y);
  return image;
}

// A disc of radius 15 in the middle, with an outline of `outline` pixels.
uint32_t Disc(int x, int y, uint32_t fill, uint32_t rim, int outline, uint32_t sky) {
  const int d2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
  if (d2 > 15 * 15) return sky;
  return d2 > (15 - outline) * (15 - outline) ? rim : fill;
}

TEST(CueContrastTest, AFillOrAnOutlineMustStandOutFromTheSky) {
  const CueImage sky = Paint([](int, int) { return kSky; });
  struct Case {
    const char* what;
    uint32_t fill, rim;
    int outline;
    bool enough;
  };
  const Case cases[] = {
      {"a pale disc", 0xffa0d8ff, 0xffa0d8ff, 0, false},
      {"a dark disc", 0xff202040, 0xff202040, 0, true},
      {"a pale disc with a dark outline", 0xffa0d8ff, 0xff202040, 3, true},
      {"a dark disc in a dull rim too wide to see past", 0xff202040, 0xff5a7fa0, 6, false},
  };
  for (const Case& c : cases) {
    const CueImage cue =
        Paint([&](int x, int y) { return Disc(x, y, c.fill, c.rim, c.outline, kSky); });
    const CueContrastResult r = MeasureCue(cue, sky, Vision::Normal, 3);
    EXPECT_GT(r.changedPixels, 500) << c.what;
    EXPECT_EQ(r.contrast >= 3.f, c.enough) << c.what << ": " << r.contrast;
  }
  const CueContrastResult none = MeasureCue(sky, sky, Vision::Normal, 3);
  EXPECT_EQ(none.changedPixels, 0);
  EXPECT_EQ(none.contrast, 0.f);
  // A faint glow around a dark disc is no part of its shape.
  const CueImage glow = Paint([](int x, int y) {
    const int d2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
    return d2 <= 100 ? 0xff202040u : d2 <= 20 * 20 ? 0xff86c8f5u : kSky;
  });
  const CueContrastResult halo = MeasureCue(glow, sky, Vision::Normal, 3);
  EXPECT_GT(halo.changedPixels, halo.cuePixels);
  EXPECT_GE(halo.contrast, 3.f);
}

TEST(CueContrastTest, ARedCueOnDarkFadesForProtanopes) {
  const uint32_t dark = 0xff2a2a2a;
  const CueImage behind = Paint([&](int, int) { return dark; });
  const CueImage cue = Paint([&](int x, int y) { return Disc(x, y, 0xffff0000, 0, 0, dark); });
  EXPECT_GE(MeasureCue(cue, behind, Vision::Normal, 3).contrast, 3.f);
  EXPECT_LT(MeasureCue(cue, behind, Vision::Protanopia, 3).contrast, 3.f);
}

}  // namespace
}  // namespace groove::a11y
