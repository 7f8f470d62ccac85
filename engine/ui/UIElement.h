// Base of everything drawn or hit-tested on a canvas. Drawing order is
// hierarchy order (later siblings on top). The topmost element that takes
// presses gets the finger; a button clicks on release over itself; a panel
// (an Image with raycastTarget) blocks what lies under it. The game still
// sees every touch through Input. The rules are written up in docs/ui.md.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBox.h"

namespace groove {

struct DrawList;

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

 protected:
  static DrawItem BoxItem(DrawItem::Kind kind, const UIBox& box, Color color);
  static Color Tint(Color c, Color t);
};

}  // namespace groove
