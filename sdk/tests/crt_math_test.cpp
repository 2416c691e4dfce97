// The C runtime's double-precision maths against the host's libm (which
// rounds these functions to within one unit in the last place) over tables
// of arguments and a sweep, and the special values of the C standard.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sdk/crt/crt.h"

namespace {

// Distance in units of the last place between two finite doubles of the
// same sign (0 when both are the same value).
uint64_t UlpDistance(double a, double b) {
  if (a == b) return 0;
  const int64_t ia = std::bit_cast<int64_t>(a), ib = std::bit_cast<int64_t>(b);
  const int64_t oa = ia < 0 ? INT64_MIN - ia : ia, ob = ib < 0 ? INT64_MIN - ib : ib;
  return oa > ob ? uint64_t(oa - ob) : uint64_t(ob - oa);
}

// Arguments across the range a game hands these functions, and beyond.
std::vector<double> Sweep(double from, double to, int steps) {
  std::vector<double> out;
  for (int i = 0; i <= steps; ++i) out.push_back(from + (to - from) * i / steps);
  return out;
}

TEST(CrtMath, ExpLogSinCosAtanStayWithinOneUlpOfTheHost) {
  struct Fn {
    const char* name;
    double (*ours)(double);
    double (*host)(double);
    double from, to;
    uint64_t ulps;
  } fns[] = {
      {"exp", crt::exp, [](double x) { return std::exp(x); }, -700.0, 700.0, 1},
      {"exp small", crt::exp, [](double x) { return std::exp(x); }, -1.0, 1.0, 1},
      {"log", crt::log, [](double x) { return std::log(x); }, 1e-300, 1e300, 1},
      {"log near 1", crt::log, [](double x) { return std::log(x); }, 0.5, 2.0, 1},
      {"sin", crt::sin, [](double x) { return std::sin(x); }, -100.0, 100.0, 1},
      {"cos", crt::cos, [](double x) { return std::cos(x); }, -100.0, 100.0, 1},
      {"sin small", crt::sin, [](double x) { return std::sin(x); }, -0.8, 0.8, 1},
      {"cos small", crt::cos, [](double x) { return std::cos(x); }, -0.8, 0.8, 1},
      {"atan", crt::atan, [](double x) { return std::atan(x); }, -50.0, 50.0, 1},
      {"atan small", crt::atan, [](double x) { return std::atan(x); }, -3.0, 3.0, 1},
  };
  for (const Fn& f : fns)
    for (double x : Sweep(f.from, f.to, 20011)) {
      const double ours = f.ours(x), host = f.host(x);
      ASSERT_LE(UlpDistance(ours, host), f.ulps) << f.name << "(" << x << "): " << ours << " vs " << host;
    }
}

TEST(CrtMath, KnownValues) {
  EXPECT_EQ(crt::exp(0.0), 1.0);
  EXPECT_LE(UlpDistance(crt::exp(1.0), 2.718281828459045), 1u);  // the double nearest e
  EXPECT_EQ(crt::log(1.0), 0.0);
  EXPECT_EQ(crt::sin(0.0), 0.0);
  EXPECT_EQ(crt::cos(0.0), 1.0);
  EXPECT_EQ(crt::atan(1.0), 0.7853981633974483);  // pi / 4
  EXPECT_EQ(crt::atan(-1.0), -0.7853981633974483);
  EXPECT_EQ(crt::pow(2.0, 10.0), 1024.0);
  EXPECT_EQ(crt::pow(-2.0, 3.0), -8.0);
  EXPECT_EQ(crt::pow(4.0, 0.5), 2.0);
  EXPECT_TRUE(std::signbit(crt::sin(-0.0)));
  // Far beyond any angle: deterministic, still a sine, though not exact.
  EXPECT_NEAR(crt::sin(1e7), std::sin(1e7), 1e-8);
  EXPECT_NEAR(crt::cos(-3e9), std::cos(-3e9), 1e-5);
}

TEST(CrtMath, PowAgreesWithTheHostToFarBelowSinglePrecision) {
  for (double x : Sweep(0.001, 4.0, 997))
    for (double y : Sweep(-30.0, 30.0, 61)) {
      const double ours = crt::pow(x, y), host = std::pow(x, y);
      if (host == 0 || std::isinf(host)) {
        EXPECT_EQ(ours, host) << x << "^" << y;
        continue;
      }
      EXPECT_LE(std::fabs(ours - host) / std::fabs(host), 1e-13) << x << "^" << y;
    }
}

TEST(CrtMath, SpecialValuesFollowTheCStandard) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(crt::exp(nan)));
  EXPECT_EQ(crt::exp(inf), inf);
  EXPECT_EQ(crt::exp(-inf), 0.0);
  EXPECT_EQ(crt::exp(710.0), inf);
  EXPECT_EQ(crt::exp(-746.0), 0.0);
  EXPECT_GT(crt::exp(-744.0), 0.0);  // subnormal, not flushed
  EXPECT_EQ(crt::log(0.0), -inf);
  EXPECT_TRUE(std::isnan(crt::log(-1.0)));
  EXPECT_EQ(crt::log(5e-324), std::log(5e-324));  // the smallest subnormal
  EXPECT_TRUE(std::isnan(crt::sin(inf)));
  EXPECT_TRUE(std::isnan(crt::cos(nan)));
  EXPECT_EQ(crt::atan(inf), std::atan(inf));
  EXPECT_EQ(crt::atan(-inf), std::atan(-inf));
  struct Pow {
    double x, y, expect;
  } pows[] = {
      {nan, 0.0, 1.0},  {1.0, nan, 1.0},  {0.0, -1.0, inf},  {-0.0, -1.0, -inf}, {-0.0, 2.0, 0.0},
      {0.5, inf, 0.0},  {2.0, inf, inf},  {2.0, -inf, 0.0},  {-1.0, inf, 1.0},   {-inf, 3.0, -inf},
      {-inf, 2.0, inf}, {inf, -1.0, 0.0}, {-8.0, 2.0, 64.0},
  };
  for (const Pow& p : pows) EXPECT_EQ(crt::pow(p.x, p.y), p.expect) << p.x << "^" << p.y;
  EXPECT_TRUE(std::signbit(crt::pow(-0.0, 3.0)));
  EXPECT_TRUE(std::isnan(crt::pow(-2.0, 0.5)));
}

}  // namespace
