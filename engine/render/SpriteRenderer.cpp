// Sprite renderer fields, bounds and drawing.
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"

namespace groove {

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

namespace {
// The first and the last sizeof(Word) bytes of both texts agree; with
// sizeof(Word) <= n <= 2 * sizeof(Word) that covers every byte.
template <class Word>
bool SameEnds(const char* a, const char* b, size_t n) {
  Word a0, a1, b0, b1;
  std::memcpy(&a0, a, sizeof a0);
  std::memcpy(&a1, a + n - sizeof a1, sizeof a1);
  std::memcpy(&b0, b, sizeof b0);
  std::memcpy(&b1, b + n - sizeof b1, sizeof b1);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Sprite names are short and checked twice per renderer per frame: names of
// 4 to 16 bytes are compared as two overlapping words each rather than by a
// call into the library.
bool SameName(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n >= 8 && n <= 16) return SameEnds<uint64_t>(a.data(), b.data(), n);
  if (n >= 4 && n < 8) return SameEnds<uint32_t>(a.data(), b.data(), n);
  return a == b;
}
}  // namespace

const SpriteInfo& SpriteRenderer::Info() const {
  if (!info_ || !SameName(infoName_, sprite.name)) {
    info_ = &AssetLibrary::Info(sprite.name);  // the library never moves its entries
    infoName_ = sprite.name;
  }
  return *info_;
}

Vec2 SpriteRenderer::DrawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite.empty() ? Vec2{} : Info().size;
}

bool SpriteRenderer::WorldBounds(Vec2& min, Vec2& max) const {
  if (sprite.empty()) return false;
  const SpriteInfo& info = Info();
  Vec2 sz = (size.x != 0 || size.y != 0) ? size : info.size;
  Vec3 sc = gameObject().lossyScale();
  Vec2 c = gameObject().position().xy();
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
  Vec3 sc = gameObject().lossyScale();
  float ppu = screen.pixelsPerUnit;
  Vec3 at = screen.ToScreen(gameObject().position());
  DrawItem d;
  d.kind = DrawItem::Kind::Sprite;
  d.sprite = &sprite.name;
  d.size = {std::fabs(sz.x * sc.x) * ppu, std::fabs(sz.y * sc.y) * ppu};
  d.pivot = info.pivot;
  d.position = {at.x - d.pivot.x * d.size.x, at.y - d.pivot.y * d.size.y};
  d.rotation = gameObject().rotation();
  d.flipX = flipX != (sc.x < 0);
  d.flipY = flipY != (sc.y < 0);
  d.color = color;
  list.items.push_back(d);
}

}  // namespace groove
