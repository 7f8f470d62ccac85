// Placement of a UI object inside its parent's rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/ui/UIBox.h"

namespace groove {

// Placement inside the parent's rectangle (or the canvas), in reference
// pixels. Its object's transform is kept at the world position of the
// pivot, so world-space code (a coin flying to an icon) can aim at it.
class RectTransform final : public Component {
  friend class UILayout;
  // The laid-out state is what the frame's layout pass made of it: the pass
  // may keep it when the inputs are the same. Laying out a chain on demand
  // clears it, for the inputs may have been other ones then. First, so that
  // it shares a cache line with the inputs the pass compares.
  bool fromPass_ = false;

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

}  // namespace groove
