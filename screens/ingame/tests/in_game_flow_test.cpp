#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/root_parts.h"
#include "match/events/task_blur.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/in_game_screen.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/display_layers.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "screens/ingame_screens/round_clock.h"

namespace {

using InGameFlow = FlowTest;

// The render-context words the flow's drawing saves and restores: blending,
// blend mode, depth test and sampler 0's filter, read back through the
// render interface.
struct FlowContextWords {
  uint32_t blend, blendMode, depth, filter0;
  bool operator==(const FlowContextWords&) const = default;
};

void PrintTo(const FlowContextWords& w, std::ostream* os) {
  *os << "{" << w.blend << "," << w.blendMode << "," << w.depth << "," << w.filter0 << "}";
}

FlowContextWords ReadFlowContextWords() {
  RenderInterface* ri = gRenderInterface;
  return {AlphaBlendEnable(ri), BlendMode(ri), DepthEnable(ri), PixelSamplerFilter(ri, 0)};
}

// A HUD node that notes the words in force while it draws.
class ContextProbeNode : public DisplayNode {
 public:
  void Draw() override { seen.push_back(ReadFlowContextWords()); }
  std::vector<FlowContextWords> seen;
};

TEST_F(InGameFlow, ConstructionAndResetLeaveTheFightStateWithTheHudBuilt) {
  EXPECT_EQ(InGameFlowHolder, flow_);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
  EXPECT_EQ(flow_->overlayControllerMode, kOverlayControllerModeDefault);
  EXPECT_EQ(flow_->lostController, -1);
  EXPECT_EQ(flow_->lossCheckEnable, 1u);
  EXPECT_EQ(flow_->startedFlag, 1u);
  EXPECT_EQ(flow_->updateMask, kUpdateMaskStart);
  EXPECT_NE(FlowListenerHandle, nullptr);
  ASSERT_NE(flow_->displayRoot, nullptr);
  ASSERT_NE(flow_->timerDisplay, nullptr);
  ASSERT_NE(flow_->fighterPanels[0], nullptr);
  ASSERT_NE(flow_->fighterPanels[1], nullptr);
  ASSERT_NE(flow_->pauseMenu, nullptr);
  EXPECT_EQ(flow_->announcer->capacity, 1u);
  // The HUD objects live on the screen heap, under the root in key order.
  EXPECT_EQ(HeapIndexOfBlock(flow_->timerDisplay), static_cast<uint32_t>(ScreenHeapIndex()));
  EXPECT_EQ(flow_->displayRoot->firstChild, flow_->fighterPanels[0]);
  EXPECT_EQ(flow_->fighterPanels[0]->nextSibling, flow_->fighterPanels[1]);
  EXPECT_EQ(flow_->fighterPanels[1]->nextSibling, flow_->timerDisplay);
  // The panels start unbound and hidden; the first panel check binds them.
  EXPECT_EQ(flow_->fighterPanels[0]->fighter, nullptr);
  Frame();
  EXPECT_EQ(flow_->actorCount, 2u);
  EXPECT_EQ(flow_->fighterPanels[0]->fighter, &fighters_[0]);
  EXPECT_EQ(flow_->fighterPanels[1]->fighter, &fighters_[1]);
  EXPECT_EQ(flow_->fighterPanels[1]->drawFlag, 1u);
  EXPECT_EQ(flow_->sideFlags[1], 1u);
  EXPECT_EQ(flow_->controllerSlotFlags[0], 1u);
  EXPECT_EQ(flow_->controllerSlotFlags[1], 1u);
}

TEST_F(InGameFlow, TheGameModeAndPauseLockGateTheWholeUpdate) {
  struct Case {
    uint32_t mode;
    uint32_t hold;
    bool runs;
  };
  const Case cases[] = {{1, 0, true},  {5, 0, true},  {6, 0, true},  {6, 1, false}, {1, 1, true},
                        {0, 0, false}, {2, 0, false}, {7, 0, false}, {5, 1, true}};
  for (const Case& c : cases) {
    GameModeWord = c.mode;
    MatchHoldWord = c.hold;
    const uint32_t watched = flow_->watchCounter;
    MatchClockFrames = 600;
    Frame();
    if (!c.runs) {
      EXPECT_EQ(flow_->watchCounter, watched) << "mode " << c.mode;
    }
    EXPECT_EQ(flow_->timerDisplay->secondsShown, c.runs ? 591 : 601) << "mode " << c.mode;
    flow_->timerDisplay->secondsShown = 601;
  }
}

TEST_F(InGameFlow, NothingRunsBeforeTheStart) {
  InGameFlowTeardown(flow_);
  EXPECT_EQ(flow_->startedFlag, 0u);
  EXPECT_EQ(flow_->displayRoot, nullptr);
  EXPECT_EQ(flow_->pauseMenu, nullptr);
  const uint32_t watched = flow_->watchCounter;
  Frame();
  EXPECT_EQ(flow_->watchCounter, watched);
}

TEST_F(InGameFlow, DrawMaskFollowsBlurHudAndExtraLayer) {
  TaskBLUR blur;
  struct Case {
    bool blurTask;
    bool blurComponent;
    uint32_t hud;
    uint32_t option;
    uint32_t mask;
  };
  const Case cases[] = {{false, false, 0, 0, 18}, {false, false, 1, 0, 22}, {false, false, 1, 1, 30},
                        {true, true, 1, 1, 16},   {true, true, 0, 0, 16},   {true, false, 1, 0, 22},
                        {true, false, 0, 1, 18}};
  for (const Case& c : cases) {
    SceneTaskList = c.blurTask ? &blur : nullptr;
    blur.payload = c.blurComponent ? &blur : nullptr;
    flow_->hudFlag = c.hud;
    // The extra layer is decided at the first update after a start.
    flow_->firstUpdateFlag = 0;
    root_->slotTable.slots[0][3].SetU8(FlowRootSlotLayout::kParticipantByte, 0);
    GetGameStatics()->SetU8(FlowStaticsLayout::kParticipantOptions + 0, static_cast<uint8_t>(c.option));
    Frame();
    EXPECT_EQ(flow_->drawMask, c.mask) << c.blurTask << c.blurComponent << c.hud << c.option;
  }
}

TEST_F(InGameFlow, ExtraLayerInLocalOnlyModeFollowsTheLocalParticipant) {
  root_->lastPart.onlineSessionWord = 1;
  struct Case {
    int32_t participant;
    uint8_t option;
    uint32_t flag;
  };
  const Case cases[] = {{2, 0, 0}, {2, 1, 1}, {-1, 0, 1}, {6, 0, 1}, {5, 1, 1}};
  for (const Case& c : cases) {
    root_->head.words[0] = static_cast<uint32_t>(c.participant);
    *GetGameStatics() = GameStatics{};
    if (c.participant >= 0 && c.participant < 6) {
      GetGameStatics()->SetU8(FlowStaticsLayout::kParticipantOptions + c.participant, c.option);
    }
    DecideExtraLayer(flow_);
    EXPECT_EQ(flow_->extraLayerFlag, c.flag) << c.participant;
  }
}

TEST_F(InGameFlow, TimerCountsDownFrom601ToZeroAndStays) {
  struct Case {
    uint8_t length;
    uint32_t rate;
    uint32_t clock;
    uint32_t value;
  };
  const Case cases[] = {{0, 60, 0, 601},   {0, 60, 59, 600},  {0, 60, 60, 600}, {0, 60, 36059, 0},
                        {0, 60, 36060, 0}, {0, 60, 99999, 0}, {3, 50, 0, 181},  {0, 0, 0, 0},
                        {0, 25, 25, 601},  {0, 25, 85, 599}};
  for (const Case& c : cases) {
    GetGameStatics()->SetU8(FlowStaticsLayout::kFightLengthByte, c.length);
    gDisplayTiming.frameRate = c.rate;
    MatchClockFrames = c.clock;
    UpdateTimerDisplay(flow_);
    EXPECT_EQ(flow_->timerDisplay->secondsShown, int32_t(c.value))
        << int(c.length) << " " << c.rate << " " << c.clock;
  }
  gDisplayTiming.frameRate = 60;
}

TEST_F(InGameFlow, HideFlowPanelsSwitchesTheTimerAndBothPanels) {
  HideFlowPanels(flow_, 1);
  EXPECT_EQ(flow_->timerDisplay->drawFlag, 0u);
  EXPECT_EQ(flow_->fighterPanels[0]->drawFlag, 0u);
  EXPECT_EQ(flow_->fighterPanels[1]->drawFlag, 0u);
  HideFlowPanels(flow_, 0);
  EXPECT_EQ(flow_->timerDisplay->drawFlag, 1u);
  EXPECT_EQ(flow_->fighterPanels[0]->drawFlag, 1u);
  EXPECT_EQ(flow_->fighterPanels[1]->drawFlag, 1u);
}

TEST_F(InGameFlow, HudDrawsTheLayersOfTheMaskAndTheAnnouncerOnlyWithTheDetailSwitch) {
  Frame();
  FighterGaugePanel* panel = flow_->fighterPanels[0];
  AnnounceNumber(2, 0);
  ShowStatusBanner(flow_->statusBanner, 1);
  Ag2dScreenLayout* announcement = flow_->announcer->entries[0].element;
  Ag2dScreenLayout* banner = flow_->statusBanner->objects[3];
  ASSERT_NE(announcement, nullptr);
  ASSERT_NE(banner, nullptr);
  const uint32_t drawn = panel->draws;
  ClearRenderPassCalls();
  Frame();
  EXPECT_EQ(panel->draws, drawn + 1);
  EXPECT_EQ(LayoutDraws(announcement), 0u);
  GetGameStatics()->SetU8(FlowStaticsLayout::kDetailSwitch, 1);
  Frame();
  EXPECT_EQ(LayoutDraws(announcement), 2u);  // the layout's two quads
  EXPECT_EQ(LayoutDraws(banner), 2u);
  // Without the HUD flag layer 2 is not drawn.
  SetInGameFlowActive(flow_, 0);
  flow_->hudFlag = 0;
  InGameFlowUpdate(flow_);
  EXPECT_EQ(flow_->drawMask, kDrawMaskNoHud);
  const uint32_t before = panel->draws;
  DrawInGameFlow(flow_);
  EXPECT_EQ(panel->draws, before);
}

// The in-game screen's three words, which the match flow's steps set, are
// the flow's step and draw switches and its HUD flag: 0 stops the flow and
// its drawing (the panels keep their own draw flags), 1 runs it again and
// the drawing reaches the HUD.
TEST_F(InGameFlow, TheInGameScreensThreeWordsSwitchTheFlowsStepDrawingAndHud) {
  Frame();
  FighterGaugePanel* panel = flow_->fighterPanels[0];
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->drawFlag, 1u);
  for (uint32_t value : {0u, 1u, 0u}) {
    SCOPED_TRACE(value);
    SetInGameFlowActive(InGameScreenInstance, value);
    EXPECT_EQ(static_cast<FrameHandler*>(flow_)->enabled.load(), value);
    EXPECT_EQ(static_cast<JobHandler*>(flow_)->enabled.load(), value);
    EXPECT_EQ(flow_->hudFlag, value);
    EXPECT_EQ(panel->drawFlag, 1u);
  }
  SetInGameFlowActive(InGameScreenInstance, 1);
  InGameFlowUpdate(flow_);
  const uint32_t before = panel->draws;
  static_cast<JobHandler*>(flow_)->Run();
  EXPECT_EQ(panel->draws, before + 1);
  SetInGameFlowActive(nullptr, 0);  // no screen: nothing
}

