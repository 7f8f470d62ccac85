#include "engine/render/KeptSpriteInfo.h"

#include "engine/core/AssetLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace groove {

const SpriteInfo& KeptSpriteInfo::Get(const Component& owner, const Sprite& sprite) {
  if (!assets_) assets_ = &owner.runtime().assets();
  if (!info_ || id_ != sprite.id || sprite.id == 0 || generation_ != assets_->generation()) {
    info_ = &assets_->Info(sprite);  // interns the name when the sprite was made in code
    id_ = sprite.id;
    generation_ = assets_->generation();
  }
  return *info_;
}

}  // namespace groove
