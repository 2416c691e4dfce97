// The blur timing event: the two frame counts from the event's bytes, the
// display rate factor and the title's scales, and the words it writes.
#include "match/events/blur_timing.h"

#include <gtest/gtest.h>

#include "match/events/events_data.h"
#include "match/events/task_blur.h"
#include "render/display_timing.h"

namespace {

class BlurTimingTest : public ::testing::Test {
 protected:
  BlurTimingTest() {
    saved_ = gDisplayTiming.frameStep;
    blur_.blurEffect = &effect_;
    blur_.blurCounter = 11;
    blur_.blurFrames = 22;
    blur_.blurStep = 33;
    effect_.effectCounter = 44;
  }
  ~BlurTimingTest() override { gDisplayTiming.frameStep = saved_; }
  float saved_ = 0.0f;
  TaskBLUR blur_;
  BlurEffect effect_;
};

// The title's scales make the blur run a x rate factor frames and its
// effect b frames; the table's counts rest on that.
static_assert(kBlurFramesScale == 1.0f && kBlurEffectScale * kFixedStep == 1.0f);

TEST_F(BlurTimingTest, FrameCountsFollowTheRateFactorAndTheFixedStep) {
  struct Case {
    float rateFactor;
    uint32_t a, b;
    int32_t blurFrames, effectFrames;  // each twice its count
  };
  for (const Case& c : {Case{1.0f, 10, 64, 20, 128}, Case{1.2f, 10, 64, 24, 128}, Case{2.4f, 7, 255, 32, 510},
                        Case{1.0f, 255, 1, 510, 2}, Case{0.5f, 3, 3, 2, 6}}) {
    gDisplayTiming.frameStep = c.rateFactor;
    SetBlurTiming(&blur_, c.a, c.b);
    EXPECT_EQ(blur_.blurFrames, c.blurFrames) << c.rateFactor << " " << c.a;
    EXPECT_EQ(blur_.blurCounter, 0);
    EXPECT_EQ(blur_.blurStep, 1);
    EXPECT_EQ(blur_.blurTimed, 1);
    EXPECT_EQ(blur_.blurStarted, 1);
    EXPECT_EQ(effect_.effectCounter, 0);
    EXPECT_EQ(effect_.effectFrames, c.effectFrames);
  }
  // The rate factor changes only the blur's own count.
  gDisplayTiming.frameStep = 1.0f;
  SetBlurTiming(&blur_, 10, 64);
  const int32_t framesAtSixty = blur_.blurFrames;
  const int32_t effectAtSixty = effect_.effectFrames;
  gDisplayTiming.frameStep = 1.2f;
  SetBlurTiming(&blur_, 10, 64);
  EXPECT_EQ(blur_.blurFrames, 24);
  EXPECT_NE(blur_.blurFrames, framesAtSixty);
  EXPECT_EQ(effect_.effectFrames, effectAtSixty);
}

TEST_F(BlurTimingTest, ZeroBytesKeepTheBlursWords) {
  gDisplayTiming.frameStep = 1.0f;
  SetBlurTiming(&blur_, 0, 0);
  EXPECT_EQ(blur_.blurTimed, 0);
  EXPECT_EQ(blur_.blurCounter, 11);
  EXPECT_EQ(blur_.blurFrames, 22);
  EXPECT_EQ(blur_.blurStep, 33);
  EXPECT_EQ(blur_.blurStarted, 1);
  EXPECT_EQ(effect_.effectCounter, 0);
  EXPECT_EQ(effect_.effectFrames, 0);
  // No blur, or a blur without its effect object.
  SetBlurTiming(nullptr, 5, 5);
  blur_.blurEffect = nullptr;
  SetBlurTiming(&blur_, 5, 5);
  EXPECT_EQ(blur_.blurTimed, 1);
}

}  // namespace
