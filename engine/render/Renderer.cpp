// Renderer lists, visibility and the world draw list.
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace groove {

// Registers renderers with their scene, tracks which are in the main camera's view and collects
// their draw items. Attach and Detach must both report the list change, because the sorted copy is
// refilled only then and would otherwise keep a detached pointer.
void Renderer::Attach() {
  serial = scene().renderOrder.NextSerial();
  scene().renderers.push_back(this);
  scene().renderOrder.ListChanged();
}

void Renderer::Detach() {
  ListRemove(scene().renderers, this);
  scene().renderOrder.ListChanged();
}

void Renderer::UpdateVisibility(Scene& scene) {
  Camera* cam = scene.mainCamera;
  if (!cam) return;
  Vec2 vmin, vmax;
  cam->ViewBounds(vmin, vmax);
  for (size_t i = 0; i < scene.renderers.size(); ++i) {
    Renderer* r = scene.renderers[i];
    if (!r->IsActiveAndEnabled()) {
      // Switching a renderer off clears the flag without sending OnBecameInvisible.
      r->isVisible = false;
      continue;
    }
    Vec2 mn, mx;
    bool inside = r->WorldBounds(mn, mx) &&
                  !(mx.x < vmin.x || mn.x > vmax.x || mx.y < vmin.y || mn.y > vmax.y);
    // Only the step from visible to not visible sends the message, and the flag drops first so
    // that handlers already read false.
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
  // The pass over the canvases leaves the clear colour alone.
  if (!overCanvases) list.clear = cam->backgroundColor;
  const std::vector<Renderer*>& sorted = scene.renderOrder.Sorted(scene.renderers);
  const Camera::ScreenMapping screen = cam->Mapping();
  // Sorted, so the renderers over the canvases are the tail of the list.
  const auto split = std::partition_point(sorted.begin(), sorted.end(), [](const Renderer* r) {
    return r->sortingOrder < kOverCanvasesOrder;
  });
  // With orders 0, 999 and 1000 the split falls before the last, so the two passes together cover
  // each renderer once.
  const auto from = overCanvases ? split : sorted.begin();
  const auto to = overCanvases ? sorted.end() : split;
  for (auto it = from; it != to; ++it)
    if ((*it)->IsActiveAndEnabled()) (*it)->AppendDraw(list, screen);
}

}  // namespace groove
