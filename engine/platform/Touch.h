// One finger as the game reads it in a frame.
#pragma once

#include "engine/core/Vec2.h"

namespace groove {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace groove
