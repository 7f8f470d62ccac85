// What one opened made-up camera picture reports.
#pragma once

#include <string>

namespace groove {

// What one opened picture reports. The texture handed to the game and the
// platform share it, so a test may change it after the game took the texture.
struct SyntheticPicture {
  std::string deviceName;
  int requestedWidth = 0, requestedHeight = 0;
  int width = 0, height = 0;
  bool mirrored = false;  // videoVerticallyMirrored
  int rotation = 0;       // videoRotationAngle, whole degrees
  bool playing = false;
  bool knownDevice = true;  // false: opened for a name no device has; it never plays
  int playCalls = 0;
  bool released = false;  // the game dropped its texture
};

}  // namespace groove