TEST_F(InGameFlow, DrawingSetsTheTwoDStatesAndGivesTheCallersStatesBack) {
  RenderContext context;
  SetThreadRenderContext(nullptr, &context);
  RenderInterface* ri = gRenderInterface;
  // The caller's states: no blending, blend mode 3, depth test on, sampler
  // 0 filtered with mode 1.
  SetAlphaBlendEnable(ri, 0);
  SetBlendMode(ri, 3);
  SetDepthEnable(ri, 1);
  SetPixelSamplerFilter(ri, 0, 1);
  const FlowContextWords caller = ReadFlowContextWords();
  ASSERT_EQ(caller, (FlowContextWords{0, 3, 1, 1}));
  auto* probe = NewHeapObject<ContextProbeNode>();  // the root deletes it
  ASSERT_NE(probe, nullptr);
  probe->layer = 1;
  InsertDisplayNode(flow_->displayRoot, probe);
  struct Case {
    int32_t state;
    size_t draws;
  };
  // The fight state draws the HUD; the finished code draws nothing; both
  // hand the caller's states back.
  const Case cases[] = {{kFlowFight, 1}, {kFlowFinished, 0}};
  for (const Case& c : cases) {
    probe->seen.clear();
    InGameFlowUpdate(flow_);
    flow_->stateCode = c.state;
    DrawInGameFlow(flow_);
    ASSERT_EQ(probe->seen.size(), c.draws) << c.state;
    // While the flow draws: blending on, blend mode 0, no depth test; the
    // sampler is left as the caller had it.
    if (c.draws != 0) {
      EXPECT_EQ(probe->seen[0], (FlowContextWords{1, 0, 0, 1})) << c.state;
    }
    EXPECT_EQ(ReadFlowContextWords(), caller) << c.state;
  }
  SetThreadRenderContext(nullptr, nullptr);
}

