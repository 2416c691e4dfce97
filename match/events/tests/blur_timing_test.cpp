// The blur timing event: the two frame counts from the event's bytes, the
// display rate factor and the title's scales, and the words it writes.
#include "match/events/blur_timing.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "match/events/events_data.h"
#include "match/events/task_blur.h"
#include "match/flow_statics.h"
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

// The blur's frames: a timed blur shows (its payload the task) at full
// softening, eases out over its effect's frames at the end and then goes
// idle; an untimed start or a blur never started shows nothing.
TEST(BlurTask, ATimedBlurRunsItsFramesAndEasesOutOverItsEffects) {
  TaskBLUR blur;
  blur.payload = nullptr;
  blur.blurEffect = &blur.ownEffect;
  EXPECT_EQ(StepBlurTask(&blur), 0.0f);  // idle
  EXPECT_EQ(blur.payload, nullptr);
  const float saved = gDisplayTiming.frameStep;
  gDisplayTiming.frameStep = 1.0f;
  SetBlurTiming(&blur, 5, 2);  // 10 frames, the last 4 easing out
  gDisplayTiming.frameStep = saved;
  std::vector<float> levels;
  for (int frame = 0; frame < 12; ++frame) {
    levels.push_back(StepBlurTask(&blur));
    if (frame < 10) {
      EXPECT_EQ(blur.payload, &blur) << frame;
    }
  }
  const float full = kBlurStrength;
  const std::vector<float> expected = {full,         full,        full,         full, full, full,
                                       full * 0.75f, full * 0.5f, full * 0.25f, 0.0f, 0.0f, 0.0f};
  ASSERT_EQ(levels.size(), expected.size());
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_FLOAT_EQ(levels[i], expected[i]) << i;
  EXPECT_EQ(blur.payload, nullptr);
  EXPECT_EQ(blur.blurStarted, 0);
  EXPECT_EQ(blur.blurTimed, 0);
  // A start with no frames (a = 0) ends at its first frame; no blur is no
  // blur.
  SetBlurTiming(&blur, 0, 3);
  EXPECT_EQ(StepBlurTask(&blur), 0.0f);
  EXPECT_EQ(blur.blurStarted, 0);
  EXPECT_EQ(blur.payload, nullptr);
  EXPECT_EQ(StepBlurTask(nullptr), 0.0f);
}

TEST(BlurTask, TheScenesBlurTaskIsMadeIdleOnceAndGoesWithTheScene) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  ASSERT_EQ(SceneTaskList, nullptr);
  EXPECT_EQ(FindSceneBlurTask(), nullptr);
  StepSceneBlur();  // no scene blur: nothing
  TaskBLUR* blur = CreateSceneBlurTask();
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(SceneTaskList, blur);
  EXPECT_EQ(FindSceneBlurTask(), blur);
  EXPECT_EQ(CreateSceneBlurTask(), blur);  // one a scene
  EXPECT_EQ(blur->payload, nullptr);
  EXPECT_EQ(blur->blurEffect, &blur->ownEffect);
  const float saved = gDisplayTiming.frameStep;
  gDisplayTiming.frameStep = 1.0f;
  SetBlurTiming(blur, 1, 0);  // two frames
  gDisplayTiming.frameStep = saved;
  StepSceneBlur();
  EXPECT_EQ(blur->payload, blur);
  StepSceneBlur();
  StepSceneBlur();
  EXPECT_EQ(blur->payload, nullptr);
  DestroySceneBlurTask();
  EXPECT_EQ(SceneTaskList, nullptr);
  EXPECT_EQ(FindSceneBlurTask(), nullptr);
  DestroySceneBlurTask();  // twice: nothing
}

}  // namespace
