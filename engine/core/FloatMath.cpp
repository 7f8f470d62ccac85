// The simulation's maths functions (FloatMath.h explains why they are ours).
// Each works in double and rounds to float once at the end: the series
// below are exact to about one double ulp over their reduced ranges, so the
// float result is the correctly rounded one but for inputs that fall within
// a double ulp or so of a midpoint between two floats.
#include "engine/core/FloatMath.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// Each float operation rounds to float (no wider intermediates), in every
// build: what the double sums here and the game's own float sums rely on.
static_assert(FLT_EVAL_METHOD == 0, "floats must be evaluated in their own precision");

namespace groove {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr double kPiD = 3.141592653589793;
constexpr double kPiOver2 = 1.5707963267948966;
constexpr double kPiOver4 = 0.7853981633974483;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts; the first two have 33 significant bits, so that k
// times either is exact for every k below 2^20.
constexpr double kPiOver2Hi = 0x1.921fb544p+0;
constexpr double kPiOver2Mid = 0x1.0b4611a6p-34;
constexpr double kPiOver2Lo = 0x1.3198a2e037073p-69;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kSqrt2 = 1.4142135623730951;
// Every NaN out is this one: the hardware's own NaNs differ in sign and bits.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// v rounded to the nearest whole number (ties to even), for |v| below 2^51:
// adding 1.5 2^52 leaves no bits below the point (no library call, which
// nearbyint is on a plain x86-64).
double Nearest(double v) {
  constexpr double kShift = 0x1.8p52;
  return (v + kShift) - kShift;
}

// The bits of 2/pi after the point, 320 of them, behind a word of zeros
// (the integer part and above, read by the reduction of the smaller inputs).
constexpr uint64_t kTwoOverPiBits[] = {0,
                                       0xa2f9836e4e441529,
                                       0xfc2757d1f534ddc0,
                                       0xdb6295993c439041,
                                       0xfe5163abdebbc561,
                                       0xb7246e3a424dd2e0};

// The 64 bits of the table from bit g on (bit 0 is the first of the zeros).
uint64_t TwoOverPiBits(int g) {
  const int w = g / 64, o = g % 64;
  const uint64_t high = kTwoOverPiBits[w] << o;
  return o ? high | kTwoOverPiBits[w + 1] >> (64 - o) : high;
}

// x as quadrant * pi/2 + r, r within pi/4 (a hair over, after rounding).
struct Reduced {
  double r;
  unsigned quadrant;  // modulo 4
};

// |x| of 2^20 and more: x is m 2^e with m a 24-bit integer, and x 2/pi
// modulo 4 needs only the 96 bits of 2/pi from the one worth 2 on:
// the bits before make multiples of 4, those after less than 2^-70.
Reduced ReduceLarge(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int e = static_cast<int>(bits >> 23 & 0xff) - 150;
  const uint64_t m = (bits & 0x7fffff) | 0x800000;
  const int g = e + 62;  // the table's bit worth 2 once multiplied by 2^e
  const U128 window = U128{TwoOverPiBits(g)} << 32 | TwoOverPiBits(g + 64) >> 32;
  const U128 p = m * window;  // x 2/pi modulo 4, times 2^94
  unsigned quadrant = static_cast<unsigned>(p >> 94) & 3;
  U128 f = p & ((U128{1} << 94) - 1);
  const bool past = f >> 93 & 1;  // the fraction is over a half: round up
  if (past) {
    f = (U128{1} << 94) - f;
    ++quadrant;
  }
  // f is at most 2^93: its top 53 bits and the rest are each exact in a double.
  const double top = static_cast<double>(static_cast<uint64_t>(f >> 40));
  const double rest = static_cast<double>(static_cast<uint64_t>(f & ((U128{1} << 40) - 1)));
  double r = (top * 0x1p40 + rest) * 0x1p-94 * kPiOver2;
  if (past) r = -r;
  if (bits >> 31) return {-r, (4 - quadrant) & 3};
  return {r, quadrant & 3};
}

Reduced Reduce(float x) {
  const double d = x;
  const double a = std::fabs(d);
  if (a <= kPiOver4) return {d, 0};
  if (a >= 0x1p20) return ReduceLarge(x);
  const double k = Nearest(d * kTwoOverPi);
  const double r = ((d - k * kPiOver2Hi) - k * kPiOver2Mid) - k * kPiOver2Lo;
  return {r, static_cast<unsigned>(static_cast<long long>(k) & 3)};
}

// c[0] + z (c[1] + z (c[2] + ...)), from the innermost term out.
template <size_t N>
double Series(const double (&c)[N], double z) {
  double p = c[N - 1];
  for (size_t i = N - 1; i-- > 0;) p = c[i] + z * p;
  return p;
}

// sin and cos on [-pi/4, pi/4]: their series to the term below 1e-19.
constexpr double kSinTerms[] = {
    -1.0 / 6,        1.0 / 120,        -1.0 / 5040,          1.0 / 362880,
    -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000};
constexpr double kCosTerms[] = {-1.0 / 2,
                                1.0 / 24,
                                -1.0 / 720,
                                1.0 / 40320,
                                -1.0 / 3628800,
                                1.0 / 479001600,
                                -1.0 / 87178291200,
                                1.0 / 20922789888000,
                                -1.0 / 6402373705728000};

double SinKernel(double r) {
  const double z = r * r;
  return r + r * z * Series(kSinTerms, z);
}

double CosKernel(double r) {
  return 1 + r * r * Series(kCosTerms, r * r);
}

// atan on [0, 1]: atan(t) = atan(c) + atan(u) with c the nearest eighth and
// u = (t - c) / (1 + t c), within 1/16, where the series is short.
constexpr double kAtanEighths[9] = {0.0,
                                    0.12435499454676144,
                                    0.24497866312686414,
                                    0.35877067027057225,
                                    0.4636476090008061,
                                    0.5585993153435624,
                                    0.6435011087932844,
                                    0.7188299996216245,
                                    0.7853981633974483};
constexpr double kAtanTerms[] = {-1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13};

double AtanKernel(double t) {
  const int k = static_cast<int>(t * 8 + 0.5);
  const double c = k * 0.125;
  const double u = (t - c) / (1 + t * c);
  return kAtanEighths[k] + (u + u * (u * u) * Series(kAtanTerms, u * u));
}

// e^z for |z| within ln(2)/2, to the term below 1e-17.
constexpr double kExpTerms[] = {1,
                                1,
                                1.0 / 2,
                                1.0 / 6,
                                1.0 / 24,
                                1.0 / 120,
                                1.0 / 720,
                                1.0 / 5040,
                                1.0 / 40320,
                                1.0 / 362880,
                                1.0 / 3628800,
                                1.0 / 39916800,
                                1.0 / 479001600,
                                1.0 / 6227020800};
// atanh(s) / s for |s| within 0.172, to the term below 1e-17.
constexpr double kAtanhTerms[] = {1,        1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11,
                                  1.0 / 13, 1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23};

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return kNaN;
  if (x == 0) return x;  // keeps the sign of a zero
  const Reduced q = Reduce(x);
  switch (q.quadrant) {
    case 0:
      return static_cast<float>(SinKernel(q.r));
    case 1:
      return static_cast<float>(CosKernel(q.r));
    case 2:
      return static_cast<float>(-SinKernel(q.r));
    default:
      return static_cast<float>(-CosKernel(q.r));
  }
}

