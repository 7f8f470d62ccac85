// Touches and the back key as the game reads them in one frame. Positions
// are screen pixels with the origin at the bottom-left and y up.
#pragma once

#include <vector>

#include "engine/platform/ScreenInsets.h"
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
  // The screen's safe area, in from each edge; never more than the screen.
  const ScreenInsets& safeArea() const { return safeArea_; }

  // Host side: what this frame holds.
  void SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetSafeArea(ScreenInsets insets) { safeArea_ = insets; }
  void SetFrame(const std::vector<Touch>& touches, bool backKeyDown) {
    touches_.assign(touches.begin(), touches.end());
    backKeyDown_ = backKeyDown;
  }
  void Clear() {
    touches_.clear();
    backKeyDown_ = false;
  }
  void ClearTouches() { touches_.clear(); }  // the back key stays
  template <class Pred>
  void RemoveTouchesIf(Pred pred) {
    std::erase_if(touches_, pred);
  }

 private:
  std::vector<Touch> touches_;
  bool backKeyDown_ = false;
  int width_ = 1080;
  int height_ = 1920;
  ScreenInsets safeArea_;
};

}  // namespace groove
