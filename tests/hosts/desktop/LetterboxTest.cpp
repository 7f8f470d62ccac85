// The desktop window's game rectangle and the window-to-game mapping.
#include "hosts/desktop/Letterbox.h"

#include <gtest/gtest.h>

namespace groove {
namespace {

TEST(LetterboxTest, PortraitShapesFillTheWindowOthersGetBars) {
  struct Case {
    int w, h;
    Letterbox want;
  };
  const Case cases[] = {
      {450, 800, {0, 0, 450, 800}},       // 9:16
      {900, 1600, {0, 0, 900, 1600}},     // HiDPI drawable of the same window
      {540, 1170, {0, 0, 540, 1170}},     // 9:19.5, most phones
      {540, 1260, {0, 0, 540, 1260}},     // 9:21
      {720, 960, {0, 0, 720, 960}},       // 3:4, a tablet
      {600, 600, {75, 0, 450, 600}},      // square: the widest shape, bars left and right
      {1920, 1080, {555, 0, 810, 1080}},  // landscape
      {450, 1200, {0, 50, 450, 1100}},    // taller than 9:22: bars top and bottom
      {721, 960, {0, 0, 720, 960}},       // one pixel too wide: the odd pixel is a bar
      {0, 0, {0, 0, 1, 1}},               // minimised: never an empty screen
  };
  for (const Case& c : cases) {
    Letterbox b = Letterbox::Fit(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.width, c.want.width);
    EXPECT_EQ(b.height, c.want.height);
    EXPECT_LE(b.x + b.width, std::max(c.w, 1));
    EXPECT_LE(b.y + b.height, std::max(c.h, 1));
  }
}

TEST(LetterboxTest, WindowPointsMapToGamePixelsWithYUp) {
  Letterbox b = Letterbox::Fit(600, 600);  // game at x 75..525, full height
  Vec2 bottomLeft = b.ToGame(75, 600);
  EXPECT_FLOAT_EQ(bottomLeft.x, 0);
  EXPECT_FLOAT_EQ(bottomLeft.y, 0);
  Vec2 topRight = b.ToGame(75 + 450, 0);
  EXPECT_FLOAT_EQ(topRight.x, 450);
  EXPECT_FLOAT_EQ(topRight.y, 600);
  // In the left bar: outside the game, to its left.
  EXPECT_LT(b.ToGame(10, 300).x, 0);

  Letterbox tall = Letterbox::Fit(450, 1200);  // bars of 50 above and below
  EXPECT_FLOAT_EQ(tall.ToGame(0, 50).y, 1100);
  EXPECT_FLOAT_EQ(tall.ToGame(0, 1150).y, 0);
}

}  // namespace
}  // namespace groove
