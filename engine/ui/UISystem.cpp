// Layout, presses, clicks and the UI half of the draw list. Layout
// coordinates are described with UISpace.
//
// The frame's layout pass goes through the scene's UITree. It gives every
// rect and every object exactly what a layout of the whole tree from
// scratch gives them, but it computes a rect again only when something it
// depends on is not the same bits as at its last pass (its parent's space,
// its own fields, its object's scale and rotation, its fitters and the safe
// area, its canvas and the screen), and places an object in the world again
// only when its pivot, its transform, its parents' transforms or the camera
// changed, or when the last placement had to move it.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FloatMath.h"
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
#include "engine/ui/UISpace.h"
#include "engine/ui/UITree.h"

namespace groove {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

// Friend of RectTransform: the one place that writes the laid-out state.
class UILayout {
 public:
  using Space = UISpace;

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
    rt.fromPass_ = false;  // the pass marks its own
  }

  static Space CanvasRoot(Canvas& c, int w, int h) {
    Space s = CanvasSpace(c, w, h);
    Vec2 centre = (s.min + s.max) * 0.5f;
    if (auto* rt = c.gameObject().GetComponent<RectTransform>()) Store(*rt, s, centre);
    PlaceInWorld(c.gameObject(), centre);
    return s;
  }

  static Space LayOut(RectTransform& rt, const Space& parent) {
    Space s = Fit(rt, parent);
    PlaceInWorld(rt.gameObject(), rt.screenPivot_);
    return s;
  }

  // Lays the rect out in its parent's space and stores the result.
  static Space Fit(RectTransform& rt, const Space& parent) {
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
    float r = er * kDeg2Rad, c = Cos(r), sn = Sin(r);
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
    return s;
  }

  static void Pass(Scene& scene, int w, int h);

 private:
  using Node = UITree::Node;
  using Rest = UITree::Rest;
  using Root = UITree::Root;
  using Fitting = UITree::Fitting;
  template <class T>
  static bool Bits(const T& a, const T& b) {
    return UISpace::Bits(a, b);
  }
  // The main camera as this pass places objects through it.
  struct View {
    Camera* camera = nullptr;
    bool live = false;  // the camera hangs in a canvas's tree: asked for each object
    Camera::ScreenMapping mapping{};
  };
  static bool SameView(const Root& r, const View& v) {
    if (v.live || r.camera != (v.camera != nullptr)) return false;
    return !v.camera ||
           (Bits(r.viewCentre, v.mapping.centre) && Bits(r.screenCentre, v.mapping.screenCentre) &&
            Bits(r.pixelsPerUnit, v.mapping.pixelsPerUnit));
  }
  static bool SameInputs(const Node& n, const RectTransform& rt) {
    return UISpace::SameBytes<UITree::kInputBytes>(&n.anchorMin, &rt.anchorMin);
  }
  static void KeepInputs(Node& n, const RectTransform& rt) {
    n.anchorMin = rt.anchorMin;
    n.anchorMax = rt.anchorMax;
    n.pivot = rt.pivot;
    n.anchoredPosition = rt.anchoredPosition;
    n.sizeDelta = rt.sizeDelta;
    n.rectScale = rt.localScale;
    n.rectRotation = rt.localRotation;
  }
  static bool SameTransform(const Node& n, const GameObject& go) {
    return UISpace::SameBytes<UITree::kTransformBytes>(&n.localPosition, &go.localPosition);
  }
  static bool SameScaleAndTurn(const Node& n, const GameObject& go) {
    return UISpace::SameBytes<UITree::kTransformBytes - sizeof(Vec3)>(&n.localEulerAngles,
                                                                      &go.localEulerAngles);
  }
  // What Fit reads of a fitted rect's fitters and the safe area now.
  static Fitting Fitters(const Rest& more, const ScreenInsets& insets) {
    Fitting f;
    if (const SafeAreaFitter* s = more.safeAreaFitter; s && s->enabled()) {
      f.safeArea = true;
      f.top = s->top;
      f.bottom = s->bottom;
      f.left = s->left;
      f.right = s->right;
    }
    if (const RatioFitter* r = more.ratioFitter; r && r->enabled()) {
      f.ratio = true;
      f.aspectMode = static_cast<int>(r->aspectMode);
      f.aspectRatio = r->aspectRatio;
    }
    f.insets = insets;
    return f;
  }
  static bool SameFitting(const Fitting& a, const Fitting& b) {
    return a.safeArea == b.safeArea && a.top == b.top && a.bottom == b.bottom && a.left == b.left &&
           a.right == b.right && a.ratio == b.ratio && a.aspectMode == b.aspectMode &&
           Bits(a.aspectRatio, b.aspectRatio) && Bits(a.insets, b.insets);
  }
  // Nothing a rect's layout and placement read changed, its parent's world
  // and space included, and the object was found in its place last time: the
  // outcome RectSpace comes to then, without its work.
  static bool Steady(const Node& n, const Rest& more, const Node& parent, bool viewSame,
                     const ScreenInsets& insets) {
    return n.valid && n.stable && viewSame && parent.childWorldSame && !parent.spaceChanged &&
           n.rect->fromPass_ && SameTransform(n, *n.object) && SameInputs(n, *n.rect) &&
           (!n.fitted || SameFitting(Fitters(more, insets), more.fitting));
  }
  static void RootSpace(Root& r, Node& n, Rest& more, const View& view, bool viewSame, int w,
                        int h);
  static void RectSpace(Node& n, Rest& more, const Node& parent, const Space& space,
                        const View& view, bool viewSame, const ScreenInsets& insets);
  static void Settle(Node& n, const Rest& more, bool parentWorldSame, bool transformSame,
                     bool pivotMoved, bool viewSame, const View& view);
  static void Note(Node& n, bool parentWorldSame, bool unchanged);

