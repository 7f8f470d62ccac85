// UI components: their fields, rich text, drawing of single elements and
// the click lists. Layout, hit testing and the walks are in UISystem.cpp.
#include "engine/UI.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"

namespace groove {

// ---- Canvas ---------------------------------------------------------------

void Canvas::Describe(Schema<Canvas>& s) {
  s.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}
GROOVE_COMPONENT(Canvas)

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  // log2 needs a positive ratio, so a missing screen or reference size falls back to a scale of 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
      screenHeight <= 0)
    return 1;
  // The blend is done on logarithms so that doubling one side and halving the other cancel out.
  // With a 1000x1000 reference, a 2000x500 screen and a match of 0.5, the logs are 1 and -1, their
  // middle is 0 and the scale is 1; a plain average would give 1.25. A match of 0 follows the
  // width alone, 1 the height alone.
  float lw = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  return std::exp2(Lerp(lw, lh, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
  const Input& in = runtime().input;
  return ScaleFor(in.screenWidth(), in.screenHeight());
}

void Canvas::Validate() {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
    throw LoadError("field \"referenceResolution\": both sides must be above 0");
  if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1)
    throw LoadError("field \"matchWidthOrHeight\": must be between 0 and 1");
}

void Canvas::Attach() {
  // The scene keeps a plain pointer, so Detach has to take it out again before the canvas goes
  // away.
  scene().canvases.push_back(this);
}
void Canvas::Detach() {
  ListRemove(scene().canvases, this);
}

// ---- RectTransform --------------------------------------------------------

