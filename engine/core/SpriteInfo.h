// Size and pivot of a sprite, read from its SVG.
#pragma once

#include "engine/core/Vec2.h"

namespace groove {

// Size and pivot of a sprite in world units (100 px to the unit), read once
// from the SVG's root element and cached.
struct SpriteInfo {
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left
  bool found = false;
};

}  // namespace groove
