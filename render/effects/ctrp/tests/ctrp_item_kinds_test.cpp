// The element kinds that act on items: acceleration (1), fade (2),
// binding at an age (6), spin (5), the velocity operations (8, 10, 11),
// the scale ramp (13) and interpolation (27), the binding cycle (15), the
// colour and opacity operations (19, 24, 25), the frame sequence (22) and
// the oscillation (31).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/tests/ctrp_test_support.h"

namespace {

using ctrp_test::KindTest;
using fixtures::CtrpElement;
constexpr float kNaNValue = std::numeric_limits<float>::quiet_NaN();

TEST_F(KindTest, AccelerationInAnAgeWindow) {
  Load(0, 6, {CtrpElement(1, 0, 100, {1, 9.8f, 0, 1, 10, 20})});
  const uint16_t ages[] = {9, 10, 19, 20};
  for (uint32_t i = 0; i < 4; ++i) Live(i, ages[i]);
  Live(4, 15, 10);   // older than its lifetime
  Item(5).age = 15;  // a reset slot: lifetime 0
  AccelerateItems(E());
  const float expected[] = {0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Item(i).velocity.x, expected[i]) << i;
  EXPECT_EQ(Item(1).velocity.y, -9.8f);  // P1 with its sign turned
  EXPECT_EQ(Item(1).velocity.w, 1.0f);
  // A first age of -1.0 reads 4294967295: no item is ever old enough.
  Load(0, 1, {CtrpElement(1, 0, 100, {1, 0, 0, 1, -1.0f, 0})});
  Live(0, 60000);
  AccelerateItems(E());
  EXPECT_EQ(Item(0).velocity.x, 0.0f);
  // Turned by the group's rotation; its translation never enters.
  Load(0, 1, {CtrpElement(1, 0, 100, {1, 0, 0, 0, 0, 0})});
  MatrixRotationZ(&GroupTransform(), kHalfTurn / 2);
  GroupTransform().at(3, 0) = 50.0f;
  Live(0, 3);
  AccelerateItems(E());
  EXPECT_NEAR(Item(0).velocity.x, 0.0f, 1e-6f);
  EXPECT_NEAR(Item(0).velocity.y, 1.0f, 1e-6f);
}

TEST_F(KindTest, FadeSlopes) {
  struct Case {
    std::vector<float> params;
    float fadeIn, fadeOut, wave;
  } cases[] = {
      {{0, 0, 0, 0, 0}, kCtrpOpacityCeiling, kCtrpOpacityCeiling, 0.0f},
      {{10, 5, 0.9f, 3, 1}, kCtrpOpacityCeiling / 10.0f, kCtrpOpacityCeiling / 5.0f, 0.0f},
      {{-4, 1, 4, 2, 10}, kCtrpOpacityCeiling / -4.0f, kCtrpOpacityCeiling, -2.0f * kCtrpMirrorFactor},
      {{1, 1, 4, 10, 2}, kCtrpOpacityCeiling, kCtrpOpacityCeiling, 2.0f},
  };
  for (const Case& c : cases) {
    Load(0, 1, {CtrpElement(2, 0, 100, c.params)});  // the parse's reset ran SetUpItemFade
    const float* s = reinterpret_cast<const float*>(E()->stateBlock);
    EXPECT_EQ(s[0], c.fadeIn) << c.params[0];
    EXPECT_EQ(s[1], c.fadeOut) << c.params[1];
    EXPECT_EQ(s[2], c.wave) << c.params[2];
  }
}

TEST_F(KindTest, FadeEnvelopeAndWave) {
  // Fade in over 10 frames, fade out over the last 4.
  Load(0, 6, {CtrpElement(2, 0, 100, {10, 4, 0})});
  Live(0, 0, 50);
  Live(1, 5, 50);
  Live(2, 20, 50);
  Live(3, 48, 50);       // two frames left
  Live(4, 50, 50);       // none left
  Item(5).opacity = 77;  // not live: kept
  FadeItems(E());
  EXPECT_EQ(Item(0).opacity, 0);
  EXPECT_EQ(Item(1).opacity, uint8_t(5.0f * (kCtrpOpacityCeiling / 10.0f)));
  EXPECT_EQ(Item(2).opacity, uint8_t(kCtrpOpacityCeiling));
  EXPECT_EQ(Item(3).opacity,
            uint8_t(std::fma(-(kCtrpOpacityCeiling / 4.0f), 2.0f, kCtrpOpacityCeiling)));  // 4 - 2 frames in
  EXPECT_EQ(Item(4).opacity, 0);
  EXPECT_EQ(Item(5).opacity, 77);
  // No fade lengths: full opacity to the last frame.
  Load(0, 1, {CtrpElement(2, 0, 100, {0, 0, 0})});
  Live(0, 30, 30);
  FadeItems(E());
  EXPECT_EQ(Item(0).opacity, uint8_t(kCtrpOpacityCeiling));
  // The wave: one global draw per live item, none for the others; a
  // negative product is 0, never a wrapped byte.
  Load(0, 3, {CtrpElement(2, 0, 100, {0, 0, 4, 0, -1000, 0})});
  Live(0, 2, 50);
  Live(1, 3, 50);
  const uint32_t before = EffectGlobalRandomWord();
  FadeItems(E());
  uint32_t expected = before;
  expected = EffectLinearStep(EffectLinearStep(expected));
  EXPECT_EQ(EffectGlobalRandomWord(), expected);
  EXPECT_EQ(Item(0).opacity, 0);
  EXPECT_EQ(Item(1).opacity, 0);
  // A half period whose double is 0 (NaN) puts every age at phase 0.
  Load(0, 1, {CtrpElement(2, 0, 100, {0, 0, 1, 255, 255, 0})});
  E()->values[2] = kNaNValue;
  Live(0, 7, 50);
  FadeItems(E());
  EXPECT_EQ(Item(0).opacity, 255);
}

TEST_F(KindTest, BindingAtAnAge) {
  Load(0, 4, {CtrpElement(6, 0, 100, {12, 300})});
  Live(0, 12);
  Live(1, 11);
  Item(2).age = 12;  // not live
  SetItemBindingAtAge(E());
  EXPECT_EQ(Item(0).resourceIndex, 44);  // 300 modulo 256
  EXPECT_EQ(Item(1).resourceIndex, 0xFF);
  EXPECT_EQ(Item(2).resourceIndex, 0xFF);
}

TEST_F(KindTest, SpinRatesAndAccelerations) {
  // Draw mode 1 keeps every rate and draws nothing.
  Load(1, 1, {CtrpElement(5, 0, 100, {10, 5, 1, 1, 0, 0, 0, 0})});
  Live(0, 0).angularVelocity = 0.25f;
  const uint32_t before = EffectGlobalRandomWord();
  SpinItems(E());
  EXPECT_EQ(Item(0).angularVelocity, 0.25f);
  EXPECT_EQ(EffectGlobalRandomWord(), before);
  // P1 = 0: exactly the scaled rate plus one acceleration, a draw all the
  // same; P3 = 0: no draw for the acceleration.
  Load(0, 3, {CtrpElement(5, 0, 100, {10, 0, 1, 0, 0, 0, 3, 0})});
  Live(0, 3);
  Live(1, 8).angularVelocity = 0.5f;  // older than the start age: no initial rate
  Live(2, 2);
  const uint32_t word = EffectGlobalRandomWord();
  SpinItems(E());
  EXPECT_EQ(EffectGlobalRandomWord(), EffectLinearStep(word));
  EXPECT_EQ(Item(0).angularVelocity, kCtrpAngleScale * 10.0f + 1.0f * kCtrpAngleScale);
  EXPECT_EQ(Item(1).angularVelocity, 0.5f + 1.0f * kCtrpAngleScale);
  EXPECT_EQ(Item(2).angularVelocity, 0.0f);  // below the start age
  // An end age equal to the start age skips every age.
  Load(0, 1, {CtrpElement(5, 0, 100, {10, 0, 1, 0, 0, 0, 3, 3})});
  Live(0, 3).angularVelocity = 0.5f;
  SpinItems(E());
  EXPECT_EQ(Item(0).angularVelocity, 0.5f);
}

TEST_F(KindTest, VelocityScaleAndSpiral) {
  Load(0, 3, {CtrpElement(8, 0, 100, {0, 10, 100, 200, 50, 0, 0, 0})});
  Live(0, 4).velocity = {1, 1, 1, 1};
  Live(1, 10).velocity = {1, 1, 1, 1};  // at the end age: not affected
  const uint32_t before = EffectGlobalRandomWord();
  ScaleItemVelocity(E());
  EXPECT_EQ(Item(0).velocity.x, 100.0f * kCtrpFactorScale);
  EXPECT_EQ(Item(0).velocity.y, 200.0f * kCtrpFactorScale);
  EXPECT_EQ(Item(0).velocity.z, 50.0f * kCtrpFactorScale);
  EXPECT_EQ(Item(1).velocity.x, 1.0f);
  uint32_t drawn = before;
  for (int i = 0; i < 3; ++i) drawn = EffectLinearStep(drawn);  // three draws for the one item
  EXPECT_EQ(EffectGlobalRandomWord(), drawn);
  // A window of P0 = P1 affects nothing.
  Load(0, 1, {CtrpElement(8, 0, 100, {5, 5, 100, 100, 100, 0, 0, 0})});
  Live(0, 5).velocity = {1, 1, 1, 1};
  ScaleItemVelocity(E());
  EXPECT_EQ(Item(0).velocity.x, 1.0f);

  // The spiral without growth or turn: one velocity for every age.
  Load(0, 2, {CtrpElement(10, 0, 100, {2, 0, 3, 0})});
  Live(0, 0);
  Live(1, 40);
  SpiralItemVelocity(E());
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Item(i).velocity.x, 3.0f) << i;
    EXPECT_EQ(Item(i).velocity.y, 2.0f) << i;
    EXPECT_EQ(Item(i).velocity.z, 0.0f) << i;
  }
  // A huge turn rate still ends: the age term is brought into range.
  Load(0, 1, {CtrpElement(10, 0, 100, {2, 0, 3, 1.0e30f})});
  Live(0, 65000);
  SpiralItemVelocity(E());
  EXPECT_TRUE(std::isfinite(Item(0).velocity.y));
}

