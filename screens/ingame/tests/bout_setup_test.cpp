// The stage load's job A is the bout's set-up: from the slot records the
// match set-up commits into the game root, it fills the boot entries, loads
// the figures, builds the two fighters' actors into the actor table and
// switches the scene on, before the match flow takes its first step. The
// scene load director, the actor system and the bout step ports are the
// game's own; the test runs the frame as the game does (the director's slot
// pass, the sequence, the actor system's poll and figure loaders).
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/match_setup.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "engine/text/text_table.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/bout/bout_base_steps.h"
#include "match/arena/bout/bout_steps.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/stage/stage_jobs.h"
#include "match/camera/match_camera.h"
#include "match/cmif/task_cmwo.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_request.h"
#include "match/flow_statics.h"
#include "match/match_scene_data.h"
#include "match/scene_load_director.h"
#include "match/stage/stage_load_sequence.h"
#include "match/stage/tests/stage_test_texts.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"
#include "match/tasks/figure_loaders.h"
#include "match/tasks/group15_task.h"
#include "match/view/managed_object_host.h"
#include "render/display_timing.h"
#include "render/services/render_task_list.h"
#include "screens/ingame/bout_flow_list.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/tests/camera_world.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/records/persistent_records.h"
#include "tools/sample_data/sample_data.h"

namespace {

// Two fighters of the sample's categories, as the automatic match picks them.
constexpr int32_t kFirstFighter = 101;
constexpr int32_t kSecondFighter = 100;
// The front end's match: the player's record 0 against a chosen fighter.
constexpr int32_t kPlayerRecord = 0;
constexpr int32_t kChosenOpponent = 101;
// Frames the set-up may take at most in the test (it waits two seconds for
// the bout display's missing scenes).
constexpr int kSetupFrameLimit = kBoutDisplayWaitFrames + 200;

class BoutSetupTest : public ::testing::Test {
 protected:
  BoutSetupTest() {
    // The steps reach the real flow through its port, as in the game.
    SetInGameFlowPort(InGameFlowProvider());
    ClearActorTable();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    GameModeWord = 1;
    // A counter, holder or flow task an earlier case (of this program's
    // other suites too) made lay on that case's heaps.
    FlowResourceBitCounterGlobal = nullptr;
    FlowResourceHolderGlobal = nullptr;
    InGameFlowHolder = nullptr;
    texts_.registry = &noTexts_;
    sceneList_.first = &sceneRoot_;
    GlobalTaskList = &sceneList_;
    gBoutStepPorts = BoutStepPorts{};
    gBoutStepPorts.baseStep = &BoutSetupBaseStep;
    gBoutStepPorts.releaseBaseStep = &BoutReleaseBaseStep;
    gBoutStepPorts.createFlowList = &CreateBoutFlowList;
    gBoutStepPorts.resetFlowList = &ResetBoutFlowList;
    CreateSceneLoadDirector();
    CreateActorSetupTable();
    CreateActorSystem();
    // The builds run inside the post, so the frame that posts them sees them.
    if (gActorSlotManager != nullptr) gActorSlotManager->asyncBuild = 0;
  }
  ~BoutSetupTest() override {
    SetInGameFlowPort(nullptr);
    if (sequence_ != nullptr) DeleteStageLoadSequence(sequence_, 1);
    DestroyDeferredCueTask();
    ResetActorSlots(gActorSlotManager);
    if (gActorSlotManager != nullptr) PollActorSlots(gActorSlotManager);
    DestroyActorSystemSingleton();
    DestroyActorSetupTableSingleton();
    DestroySceneLoadDirector();
    ReleaseBoutHolders();
    // The render task list that job A's scene load made lies on the test's
    // heaps; in the game the match's release destroys it, which the test
    // does not run. Left in its global, the next case's scene load would
    // tear it down from freed memory.
    DestroyRenderTaskList();
    if (FlowResourceHolderGlobal != nullptr) DeleteHeapObject(FlowResourceHolderGlobal, 1);
    FlowResourceHolderGlobal = nullptr;
    // The holder's bit counter and the flow task live on the test's heaps,
    // which go with it.
    FlowResourceBitCounterGlobal = nullptr;
    InGameFlowHolder = nullptr;
    gFlowList = gFlowSubScreenHolder = nullptr;
    DeleteTaskList(&sceneRoot_);
    GlobalTaskList = nullptr;
    gBoutStepPorts = BoutStepPorts{};
    StageRenderFlags.words[0] = 0;
    GameModeWord = 0;
    gGameRoot = nullptr;
    ClearActorTable();
  }
  static void ReleaseBoutHolders() {
    BoutReleaseSteps release;
    BoutReleaseStep(&release);
  }
  // The match set-up's commit into the game root's slots: two fighters, or
  // none.
  static void CommitFighters(bool two) {
    auto setup = std::make_unique<MatchSetup>();
    ConstructMatchSetup(setup.get());
    if (two) {
      AssignSlotId(setup.get(), 0, kFirstFighter, -1, 0, 0, 1);
      AssignSlotId(setup.get(), 1, kSecondFighter, -1, 0, 0, 1);
    }
    CommitSlotChanges(setup.get());
  }
  // One game frame: the director's slot pass, the sequence, the actor
  // system's poll and figure loaders, the figure loaders' build slots.
  void Frame() {
    if (gSceneLoadDirector != nullptr) gSceneLoadDirector->OnFrameStart();
    sequence_->Run();
    UpdateMatchServices(nullptr);
    if (FigureResourceTable* table = gFigureResourceTable)
      for (int32_t i = 0; i < table->entryCount; ++i) table->plainLoaders[i].slot.Run();
  }
  // Runs frames until job A is done; answers the frames it took.
  int RunJobA() {
    int frames = 0;
    while (sequence_->step == 0 && frames < kSetupFrameLimit) {
      Frame();
      ++frames;
    }
    return frames;
  }

