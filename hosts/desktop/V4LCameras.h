// The machine's cameras through Video4Linux: the capture devices under
// /dev/video*, each opened as a live picture (YUYV frames, memory-mapped
// buffers, read without blocking once a frame). A device that says it faces
// the user is a front camera; every other one (a rear lens, an external or
// unknown one) counts as a rear camera.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace groove {

class V4LCameras {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // Devices are named "CARD (/dev/videoN)", so the name says which file it is.
  static std::vector<CameraDevice> List();
  // Only a name that List() gives opens anything; null otherwise.
  static std::unique_ptr<CameraTexture> Open(const std::string& name, int width, int height,
                                             LogFn log);
};

}  // namespace groove
