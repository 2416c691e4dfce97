// The keyframe channels: paused after construction, linear and eased
// segments, one key boundary a frame with the excess carried, looping
// passes and their count's wrap, a non-looping pass's end, the rewind.
#include "screens/set_common/keyframe_channel_set.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/tests/test_heaps.h"
#include "render/display_timing.h"
#include "screens/set_common/screen_set_common_data.h"

namespace {

namespace scd = screen_set_common_data;

// Keys 0, 10, 20, 30 with segments of 2, 2 and 4 frames.
KeyframeChannel Ramp(int32_t curve, int32_t loop) {
  KeyframeChannel c;
  InitKeyframeChannel(&c);
  const float values[4] = {0.0f, 10.0f, 20.0f, 30.0f};
  const float durations[4] = {2.0f, 2.0f, 4.0f, 0.0f};
  for (int32_t k = 0; k < 4; ++k) {
    c.keys[k].keyValue = values[k];
    c.keys[k].keyDuration = durations[k];
  }
  c.curve = curve;
  c.step = 1.0f;
  c.loop = loop;
  return c;
}

// The frame step the channels take at their construction.
struct FrameStepOfOne {
  FrameStepOfOne() { gDisplayTiming.frameStep = 1.0f; }
};

class KeyframeChannelSetTest : public ::testing::Test {
 protected:
  FrameStepOfOne step_;
  engine_test::ArenaHeaps heaps_{size_t(1) << 20, 2, 256};
  KeyframeChannelSet set_{3};
};

TEST_F(KeyframeChannelSetTest, AFreshSetChangesNothing) {
  for (int32_t f = 0; f < 10; ++f) set_.Run();
  for (const KeyframeChannel& c : set_.channels) {
    EXPECT_EQ(c.paused, 1);
    EXPECT_EQ(c.value, scd::kFadeZero);
    EXPECT_EQ(c.keyIndex, 0);
    EXPECT_EQ(c.curve, 1);
    EXPECT_EQ(c.loop, 1);
    EXPECT_EQ(c.step, 1.0f);
  }
}

TEST_F(KeyframeChannelSetTest, LinearValuesAlongTheKeysWithOneBoundaryAFrame) {
  SetKeyframeChannel(&set_, 2, Ramp(0, 0));
  const float expected[] = {5.0f, 10.0f, 15.0f, 20.0f, 22.5f, 25.0f, 27.5f};
  for (float v : expected) {
    set_.Run();
    EXPECT_FLOAT_EQ(set_.channels[2].value, v);
  }
  // The pass ends: the fourth key's value, paused.
  set_.Run();
  EXPECT_EQ(set_.channels[2].paused, 1);
  EXPECT_FLOAT_EQ(set_.channels[2].value, 30.0f);
  EXPECT_EQ(set_.channels[2].loopCount, 1);
  set_.Run();
  EXPECT_FLOAT_EQ(set_.channels[2].value, 30.0f);
  // The other channels stayed paused.
  EXPECT_EQ(set_.channels[0].value, scd::kFadeZero);
}

TEST_F(KeyframeChannelSetTest, EasedSegmentsAndTheExcessCarried) {
  KeyframeChannel c = Ramp(1, 1);
  c.step = 1.5f;
  SetKeyframeChannel(&set_, 0, c);
  set_.Run();  // 1.5 of segment 0
  const float r = 0.75f;
  EXPECT_FLOAT_EQ(set_.channels[0].value,
                  0.0f + (scd::kEaseSquareFactor - scd::kEaseCubeFactor * r) * r * r * 10.0f);
  set_.Run();  // 3.0: segment 1 at 1.0 (the excess carried)
  EXPECT_EQ(set_.channels[0].keyIndex, 1);
  EXPECT_FLOAT_EQ(set_.channels[0].keys[1].keyElapsed, 1.0f);
  EXPECT_FLOAT_EQ(set_.channels[0].value,
                  10.0f + (scd::kEaseSquareFactor - scd::kEaseCubeFactor * 0.5f) * 0.25f * 10.0f);
}

TEST_F(KeyframeChannelSetTest, ALoopingChannelReturnsToKeyZeroAfterItsDurations) {
  SetKeyframeChannel(&set_, 1, Ramp(0, 1));
  for (int32_t f = 0; f < 8; ++f) set_.Run();  // 2 + 2 + 4
  EXPECT_EQ(set_.channels[1].keyIndex, 0);
  EXPECT_EQ(set_.channels[1].loopCount, 1);
  EXPECT_EQ(set_.channels[1].paused, 0);
  EXPECT_FLOAT_EQ(set_.channels[1].value, 0.0f);
  set_.Run();
  EXPECT_FLOAT_EQ(set_.channels[1].value, 5.0f);
}

TEST_F(KeyframeChannelSetTest, TheLoopCountWrapsToZero) {
  KeyframeChannel c = Ramp(0, 1);
  c.loopCount = 0x7FFFFFFE;
  c.keyIndex = 2;
  c.keys[2].keyElapsed = 3.0f;
  SetKeyframeChannel(&set_, 0, c);
  set_.Run();
  EXPECT_EQ(set_.channels[0].loopCount, 0);
  EXPECT_EQ(set_.channels[0].keyIndex, 0);
}

TEST_F(KeyframeChannelSetTest, RewindKeepsRunningAndTheKeys) {
  SetKeyframeChannel(&set_, 4, Ramp(0, 1));
  for (int32_t f = 0; f < 3; ++f) set_.Run();
  ResetKeyframeChannel(&set_, 4);
  const KeyframeChannel& c = set_.channels[4];
  EXPECT_EQ(c.keyIndex, 0);
  EXPECT_EQ(c.value, scd::kFadeZero);
  EXPECT_EQ(c.paused, 0);
  EXPECT_FLOAT_EQ(c.keys[1].keyValue, 10.0f);
  for (const KeyframeKey& k : c.keys) EXPECT_EQ(k.keyElapsed, scd::kFadeZero);
  // A zero-length segment gives ratio zero rather than a division.
  KeyframeChannel flat = Ramp(0, 0);
  flat.keys[0].keyDuration = 0.0f;
  flat.step = 0.0f;
  SetKeyframeChannel(&set_, 5, flat);
  set_.Run();
  EXPECT_EQ(set_.channels[5].keyIndex, 1);
  EXPECT_FLOAT_EQ(set_.channels[5].value, 10.0f);
  // Channels outside the set are ignored.
  ResetKeyframeChannel(&set_, 10);
  EXPECT_EQ(GetKeyframeChannel(&set_, -1), nullptr);
}

}  // namespace
