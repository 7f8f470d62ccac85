// World-space drawing: sprite renderers, their sorting, the visibility test
// behind OnBecameInvisible, and the world half of the draw list.
#pragma once

#include <cstdint>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace groove {

struct DrawList;
class Scene;

class Renderer : public Component {
 public:
  // Renderers from this sorting order up are drawn over the canvases (a
  // celebration over an open menu); the rest under them.
  static constexpr int kOverCanvasesOrder = 1000;

  int sortingOrder = 0;
  bool isVisible = false;  // inside the camera's view at the last visibility pass
  uint32_t serial = 0;     // creation order, the tie-break of equal sorting orders

  virtual bool WorldBounds(Vec2& min, Vec2& max) const = 0;
  virtual void AppendDraw(DrawList& list, const Camera::ScreenMapping& screen) const = 0;

  void Attach() override;
  void Detach() override;

  // Sends OnBecameInvisible to objects whose renderer left the view.
  static void UpdateVisibility(Scene& scene);
  // The renderers below kOverCanvasesOrder, or (overCanvases) those from it up.
  static void BuildWorldDrawList(Scene& scene, DrawList& list, bool overCanvases = false);
};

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
  // The sprite's size and pivot, looked up again only when the name changes
  // (visibility and drawing ask for it every frame).
  const SpriteInfo& Info() const;
  mutable const SpriteInfo* info_ = nullptr;
  mutable std::string infoName_;
};

}  // namespace groove
