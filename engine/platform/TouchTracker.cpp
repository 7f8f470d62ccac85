// Finger bookkeeping between frames; fixed storage, so a frame allocates nothing.
#include "engine/platform/TouchTracker.h"

namespace groove {

TouchTracker::Finger* TouchTracker::Find(std::int64_t identifier) {
  for (Finger& f : fingers_)
    if (f.used && f.identifier == identifier && !f.ended && !f.canceled) return &f;
  return nullptr;
}

int TouchTracker::FreeId() const {
  for (int id = 0;; ++id) {
    bool taken = id == 0 && mouseDown_;
    for (const Finger& f : fingers_) taken = taken || (f.used && f.id == id);
    if (!taken) return id;
  }
}

int TouchTracker::fingersDown() const {
  int n = 0;
  for (const Finger& f : fingers_) n += f.used && !f.ended && !f.canceled;
  return n + (mouseDown_ ? 1 : 0);
}

void TouchTracker::FingerDown(std::int64_t identifier, Vec2 at) {
  if (Find(identifier)) return;  // a repeated down keeps the first
  for (Finger& f : fingers_) {
    if (f.used) continue;
    int id = FreeId();  // before the slot counts as taken
    f = Finger{};
    f.used = true;
    f.identifier = identifier;
    f.id = id;
    f.position = f.last = at;
    f.began = true;
    return;
  }
  // More fingers than we track: the extra one is not seen.
}

void TouchTracker::FingerMove(std::int64_t identifier, Vec2 at) {
  Finger* f = Find(identifier);
  if (!f) return;
  f->moved = f->moved || !(f->position == at);
  f->position = at;
}

void TouchTracker::FingerUp(std::int64_t identifier, Vec2 at) {
  Finger* f = Find(identifier);
  if (!f) return;
  f->moved = f->moved || !(f->position == at);
  f->position = at;
  f->ended = true;
}

void TouchTracker::FingerCancel(std::int64_t identifier) {
  if (Finger* f = Find(identifier)) f->canceled = true;
}

void TouchTracker::MouseDown(Vec2 at) {
  mouseDown_ = mouseClicked_ = true;
  mouseAt_ = at;
}

void TouchTracker::MouseMove(Vec2 at) {
  mouseAt_ = at;
}

void TouchTracker::MouseUp(Vec2 at) {
  mouseDown_ = false;
  mouseAt_ = at;
}

void TouchTracker::CancelAll() {
  for (Finger& f : fingers_)
    if (f.used && !f.ended) f.canceled = true;
  if (mouseDown_ || mouseClicked_) mouseCanceled_ = true;
  mouseDown_ = mouseClicked_ = false;
}

const std::vector<Touch>& TouchTracker::BuildFrame() {
  frame_.clear();
  if (mouseCanceled_)
    mouse_.Cancel();
  else
    mouse_.Sample(mouseDown_ || mouseClicked_, mouseAt_);
  mouseClicked_ = mouseCanceled_ = false;
  for (const Touch& t : mouse_.touches()) frame_.push_back(t);
  for (Finger& f : fingers_) {
    if (!f.used) continue;
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.position - f.last;
    if (f.canceled) {
      t.phase = TouchPhase::Canceled;
      f.used = false;
    } else if (f.began) {
      // A tap shorter than a frame shows its began now and its end next frame.
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      f.began = f.moved = false;
    } else if (f.ended) {
      t.phase = TouchPhase::Ended;
      f.used = false;
    } else {
      t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
      f.moved = false;
    }
    f.last = f.position;
    frame_.push_back(t);
  }
  return frame_;
}

}  // namespace groove