TEST_F(KindTest, AimedVelocity) {
  // 10 units from the centre at speed 3, fitting the lifetime: 4 frames.
  Load(0, 3, {CtrpElement(11, 0, 100, {6, 1, 0, 3})});
  Record()->positionOffset = {1, 0, 0, 1};
  GroupTransform().at(3, 1) = 2.0f;  // the centre is (1, 2, 0)
  Live(0, 6).position = {11, 2, 0, 1};
  Live(1, 7).position = {11, 2, 0, 1};  // another age: untouched
  Live(2, 6).position = {1, 2, 0, 1};   // at the centre
  AimItemVelocity(E());
  EXPECT_EQ(Item(0).lifetime, 6 + 4);
  EXPECT_EQ(Item(0).velocity.x, -2.5f);
  EXPECT_EQ(Item(0).velocity.y, 0.0f);
  EXPECT_EQ(Item(1).lifetime, 100);
  EXPECT_EQ(Item(2).velocity.x, 0.0f);
  EXPECT_EQ(Item(2).velocity.y, 0.0f);
  // Speed 0 on a resting item: the velocity becomes zero, no lifetime change.
  Load(0, 1, {CtrpElement(11, 0, 100, {0, 1, 1, 0})});
  Live(0, 0).position = {5, 0, 0, 1};
  AimItemVelocity(E());
  EXPECT_EQ(Item(0).lifetime, 100);
  EXPECT_EQ(Item(0).velocity.x, 0.0f);
  EXPECT_EQ(Item(0).velocity.w, 1.0f);
}

