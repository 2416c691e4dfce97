/*
 * Checks how the primary and secondary gauges turn a condition task's values into bar lengths,
 * texture rectangles, colours and number text. Each test writes values into chp_, runs the update
 * functions and reads the panel's quads back. The primary update compares the current value with
 * the one from its previous call, kept in trailLastA: a drop starts a trail in which bars and
 * number follow params[0] and params[1], while a rise shows at once. Tests that want no trail
 * preset that last value.
 */
#include <gtest/gtest.h>

#include <memory>

#include "match/condition/task_chp.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/gauge_layout.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/tests/flow_test_support.h"

namespace {

// A panel bound to a fake 'CHP ' with a full fade.
class GaugeBars : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    chp_ = std::make_unique<TaskCHP>(nullptr, 0);
    // The numbers give simple shares: current 80 of 100 is 0.8, ceiling 90 of 100 is 0.9 and gauge
    // 25 of 50 is 0.5.
    chp_->totalMaximum = 100.0f;
    chp_->totalCurrent = 80.0f;
    chp_->totalCeiling = 90.0f;
    chp_->gaugeMax = 50.0f;
    chp_->gauge = 25.0f;
    chp_->exhausted = 0;
    // A trail marks the parts whose value is above zero, so all start at zero and a test raises
    // just those it wants marked.
    for (auto& part : chp_->parts) part.current = 0.0f;
    panel_ = std::make_unique<FighterGaugePanel>(GetGameStatics());
    panel_->chp = chp_.get();
    panel_->fade.current = kGaugeAlphaMaximum;
    gDisplayTiming.frameStep = 1.0f;
  }
  void TearDown() override {
    // The panel holds a plain pointer to chp_, so it is destroyed before the task.
    panel_.reset();
    chp_.reset();
    FlowTest::TearDown();
  }
  // Advances both animated values before the gauge reads them. A trail that starts in a frame
  // therefore still shows its start value there and moves from the next frame on.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      UpdateFloatParam(&panel_->params[0]);
      UpdateFloatParam(&panel_->params[1]);
      UpdatePrimaryGauge(panel_.get(), origin_);
    }
  }
  const QuadTemplate& Record(int i) const { return kGaugeLayoutTable.blockA[0][i]; }

  std::unique_ptr<TaskCHP> chp_;
  std::unique_ptr<FighterGaugePanel> panel_;
  LayoutPoint origin_{10.0f, 20.0f, 0.0f, 0.0f};
};

TEST_F(GaugeBars, BarsFollowTheValuesWithoutADrop) {
  // Construction leaves the last values at the hidden level: the first
  // frame is a rise.
  Frame();
  EXPECT_EQ(panel_->trailState, 0u);
  EXPECT_FLOAT_EQ(panel_->blockA[2].halfExtent.x, kGaugePrimaryBarLength * 0.8f);
  EXPECT_FLOAT_EQ(panel_->blockA[1].halfExtent.x, kGaugePrimaryBarLength * 0.9f);
  // The texture rectangle ends where the bar ends.
  EXPECT_FLOAT_EQ(panel_->blockA[2].secondUv[0],
                  float(static_cast<int32_t>(Record(2).pixelRect[2] * 0.8f)) / Record(2).textureWidth);
  EXPECT_EQ(panel_->blockA[2].colour[3], Record(2).colour[3]);
  // Side 0's bar reaches rightwards from its place: its outer end stays.
  EXPECT_FLOAT_EQ(panel_->blockA[2].boxMin.x, origin_.x + Record(2).offsetX * kGaugeDefaultScale[0]);
  EXPECT_FLOAT_EQ(panel_->blockA[2].boxMax.x - panel_->blockA[2].boxMin.x,
                  2.0f * kGaugePrimaryBarLength * 0.8f * kGaugeDefaultScale[0]);
  EXPECT_STREQ(panel_->numberText, "80");
  EXPECT_STREQ(panel_->extraText->utf8Text, "80");
  chp_->totalCurrent = 80.0f;
  Frame();
  EXPECT_EQ(panel_->trailState, 0u);
  chp_->totalCurrent = 85.0f;
  Frame();
  EXPECT_EQ(panel_->trailState, 0u);
}

TEST_F(GaugeBars, ADropRunsTheTrailAndMarksTheHitParts) {
  // Records 80 and 90 as the last values. Without this frame the change below would count as a
  // rise from the hidden level and start no trail.
  Frame();
  chp_->parts[0].current = 5.0f;
  chp_->parts[3].current = 1.0f;
  chp_->totalCurrent = 50.0f;
  chp_->totalCeiling = 70.0f;
  UpdatePrimaryGauge(panel_.get(), origin_);
  ASSERT_EQ(panel_->trailState, 1u);
  // The bits do not follow the part index: parts 0 and 3 give bits 1 and 3, which is 10, where
  // plain indices would give 9.
  EXPECT_EQ(panel_->trailFlags, 2 | 8);
  EXPECT_FLOAT_EQ(panel_->params[0].start, 80.0f);
  EXPECT_FLOAT_EQ(panel_->params[0].target, 50.0f);
  EXPECT_FLOAT_EQ(panel_->params[1].start, 90.0f);
  EXPECT_FLOAT_EQ(panel_->keys.keys[1].start, kGaugeFlashStartLevel);
  // The bars and the number follow the animation.
  EXPECT_FLOAT_EQ(panel_->blockA[2].halfExtent.x, kGaugePrimaryBarLength * 0.8f);
  EXPECT_STREQ(panel_->numberText, "80");
  Frame(10);
  EXPECT_EQ(panel_->trailState, 1u);
  // Ten frames have covered 10 of the 30 units between 80 and 50.
  EXPECT_STREQ(panel_->numberText, "70");
  // Done: the trail ends on the next call and the bars take the values.
  Frame(static_cast<int>(kGaugeTrailDuration));
  EXPECT_EQ(panel_->trailState, 0u);
  EXPECT_EQ(panel_->trailFlags, 0);
  EXPECT_FLOAT_EQ(panel_->blockA[2].halfExtent.x, kGaugePrimaryBarLength * 0.5f);
}