bool UIBox::Contains(Vec2 p) const {
  if (rotation != 0) {  // into the rectangle's own axes, about the pivot
    Vec2 c = PivotPoint();
    // The point is turned by the opposite angle instead of turning the rectangle. For a rotation
    // of 90, a point 10 above the pivot lands 10 to its right, and the upright test below then
    // applies.
    float r = -rotation * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec2 d = p - c;
    p = c + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  }
  // The edges count as inside, so a point on the shared edge of two touching boxes is in both.
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

void RectTransform::Describe(Schema<RectTransform>& s) {
  s.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("localScale", &RectTransform::localScale)
      .Field("localRotation", &RectTransform::localRotation)
      .Private("screenMin", &RectTransform::screenMin)
      .Private("screenMax", &RectTransform::screenMax)
      .Private("layoutMin", &RectTransform::layoutMin_)
      .Private("layoutMax", &RectTransform::layoutMax_)
      .Private("frameX", &RectTransform::frameX_)
      .Private("frameY", &RectTransform::frameY_)
      .Private("frameOrigin", &RectTransform::frameOrigin_)
      .Private("screenScale", &RectTransform::screenScale_)
      .Private("screenRotation", &RectTransform::screenRotation_)
      .Private("screenPivot", &RectTransform::screenPivot_)
      .Private("screenPivotFraction", &RectTransform::screenPivotFraction_)
      .Private("canvasScale", &RectTransform::canvasScale_)
      .Private("laidOut", &RectTransform::laidOut_);
}
GROOVE_COMPONENT(RectTransform)

Vec3 RectTransform::WorldPosition() const {
  UIBox box;
  // The box is not used; the layout call comes first so that the position is read after it.
  UISystem::LayoutChain(gameObject(), box);
  return gameObject().position();
}

// Packs values already stored on the transform and runs no layout itself, so the box is only as
// fresh as those values.
UIBox RectTransform::Box() const {
  UIBox b;
  b.min = screenMin;
  b.max = screenMax;
  b.pivot = screenPivotFraction_;
  b.rotation = screenRotation_;
  // A negative scale becomes a flip flag, and pixelScale below takes the absolute value, so a
  // mirrored element still gets a positive font scale.
  b.flipX = screenScale_.x < 0;
  b.flipY = screenScale_.y < 0;
  b.pixelScale = canvasScale_ * std::fabs(screenScale_.y);
  return b;
}

// ---- Elements -------------------------------------------------------------

RectTransform* UIElement::rect() const {
  return gameObject().GetComponent<RectTransform>();
}
void UIElement::Attach() {
  scene().uiElements.push_back(this);
}
void UIElement::Detach() {
  ListRemove(scene().uiElements, this);
}

void UIElement::AppendDraw(DrawList& list) const {
  UIBox box;
  // An element whose chain cannot be laid out adds nothing to the list.
  if (UISystem::LayoutChain(gameObject(), box)) AppendDraw(list, box);
}

namespace {

// Fills the parts shared by the element kinds; callers add the sprite, text or camera picture
// themselves.
DrawItem BoxItem(DrawItem::Kind kind, const UIBox& box, Color color) {
  DrawItem d;
  d.kind = kind;
  d.position = box.min;
  d.size = box.Size();
  d.pivot = box.pivot;
  d.rotation = box.rotation;
  d.flipX = box.flipX;
  d.flipY = box.flipY;
  d.color = color;
  return d;
}

// Alpha is multiplied too, so a half-transparent image stays at least that transparent under a
// tint with alpha up to 1.
Color Tint(Color c, Color t) {
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace

void Image::Describe(Schema<Image>& s) {
  s.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillAmount", &Image::fillAmount);
}
GROOVE_COMPONENT(Image)

void Image::Validate() {
  if (fillAmount < 0 || fillAmount > 1)
    throw LoadError("field \"fillAmount\": must be between 0 and 1");
}

void Image::AppendDraw(DrawList& list, const UIBox& box) const {
  Color c = color;
  const Sprite* shown = &sprite;
  // A button's looks live on the Image beside it.
  if (const Button* b = gameObject().GetComponent<Button>()) {
    // Disabled wins over pressed. A disabled sprite replaces the picture and keeps the normal
    // colour; the grey-out tint is used only when there is no such sprite.
    if (!b->interactable || !b->enabled()) {
      if (!b->disabledSprite.empty())
        shown = &b->disabledSprite;
      else
        c = Tint(c, Button::kDisabledTint);
    } else if (b->pressed) {
      c = Tint(c, Button::kPressedTint);
    }
  }
  // Validate refuses values outside 0 to 1, and the clamp covers a value set after that check.
  float fill = std::clamp(fillAmount, 0.f, 1.f);
  // Besides skipping invisible work, this keeps a zero fill out of the pivot division further
  // down.
  if (c.a <= 0 || fill <= 0) return;
  UIBox b = box;
  Vec2 size = b.Size();
  Vec2 pivotAt = b.PivotPoint();
  // Fits the sprite's own shape inside the box. A square sprite in a 200x100 box compares 2 with
  // 1, takes the height as the limit and becomes 100x100; in a 100x200 box the width is the limit.
  // Sizes of zero skip the step, as they have no usable ratio.
  if (preserveAspect && !shown->empty()) {
    Vec2 native = AssetLibrary::Info(shown->name).size;
    if (native.x > 0 && native.y > 0 && size.x > 0 && size.y > 0) {
      float aspect = native.x / native.y;
      Vec2 fit =
          size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
      // The smaller box is placed so that its pivot stays on the same screen point; a pivot of 0.5
      // therefore leaves equal margins.
      b.min = pivotAt - Vec2{fit.x * b.pivot.x, fit.y * b.pivot.y};
      b.max = b.min + fit;
      size = fit;
    }
  }
  if (fill < 1) {
    // Shrink from the right, rotating about the same screen point as before.
    b.max.x = b.min.x + size.x * fill;
    // The pivot is a fraction of the width, so it must be restated for the narrower box and may
    // leave 0..1. With min 0, width 100, pivot at 50 and fill 0.25, the new width is 25 and the
    // pivot becomes 2, which is still 50 on screen.
    b.pivot.x = (pivotAt.x - b.min.x) / (size.x * fill);
  }
  DrawItem d = BoxItem(shown->empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite, b, c);
  // The item points at the name inside the Image or Button, so that component must stay alive and
  // unchanged until the list has been drawn.
  if (!shown->empty()) d.sprite = &shown->name;
  list.items.push_back(d);
}

void Text::Describe(Schema<Text>& s) {
  s.Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("alignH", &Text::alignH)
      .Field("alignV", &Text::alignV)
      .Field("bold", &Text::bold)
      .Field("richText", &Text::richText)
      .Field("raycastTarget", &Text::raycastTarget)
      .Private("shown", &Text::shown_)
      .Private("shownFrom", &Text::source_)
      .Private("shownBuilt", &Text::built_)
      .Private("shownRich", &Text::builtRich_)
      .Private("richBold", &Text::richBold_)
      .Private("hasRichColor", &Text::hasRichColor_)
      .Private("richColor", &Text::richColor_)
      .Private("richSize", &Text::richSize_);
}
GROOVE_COMPONENT(Text)

void Text::Validate() {
  if (fontSize <= 0) throw LoadError("field \"fontSize\": must be above 0");
  if (alignH < -1 || alignH > 1) throw LoadError("field \"alignH\": -1, 0 or 1");
  if (alignV < -1 || alignV > 1) throw LoadError("field \"alignV\": -1, 0 or 1");
}

namespace {

// Returns -1 for anything that is not a hex digit; ParseHexColour checks every character with it
// before doing arithmetic.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rgb", "#rrggbb" or "#rrggbbaa".
bool ParseHexColour(std::string_view v, Color& out) {
  if (v.empty() || v[0] != '#') return false;
  v.remove_prefix(1);
  for (char c : v)
    if (HexDigit(c) < 0) return false;
  // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.5. These helpers run only
  // after the length test, which keeps their indexes in range.
  auto pair = [&](size_t i) { return (HexDigit(v[i]) * 16 + HexDigit(v[i + 1])) / 255.f; };
  if (v.size() == 3) {
    // Multiplying by 17 repeats the digit: "f" gives 255 and "8" gives 136, the same as "88".
    auto one = [&](size_t i) { return HexDigit(v[i]) * 17 / 255.f; };
    out = {one(0), one(1), one(2), 1};
  } else if (v.size() == 6 || v.size() == 8) {
    out = {pair(0), pair(2), pair(4), v.size() == 8 ? pair(6) : 1.f};
  } else {
    return false;
  }
  return true;
}

}  // namespace

void Text::Rebuild() const {
  // Strips the known tags into shown_ and reduces them to one style for the whole text, not one
  // per run. "<b>Hi</b> 5 < 6" becomes "Hi 5 < 6", all of it bold.
  source_ = text;  // assign reuses the buffers once they are big enough
  built_ = true;
  builtRich_ = richText;
  // The style is reset before the plain-text return, so nothing from an earlier rich text lingers.
  richBold_ = hasRichColor_ = false;
  richSize_ = 0;
  shown_.clear();
  if (!richText) {
    shown_ = text;
    return;
  }
  std::string_view t = text;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '<') {
      size_t close = t.find('>', i);
      // A "<" with no ">" after it is ordinary text.
      if (close != std::string_view::npos) {
        std::string_view tag = t.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b")
          richBold_ = true;
        else if (tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/size") {
        } else if (tag.substr(0, 6) == "color=") {
          Color c;
          std::string_view v = tag.substr(6);
          // The colour may be written with or without double quotes.
          if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
          known = ParseHexColour(v, c);
          // The first valid colour wins; later ones are still removed from the text but change
          // nothing. Sizes follow the same rule.
          if (known && !hasRichColor_) {
            hasRichColor_ = true;
            richColor_ = c;
          }
        } else if (tag.substr(0, 5) == "size=") {
          std::string_view v = tag.substr(5);
          char* end = nullptr;
          std::string num(v);  // only while rebuilding, which happens when the text changes
          float n = std::strtof(num.c_str(), &end);
          // The number must fill the whole value. "12px" stops at the "p", so that tag is not
          // known and stays visible as text.
          known = !num.empty() && end == num.c_str() + num.size() && n > 0;
          if (known && richSize_ == 0) richSize_ = n;
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown tag loses nothing: only its "<" is copied and the scan goes on at the next
    // character, so in "<x<b>" the inner "<b>" is still recognised.
    shown_ += t[i];
    ++i;
  }
}

const std::string& Text::Shown() const {
  // Comparing against the saved source catches direct writes to text, so no setter has to mark the
  // cache stale. built_ covers the first call, when an empty text would otherwise look up to date.
  if (!built_ || builtRich_ != richText || source_ != text) Rebuild();
  return shown_;
}

void Text::AppendDraw(DrawList& list, const UIBox& box) const {
  // Shown must run first, because it refreshes the rich colour, size and bold flag read below.
  const std::string& s = Shown();
  Color c = color;
  // A rich colour replaces red, green and blue, but its alpha is multiplied by the component's, so
  // fading the Text still fades tagged text.
  if (hasRichColor_) c = Color{richColor_.r, richColor_.g, richColor_.b, richColor_.a * color.a};
  if (s.empty() || c.a <= 0) return;
  DrawItem d = BoxItem(DrawItem::Kind::Text, box, c);
  // Points into the cache, so the item is good only until the next rebuild or the end of this
  // Text.
  d.text = &shown_;
  // A size tag replaces fontSize, and the box then scales it: 20 at a pixelScale of 1.5 is drawn
  // at 30.
  d.fontSize = (richSize_ > 0 ? richSize_ : fontSize) * box.pixelScale;
  d.alignH = alignH;
  d.alignV = alignV;
  d.bold = bold || richBold_;
  list.items.push_back(d);
}

void RawImage::Describe(Schema<RawImage>& s) {
  s.Field("color", &RawImage::color).Field("raycastTarget", &RawImage::raycastTarget);
}
GROOVE_COMPONENT(RawImage)

void RawImage::AppendDraw(DrawList& list, const UIBox& box) const {
  if (color.a <= 0) return;
  // Without a texture the element is a plain rectangle in its colour.
  DrawItem d = BoxItem(texture ? DrawItem::Kind::CameraPicture : DrawItem::Kind::Rect, box, color);
  d.camera = texture;
  list.items.push_back(d);
}

void AspectRatioFitter::Describe(Schema<AspectRatioFitter>& s) {
  s.Field("aspectMode", &AspectRatioFitter::aspectMode)
      .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}
GROOVE_COMPONENT(AspectRatioFitter)

void AspectRatioFitter::Validate() {
  int m = static_cast<int>(aspectMode);
  // An enum filled from data can hold a number outside its named values, so the range is checked
  // as an integer.
  if (m < 0 || m > 4) throw LoadError("field \"aspectMode\": 0 to 4");
  // Written as a negation so that NaN is refused as well; "aspectRatio <= 0" would let it through.
  if (!(aspectRatio > 0)) throw LoadError("field \"aspectRatio\": must be above 0");
}

// ---- Click calls ----------------------------------------------------------

void PersistentCall::ReadJson(const Json& j, PersistentCall& out, LoadContext& ctx) {
  if (!j.is_object())
    throw LoadError("expected a call {\"target\": {\"ref\": ID}, \"op\": NAME}, found " +
                    detail::JsonTypeName(j));
  // The operation name is read before the other keys because every later message quotes it.
  if (!j.contains("op") || !j["op"].is_string()) throw LoadError("a call needs an \"op\" name");
  out.op = j["op"].get<std::string>();
  std::string where = "operation \"" + out.op + "\": ";
  for (auto& [key, value] : j.items()) {
    (void)value;
    // Unknown keys are errors, so a misspelt "arg" fails at load instead of being ignored.
    // "comment" is accepted and dropped.
    if (key != "target" && key != "component" && key != "op" && key != "arg" && key != "comment")
      throw LoadError(where + "unknown key \"" + key + "\" in a call");
  }
  if (!j.contains("target")) throw LoadError(where + "a call needs a \"target\"");
  try {
    ValueCodec<Ref<GameObject>>::Read(j["target"], out.target, ctx);
  } catch (const LoadError& e) {
    throw LoadError(where + "\"target\": " + e.what());
  }
  if (!out.target) throw LoadError(where + "\"target\": a call needs an object");
  out.component.clear();
  if (j.contains("component")) {
    if (!j["component"].is_string()) throw LoadError(where + "\"component\" must be a type name");
    out.component = j["component"].get<std::string>();
  }
  // A missing "arg" is stored as JSON null, which Check and InvokeWith take to mean that no
  // argument was given.
  out.arg = j.contains("arg") ? j["arg"] : Json();
  if (!out.arg.is_null() && !out.arg.is_primitive())
    throw LoadError(where + "\"arg\" must be a number, a boolean or a string");
}

Json PersistentCall::ToJson() const {
  Json j = Json::object();
  GameObject* go = target.get();
  // A target that is gone is written as null; an empty component or a null argument leaves its key
  // out.
  j["target"] = go ? Json{{"ref", go->name}} : Json(nullptr);
  if (!component.empty()) j["component"] = component;
  j["op"] = op;
  if (!arg.is_null()) j["arg"] = arg;
  return j;
}

void PersistentCall::Remap(const CloneMap& m) {
  // The cast is unchecked, so the map must pair a game object with a game object. A target that is
  // already gone is left alone.
  if (GameObject* go = target.get()) target = static_cast<GameObject*>(m.Map(go));
}

namespace {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

bool ArgFits(ArgKind k, const Json& a) {
  switch (k) {
    case ArgKind::None:
      return a.is_null();
    case ArgKind::Int:
      // An Int operation refuses 3.0, while a Float one takes both 3 and 3.0, since is_number
      // covers integers too.
      return a.is_number_integer();
    case ArgKind::Float:
      return a.is_number();
    case ArgKind::Bool:
      return a.is_boolean();
    case ArgKind::String:
      return a.is_string();
  }
  return false;
}

}  // namespace

// Goes through the same lookup as Call without running anything, so a wrong name or argument is
// reported up front.
void PersistentCall::Check(bool allowValue) const {
  GameObject* go = target.get();
  if (!go) throw LoadError("operation \"" + op + "\": the target is missing");
  std::string where = "operation \"" + op + "\" on \"" + go->name + "\"";
  auto checkArg = [&](const OpInfo& info) {
    // A slider call to a Float operation may leave its argument out, because InvokeWith supplies
    // the slider's value.
    if (allowValue && info.arg == ArgKind::Float && arg.is_null()) return;
    if (!ArgFits(info.arg, arg))
      throw LoadError(where + ": takes " + ArgKindName(info.arg) + ", the call gives " +
                      (arg.is_null() ? std::string("none") : detail::JsonTypeName(arg)));
  };
  // With a component named, the type must exist, have the operation and be on the object, tested
  // in that order so the message gives the first cause.
  if (!component.empty()) {
    const ComponentType* type = Registry::Get().Find(component);
    if (!type) throw LoadError(where + ": unknown component type \"" + component + "\"");
    const OpInfo* info = type->FindOp(op);
    if (!info) throw LoadError(where + ": " + component + " has no such operation");
    if (!go->GetComponent(*type)) throw LoadError(where + ": the object has no " + component);
    checkArg(*info);
    return;
  }
  // Without a component name Call runs the operation on each component that has it, so the
  // argument has to fit all of them; one mismatch refuses the call.
  bool found = false;
  for (const auto& c : go->components())
    if (const OpInfo* info = c->Type().FindOp(op)) {
      found = true;
      checkArg(*info);
    }
  if (!found) throw LoadError(where + ": no component of the object has it");
}

void PersistentCall::Call(const Json& argument) const {
  GameObject* go = target.get();
  if (!go) {
    // The target went away after loading (destroyed by the game): say so.
    if (Runtime* rt = Runtime::Current())
      rt->log.Write("UI: call \"" + op + "\" skipped: its target is gone");
    return;
  }
  // By index: an operation may add components to its own object.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    // An empty component name matches every component.
    if (!component.empty() && c->Type().name != component) continue;
    if (const OpInfo* info = c->Type().FindOp(op)) {
      info->call(*c, argument);
      // A named component means one run only: the first of that type. Without a name the loop
      // carries on to the others.
      if (!component.empty()) return;
    }
  }
}

void PersistentCall::Invoke() const {
  Call(arg);
}

void PersistentCall::InvokeWith(float v) const {
  // An argument fixed in the call wins over the slider's value.
  if (!arg.is_null()) {
    Call(arg);
    return;
  }
  Call(Json(v));
}

// ---- Slider and Button ----------------------------------------------------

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
  // An empty range gives 0 instead of dividing by zero. With 10 to 20 and a value of 15 the result
  // is 0.5.
  return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f) : 0;
}

void Slider::ApplyToRects() const {
  float n = normalizedValue();
  // The fill moves only its right anchor and so stretches, while the handle below gets both
  // anchors at the same place and so travels.
  if (GameObject* f = fillRect.get())
    if (auto* r = f->GetComponent<RectTransform>()) r->anchorMax.x = n;
  if (GameObject* h = handleRect.get())
    if (auto* r = h->GetComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = n;
}

void Slider::SetValue(float v) {
  // std::clamp requires lo <= hi, so the ends are put in order in case the range is reversed.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Compared after clamping: at 10 in a 0 to 10 range, setting 12 counts as no change and calls
  // nobody. That also ends the recursion when a called operation sets the same value again.
  bool changed = v != value;
  value = v;
  // The rects are updated before the calls, so the operations see the new position, and also when
  // the value is unchanged.
  ApplyToRects();
  if (!changed) return;
  // value is read afresh for each call; if one of them moves the slider, the later ones get the
  // newer value.
  for (size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i].InvokeWith(value);
}

void Slider::SetValueFromScreen(Vec2 p) {
  UIBox box;
  if (!UISystem::LayoutChain(gameObject(), box)) return;
  float w = box.max.x - box.min.x;
  if (w <= 0) return;
  // In a box from 100 to 300, a press at 150 gives 0.25, which is 2.5 in a 0 to 10 range; a
  // mirrored box turns that into 0.75 and 7.5. Presses beyond the ends stick to them.
  float t = std::clamp((p.x - box.min.x) / w, 0.f, 1.f);
  if (box.flipX) t = 1 - t;
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Validate() {
  if (maxValue < minValue) throw LoadError("\"maxValue\" is below \"minValue\"");
  // Both rects are optional; only an object that is set but has no RectTransform is refused.
  for (const Ref<GameObject>* r : {&fillRect, &handleRect})
    if (GameObject* go = r->get(); go && !go->GetComponent<RectTransform>())
      throw LoadError(
          (r == &fillRect ? std::string("field \"fillRect\"") : "field \"handleRect\"") + ": \"" +
          go->name + "\" has no RectTransform");
  for (size_t i = 0; i < onValueChanged.size(); ++i) {
    try {
      // true lets a call leave out a Float argument, which the slider fills in. The catch adds the
      // slider's name and the index of the call to the message.
      onValueChanged[i].Check(true);
    } catch (const LoadError& e) {
      throw LoadError("slider \"" + gameObject().name + "\": onValueChanged[" + std::to_string(i) +
                      "]: " + e.what());
    }
  }
}

void Button::Describe(Schema<Button>& s) {
  s.Field("interactable", &Button::interactable)
      .Field("disabledSprite", &Button::disabledSprite)
      .Field("onClick", &Button::onClick)
      .Field("color", &Button::color)
      .Field("raycastTarget", &Button::raycastTarget)
      .Private("pressed", &Button::pressed)
      .Op("Click", &Button::Click);
}
GROOVE_COMPONENT(Button)

void Button::Click() {
  // By index and size each time: a called operation may change the list.
  for (size_t i = 0; i < onClick.size(); ++i) onClick[i].Invoke();
}

void Button::Validate() {
  for (size_t i = 0; i < onClick.size(); ++i) {
    try {
      // A click carries no value, so here a Float operation must bring its own argument.
      onClick[i].Check(false);
    } catch (const LoadError& e) {
      throw LoadError("button \"" + gameObject().name + "\": onClick[" + std::to_string(i) +
                      "]: " + e.what());
    }
  }
}

}  // namespace groove