TEST_F(KindTest, ScaleRamp) {
  // Start value 1, target 3 (no spread), window ages 2 to 6 (span 4).
  Load(0, 4, {CtrpElement(13, 0, 100, {1, 3, 0, 2, 6, 0, 0})});
  Live(0, 2);
  Live(1, 4);
  Live(2, 6);
  Live(3, 7);
  for (uint32_t i = 0; i < 4; ++i) ItemScaleTargetChannel(g->itemStore)[i] = 3.0f;
  RampItemScale(E());
  EXPECT_EQ(Item(0).scaleX, 1.0f);  // k = 0: the start value
  EXPECT_EQ(Item(1).scaleX, 2.0f);
  EXPECT_EQ(Item(2).scaleY, 3.0f);  // the last age: the target
  EXPECT_EQ(Item(3).scaleX, 1.0f);  // past the window: kept
  // A span of 1 or less jumps to the target; negative values read 0.
  Load(0, 1, {CtrpElement(13, 0, 100, {-5, -2, 0, 2, 3, 0, 0})});
  Live(0, 2);
  RampItemScale(E());
  EXPECT_EQ(Item(0).scaleX, 0.0f);
  // Draw mode 2 stretches x.
  Load(2, 1, {CtrpElement(13, 0, 100, {1.5f, 1.5f, 0, 0, 0, 2.0f, 0})});
  Live(0, 0);
  RampItemScale(E());
  EXPECT_EQ(Item(0).scaleX, 3.0f);
  EXPECT_EQ(Item(0).scaleY, 1.5f);
  // The element's word is renewed every 5 frames from its start frame.
  Load(0, 1, {CtrpElement(13, 10, 100, {1, 1, 0, 0, 0, 0, 5})});
  for (uint32_t f : {10u, 13u, 15u, 20u}) {
    SetFrame(f);
    E()->randomWord = 1;
    RampItemScale(E());
    EXPECT_EQ(E()->randomWord != 1, f != 13) << f;
  }
  // A period of -1 after a jump back: no trap, a renewal.
  Load(0, 1, {CtrpElement(13, 0, 100, {1, 1, 0, 0, 0, 0, -1.0f})});
  SetFrame(0x80000000u);
  E()->randomWord = 1;
  RampItemScale(E());
  EXPECT_NE(E()->randomWord, 1u);
}

