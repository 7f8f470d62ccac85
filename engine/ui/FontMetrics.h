// The game font's measures, so a label can be fitted to its box before a host
// draws it: advance widths of the characters the game shows (tools/ui/
// font_metrics.py reads them from the font), the line spacing both hosts use,
// and the wrapping and shrinking of a label into a box.
#pragma once

#include <string>
#include <string_view>

namespace groove {

class FontMetrics {
 public:
  static constexpr float kLineHeight = 1.164f;  // line spacing, in font sizes
  // One line's drawn height, in font sizes: the em box (a line's spacing
  // holds a little more below, which the last line does not need).
  static constexpr float kLineBox = 1.0f;
  static constexpr float kUnknownAdvance = 0.9f;  // anything not in the table: wide, to be safe
  // A label is never shrunk below this many screen pixels to fit (nor below
  // its own size, when that is smaller).
  static constexpr float kMinReadablePx = 11.f;

  // Width of one line (no '\n'), in font sizes.
  static float LineWidth(std::string_view line, bool bold);

  struct Fit {
    float fontPx = 0;             // the size the label is drawn at
    float width = 0, height = 0;  // the block of lines, screen pixels
  };
  // Breaks text (UTF-8; '\n' kept) at spaces so each line fits width, and
  // lowers the size from fontPx while the block is wider or taller than the
  // box, down to the readable minimum. The lines go to out (which keeps its
  // buffer); returns the size and the block's measures.
  static Fit FitInto(std::string_view text, float fontPx, float width, float height, bool bold,
                     std::string& out);

  // A label's fit kept from frame to frame: worked out again only when the
  // text, the size, the growth, the box or the weight change, so a steady
  // frame reuses it (the lines keep their buffer).
  class FittedText {
   public:
    // Fits text at px * grow (a grow above 1 is the player's larger text);
    // when that had to shrink it below px, fits it at px as for normal text,
    // so a label grows only as far as its box holds it.
    const Fit& Update(std::string_view text, float px, float grow, float width, float height,
                      bool bold);
    const std::string& lines() const { return lines_; }
    const Fit& fit() const { return fit_; }

   private:
    std::string text_, lines_;
    float px_ = -1, grow_ = -1, width_ = -1, height_ = -1;
    bool bold_ = false;
    Fit fit_;
  };

  static constexpr int kFirst = 0x20, kCount = 0x7F - 0x20 + 0x100 - 0xA0;
  static const float kRegular[kCount];
  static const float kBold[kCount];
};

}  // namespace groove
