/*
 * Drives the fighter gauge panel's banner, pop-up picture and one-time intro by hand and reads the
 * panel's fields back. Banner and pop-up work alike: a start call stores what to show and enters
 * the first state, then repeated steps lead through full display back to hidden. Drawing the
 * banner looks up its code in the fixture's text map and fills text items 4 and 5. Those items
 * keep their text between draws, so the sections of a test depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/text/text_table.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/gauge_layout.h"
#include "screens/ingame/tests/gauge_panel_fixture.h"

namespace {

class GaugeBanner : public GaugePanelFixture {
 protected:
  void SetUp() override {
    // The base builds the text table and panel_ first; the timing is then fixed because the frame
    // counts in these tests assume 60 frames a second.
    GaugePanelFixture::SetUp();
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;
  }
  ScreenTextItem* Line(int i) { return panel_->textObjects[i]; }
};

TEST_F(GaugeBanner, TheBannerObjectsComeFromSceneZero) {
  ASSERT_NE(panel_->banner, nullptr);
  ASSERT_NE(panel_->badge, nullptr);
  EXPECT_EQ(LayoutIdOf(panel_->banner), kGaugeBannerId);
  EXPECT_EQ(LayoutIdOf(panel_->badge), kGaugeBadgeId);
  EXPECT_EQ(HeapIndexOfBlock(panel_->banner), static_cast<uint32_t>(ScreenHeapIndex()));
  // With the scene gone, a newly built panel finds no banner. The three calls carry no
  // expectation: getting through them shows that they accept a null banner.
  ReleaseTestScene();
  FighterGaugePanel bare(GetGameStatics());
  EXPECT_EQ(bare.banner, nullptr);
  StartGaugeBanner(&bare, 1);
  StepGaugeBanner(&bare);
  DrawGaugeBanner(&bare);
}

TEST_F(GaugeBanner, ShownForNinetyFramesBetweenAppearingAndLeaving) {
  StartGaugeBanner(panel_.get(), 3);
  EXPECT_EQ(panel_->bannerState, kBannerRising);
  EXPECT_EQ(panel_->banner->layoutId, 0);
  int appearing = 0;
  while (panel_->bannerState == kBannerRising) {
    StepGaugeBanner(panel_.get());
    ++appearing;
  }
  EXPECT_EQ(panel_->bannerState, kBannerShown);
  // The layout id follows the phase: 0 while rising, 2 while shown and 1 once the banner starts to
  // leave.
  EXPECT_EQ(panel_->banner->layoutId, 2);
  EXPECT_EQ(panel_->banner->drawFlag, 1u);
  int shown = 0;
  while (panel_->bannerState == kBannerShown) {
    StepGaugeBanner(panel_.get());
    ++shown;
  }
  EXPECT_EQ(shown, kGaugeBannerShownFrames);
  EXPECT_EQ(panel_->banner->layoutId, 1);
  EXPECT_EQ(panel_->banner->drawFlag, 0u);
  while (panel_->bannerState == kBannerFalling) StepGaugeBanner(panel_.get());
  EXPECT_EQ(panel_->bannerState, kBannerHidden);
  // Idle: no animation step and nothing drawn.
  const float time = panel_->banner->instance.time;
  ClearRenderPassCalls();
  // Set by hand so that the zero draws counted below come from the hidden state and not from a
  // cleared flag.
  panel_->banner->drawFlag = 1;
  StepGaugeBanner(panel_.get());
  DrawGaugeBanner(panel_.get());
  EXPECT_EQ(panel_->banner->instance.time, time);
  EXPECT_EQ(LayoutDraws(panel_->banner), 0u);
  // A restart goes back to appearing from the hidden level.
  StartGaugeBanner(panel_.get(), 4);
  for (int i = 0; i < 40; ++i) StepGaugeBanner(panel_.get());
  StartGaugeBanner(panel_.get(), 5);
  EXPECT_EQ(panel_->bannerState, kBannerRising);
  EXPECT_EQ(panel_->bannerLevel, kGaugeHiddenLevel);
  EXPECT_EQ(panel_->bannerCode, 5u);
}

TEST_F(GaugeBanner, TextsAreDrawnOnOneOrTwoLines) {
  texts_.texts[10] = "SINGLE";
  texts_.texts[11] = std::string("FIRST") + kGaugeLineSeparator + "SECOND" + kGaugeLineSeparator + "THIRD";
  texts_.texts[12] = std::string("ONLY") + kGaugeLineSeparator;
  texts_.texts[13] = std::string(600, 'x') + kGaugeLineSeparator + std::string(700, 'y');
  const float baseY = GetBannerOrigin(0).y;
  const TextTemplate& first = kGaugeLayoutTable.text[0][4];
  const TextTemplate& second = kGaugeLayoutTable.text[0][5];

  StartGaugeBanner(panel_.get(), 10);
  panel_->banner->drawFlag = 1;
  ClearRenderPassCalls();
  DrawGaugeBanner(panel_.get());
  EXPECT_EQ(LayoutDraws(panel_->banner), 2u);
  EXPECT_STREQ(Text(Line(4)), "SINGLE");
  EXPECT_FLOAT_EQ(Line(4)->position.y, baseY + first.offsetY * kGaugeDefaultScale[1]);
  EXPECT_EQ(Line(5)->utf8Text, nullptr);  // no second line

  StartGaugeBanner(panel_.get(), 11);
  DrawGaugeBanner(panel_.get());
  EXPECT_STREQ(Text(Line(4)), "FIRST");
  EXPECT_STREQ(Text(Line(5)), "SECOND");
  // With two lines the text starts kGaugeFirstLineOffset before the origin and the second line
  // adds kGaugeLineSpacing to that; a single line stays at the origin, as checked above.
  EXPECT_FLOAT_EQ(Line(4)->position.y, baseY - kGaugeFirstLineOffset + first.offsetY * kGaugeDefaultScale[1]);
  EXPECT_FLOAT_EQ(Line(5)->position.y,
                  baseY - kGaugeFirstLineOffset + kGaugeLineSpacing + second.offsetY * kGaugeDefaultScale[1]);

  // An empty second part is skipped; over-long lines are cut to the buffer.
  StartGaugeBanner(panel_.get(), 12);
  DrawGaugeBanner(panel_.get());
  EXPECT_STREQ(Text(Line(4)), "ONLY");
  EXPECT_STREQ(Text(Line(5)), "SECOND");  // not laid out again
  StartGaugeBanner(panel_.get(), 13);
  DrawGaugeBanner(panel_.get());
  // One byte of the buffer goes to the terminating zero, so 600 and 700 characters both come out
  // as kGaugeLineBufferBytes - 1.
  EXPECT_EQ(std::string(Text(Line(4))), std::string(kGaugeLineBufferBytes - 1, 'x'));
  EXPECT_EQ(std::string(Text(Line(5))), std::string(kGaugeLineBufferBytes - 1, 'y'));

  // A missing text draws the picture only.
  Line(4)->utf8Text = "kept";
  ClearRenderPassCalls();
  StartGaugeBanner(panel_.get(), 99);
  panel_->banner->drawFlag = 1;
  DrawGaugeBanner(panel_.get());
  EXPECT_STREQ(Text(Line(4)), "kept");
  EXPECT_EQ(LayoutDraws(panel_->banner), 2u);
  // The banner level is the texts' alpha.
  StartGaugeBanner(panel_.get(), 10);
  // Written after the start, since a start puts the level back to hidden.
  panel_->bannerLevel = 0.5f;
  DrawGaugeBanner(panel_.get());
  EXPECT_EQ(Line(4)->colour[3], static_cast<int32_t>(kGaugeAlphaMaximum * 0.5f));
}

TEST_F(GaugeBanner, PopupZoomsInHoldsTenFramesAndZoomsOut) {
  panel_->ResetGaugePopup();
  StartGaugePopup(panel_.get(), 1);
  EXPECT_EQ(panel_->popupState, kPopupZoomingIn);
  EXPECT_EQ(panel_->popupScale, kGaugePopupStartScale);
  StepGaugePopup(panel_.get());
  const float scale = kGaugePopupStartScale - kGaugePopupZoomIn;
  // Visibility drops in a straight line as the scale exceeds full: the full level minus the excess
  // times the slope, but not below the hidden level. At full scale the excess is zero and the
  // picture is fully visible.
  EXPECT_FLOAT_EQ(
      panel_->popupVisibility,
      std::max(kGaugeHiddenLevel, std::fma(-(scale - kGaugeFullLevel), kGaugePopupSlope, kGaugeFullLevel)));
  EXPECT_FLOAT_EQ(panel_->blockC[1].halfExtent.x, kGaugeLayoutTable.popup[0][1].halfWidth);
  EXPECT_FLOAT_EQ(panel_->blockC[1].scale.x, scale);
  EXPECT_EQ(panel_->blockC[0].halfExtent.x, 0.0f);  // the other picture is not placed
  while (panel_->popupState == kPopupZoomingIn) StepGaugePopup(panel_.get());
  int holding = 0;
  while (panel_->popupState == kPopupHeld) {
    StepGaugePopup(panel_.get());
    EXPECT_EQ(panel_->popupScale, kGaugeFullLevel);
    ++holding;
  }
  EXPECT_EQ(holding, kGaugePopupHoldFrames);
  while (panel_->popupState == kPopupZoomingOut) {
    StepGaugePopup(panel_.get());
    EXPECT_GE(panel_->popupVisibility, kGaugeHiddenLevel);
  }
  // The last frame still places the picture at the start scale.
  EXPECT_FLOAT_EQ(panel_->blockC[1].scale.x, kGaugePopupStartScale);
  EXPECT_EQ(panel_->popupScale, kGaugePopupStartScale);
  // Zero serves as a marker: an idle step that still placed the picture would overwrite it.
  panel_->blockC[1].scale.x = 0.0f;
  StepGaugePopup(panel_.get());
  EXPECT_EQ(panel_->blockC[1].scale.x, 0.0f);  // idle: not placed
  // Codes other than 0 and 1 are ignored.
  StartGaugePopup(panel_.get(), 2);
  EXPECT_EQ(panel_->popupState, kPopupHidden);
}

TEST_F(GaugeBanner, TheIntroStartsOnce) {
  StepGaugePanel(panel_.get(), 0);
  EXPECT_EQ(panel_->startGuard, 1u);
  EXPECT_EQ(panel_->slide.current, kGaugeSlideStart);
  EXPECT_EQ(panel_->fade.current, kGaugeHiddenLevel);
  // The test advances slide and fade itself; a hundred updates are enough for both to reach their
  // targets.
  for (int i = 0; i < 100; ++i) {
    UpdateFloatParam(&panel_->slide);
    UpdateFloatParam(&panel_->fade);
  }
  EXPECT_EQ(panel_->slide.current, kGaugeHiddenLevel);
  EXPECT_EQ(panel_->fade.current, kGaugeAlphaMaximum);
  // The guard is already set, so this step must leave the finished fade alone, even though the
  // side changes from 0 to 1.
  StepGaugePanel(panel_.get(), 1);
  EXPECT_EQ(panel_->fade.current, kGaugeAlphaMaximum);
  EXPECT_EQ(panel_->fade.finished, 1u);
}

}  // namespace
