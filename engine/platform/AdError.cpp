// The log form of an ad error.
#include "engine/platform/AdError.h"

#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/LocalAdSdk.h"
#include "engine/render/DrawList.h"

namespace groove {

std::string AdError::ToString() const {
  return "code " + std::to_string(code) + ": " + message;
}

}  // namespace groove