  engine_test::ArenaHeaps heaps_{size_t(160) << 20, 40, 2048};
  std::unique_ptr<GameRoot> root_;
  TaskBase sceneRoot_{0u};
  GlobalTaskListHolder sceneList_;
  StageLoadSequence* sequence_ = nullptr;
  stage_test::NoTexts noTexts_;
  TextTable texts_{0, "TEST", 6, 0};
};

TEST_F(BoutSetupTest, JobAPlacesBothFightersFromTheRootSlotsBeforeTheMatchFlowRuns) {
  CommitFighters(true);
  const uint32_t firstCode = GetRootSlot(0)->U32(SlotDataLayout::kVariantCode);
  const uint32_t secondCode = GetRootSlot(1)->U32(SlotDataLayout::kVariantCode);
  ASSERT_EQ(firstCode, uint32_t(kFirstFighter) * 100u);
  ASSERT_EQ(secondCode, uint32_t(kSecondFighter) * 100u);
  sequence_ = ConstructStageLoadSequence(AllocHeapBlock(sizeof(StageLoadSequence), kAllocObject), 9);
  ASSERT_NE(sequence_, nullptr);
  EXPECT_EQ(GetActorTableEntry(0), nullptr);

  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  const int frames = RunJobA();
  EngineLog().sinks().pop_back();
  ASSERT_EQ(sequence_->step, 1) << "job A still running after " << frames << " frames";

  // The boot entries took the root slots' codes, and each fighter's actor
  // was built from its entry into the actor table.
  for (int32_t i = 0; i < 2; ++i) {
    const uint32_t code = i == 0 ? firstCode : secondCode;
    EXPECT_EQ(GetShortParamRecord(ActorSetupTable, i)->codeWord, code) << i;
    EXPECT_EQ(GetParamRecord(ActorSetupTable, i)->id, code) << i;
    EXPECT_NE(GetActorTableEntry(i), nullptr) << i;
    EXPECT_EQ(gActorSlotManager->slotFigureIds[i], uint16_t(code)) << i;
  }
  for (int32_t i = 2; i < kActorTableSize; ++i) EXPECT_EQ(GetActorTableEntry(i), nullptr) << i;
  EXPECT_EQ(gActorCountWord, 2);
  // The scene is on, the flow's holder and task are there, and the match
  // flow has not moved from its first kind yet.
  EXPECT_EQ(StageRenderFlags.words[0], 1u);
  ASSERT_NE(FlowResourceHolderGlobal, nullptr);
  EXPECT_EQ(gFlowList, FlowResourceHolderGlobal);
  EXPECT_EQ(FlowResourceHolderGlobal->inGameFlow, InGameFlowHolder);
  EXPECT_NE(InGameFlowHolder, nullptr);
  EXPECT_EQ(CurrentFlowStateId(stageHolder), 1);
  // The bout display's scenes are not in this test: each slot is named
  // once and the bout starts without it.
  const std::string log = lines.str();
  for (int32_t slot : {kBoutDisplaySlotA, kBoutDisplaySlotB}) {
    const std::string line = "bout display: display slot " + std::to_string(slot) + " has no scene";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
  }
  EXPECT_GE(frames, kBoutDisplayWaitFrames);
}

// The front end's road: the record screen's hand-over applies the current
// bout record (the player's record against the chosen opponent) to the
// match set-up, which commits the root slots; job A then places exactly
// those two fighters.
TEST_F(BoutSetupTest, AfterTheRecordScreensHandOverJobAPlacesThePlayerAndTheChosenOpponent) {
  auto setup = std::make_unique<MatchSetup>();
  ConstructMatchSetup(setup.get());
  MatchSetup* const savedSetup = gMatchSetup;
  gMatchSetup = setup.get();
  auto block = std::make_unique<PersistentRecordBlock>();
  InitPersistentRecordBlock(block.get());
  PersistentRecord* record = GetCurrentPersistentRecord(block.get());
  ASSERT_NE(record, nullptr);
  for (int32_t j = 0; j < 2; ++j) {
    PersistentSubRecord& sub = record->participants[j];
    InitSubRecord(&sub);
    sub.id = j == 0 ? kPlayerRecord : kChosenOpponent;
    sub.active = 1;
    sub.controller = j == 0 ? 0 : -1;
  }
  ApplyRecordToSlots(block.get());
  gMatchSetup = savedSetup;
  const uint32_t codes[2] = {uint32_t(CategoryEntryOffset(kPlayerRecord, 0, 1)),
                             uint32_t(kChosenOpponent) * 100u};
  ASSERT_EQ(GetRootSlot(0)->U32(SlotDataLayout::kVariantCode), codes[0]);
  ASSERT_EQ(GetRootSlot(1)->U32(SlotDataLayout::kVariantCode), codes[1]);

  sequence_ = ConstructStageLoadSequence(AllocHeapBlock(sizeof(StageLoadSequence), kAllocObject), 9);
  ASSERT_NE(sequence_, nullptr);
  const int frames = RunJobA();
  ASSERT_EQ(sequence_->step, 1) << "job A still running after " << frames << " frames";
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(GetShortParamRecord(ActorSetupTable, i)->codeWord, codes[i]) << i;
    EXPECT_EQ(GetParamRecord(ActorSetupTable, i)->id, codes[i]) << i;
    EXPECT_NE(GetActorTableEntry(i), nullptr) << i;
    EXPECT_EQ(gActorSlotManager->slotFigureIds[i], uint16_t(codes[i])) << i;
  }
  for (int32_t i = 2; i < kActorTableSize; ++i) EXPECT_EQ(GetActorTableEntry(i), nullptr) << i;
  EXPECT_EQ(gActorCountWord, 2);
}

