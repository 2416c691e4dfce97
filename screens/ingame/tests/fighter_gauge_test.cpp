// The fighter gauge screen over frames with FlowTest's fighters and the
// writer's layout packs: the bars' widths from the gauges with their left
// edges kept, the full bars' pulse, the level layouts and their cues, the
// step-down in highlight mode, the networked match, the draw's conditions,
// the re-layout and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/core/tests/debug_log_capture.h"
#include "engine/core/thread_heap.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "render/views/display_mode_object.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/in_game_screen.h"
#include "screens/ingame/tests/screens_test_support.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/gauge/fighter_gauge_screen.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/ingame_screens/tests/render_pass_log.h"

namespace {

namespace sd = screens_data;
using Statics = sd::ScreensStaticsLayout;

constexpr float kUnit = sd::kGaugeLayout.unit;

class FighterGaugeTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    gDisplayModeObject = &mode_;
    GetGameStatics()->SetU8(Statics::kPanelDisplayByte, 1);
    fighters_[0].engagementRole = 1;
  }
  void TearDown() override {
    DeleteFighterGaugeScreen(screen_, 1);
    gDisplayModeObject = nullptr;
    GetGameRootPart()->onlineSessionWord = 0;
    SetGlobalContextEntry(nullptr);
    ScreensTest::TearDown();
  }
  FighterGaugeScreen* Make() {
    screen_ = NewHeapObject<FighterGaugeScreen>();
    return screen_;
  }
  void Step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) {
      screen_->Update();
      screen_->Draw();
    }
  }
  void SetGauges(float g0, float g1, float g2, float g3) {
    Actor& f = fighters_[0];
    f.gauges[0] = g0;
    f.gauges[1] = g1;
    f.gauges[2] = g2;
    f.gauges[3] = g3;
  }
  // The drawn corners of a bar (bar i = element 7 + i) in the last frame.
  std::pair<float, float> DrawnSpan(int32_t bar) {
    const std::vector<RenderPassCall> calls = RenderPassCallsOf(&screen_->elements[7 + bar]);
    EXPECT_FALSE(calls.empty());
    if (calls.empty()) return {0.0f, 0.0f};
    const RenderPassCall& c = calls.back();
    float lo = c.corners[0].x, hi = c.corners[0].x;
    for (const Vector4& v : c.corners) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
    }
    return {lo, hi};
  }
  int32_t DrawnAlpha(const AnchoredQuad* quad) {
    const std::vector<RenderPassCall> calls = RenderPassCallsOf(quad);
    return calls.empty() ? -1 : calls.back().colour[3];
  }
  uint32_t Started(uint32_t cue) const {
    return uint32_t(std::count(cues_.queries.begin(), cues_.queries.end(), cue));
  }
  // A level raised by the match: its trigger for one frame, then the level
  // layout plays to its end.
  void RaiseLevel(int32_t level) {
    fighters_[0].gaugeLevel = level;
    fighters_[0].gaugeLevelTrigger = 1;
    Step();
    fighters_[0].gaugeLevelTrigger = 0;
    Step(12);
  }

  DisplayMode mode_{{1.0f, 1.0f}, {0.0f, 0.0f}, 0, 0, 0, 0};
  FighterGaugeScreen* screen_ = nullptr;
};

