// One finger as the game reads it in a frame.
#pragma once

#include "engine/core/Vec2.h"

namespace groove {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The phase as logs and recordings write it.
constexpr const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "?";
}

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace groove
