// The C runtime's double-precision maths, written out so that no result
// depends on the host's libm: range reduction by Cody and Waite's split
// constants, then minimax polynomials on the reduced argument (the classic
// coefficients of the freely distributed fdlibm routines). Only the basic
// operations are used; the build keeps them unfused (-ffp-contract=off).
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "sdk/crt/crt.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

uint32_t HighWord(double x) { return uint32_t(std::bit_cast<uint64_t>(x) >> 32); }
uint32_t LowWord(double x) { return uint32_t(std::bit_cast<uint64_t>(x)); }
double FromWords(uint32_t high, uint32_t low) { return std::bit_cast<double>(uint64_t(high) << 32 | low); }

// --- exp and log.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kExpP[5] = {1.66666666666666019037e-01, -2.77777777770155933842e-03,
                             6.61375632143793436117e-05, -1.65339022054652515390e-06,
                             4.13813679705723846039e-08};
constexpr double kExpOverflow = 7.09782712893383973096e+02;
constexpr double kExpUnderflow = -7.45133219101941108420e+02;
constexpr double kLogLg[7] = {6.666666666666735130e-01, 3.999999999940941908e-01, 2.857142874366239149e-01,
                              2.222219843214978396e-01, 1.818357216161805012e-01, 1.531383769920937332e-01,
                              1.479819860511658591e-01};
constexpr double kTwo54 = 1.80143985094819840000e+16;

// --- sin and cos.
constexpr double kS[6] = {-1.66666666666666324348e-01, 8.33333333332248946124e-03,
                          -1.98412698298579493134e-04, 2.75573137070700676789e-06,
                          -2.50507602534068634195e-08, 1.58969099521155010221e-10};
constexpr double kC[6] = {4.16666666666666019037e-02, -1.38888888888741095749e-03,
                          2.48015872894767294178e-05, -2.75573143513906633035e-07,
                          2.08757232129817482790e-09, -1.13596475577881948265e-11};
constexpr double kInvPio2 = 6.36619772367581382433e-01;
constexpr double kPiOver2A = 1.57079632673412561417e+00;
constexpr double kPiOver2ATail = 6.07710050650619224932e-11;
constexpr double kPiOver2B = 6.07710050630396597660e-11;
constexpr double kPiOver2BTail = 2.02226624879595063154e-21;
constexpr double kPiOver2C = 2.02226624871116645580e-21;
constexpr double kPiOver2CTail = 8.47842766036889956997e-32;
// Beyond this the split constants lose their exactness; such arguments are
// first brought below one turn with an exact fmod by the double nearest
// 2 pi (off by its own rounding, which only matters far beyond any angle a
// game uses).
constexpr double kReduceLimit = 823549.6631038087;  // 2^19 * pi / 2
constexpr double kTwoPi = 6.28318530717958647693e+00;

// --- atan.
constexpr double kAtanHi[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                               9.82793723247329054082e-01, 1.57079632679489655800e+00};
constexpr double kAtanLo[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                               1.39033110312309984516e-17, 6.12323399573676603587e-17};
constexpr double kAT[11] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};

// sin on [-pi/4, pi/4] of x + y (y the tail of the reduction).
double KernelSin(double x, double y, bool hasTail) {
  const double z = x * x;
  const double v = z * x;
  const double r = kS[1] + z * (kS[2] + z * (kS[3] + z * (kS[4] + z * kS[5])));
  if (!hasTail) return x + v * (kS[0] + z * r);
  return x - ((z * (0.5 * y - v * r) - y) - v * kS[0]);
}

// cos on [-pi/4, pi/4] of x + y.
double KernelCos(double x, double y) {
  const uint32_t ix = HighWord(x) & 0x7fffffff;
  const double z = x * x;
  const double r = z * (kC[0] + z * (kC[1] + z * (kC[2] + z * (kC[3] + z * (kC[4] + z * kC[5])))));
  if (ix < 0x3FD33333) return 1.0 - (0.5 * z - (z * r - x * y));  // |x| < 0.3
  const double qx = ix > 0x3FE90000 ? 0.28125 : FromWords(ix - 0x00200000, 0);
  const double hz = 0.5 * z - qx;
  const double a = 1.0 - qx;
  return a - (hz - (z * r - x * y));
}

