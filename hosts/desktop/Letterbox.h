// Where the portrait game sits inside a window of any shape. Every portrait
// shape from a tall phone's 9:22 to a tablet's 3:4 is filled whole (the
// game's camera and canvas take the shape); a window outside that range
// gets the largest rectangle of the nearest shape, centred, with bars the
// painter fills with the sky. Kept free of SDL so the mapping can be tested
// with the engine's tests.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Vec2.h"

namespace groove {

class Letterbox {
 public:
  // The widest and the tallest shapes filled whole, as width:height.
  static constexpr int kWidestW = 3, kWidestH = 4;
  static constexpr int kTallestW = 9, kTallestH = 22;

  // Drawable-pixel rectangle, top-left origin (the window's own convention).
  int x = 0, y = 0, width = 1, height = 1;

  static Letterbox Fit(int drawableWidth, int drawableHeight) {
    Letterbox b;
    int dw = std::max(drawableWidth, 1), dh = std::max(drawableHeight, 1);
    b.width = dw;
    b.height = dh;
    // Integer cross-multiplication so the bars never shift by a rounding pixel.
    const long long w = dw, h = dh;
    if (w * kWidestH > h * kWidestW) {
      b.width = std::max(1, static_cast<int>(h * kWidestW / kWidestH));
    } else if (w * kTallestH < h * kTallestW) {
      b.height = std::max(1, static_cast<int>(w * kTallestH / kTallestW));
    }
    b.x = (dw - b.width) / 2;
    b.y = (dh - b.height) / 2;
    return b;
  }

  // A drawable-pixel point (top-left origin) to game screen pixels (origin at
  // the rectangle's bottom-left, y up). Points in the bars land outside
  // [0, width] x [0, height]; a finger dragged off the game keeps its sign.
  Vec2 ToGame(float drawableX, float drawableY) const {
    return {drawableX - static_cast<float>(x), static_cast<float>(y + height) - drawableY};
  }
};

}  // namespace groove
