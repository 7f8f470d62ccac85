// Flash counting on made-up frames: full-screen strobes either side of the
// limit, flashes too small or too light to count, slow fades, red flashes
// of a steady luminance, and a strobe in one corner.
#include "tools/a11y/FlashMeter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace groove::a11y {
namespace {

constexpr int kW = 120, kH = 240;
constexpr uint32_t kBlack = 0xff000000, kWhite = 0xffffffff, kSky = 0xff73bff2;

uint32_t Grey(int v) {
  const auto c = static_cast<uint32_t>(v);
  return 0xff000000u | c << 16 | c << 8 | c;
}

// Plays `frames` frames; paint(frame, x, y) gives each pixel.
FlashMeter Play(int frames, const std::function<uint32_t(int, int, int)>& paint) {
  FlashMeter meter(kW, kH);
  std::vector<uint32_t> pixels(kW * kH);
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels[static_cast<size_t>(y * kW + x)] = paint(f, x, y);
    meter.AddFrame(pixels.data(), kW);
  }
  return meter;
}

TEST(FlashMeterTest, CountsFullScreenStrobesAgainstTheLimit) {
  struct Case {
    int halfPeriod;  // frames per state
    uint32_t a, b;
    float general;
    bool passes;
  };
  const Case cases[] = {
      {10, kBlack, kWhite, 3.f, true},  // 3 a second: at the limit
      {8, kBlack, kWhite, 4.f, false},  // 3.75 a second: some second holds four
      {2, kSky, kBlack, 15.f, false},   // 15 a second
      {30, kBlack, kWhite, 1.f, true},
      {2, Grey(240), kWhite, 0.f, true},   // both sides lighter than 0.8: no flash
      {2, Grey(60), Grey(72), 0.f, true},  // a change under 10%
  };
  for (const Case& c : cases) {
    FlashMeter m = Play(180, [&](int f, int, int) { return (f / c.halfPeriod) % 2 ? c.b : c.a; });
    EXPECT_FLOAT_EQ(m.general().perSecond, c.general) << "half period " << c.halfPeriod;
    EXPECT_EQ(m.Passes(), c.passes) << "half period " << c.halfPeriod;
    EXPECT_EQ(m.red().perSecond, 0.f);
  }
}

TEST(FlashMeterTest, SmallFlashesDoNotCountLargeOnesAnywhereDo) {
  // A strobe 12% of the width across flashes too little of any field.
  FlashMeter small = Play(
      120, [](int f, int x, int y) { return (x < 15 && y < 15 && f % 4 < 2) ? kWhite : kBlack; });
  EXPECT_EQ(small.general().perSecond, 0.f);
  // One a third of the width across, in the bottom corner, fills a field.
  FlashMeter corner = Play(120, [](int f, int x, int y) {
    return (x >= 80 && y >= 200 && f % 4 < 2) ? kWhite : kBlack;
  });
  EXPECT_FALSE(corner.Passes());
  EXPECT_GT(corner.general().fieldX, 30);
  EXPECT_GT(corner.general().fieldY, 150);
}

TEST(FlashMeterTest, SlowFadesCountOncePerTurn) {
  // Up and down over 20 frames each way between black and a light grey: the
  // rise counts 8 frames after a valley, the fall 2 after a peak, so the
  // worst second holds four transitions.
  FlashMeter fade = Play(240, [](int f, int, int) {
    const int t = f % 40;
    return Grey(t < 20 ? t * 12 : (40 - t) * 12);
  });
  EXPECT_FLOAT_EQ(fade.general().perSecond, 2.f);
  EXPECT_TRUE(fade.Passes());
}

TEST(FlashMeterTest, RedFlashesCountWhereLuminanceStaysTheSame) {
  // Saturated red and a grey of its luminance, five times a second.
  const uint32_t red = 0xffff0000, grey = Grey(127);
  FlashMeter m = Play(120, [&](int f, int, int) { return (f / 6) % 2 ? red : grey; });
  EXPECT_EQ(m.general().perSecond, 0.f);
  EXPECT_FLOAT_EQ(m.red().perSecond, 5.f);
  EXPECT_FALSE(m.Passes());
  // A pink that is not saturated red does not count as red.
  FlashMeter pink = Play(120, [&](int f, int, int) { return (f / 6) % 2 ? 0xffff9090 : grey; });
  EXPECT_EQ(pink.red().perSecond, 0.f);
}

}  // namespace
}  // namespace groove::a11y