TEST_F(InGameFlow, PauseButtonOpensTheMenuAndItsOutcomesMoveTheFlow) {
  Frame();
  buttons_[1].pausePressed = 1;
  Frame();
  buttons_[1].pausePressed = 0;
  ASSERT_EQ(flow_->stateCode, kFlowPause);
  PauseMenuController* menu = flow_->pauseMenu;
  ASSERT_NE(menu->activeMenu, nullptr);  // the pause menu, opening
  EXPECT_EQ(menu->state, 1);
  EXPECT_EQ(menu->ownerCode, 1);
  EXPECT_EQ(menu->flowWordA, 1);  // controller 1 maps to group 1, index 0
  EXPECT_EQ(menu->flowWordB, 0);
  EXPECT_EQ(menu->allRows, 0u);
  EXPECT_EQ(menu->flowWordC, 1u);
  struct Case {
    uint32_t outcome;
    int32_t state;
    uint32_t exitWord;
    int32_t pauseRequest;  // the game pause request posted, -1 none
  };
  // Open (its menu not finished) stays paused; closing resumes in the same
  // update and ends the game pause; the exits finish or quit, and end the
  // game pause so that the fight that ends the match runs on.
  const Case cases[] = {{2, kFlowPause, 1, -1},
                        {3, kFlowFight, 1, 0},
                        {4, kFlowFight, 1, -1},
                        {5, kFlowFinished, 0, 0},
                        {6, kFlowQuit, 0, 0}};
  for (const Case& c : cases) {
    flow_->stateCode = kFlowPause;
    PauseExitWord = 1;
    GlobalA = -1;
    menu->state = int32_t(c.outcome);
    Frame();
    EXPECT_EQ(flow_->stateCode, c.state) << c.outcome;
    EXPECT_EQ(PauseExitWord, c.exitWord) << c.outcome;
    EXPECT_EQ(GlobalA, c.pauseRequest) << c.outcome;
    menu->state = 0;
  }
  // The finished codes freeze the flow: no step, no drawing.
  flow_->stateCode = kFlowFinished;
  ASSERT_NE(menu->activeMenu, nullptr);
  menu->activeMenu->state = 1;  // an opening menu's progress moves with each update
  const float progress = menu->activeMenu->opacity;
  Frames(3);
  EXPECT_EQ(menu->activeMenu->opacity, progress);
  EXPECT_EQ(flow_->stateCode, kFlowFinished);
}

