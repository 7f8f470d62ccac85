// A UI button with a click list of operations by name.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

struct DrawList;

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
