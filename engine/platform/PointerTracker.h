// Turns a host's raw pointer state into touch phases.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/platform/Touch.h"

namespace groove {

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
