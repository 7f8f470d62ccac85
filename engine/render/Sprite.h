// A sprite asset named in a scene (an SVG file under assets/art).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace groove {

struct Sprite {
  std::string name;  // file stem under assets/art; empty means no sprite
  // The name's id in the asset library of the runtime that uses it: set by
  // the loaders, or at the first lookup of a sprite made in code; 0 until
  // then. Compared in place of the name where a sprite is looked up every
  // frame, so a rename goes through SetName (or a whole new Sprite).
  mutable uint32_t id = 0;
  bool operator==(const Sprite& o) const { return name == o.name; }
  bool empty() const { return name.empty(); }
  // A new name drops the old name's id (code that renames a sprite uses this
  // or assigns a whole Sprite).
  void SetName(std::string n) {
    name = std::move(n);
    id = 0;
  }
};

}  // namespace groove
