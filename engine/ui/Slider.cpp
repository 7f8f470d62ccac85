// Slider fields and value.
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Keeps a number within a range and moves the fill and handle to match. A drag enters through
// SetValueFromScreen, which turns a screen point into a value and passes it to SetValue. SetValue
// clamps, stores, moves the rects and then notifies the listeners, so these see the new state.
// Attach and Detach also keep the slider in the scene's slider list.
void Slider::Describe(Schema<Slider>& s) {
  s.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("interactable", &Slider::interactable)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("color", &Slider::color)
      .Field("raycastTarget", &Slider::raycastTarget)
      .Op("SetValue", &Slider::SetValue);
}

GROOVE_COMPONENT(Slider)

float Slider::normalizedValue() const {
  // An empty range gives 0 instead of a division by zero.
  return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f) : 0;
}

// At a value of 0.25 in 0..1, the fill's right anchor goes to 0.25 and both x anchors of the
// handle do too. Unset or vanished objects are skipped.
void Slider::ApplyToRects() const {
  float n = normalizedValue();
  if (GameObject* f = fillRect.get())
    if (auto* r = f->GetComponent<RectTransform>()) r->anchorMax.x = n;
  if (GameObject* h = handleRect.get())
    if (auto* r = h->GetComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = n;
}

void Slider::Attach() {
  UIElement::Attach();
  scene().ui.sliders.push_back(this);
}

void Slider::Detach() {
  UIElement::Detach();
  ListRemove(scene().ui.sliders, this);
}

void Slider::SetValue(float v) {
  // std::clamp needs its bounds in order, and the public fields could be reversed after Validate.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  bool changed = v != value;
  value = v;
  // Runs even when the value is unchanged, so the rects also pick up a changed range.
  ApplyToRects();
  if (!changed) return;
  // Passes the member, not v: if one call sets the slider again, later entries receive the newer
  // value.
  for (size_t i = 0; i < onValueChanged.size(); ++i)
    onValueChanged[i].InvokeWith(value, runtime().log);
}

void Slider::SetValueFromScreen(Vec2 p) {
  UIBox box;
  // Lays out first, so the point is compared with the current rectangle.
  if (!UISystem::LayoutChain(gameObject(), box)) return;
  float w = box.max.x - box.min.x;
  if (w <= 0) return;
  float t = std::clamp((p.x - box.min.x) / w, 0.f, 1.f);
  if (box.flipX) t = 1 - t;
  // With a range of 10..20 and a box from x 100 to 300, a point at 150 gives 12.5, or 17.5 when
  // flipped.
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Validate() {
  if (maxValue < minValue) throw LoadError("\"maxValue\" is below \"minValue\"");
  for (const Ref<GameObject>* r : {&fillRect, &handleRect})
    if (GameObject* go = r->get(); go && !go->GetComponent<RectTransform>())
      throw LoadError(
          (r == &fillRect ? std::string("field \"fillRect\"") : "field \"handleRect\"") + ": \"" +
          go->name + "\" has no RectTransform");
  for (size_t i = 0; i < onValueChanged.size(); ++i) {
    try {
      // Lets a call omit its float argument, which SetValue supplies.
      onValueChanged[i].Check(true);
    } catch (const LoadError& e) {
      throw LoadError("slider \"" + gameObject().name + "\": onValueChanged[" + std::to_string(i) +
                      "]: " + e.what());
    }
  }
}

}  // namespace groove
