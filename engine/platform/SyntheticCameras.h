// A platform whose cameras are made up: tests and the headless runner list
// the devices they want and then change what each opened picture reports
// (size, mirroring, rotation, playing) while the game runs, the way a phone
// reports a camera's real values only after it has started or turned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CameraDevice.h"
#include "engine/platform/CameraTexture.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SyntheticPicture.h"

namespace groove {

class SyntheticCameras : public Platform {
 public:
  struct Device {
    CameraDevice info;
    // What pictures of this camera report once opened; a width or height of
    // 0 means "whatever was requested".
    int width = 0, height = 0;
    bool mirrored = false;
    int rotation = 0;
  };

  Device& AddCamera(std::string name, bool frontFacing, int width = 0, int height = 0);
  std::vector<Device>& devices() { return devices_; }

  std::vector<CameraDevice> Cameras() override;
  std::unique_ptr<CameraTexture> OpenCamera(const std::string& name, int width,
                                            int height) override;

  // Every picture opened so far, in order (released ones included).
  const std::vector<std::shared_ptr<SyntheticPicture>>& pictures() const { return pictures_; }
  SyntheticPicture* LastPicture() const {
    return pictures_.empty() ? nullptr : pictures_.back().get();
  }

 private:
  std::vector<Device> devices_;
  std::vector<std::shared_ptr<SyntheticPicture>> pictures_;
};

}  // namespace groove
