// The UI model: canvases scaled from a 1080 x 1920 reference, rect
// transforms with anchors and pivots, and the elements the game uses.
// Drawing order is hierarchy order (later siblings on top); canvases draw
// over the world in their sortingOrder. The topmost element that takes
// presses gets the finger; a button clicks on release over itself; a panel
// (an Image with raycastTarget) blocks what lies under it. The game still
// sees every touch through Input. The rules are written up in docs/ui.md.
#pragma once

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace groove {

class Camera;
struct DrawList;

class Canvas final : public Component {
 public:
  static void Describe(Schema<Canvas>& s);
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 scales with the width, 1 with the height
  int sortingOrder = 0;
  float scaleFactor() const;  // screen pixels per reference pixel, for the current screen
  // Blends the width and height ratios in log space, so that halving one
  // side and doubling the other cancels out at a match of 0.5.
  float ScaleFor(int screenWidth, int screenHeight) const;
  void Validate() override;
  void Attach() override;
  void Detach() override;
};

// Where a UI object ended up on the screen: the rectangle before rotation,
// the point it rotates about (a fraction of the size from the bottom-left)
// and the rotation, all in screen pixels, origin bottom-left.
struct UIBox {
  Vec2 min, max;
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;  // degrees, counter-clockwise
  bool flipX = false, flipY = false;
  float pixelScale = 1;  // screen pixels per reference pixel here (canvas and parent scales)
  Vec2 Size() const { return max - min; }
  Vec2 PivotPoint() const {
    return min + Vec2{(max.x - min.x) * pivot.x, (max.y - min.y) * pivot.y};
  }
  bool Contains(Vec2 screenPoint) const;  // rotation taken into account
};

// Placement inside the parent's rectangle (or the canvas), in reference
// pixels. Its object's transform is kept at the world position of the
// pivot, so world-space code (a coin flying to an icon) can aim at it.
class RectTransform final : public Component {
 public:
  static void Describe(Schema<RectTransform>& s);
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};  // applied around the pivot
  float localRotation = 0;   // degrees about the screen axis

  // Laid out every frame (and on demand): the rectangle in screen pixels.
  Vec2 screenMin, screenMax;
  Vec2 ScreenCentre() const { return (screenMin + screenMax) * 0.5f; }
  Vec2 Size() const { return screenMax - screenMin; }  // screen pixels
  // Of the pivot, through the main camera. Lays out the chain up to the
  // canvas first, so it is right even before the first frame's layout.
  Vec3 WorldPosition() const;
  UIBox Box() const;  // as of the last layout

 private:
  friend class UILayout;
  // The frame this rect's children are laid out in: layout coordinates
  // (pre-transform screen pixels) to screen pixels, as x axis, y axis, origin.
  Vec2 layoutMin_, layoutMax_;  // own rect in the parent's layout coordinates
  Vec2 frameX_{1, 0}, frameY_{0, 1}, frameOrigin_;
  Vec2 screenScale_{1, 1};  // accumulated scale of this rect and its UI parents
  float screenRotation_ = 0;
  Vec2 screenPivot_;  // the pivot on the screen
  Vec2 screenPivotFraction_{0.5f, 0.5f};
  float canvasScale_ = 1;
  bool laidOut_ = false;  // under a canvas at the last layout
};

// Anything drawn or hit-tested on a canvas.
class UIElement : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  RectTransform* rect() const;
  void Attach() override;
  void Detach() override;
  // Appends what this element shows inside box (its object's place on the screen).
  virtual void AppendDraw(DrawList& list, const UIBox& box) const = 0;
  void AppendDraw(DrawList& list) const;  // lays out the chain and uses the object's own box
};

class Image final : public UIElement {
 public:
  static void Describe(Schema<Image>& s);
  Sprite sprite;  // none: a plain coloured rectangle
  bool preserveAspect = false;
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  using UIElement::AppendDraw;
  void AppendDraw(DrawList& list, const UIBox& box) const override;
  void Validate() override;
};

