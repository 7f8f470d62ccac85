// Sprite renderer fields, bounds and drawing.
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"

namespace groove {

// Supplies a sprite's world bounds for the visibility pass and its draw item for the host. Both
// take the pivot and default size from Info(), which remembers the last library lookup. An empty
// sprite has no bounds and draws nothing, while a fully transparent one still has bounds.
void SpriteRenderer::Describe(Schema<SpriteRenderer>& s) {
  s.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("size", &SpriteRenderer::size)
      .Private("isVisible", &SpriteRenderer::isVisible);
}

GROOVE_COMPONENT(SpriteRenderer)

const SpriteInfo& SpriteRenderer::Info() const {
  return info_.Get(*this, sprite);
}

Vec2 SpriteRenderer::DrawSize() const {
  // One non-zero side is enough to replace the sprite's own size, so {2, 0} is taken as it stands,
  // with no height.
  if (size.x != 0 || size.y != 0) return size;
  return sprite.empty() ? Vec2{} : Info().size;
}

bool SpriteRenderer::WorldBounds(Vec2& min, Vec2& max) const {
  if (sprite.empty()) return false;
  const SpriteInfo& info = Info();
  Vec2 sz = (size.x != 0 || size.y != 0) ? size : info.size;
  const GameObject::WorldPose pose = gameObject().Pose();
  const Vec3 sc = pose.lossyScale;
  const Vec2 c = pose.position.xy();
  // Rotation-safe: the circle around the scaled rectangle.
  float w = std::fabs(sz.x * sc.x), h = std::fabs(sz.y * sc.y);
  float r = std::sqrt(w * w + h * h) *
            (0.5f + std::max(std::fabs(info.pivot.x - 0.5f), std::fabs(info.pivot.y - 0.5f)));
  min = {c.x - r, c.y - r};
  max = {c.x + r, c.y + r};
  return true;
}

void SpriteRenderer::AppendDraw(DrawList& list, const Camera::ScreenMapping& screen) const {
  if (sprite.empty() || color.a <= 0) return;
  const SpriteInfo& info = Info();
  Vec2 sz = (size.x != 0 || size.y != 0) ? size : info.size;
  const GameObject::WorldPose pose = gameObject().Pose();
  const Vec3 sc = pose.lossyScale;
  float ppu = screen.pixelsPerUnit;
  Vec3 at = screen.ToScreen(pose.position);
  DrawItem d;
  d.kind = DrawItem::Kind::Sprite;
  d.sprite = &sprite.name;
  d.size = {std::fabs(sz.x * sc.x) * ppu, std::fabs(sz.y * sc.y) * ppu};
  d.pivot = info.pivot;
  d.position = {at.x - d.pivot.x * d.size.x, at.y - d.pivot.y * d.size.y};
  d.rotation = pose.rotation;
  d.flipX = flipX != (sc.x < 0);
  d.flipY = flipY != (sc.y < 0);
  d.color = color;
  list.items.push_back(d);
}

}  // namespace groove
