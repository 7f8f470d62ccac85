// One decimal, rounded half away from zero on the exact expansion.
#include "run/ScoreDigits.h"

#include <cstdio>

namespace groove {

std::string ScoreDigits(float seconds) {
  char exact[96];
  std::snprintf(exact, sizeof exact, "%.40f", static_cast<double>(seconds));
  std::string digits(exact);
  const size_t point = digits.find('.');
  const bool up =
      point != std::string::npos && point + 2 < digits.size() && digits[point + 2] >= '5';
  digits.resize(point + 2);  // sign, whole part, point, first decimal
  if (up) {
    size_t i = digits.size();
    while (i-- > 0) {
      if (digits[i] == '.' || digits[i] == '-') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0 || digits[i - 1] == '-') {
        digits.insert(i, 1, '1');
        break;
      }
    }
  }
  return digits;
}

}  // namespace groove
