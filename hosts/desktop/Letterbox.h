// Where the portrait game sits inside a window of any shape: the largest
// 9:16 rectangle, centred, with black bars around it. Kept free of SDL so
// the mapping can be tested with the engine's tests.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Vec2.h"

namespace groove {

class Letterbox {
 public:
  static constexpr int kAspectW = 9;
  static constexpr int kAspectH = 16;

  // Drawable-pixel rectangle, top-left origin (the window's own convention).
  int x = 0, y = 0, width = 1, height = 1;

  static Letterbox Fit(int drawableWidth, int drawableHeight) {
    Letterbox b;
    int dw = std::max(drawableWidth, 1), dh = std::max(drawableHeight, 1);
    // Integer cross-multiplication so the bars never shift by a rounding pixel.
    if (static_cast<long long>(dw) * kAspectH > static_cast<long long>(dh) * kAspectW) {
      b.height = dh;
      b.width = std::max(1, static_cast<int>(static_cast<long long>(dh) * kAspectW / kAspectH));
    } else {
      b.width = dw;
      b.height = std::max(1, static_cast<int>(static_cast<long long>(dw) * kAspectH / kAspectW));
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