 public:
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

bool Shows(const Canvas& c) {
  return c.IsActiveAndEnabled() && !c.gameObject().IsTemplate();
}

// Visits the live elements of the shown canvases in drawing order with their
// boxes: through each canvas in hierarchy order, past switched-off objects
// and everything below them.
template <class Visit>
void WalkAll(Scene& scene, int w, int h, Visit& visit) {
  UITree& tree = scene.ui.tree;
  tree.Update(scene);
  const std::vector<UITree::Node>& nodes = tree.nodes();
  const std::vector<UITree::Rest>& rest = tree.rest();
  const std::vector<UIElement*>& elements = tree.elements();
  for (uint32_t ri : tree.SortedRoots()) {
    const UITree::Root& r = tree.roots()[ri];
    if (!Shows(*r.canvas)) continue;
    const UITree::Node& root = nodes[r.first];
    const UIBox rootBox = root.rect ? root.rect->Box() : UILayout::CanvasSpace(*r.canvas, w, h).box;
    for (uint32_t i = r.first; i < r.end;) {
      const UITree::Rest& more = rest[i];
      if (i != r.first && !nodes[i].object->activeSelf()) {
        i = more.end;
        continue;
      }
      if (more.firstElement != more.endElement) {
        const RectTransform* rt = nodes[more.spaceNode].rect;
        const UIBox box = rt ? rt->Box() : rootBox;
        for (uint32_t e = more.firstElement; e < more.endElement; ++e)
          if (elements[e]->enabled()) visit(*elements[e], box);
      }
      ++i;
    }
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
  for (size_t i = 0; i < scene.ui.sliders.size(); ++i) scene.ui.sliders[i]->ApplyToRects();
}

}  // namespace

void UILayout::RootSpace(Root& r, Node& n, Rest& more, const View& view, bool viewSame, int w,
                         int h) {
  const Canvas& c = *r.canvas;
  const bool transformSame = n.valid && SameTransform(n, *n.object);
  const bool same = r.valid && n.valid && (!n.rect || n.rect->fromPass_) &&
                    Bits(r.referenceResolution, c.referenceResolution) &&
                    Bits(r.matchWidthOrHeight, c.matchWidthOrHeight) && r.expand == c.expand &&
                    r.width == w && r.height == h;
  r.valid = true;
  r.referenceResolution = c.referenceResolution;
  r.matchWidthOrHeight = c.matchWidthOrHeight;
  r.expand = c.expand;
  r.width = w;
  r.height = h;
  bool pivotMoved = false;
  n.spaceChanged = false;
  if (!same) {
    Space s = CanvasSpace(c, w, h);
    Vec2 centre = (s.min + s.max) * 0.5f;
    if (n.rect) {
      Store(*n.rect, s, centre);
      n.rect->fromPass_ = true;
    }
    n.spaceChanged = !n.valid || !s.Same(more.space);
    pivotMoved = !n.valid || !Bits(centre, more.screenPivot);
    more.space = s;
    more.screenPivot = centre;
  }
  // A canvas under another object moves with it, which this pass does not
  // follow: its objects are placed every time.
  Settle(n, more, n.object->parent() == nullptr, transformSame, pivotMoved, viewSame, view);
}

void UILayout::RectSpace(Node& n, Rest& more, const Node& parent, const Space& space,
                         const View& view, bool viewSame, const ScreenInsets& insets) {
  RectTransform& rt = *n.rect;
  GameObject& go = *n.object;
  const bool transformSame = n.valid && SameTransform(n, go);
  Fitting fitting;
  if (n.fitted) fitting = Fitters(more, insets);
  const bool same = n.valid && !parent.spaceChanged &&
                    (!n.fitted || SameFitting(fitting, more.fitting)) && rt.fromPass_ &&
                    (transformSame || SameScaleAndTurn(n, go)) && SameInputs(n, rt);
  bool pivotMoved = false;
  n.spaceChanged = false;
  if (!same) {
    Space s = Fit(rt, space);
    rt.fromPass_ = true;
    KeepInputs(n, rt);
    more.fitting = fitting;
    n.spaceChanged = !n.valid || !s.Same(more.space);
    pivotMoved = !n.valid || !Bits(rt.screenPivot_, more.screenPivot);
    more.space = s;
    more.screenPivot = rt.screenPivot_;
  }
  Settle(n, more, parent.childWorldSame, transformSame, pivotMoved, viewSame, view);
}

// Places a rect's object at its pivot, unless nothing that decides either
// changed and the object was found there last time; then notes its
// transform. transformSame: the object's transform is as the last pass left it.
void UILayout::Settle(Node& n, const Rest& more, bool parentWorldSame, bool transformSame,
                      bool pivotMoved, bool viewSame, const View& view) {
  GameObject& go = *n.object;
  bool moved = false;
  if (!go.IsTemplate() && view.camera &&
      !(parentWorldSame && transformSame && !pivotMoved && viewSame && n.stable)) {
    const Vec3 p{more.screenPivot.x, more.screenPivot.y, 0};
    const Vec3 w = view.live ? view.camera->ScreenToWorldPoint(p) : view.mapping.ToWorld(p);
    const Vec3 now = go.position();
    moved = now.x != w.x || now.y != w.y;
    if (moved) go.SetPosition({w.x, w.y, now.z});
    n.stable = !moved;
  }
  Note(n, parentWorldSame, transformSame && !moved);
}

// What the object's children need to know of its transform, and the
// transform kept for the next pass. unchanged: it is the one kept.
void UILayout::Note(Node& n, bool parentWorldSame, bool unchanged) {
  if (unchanged) {
    n.childWorldSame = parentWorldSame;
    return;
  }
  const GameObject& go = *n.object;
  n.childWorldSame = parentWorldSame && n.valid && SameTransform(n, go);
  n.localPosition = go.localPosition;
  n.localEulerAngles = go.localEulerAngles;
  n.localScale = go.localScale;
  n.valid = true;
}

void UILayout::Pass(Scene& scene, int w, int h) {
  constexpr uint32_t kAhead = 4;
  UITree& tree = scene.ui.tree;
  if (tree.layOutEverything) tree.Invalidate();
  tree.Update(scene);
  View view;
  view.camera = scene.mainCamera;
  if (view.camera) {
    view.live = tree.Holds(view.camera->gameObject());
    view.mapping = view.camera->Mapping();
  }
  std::vector<Node>& nodes = tree.nodes();
  std::vector<Rest>& rest = tree.rest();
  const ScreenInsets& insets = scene.runtime().input.safeArea();
  for (Root& r : tree.roots()) {
    if (!Shows(*r.canvas)) continue;
    // The camera as this canvas's objects were last placed through it.
    const bool viewSame = SameView(r, view);
    r.camera = view.camera != nullptr;
    r.viewCentre = view.mapping.centre;
    r.screenCentre = view.mapping.screenCentre;
    r.pixelsPerUnit = view.mapping.pixelsPerUnit;
    RootSpace(r, nodes[r.first], rest[r.first], view, viewSame, w, h);
    for (uint32_t i = r.first + 1; i < r.end; ++i) {
      Node& n = nodes[i];
      const Node& parent = nodes[n.parent];
      // The objects and rects a few nodes on are scattered over the heap:
      // ask for them early, and for the nodes further on still, whose
      // pointers that reads.
      if (i + 2 * kAhead < r.end) {
        __builtin_prefetch(&nodes[i + 2 * kAhead]);
        __builtin_prefetch(reinterpret_cast<const char*>(&nodes[i + 2 * kAhead]) + 64);
      }
      if (i + kAhead < r.end) {
        const Node& next = nodes[i + kAhead];
        __builtin_prefetch(next.object);
        if (next.rect) {
          __builtin_prefetch(next.rect);
          __builtin_prefetch(reinterpret_cast<const char*>(next.rect) + 64);
        }
      }
      if (n.rect) {
        if (Steady(n, rest[i], parent, viewSame, insets)) {
          n.spaceChanged = false;
          n.childWorldSame = true;
          continue;
        }
        RectSpace(n, rest[i], parent, rest[rest[n.parent].spaceNode].space, view, viewSame, insets);
        continue;
      }
      // No rect of its own: fills its UI parent, and only passes on whether
      // its transform moved the objects below it.
      n.spaceChanged = parent.spaceChanged;
      Note(n, parent.childWorldSame, n.valid && SameTransform(n, *n.object));
    }
  }
}

void UISystem::Layout(Scene& scene, int w, int h) {
  ApplySliders(scene);
  UILayout::Pass(scene, w, h);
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
    float r = box.rotation * kDeg2Rad, c = Cos(r), s = Sin(r);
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
