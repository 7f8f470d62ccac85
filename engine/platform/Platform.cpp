// The platform defaults the headless host uses.
#include "engine/platform/Platform.h"

#include "engine/platform/CameraTexture.h"

namespace groove {

std::unique_ptr<CameraTexture> Platform::OpenCamera(const std::string&, int, int) {
  return nullptr;
}

}  // namespace groove
