// Turns a host's pointer events between two frames into the runtime's
// touches: each finger keeps a small id for as long as it is down (the
// lowest free one, 0 first, as the game expects of the first finger), a
// tap shorter than a frame still shows its began frame, and the mouse is
// finger 0 while its button is held. The desktop host feeds it SDL's
// finger and mouse events, the web host the browser's; it knows neither.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/platform/PointerTracker.h"
#include "engine/platform/Touch.h"

namespace groove {

class TouchTracker {
 public:
  static constexpr int kMaxFingers = 10;

  TouchTracker() { frame_.reserve(kMaxFingers + 1); }

  // The host's own finger identifiers (any value, stable while the finger is
  // down) and positions in game pixels (origin bottom-left).
  void FingerDown(std::int64_t identifier, Vec2 at);
  void FingerMove(std::int64_t identifier, Vec2 at);
  void FingerUp(std::int64_t identifier, Vec2 at);
  void FingerCancel(std::int64_t identifier);
  void MouseDown(Vec2 at);
  void MouseMove(Vec2 at);
  void MouseUp(Vec2 at);
  // Focus went elsewhere (the tab was hidden, the window lost focus): every
  // finger still down, and the mouse, is cancelled.
  void CancelAll();

  // The touches of the coming frame; the state moves on to the next one.
  const std::vector<Touch>& BuildFrame();
  int fingersDown() const;

 private:
  struct Finger {
    bool used = false;
    std::int64_t identifier = 0;
    int id = 0;
    Vec2 position, last;
    bool began = false, moved = false, ended = false, canceled = false;
  };
  Finger* Find(std::int64_t identifier);
  int FreeId() const;

  Finger fingers_[kMaxFingers];
  PointerTracker mouse_;
  bool mouseDown_ = false, mouseClicked_ = false, mouseCanceled_ = false;
  Vec2 mouseAt_;
  std::vector<Touch> frame_;
};

}  // namespace groove
