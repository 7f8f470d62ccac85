// The error every ad event carries.
#pragma once

#include <string>

namespace groove {

// Written into the log with every event, so it is present even on success.
struct AdError {
  int code = 0;
  std::string message = "none";
  std::string ToString() const;
};

}  // namespace groove
