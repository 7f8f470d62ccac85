// Shortest round-trip digits by asking printf for one digit more at a time:
// its rounding is exact, and the first precision that reads back is the
// shortest (the correctly rounded digits are the closest of that length).
#include "engine/core/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace groove {

size_t FloatText::Write(char* buf, float value) {
  size_t n = 0;
  if (std::signbit(value)) buf[n++] = '-';
  if (std::isnan(value)) {
    std::memcpy(buf + n, "nan", 3);
    return n + 3;
  }
  float mag = std::fabs(value);
  if (std::isinf(mag)) {
    std::memcpy(buf + n, "inf", 3);
    return n + 3;
  }
  if (mag == 0) {
    buf[n++] = '0';
    return n;
  }
  // digits d1 d2 ... dk and exponent e: the value is d1.d2...dk x 10^e.
  char sci[32];
  char digits[12];
  int k = 0, e = 0;
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(mag));
    if (std::strtof(sci, nullptr) == mag || precision == 8) break;
  }
  const char* p = sci;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  e = std::atoi(p + 1);
  while (k > 1 && digits[k - 1] == '0') --k;

  // Lengths of both forms, without the sign.
  int expDigits = std::abs(e) >= 100 ? 3 : 2;
  int sciLength = k + (k > 1 ? 1 : 0) + 2 + expDigits;
  int fixedLength = e >= 0 ? (k > e + 1 ? k + 1 : e + 1) : 1 + 1 + (-e - 1) + k;
  if (fixedLength <= sciLength) {
    if (e < 0) {
      buf[n++] = '0';
      buf[n++] = '.';
      for (int i = 0; i < -e - 1; ++i) buf[n++] = '0';
      for (int i = 0; i < k; ++i) buf[n++] = digits[i];
    } else if (k <= e + 1) {
      // A whole number prints exactly, every digit, as the standard form does.
      char whole[48];
      int len = std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(mag));
      std::memcpy(buf + n, whole, static_cast<size_t>(len));
      n += static_cast<size_t>(len);
    } else {
      for (int i = 0; i < k; ++i) {
        if (i == e + 1) buf[n++] = '.';
        buf[n++] = digits[i];
      }
    }
    return n;
  }
  buf[n++] = digits[0];
  if (k > 1) {
    buf[n++] = '.';
    for (int i = 1; i < k; ++i) buf[n++] = digits[i];
  }
  buf[n++] = 'e';
  buf[n++] = e < 0 ? '-' : '+';
  int a = std::abs(e);
  if (a >= 100) buf[n++] = static_cast<char>('0' + a / 100);
  buf[n++] = static_cast<char>('0' + a / 10 % 10);
  buf[n++] = static_cast<char>('0' + a % 10);
  return n;
}

std::string FloatText::Shortest(float value) {
  char buf[kMaxLength];
  return std::string(buf, Write(buf, value));
}

}  // namespace groove
