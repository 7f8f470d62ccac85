// A camera the platform lists.
#pragma once

#include <string>

namespace groove {

struct CameraDevice {
  std::string name;
  bool isFrontFacing = false;
};

}  // namespace groove