// x = n * pi/2 + (y0 + y1) with |y0 + y1| <= pi/4; answers n mod 4.
int ReduceQuarterTurns(double x, double* y0, double* y1) {
  if (std::fabs(x) >= kReduceLimit) x = std::fmod(x, kTwoPi);
  double fn = x * kInvPio2;
  fn = fn < 0 ? -std::floor(-fn + 0.5) : std::floor(fn + 0.5);
  const int n = int(fn);
  double r = x - fn * kPiOver2A;
  double w = fn * kPiOver2ATail;
  double t = r;
  w = fn * kPiOver2B;
  r = t - w;
  w = fn * kPiOver2BTail - ((t - r) - w);
  t = r;
  w = fn * kPiOver2C;
  r = t - w;
  w = fn * kPiOver2CTail - ((t - r) - w);
  *y0 = r - w;
  *y1 = (r - *y0) - w;
  return n & 3;
}

// x^n for a whole n by repeated squaring: exact whenever every partial
// product is representable, as C callers expect of small whole powers.
double WholePower(double x, double n) {
  double result = 1.0;
  double base = x;
  uint32_t e = uint32_t(std::fabs(n));
  while (e) {
    if (e & 1) result *= base;
    e >>= 1;
    if (e) base *= base;
  }
  return n < 0 ? 1.0 / result : result;
}
constexpr double kWholePowerLimit = 64.0;

bool IsOddInteger(double y) {
  if (std::fabs(y) >= 9007199254740992.0) return false;  // 2^53 and beyond are even
  const double half = y * 0.5;
  return std::floor(y) == y && std::floor(half) != half;
}

}  // namespace

