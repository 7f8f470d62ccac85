// Renderer lists, visibility and the world draw list.
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace groove {

namespace {
uint32_t NextSerial() {
  static uint32_t serial = 0;
  return ++serial;
}
// Bumped whenever any scene's renderer list changes, so the draw order kept
// from the last frame is known to be stale.
uint64_t gRendererListVersion = 0;
}  // namespace

void Renderer::Attach() {
  serial = NextSerial();
  scene().renderers.push_back(this);
  ++gRendererListVersion;
}

void Renderer::Detach() {
  ListRemove(scene().renderers, this);
  ++gRendererListVersion;
}

void Renderer::UpdateVisibility(Scene& scene) {
  Camera* cam = scene.mainCamera;
  if (!cam) return;
  Vec2 vmin, vmax;
  cam->ViewBounds(vmin, vmax);
  for (size_t i = 0; i < scene.renderers.size(); ++i) {
    Renderer* r = scene.renderers[i];
    if (!r->IsActiveAndEnabled()) {
      r->isVisible = false;
      continue;
    }
    Vec2 mn, mx;
    bool inside = r->WorldBounds(mn, mx) &&
                  !(mx.x < vmin.x || mn.x > vmax.x || mx.y < vmin.y || mn.y > vmax.y);
    if (r->isVisible && !inside) {
      r->isVisible = false;
      GameObject& go = r->gameObject();
      for (size_t k = 0; k < go.components().size(); ++k) {
        Component* c = go.components()[k].get();
        if (c->IsActiveAndEnabled()) c->OnBecameInvisible();
      }
    } else {
      r->isVisible = inside;
    }
  }
}

void Renderer::BuildWorldDrawList(Scene& scene, DrawList& list, bool overCanvases) {
  Camera* cam = scene.mainCamera;
  if (!cam) return;
  if (!overCanvases) list.clear = cam->backgroundColor;
  // The scene's list is in creation order; the draw order is a sorted copy,
  // kept from frame to frame and sorted again only when it changed.
  static std::vector<Renderer*> sorted;
  static uint64_t sortedVersion = ~uint64_t{0};
  static const Scene* sortedScene = nullptr;
  auto before = [](const Renderer* a, const Renderer* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial < b->serial;
  };
  if (sortedVersion != gRendererListVersion || sortedScene != &scene) {
    sorted.assign(scene.renderers.begin(), scene.renderers.end());
    std::sort(sorted.begin(), sorted.end(), before);
    sortedVersion = gRendererListVersion;
    sortedScene = &scene;
  } else if (!std::is_sorted(sorted.begin(), sorted.end(), before)) {
    std::sort(sorted.begin(), sorted.end(), before);  // a sorting order changed
  }
  const Camera::ScreenMapping screen = cam->Mapping();
  // Sorted, so the renderers over the canvases are the tail of the list.
  const auto split = std::partition_point(sorted.begin(), sorted.end(), [](const Renderer* r) {
    return r->sortingOrder < kOverCanvasesOrder;
  });
  const auto from = overCanvases ? split : sorted.begin();
  const auto to = overCanvases ? sorted.end() : split;
  for (auto it = from; it != to; ++it)
    if ((*it)->IsActiveAndEnabled()) (*it)->AppendDraw(list, screen);
}

}  // namespace groove
