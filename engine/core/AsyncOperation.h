// The progress of an asynchronous scene load.
#pragma once

#include <string>

namespace groove {

struct AsyncOperation {
  float progress = 0;  // 0 to 0.9 while loading; 1 once the scene is in place
  bool isDone = false;
  bool failed = false;
  std::string error;
};

}  // namespace groove