TEST_F(InGameFlow, PauseIsRefusedWhileBlocked) {
  Frame();
  struct Case {
    const char* what;
    void (*set)(FlowTest*);
  };
  const Case cases[] = {
      {"pause not allowed", [](FlowTest*) { FightActiveWord = 0; }},
      {"pause lock", [](FlowTest*) { MatchHoldWord = 1; }},
      {"pause block", [](FlowTest*) { GetGameStatics()->SetU32(FlowStaticsLayout::kPauseBlockWord, 1); }},
      {"suspended", [](FlowTest*) { GetGameStatics()->SetU32(FlowStaticsLayout::kNextSequenceCode, 8); }},
      {"replay", [](FlowTest*) { GameModeWord = kFlowModeReplay; }},
      {"online", [](FlowTest*) { GameModeWord = kFlowModeOnline; }},
  };
  for (const Case& c : cases) {
    c.set(this);
    buttons_[0].pausePressed = 1;
    Frame();
    EXPECT_EQ(flow_->stateCode, kFlowFight) << c.what;
    buttons_[0].pausePressed = 0;
    FightActiveWord = 1;
    MatchHoldWord = 0;
    *GetGameStatics() = GameStatics{};
    GameModeWord = kFlowModeFight;
  }
}

TEST_F(InGameFlow, ComputerFightersPauseOnlyThroughTheFirstPresentController) {
  fighters_[0].computerControlled = 1;
  fighters_[1].computerControlled = 1;
  Frame();
  EXPECT_EQ(AllFlowActorsAutomatic(flow_), 1u);
  EXPECT_EQ(PauseControllerFor(flow_, 0), 0);
  EXPECT_EQ(PauseControllerFor(flow_, 1), -1);
  Presence(0) = 0;
  EXPECT_EQ(FirstActiveRootSlot(), 1);
  EXPECT_EQ(PauseControllerFor(flow_, 0), -1);
  EXPECT_EQ(PauseControllerFor(flow_, 1), 1);
  // The local participant's controller wins when it is present.
  Presence(0) = 1;
  Presence(3) = 1;
  root_->head.words[0] = 3;
  EXPECT_EQ(PauseControllerFor(flow_, 0), 3);
  // Local-only: only the local participant's controller pauses.
  root_->lastPart.onlineSessionWord = 1;
  fighters_[0].computerControlled = 0;
  fighters_[1].computerControlled = 0;
  EXPECT_EQ(PauseControllerFor(flow_, 0), -1);
  root_->head.words[0] = 0;
  EXPECT_EQ(PauseControllerFor(flow_, 0), 0);
  EXPECT_EQ(PauseControllerFor(flow_, 1), -1);
  // And opening through the loss path does nothing at all.
  EXPECT_EQ(OpenFlowOverlay(flow_, 0, 0, 0), 1u);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
}