TEST_F(KindTest, BindingCycle) {
  Load(0, 5, {CtrpElement(15, 0, 100, {4, 2, 3, 150, 7})});
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(E()->stateBlock), 3u);  // the reset's list length
  const uint16_t ages[] = {0, 3, 4, 8, 12};
  const uint8_t expected[] = {2, 2, 3, 150, 2};
  for (uint32_t i = 0; i < 5; ++i) Live(i, ages[i]);
  CycleItemBinding(E());
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Item(i).resourceIndex, expected[i]) << i;
  // No entry reaches 100: entry 1 for every age.
  Load(0, 1, {CtrpElement(15, 0, 100, {4, 2, 3, 5, 7})});
  Live(0, 9);
  CycleItemBinding(E());
  EXPECT_EQ(Item(0).resourceIndex, 2);
  // -1.0 counts as 100 or more and gives 255; 300 gives 44.
  Load(0, 2, {CtrpElement(15, 0, 100, {1, -1.0f, 300, 0, 0})});
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(E()->stateBlock), 1u);
  Live(0, 0);
  CycleItemBinding(E());
  EXPECT_EQ(Item(0).resourceIndex, 255);
}

TEST_F(KindTest, ColourRamp) {
  Load(0, 3, {CtrpElement(19, 0, 100, {0, 10, 10, 20, 30, 110, 20, 0})});
  const float* rates = reinterpret_cast<const float*>(E()->stateBlock);
  EXPECT_EQ(rates[0], 10.0f);
  EXPECT_EQ(rates[1], 0.0f);
  EXPECT_EQ(rates[2], -3.0f);
  // An item reaching age 0 with a full colour restarts from the start values.
  uint8_t* colours = ItemColourChannel(g->itemStore);
  Live(0, 0);
  RampItemColour(E());
  EXPECT_EQ(colours[0], 20);
  EXPECT_EQ(colours[1], 20);
  EXPECT_EQ(colours[2], 27);
  for (uint16_t age = 1; age <= 9; ++age) {
    Item(0).age = age;
    RampItemColour(E());
  }
  EXPECT_EQ(colours[0], 110);
  EXPECT_EQ(colours[1], 20);
  EXPECT_EQ(colours[2], 0);
  EXPECT_EQ(colours[3], 0xFF);  // byte 3 untouched
  // Channels stay inside 0..255.
  colours[4] = 250;
  colours[5] = 5;
  Live(1, 5);
  RampItemColour(E());
  EXPECT_EQ(colours[4], 255);
  // a0 above a1: nothing.
  Load(0, 1, {CtrpElement(19, 0, 100, {10, 5, 10, 20, 30, 110, 20, 0})});
  Live(0, 7);
  RampItemColour(E());
  EXPECT_EQ(ItemColourChannel(g->itemStore)[0], 0xFF);
}

