// Measuring, wrapping and shrinking a label with the game font's advances.
#include "engine/ui/FontMetrics.h"

#include <algorithm>

namespace groove {

namespace {

constexpr float kShrinkStep = 0.92f;  // each try is this much smaller
constexpr float kSlackPx = 0.5f;      // rounding of the hosts' pixels

// The advance of the character starting at text[i], in font sizes; moves i past it.
float NextAdvance(std::string_view text, size_t& i, const float* table) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return c >= FontMetrics::kFirst && c < 0x7F ? table[c - FontMetrics::kFirst] : 0.f;
  }
  size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  length = std::min(length, text.size() - i);
  unsigned code =
      length == 2 ? ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) : 0;
  i += length;
  if (code >= 0xA0 && code <= 0xFF) return table[0x7F - FontMetrics::kFirst + (code - 0xA0)];
  return FontMetrics::kUnknownAdvance;
}

float Width(std::string_view text, const float* table) {
  float w = 0;
  for (size_t i = 0; i < text.size();) w += NextAdvance(text, i, table);
  return w;
}

// Greedy breaking at spaces into out; a word wider than the line stands alone.
FontMetrics::Fit Wrap(std::string_view text, float size, float width, bool bold, std::string& out) {
  const float* table = bold ? FontMetrics::kBold : FontMetrics::kRegular;
  const float room = width / size, space = table[' ' - FontMetrics::kFirst];
  out.clear();
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (lines > 0) out += '\n';
    ++lines;
    float line = 0;
    bool empty = true;
    size_t at = 0;
    while (at <= paragraph.size()) {
      size_t gap = paragraph.find(' ', at);
      if (gap == std::string_view::npos) gap = paragraph.size();
      std::string_view word = paragraph.substr(at, gap - at);
      const float w = Width(word, table);
      if (!empty && line + space + w > room) {
        out += '\n';
        ++lines;
        widest = std::max(widest, line);
        line = 0;
        empty = true;
      }
      if (!empty) {
        out += ' ';
        line += space;
      }
      out += word;
      line += w;
      empty = false;
      at = gap + 1;
    }
    widest = std::max(widest, line);
    start = end + 1;
  }
  return {
      size, widest * size,
      size * (static_cast<float>(lines - 1) * FontMetrics::kLineHeight + FontMetrics::kLineBox)};
}

}  // namespace

float FontMetrics::LineWidth(std::string_view line, bool bold) {
  return Width(line, bold ? kBold : kRegular);
}

FontMetrics::Fit FontMetrics::FitInto(std::string_view text, float fontPx, float width,
                                      float height, bool bold, std::string& out) {
  const float floor = std::min(fontPx, kMinReadablePx);
  float size = fontPx;
  for (;;) {
    const Fit f = Wrap(text, size, width, bold, out);
    const bool fits = f.width <= width + kSlackPx && f.height <= height + kSlackPx;
    if (fits || size <= floor) return f;
    size = std::max(floor, size * kShrinkStep);
  }
}

const FontMetrics::Fit& FontMetrics::FittedText::Update(std::string_view text, float px, float grow,
                                                        float width, float height, bool bold) {
  if (std::string_view(text_) == text && px_ == px && grow_ == grow && width_ == width &&
      height_ == height && bold_ == bold)
    return fit_;
  text_ = text;  // assign reuses the buffer once it is big enough
  px_ = px;
  grow_ = grow;
  width_ = width;
  height_ = height;
  bold_ = bold;
  fit_ = FitInto(text, px * std::max(1.f, grow), width, height, bold, lines_);
  if (grow > 1 && fit_.fontPx < px) fit_ = FitInto(text, px, width, height, bold, lines_);
  return fit_;
}

}  // namespace groove
