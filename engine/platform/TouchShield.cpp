// Which touches reach the game around an ad.
#include "engine/platform/TouchShield.h"

#include <algorithm>

namespace groove {

bool TouchShield::Held(int fingerId) const {
  return std::find(held_.begin(), held_.begin() + heldCount_, fingerId) !=
         held_.begin() + heldCount_;
}

void TouchShield::Hold(int fingerId) {
  if (Held(fingerId) || heldCount_ == TouchTracker::kMaxFingers) return;
  held_[static_cast<size_t>(heldCount_++)] = fingerId;
}

void TouchShield::Release(int fingerId) {
  auto end = held_.begin() + heldCount_;
  auto it = std::find(held_.begin(), end, fingerId);
  if (it == end) return;
  *it = *(end - 1);
  --heldCount_;
}

void TouchShield::Apply(Input& input, bool covered, float unscaledDt) {
  if (wasCovered_ && !covered) quiet_ = kQuietAfterCover;
  wasCovered_ = covered;
  const bool shielded = covered || quiet_ > 0;
  if (!covered && quiet_ > 0) quiet_ -= unscaledDt;
  if (shielded) {
    // Every finger down now is the ad's; one lifting now is over.
    for (const Touch& t : input.touches()) {
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        Release(t.fingerId);
      else
        Hold(t.fingerId);
    }
    // Under the ad nothing reaches the game; right after it, only the back key.
    if (covered)
      input.Clear();
    else
      input.ClearTouches();
    return;
  }
  if (heldCount_ == 0) return;
  input.RemoveTouchesIf([this](const Touch& t) {
    if (!Held(t.fingerId)) return false;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) Release(t.fingerId);
    return true;
  });
}

}  // namespace groove
