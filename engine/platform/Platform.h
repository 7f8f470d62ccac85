// What a host provides beyond drawing and input: vibration, quitting and
// the phone's cameras. The headless host's defaults log and record instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CameraDevice.h"
#include "engine/platform/CameraTexture.h"

namespace groove {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void Vibrate() { ++vibrations; }
  virtual void Quit() { quitRequested = true; }
  virtual std::vector<CameraDevice> Cameras() { return {}; }
  virtual std::unique_ptr<CameraTexture> OpenCamera(const std::string& name, int width, int height);

  int vibrations = 0;
  bool quitRequested = false;
};

}  // namespace groove
