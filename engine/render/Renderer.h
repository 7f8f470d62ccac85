// World-space drawing: the base of renderers, their sorting, the visibility
// test behind OnBecameInvisible, and the world half of the draw list.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"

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

  // The draw order: sortingOrder, ties in creation order.
  static bool DrawnBefore(const Renderer* a, const Renderer* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial < b->serial;
  }

  virtual bool WorldBounds(Vec2& min, Vec2& max) const = 0;
  virtual void AppendDraw(DrawList& list, const Camera::ScreenMapping& screen) const = 0;

  void Attach() override;
  void Detach() override;

  // Sends OnBecameInvisible to objects whose renderer left the view.
  static void UpdateVisibility(Scene& scene);
  // The renderers below kOverCanvasesOrder, or (overCanvases) those from it up.
  static void BuildWorldDrawList(Scene& scene, DrawList& list, bool overCanvases = false);
};

}  // namespace groove
