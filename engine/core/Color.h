// An RGBA colour, each channel 0..1.
#pragma once

namespace groove {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace groove
