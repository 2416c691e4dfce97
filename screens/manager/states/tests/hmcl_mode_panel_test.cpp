#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_state_base.h"
#include "screens/manager/states/tests/text_box_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hmcl_table_writer.h"

namespace {

namespace hd = hmcl_data;
using fixtures::HmclTableRecordSpec;
using fixtures::kHmclModeTableShape;
using manager_test::Deliver;

class HmclModePanelTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    text_box_test::InstallTextBox(&box_);
    texts_.texts[1] = "";  // an empty short text
    panel_ = NewHeapObject<HmclModePanel>(0, 0);
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    if (panel_ != nullptr) DeleteHeapObject(panel_, 1);
    ManagerFixture::TearDown();
  }
  // A mode record of the given (short, main) pairs; missing pairs are none.
  void LoadMode(uint16_t id, const std::vector<std::pair<uint16_t, uint16_t>>& pairs, int8_t height,
                uint8_t byte35) {
    ASSERT_NE(gHmclModeTable, nullptr);
    HmclTableRecordSpec r;
    r.fields.assign(16, 0xFFFF);
    for (size_t k = 0; k < pairs.size(); ++k) {
      r.fields[2 * k] = pairs[k].first;
      r.fields[2 * k + 1] = pairs[k].second;
    }
    r.stateId = id;
    r.singles = {uint8_t(height), byte35};
    Deliver(gHmclModeTable, fixtures::WriteHmclTablePack(kHmclModeTableShape, {r}));
  }

  text_box_test::RecordingTextBox box_;
  HmclModePanel* panel_ = nullptr;
};

TEST_F(HmclModePanelTest, ConstructionAndReset) {
  EXPECT_NE(gHmclModeTable, nullptr);
  EXPECT_EQ(panel_->paramCount, hd::kModePanelParamCount);
  EXPECT_EQ(panel_->maxWidth, hd::kModeMinWidth);
  EXPECT_EQ(panel_->moveFrom, 0.0f);
  EXPECT_EQ(panel_->moveTo, 0.0f);
  EXPECT_EQ(panel_->openAnimId[0], -1);
  EXPECT_EQ(panel_->closeAnimId[1], -1);
  EXPECT_EQ(panel_->requestArgument, 0);
  DeleteHeapObject(panel_, 1);
  panel_ = nullptr;
  EXPECT_EQ(gHmclModeTable, nullptr);
}

TEST_F(HmclModePanelTest, LinesSplitAboveTheWidthAndNeverPastTheLastEntry) {
  // Widths of text box 0's font: c 117, b 67, a 10 (the short text is empty).
  ASSERT_EQ(text_box_test::WidthOf("cccc"), 468.0f);
  ASSERT_EQ(text_box_test::WidthOf("bbbbbbb"), 469.0f);
  struct Case {
    const char* what;
    const char* main;
    int32_t before;  // entries in use before the line
    int32_t keyCountAfter;
    int32_t maxWidthAfter;
    bool split;
  };
  const Case cases[] = {
      {"468 is not split", "cccc", 0, 1, 468, false},
      {"469 is split and counts 1", "bbbbbbb", 0, 2, hd::kModeMinWidth, true},
      {"a narrow line keeps the least width", "aa", 0, 1, hd::kModeMinWidth, false},
      {"no split on the last entry", "bbbbbbb", 7, 8, 469, false},
      {"a ninth line is ignored", "aa", 8, 8, hd::kModeMinWidth, false},
  };
  for (const Case& c : cases) {
    ResetHmclModePanel(panel_);
    panel_->keyCount = c.before;
    texts_.texts[500] = c.main;
    AddHmclModeLine(panel_, 500, 1);
    EXPECT_EQ(panel_->keyCount, c.keyCountAfter) << c.what;
    EXPECT_EQ(panel_->maxWidth, c.maxWidthAfter) << c.what;
    if (c.before < hd::kModeLines) {
      EXPECT_STREQ(panel_->mainTexts[c.before], c.main) << c.what;
      EXPECT_EQ(panel_->wrapMarks[c.before], c.split ? 1 : 0) << c.what;
      if (c.split) {
        EXPECT_EQ(panel_->wrapMarks[c.before + 1], 2) << c.what;
        EXPECT_STREQ(panel_->mainTexts[c.before + 1], c.main) << c.what;
      }
    }
  }
}