TEST_F(FighterGaugeTest, ConstructionLeavesTheHeapAndTheDisplayWordAsTheyWere) {
  SetThreadHeap(3);
  ASSERT_NE(Make(), nullptr);
  EXPECT_EQ(GetThreadHeap(), 3u);
  EXPECT_EQ(mode_.offsetEnable, 0u);
  EXPECT_EQ(screen_->playingLevel, 0);
  EXPECT_EQ(screen_->cueHandle, sd::kGaugeNoCue);
  EXPECT_EQ(screen_->pulsePhase, sd::kZeroConstant);
  EXPECT_EQ(screen_->highlightPhase, sd::kZeroConstant);
  EXPECT_EQ(screen_->pulseStep, sd::kGaugeStep);
  EXPECT_EQ(screen_->highlightStep, sd::kGaugeStep);
  // Its items live on the screen heap.
  EXPECT_EQ(int64_t(HeapIndexOfBlock(screen_->labels[0])), int64_t(ScreenHeapIndex()));
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_NE(screen_->levelObjects[i], nullptr);
    EXPECT_EQ(screen_->levelObjects[i]->layoutId, 4 * i);
    EXPECT_EQ(screen_->levelObjects[i]->instance.loop, 0u);
    EXPECT_EQ(LayoutIdOf(screen_->levelObjects[i]), sd::kGaugeLevelLayoutId);
  }
  EXPECT_EQ(LayoutIdOf(screen_->loopObject), sd::kGaugeLoopLayoutId);
  EXPECT_EQ(screen_->loopObject->instance.loop, 1u);
  EXPECT_EQ(LayoutIdOf(screen_->extraObject), sd::kGaugeExtraLayoutId);
  EXPECT_EQ(screen_->extraObject->instance.loop, 0u);
  SetThreadHeap(0);
}

TEST_F(FighterGaugeTest, BarsShowTheirGaugesFromAFixedLeftEdge) {
  ASSERT_NE(Make(), nullptr);
  // Bars 0..3 show gauges 3, 2, 0, 1.
  SetGauges(0.0f, 0.25f, 0.5f, 0.75f);
  ClearRenderPassCalls();
  Step();
  float left[4], width[4];
  for (int32_t i = 0; i < 4; ++i) {
    const auto [lo, hi] = DrawnSpan(i);
    left[i] = lo;
    width[i] = hi - lo;
  }
  const float expected[4] = {0.75f, 0.5f, 0.0f, 0.25f};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(width[i], 2.0f * expected[i] * sd::kGaugeLayout.halfSizes[7 + i][0]) << i;
    EXPECT_FLOAT_EQ(left[i], sd::kGaugeLayout.places[7 + i][0] + sd::kGaugeLayout.placeOffset[0]) << i;
    // The texture shows the part up to the gauge.
    EXPECT_EQ(screen_->elements[7 + i].secondUv[0], expected[i]) << i;
  }
  SetGauges(0.9f, 0.1f, 0.0f, 0.3f);
  ClearRenderPassCalls();
  Step();
  for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(DrawnSpan(i).first, left[i]) << i;
  EXPECT_FLOAT_EQ(DrawnSpan(2).second - DrawnSpan(2).first, 2.0f * 0.9f * sd::kGaugeLayout.halfSizes[9][0]);
}

TEST_F(FighterGaugeTest, FullBarsPulseAndHideTheirLabels) {
  ASSERT_NE(Make(), nullptr);
  // Gauge 3 (bar 0) full, gauge 2 (bar 1) just below.
  SetGauges(0.5f, 0.5f, kUnit - 0.001f, kUnit);
  std::vector<int32_t> alphas;
  for (int32_t f = 0; f < 70; ++f) {
    ClearRenderPassCalls();
    Step();
    ASSERT_GE(screen_->pulsePhase, sd::kZeroConstant);
    ASSERT_LE(screen_->pulsePhase, kUnit);
    alphas.push_back(DrawnAlpha(&screen_->elements[7]));
    ASSERT_EQ(screen_->labels[0]->colour[3], 0);
    ASSERT_EQ(screen_->labels[1]->colour[3], sd::kGaugeLabelShownAlpha);
    ASSERT_EQ(DrawnAlpha(&screen_->elements[8]), sd::kGaugeBarColours[1][3]);
  }
  // From A0 up to A0 + A1 and back.
  EXPECT_EQ(alphas.front(), int32_t(sd::kGaugeBarAlphaBase));
  EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()),
            int32_t(sd::kGaugeBarAlphaBase + sd::kGaugeBarAlphaSwing));
  EXPECT_LT(alphas[60], alphas[30]);
  // A full bar's scale follows its pulse; once below full it keeps the
  // last one.
  const float kept = screen_->elements[7].scale.y;
  EXPECT_GT(kept, sd::kGaugeLayout.scaleY);
  fighters_[0].gauges[3] = 0.5f;
  Step(3);
  EXPECT_EQ(screen_->elements[7].scale.y, kept);
}

