// The browser's platform services: vibration through navigator.vibrate
// (where the browser has it), the camera through getUserMedia (the rear
// camera on a phone; a refused permission counts as no camera) and quitting,
// which leaves the page the way the browser's back gesture would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CameraDevice.h"
#include "engine/platform/CameraTexture.h"
#include "engine/platform/Platform.h"

namespace groove {

class WebPlatform : public Platform {
 public:
  static constexpr int kVibrateMs = 120;

  void Vibrate() override;
  void Quit() override;
  std::vector<CameraDevice> Cameras() override;
  std::unique_ptr<CameraTexture> OpenCamera(const std::string& name, int width,
                                            int height) override;
};

}  // namespace groove
