// One decimal, rounded half away from zero on the exact expansion.
#include "run/ScoreDigits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace groove {

namespace {

size_t CutInto(const char* text, size_t len, char* out, size_t size) {
  if (len >= size) len = size - 1;
  std::memcpy(out, text, len);
  out[len] = '\0';
  return len;
}

}  // namespace

size_t ScoreDigitsInto(float seconds, char* out, size_t size) {
  if (size == 0) return 0;
  // A float times ten is exact in a double (24 bits of mantissa and 4 more),
  // and so are its whole part and the rest: the tenths and whether the rest
  // reaches a half come out exact, without printing the expansion.
  if (!std::isfinite(seconds)) return ScoreDigitsByExpansion(seconds, out, size);
  const double tenths = std::fabs(static_cast<double>(seconds)) * 10;
  if (tenths >= 1e15) return ScoreDigitsByExpansion(seconds, out, size);
  const double whole = std::floor(tenths);
  uint64_t n = static_cast<uint64_t>(whole) + (tenths - whole >= 0.5 ? 1 : 0);
  char text[24];
  char* p = text + sizeof text;
  *--p = static_cast<char>('0' + n % 10);
  *--p = '.';
  n /= 10;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (std::signbit(seconds)) *--p = '-';  // as printf shows -0.04 and -0
  return CutInto(p, static_cast<size_t>(text + sizeof text - p), out, size);
}

size_t ScoreDigitsByExpansion(float seconds, char* out, size_t size) {
  if (size == 0) return 0;
  // The exact expansion of a float has at most 39 whole digits; one more
  // place in front for a carry ("9.96" becomes "10.0").
  char exact[96];
  exact[0] = ' ';
  std::snprintf(exact + 1, sizeof exact - 1, "%.40f", static_cast<double>(seconds));
  char* digits = exact + 1;
  char* point = std::strchr(digits, '.');
  if (!point)
    return CutInto(digits, std::strlen(digits), out, size);  // inf or nan: as printf has it
  const bool up = point[1] != '\0' && point[2] >= '5';
  size_t len = static_cast<size_t>(point - digits) + 2;  // sign, whole part, point, first decimal
  digits[len] = '\0';
  if (up) {
    size_t i = len;
    while (i-- > 0) {
      if (digits[i] == '.' || digits[i] == '-') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0 || digits[i - 1] == '-') {
        // A new leading digit: shift the sign (if any) one place left.
        if (i > 0) {
          digits[-1] = '-';
          digits[0] = '1';
        } else {
          digits[-1] = '1';
        }
        --digits;
        ++len;
        break;
      }
    }
  }
  return CutInto(digits, len, out, size);
}

std::string ScoreDigits(float seconds) {
  char buf[64];
  size_t n = ScoreDigitsInto(seconds, buf, sizeof buf);
  return std::string(buf, n);
}

}  // namespace groove
