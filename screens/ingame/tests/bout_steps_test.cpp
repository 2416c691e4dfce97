// The bout's set-up and release steps: the display slot hub, the text
// manager and the cue-state service are the real ones; the arena scene,
// the flow objects and the scene holder are recording stand-ins.
#include "match/arena/bout/bout_steps.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/core/log.h"
#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "engine/records/settled_result.h"
#include "engine/text/text_table.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/param_record.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/camera/match_camera.h"
#include "match/camera/ring_camera.h"
#include "match/cue_service.h"
#include "match/data/packed_record_tables.h"
#include "match/flow_statics.h"
#include "match/steps/match_intro.h"
#include "match/steps/match_step_data.h"
#include "match/steps/screen_services_port.h"
#include "match/view/managed_object_host.h"
#include "render/display_timing.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/tests/camera_world.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/screen_services_provider.h"
#include "tools/sample_data/sample_data.h"

namespace {

int gFlowCreated = 0;
int gFlowReset = 0;
int gFlowRestarted = 0;
int gHolderReleased = 0;
int32_t gLoadRequested = 0;
int gObjects[4];

class BoutStepsTest : public arena_test::ArenaTest {
 protected:
  BoutStepsTest() {
    gFlowCreated = gFlowReset = gFlowRestarted = gHolderReleased = 0;
    for (ParamRecord& r : setup_.entries) InitParamRecord(&r);
    ActorSetupTable = &setup_;
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    gLoadRequested = 0;
    gBoutStepPorts = BoutStepPorts{};
    gBoutStepPorts.createFlowList = []() -> void* { return ++gFlowCreated, &gObjects[0]; };
    gBoutStepPorts.createFlowSubScreenHolder = []() -> void* { return &gObjects[1]; };
    gBoutStepPorts.resetFlowList = [](void*) { ++gFlowReset; };
    gBoutStepPorts.restartFlowList = [](void*) { ++gFlowRestarted; };
    gBoutStepPorts.createSceneHolder = []() -> void* { return &gObjects[2]; };
    gBoutStepPorts.releaseSceneHolder = [](void*) { ++gHolderReleased; };
    gBoutStepPorts.loadRequested = [] { return gLoadRequested; };
    // The bout display is the game manager's display slot hub.
    SetScreenServicesPort(ScreenServicesProvider());
  }
  ~BoutStepsTest() override {
    SetScreenServicesPort(nullptr);
    DestroyMatchIntro();
    DestroyDisplaySlotHub();
    gCueService = nullptr;
    if (gCounterRecord != nullptr) HeapFree(gCounterRecord, kAllocObject);
    gCounterRecord = nullptr;
    gFlowList = gFlowSubScreenHolder = gSceneHolder = nullptr;
    gBoutStepPorts = BoutStepPorts{};
    ActorSetupTable = nullptr;
    GameModeWord = 0;
    gGameRoot = nullptr;
  }
  // A root slot with its code, third word, kind, position and lead bytes.
  static void SetRootSlot(int32_t h, uint32_t code, uint32_t third, uint8_t kind, uint8_t position,
                          uint8_t flag) {
    SlotData* s = GetRootSlot(h);
    s->Zero();
    s->SetU32(SlotDataLayout::kVariantCode, code);
    s->SetU32(SlotDataLayout::kSlotWord, third);
    s->SetU8(SlotDataLayout::kNoPosition, kind);
    s->SetU8(SlotDataLayout::kPosition, position);
    s->SetU8(SlotDataLayout::kRecordValue, flag);
    for (int k = 0; k < 4; ++k) s->SetU8(SlotDataLayout::kPositionValues + size_t(k), uint8_t(10 + k));
  }
  static void ReleaseHolders() {
    BoutReleaseSteps release;
    BoutReleaseStep(&release);
  }
  ParamRecordTable setup_;
  std::unique_ptr<GameRoot> root_;
};

// A text bank registry that holds no text: the text manager is there.
class NoTexts final : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t) override { return nullptr; }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }
};