TEST_F(FighterGaugeTest, TheLevelTriggerPlaysTheLevelLayoutWithItsCue) {
  ASSERT_NE(Make(), nullptr);
  fighters_[0].gaugeLevel = 2;
  fighters_[0].gaugeLevelTrigger = 1;
  Step();
  EXPECT_EQ(screen_->levelObjects[1]->layoutId, 5);
  EXPECT_EQ(screen_->playingLevel, 2);
  EXPECT_EQ(fighters_[0].gaugeLevelBusy, 1);
  EXPECT_EQ(Started(sd::kGaugeLevelCue), 1u);
  EXPECT_EQ(screen_->cueHandle, 0u);
  // While the trigger stays up the layout is loaded again every frame: it
  // never ends.
  Step(20);
  EXPECT_EQ(fighters_[0].gaugeLevelBusy, 1);
  EXPECT_EQ(LayoutEnded(screen_->levelObjects[1]), 0u);
  EXPECT_EQ(Started(sd::kGaugeLevelCue), 1u);  // one cue while it runs
  fighters_[0].gaugeLevelTrigger = 0;
  Step(12);
  EXPECT_EQ(LayoutEnded(screen_->levelObjects[1]), 1u);
  EXPECT_EQ(fighters_[0].gaugeLevelBusy, 0);
  // The held level's layout has ended: its cue is stopped, and started
  // again while the level is held.
  ASSERT_FALSE(cues_.stops.empty());
  EXPECT_EQ(cues_.stops[0], (std::pair<uint32_t, uint32_t>{0, 1}));
  EXPECT_EQ(fighters_[0].gaugeHighlightMode, 0);
}

TEST_F(FighterGaugeTest, HighlightModeStepsTheLevelsDownToNormalMode) {
  ASSERT_NE(Make(), nullptr);
  for (int32_t level = 1; level <= 3; ++level) RaiseLevel(level);
  ASSERT_EQ(screen_->playingLevel, 3);
  cues_ = RecordingCueService{};
  fighters_[0].gaugeHighlightMode = 1;
  fighters_[0].gaugeHighlightIndex = 0;  // gauge 0: bar 2, frame element 4, label 2
  std::vector<int32_t> levels;
  std::vector<int32_t> layouts;
  for (int32_t f = 0; f < 200 && fighters_[0].gaugeHighlightMode != 0; ++f) {
    ClearRenderPassCalls();
    Step();
    if (levels.empty() || levels.back() != screen_->playingLevel) levels.push_back(screen_->playingLevel);
    const int32_t L = screen_->playingLevel;
    if (L > 0) {
      const int32_t id = screen_->levelObjects[L - 1]->layoutId;
      if (layouts.empty() || layouts.back() != id) layouts.push_back(id);
    }
    if (f == 5) {
      // The highlighted set in its blended colour; the other labels hidden,
      // every bar at half alpha.
      EXPECT_EQ(screen_->labels[0]->colour[3], 0);
      EXPECT_GT(screen_->labels[2]->colour[3], 0);
      EXPECT_EQ(DrawnAlpha(&screen_->elements[7]), sd::kGaugeHighlightBarAlpha);
      EXPECT_EQ(DrawnAlpha(&screen_->elements[8]), sd::kGaugeHighlightBarAlpha);
      // The highlighted bar takes the blended record, its alpha the bar's own.
      EXPECT_EQ(DrawnAlpha(&screen_->elements[9]), sd::kGaugeBarColours[2][3]);
      EXPECT_GT(screen_->elements[9].colour[0], sd::kGaugeBarColours[2][0]);  // towards the highlight
      EXPECT_EQ(screen_->elements[9].colour[0], screen_->elements[4].colour[0]);
      EXPECT_EQ(screen_->loopObject->drawFlag, 0u);
    }
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{3, 2, 1, 0}));
  EXPECT_EQ(layouts, (std::vector<int32_t>{10, 5, 6, 1, 2}));
  EXPECT_EQ(Started(sd::kGaugeStepDownCue), 3u);
  EXPECT_EQ(fighters_[0].gaugeHighlightMode, 0);
  EXPECT_EQ(fighters_[0].gaugeLevelTrigger, 0);
}

