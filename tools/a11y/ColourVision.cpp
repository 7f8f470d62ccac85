// Colour maths for the accessibility checks.
#include "tools/a11y/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace groove::a11y {

namespace {

std::array<float, 256> MakeLinearTable() {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) {
    const double s = i / 255.0;
    t[static_cast<size_t>(i)] =
        static_cast<float>(s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
  }
  return t;
}

const std::array<float, 256>& LinearTable() {
  static const std::array<float, 256> table = MakeLinearTable();
  return table;
}

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado et al. 2009, severity 1.0, rows give the simulated r, g, b.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

Linear Apply(const Matrix& m, const Linear& c) {
  auto row = [&](size_t i) {
    return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.f, 1.f);
  };
  return {row(0), row(1), row(2)};
}

}  // namespace

const char* VisionName(Vision v) {
  switch (v) {
    case Vision::Normal:
      return "normal";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "?";
}

float ToLinear(uint8_t channel) {
  return LinearTable()[channel];
}

Linear ToLinear(uint32_t argb) {
  const auto& t = LinearTable();
  return {t[(argb >> 16) & 0xff], t[(argb >> 8) & 0xff], t[argb & 0xff]};
}

uint8_t FromLinear(float l) {
  const double s = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
}

uint32_t FromLinear(const Linear& c) {
  return 0xff000000u | uint32_t{FromLinear(c.r)} << 16 | uint32_t{FromLinear(c.g)} << 8 |
         uint32_t{FromLinear(c.b)};
}

float RelativeLuminance(const Linear& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

float ContrastRatio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

Linear Simulate(Vision v, const Linear& c) {
  switch (v) {
    case Vision::Normal:
      return c;
    case Vision::Protanopia:
      return Apply(kProtanopia, c);
    case Vision::Deuteranopia:
      return Apply(kDeuteranopia, c);
    case Vision::Tritanopia:
      return Apply(kTritanopia, c);
  }
  return c;
}

Chromaticity ToChromaticity(const Linear& c) {
  const float x = 0.4124f * c.r + 0.3576f * c.g + 0.1805f * c.b;
  const float y = RelativeLuminance(c);
  const float z = 0.0193f * c.r + 0.1192f * c.g + 0.9505f * c.b;
  const float d = x + 15 * y + 3 * z;
  if (y < kAchromaticBelow || d <= 0) return {0.1978f, 0.4683f};  // D65
  return {4 * x / d, 9 * y / d};
}

}  // namespace groove::a11y
