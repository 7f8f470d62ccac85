// Maps a template's objects to their copies while it is instantiated.
#pragma once

#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace groove {

// Maps objects of a template to their copies while instantiating it.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual Object* Map(Object* original) const = 0;  // the copy, or the original when outside
};

}  // namespace groove
