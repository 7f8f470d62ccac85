// Touches and the back key as the game reads them in one frame. Positions
// are screen pixels with the origin at the bottom-left and y up.
#pragma once

#include <vector>

#include "engine/platform/Touch.h"

namespace groove {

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

}  // namespace groove
