// Layout, presses, clicks and the UI half of the draw list.
//
// Layout coordinates: each rect is placed inside its UI parent's rect in
// screen-sized pixels before any scale or rotation ("layout coordinates"),
// and a rect's frame maps the layout coordinates of its children to the
// screen: it scales and rotates them about the rect's pivot, then applies
// the parent's frame. A canvas's frame is the identity over the screen.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/Touch.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

// Friend of RectTransform: the one place that writes the laid-out state.
class UILayout {
 public:
  struct Space {
    Vec2 min, max;                      // the rect children are laid out in
    Vec2 fx{1, 0}, fy{0, 1}, fo{0, 0};  // layout coordinates to the screen
    Vec2 scale{1, 1};
    float rotation = 0;
    float canvasScale = 1;
    UIBox box;  // where elements of this object draw
    Vec2 Map(Vec2 p) const { return fo + fx * p.x + fy * p.y; }
  };

  static Space CanvasSpace(const Canvas& c, int w, int h) {
    Space s;
    s.max = {static_cast<float>(w), static_cast<float>(h)};
    s.canvasScale = c.ScaleFor(w, h);
    s.box.min = s.min;
    s.box.max = s.max;
    s.box.pixelScale = s.canvasScale;
    return s;
  }

  static void PlaceInWorld(GameObject& go, Vec2 screenPivot) {
    if (go.IsTemplate()) return;
    Camera* cam = go.scene().mainCamera;
    if (!cam) return;
    Vec3 w = cam->ScreenToWorldPoint({screenPivot.x, screenPivot.y, 0});
    Vec3 now = go.position();
    if (now.x != w.x || now.y != w.y) go.SetPosition({w.x, w.y, now.z});
  }

  static void Store(RectTransform& rt, const Space& s, Vec2 screenPivot) {
    rt.screenMin = s.box.min;
    rt.screenMax = s.box.max;
    rt.layoutMin_ = s.min;
    rt.layoutMax_ = s.max;
    rt.frameX_ = s.fx;
    rt.frameY_ = s.fy;
    rt.frameOrigin_ = s.fo;
    rt.screenScale_ = s.scale;
    rt.screenRotation_ = s.rotation;
    rt.screenPivot_ = screenPivot;
    rt.screenPivotFraction_ = s.box.pivot;
    rt.canvasScale_ = s.canvasScale;
    rt.laidOut_ = true;
  }

  static Space CanvasRoot(Canvas& c, int w, int h) {
    Space s = CanvasSpace(c, w, h);
    Vec2 centre = (s.min + s.max) * 0.5f;
    if (auto* rt = c.gameObject().GetComponent<RectTransform>()) Store(*rt, s, centre);
    PlaceInWorld(c.gameObject(), centre);
    return s;
  }

  static Space LayOut(RectTransform& rt, const Space& parent) {
    const float k = parent.canvasScale;
    Vec2 psize = parent.max - parent.min;
    Vec2 amin = parent.min + Mul(psize, rt.anchorMin);
    Vec2 amax = parent.min + Mul(psize, rt.anchorMax);
    Vec2 size = (amax - amin) + rt.sizeDelta * k;
    Vec2 ref = amin + Mul(amax - amin, rt.pivot);
    GameObject& go = rt.gameObject();
    if (auto* f = go.GetComponent<SafeAreaFitter>(); f && f->enabled()) {
      // Over the parent (the canvas: the whole screen) less the insets.
      const ScreenInsets& in = go.scene().runtime().input.safeArea();
      auto inset = [](bool on, float v, float room) { return on ? std::clamp(v, 0.f, room) : 0.f; };
      const float l = inset(f->left, in.left, psize.x * 0.5f);
      const float r = inset(f->right, in.right, psize.x * 0.5f);
      const float b = inset(f->bottom, in.bottom, psize.y * 0.5f);
      const float tp = inset(f->top, in.top, psize.y * 0.5f);
      amin = parent.min + Vec2{l, b};
      amax = parent.max - Vec2{r, tp};
      size = amax - amin;
      ref = amin + Mul(size, rt.pivot);
    }
    if (auto* f = go.GetComponent<RatioFitter>(); f && f->enabled() && f->aspectRatio > 0) {
      float ratio = f->aspectRatio;
      using M = RatioFitter::Mode;
      switch (f->aspectMode) {
        case M::None:
          break;
        case M::WidthControlsHeight:
          size.y = size.x / ratio;
          break;
        case M::HeightControlsWidth:
          size.x = size.y * ratio;
          break;
        case M::FitInParent:
        case M::EnvelopeParent: {
          // Both stretch over the whole parent, like anchors of 0..1.
          ref = parent.min + Mul(psize, rt.pivot);
          bool wider = psize.y <= 0 || psize.x / psize.y > ratio;
          bool byHeight = (f->aspectMode == M::FitInParent) == wider;
          size = byHeight ? Vec2{psize.y * ratio, psize.y} : Vec2{psize.x, psize.x / ratio};
          break;
        }
      }
    }
    Vec2 pivotAt = ref + rt.anchoredPosition * k;

    Space s;
    s.min = pivotAt - Mul(size, rt.pivot);
    s.max = s.min + size;
    Vec2 es{rt.localScale.x * go.localScale.x, rt.localScale.y * go.localScale.y};
    float er = rt.localRotation + go.localEulerAngles.z;
    float r = er * kDeg2Rad, c = std::cos(r), sn = std::sin(r);
    Vec2 ax{c * es.x, sn * es.x}, ay{-sn * es.y, c * es.y};
    s.fx = parent.fx * ax.x + parent.fy * ax.y;
    s.fy = parent.fx * ay.x + parent.fy * ay.y;
    Vec2 screenPivot = parent.Map(pivotAt);
    s.fo = screenPivot - (s.fx * pivotAt.x + s.fy * pivotAt.y);
    s.scale = Mul(parent.scale, es);
    s.rotation = parent.rotation + er;
    s.canvasScale = k;

    Vec2 shown{size.x * std::fabs(s.scale.x), size.y * std::fabs(s.scale.y)};
    UIBox& b = s.box;
    b.pivot = {s.scale.x < 0 ? 1 - rt.pivot.x : rt.pivot.x,
               s.scale.y < 0 ? 1 - rt.pivot.y : rt.pivot.y};
    b.min = screenPivot - Mul(shown, b.pivot);
    b.max = b.min + shown;
    b.rotation = s.rotation;
    b.flipX = s.scale.x < 0;
    b.flipY = s.scale.y < 0;
    b.pixelScale = k * std::fabs(s.scale.y);
    Store(rt, s, screenPivot);
    PlaceInWorld(go, screenPivot);
    return s;
  }

