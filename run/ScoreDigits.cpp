// One decimal, rounded half away from zero on the exact expansion.
#include "run/ScoreDigits.h"

#include <cstdio>
#include <cstring>

namespace groove {

size_t ScoreDigitsInto(float seconds, char* out, size_t size) {
  if (size == 0) return 0;
  // The exact expansion of a float has at most 39 whole digits; one more
  // place in front for a carry ("9.96" becomes "10.0").
  char exact[96];
  exact[0] = ' ';
  std::snprintf(exact + 1, sizeof exact - 1, "%.40f", static_cast<double>(seconds));
  char* digits = exact + 1;
  char* point = std::strchr(digits, '.');
  if (!point) {  // inf or nan: as printf has it
    size_t n = std::strlen(digits);
    if (n >= size) n = size - 1;
    std::memcpy(out, digits, n);
    out[n] = '\0';
    return n;
  }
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
  if (len >= size) len = size - 1;
  std::memcpy(out, digits, len);
  out[len] = '\0';
  return len;
}

std::string ScoreDigits(float seconds) {
  char buf[64];
  size_t n = ScoreDigitsInto(seconds, buf, sizeof buf);
  return std::string(buf, n);
}

}  // namespace groove
