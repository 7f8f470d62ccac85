// Colour maths for the accessibility checks: sRGB to linear light, relative
// luminance and contrast ratio as the web's accessibility guidelines define
// them, CIE 1976 u'v' chromaticity, and how a picture looks to a dichromat.
#pragma once

#include <array>
#include <cstdint>

namespace groove::a11y {

struct Linear {
  float r = 0, g = 0, b = 0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia,
                                            Vision::Deuteranopia, Vision::Tritanopia};
const char* VisionName(Vision v);

// An 8-bit sRGB channel in linear light (0..1), from a table.
float ToLinear(uint8_t channel);
Linear ToLinear(uint32_t argb);  // SDL's ARGB8888 word
// Linear light (clamped to 0..1) back to the nearest 8-bit sRGB channel.
uint8_t FromLinear(float linear);
uint32_t FromLinear(const Linear& c);  // an opaque ARGB8888 word

float RelativeLuminance(const Linear& c);
// (lighter + 0.05) / (darker + 0.05): 1 to 21.
float ContrastRatio(float luminanceA, float luminanceB);

// A dichromat's view of a colour: the full-severity matrices of Machado,
// Oliveira and Fernandes (2009), applied in linear RGB and clamped to 0..1.
Linear Simulate(Vision v, const Linear& c);

// CIE 1976 u'v' of a colour (sRGB primaries, D65). Colours too dark to have
// a colour that matters (Y below kAchromaticBelow) give the white point.
struct Chromaticity {
  float u = 0, v = 0;
};
constexpr float kAchromaticBelow = 0.01f;
Chromaticity ToChromaticity(const Linear& c);

}  // namespace groove::a11y
