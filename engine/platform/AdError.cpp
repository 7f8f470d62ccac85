// The log form of an ad error.
#include "engine/platform/AdError.h"

#include <string>

namespace groove {

std::string AdError::ToString() const {
  return "code " + std::to_string(code) + ": " + message;
}

}  // namespace groove