TEST_F(HmclModePanelTest, TextsAreCutAtTheirCharacterLimits) {
  std::string longMain, longShort;
  for (int i = 0; i < 100; ++i) longMain += "\xE2\x82\xAC";  // three-byte characters
  for (int i = 0; i < 30; ++i) longShort += "\xC3\xA9";
  texts_.texts[600] = longMain;
  texts_.texts[601] = longShort;
  AddHmclModeLine(panel_, 600, 601);
  EXPECT_EQ(std::strlen(panel_->mainTexts[0]), size_t(hd::kModeMainChars * 3));
  EXPECT_EQ(std::strlen(panel_->shortTexts[0]), size_t(hd::kModeShortChars * 2));
  CopyTextLimited(nullptr, panel_->mainTexts[1], hd::kModeMainBytes, nullptr, 5);
  EXPECT_EQ(panel_->mainTexts[1][0], 0);
}

TEST_F(HmclModePanelTest, UpdateBuildsTheStateLinesOnceEachFrame) {
  std::vector<std::pair<uint16_t, uint16_t>> eight;
  for (uint16_t k = 0; k < 8; ++k) eight.push_back({uint16_t(10 + k), uint16_t(20 + k)});
  eight[3].first = 0xFFFF;  // a pair with one id adds no line
  LoadMode(4, eight, 17, 9);
  ChangeTaskStateAndSettle(panel_, 4);
  for (int frame = 0; frame < 5; ++frame) {
    panel_->FrameRun();
    EXPECT_EQ(panel_->keyCount, 7) << frame;
    EXPECT_EQ(panel_->twoRows, 1);
    EXPECT_EQ(panel_->lineHeight, 17);
    EXPECT_EQ(panel_->rowByte, 9);
    EXPECT_STREQ(panel_->mainTexts[3], "T24");
    EXPECT_EQ(panel_->maxWidth, hd::kModeMinWidth);
  }
  LoadMode(6, {{10, 20}, {11, 21}, {12, 22}, {13, 23}}, -1, 0);
  ChangeTaskStateAndSettle(panel_, 6);
  texts_.texts[hd::kModeHeightTextId] = "h";
  panel_->FrameRun();
  EXPECT_EQ(panel_->keyCount, 4);
  EXPECT_EQ(panel_->twoRows, 0);
  EXPECT_EQ(panel_->lineHeight, int32_t(text_box_test::kGlyphHeight));
  // Without text box 0 (no text resource) a measured height stays.
  ReleaseHmclRootText(gHmclRoot);
  SetHmclModeLineHeight(panel_, -1);
  EXPECT_EQ(panel_->lineHeight, int32_t(text_box_test::kGlyphHeight));
  SetHmclModeLineHeight(panel_, 0);
  EXPECT_EQ(panel_->lineHeight, 0);
}

TEST_F(HmclModePanelTest, ShowAndHide) {
  // Unavailable: operation 2 with the flag, nothing started.
  panel_->availableWord = 0;
  const uint32_t entries = panel_->entries;
  panel_->Activity(1);
  EXPECT_EQ(panel_->entries, entries + 1);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseNone);
  panel_->availableWord = 1;
  panel_->shown = 0;
  // Show: the lines key open, the panel fades in.
  panel_->keyCount = 3;
  panel_->keyStep = 2;
  panel_->Activity(1);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseOpening);
  EXPECT_EQ(panel_->panelTransition, 1);
  EXPECT_EQ(panel_->fadeParam.target, hd::kModeShownA);
  // Hide of a settled panel with a current state starts no closing.
  panel_->settledState = panel_->currentState = 5;
  panel_->phase = 0;
  panel_->Activity(0);
  EXPECT_EQ(panel_->panelTransition, 1);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseNone);
  // Hide of state 0 closes, reversing the fade from where it is.
  panel_->shown = 1;
  for (int f = 0; f < 3; ++f) panel_->fadeParam.Run();
  const float reached = panel_->fadeParam.Current();
  panel_->currentState = 0;
  panel_->Activity(0);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseClosing);
  EXPECT_FLOAT_EQ(panel_->fadeParam.Current(), reached);
  EXPECT_FLOAT_EQ(panel_->fadeParam.duration, 3.0f);
}

TEST_F(HmclModePanelTest, KeysStaggerTheLinesAndStopTheRest) {
  panel_->keyCount = 3;
  panel_->keyStep = 4;
  StartHmclOpeningKeys(panel_, 10.0f);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseOpening);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel_->params[i].delay, float(4 * i)) << i;
    EXPECT_EQ(panel_->params[i].target, hd::kFadeHigh) << i;
  }
  EXPECT_EQ(panel_->params[3].target, hd::kFadeLow);
  StartHmclClosingKeys(panel_, 10.0f);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseClosing);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panel_->params[i].delay, hd::kFadeLow) << i;
  panel_->keyCount = 0;
  panel_->phase = 0;
  StartHmclOpeningKeys(panel_, 10.0f);
  for (int i = 0; i < panel_->paramCount; ++i) EXPECT_EQ(panel_->params[i].target, hd::kFadeLow) << i;
}

