// Floats as text in their shortest form that reads back to the same float
// (the form log lines and state dumps use). Written on the C library alone,
// so every toolchain we build with prints the same text.
#pragma once

#include <cstddef>
#include <string>

namespace groove {

class FloatText {
 public:
  // Enough for any float: sign, nine digits, point, exponent.
  static constexpr size_t kMaxLength = 24;

  // Fewest significant digits that read back exactly; of those, the digits
  // closest to the value. Plain decimal unless the exponent form is shorter
  // (a tie keeps the plain form); "inf", "-inf", "nan", "-nan", "-0".
  static std::string Shortest(float value);
  // The same into buf (at least kMaxLength bytes, no terminator); returns the length.
  static size_t Write(char* buf, float value);
};

}  // namespace groove
