// The UI model: canvases scaled from a 1080 x 1920 reference, rect
// transforms with anchors and pivots, and the elements the game uses.
// Drawing order is hierarchy order (later siblings on top); canvases draw
// over the world in their sortingOrder. The topmost element that takes
// presses gets the finger; a button clicks on release over itself; a panel
// (an Image with raycastTarget) blocks what lies under it. The game still
// sees every touch through Input.
#pragma once

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace groove {

class Camera;

class Canvas : public Component {
 public:
  static void Describe(Schema<Canvas>& s);
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 scales with the width, 1 with the height
  int sortingOrder = 0;
  float scaleFactor() const;  // screen pixels per reference pixel
  void Attach() override;
  void Detach() override;
};

// Placement inside the parent's rectangle (or the canvas), in reference
// pixels. Its object's transform is kept at the world position of the
// pivot, so world-space code (a coin flying to an icon) can aim at it.
class RectTransform : public Component {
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
  Vec3 WorldPosition() const;                           // of the pivot, through the main camera
};

// Anything drawn or hit-tested on a canvas.
class UIElement : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  RectTransform* rect() const;
  void Attach() override;
  void Detach() override;
  virtual void AppendDraw(struct DrawList& list) const = 0;
};

class Image : public UIElement {
 public:
  static void Describe(Schema<Image>& s);
  Sprite sprite;  // none: a plain coloured rectangle
  bool preserveAspect = false;
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  void AppendDraw(DrawList& list) const override;
};

// A text label. Rich text: <b>..</b>, <color=#rrggbb[aa]>..</color>,
// <size=N>..</size> are understood and stripped from what is drawn.
class Text : public UIElement {
 public:
  static void Describe(Schema<Text>& s);
  std::string text;
  float fontSize = 60;  // reference pixels
  int alignH = 0;       // -1 left, 0 centre, 1 right
  int alignV = 0;       // -1 bottom, 0 middle, 1 top
  bool bold = false;
  bool richText = true;
  void AppendDraw(DrawList& list) const override;

 private:
  mutable std::string shown_;  // text with tags applied, for the draw list
};

class RawImage : public UIElement {
 public:
  static void Describe(Schema<RawImage>& s);
  class CameraTexture* texture = nullptr;  // a live camera picture, when set
  void AppendDraw(DrawList& list) const override;
};

// Sizes its object's rect to an aspect ratio (width / height).
class AspectRatioFitter : public Component {
 public:
  enum class Mode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };
  static void Describe(Schema<AspectRatioFitter>& s);
  Mode aspectMode = Mode::EnvelopeParent;
  float aspectRatio = 1;
};

class Slider : public UIElement {
 public:
  static void Describe(Schema<Slider>& s);
  float minValue = 0, maxValue = 1, value = 0;
  bool interactable = true;
  Ref<GameObject> fillRect;    // its RectTransform's anchorMax.x follows the value
  Ref<GameObject> handleRect;  // its anchors follow the value
  float normalizedValue() const;
  void SetValue(float v);
  void AppendDraw(DrawList&) const override {}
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
};

class Button : public UIElement {
 public:
  static void Describe(Schema<Button>& s);
  bool interactable = true;
  Sprite disabledSprite;  // shown on the target image while not interactable
  std::vector<PersistentCall> onClick;
  bool pressed = false;  // a finger went down on it and is still down
  void Click();          // what a release over the button does
  void Validate() override;
  void AppendDraw(DrawList&) const override {}
};

}  // namespace groove
