// Where a UI object ended up on the screen.
#pragma once

#include "engine/core/Vec2.h"

namespace groove {

// Where a UI object ended up on the screen: the rectangle before rotation,
// the point it rotates about (a fraction of the size from the bottom-left)
// and the rotation, all in screen pixels, origin bottom-left.
struct UIBox {
  Vec2 min, max;
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;  // degrees, counter-clockwise
  bool flipX = false, flipY = false;
  float pixelScale = 1;  // screen pixels per reference pixel here (canvas and parent scales)
  Vec2 Size() const { return max - min; }
  Vec2 PivotPoint() const {
    return min + Vec2{(max.x - min.x) * pivot.x, (max.y - min.y) * pivot.y};
  }
  bool Contains(Vec2 screenPoint) const;  // rotation taken into account
};

}  // namespace groove