TEST_F(InGameFlow, ALostControllerOpensThePauseMenuForItsFighter) {
  Frame();
  pads_[1].status = 0;
  Frame();
  EXPECT_EQ(flow_->watchRecord.status[1], 0u);
  EXPECT_EQ(ControllerWatchOk(&flow_->watchRecord), 0u);
  ASSERT_EQ(flow_->stateCode, kFlowPause);
  EXPECT_EQ(flow_->pauseMenu->ownerCode, 1);
  EXPECT_EQ(flow_->systemUiPauseFlag, 0u);
  // It answers again: the record follows at once.
  pads_[1].status = 1;
  Frame();
  EXPECT_EQ(flow_->watchRecord.status[1], 1u);
}

TEST_F(InGameFlow, ALostControllerIsIgnoredInReplayOnlineOrUnderThePauseLock) {
  Frame();
  pads_[1].status = 0;
  for (uint32_t mode : {kFlowModeReplay, kFlowModeOnline}) {
    GameModeWord = mode;
    Frame();
    EXPECT_EQ(flow_->stateCode, kFlowFight) << mode;
  }
  GameModeWord = kFlowModeFight;
  MatchHoldWord = 1;
  Frame();
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->lostController, -1);
}

TEST_F(InGameFlow, ControllerIndexesOutsideTheEightWordsAreNoLoss) {
  Frame();
  fighters_[1].controllerWord = 9;
  fighters_[1].playerWord = 9;
  pads_[0].status = 0;
  flow_->watchRecord.status[0] = 0;
  // Fighter 0 now pauses for controller 0; fighter 1's index reads nothing.
  fighters_[0].controllerWord = 12;
  EXPECT_EQ(CheckControllerLoss(flow_), 0u);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
}

