// A sprite asset named in a scene (an SVG file under assets/art).
#pragma once

#include <string>

namespace groove {

struct Sprite {
  std::string name;  // file stem under assets/art; empty means no sprite
  bool operator==(const Sprite&) const = default;
  bool empty() const { return name.empty(); }
};

}  // namespace groove