TEST_F(BoutStepsTest, TheStartRequestsTheCuesOnceAndStartsOnTheFourthCall) {
  PlaceFighters();
  CueStateService cues;
  gCueService = &cues;
  matchWord = 7;
  SettledResult::SetHow(RoundEnd::kEarlyFinish);
  SettledResult::SetWinner(1);
  BoutSetupSteps steps;
  std::vector<int32_t> answers;
  std::vector<uint32_t> states;
  for (int call = 1; call <= kBoutStartCall; ++call) {
    answers.push_back(BoutStartStep(&steps));
    states.push_back(uint32_t(cues.code));
  }
  EXPECT_EQ(answers, (std::vector<int32_t>{0, 0, 0, 1}));
  // Without a flow list there is nothing to restart; with one, the start
  // restarts it (the in-game flow starts over for the bout).
  EXPECT_EQ(gFlowRestarted, 0);
  gFlowList = &gObjects[0];
  BoutSetupSteps withFlow;
  for (int call = 1; call <= kBoutStartCall; ++call) BoutStartStep(&withFlow);
  EXPECT_EQ(gFlowRestarted, 1);
  // The cue-state service took the three states on the first call, the last
  // one in force.
  const uint32_t last = uint32_t(kBoutCueStates[2]);
  EXPECT_EQ(states, (std::vector<uint32_t>{last, last, last, last}));
  EXPECT_EQ(gActorCountWord, 2);
  EXPECT_EQ(matchWord, 0);
  EXPECT_EQ(SettledResult::How(), RoundEnd::kNone);
  EXPECT_EQ(int8_t(SettledResult::WinnerByte()), -1);
  EXPECT_NE(gMatchEventStats, nullptr);
}

TEST_F(BoutStepsTest, TheSceneLoadLoadsOnlyTheClosedSlotsOfTheHub) {
  BoutSetupSteps steps;
  EXPECT_EQ(BoutSceneLoadStep(&steps), 1);  // no hub: nothing loaded
  CreateDisplaySlotHub(1);
  DisplaySlotHub* hub = gDisplaySlotHub;
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(DisplaySlotIsOpen(hub, kBoutDisplaySlotA), 0);
  EXPECT_EQ(DisplaySlotIsOpen(hub, kBoutDisplaySlotB), 0);
  EXPECT_EQ(BoutSceneLoadStep(&steps), 1);
  EXPECT_EQ(DisplaySlotIsOpen(hub, kBoutDisplaySlotA), 1);
  EXPECT_EQ(DisplaySlotIsOpen(hub, kBoutDisplaySlotB), 1);
  // An open slot keeps its objects; a closed one is loaded again.
  Object2D* keptA = hub->slotObject[kBoutDisplaySlotA];
  DisplaySlotClose(hub, kBoutDisplaySlotB);
  BoutSceneLoadStep(&steps);
  EXPECT_EQ(hub->slotObject[kBoutDisplaySlotA], keptA);
  EXPECT_EQ(DisplaySlotIsOpen(hub, kBoutDisplaySlotB), 1);
}

TEST_F(BoutStepsTest, TheDisplayWaitsForBothSlotsTheTextsAndTheSubScreen) {
  NoTexts texts;
  TextTable table(0, "TEST", 6, 0);
  table.registry = &texts;
  CreateDisplaySlotHub(1);
  DisplaySlotHub* hub = gDisplaySlotHub;
  ASSERT_NE(hub, nullptr);
  BoutSetupSteps steps;
  EXPECT_EQ(BoutDisplayStep(&steps), 0);  // neither slot has its entry
  BoutSceneLoadStep(&steps);
  EXPECT_EQ(BoutDisplayStep(&steps), 1);
  // The sub-screen holder busy: not ready.
  gBoutStepPorts.subScreenBusyWord = [](void*) { return 1u; };
  EXPECT_EQ(BoutDisplayStep(&steps), 0);
  gBoutStepPorts.subScreenBusyWord = nullptr;
  // No text manager: not ready.
  table.registry = nullptr;
  EXPECT_EQ(BoutDisplayStep(&steps), 0);
  table.registry = &texts;
  // Either slot without its entry: not ready.
  DisplaySlotClose(hub, kBoutDisplaySlotA);
  EXPECT_EQ(BoutDisplayStep(&steps), 0);
  BoutSceneLoadStep(&steps);
  DisplaySlotClose(hub, kBoutDisplaySlotB);
  EXPECT_EQ(BoutDisplayStep(&steps), 0);
}