TEST_F(FighterGaugeTest, AHighlightIndexOfNoGaugeBlendsNothing) {
  ASSERT_NE(Make(), nullptr);
  RaiseLevel(1);
  fighters_[0].gaugeHighlightMode = 1;
  fighters_[0].gaugeHighlightIndex = 4;
  Step(3);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(screen_->labels[i]->colour[3], 0) << i;
    EXPECT_EQ(screen_->elements[7 + i].colour[3], sd::kGaugeHighlightBarAlpha) << i;
    EXPECT_EQ(screen_->elements[7 + i].colour[0], sd::kGaugeBarColours[i][0]) << i;
  }
}

TEST_F(FighterGaugeTest, NetworkedOnlyTheGaugeOwnersConsoleDrawsAndCues) {
  online_test::InstalledLobby table;
  GetGameRootPart()->onlineSessionWord = 1;
  SetGlobalContextEntry(&table.lobby);
  fighters_[0].engagementRole = 0;
  fighters_[1].engagementRole = 1;
  fighters_[1].gaugeLevel = 1;
  fighters_[1].gauges[3] = 0.6f;
  struct Case {
    uint32_t side;
    bool drawn;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{9, false}}) {
    SCOPED_TRACE(c.side);
    DeleteFighterGaugeScreen(screen_, 1);
    cues_ = RecordingCueService{};
    table.lobby.localUserSlot = c.side;  // 9: outside 0..8, side 0
    ASSERT_NE(Make(), nullptr);
    ClearRenderPassCalls();
    Step();
    EXPECT_EQ(RenderPassCalls().empty(), !c.drawn);
    EXPECT_EQ(Started(sd::kGaugeLevelCue), c.drawn ? 1u : 0u);
    // Still updated: fighter 1's gauges are the ones shown.
    EXPECT_EQ(screen_->elements[7].secondUv[0], fighters_[1].gauges[3]);
  }
  // Not networked: drawn whatever the words.
  GetGameRootPart()->onlineSessionWord = 0;
  table.lobby.localUserSlot = 0;
  ClearRenderPassCalls();
  Step();
  EXPECT_FALSE(RenderPassCalls().empty());
  // Without the panel byte nothing.
  GetGameStatics()->SetU8(Statics::kPanelDisplayByte, 0);
  ClearRenderPassCalls();
  Step();
  EXPECT_TRUE(RenderPassCalls().empty());
}

TEST_F(FighterGaugeTest, ARelayoutRewindsTheLevelsButKeepsTheCueAndThePulse) {
  ASSERT_NE(Make(), nullptr);
  SetGauges(0.0f, 0.0f, 0.0f, kUnit);
  for (int32_t level = 1; level <= 3; ++level) RaiseLevel(level);
  fighters_[0].gaugeLevelTrigger = 1;
  Step();
  ASSERT_EQ(screen_->playingLevel, 3);
  const uint32_t cue = screen_->cueHandle;
  ASSERT_NE(cue, sd::kGaugeNoCue);
  const float phase = screen_->pulsePhase;
  RelayoutFighterGaugeScreen(screen_);
  EXPECT_EQ(screen_->playingLevel, 0);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(screen_->levelObjects[i]->layoutId, 4 * i);
  EXPECT_EQ(screen_->cueHandle, cue);
  EXPECT_EQ(screen_->pulsePhase, phase);
  EXPECT_EQ(screen_->extraObject->instance.loop, 1u);  // after a re-layout it loops
  EXPECT_EQ(screen_->elements[7].scale.y, sd::kGaugeLayout.scaleY);
}

