// A UI text label with simple rich text.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

struct DrawList;

// A text label. Rich text: <b>..</b>, <i>..</i>, <color=#rrggbb[aa]>..</color>,
// <size=N>..</size> are understood and stripped from what is drawn; a label
// has one style, so the first colour and size tag and any bold tag apply to
// all of it. Anything else that looks like a tag is shown as written.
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

 private:
  void Rebuild() const;
  void Measure() const;
  mutable std::string shown_;   // text with tags applied, for the draw list
  mutable std::string source_;  // the text shown_ was built from
  mutable bool built_ = false;
  mutable bool builtRich_ = false;
  mutable bool richBold_ = false;
  mutable bool hasRichColor_ = false;
  mutable Color richColor_;
  mutable float richSize_ = 0;  // 0: fontSize
  // The shown text's lines and its longest line in characters, for the
  // player's text size to grow only as far as the box holds the text.
  mutable int lines_ = 1;
  mutable int longestLine_ = 0;
};

}  // namespace groove