// A display slot whose scene never comes is waited for a bounded number of
// calls, then named once, and the bout starts without it.
TEST_F(BoutStepsTest, AMissingDisplaySceneIsWaitedForAWhileThenNamedOnceAndTheBoutGoesOn) {
  NoTexts texts;
  TextTable table(0, "TEST", 6, 0);
  table.registry = &texts;
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  struct Case {
    bool hub;           // a hub whose slot A is loaded, or none
    int32_t baseReady;  // the intermediate class's answer
    bool services;      // the screen services installed (without them no slot has a scene)
  };
  for (const Case& c :
       {Case{false, 1, true}, Case{true, 1, true}, Case{true, 0, true}, Case{true, 1, false}}) {
    lines.str("");
    if (c.hub) {
      CreateDisplaySlotHub(1);
      BoutSetupSteps load;
      BoutSceneLoadStep(&load);
      DisplaySlotClose(gDisplaySlotHub, kBoutDisplaySlotB);
    }
    SetScreenServicesPort(c.services ? ScreenServicesProvider() : nullptr);
    gBoutStepPorts.baseStep = c.baseReady != 0 ? nullptr : +[](int32_t) { return 0; };
    BoutSetupSteps steps;
    for (int32_t call = 0; call < kBoutDisplayWaitFrames; ++call)
      ASSERT_EQ(BoutDisplayStep(&steps), 0) << call;
    EXPECT_EQ(lines.str(), "");
    EXPECT_EQ(BoutDisplayStep(&steps), c.baseReady);
    EXPECT_EQ(BoutDisplayStep(&steps), c.baseReady);
    const std::string log = lines.str();
    const std::string b = "bout display: display slot " + std::to_string(kBoutDisplaySlotB) + " has no scene";
    const std::string a = "bout display: display slot " + std::to_string(kBoutDisplaySlotA) + " has no scene";
    EXPECT_EQ(log.find(b), log.rfind(b)) << log;
    EXPECT_NE(log.find(b), std::string::npos) << log;
    EXPECT_EQ(log.find(a) != std::string::npos, !c.hub || !c.services) << log;
    SetScreenServicesPort(ScreenServicesProvider());
    DestroyDisplaySlotHub();
  }
  EngineLog().sinks().pop_back();
}

TEST_F(BoutStepsTest, TheBuildWaitsForRequestedSharedDataWithoutTouchingAnything) {
  gLoadRequested = 1;
  const uint32_t heap = GetThreadHeap();
  BoutSetupSteps steps;
  EXPECT_EQ(BoutBuildStep(&steps), 0);
  EXPECT_EQ(gFlowList, nullptr);
  EXPECT_EQ(gCounterRecord, nullptr);
  EXPECT_EQ(gSceneHolder, nullptr);
  EXPECT_EQ(setup_.shortEntries[0].heapWord, 0u);  // the boot entries untouched
  EXPECT_EQ(GetThreadHeap(), heap);
}

// The release closes what the flow opened for the bout (its overlay) while
// the flow itself stays; without a flow there is nothing to close.
TEST_F(BoutStepsTest, TheReleaseClosesTheFlowListsOverlay) {
  static std::vector<void*> closed;
  closed.clear();
  gBoutStepPorts.releaseFlowOverlay = [](void* flowList) { closed.push_back(flowList); };
  ReleaseHolders();
  EXPECT_TRUE(closed.empty());
  BoutSetupSteps steps;
  ASSERT_EQ(BoutBuildStep(&steps), 1);
  ReleaseHolders();
  EXPECT_EQ(closed, std::vector<void*>{&gObjects[0]});
  EXPECT_EQ(gFlowList, &gObjects[0]);
}

TEST_F(BoutStepsTest, BuildAndReleaseKeepTheFlowAndFreeTheBoutHolders) {
  BoutSetupSteps steps;
  EXPECT_EQ(BoutBuildStep(&steps), 1);
  EXPECT_EQ(GetThreadHeap(), LastHeapIndex());  // left current
  EXPECT_EQ(gFlowList, &gObjects[0]);
  EXPECT_EQ(gFlowSubScreenHolder, &gObjects[1]);
  EXPECT_EQ(gSceneHolder, &gObjects[2]);
  ASSERT_NE(gCounterRecord, nullptr);
  EXPECT_EQ(gCounterRecord->second, 1u);
  EXPECT_EQ(setup_.shortEntries[0].heapWord, uint32_t(ShortRecordHeapIndex(0)));
  BoutReleaseSteps release;
  BoutReleaseStep(&release);
  EXPECT_EQ(gHolderReleased, 1);
  EXPECT_EQ(gSceneHolder, nullptr);
  EXPECT_EQ(gCounterRecord, nullptr);
  EXPECT_EQ(gFlowList, &gObjects[0]);  // the flow outlives the bout
  BoutSetupSteps next;
  EXPECT_EQ(BoutBuildStep(&next), 1);
  EXPECT_EQ(gFlowCreated, 1);
  EXPECT_EQ(gFlowReset, 1);
  DestroySceneHolder();
  EXPECT_EQ(gHolderReleased, 2);
  EXPECT_EQ(gSceneHolder, nullptr);
}

