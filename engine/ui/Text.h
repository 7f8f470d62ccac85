// A UI text label with simple rich text.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

struct DrawList;

// A text label. Rich text: <b>..</b>, <i>..</i>, <color=#rrggbb[aa]>..</color>,
// <size=N>..</size> are understood and stripped from what is drawn; a label
// has one style, so the first colour and size tag and any bold tag apply to
// all of it. Anything else that looks like a tag is shown as written.
// A label that does not fit its box is broken at spaces into lines and, if
// it still does not fit, drawn smaller, down to a readable minimum
// (FontMetrics); the player's text size (the runtime's accessibility
// settings) grows it as far as the box holds it. The fit is worked out again only when the shown
// string, the size, the text size or the box change.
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
  // How the label fits the box it is drawn in: the size it is drawn at and
  // the block of its lines, in screen pixels.
  FontMetrics::Fit Measure(const UIBox& box) const;

 private:
  void Rebuild() const;
  const FontMetrics::Fit& Measure(const std::string& shown, const UIBox& box) const;
  mutable std::string shown_;   // text with tags applied, for the draw list
  mutable std::string source_;  // the text shown_ was built from
  mutable bool built_ = false;
  mutable bool builtRich_ = false;
  mutable bool richBold_ = false;
  mutable bool hasRichColor_ = false;
  mutable Color richColor_;
  mutable float richSize_ = 0;  // 0: fontSize
  mutable FontMetrics::FittedText fitted_;
};

}  // namespace groove