// A text label. Rich text: <b>..</b>, <i>..</i>, <color=#rrggbb[aa]>..</color>,
// <size=N>..</size> are understood and stripped from what is drawn; a label
// has one style, so the first colour and size tag and any bold tag apply to
// all of it. Anything else that looks like a tag is shown as written.
class Text : public UIElement {
 public:
  static void Describe(Schema<Text>& s);
  std::string text;
  float fontSize = 60;  // reference pixels
  int alignH = 0;       // -1 left, 0 centre, 1 right
  int alignV = 0;       // -1 bottom, 0 middle, 1 top
  bool bold = false;
  bool richText = true;
  using UIElement::AppendDraw;
  void AppendDraw(DrawList& list, const UIBox& box) const override;
  void Validate() override;
  // The string drawn (tags applied), rebuilt only when text changes.
  const std::string& Shown() const;

 private:
  void Rebuild() const;
  mutable std::string shown_;   // text with tags applied, for the draw list
  mutable std::string source_;  // the text shown_ was built from
  mutable bool built_ = false;
  mutable bool builtRich_ = false;
  mutable bool richBold_ = false;
  mutable bool hasRichColor_ = false;
  mutable Color richColor_;
  mutable float richSize_ = 0;  // 0: fontSize
};

class RawImage : public UIElement {
 public:
  static void Describe(Schema<RawImage>& s);
  // A live camera picture, when set (owned by the game's camera code; not a
  // scene field: it only exists once a camera is opened).
  class CameraTexture* texture = nullptr;
  using UIElement::AppendDraw;
  void AppendDraw(DrawList& list, const UIBox& box) const override;
};

// Sizes its object's rect to an aspect ratio (width / height).
class AspectRatioFitter final : public Component {
 public:
  enum class Mode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
  };
  static void Describe(Schema<AspectRatioFitter>& s);
  Mode aspectMode = Mode::EnvelopeParent;
  float aspectRatio = 1;
  void Validate() override;
};

// One entry of a button's click list: an operation called by name on a
// component of the target object, with an optional argument.
struct PersistentCall {
  static constexpr const char* kTypeName = "click call";
  static constexpr bool kHasRefs = true;
  Ref<GameObject> target;
  std::string component;  // type name; empty: every component that has the operation
  std::string op;
  Json arg;
  static void ReadJson(const Json& j, PersistentCall& out, LoadContext& ctx);
  Json ToJson() const;
  void Remap(const CloneMap& m);
  void Invoke() const;
  // For value lists: a call without its own argument to an operation that
  // takes a float gets the new value.
  void InvokeWith(float value) const;
  // Throws LoadError unless the target, the component type and the operation
  // exist and the argument fits. allowValue: a missing float argument is fine.
  void Check(bool allowValue) const;

 private:
  void Call(const Json& argument) const;
};

class Slider : public UIElement {
 public:
  static void Describe(Schema<Slider>& s);
  float minValue = 0, maxValue = 1, value = 0;
  bool interactable = true;
  Ref<GameObject> fillRect;                    // its RectTransform's anchorMax.x follows the value
  Ref<GameObject> handleRect;                  // its anchors follow the value
  std::vector<PersistentCall> onValueChanged;  // called by SetValue when the value changes
  float normalizedValue() const;
  void SetValue(float v);  // clamped; moves the fill and handle; calls onValueChanged
  void SetValueFromScreen(Vec2 screenPoint);  // what a drag does
  void ApplyToRects() const;                  // fill and handle anchors from the value
  void Validate() override;
  using UIElement::AppendDraw;
  void AppendDraw(DrawList&, const UIBox&) const override {}  // drawn by its child images
};

class Button final : public UIElement {
 public:
  static void Describe(Schema<Button>& s);
  bool interactable = true;
  Sprite disabledSprite;  // shown on the target image while not interactable
  std::vector<PersistentCall> onClick;
  bool pressed = false;  // a finger went down on it and is still down
  void Click();          // what a release over the button does
  void Validate() override;
  using UIElement::AppendDraw;
  void AppendDraw(DrawList&, const UIBox&) const override {}  // its Image draws it
  // The tint its object's Image gets: greyed while not interactable, darker while pressed.
  static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.f};
};

}  // namespace groove