// Each build holds the bout's introduction record for the start gate to
// begin; a record still held (a bout the introduction step did not finish)
// is kept rather than made twice.
TEST_F(BoutStepsTest, TheBuildHoldsOneIntroductionRecordForTheBout) {
  ASSERT_EQ(CurrentMatchIntro, nullptr);
  BoutSetupSteps steps;
  ASSERT_EQ(BoutBuildStep(&steps), 1);
  MatchIntro* record = CurrentMatchIntro;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->introState, 1);
  EXPECT_EQ(record->introDone, 1);  // not begun yet
  ReleaseHolders();
  BoutSetupSteps next;
  ASSERT_EQ(BoutBuildStep(&next), 1);
  EXPECT_EQ(CurrentMatchIntro, record);
  DestroyMatchIntro();
  BoutSetupSteps third;
  ASSERT_EQ(BoutBuildStep(&third), 1);
  EXPECT_NE(CurrentMatchIntro, nullptr);
}

// A bout after another one starts its round, clock and scene words over;
// the kind-8 branch word survives only as 1.
TEST_F(BoutStepsTest, TheBuildStartsTheMatchsWordsOver) {
  struct Case {
    uint32_t branchBefore, branchAfter;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
    MatchClockFrames = 3600;
    CurrentRoundIndex = 1;
    ClockHoldWord = 1;
    LocalFightWord = c.branchBefore;
    BoutSetupSteps steps;
    EXPECT_EQ(BoutBuildStep(&steps), 1);
    EXPECT_EQ(MatchClockFrames, 0u);
    EXPECT_EQ(CurrentRoundIndex, 0);
    EXPECT_EQ(ClockHoldWord, 0u);
    EXPECT_EQ(LocalFightWord, c.branchAfter) << c.branchBefore;
    ReleaseHolders();
  }
  LocalFightWord = 0;
}

TEST_F(BoutStepsTest, BootEntriesComeFromTheRootSlotsInTheirOrder) {
  SetRootSlot(0, 1234, 0x1FF, 3, 4, 9);   // below 5000: short kind 5
  SetRootSlot(1, 51205, 0x22, 3, 4, 1);   // parked: the long entry keeps its reset values
  SetRootSlot(30, 7000, 0x33, 2, 1, 0);   // actor slot 6 reads root slot 30
  setup_.shortEntries[10].codeWord = 99;  // entries 9..11 are reset
  FillBootEntries();
  const ShortParamRecord& e0 = setup_.shortEntries[0];
  EXPECT_EQ(e0.codeWord, 1234u);
  EXPECT_EQ(e0.slot, 0);
  EXPECT_EQ(e0.next, 0xFF);
  EXPECT_EQ(e0.kind, kBootShortCodeKind);
  EXPECT_EQ(e0.flag, 9);
  EXPECT_EQ(e0.heapWord, uint32_t(ShortRecordHeapIndex(0)));
  EXPECT_EQ(setup_.shortEntries[6].codeWord, 7000u);
  EXPECT_EQ(setup_.shortEntries[6].kind, 0);  // 5000 or more keeps the reset kind
  EXPECT_EQ(setup_.shortEntries[6].heapWord, uint32_t(ShortRecordHeapIndex(6)));
  EXPECT_EQ(setup_.shortEntries[10].codeWord, ShortParamRecord{}.codeWord);

  const ParamRecord& r0 = setup_.entries[0];
  EXPECT_EQ(r0.id, 1234u);
  EXPECT_EQ(r0.rootSlotId, 0);
  EXPECT_EQ(r0.index, 0);
  EXPECT_EQ(r0.sourceIndex, 0xFF);
  EXPECT_EQ(r0.role, 3);
  EXPECT_EQ(r0.styleByte, 4);
  EXPECT_EQ(r0.params[3], 13);
  EXPECT_EQ(r0.heapIndex, uint32_t(LongRecordHeapIndex(0)));
  const ParamRecord& parked = setup_.entries[1];
  ParamRecord reset;
  InitParamRecord(&reset);
  EXPECT_EQ(parked.rootSlotId, 1);  // only the index byte
  EXPECT_EQ(parked.id, reset.id);
  EXPECT_EQ(parked.heapIndex, reset.heapIndex);
  EXPECT_EQ(setup_.entries[6].rootSlotId, 30);
  EXPECT_EQ(setup_.entries[6].index, 6);
  EXPECT_EQ(setup_.entries[6].heapIndex, uint32_t(LongRecordHeapIndex(6)));
}