namespace crt {

double exp(double x) {
  if (x != x) return x;
  if (x > kExpOverflow) return kInf;
  if (x < kExpUnderflow) return 0.0;
  const uint32_t ix = HighWord(x) & 0x7fffffff;
  if (ix < 0x3E300000) return 1.0 + x;  // |x| < 2^-28
  int k = 0;
  double hi = x, lo = 0.0;
  if (ix > 0x3FD62E42) {  // |x| > ln2 / 2
    const double fk = x < 0 ? -std::floor(-x * kInvLn2 + 0.5) : std::floor(x * kInvLn2 + 0.5);
    k = int(fk);
    hi = x - fk * kLn2Hi;
    lo = fk * kLn2Lo;
  }
  const double r = hi - lo;
  const double t = r * r;
  const double c = r - t * (kExpP[0] + t * (kExpP[1] + t * (kExpP[2] + t * (kExpP[3] + t * kExpP[4]))));
  const double y = k == 0 ? 1.0 - ((r * c) / (c - 2.0) - r) : 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
  return std::ldexp(y, k);  // exact scaling; rounds once when the result is subnormal
}

double log(double x) {
  if (x != x) return x;
  if (x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (x == kInf) return x;
  int k = 0;
  uint32_t hx = HighWord(x);
  if (hx < 0x00100000) {  // subnormal: scale up into the normal range
    k -= 54;
    x *= kTwo54;
    hx = HighWord(x);
  }
  k += int(hx >> 20) - 1023;
  hx &= 0x000fffff;
  const uint32_t i = (hx + 0x95f64) & 0x100000;
  x = FromWords(hx | (i ^ 0x3ff00000), LowWord(x));  // x or x / 2, in [sqrt(2)/2, sqrt(2))
  k += int(i >> 20);
  const double f = x - 1.0;
  const double dk = double(k);
  const double s = f / (2.0 + f);
  const double z = s * s;
  const double w = z * z;
  const double t1 = w * (kLogLg[1] + w * (kLogLg[3] + w * kLogLg[5]));
  const double t2 = z * (kLogLg[0] + w * (kLogLg[2] + w * (kLogLg[4] + w * kLogLg[6])));
  const double r = t2 + t1;
  const int32_t a = int32_t(hx) - 0x6147a;
  const int32_t b = 0x6b851 - int32_t(hx);
  if ((a | b) > 0) {
    const double hfsq = 0.5 * f * f;
    return dk * kLn2Hi - ((hfsq - (s * (hfsq + r) + dk * kLn2Lo)) - f);
  }
  return dk * kLn2Hi - ((s * (f - r) - dk * kLn2Lo) - f);
}

double pow(double x, double y) {
  if (y == 0) return 1.0;
  if (x == 1.0) return 1.0;
  if (x != x || y != y) return kNaN;
  const bool yOdd = IsOddInteger(y);
  const bool yInteger = std::floor(y) == y;
  if (std::isinf(y)) {
    const double ax = std::fabs(x);
    if (ax == 1.0) return 1.0;
    return (ax > 1.0) == (y > 0) ? kInf : 0.0;
  }
  if (x == 0) {
    const bool negative = std::signbit(x) && yOdd;
    if (y < 0) return negative ? -kInf : kInf;
    return negative ? -0.0 : 0.0;
  }
  if (std::isinf(x)) {
    const bool negative = x < 0 && yOdd;
    const double magnitude = y < 0 ? 0.0 : kInf;
    return negative ? -magnitude : magnitude;
  }
  if (yInteger && std::fabs(y) <= kWholePowerLimit) return WholePower(x, y);
  if (x < 0) {
    if (!yInteger) return kNaN;
    const double p = exp(y * log(-x));
    return yOdd ? -p : p;
  }
  return exp(y * log(x));
}

double sin(double x) {
  if (std::isinf(x) || x != x) return kNaN;
  const uint32_t ix = HighWord(x) & 0x7fffffff;
  if (ix <= 0x3FE921FB) {           // |x| <= pi/4
    if (ix < 0x3E400000) return x;  // |x| < 2^-27
    return KernelSin(x, 0.0, false);
  }
  double y0, y1;
  switch (ReduceQuarterTurns(x, &y0, &y1)) {
    case 0:
      return KernelSin(y0, y1, true);
    case 1:
      return KernelCos(y0, y1);
    case 2:
      return -KernelSin(y0, y1, true);
    default:
      return -KernelCos(y0, y1);
  }
}

double cos(double x) {
  if (std::isinf(x) || x != x) return kNaN;
  const uint32_t ix = HighWord(x) & 0x7fffffff;
  if (ix <= 0x3FE921FB) {
    if (ix < 0x3E400000) return 1.0;
    return KernelCos(x, 0.0);
  }
  double y0, y1;
  switch (ReduceQuarterTurns(x, &y0, &y1)) {
    case 0:
      return KernelCos(y0, y1);
    case 1:
      return -KernelSin(y0, y1, true);
    case 2:
      return -KernelCos(y0, y1);
    default:
      return KernelSin(y0, y1, true);
  }
}

double atan(double x) {
  const uint32_t hx = HighWord(x);
  const uint32_t ix = hx & 0x7fffffff;
  if (x != x) return x;
  if (ix >= 0x44100000) {  // |x| >= 2^66
    const double z = kAtanHi[3] + kAtanLo[3];
    return (hx >> 31) ? -z : z;
  }
  int id;
  if (ix < 0x3FDC0000) {            // |x| < 0.4375
    if (ix < 0x3E200000) return x;  // |x| < 2^-29
    id = -1;
  } else {
    x = std::fabs(x);
    if (ix < 0x3FF30000) {    // |x| < 1.1875
      if (ix < 0x3FE60000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0 * x - 1.0) / (2.0 + x);
      } else {
        id = 1;
        x = (x - 1.0) / (x + 1.0);
      }
    } else if (ix < 0x40038000) {  // |x| < 2.4375
      id = 2;
      x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {
      id = 3;
      x = -1.0 / x;
    }
  }
  const double z = x * x;
  const double w = z * z;
  const double s1 = z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
  const double s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const double r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return (hx >> 31) ? -r : r;
}

}  // namespace crt
