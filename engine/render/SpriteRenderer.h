// Draws a sprite in the world.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/SpriteInfo.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/render/KeptSpriteInfo.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace groove {

struct DrawList;

class SpriteRenderer final : public Renderer {
 public:
  static void Describe(Schema<SpriteRenderer>& s);
  Sprite sprite;
  Color color;
  bool flipX = false, flipY = false;
  Vec2 size;  // world size; zero means the sprite's own size

  Vec2 DrawSize() const;
  bool WorldBounds(Vec2& min, Vec2& max) const override;
  void AppendDraw(DrawList& list, const Camera::ScreenMapping& screen) const override;

 private:
  // The sprite's size and pivot (visibility and drawing ask for it every
  // frame), looked up again only when the sprite's id or the library's root
  // changed.
  const SpriteInfo& Info() const;
  mutable KeptSpriteInfo info_;
};

}  // namespace groove