TEST_F(InGameFlow, MapPadIndexFollowsTheGroupWord) {
  struct Case {
    uint32_t group0;
    int32_t c;
    int32_t flag;
    int32_t index;
  };
  const Case cases[] = {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 3, 1, 2}, {0, -1, 0, -1},
                        {1, 0, 0, 0}, {1, 3, 0, 3}, {1, 4, 1, 0}, {1, 7, 1, 3}};
  for (const Case& c : cases) {
    GroupWord(0) = c.group0;
    int32_t flag = -9;
    int32_t index = -9;
    MapPadIndex(flow_, c.c, &flag, &index);
    EXPECT_EQ(flag, c.flag) << c.group0 << " " << c.c;
    EXPECT_EQ(index, c.index) << c.group0 << " " << c.c;
  }
}

TEST_F(InGameFlow, WatchRecordRequiresTheActiveGroups) {
  ControllerWatchRecord record{};
  for (uint32_t& s : record.status) s = 1;
  EXPECT_EQ(ControllerWatchOk(&record), 1u);
  GroupWord(1) = 1;
  EXPECT_EQ(ControllerWatchOk(&record), 0u);
  record.groupWords[1] = 1;
  EXPECT_EQ(ControllerWatchOk(&record), 1u);
  record.status[7] = 0;
  EXPECT_EQ(ControllerWatchOk(&record), 0u);
}

}  // namespace

namespace {

// The match set-up's refresh writes the game root's slot words and flags
// where the flow reads its controller-group and presence words.
TEST(FlowRootWords, TheSetUpsPresenceRefreshReachesTheFlowsPresenceWords) {
  auto root = std::make_unique<GameRoot>();
  InitGameRootHead(&root->head);
  root->head.words[RootHeadWord::kSlotWordA] = 7;
  ButtonState entries[4];
  ButtonState* list[4] = {&entries[0], &entries[1], &entries[2], &entries[3]};
  const uint32_t statuses[4] = {0, 1, 1, 0};
  for (int32_t i = 0; i < 4; ++i) entries[i].status = statuses[i];
  IndexedRegistry registry(nullptr);
  registry.entries = list;
  registry.config.count = 4;
  gIndexedRegistry = &registry;
  gGameRoot = root.get();
  RefreshControllerPresence(GetGameRoot());
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(FlowPresenceWord(i), statuses[i]) << i;
  for (int32_t i = 4; i < 8; ++i) EXPECT_EQ(FlowPresenceWord(i), 0u) << i;
  EXPECT_EQ(FlowGroupWord(0), 0u);
  EXPECT_EQ(FlowGroupWord(1), 0u);
  gGameRoot = nullptr;
  gIndexedRegistry = nullptr;
  registry.entries = nullptr;
}

}  // namespace
