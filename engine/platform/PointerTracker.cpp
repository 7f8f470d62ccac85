// Raw pointer state to touch phases.
#include "engine/platform/PointerTracker.h"

#include "engine/platform/Touch.h"

namespace groove {

// Compares each sample with the previous one, so a press reads as Began, then Moved or Stationary,
// and its release as a single Ended; each call replaces the list.
void PointerTracker::Sample(bool down, Vec2 at) {
  touches_.clear();
  if (down) {
    Touch t;
    t.position = at;
    if (!wasDown_) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = at - last_;
      t.phase = (at == last_) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    touches_.push_back(t);
    last_ = at;
  } else if (wasDown_) {
    Touch t;
    t.position = at;
    t.deltaPosition = at - last_;
    t.phase = TouchPhase::Ended;
    touches_.push_back(t);
  }
  wasDown_ = down;
}

void PointerTracker::Cancel() {
  touches_.clear();
  // With no press in progress nothing is reported; otherwise the touch ends at the last sampled
  // point.
  if (wasDown_) {
    Touch t;
    t.position = last_;
    t.phase = TouchPhase::Canceled;
    touches_.push_back(t);
  }
  wasDown_ = false;
}

}  // namespace groove
