// The parameter getters and random sources bit for bit, the arithmetic
// helpers that keep data values away from undefined behaviour, and the C
// runtime's per-thread generator the pass draws from.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/math/matrix.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/tests/ctrp_test_support.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// An element with the given values as its parameters.
struct Params {
  std::vector<float> values;
  EffectElement element{};
  explicit Params(std::vector<float> v) : values(std::move(v)) {
    element.values = values.data();
    element.paramCount = uint8_t(values.size());
  }
};

TEST(CtrpParams, GettersReadOnlyBelowTheCount) {
  Params none({});
  for (uint32_t k : {0u, 1u, 31u, 0xFFFFFFFFu}) {
    EXPECT_EQ(GetParamFloat(&none.element, k), 0.0f);
    EXPECT_EQ(GetParamInt32(&none.element, k), 0);
    EXPECT_EQ(GetParamInt64(&none.element, k), 0u);
  }
  Params two({7.5f, -3.0f});
  EXPECT_EQ(GetParamFloat(&two.element, 1), -3.0f);
  EXPECT_EQ(GetParamFloat(&two.element, 2), 0.0f);  // k equal to the count
  EXPECT_EQ(GetParamFloat(&two.element, 0xFFFFFFFFu), 0.0f);
}

TEST(CtrpParams, IntegerGettersTruncateAndSaturate) {
  struct Case {
    float value;
    int32_t int32;
    uint32_t int64;
  } cases[] = {
      {2.9f, 2, 2},
      {-2.9f, -2, 0xFFFFFFFEu},
      {3.0e9f, 2147483647, 3000000000u},
      {kNaN, INT32_MIN, 0},
      {-1.0f, -1, 4294967295u},
      {4294967040.0f, 2147483647, 4294967040u},  // the largest float below 2^32
      {4294967296.0f, 2147483647, 0},
      {-kInf, INT32_MIN, 0},
      {1.0e30f, 2147483647, 0xFFFFFFFFu},  // 2^63 and above saturate
  };
  for (const Case& c : cases) {
    Params p({c.value});
    EXPECT_EQ(GetParamInt32(&p.element, 0), c.int32) << c.value;
    EXPECT_EQ(GetParamInt64(&p.element, 0), c.int64) << c.value;
  }
}

TEST(CtrpParams, TheLinearStepDraws) {
  uint32_t word = 0;
  EXPECT_EQ(RandomStepWord(&word), 8u);  // 893 / 100
  EXPECT_EQ(word, 8u);
  word = 0;
  EXPECT_EQ(RandomUnit(&word), float(893.0 * kCtrpUnitScale));
  EXPECT_EQ(word, 893u);
  word = 0;
  const float r = float(893.0 * kCtrpUnitScale);
  EXPECT_EQ(RandomSigned(&word), float(std::fma(double(r), double(kCtrpSignedStretch), -1.0)));
  // The step's result is always even and at most 65534.
  word = 12345;
  for (int i = 0; i < 2000; ++i) {
    const uint32_t v = RandomStepWord(&word);
    EXPECT_EQ(v % 2, 0u);
    EXPECT_LE(v, 65534u);
  }
  // The 24 low bits of the new word make the unit draw: below 1.0.
  word = 0xFFFFFFFFu;
  for (int i = 0; i < 2000; ++i) {
    const float u = RandomUnit(&word);
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
  }
}

TEST(CtrpParams, TheSeededDraw) {
  // t between -99 and -1: q = 0, u = 0.
  uint32_t word = 0;
  EXPECT_EQ(RandomSeeded(&word, 300, -50), float(-8388607.0 * kCtrpCentredScale));
  EXPECT_EQ(word, 0u);
  // t between -199 and -100: q = -1, u = 0xFFFFFF, exactly 1.0.
  word = 0;
  EXPECT_EQ(RandomSeeded(&word, 300, -150), 1.0f);
  EXPECT_EQ(word, 0x00FFFFFFu);
  // A product past 32 bits wraps (no signed overflow): 0x7FFFFFFF * 555.
  word = 0x7FFFFFFFu;
  const int32_t t = int32_t(0x7FFFFFFFu * 555u + 1005u);
  RandomSeeded(&word, 555, 1005);
  EXPECT_EQ(word, uint32_t(t / 100) & 0xFFFFFFu);
  // The item draw keeps 24 bits in the element's word.
  EffectElement e{};
  e.randomWord = 0xDEADBEEFu;
  e.seedA = 255;
  e.seedB = 255;
  for (int i = 0; i < 100; ++i) {
    const float v = RandomForItem(&e);
    EXPECT_LE(e.randomWord, 0x00FFFFFFu);
    EXPECT_GE(v, -1.0f);
    EXPECT_LE(v, 1.0f);
  }
}