TEST_F(BoutStepsTest, InPlayModeSixTheFirstTwoSlotsTakeThePads) {
  SetRootSlot(0, 1234, 0, 0, 7, 0);
  SetRootSlot(1, 2345, 0, 0, 7, 0);
  GameModeWord = uint32_t(kBootPlayMode);
  struct Case {
    uint32_t first;
    uint8_t second;
  };
  // Without a pad registry: 1 when the first pad is 0, else 0.
  for (const Case& c : {Case{0, 1}, Case{2, 0}}) {
    GetGameRoot()->head.words[0] = c.first;
    FillBootEntries();
    EXPECT_EQ(setup_.entries[0].styleByte, uint8_t(c.first));
    EXPECT_EQ(setup_.entries[1].styleByte, c.second);
  }
  GetGameRoot()->head.words[0] = 0;
}

TEST_F(BoutStepsTest, NamedConstructorsAndTheForwardingSteps) {
  alignas(BoutReleaseSteps) unsigned char storage[sizeof(BoutReleaseSteps)];
  BoutReleaseSteps* release = ConstructBoutReleaseSteps(storage);
  ASSERT_NE(release, nullptr);
  EXPECT_EQ(release->words[0], 1u);
  // The release forwards to its own intermediate class, not the set-up's.
  gBoutStepPorts.baseStep = [](int32_t) { return 0; };
  gBoutStepPorts.releaseBaseStep = [](int32_t step) { return step == 3 ? 0 : 1; };
  EXPECT_EQ(ForwardReleaseStepA(release), 0);
  EXPECT_EQ(ForwardReleaseStepB(release), 1);
  release->~BoutReleaseSteps();
  EXPECT_EQ(ConstructBoutSetupSteps(nullptr), nullptr);
}

}  // namespace

namespace {

std::vector<uint8_t> gBoutFlowCodes;

// The bout's start gives the scene its cameras: the arena scene's restart
// registers the ring camera and the match camera on the camera manager, so
// a fighter's camera event started after it plays on the match camera.
TEST_F(BoutStepsTest, TheStartGivesTheSceneItsMatchCameraAndAnEventPlaysOnIt) {
  PlaceFighters();
  CameraManagerWorld cameras;
  cameras.Start();
  ManagedObjectHost* manager = cameras.manager;
  ASSERT_NE(manager, nullptr);
  gBoutStepPorts.restartArenaScene = &RestartArenaScene;
  EXPECT_EQ(MatchCameraInstance, nullptr);
  BoutSetupSteps steps;
  for (int call = 1; call <= kBoutStartCall; ++call) BoutStartStep(&steps);
  MatchCamera* camera = MatchCameraInstance;
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(FindCameraById(manager, 1), camera);
  EXPECT_NE(dynamic_cast<RingCamera*>(FindCameraById(manager, 0)), nullptr);
  EXPECT_EQ(manager->currentSource, FindCameraById(manager, 0));

  // The sample's victory event, started for fighter 0 (in its victory
  // action, which the event follows) on camera id 1.
  Actor* winner = GetActorTableEntry(0);
  ASSERT_NE(winner, nullptr);
  winner->actionId = kDefaultVictoryAction;
  SampleMotionTables motion;
  PackedRecordTables& tables = motion.tables;
  gBoutFlowCodes.clear();
  gCameraScriptPorts.flowCode = [](uint8_t code) { gBoutFlowCodes.push_back(code); };
  RunObjectScript(int32_t(kDefaultVictoryAction), 0, sample_data::kSampleCameraVariant, &tables, 0, 0, 1, 0,
                  0);
  EXPECT_EQ(manager->currentSource, camera);
  EXPECT_EQ(camera->scriptSource, &tables);
  EXPECT_EQ(camera->eventRecord.actionId, int32_t(kDefaultVictoryAction));
  int frames = 0;
  while (gBoutFlowCodes.empty() && ++frames < 1000) manager->Run();
  EXPECT_EQ(gBoutFlowCodes, std::vector<uint8_t>{1});
  EXPECT_LT(frames, 1000);

  // A second start makes the cameras anew; the old match camera is gone.
  BoutSetupSteps again;
  for (int call = 1; call <= kBoutStartCall; ++call) BoutStartStep(&again);
  ASSERT_NE(MatchCameraInstance, nullptr);
  EXPECT_EQ(FindCameraById(manager, 1), MatchCameraInstance);
  // The ring camera, the match camera and the staged intro's fixed shot.
  EXPECT_EQ(manager->viewSources.count, 3u);

  cameras.End();
  EXPECT_EQ(MatchCameraInstance, nullptr);
  ReleaseArenaScene();  // the scene's gate and chain, as the bout's release takes them
}

}  // namespace
