// Placeholder registrations until the UI lands.
#include "engine/UI.h"

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace groove {

void Canvas::Describe(Schema<Canvas>& s) {
  s.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}
GROOVE_COMPONENT(Canvas)
float Canvas::scaleFactor() const { return 1; }
void Canvas::Attach() { scene().canvases.push_back(this); }
void Canvas::Detach() { ListRemove(scene().canvases, this); }

void RectTransform::Describe(Schema<RectTransform>& s) {
  s.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
GROOVE_COMPONENT(RectTransform)
Vec3 RectTransform::WorldPosition() const { return gameObject().position(); }

RectTransform* UIElement::rect() const { return gameObject().GetComponent<RectTransform>(); }
void UIElement::Attach() { scene().uiElements.push_back(this); }
void UIElement::Detach() { ListRemove(scene().uiElements, this); }

void Image::Describe(Schema<Image>& s) {
  s.Field("sprite", &Image::sprite).Field("color", &Image::color);
}
GROOVE_COMPONENT(Image)
void Image::AppendDraw(DrawList&) const {}

void Text::Describe(Schema<Text>& s) {
  s.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
}
GROOVE_COMPONENT(Text)
void Text::AppendDraw(DrawList&) const {}

void RawImage::Describe(Schema<RawImage>& s) { s.Field("color", &RawImage::color); }
GROOVE_COMPONENT(RawImage)
void RawImage::AppendDraw(DrawList&) const {}

void AspectRatioFitter::Describe(Schema<AspectRatioFitter>& s) {
  s.Field("aspectMode", &AspectRatioFitter::aspectMode)
      .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}
GROOVE_COMPONENT(AspectRatioFitter)

void Slider::Describe(Schema<Slider>& s) {
  s.Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue).Field("value", &Slider::value);
}
GROOVE_COMPONENT(Slider)
float Slider::normalizedValue() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
void Slider::SetValue(float v) { value = v; }

void PersistentCall::ReadJson(const Json&, PersistentCall&, LoadContext&) {}
Json PersistentCall::ToJson() const { return op; }
void PersistentCall::Remap(const CloneMap&) {}
void PersistentCall::Invoke() const {}

void Button::Describe(Schema<Button>& s) {
  s.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}
GROOVE_COMPONENT(Button)
void Button::Click() {}
void Button::Validate() {}

}  // namespace groove
