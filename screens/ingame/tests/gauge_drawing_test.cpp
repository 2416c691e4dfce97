#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/text/text_table.h"
#include "match/condition/task_chp.h"
#include "render/display_timing.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/flow_timing.h"
#include "screens/ingame/gauge_layout.h"
#include "screens/ingame/tests/gauge_panel_fixture.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/text/font_asset.h"

namespace {

// A panel bound to fighter 0 whose 'CHP ' payload is a real condition task.
class GaugeDrawing : public GaugePanelFixture {
 protected:
  void SetUp() override {
    GaugePanelFixture::SetUp();
    chp_ = std::make_unique<TaskCHP>(nullptr, 0);
    BindGaugePanel(panel_.get(), actors_[0].get());
    panel_->chp = chp_.get();
    panel_->fade.current = kGaugeAlphaMaximum;
  }
  void TearDown() override {
    panel_.reset();
    chp_.reset();
    PanelDisplaySuspendWord = 0;
    GaugePanelFixture::TearDown();
  }
  ScreenTextItem* Line(int k) { return panel_->textObjects[6 + k]; }

  std::unique_ptr<TaskCHP> chp_;
};

TEST_F(GaugeDrawing, NoticeLinesSlideWithTheFade) {
  texts_.texts[42] = "Hits: %d";
  panel_->noticeKey = 42;
  panel_->noticeAmount = 7;
  struct Case {
    uint32_t state;
    float fade;
    float shift;  // times the side's slide distance
    bool drawn;
  };
  const Case cases[] = {{kNoticeShown, kGaugeFullLevel, 0.0f, true},
                        {kNoticeFadingIn, 0.5f, -0.5f, true},
                        {kNoticeFadingOut, 0.5f, 0.5f, true},
                        {kNoticeIdle, 1.0f, 0.0f, false}};
  for (const Case& c : cases) {
    panel_->noticeState = c.state;
    panel_->noticeFade = c.fade;
    Line(0)->utf8Text = nullptr;
    DrawGaugeNotices(panel_.get());
    EXPECT_EQ(Line(0)->utf8Text != nullptr, c.drawn) << c.state;
    if (!c.drawn) continue;
    const TextTemplate& record = kGaugeLayoutTable.text[0][6];
    EXPECT_FLOAT_EQ(Line(0)->position.x,
                    GetNoticeOrigin(0).x + c.shift * kGaugeNoticeSlide[0] + record.offsetX);
    EXPECT_EQ(Line(0)->colour[3], static_cast<int32_t>(kGaugeAlphaMaximum * c.fade));
    EXPECT_STREQ(Line(0)->utf8Text, "");  // lines 0 and 1: the record's text (no locator here)
    EXPECT_STREQ(Line(2)->utf8Text, "7");
    EXPECT_STREQ(Line(4)->utf8Text, "Hits: 7");
    EXPECT_STREQ(Line(5)->utf8Text, "Hits: 7");
  }
}

TEST_F(GaugeDrawing, NoticeTextsAreNeverUsedAsFreeFormats) {
  panel_->noticeState = kNoticeShown;
  panel_->noticeFade = kGaugeFullLevel;
  panel_->noticeAmount = 3;
  struct Case {
    const char* format;
    const char* shown;
  };
  const Case cases[] = {{"Plain", "Plain"},         {"%d%%", "3%"},   {"%s crash", "%s crash"},
                        {"%d and %d", "%d and %d"}, {"%5d", "    3"}, {"%n", "%n"}};
  for (const Case& c : cases) {
    texts_.texts[50] = c.format;
    panel_->noticeKey = 50;
    DrawGaugeNotices(panel_.get());
    EXPECT_STREQ(Line(4)->utf8Text, c.shown) << c.format;
  }
  // A key without a text leaves lines 4 and 5 out.
  panel_->noticeKey = 51;
  Line(4)->utf8Text = nullptr;
  DrawGaugeNotices(panel_.get());
  EXPECT_EQ(Line(4)->utf8Text, nullptr);
  // A computer-controlled fighter shows no notice lines.
  actors_[0]->computerControlled = 1;
  Line(0)->utf8Text = nullptr;
  DrawGaugeNotices(panel_.get());
  EXPECT_EQ(Line(0)->utf8Text, nullptr);
}

TEST_F(GaugeDrawing, BodyPartsTakeTheirLevelColourOrFlashRed) {
  for (int p = 0; p < 4; ++p) {
    chp_->parts[p].maximum = 100.0f;
  }
  chp_->parts[0].current = 10.0f;
  chp_->parts[1].current = 50.0f;
  chp_->parts[2].current = 100.0f;
  chp_->parts[3].current = 100.0f;
  ColourBodyParts(panel_.get());
  for (int k = 0; k < 4; ++k) {
    const int32_t level = ChpPartGrade(chp_.get(), kGaugeBodyParts[k][0]);
    const AnchoredQuad& element = panel_->blockB[kGaugeBodyParts[k][1]];
    const int32_t* expected = level == 3   ? kGaugeDarkRed
                              : level == 2 ? kGaugeOrange
                              : level == 1 ? kGaugeYellow
                                           : nullptr;
    if (expected != nullptr) {
      EXPECT_EQ(element.colour[0], expected[0]) << k;
      EXPECT_EQ(element.colour[1], expected[1]) << k;
    } else {
      EXPECT_EQ(element.colour[3], 0) << k;
    }
  }
  panel_->trailState = 1;
  panel_->trailFlags = 1 << 2;
  SetFloatParamKey(&panel_->keys, 1, 77.0f, 77.0f, 1);
  ColourBodyParts(panel_.get());
  const AnchoredQuad& flashing = panel_->blockB[kGaugeBodyParts[2][1]];
  EXPECT_EQ(flashing.colour[0], 255);
  EXPECT_EQ(flashing.colour[1], 0);
  EXPECT_EQ(flashing.colour[3], 77);
}

TEST_F(GaugeDrawing, UpdateAndDrawFollowTheSuspendWordAndSwitches) {
  const auto draws = [](const AnchoredQuad& quad) { return RenderPassCallsOf(&quad).size(); };
  constexpr float kUnplaced = -1000.0f;
  panel_->blockA[0].position.x = kUnplaced;
  ClearRenderPassCalls();
  PanelDisplaySuspendWord = 1;
  panel_->Update();
  EXPECT_EQ(panel_->blockA[0].position.x, kUnplaced);
  panel_->Draw();
  EXPECT_EQ(draws(panel_->blockA[0]), 0u);
  PanelDisplaySuspendWord = 0;
  panel_->Update();
  EXPECT_NE(panel_->blockA[0].position.x, kUnplaced);
  // Without the first display switch no element is drawn.
  panel_->Draw();
  EXPECT_EQ(draws(panel_->blockA[0]), 0u);
  GetGameStatics()->SetU8(FlowDisplayStaticsLayout::kFirstDisplaySwitch, 1);
  panel_->Draw();
  EXPECT_EQ(draws(panel_->blockA[0]), 1u);
  EXPECT_EQ(draws(panel_->blockA[4]), 1u);  // not alternate: element 4, not 5
  EXPECT_EQ(draws(panel_->blockA[5]), 0u);
  chp_->exhausted = 1;
  panel_->Draw();
  EXPECT_EQ(draws(panel_->blockA[5]), 1u);
  // The pop-up draws with the second switch.
  StartGaugePopup(panel_.get(), 0);
  StepGaugePopup(panel_.get());
  panel_->Draw();
  EXPECT_EQ(draws(panel_->blockC[0]), 0u);
  GetGameStatics()->SetU8(FlowDisplayStaticsLayout::kSecondDisplaySwitch, 1);
  panel_->Draw();
  EXPECT_EQ(draws(panel_->blockC[0]), 1u);
  // Without a 'CHP ' payload the update places nothing.
  panel_->chp = nullptr;
  panel_->blockA[0].position.x = kUnplaced;
  panel_->Update();
  EXPECT_EQ(panel_->blockA[0].position.x, kUnplaced);
}

TEST_F(GaugeDrawing, LayoutPlacesBlockAAtTheOriginWithTheSlide) {
  panel_->slide.current = -10.0f;
  const LayoutPoint origin = GetGaugeOriginA(1);
  LayoutGaugeBlockA(panel_.get(), origin, 1);
  EXPECT_FLOAT_EQ(panel_->positionX, origin.x);
  // The plate hangs from the slid origin; side 1's ends at it on the right.
  EXPECT_FLOAT_EQ(panel_->blockA[0].boxMin.y, origin.y - 10.0f + kGaugeLayoutTable.blockA[1][0].offsetY);
  EXPECT_FLOAT_EQ(panel_->blockA[0].boxMax.x, origin.x + kGaugeLayoutTable.blockA[1][0].offsetX);
  EXPECT_EQ(panel_->keys.keys[0].frames, kGaugeKey0Frames);
  BindGaugePanel(panel_.get(), nullptr);
  const float placedY = panel_->blockA[0].position.y;
  LayoutGaugeBlockA(panel_.get(), GetGaugeOriginA(0), 0);
  EXPECT_EQ(panel_->blockA[0].position.y, placedY);  // nothing without a fighter
}

TEST_F(GaugeDrawing, TheHolderResetPicksTheGaugeLayoutOfTheDisplayMode) {
  const DisplayTimingBlock savedTiming = gDisplayTiming;
  struct Placed {
    float ax, ay, bx, by;
  };
  // Resets the holder as the scene set-up does, then runs the panel's
  // update and notes where blocks A and B were placed.
  const auto placeFor = [this](uint32_t modeCode, uint32_t rate) {
    gDisplayTiming.displayModeCode = modeCode;
    gDisplayTiming.frameRate = rate;
    ReleaseTestScene();
    FlowListReset(&holder_);
    UseFlowLayouts(10);
    holder_.inGameFlow = flow_;
    panel_->Update();
    return Placed{panel_->blockA[0].position.x, panel_->blockA[0].position.y, panel_->blockB[0].position.x,
                  panel_->blockB[0].position.y};
  };
  gDisplayTiming.modeConstant = 2.0f;
  const Placed layout0 = placeFor(0, 50);
  EXPECT_EQ(ScreenLayoutMode, 0);
  EXPECT_EQ(LayoutExtentA, 2.0f * screens_data::kExtentFactorA);
  EXPECT_EQ(LayoutExtentB, 2.0f * screens_data::kExtentFactorB);
  const Placed layout1 = placeFor(0x40, 60);
  EXPECT_EQ(ScreenLayoutMode, 1);
  // Both blocks move by the distance between the two layouts' origins.
  const auto& a = screens_data::kLayoutPointSpecs[0];
  const auto& b = screens_data::kLayoutPointSpecs[1];
  EXPECT_FLOAT_EQ(layout1.ax - layout0.ax, a.xB - a.initialX);
  EXPECT_FLOAT_EQ(layout1.ay - layout0.ay, a.y - a.initialY);
  EXPECT_FLOAT_EQ(layout1.bx - layout0.bx, b.xB - b.initialX);
  EXPECT_FLOAT_EQ(layout1.by - layout0.by, b.y - b.initialY);
  // The side picks its point within the layout.
  EXPECT_EQ(GetGaugeOriginA(1).x, a.xA);
  EXPECT_EQ(GetGaugeOriginB(1).y, b.y);
  gDisplayTiming = savedTiming;
  UpdateScreenLayout();
}

// The panel's step lays it out with its pictures: block A's elements show
// images 13, 14, 14, 15, 16, 16 of scene 0, block B's 17 to 21 (side 1 with
// 20 and 21 swapped), block C's 30 and 31; an image the scene lacks leaves
// its element without a texture. Its twelve texts take display set 1's
// style, its number text display set 2's.
TEST_F(GaugeDrawing, TheStepSetsThePanelsPicturesFromSceneZeroAndItsTextsStyles) {
  UseFlowLayouts(10, 32);
  auto keyOf = [this](int32_t image) {
    HandleRef key{0, nullptr};
    GetFlowViewKey(&key, &holder_, 0, image);
    return key.handle;
  };
  ASSERT_NE(keyOf(31), 0u);
  for (int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    StepGaugePanel(panel_.get(), side);
    const int32_t a[6] = {13, 14, 14, 15, 16, 16};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(panel_->blockA[i].texture.handle, keyOf(a[i])) << i;
    const int32_t b[2][5] = {{17, 18, 19, 20, 21}, {17, 18, 19, 21, 20}};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(panel_->blockB[i].texture.handle, keyOf(b[side][i])) << i;
    EXPECT_EQ(panel_->blockC[0].texture.handle, keyOf(30));
    EXPECT_EQ(panel_->blockC[1].texture.handle, keyOf(31));
    // And placed at the side's origin.
    EXPECT_FLOAT_EQ(panel_->positionX, GetGaugeOriginA(side).x);
  }
  UseFlowLayouts(10, 12);  // images 13 and up missing
  StepGaugePanel(panel_.get(), 0);
  EXPECT_EQ(panel_->blockA[0].texture.handle, 0u);

  // The styles: a panel made with text style tables 1 and 2 loaded.
  std::vector<uint8_t> bytes = fixtures::WriteFlowPackSet(fixtures::FlowPackSetSpec{});
  PachHandle outer{};
  PachOpen(&outer, bytes.data(), uint32_t(bytes.size()), 0);
  for (int32_t table : {1, 2}) {
    PachHandle* part = PachExtractNestedPack(&outer, PachFindEntry(&outer, uint32_t(table + 1)));
    ASSERT_NE(part, nullptr);
    SetHolderDisplaySet(&holder_, table, part);
    PachDeleteHandle(part);
  }
  PachRelease(&outer);
  const FontAsset* textStyle = GetDisplaySetEntry(&holder_, 1);
  const FontAsset* numberStyle = GetDisplaySetEntry(&holder_, 2);
  ASSERT_NE(textStyle, nullptr);
  ASSERT_NE(numberStyle, nullptr);
  FighterGaugePanel styled(GetGameStatics());
  for (const ScreenTextItem* text : styled.textObjects) {
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, &textStyle->font);
    EXPECT_EQ(text->textLayoutModeWord, kGaugeTextStyleWord);
  }
  ASSERT_NE(styled.extraText, nullptr);
  EXPECT_EQ(styled.extraText->font, &numberStyle->font);
  EXPECT_EQ(styled.extraText->textLayoutModeWord, kGaugeExtraTextStyleWord);
  for (int32_t table : {1, 2}) SetHolderDisplaySet(&holder_, table, nullptr);
}

}  // namespace
