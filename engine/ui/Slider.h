// A UI slider whose fill and handle follow its value.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

struct DrawList;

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
  void Attach() override;
  void Detach() override;
  using UIElement::AppendDraw;
  void AppendDraw(DrawList&, const UIBox&) const override {}  // drawn by its child images
};

}  // namespace groove
