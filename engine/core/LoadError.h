// The error every loader throws for bad data.
#pragma once

#include <stdexcept>

#include "engine/core/Json.h"

namespace groove {

// Bad data: the message says which file, object and field.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace groove