TEST_F(HmclModePanelTest, SlidesRestAtTheirPositionsAndAZeroRangeSlidesNothing) {
  panel_->keyCount = 2;
  panel_->panelPhase = 1;
  panel_->maxWidth = 600;
  RunHmclModePhaseB(panel_, 10.0f);
  EXPECT_EQ(panel_->moveParam.target, hd::kModeOffScreen);
  // r is 1: the start is the wide rest position itself weighed by high - 1.
  const float x2 = float(hd::kModeWideRest);
  EXPECT_FLOAT_EQ(panel_->moveParam.start, x2 + (float(hd::kModeOutWeigh) - x2) * (hd::kFadeHigh - 1.0f));
  panel_->phase = 0;
  RunHmclModePhaseA(panel_, 10.0f);
  const float x1 = std::max(float(hd::kModeRightEdge - 600), hd::kModeMinRest);
  EXPECT_FLOAT_EQ(panel_->moveParam.target, x1);
  // Layout 2 with nothing set: no slide, no division by zero.
  panel_->panelPhase = 2;
  FloatParamInitFrom(&panel_->moveParam, FloatParamDescriptor{5, 5, 5, 1, 0, 0});
  RunHmclModePhaseA(panel_, 10.0f);
  RunHmclModePhaseB(panel_, 10.0f);
  EXPECT_EQ(panel_->moveParam.start, 5.0f);
  panel_->moveTo = 100.0f;
  RunHmclModePhaseB(panel_, 10.0f);
  EXPECT_FLOAT_EQ(panel_->moveParam.target, 95.0f);
  EXPECT_FLOAT_EQ(panel_->moveParam.duration, 9.5f);
}

// Frames of the panel's own tweens: its move and its line keys.
void RunPanelFrames(HmclModePanel* panel, int frames) {
  for (int f = 0; f < frames; ++f) {
    panel->moveParam.Run();
    for (int i = 0; i < panel->paramCount; ++i) panel->params[i].Run();
  }
}

TEST_F(HmclModePanelTest, AfterItsFirstTransitionThePanelSlidesInByItsWidthAndRests) {
  panel_->keyCount = 3;
  panel_->keyStep = 2;
  panel_->maxWidth = 500;
  const float x1 = std::max(float(hd::kModeRightEdge - 500), hd::kModeMinRest);
  ASSERT_EQ(panel_->panelPhase, HmclModePanel::kLayoutAnimated);
  // The hide of a panel with no state: the closing starts and takes the width slide.
  ShowHmclModePanel(panel_, 0);
  EXPECT_EQ(panel_->panelPhase, HmclModePanel::kLayoutSlideByWidth);
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseClosing);
  // The closing over (no line was keyed), the bookkeeping opens again: the
  // lines key open and the panel comes in from off-screen.
  panel_->VisitTransition();
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseOpening);
  EXPECT_EQ(panel_->params[2].delay, 4.0f);
  EXPECT_EQ(panel_->moveParam.start, hd::kModeOffScreen);
  EXPECT_EQ(panel_->moveParam.target, x1);
  EXPECT_EQ(panel_->moveParam.duration, hd::kFadeDuration);
  const int half = int(hd::kFadeDuration) / 2;
  RunPanelFrames(panel_, half);
  EXPECT_FLOAT_EQ(panel_->moveParam.Current(), (hd::kModeOffScreen + x1) / 2.0f);
  RunPanelFrames(panel_, half);
  EXPECT_EQ(panel_->moveParam.Current(), x1);
  // The last line's key ends later; the opening ends with it and the panel rests.
  panel_->VisitTransition();
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseOpening);
  RunPanelFrames(panel_, 2 * panel_->keyStep);
  panel_->VisitTransition();
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseNone);
  RunPanelFrames(panel_, 5);
  EXPECT_EQ(panel_->moveParam.Current(), x1);
  // A show now slides in again and fades to the sliding layout's shown value.
  ShowHmclModePanel(panel_, 1);
  EXPECT_EQ(panel_->moveParam.Current(), hd::kModeOffScreen);
  EXPECT_EQ(panel_->fadeParam.target, hd::kModeShownB);
}

TEST_F(HmclModePanelTest, APanelWithItsObjectKeepsTheAnimatedLayoutAndDoesNotSlide) {
  int object = 0;
  panel_->panelObject = &object;
  panel_->keyCount = 2;
  ShowHmclModePanel(panel_, 0);
  EXPECT_EQ(panel_->panelPhase, HmclModePanel::kLayoutAnimated);
  panel_->VisitTransition();
  EXPECT_EQ(panel_->phase, HmclStateBase::kPhaseOpening);
  EXPECT_EQ(panel_->moveParam.active, 0u);
  EXPECT_EQ(panel_->fadeParam.start, hd::kModeShownA);
}

}  // namespace