TEST(CtrpParams, TheSharedWordIsOneSequence) {
  ResetEffectGlobalRandom(0);
  EXPECT_EQ(RandomStepGlobal(), 8u);
  EXPECT_EQ(EffectGlobalRandomWord(), 8u);
  ResetEffectGlobalRandom(0);
  EXPECT_EQ(RandomSignedGlobal(), float(std::fma(double(float(893.0 * kCtrpUnitScale)), 2.0, -1.0)));
  EXPECT_EQ(EffectGlobalRandomWord(), 893u);
  // Draws from two threads at once lose none of the steps.
  ResetEffectGlobalRandom(1);
  uint32_t expected = 1;
  for (int i = 0; i < 2000; ++i) expected = EffectLinearStep(expected);
  ResetEffectGlobalRandom(1);
  std::thread a([] {
    for (int i = 0; i < 1000; ++i) RandomSignedGlobal();
  });
  std::thread b([] {
    for (int i = 0; i < 1000; ++i) RandomSignedGlobal();
  });
  a.join();
  b.join();
  EXPECT_EQ(EffectGlobalRandomWord(), expected);
  ResetEffectGlobalRandom();
}

TEST(CtrpParams, VectorAndMatrixHelpers) {
  EffectItem item{};
  StoreHomogeneousA(&item, {1.0f, 2.0f, 3.0f, 5.0f});
  EXPECT_EQ(item.position.w, 1.0f);
  EXPECT_EQ(item.position.z, 3.0f);
  StoreHomogeneousB(&item, {4.0f, 5.0f, 6.0f, 0.0f});
  EXPECT_EQ(item.velocity.w, 1.0f);
  Matrix4 a, b;
  MatrixIdentity(&a);
  MatrixIdentity(&b);
  a.at(3, 0) = 2.0f;
  b.at(0, 0) = 3.0f;
  MatrixMultiplyInPlace(&a, b);
  EXPECT_EQ(a.at(0, 0), 3.0f);
  EXPECT_EQ(a.at(3, 0), 6.0f);  // row 3 of a through b
}

TEST(CtrpArithmetic, DivisionsAndWrapsAnswerForEveryValue) {
  EXPECT_EQ(SignedRemainder(INT32_MIN, -1), 0);
  EXPECT_EQ(SignedQuotient(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(SignedRemainder(7, 0), 0);
  EXPECT_EQ(SignedQuotient(7, 0), 0);
  EXPECT_EQ(SignedRemainder(-7, 3), -1);
  EXPECT_EQ(WrapAddSigned(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(WrapSubSigned(INT32_MIN, 1), INT32_MAX);

  EXPECT_EQ(WrapRepeated(kInf, kAngleLowerBound, kAngleUpperBound, kAnglePeriod), 0.0f);
  EXPECT_EQ(WrapRepeated(-kInf, kAngleLowerBound, kAngleUpperBound, kAnglePeriod), 0.0f);
  EXPECT_TRUE(std::isnan(WrapAngleRepeated(kNaN)));
  for (float huge : {1.0e30f, -3.0e38f, 123456.0f}) {
    const float w = WrapAngleRepeated(huge);
    EXPECT_GE(w, kAngleLowerBound) << huge;
    EXPECT_LE(w, kAngleUpperBound) << huge;
  }
  // Small angles take exactly the steps of the loop.
  const float a = 3.0f * kAnglePeriod + 0.5f;
  EXPECT_EQ(WrapAngleRepeated(a), ((a - kAnglePeriod) - kAnglePeriod) - kAnglePeriod);
  EXPECT_EQ(WrapAlternating(kInf, kAngleLowerBound, kAngleUpperBound, kAnglePeriod), 0.0f);
  EXPECT_LE(WrapAlternating(1.0e25f, kAngleLowerBound, kAngleUpperBound, kAnglePeriod), kAngleUpperBound);
  // One correction only: more than a period out stays out.
  EXPECT_GT(WrapAngleOnce(kAngleUpperBound + kAnglePeriod + 1.0f), kAngleUpperBound);
}

TEST(CtrpRandom, AThreadsOwnGeneratorIgnoresOtherThreads) {
  crt::srand(5);
  std::vector<int> shared;
  for (int i = 0; i < 8; ++i) shared.push_back(crt::rand());
  std::vector<int> own;
  std::thread pass([&] {
    crt::SeedThreadRandom(5);
    for (int i = 0; i < 4; ++i) own.push_back(crt::rand());
    // Another thread drawing meanwhile changes nothing here.
    std::thread other([] {
      for (int i = 0; i < 100; ++i) crt::rand();
    });
    other.join();
    for (int i = 0; i < 4; ++i) own.push_back(crt::rand());
    crt::ClearThreadRandom();
  });
  pass.join();
  EXPECT_EQ(own, shared);
}

}  // namespace
