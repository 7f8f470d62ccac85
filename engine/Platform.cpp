// Default platform: no cameras.
#include "engine/Platform.h"

namespace groove {

std::unique_ptr<CameraTexture> Platform::OpenCamera(const std::string&, int, int) {
  return nullptr;
}

}  // namespace groove