TEST_F(BoutSetupTest, WithoutFightersJobAEndsWithAnEmptyActorTable) {
  CommitFighters(false);
  sequence_ = ConstructStageLoadSequence(AllocHeapBlock(sizeof(StageLoadSequence), kAllocObject), 9);
  ASSERT_NE(sequence_, nullptr);
  RunJobA();
  ASSERT_EQ(sequence_->step, 1);
  for (int32_t i = 0; i < kActorTableSize; ++i) EXPECT_EQ(GetActorTableEntry(i), nullptr) << i;
  EXPECT_EQ(gActorCountWord, 0);
  EXPECT_EQ(StageRenderFlags.words[0], 1u);
}

// The flow list is made once and checked by the next bout; the release in
// between closes the in-game flow's screens and switches the flow off, and
// the next bout's check switches it on again.
TEST_F(BoutSetupTest, TheFlowListIsMadeOnceAndCheckedByTheNextBout) {
  gBoutStepPorts.releaseFlowOverlay = &ReleaseBoutFlowOverlay;
  BoutSetupSteps first;
  EXPECT_EQ(BoutBuildStep(&first), 1);
  FlowResourceHolder* holder = FlowResourceHolderGlobal;
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(gFlowList, holder);
  InGameFlowTask* flow = holder->inGameFlow;
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(static_cast<FrameHandler*>(flow)->enabled.load(), 1u);
  flow->stateCode = kFlowResults;
  flow->savedStateCode = kFlowFight;
  ReleaseBoutHolders();
  EXPECT_EQ(static_cast<FrameHandler*>(flow)->enabled.load(), 0u);
  EXPECT_EQ(flow->stateCode, kFlowFight);
  EXPECT_EQ(holder->inGameFlow, flow);  // the flow outlives the bout
  // The next bout keeps the holder (the same object, not a second one).
  BoutSetupSteps next;
  EXPECT_EQ(BoutBuildStep(&next), 1);
  EXPECT_EQ(FlowResourceHolderGlobal, holder);
  EXPECT_EQ(gFlowList, holder);
  EXPECT_EQ(holder->inGameFlow, flow);
  EXPECT_EQ(static_cast<FrameHandler*>(flow)->enabled.load(), 1u);
  // Without a linked flow, or without a holder, the release closes nothing.
  holder->inGameFlow = nullptr;
  ReleaseBoutFlowOverlay(holder);
  ReleaseBoutFlowOverlay(nullptr);
  EXPECT_EQ(static_cast<FrameHandler*>(flow)->enabled.load(), 1u);
  holder->inGameFlow = flow;
}