TEST_F(FighterGaugeTest, TheTeardownStopsARunningCue) {
  ASSERT_NE(Make(), nullptr);
  fighters_[0].gaugeLevel = 1;
  Step();
  ASSERT_EQ(screen_->cueHandle, 0u);
  DeleteFighterGaugeScreen(screen_, 1);
  screen_ = nullptr;
  ASSERT_EQ(cues_.stops.size(), 1u);
  EXPECT_EQ(cues_.stops[0], (std::pair<uint32_t, uint32_t>{0, 1}));
}

TEST_F(FighterGaugeTest, TheFlowLinksItIntoItsTreeAndWalksIt) {
  ShowNodeScreen(flow_);
  FighterGaugeScreen* node = flow_->nodeScreen;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->layer, 2u);
  EXPECT_EQ(node->orderKey, 102);
  EXPECT_EQ(node->owner, flow_->displayRoot);
  fighters_[0].gauges[2] = 0.5f;  // bar 1
  ClearRenderPassCalls();
  Frame();
  EXPECT_EQ(node->elements[8].secondUv[0], 0.5f);
  DeleteNodeScreen(flow_);
  EXPECT_EQ(flow_->nodeScreen, nullptr);
}

// The engagement's panel is the gauge screen: opened, it hangs in the
// flow's tree and shows the gauges of the fighter whose engagement role is
// 1 (the initiator, here the second fighter); a second engagement's panel
// replaces it; closed, it goes. Each opening and closing is in the debug
// log; a close without a screen, or without a flow, does nothing.
TEST_F(FighterGaugeTest, TheEngagementsPanelIsTheGaugeScreenOfItsInitiator) {
  engine_test::DebugLogCapture log;
  fighters_[0].engagementRole = 2;
  fighters_[1].engagementRole = 1;
  fighters_[0].gauges[3] = 0.25f;
  fighters_[1].gauges[3] = 0.75f;  // bar 0
  OpenFlowPanel(flow_);
  FighterGaugeScreen* first = flow_->nodeScreen;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->owner, flow_->displayRoot);
  EXPECT_EQ(first->orderKey, 102);
  ClearRenderPassCalls();
  Frame();
  EXPECT_EQ(first->elements[7].secondUv[0], 0.75f);
  EXPECT_FALSE(RenderPassCallsOf(&first->elements[7]).empty());

  OpenFlowPanel(flow_);
  ASSERT_NE(flow_->nodeScreen, nullptr);
  EXPECT_EQ(flow_->nodeScreen->owner, flow_->displayRoot);
  EXPECT_EQ(flow_->nodeScreen->nextSibling, nullptr);  // the one before is gone from the tree
  CloseFlowPanel(flow_);
  EXPECT_EQ(flow_->nodeScreen, nullptr);
  ClearRenderPassCalls();
  Frame();
  // Nothing in the bars' colours is drawn any more.
  const std::vector<RenderPassCall> after = RenderPassCalls();
  const auto barColoured = [](const RenderPassCall& c) {
    for (const auto& colour : sd::kGaugeBarColours)
      if (std::equal(colour, colour + 3, c.colour)) return true;
    return false;
  };
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), barColoured));
  CloseFlowPanel(flow_);
  CloseFlowPanel(nullptr);
  OpenFlowPanel(nullptr);
  EXPECT_EQ(log.LinesStartingWith(LOGLINE_GAUGE_SCREEN_OPENED).size(), 2u) << log.Text();
  EXPECT_EQ(log.LinesStartingWith(LOGLINE_GAUGE_SCREEN_CLOSED).size(), 1u) << log.Text();
}

TEST_F(FighterGaugeTest, WithoutLayoutsOrStylesTheScreenStillRuns) {
  ReleaseTestScene();
  ASSERT_NE(Make(), nullptr);
  EXPECT_EQ(screen_->levelObjects[0], nullptr);
  fighters_[0].gaugeLevel = 2;
  fighters_[0].gaugeLevelTrigger = 1;
  Step();
  fighters_[0].gaugeHighlightMode = 1;
  Step(3);
  EXPECT_EQ(fighters_[0].gaugeHighlightMode, 0);  // a level without its layout steps down at once
  RelayoutFighterGaugeScreen(screen_);
}

}  // namespace