TEST_F(KindTest, RandomColourAndOpacityApproach) {
  // Parameter 7 chooses clamping or wrapping: 300 and -10 as 255 and 0, or
  // 44 and 246.
  for (float wrap : {0.0f, 1.0f}) {
    Load(0, 2, {CtrpElement(25, 0, 100, {4, 300, -10, 100, 0, 0, 0, wrap})});
    SetFrame(3);
    Live(0, 4);
    Live(1, 5);
    RandomiseItemColour(E());
    const uint8_t* c = ItemColourChannel(g->itemStore);
    EXPECT_EQ(c[0], wrap == 0.0f ? 255 : 44);
    EXPECT_EQ(c[1], wrap == 0.0f ? 0 : 246);
    EXPECT_EQ(c[2], 100);
    EXPECT_EQ(c[3], 0xFF);
    EXPECT_EQ(c[4], 0xFF);  // another age
  }
  // The opacity approach: at a0 with w = 0 the clamped target at once;
  // never above the ceiling.
  Load(0, 3, {CtrpElement(24, 0, 100, {5, 2.0f, 0, 0})});
  Live(0, 5).opacity = 10;
  Live(1, 6).opacity = 10;
  Live(2, 4).opacity = 10;
  ApproachItemOpacity(E());
  EXPECT_EQ(Item(0).opacity, uint8_t(kCtrpOpacityCeiling));
  EXPECT_EQ(Item(1).opacity, 10);
  EXPECT_EQ(Item(2).opacity, 10);
  // Over a window of 3 frames the item reaches the target on the last.
  Load(0, 1, {CtrpElement(24, 0, 100, {0, 0.5f, 0, 3})});
  Live(0, 0).opacity = 0;
  for (uint16_t age = 0; age <= 3; ++age) {
    Item(0).age = age;
    ApproachItemOpacity(E());
  }
  EXPECT_EQ(Item(0).opacity, uint8_t(0.5f * kCtrpOpacityCeiling));
}

TEST_F(KindTest, FrameSequence) {
  // The name's first byte: the bytes of parameter 0 in file order.
  const float name = std::bit_cast<float>(uint32_t(0x00414243));  // 'C', 'B', 'A', 0 in the file
  const float packed = float(0x01020304);
  Load(0, 3, {CtrpElement(22, 0, 100, {name, 0, 0, 0, 4, 10, 0, 5, packed})});
  const uint8_t* state = E()->stateBlock;
  EXPECT_EQ(state[0], 0x43);
  EXPECT_EQ(state[2], 0x41);
  const uint16_t ages[] = {0, 15, 35};
  for (uint32_t i = 0; i < 3; ++i) Live(i, ages[i]);
  AnimateItemFrame(E());
  EXPECT_EQ(Item(0).resourceIndex, 1);
  EXPECT_EQ(Item(1).resourceIndex, 2);
  EXPECT_EQ(Item(2).resourceIndex, 4);  // past the list: the last step
  // Looping from age 40 on.
  E()->values[6] = 1.0f;
  Item(2).age = 40;
  AnimateItemFrame(E());
  EXPECT_EQ(Item(2).resourceIndex, 1);
  // A frame count of 1: every slot, live or free, shows parameter 7.
  Load(0, 2, {CtrpElement(22, 0, 100, {name, 0, 0, 0, 1, 10, 0, 5})});
  Live(0, 30);
  AnimateItemFrame(E());
  EXPECT_EQ(Item(0).resourceIndex, 5);
  EXPECT_EQ(Item(1).resourceIndex, 5);
  // A name whose first byte is 0: nothing at all.
  Load(0, 1, {CtrpElement(22, 0, 100, {0, 0, 0, 0, 4, 10, 0, 5})});
  AnimateItemFrame(E());
  EXPECT_EQ(Item(0).resourceIndex, 0xFF);
  // A frame count above 16 keeps to the table's 16 steps.
  Load(0, 1, {CtrpElement(22, 0, 100, {name, 0, 0, 0, 1000, 1, 0, 5, packed})});
  Live(0, 900, 1000);
  AnimateItemFrame(E());
  EXPECT_EQ(Item(0).resourceIndex, 0);  // step 15: entries past the packed 4 are 0
}

TEST_F(KindTest, ScaleInterpolation) {
  // n = 3 from age 10: factors 1/4, 1/3, 1/2 and 1 toward the target.
  Load(0, 1, {CtrpElement(27, 0, 100, {10, 4, 4, 0, 0, 3, 0})});
  Live(0, 10);
  InterpolateItemScale(E());
  const float* target = ItemScalePairChannel(g->itemStore);
  EXPECT_EQ(target[0], 4.0f);
  EXPECT_EQ(target[1], 4.0f);
  EXPECT_EQ(Item(0).scaleX, std::fma(4.0f - 1.0f, 1.0f / 4.0f, 1.0f));
  for (uint16_t age = 11; age <= 13; ++age) {
    Item(0).age = age;
    InterpolateItemScale(E());
  }
  EXPECT_EQ(Item(0).scaleX, 4.0f);
  Item(0).age = 14;
  Item(0).scaleX = 9.0f;
  InterpolateItemScale(E());
  EXPECT_EQ(Item(0).scaleX, 9.0f);  // skipped
  // n = 0: the target at a0 at once; a target y of 0 takes the substitute;
  // without an offset one step of the element's word per pick.
  Load(0, 1, {CtrpElement(27, 0, 100, {2, 5, 0, 0, 0, 0, 0})});
  Live(0, 2);
  uint32_t word = E()->randomWord;
  RandomStepWord(&word);
  InterpolateItemScale(E());
  EXPECT_EQ(E()->randomWord, word);
  EXPECT_EQ(Item(0).scaleX, 5.0f);
  EXPECT_EQ(Item(0).scaleY, kCtrpZeroSubstitute);
}