std::vector<uint8_t> gVictoryFlowCodes;

// The winner's victory action plays its camera event through the actors'
// own frame run: the 'KidB' task of the fighter's third list picks the
// action's camera variant from the match's record tables and starts it on
// the match camera, which then sends the winner screen's code and code 1.
TEST_F(BoutSetupTest, TheVictoryActionsCameraEventStartsOnTheMatchCameraFromTheWinnersFrameRun) {
  CommitFighters(true);
  sequence_ = ConstructStageLoadSequence(AllocHeapBlock(sizeof(StageLoadSequence), kAllocObject), 9);
  ASSERT_NE(sequence_, nullptr);
  RunJobA();
  ASSERT_EQ(sequence_->step, 1);
  Actor* winner = GetActorTableEntry(0);
  ASSERT_NE(winner, nullptr);
  ASSERT_NE(FindTaskByTag(winner->taskListC, kTagKidB), nullptr);
  // The build leaves the fighter taking part and present.
  EXPECT_NE(winner->statusRecord.recordPresent, 0u);
  EXPECT_NE(winner->statusRecord.bodyPresent, 0u);

  CameraManagerWorld cameras;
  cameras.Start();
  ManagedObjectHost* manager = cameras.manager;
  ASSERT_NE(manager, nullptr);
  RestartArenaScene();
  MatchCamera* camera = MatchCameraInstance;
  ASSERT_NE(camera, nullptr);
  SampleMotionTables motion;
  PackedRecordTables& tables = motion.tables;
  gPackedRecordTables = &tables;
  gVictoryFlowCodes.clear();
  gCameraScriptPorts.flowCode = [](uint8_t code) { gVictoryFlowCodes.push_back(code); };

  // Before the request the fighter's frame run starts nothing.
  FrameHandler* frame = winner;
  frame->Run();
  EXPECT_NE(manager->currentSource, camera);
  PostMotionRequestReset(winner, kDefaultVictoryAction);
  frame->Run();
  EXPECT_EQ(manager->currentSource, camera);
  EXPECT_EQ(camera->scriptSource, &tables);
  EXPECT_EQ(camera->eventRecord.actionId, int32_t(kDefaultVictoryAction));
  int frames = 0;
  while (gVictoryFlowCodes.empty() && ++frames < 1000) manager->Run();
  EXPECT_EQ(gVictoryFlowCodes, std::vector<uint8_t>{1});

  gPackedRecordTables = nullptr;
  cameras.End();
}

}  // namespace
