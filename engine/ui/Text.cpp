// Text fields, rich text and drawing.
#include "engine/ui/Text.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Strips known tags from a label's text and draws the result in a single style. AppendDraw asks
// Shown for the string, and Shown calls Rebuild when the text or the richText switch differs from
// what was last built. Rebuild fills the mutable cache: the stripped string plus the bold, colour
// and size found in the tags. The draw item points into that cache.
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
  // Two digits make one channel: "80" is 128, or about 0.5.
  auto pair = [&](size_t i) { return (HexDigit(v[i]) * 16 + HexDigit(v[i + 1])) / 255.f; };
  if (v.size() == 3) {
    // Times 17 repeats the digit, so "f" counts as "ff" (255) and "8" as "88" (136).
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
  // Source and switch are stored together with the result, because Shown compares both to decide
  // on the next rebuild.
  source_ = text;  // assign reuses the buffers once they are big enough
  built_ = true;
  builtRich_ = richText;
  // Styles of the previous text must go, or a removed tag would still colour or size the label.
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
      // A '<' that is never closed is ordinary text.
      if (close != std::string_view::npos) {
        std::string_view tag = t.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b")
          richBold_ = true;
        else if (tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/size") {
        } else if (tag.substr(0, 6) == "color=") {
          Color c;
          std::string_view v = tag.substr(6);
          // Accepts the quoted form too, as in color="#ff0000".
          if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
          known = ParseHexColour(v, c);
          // A later colour is still stripped but changes nothing.
          if (known && !hasRichColor_) {
            hasRichColor_ = true;
            richColor_ = c;
          }
        } else if (tag.substr(0, 5) == "size=") {
          std::string_view v = tag.substr(5);
          char* end = nullptr;
          // strtof needs a terminated string, which a string_view doesn't promise.
          std::string num(v);  // only while rebuilding, which happens when the text changes
          float n = std::strtof(num.c_str(), &end);
          // The whole value must be a number above 0: "40" counts, while "40px" leaves the tag
          // visible.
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
    // For an unknown tag just the '<' is copied and the scan goes on inside it: "<x<b>" shows "<x"
    // and turns bold on.
    shown_ += t[i];
    ++i;
  }
}

const std::string& Text::Shown() const {
  if (!built_ || builtRich_ != richText || source_ != text) Rebuild();
  return shown_;
}

FontMetrics::Fit Text::Measure(const UIBox& box) const {
  return Measure(Shown(), box);
}

const FontMetrics::Fit& Text::Measure(const std::string& shown, const UIBox& box) const {
  const float px = (richSize_ > 0 ? richSize_ : fontSize) * box.pixelScale;
  const Vec2 size = box.Size();
  return fitted_.Update(shown, px, runtime().accessibility.textScale, size.x, size.y,
                        bold || richBold_);
}

void Text::AppendDraw(DrawList& list, const UIBox& box) const {
  const std::string& s = Shown();
  Color c = color;
  if (hasRichColor_) c = Color{richColor_.r, richColor_.g, richColor_.b, richColor_.a * color.a};
  if (s.empty() || c.a <= 0) return;
  DrawItem d = BoxItem(DrawItem::Kind::Text, box, c);
  d.fontSize = Measure(s, box).fontPx;
  d.text = &fitted_.lines();
  d.alignH = alignH;
  d.alignV = alignV;
  d.bold = bold || richBold_;
  list.items.push_back(d);
}

}  // namespace groove
