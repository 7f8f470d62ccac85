// Touches and the back key as the game reads them in one frame. Positions
// are screen pixels with the origin at the bottom-left and y up.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace groove {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool backKeyDown() const { return backKeyDown_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // Host side: what this frame holds.
  void SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetFrame(const std::vector<Touch>& touches, bool backKeyDown) {
    touches_.assign(touches.begin(), touches.end());
    backKeyDown_ = backKeyDown;
  }
  void Clear() {
    touches_.clear();
    backKeyDown_ = false;
  }

 private:
  std::vector<Touch> touches_;
  bool backKeyDown_ = false;
  int width_ = 1080;
  int height_ = 1920;
};

// Turns a host's raw pointer state into touch phases, one finger, so that
// every host (and the scripted runner) reports them the same way.
class PointerTracker {
 public:
  // down: the pointer is pressed this frame; at: where it is.
  void Sample(bool down, Vec2 at);
  void Cancel();
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  std::vector<Touch> touches_;
  bool wasDown_ = false;
  Vec2 last_;
};

}  // namespace groove