float Cos(float x) {
  if (!std::isfinite(x)) return kNaN;
  const Reduced q = Reduce(x);
  switch (q.quadrant) {
    case 0:
      return static_cast<float>(CosKernel(q.r));
    case 1:
      return static_cast<float>(-SinKernel(q.r));
    case 2:
      return static_cast<float>(-CosKernel(q.r));
    default:
      return static_cast<float>(SinKernel(q.r));
  }
}

float Tan(float x) {
  if (!std::isfinite(x)) return kNaN;
  if (x == 0) return x;
  const Reduced q = Reduce(x);
  const double s = SinKernel(q.r), c = CosKernel(q.r);
  return static_cast<float>(q.quadrant & 1 ? -c / s : s / c);
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const double a = std::fabs(static_cast<double>(y)), b = std::fabs(static_cast<double>(x));
  double angle;
  if (a == 0) {
    angle = std::signbit(x) ? kPiD : 0;
  } else if (std::isinf(a) && std::isinf(b)) {
    angle = std::signbit(x) ? 3 * kPiOver4 : kPiOver4;
  } else {
    angle = a <= b ? AtanKernel(a / b) : kPiOver2 - AtanKernel(b / a);
    if (std::signbit(x)) angle = kPiD - angle;
  }
  return std::copysign(static_cast<float>(angle), y);
}

float Exp2(float x) {
  if (std::isnan(x)) return kNaN;
  if (x >= 128) return std::numeric_limits<float>::infinity();
  if (x <= -150) return 0;  // 2^-150 is half the least float, and rounds to even
  const double k = Nearest(x);
  const double z = (static_cast<double>(x) - k) * kLn2;  // within ln(2)/2
  const double p = Series(kExpTerms, z);
  const uint64_t scaleBits = static_cast<uint64_t>(static_cast<long long>(k) + 1023) << 52;
  double scale;
  std::memcpy(&scale, &scaleBits, sizeof scale);
  return static_cast<float>(p * scale);
}

float Log2(float x) {
  if (std::isnan(x)) return kNaN;
  if (x < 0) return kNaN;
  if (x == 0) return -std::numeric_limits<float>::infinity();
  if (std::isinf(x)) return x;
  int e = 0;
  if (x < std::numeric_limits<float>::min()) {  // subnormal: scaled up exactly first
    x *= 0x1p25f;
    e = -25;
  }
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  e += static_cast<int>(bits >> 23) - 127;
  const uint32_t mantissaBits = (bits & 0x7fffff) | 0x3f800000;
  float mantissa;
  std::memcpy(&mantissa, &mantissaBits, sizeof mantissa);
  double m = mantissa;  // in [1, 2)
  if (m > kSqrt2) {
    m *= 0.5;
    ++e;
  }
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1) within 0.172.
  const double s = (m - 1) / (m + 1), z = s * s;
  const double ln = 2 * s * Series(kAtanhTerms, z);
  return static_cast<float>(e + ln * kInvLn2);
}

}  // namespace groove
