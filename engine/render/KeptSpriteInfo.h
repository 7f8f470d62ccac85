// A sprite's info (size, pivot) for a component that asks for it every
// frame: looked up again only when the sprite's id or the asset library's
// root changed.
#pragma once

#include <cstdint>

#include "engine/core/SpriteInfo.h"
#include "engine/render/Sprite.h"

namespace groove {

class AssetLibrary;
class Component;

class KeptSpriteInfo {
 public:
  // The info of `sprite`, shown by `owner` (whose runtime's library is
  // found once).
  const SpriteInfo& Get(const Component& owner, const Sprite& sprite);

 private:
  AssetLibrary* assets_ = nullptr;
  const SpriteInfo* info_ = nullptr;
  uint32_t id_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace groove