TEST_F(GaugeBars, ADropDuringTheTrailRestartsFromThePreviousFrame) {
  Frame();
  chp_->totalCurrent = 60.0f;
  Frame(5);
  chp_->parts[2].current = 1.0f;
  chp_->totalCurrent = 40.0f;
  Frame();
  EXPECT_EQ(panel_->trailState, 1u);
  // The first trail runs from 80 to 60 and is still between the two here. The last recorded value
  // is already 60, so the second trail starts there.
  EXPECT_FLOAT_EQ(panel_->params[0].start, 60.0f);  // not the animated value
  EXPECT_FLOAT_EQ(panel_->params[0].target, 40.0f);
  EXPECT_EQ(panel_->trailFlags, 4);
}

TEST_F(GaugeBars, TheFrontBarTurnsRedAtTheLowThresholdOnly) {
  struct Case {
    float value;
    bool red;
  };
  // The threshold itself counts as low, while one unit above it does not.
  const Case cases[] = {
      {100.0f * kGaugeLowThreshold, true}, {100.0f * kGaugeLowThreshold + 1.0f, false}, {0.0f, true}};
  for (const Case& c : cases) {
    chp_->totalCurrent = c.value;
    panel_->trailLastA = c.value;  // no trail
    panel_->trailState = 0;
    UpdatePrimaryGauge(panel_.get(), origin_);
    EXPECT_EQ(panel_->blockA[2].colour[1] == 0 && panel_->blockA[2].colour[0] == 255, c.red) << c.value;
    EXPECT_EQ(panel_->blockA[1].colour[1], Record(1).colour[1]);  // never tinted
  }
}

TEST_F(GaugeBars, NumberTruncatesAndAZeroMaximumGivesEmptyBars) {
  chp_->totalCurrent = 99.9f;
  panel_->trailLastA = 99.9f;
  UpdatePrimaryGauge(panel_.get(), origin_);
  EXPECT_STREQ(panel_->numberText, "99");
  chp_->totalMaximum = 0.0f;
  // A negative maximum is treated like zero: the bar gets no length instead of a negative share.
  chp_->gaugeMax = -1.0f;
  UpdatePrimaryGauge(panel_.get(), origin_);
  UpdateSecondaryGauge(panel_.get(), origin_);
  EXPECT_FLOAT_EQ(panel_->blockA[2].halfExtent.x, 0.0f);
  EXPECT_FLOAT_EQ(panel_->blockA[1].halfExtent.x, 0.0f);
  EXPECT_FLOAT_EQ(panel_->blockA[4].halfExtent.x, 0.0f);
}

TEST_F(GaugeBars, SecondaryGaugeShowsTheFilledBarOnlyWhenAlternate) {
  UpdateSecondaryGauge(panel_.get(), origin_);
  EXPECT_FLOAT_EQ(panel_->blockA[4].halfExtent.x, kGaugeSecondaryBarLength * 0.5f);
  EXPECT_FLOAT_EQ(panel_->blockA[5].halfExtent.x, kGaugeHiddenLevel);
  // The filled bar has no length now, yet its texture rectangle is still worked out for the
  // half-full gauge.
  EXPECT_FLOAT_EQ(panel_->blockA[5].secondUv[0],
                  float(static_cast<int32_t>(kGaugeLayoutTable.blockA[0][5].pixelRect[2] * 0.5f)) /
                      kGaugeLayoutTable.blockA[0][5].textureWidth);
  chp_->exhausted = 1;
  // Equal start and target hold key 0 at a known level, so the text's alpha can be predicted.
  SetFloatParamKey(&panel_->keys, 0, kGaugeAlphaMaximum, kGaugeAlphaMaximum, 1);
  UpdateSecondaryGauge(panel_.get(), origin_);
  EXPECT_FLOAT_EQ(panel_->blockA[5].halfExtent.x, kGaugeSecondaryBarLength * 0.5f);
  EXPECT_EQ(
      panel_->textObjects[3]->colour[3],
      static_cast<int32_t>(kGaugeAlphaScale * kGaugeAlphaMaximum * kGaugeLayoutTable.blockA[0][5].colour[3]));
}

TEST_F(GaugeBars, TheFadeScalesTheAlphas) {
  const float half = kGaugeAlphaMaximum / 2.0f;
  panel_->fade.current = half;
  panel_->trailLastA = chp_->totalCurrent;
  UpdatePrimaryGauge(panel_.get(), origin_);
  // The cast cuts off the fraction, so the order of the factors matters: another grouping can
  // round differently and end up one lower or higher.
  EXPECT_EQ(panel_->blockA[2].colour[3], static_cast<int32_t>(kGaugeAlphaScale * half * Record(2).colour[3]));
  EXPECT_EQ(panel_->extraText->colour[3],
            static_cast<int32_t>(kGaugeLayoutTable.number[0][0].colour[3] * (half * kGaugeAlphaScale)));
}

}  // namespace
