// Renderer lists, visibility and the world draw list.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>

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

namespace {
// Both passes read a few lines of every renderer and of its object, spread
// over the heap, one after the other: ask for those of the renderers a few
// places on while this one is worked out, so that the waits overlap.
void Ahead(const std::vector<Renderer*>& list, size_t i) {
  if (i + 4 < list.size()) {
    const char* r = reinterpret_cast<const char*>(list[i + 4]);
    __builtin_prefetch(r);
    __builtin_prefetch(r + 64);
    __builtin_prefetch(r + 128);
  }
  if (i + 2 < list.size()) __builtin_prefetch(&list[i + 2]->gameObject());
}
}  // namespace

void Renderer::UpdateVisibility(Scene& scene) {
  Camera* cam = scene.mainCamera;
  if (!cam) return;
  Vec2 vmin, vmax;
  cam->ViewBounds(vmin, vmax);
  for (size_t i = 0; i < scene.renderers.size(); ++i) {
    Ahead(scene.renderers, i);
    Renderer* r = scene.renderers[i];
    if (!r->IsActiveAndEnabled()) {
      r->isVisible = false;
      continue;
    }
    // Whether a renderer is in view follows no pattern from one to the next,
    // so the test takes no branch: a guess missed here would wait for this
    // renderer's bounds before the next one's reads could start. Only a
    // renderer that leaves, now and then, branches off.
    Vec2 mn, mx;
    const bool bounded = r->WorldBounds(mn, mx);
    const bool out = (mx.x < vmin.x) | (mn.x > vmax.x) | (mx.y < vmin.y) | (mn.y > vmax.y);
    const bool inside = bounded & !out;
    const bool leaves = r->isVisible & !inside;
    r->isVisible = inside;
    if (leaves) {
      GameObject& go = r->gameObject();
      for (size_t k = 0; k < go.components().size(); ++k) {
        Component* c = go.components()[k].get();
        if (c->IsActiveAndEnabled()) c->OnBecameInvisible();
      }
    }
  }
}

void Renderer::BuildWorldDrawList(Scene& scene, DrawList& list, bool overCanvases) {
  Camera* cam = scene.mainCamera;
  if (!cam) return;
  const Camera::ScreenMapping screen = cam->Mapping();
  RenderOrder& order = scene.renderOrder;
  if (overCanvases) {
    // The walk below the canvases found where these start, with the order
    // checked; in between only the canvases were drawn, which changes no
    // renderer.
    size_t from = 0;
    const std::vector<Renderer*>* sorted = &order.Kept(scene.renderers);
    if (!order.TakeSplit(from)) {
      sorted = &order.Sorted(scene.renderers);
      from = static_cast<size_t>(std::partition_point(sorted->begin(), sorted->end(),
                                                      [](const Renderer* r) {
                                                        return r->sortingOrder < kOverCanvasesOrder;
                                                      }) -
                                 sorted->begin());
    }
    assert(std::is_sorted(sorted->begin(), sorted->end(), DrawnBefore));
    for (size_t i = from; i < sorted->size(); ++i) {
      Ahead(*sorted, i);
      const Renderer* r = (*sorted)[i];
      if (r->IsActiveAndEnabled()) r->AppendDraw(list, screen);
    }
    return;
  }
  list.clear = cam->backgroundColor;
  // One walk draws the renderers below the canvases and checks the order of
  // the whole list on the way: one out of place means a sorting order
  // changed since the last sort, and the list is sorted and walked again.
  const size_t start = list.items.size();
  const std::vector<Renderer*>& sorted = order.Kept(scene.renderers);
  size_t split = sorted.size();
  auto walk = [&] {
    split = sorted.size();
    for (size_t i = 0; i < sorted.size(); ++i) {
      Ahead(sorted, i);
      const Renderer* r = sorted[i];
      if (i > 0 && DrawnBefore(r, sorted[i - 1])) return false;
      if (r->sortingOrder >= kOverCanvasesOrder) {
        split = std::min(split, i);
        continue;
      }
      if (r->IsActiveAndEnabled()) r->AppendDraw(list, screen);
    }
    return true;
  };
  if (!walk()) {
    order.Resort();
    list.items.resize(start);
    walk();  // in order now: drawing changes no sorting order
  }
  order.KeepSplit(split);
}

}  // namespace groove
