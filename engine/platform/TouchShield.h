// Keeps the touches an ad took from the game: a finger that was down while an
// ad covered the screen is the ad's until it lifts, and for a short moment
// after an ad closes every touch is dropped (the back key still counts), so a
// tap aimed at the ad's close button as it closed by itself never lands on
// what lay beneath.
#pragma once

#include <array>

#include "engine/platform/Input.h"
#include "engine/platform/TouchTracker.h"

namespace groove {

class TouchShield {
 public:
  static constexpr float kQuietAfterCover = 0.3f;  // seconds

  // Called once a frame with whether an ad covers the screen this frame;
  // removes from input what the game must not see.
  void Apply(Input& input, bool covered, float unscaledDt);

 private:
  bool Held(int fingerId) const;
  void Hold(int fingerId);
  void Release(int fingerId);
  std::array<int, TouchTracker::kMaxFingers> held_{};
  int heldCount_ = 0;
  float quiet_ = 0;  // seconds left of the moment after an ad
  bool wasCovered_ = false;
};

}  // namespace groove