  static void Tree(GameObject& go, const Space& space) {
    for (size_t i = 0; i < go.children().size(); ++i) {
      GameObject* ch = go.children()[i];
      if (ch->GetComponent<Canvas>()) continue;  // lays out as a root of its own
      if (auto* rt = ch->GetComponent<RectTransform>())
        Tree(*ch, LayOut(*rt, space));
      else
        Tree(*ch, space);  // no rect of its own: fills its UI parent
    }
  }

  static bool Chain(GameObject& go, int w, int h, Space& out) {
    if (auto* c = go.GetComponent<Canvas>()) {
      out = CanvasRoot(*c, w, h);
      return true;
    }
    GameObject* p = go.parent();
    if (!p) return false;
    Space ps;
    if (!Chain(*p, w, h, ps)) return false;
    if (auto* rt = go.GetComponent<RectTransform>())
      out = LayOut(*rt, ps);
    else
      out = ps;
    return true;
  }
};

namespace {

// Canvases in drawing order: sortingOrder, ties in creation order. An
// insertion sort into a kept buffer: stable and free of allocation.
const std::vector<Canvas*>& SortedCanvases(Scene& scene) {
  std::vector<Canvas*>& sorted = scene.ui.sortedCanvases;
  sorted.assign(scene.canvases.begin(), scene.canvases.end());
  for (size_t i = 1; i < sorted.size(); ++i) {
    Canvas* c = sorted[i];
    size_t j = i;
    for (; j > 0 && sorted[j - 1]->sortingOrder > c->sortingOrder; --j) sorted[j] = sorted[j - 1];
    sorted[j] = c;
  }
  return sorted;
}

bool Shows(const Canvas& c) {
  return c.IsActiveAndEnabled() && !c.gameObject().IsTemplate();
}

UIBox BoxOf(GameObject& go, const UIBox& parentBox) {
  auto* rt = go.GetComponent<RectTransform>();
  return rt ? rt->Box() : parentBox;
}

// Visits the live elements of a canvas in drawing order with their boxes.
template <class Visit>
void Walk(GameObject& go, const UIBox& box, Visit& visit) {
  for (size_t i = 0; i < go.components().size(); ++i)
    if (auto* e = dynamic_cast<UIElement*>(go.components()[i].get()); e && e->enabled())
      visit(*e, box);
  for (size_t i = 0; i < go.children().size(); ++i) {
    GameObject* ch = go.children()[i];
    if (!ch->activeSelf() || ch->GetComponent<Canvas>()) continue;
    Walk(*ch, BoxOf(*ch, box), visit);
  }
}

template <class Visit>
void WalkAll(Scene& scene, int w, int h, Visit& visit) {
  for (Canvas* c : SortedCanvases(scene)) {
    if (!Shows(*c)) continue;
    GameObject& go = c->gameObject();
    Walk(go, BoxOf(go, UILayout::CanvasSpace(*c, w, h).box), visit);
  }
}

template <class T>
T* FindUp(GameObject& from) {
  for (GameObject* o = &from; o; o = o->parent()) {
    if (auto* t = o->GetComponent<T>()) return t;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void ReleasePress(UIState& p) {
  if (Button* b = p.pressedButton.get()) b->pressed = false;
  p.pressedButton = nullptr;
  p.pressedSlider = nullptr;
}

bool Usable(const Button* b) {
  return b && b->IsActiveAndEnabled() && b->interactable;
}
bool Usable(const Slider* s) {
  return s && s->IsActiveAndEnabled() && s->interactable;
}

void ApplySliders(Scene& scene) {
  for (size_t i = 0; i < scene.uiElements.size(); ++i)
    if (auto* s = dynamic_cast<Slider*>(scene.uiElements[i])) s->ApplyToRects();
}

}  // namespace

void UISystem::Layout(Scene& scene, int w, int h) {
  ApplySliders(scene);
  for (size_t i = 0; i < scene.canvases.size(); ++i) {
    Canvas* c = scene.canvases[i];
    if (!Shows(*c)) continue;
    UILayout::Tree(c->gameObject(), UILayout::CanvasRoot(*c, w, h));
  }
}

void UISystem::LayoutNow(Scene& scene) {
  const Input& in = scene.runtime().input;
  Layout(scene, in.screenWidth(), in.screenHeight());
}

bool UISystem::LayoutChain(GameObject& object, UIBox& box) {
  if (object.IsTemplate()) return false;
  const Input& in = object.scene().runtime().input;
  UILayout::Space s;
  if (!UILayout::Chain(object, in.screenWidth(), in.screenHeight(), s)) return false;
  box = s.box;
  return true;
}

bool UISystem::ScreenRect(GameObject& object, Vec2& min, Vec2& max) {
  UIBox box;
  if (!LayoutChain(object, box)) return false;
  // A rotated rect about an off-centre pivot has its middle elsewhere: keep
  // the size and move the rectangle onto the middle as drawn.
  Vec2 half = box.Size() * 0.5f;
  Vec2 centre = box.min + half;
  if (box.rotation != 0) {
    Vec2 p = box.PivotPoint(), d = centre - p;
    float r = box.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    centre = p + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  min = centre - half;
  max = centre + half;
  return true;
}

UIElement* UISystem::Raycast(Scene& scene, Vec2 p) {
  UIElement* hit = nullptr;
  auto visit = [&](UIElement& e, const UIBox& box) {
    if (e.raycastTarget && box.Contains(p)) hit = &e;  // later draws on top
  };
  const Input& in = scene.runtime().input;
  WalkAll(scene, in.screenWidth(), in.screenHeight(), visit);
  return hit;
}

void UISystem::ProcessInput(Scene& scene, const Input& input) {
  UIState& press = scene.ui;
  if (input.touchCount() == 0) {  // the finger vanished without an end (an ad covered it)
    ReleasePress(press);
    return;
  }
  const Touch& t = input.GetTouch(0);
  switch (t.phase) {
    case TouchPhase::Began: {
      ReleasePress(press);
      // Rects are fresh from the end of the last frame unless this scene has
      // never been laid out or the screen changed; a tap is rare enough to
      // lay out anew.
      Layout(scene, input.screenWidth(), input.screenHeight());
      UIElement* hit = Raycast(scene, t.position);
      if (!hit) return;
      Button* b = FindUp<Button>(hit->gameObject());
      if (Usable(b)) {
        b->pressed = true;
        press.pressedButton = b;
      }
      Slider* s = FindUp<Slider>(hit->gameObject());
      if (Usable(s) && (!b || s->gameObject().IsChildOf(&b->gameObject()))) {
        press.pressedSlider = s;
        s->SetValueFromScreen(t.position);
      }
      return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (Slider* s = press.pressedSlider.get(); Usable(s)) s->SetValueFromScreen(t.position);
      return;
    case TouchPhase::Ended: {
      Button* b = press.pressedButton.get();
      if (Slider* s = press.pressedSlider.get(); Usable(s)) s->SetValueFromScreen(t.position);
      ReleasePress(press);
      if (!Usable(b)) return;
      Layout(scene, input.screenWidth(), input.screenHeight());
      UIElement* hit = Raycast(scene, t.position);
      if (hit && FindUp<Button>(hit->gameObject()) == b) b->Click();
      return;
    }
    case TouchPhase::Canceled:
      ReleasePress(press);
      return;
  }
}

void UISystem::AppendDrawList(Scene& scene, DrawList& list) {
  auto visit = [&](UIElement& e, const UIBox& box) { e.AppendDraw(list, box); };
  WalkAll(scene, list.screenWidth, list.screenHeight, visit);
}

}  // namespace groove
