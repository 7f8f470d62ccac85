// Turns the browser's pointer events between two frames into the runtime's
// touches: each finger keeps a small id for as long as it is down (the
// lowest free one, 0 first, as the game expects of the first finger), a
// tap shorter than a frame still shows its began frame, and the mouse is
// finger 0 while its button is held. Free of emscripten, so it is tested
// natively.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/platform/PointerTracker.h"
#include "engine/platform/Touch.h"

namespace groove {

class TouchTracker {
 public:
  static constexpr int kMaxFingers = 10;

  TouchTracker() { frame_.reserve(kMaxFingers + 1); }

  // Browser touch identifiers and positions in game pixels (origin bottom-left).
  void FingerDown(long identifier, Vec2 at);
  void FingerMove(long identifier, Vec2 at);
  void FingerUp(long identifier, Vec2 at);
  void FingerCancel(long identifier);
  void MouseDown(Vec2 at);
  void MouseMove(Vec2 at);
  void MouseUp(Vec2 at);
  // Focus went elsewhere (the tab was hidden): every finger is cancelled.
  void CancelAll();

  // The touches of the coming frame; the state moves on to the next one.
  const std::vector<Touch>& BuildFrame();
  int fingersDown() const;

 private:
  struct Finger {
    bool used = false;
    long identifier = 0;
    int id = 0;
    Vec2 position, last;
    bool began = false, moved = false, ended = false, canceled = false;
  };
  Finger* Find(long identifier);
  int FreeId() const;

  Finger fingers_[kMaxFingers];
  PointerTracker mouse_;
  bool mouseDown_ = false, mouseClicked_ = false, mouseCanceled_ = false;
  Vec2 mouseAt_;
  std::vector<Touch> frame_;
};

}  // namespace groove