TEST_F(KindTest, OscillationOfOneProperty) {
  // Target 9 adds the same increment to both scales; the phase offsets
  // repeat from call to call.
  Load(0, 2, {CtrpElement(31, 0, 100, {9, 2, 10, 0, 30})});
  Live(0, 5);
  Item(1).age = 0xFFFF;  // not live: changed all the same
  OscillateItemProperty(E());
  const float dx = Item(0).scaleX - 1.0f;
  EXPECT_NE(dx, 0.0f);
  EXPECT_EQ(Item(0).scaleY - 1.0f, dx);
  EXPECT_NE(Item(1).scaleX, 1.0f);
  const uint32_t word = E()->randomWord;
  Item(0).scaleX = 1.0f;
  OscillateItemProperty(E());
  EXPECT_EQ(Item(0).scaleX - 1.0f, dx);
  EXPECT_EQ(E()->randomWord, word);
  // Colour targets clamp, or wrap when the active kind-25 element says so.
  for (float wrap : {0.0f, 1.0f}) {
    Load(0, 1,
         {CtrpElement(25, 0, 100, {0, 0, 0, 0, 0, 0, 0, wrap}), CtrpElement(31, 0, 100, {0, 1000, 45})});
    const auto* state = reinterpret_cast<const uint32_t*>(E(1)->stateBlock);
    EXPECT_EQ(state[2], wrap == 0.0f ? 0u : 1u);
    float phase;
    std::memcpy(&phase, &state[1], sizeof phase);
    Live(0, 1);
    uint8_t* colour = ItemColourChannel(g->itemStore);
    colour[0] = 250;
    OscillateItemProperty(E(1));
    // Age 1, no phase spread: from the phase angle one step of 45 degrees.
    const float u = WrapAngleOnce(phase + 45.0f * kCtrpAngleScale);
    const float d = (float(std::sin(double(u))) - float(std::sin(double(phase)))) * 1000.0f;
    const int32_t sum = 250 + TruncateSaturating(d);
    if (wrap == 0.0f)
      EXPECT_EQ(colour[0], sum < 0 ? 0 : (sum > 255 ? 255 : sum));
    else
      EXPECT_EQ(colour[0], uint8_t(sum));
  }
  // The opacity target takes no wrap flag: it stays 0.
  Load(0, 1, {CtrpElement(25, 0, 100, {0, 0, 0, 0, 0, 0, 0, 1}), CtrpElement(31, 0, 100, {3, 1000, 45})});
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(E(1)->stateBlock)[2], 0u);
  // Target 10 or above writes nothing.
  Load(0, 1, {CtrpElement(31, 0, 100, {10, 5, 10, 0, 30})});
  Live(0, 5);
  OscillateItemProperty(E());
  EXPECT_EQ(Item(0).scaleX, 1.0f);
  EXPECT_EQ(Item(0).position.x, 0.0f);
  // A huge step angle still ends.
  Load(0, 1, {CtrpElement(31, 0, 100, {4, 5, 1.0e30f, 0, 0})});
  Live(0, 60000);
  OscillateItemProperty(E());
  EXPECT_TRUE(std::isfinite(Item(0).position.x));
}

TEST_F(KindTest, FindActiveElementPrefersTheOneInItsWindow) {
  Load(0, 1, {CtrpElement(25, 0, 10, {}), CtrpElement(25, 20, 30, {}), CtrpElement(3, 0, 100, {})});
  SetFrame(5);
  EXPECT_EQ(FindActiveElement(g, 25), E(0));
  SetFrame(25);
  EXPECT_EQ(FindActiveElement(g, 25), E(1));
  SetFrame(50);
  EXPECT_EQ(FindActiveElement(g, 25), E(1));  // none in its window: the last
  EXPECT_EQ(FindActiveElement(g, 12), nullptr);
}

}  // namespace
