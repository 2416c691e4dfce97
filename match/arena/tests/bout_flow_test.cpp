#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "match/actor_system.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/match_data_holder.h"
#include "match/actors/task_cope.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/bout/bout_ports.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/bout/scene_start_sequence.h"
#include "match/arena/bout/step_objects.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/camera/ring_camera.h"
#include "match/collision/task_refl.h"
#include "match/figures/figure_scene_data.h"
#include "match/flow_statics.h"
#include "match/motion/online_start_state.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/stage/stage_load_sequence.h"
#include "match/steps/break_step.h"
#include "match/steps/intro_start.h"
#include "match/steps/match_flow_runner.h"
#include "match/steps/match_flow_steps.h"
#include "match/steps/match_intro.h"
#include "match/steps/match_step_data.h"
#include "match/steps/opening_step.h"
#include "match/steps/results_step.h"
#include "match/steps/victory_steps.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"
#include "match/view/tests/view_test_support.h"
#include "render/models/skeleton_model.h"
#include "render/render_hook.h"
#include "render/render_service.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using arena_test::ArenaTest;

// --- step objects -------------------------------------------------------------------

class ScriptedSteps : public SevenStepObject {
 public:
  int32_t RunStep(int32_t index) override { return Next(index + 1); }
  // Records the step by its number from 1.
  int32_t Next(int32_t step) {
    calls.push_back(step);
    int32_t answer = answers.empty() ? 1 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return answer;
  }
  std::vector<int32_t> answers;
  std::vector<int32_t> calls;
};

class ScriptedFive : public FiveStepObject {
 public:
  // The first and the last step are its own; the others the base's.
  int32_t RunStep(int32_t index) override {
    if (index != 0 && index != kStepCount - 1) return FiveStepObject::RunStep(index);
    return ++calls, 1;
  }
  int calls = 0;
};

TEST(StepObjectsTest, AStepRepeatsUntilItAnswersOne) {
  ScriptedSteps s;
  s.answers = {0, 0, 0, 0, 0, 1, 2, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RunSevenSteps(&s), 0);
  EXPECT_EQ(s.stepIndex, 0);
  EXPECT_EQ(RunSevenSteps(&s), 1);
  EXPECT_EQ(s.stepIndex, 1);
  EXPECT_EQ(RunSevenSteps(&s), 2);  // not finished
  EXPECT_EQ(s.stepIndex, 1);
  for (int i = 0; i < 6; ++i) RunSevenSteps(&s);
  EXPECT_EQ(s.stepIndex, 7);
  EXPECT_EQ(s.calls, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(RunSevenSteps(&s), 1);  // done: no call
  EXPECT_EQ(s.calls.size(), 13u);
  s.stepIndex = 9;
  EXPECT_EQ(RunSevenSteps(&s), 0);
  s.stepIndex = -1;  // above 7 unsigned
  EXPECT_EQ(RunSevenSteps(&s), 0);
  EXPECT_EQ(s.calls.size(), 13u);
}

TEST(StepObjectsTest, TheFiveStepRunner) {
  ScriptedFive f;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RunFiveSteps(&f), 1);
  EXPECT_EQ(f.stepIndex, 5);
  EXPECT_EQ(f.calls, 2);  // steps 2-4 are the base's
  EXPECT_EQ(RunFiveSteps(&f), 1);
  f.stepIndex = 6;
  EXPECT_EQ(RunFiveSteps(&f), 0);
  EXPECT_EQ(f.calls, 2);
}

class RecordingBlock : public PackEntryBlock {
 public:
  void Reset() override { entries.clear(), ++resets; }
  void AddEntry(const uint8_t* data, uint32_t size) override {
    entries.push_back(data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : "<null>");
  }
  std::vector<std::string> entries;
  int resets = 0;
};

TEST(StepObjectsTest, PacksFeedTheirEntriesInOrder) {
  RecordingBlock block;
  block.entries = {"old"};
  std::vector<uint8_t> pack = fixtures::WritePack(
      {{3, fixtures::PackEntryKind::Plain, {'c'}}, {1, fixtures::PackEntryKind::Plain, {'a', 'b'}}});
  LoadPackIntoBlock(&block, pack.data(), uint32_t(pack.size()));
  EXPECT_EQ(block.resets, 1);
  EXPECT_EQ(block.entries, (std::vector<std::string>{"ab", "c"}));
  const uint8_t plain[] = {'x', 'y', 'z'};
  LoadPackIntoBlock(&block, plain, 3);
  EXPECT_EQ(block.entries, (std::vector<std::string>{"xyz"}));
  std::vector<uint8_t> empty = fixtures::WritePack({});
  LoadPackIntoBlock(&block, empty.data(), uint32_t(empty.size()));
  EXPECT_TRUE(block.entries.empty());
  EXPECT_EQ(block.resets, 3);
}

// --- the match flow -------------------------------------------------------------------

// The actor slot manager with the two fighters of the actor table in its
// first two slots, as the slot manager's poll leaves them.
class FighterSlots {
 public:
  FighterSlots(Actor* a, Actor* b) {
    // The fighters start switched off.
    for (Actor* fighter : {a, b}) {
      fighter->active() = 0;
      fighter->directed() = 0;
    }
    ConstructActorSlotManager(&manager_);
    InitActorSlots(&manager_, 2);
    SetActorTableEntry(0, a);
    SetActorTableEntry(1, b);
    manager_.slotTableIndex[0] = 0;
    manager_.slotTableIndex[1] = 1;
    gActorSlotManager = &manager_;
  }
  ~FighterSlots() {
    gActorSlotManager = nullptr;
    DestroyActorSlots(&manager_);
  }

 private:
  ActorSlotManager manager_;
};

class MatchFlowTest : public ArenaTest {
 protected:
  MatchFlowTest() {
    root_ = GameRoot{};
    gGameRoot = &root_;
    gBoutPorts = BoutPorts{};
    GameModeWord = 0;
    LocalFightWord = 0;
    modeOptionWord = 0;
    flowHoldFlag = setupPendingFlag = 0;
    sequenceMarkA = 0;
    machine_ = NewHeapObject<MatchFlowMachine>();
  }
  ~MatchFlowTest() override {
    DestroyMatchFlowMachine(machine_, 1);
    gBoutPorts = BoutPorts{};
    gGameRoot = nullptr;
    gMatchDataHolder = nullptr;
    FigureSceneDataPtr = nullptr;
    sequenceMarkA = 0;
    ArenaObject = nullptr;
  }
  // Finishes the current state the way its phase says and moves on.
  int32_t Advance() {
    machine_->currentState->phase = FlowState::kFlowStateDonePhase;
    machine_->UpdateFlowMachine();
    return CurrentFlowStateId(machine_);
  }
  GameRoot root_{};
  MatchFlowMachine* machine_;
};

TEST_F(MatchFlowTest, TheFactoryMakesEveryStateButFourteen) {
  for (int32_t id = -1; id <= 22; ++id) {
    SCOPED_TRACE(id);
    FlowState* state = machine_->CreateFlowState(id);
    if (id < 1 || id > 20 || id == 14) {
      EXPECT_EQ(state, nullptr);
      continue;
    }
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Id(), id);
    // The match flow's own kinds store their construction phase: the break,
    // the judging, the victory and the results are made finished, the
    // opening at its start; the others new. State 13 is the scene start
    // sequence, finished until entered.
    int32_t phase = FlowState::kFlowStateNewPhase;
    if (id == kSceneStartStateId) {
      EXPECT_NE(dynamic_cast<SceneStartSequence*>(state), nullptr);
      phase = kSceneStartFinished;
    }
    if (IsMatchFlowStepKind(id) != 0) {
      switch (id) {
        case kRoundBreakKind:
          phase = RoundBreakStep::kBreakDone;
          break;
        case kOpeningStepKind:
          phase = MatchOpeningStep::kOpeningStart;
          break;
        case kJudgingKind:
          phase = JudgingStep::kJudgingDone;
          break;
        case kVictoryKind:
          phase = VictoryStep::kVictoryDone;
          break;
        case kResultsKind:
          phase = ResultsStep::kResultsDone;
          break;
        default:
          break;
      }
    }
    EXPECT_EQ(state->phase, phase);
    DeleteFlowState(state, 1);
  }
}

TEST_F(MatchFlowTest, TheChainFollowsTheTable) {
  // After 15 the stage load sequence's mark decides: TestGlobalA answers 2
  // for mark 1 and 1 for mark 2, and either leads to 17.
  struct Case {
    int32_t from;
    int32_t mode, branch;
    uint32_t mark;
    int32_t to;
  };
  const Case cases[] = {{1, 0, 0, 0, 2},   {3, 0, 0, 0, 5},   {3, 7, 0, 0, 12}, {4, 0, 0, 0, 6},
                        {5, 0, 0, 0, 6},   {6, 0, 0, 0, 7},   {7, 0, 0, 0, 8},  {8, 0, 0, 0, 9},
                        {8, 0, 1, 0, 11},  {11, 0, 0, 0, 15}, {13, 0, 0, 0, 8}, {15, 0, 0, 0, 16},
                        {15, 0, 0, 1, 17}, {15, 0, 0, 2, 17}, {15, 0, 0, 3, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    machine_->SetFlowState(c.from);
    GameModeWord = uint32_t(c.mode);
    LocalFightWord = uint32_t(c.branch);
    sequenceMarkA = c.mark;
    EXPECT_EQ(machine_->NextFlowStateId(), c.to);
  }
}

TEST_F(MatchFlowTest, SetupChoosesOfflineOrOnline) {
  // Kind 1 finishes by itself in its second update.
  machine_->SetFlowState(1);
  machine_->UpdateFlowMachine();
  machine_->UpdateFlowMachine();
  EXPECT_EQ(CurrentFlowStateId(machine_), 2);
  EXPECT_EQ(Advance(), 3);
  root_.lastPart.onlineSessionWord = 1;
  machine_->SetFlowState(2);
  flowHoldFlag = 1;
  EXPECT_EQ(Advance(), 4);
  EXPECT_EQ(flowHoldFlag, 0u);
  // The online start waits for its session's set-up; without a session it
  // stays, whatever its phase.
  EXPECT_EQ(Advance(), 4);
  static_cast<FlowStateOnlineStart*>(machine_->currentState)->starter.sceneStarted = 1;
  machine_->UpdateFlowMachine();
  EXPECT_EQ(CurrentFlowStateId(machine_), 6);
}

TEST_F(MatchFlowTest, TheMatchSceneCreatesOneRunnerStartedAtKindOne) {
  ASSERT_EQ(gMatchFlowMachine, nullptr);
  MatchFlowMachine* runner = CreateMatchFlowRunner();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(gMatchFlowMachine, runner);
  EXPECT_EQ(CurrentFlowStateId(runner), 1);
  // A runner is made only while the global is empty.
  EXPECT_EQ(CreateMatchFlowRunner(), runner);
  EXPECT_EQ(CurrentFlowStateId(runner), 1);
  // Kind 1 finishes in its second update; the runner goes on to kind 2.
  UpdateMatchFlowRunner();
  UpdateMatchFlowRunner();
  EXPECT_EQ(CurrentFlowStateId(runner), 2);
  DestroyMatchFlowRunner();
  EXPECT_EQ(gMatchFlowMachine, nullptr);
  // Without a runner both are no-ops.
  UpdateMatchFlowRunner();
  DestroyMatchFlowRunner();
  EXPECT_EQ(gMatchFlowMachine, nullptr);
}

TEST_F(MatchFlowTest, StateFourteenLeavesTheMachineIdle) {
  machine_->SetFlowState(14);
  EXPECT_EQ(machine_->IsFlowMachineIdle(), 1);
  EXPECT_EQ(CurrentFlowStateId(machine_), 0);  // asked while idle: 0
  machine_->UpdateFlowMachine();
  EXPECT_EQ(CurrentFlowStateId(nullptr), 0);
}

TEST_F(MatchFlowTest, ReturningToSetupReplacesTheCurrentState) {
  machine_->SetFlowState(8);
  machine_->ReturnToSetupState();
  EXPECT_NE(dynamic_cast<SetupFlowState*>(machine_->currentState), nullptr);
  EXPECT_EQ(CurrentFlowStateId(machine_), 2);
  EXPECT_EQ(machine_->currentState->phase, SetupFlowState::kSetupLoaders);
  EXPECT_EQ(setupPendingFlag, 1u);
  machine_->EnterSceneStartState();
  EXPECT_EQ(CurrentFlowStateId(machine_), 13);
  EXPECT_EQ(setupPendingFlag, 0u);  // the set-up state's destructor
}

TEST_F(MatchFlowTest, SetupWaitsForItsDataThenPlacesTheActors) {
  FighterSlots slots(&a_, &b_);
  machine_->SetFlowState(2);
  machine_->UpdateFlowMachine();  // the loaders: no match data holder, no loader chain
  // The match data holder's item list is not loaded yet.
  MatchDataHolder holder{};
  gMatchDataHolder = &holder;
  for (int i = 0; i < 5; ++i) machine_->UpdateFlowMachine();
  EXPECT_EQ(machine_->currentState->phase,
            SetupFlowState::kSetupAwaitData);  // stays while the data is missing
  EXPECT_EQ(a_.active().load(), 0u);
  holder.done = 1;
  machine_->UpdateFlowMachine();
  EXPECT_EQ(machine_->currentState->phase, SetupFlowState::kSetupPlaceActors);
  modeOptionWord = 7;
  machine_->UpdateFlowMachine();  // places, finishes, moves on
  // The slot manager's first walk switched the fighters on.
  EXPECT_EQ(a_.active().load(), 1u);
  EXPECT_EQ(b_.active().load(), 1u);
  EXPECT_EQ(a_.directed().load(), 0u);
  EXPECT_EQ(modeOptionWord, 65535);
  EXPECT_EQ(CurrentFlowStateId(machine_), 3);
  // The statics' ready byte is enough on its own.
  holder.done = 0;
  GetGameStatics()->SetU8(GameStaticsLayout::kDataReadyByte, 1);
  EXPECT_EQ(IsSetupDataReady(), 1);
  GetGameStatics()->SetU8(GameStaticsLayout::kDataReadyByte, 0);
  EXPECT_EQ(IsSetupDataReady(), 0);
  gMatchDataHolder = nullptr;
  EXPECT_EQ(IsSetupDataReady(), 0);
}

TEST_F(MatchFlowTest, TheStartGateHoldsTheDisplayWhileLoadingThenSwitchesOn) {
  FighterSlots slots(&a_, &b_);
  // The scene store with its first entry, its skinning not yet done.
  FigureSceneData store;
  SkeletonModel entry;
  store.primaryEntries[0] = &entry;
  store.skinState = 3;
  FigureSceneDataPtr = &store;
  const uintptr_t params[3] = {0, 0, 0};
  TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, params);
  auto* display = NewHeapObject<TaskC3DD>();
  stage->Append(display);
  SetStageUpdateEnabled(stage, 0);
  SetStageDrawEnabled(stage, 0);
  ArenaObject = stage;
  machine_->SetFlowState(6);
  auto* gate = static_cast<StartGate*>(machine_->currentState);
  EXPECT_EQ(gate->flagB, 1u);
  for (int i = 0; i < 10; ++i) machine_->UpdateFlowMachine();
  EXPECT_EQ(gate->openedFlag, 0u);
  EXPECT_EQ(display->holdFlagA, 1u);
  EXPECT_EQ(display->holdFlagB, 1u);
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 0u);
  EXPECT_EQ(a_.active().load(), 0u);
  store.skinState = 4;            // loaded
  machine_->UpdateFlowMachine();  // count 11: opens, and the flow moves on
  // The slot manager's two walks: active and directed.
  for (Actor* fighter : {&a_, &b_}) {
    EXPECT_EQ(fighter->active().load(), 1u);
    EXPECT_EQ(fighter->directed().load(), 1u);
  }
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 1u);
  EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled, 1u);
  EXPECT_EQ(static_cast<C3ddJobPart*>(display)->enabled, 1u);
  EXPECT_EQ(CurrentFlowStateId(machine_), 7);
  ArenaObject = nullptr;
  FigureSceneDataPtr = nullptr;
  store.primaryEntries[0] = nullptr;
  DeleteTaskgSTG(stage, 1);
}

// Entering the start gate begins the bout's introduction and resets the
// scene, which switches the fighters off; the gate's opening switches them
// on again and the introduction step follows.
TEST_F(MatchFlowTest, EnteringTheStartGateBeginsTheIntroductionTheOpeningSwitchesTheFightersOn) {
  FighterSlots slots(&a_, &b_);
  MatchIntro* record = CreateMatchIntro();
  ASSERT_NE(record, nullptr);
  a_.active() = 1;
  b_.active() = 1;
  machine_->SetFlowState(6);
  EXPECT_EQ(record->introDone, 0);  // begun
  EXPECT_EQ(record->introState, 1);
  EXPECT_EQ(record->introFighter, 0);
  for (Actor* fighter : {&a_, &b_}) EXPECT_EQ(fighter->active().load(), 0u);
  for (int i = 0; i < 3; ++i) machine_->UpdateFlowMachine();
  for (Actor* fighter : {&a_, &b_}) EXPECT_EQ(fighter->active().load(), 1u);
  EXPECT_EQ(CurrentFlowStateId(machine_), 7);
  machine_->SetFlowState(14);
  DestroyMatchIntro();
}

// The gate's opening finishes with the render thread's frame hook: handed
// over in sequence 9 while none is set, left alone otherwise.
TEST_F(MatchFlowTest, TheStartGatesOpeningHandsOverTheFrameHookOnlyWhenDue) {
  FighterSlots slots(&a_, &b_);
  GameStatics* statics = GetGameStatics();
  const int32_t savedSequence = statics->S32(GameStaticsLayout::kNextSequenceCode);
  for (const int32_t sequence : {kRenderHookSequence, kRenderHookSequence + 1}) {
    gRenderFrameHook.pending = 0;
    gRenderFrameHook.current = 0;
    statics->SetS32(GameStaticsLayout::kNextSequenceCode, sequence);
    machine_->SetFlowState(6);
    machine_->UpdateFlowMachine();
    auto* gate = static_cast<StartGate*>(machine_->currentState);
    ASSERT_EQ(gate->openedFlag, 0u);
    EXPECT_EQ(gRenderFrameHook.pending.load(), 0u);  // not open yet
    for (int i = 0; i < 4 && CurrentFlowStateId(machine_) == 6; ++i) machine_->UpdateFlowMachine();
    EXPECT_EQ(CurrentFlowStateId(machine_), 7);
    EXPECT_EQ(gRenderFrameHook.pending.load(),
              sequence == kRenderHookSequence ? StaticRenderHookAddress() : 0u)
        << sequence;
  }
  machine_->SetFlowState(14);
  gRenderFrameHook.pending = 0;
  statics->SetS32(GameStaticsLayout::kNextSequenceCode, savedSequence);
}

// Figure data whose build never ends (no skins ever load) holds the gate a
// bounded number of frames, is then named once, and the match starts.
TEST_F(MatchFlowTest, FigureDataThatNeverFinishesItsBuildIsNamedOnceAndTheGateOpens) {
  FighterSlots slots(&a_, &b_);
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  FigureSceneData store;
  SkeletonModel entry;
  store.primaryEntries[0] = &entry;
  for (uint32_t state : {0u, 3u}) {
    lines.str("");
    store.skinState = state;
    FigureSceneDataPtr = &store;
    machine_->SetFlowState(6);
    auto* gate = static_cast<StartGate*>(machine_->currentState);
    for (int32_t i = 1; i < kStartGateStoreWaitFrames; ++i) machine_->UpdateFlowMachine();
    EXPECT_EQ(gate->openedFlag, 0u) << state;
    EXPECT_EQ(lines.str(), "") << state;
    EXPECT_EQ(a_.active().load(), 0u) << state;
    machine_->UpdateFlowMachine();  // the wait runs out: named, and the gate opens
    machine_->UpdateFlowMachine();  // the flow moves on
    for (Actor* fighter : {&a_, &b_}) EXPECT_EQ(fighter->active().load(), 1u) << state;
    EXPECT_EQ(CurrentFlowStateId(machine_), 7) << state;
    for (int i = 0; i < 5; ++i) machine_->UpdateFlowMachine();
    const std::string log = lines.str();
    const std::string named =
        "start gate: the stage's figure data never finished its build (state " + std::to_string(state) + ")";
    EXPECT_NE(log.find(named), std::string::npos) << log;
    EXPECT_EQ(log.find("start gate:"), log.rfind("start gate:")) << log;
    a_.active().store(0);
    b_.active().store(0);
  }
  EngineLog().sinks().pop_back();
  FigureSceneDataPtr = nullptr;
  store.primaryEntries[0] = nullptr;
}

// How late the stand-in for the render service's thread runs the frame's
// skinning job: far longer than the gate's three calls take.
constexpr int kLateSkinningJobMilliseconds = 200;

// The figure set's skinning job steps the store's state in the render
// service's pass of the frame. The gate reads the state once the frame's
// job has run, however late the service thread comes to it (the gate then
// runs the pass itself): here the job ends the build, so the gate never
// waits for the store and opens on its third call, as it does without
// figure data.
TEST_F(MatchFlowTest, TheStartGateReadsTheFigureDataOnceTheFramesSkinningJobHasRun) {
  FigureSceneData store;
  SkeletonModel entry;
  store.primaryEntries[0] = &entry;
  store.skinState = 3;
  FigureSceneDataPtr = &store;
  RenderService* service = CreateRenderService(nullptr);
  ASSERT_NE(service, nullptr);
  ASSERT_EQ(PostServiceCall(
                service, [](uintptr_t) {},
                [](uintptr_t data) { reinterpret_cast<FigureSceneData*>(data)->skinState = 4; },
                reinterpret_cast<uintptr_t>(&store), 3),
            0);
  // The frame boundary hands the job to the service thread; this test's
  // helper thread stands in for it and comes to the job late, when the
  // pass has been taken.
  ServiceFrameStep(service);
  service->running.store(1);
  std::thread late([service] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLateSkinningJobMilliseconds));
    FinishServicePass(service);
  });
  StartGate gate;
  for (int i = 0; i < 3; ++i) gate.Update();
  late.join();
  EXPECT_EQ(gate.openedFlag, 1u);
  EXPECT_EQ(gate.storeWaitFrames, 0);
  service->running.store(0);
  DeleteRenderService(service, 1);
  FigureSceneDataPtr = nullptr;
  store.primaryEntries[0] = nullptr;
}

TEST_F(MatchFlowTest, AStoreWithoutItsFirstEntryIsNotLoading) {
  FigureSceneData store;
  store.skinState = 1;
  FigureSceneDataPtr = &store;
  StartGate gate;
  for (int i = 0; i < 3; ++i) gate.Update();
  EXPECT_EQ(gate.openedFlag, 1u);
  FigureSceneDataPtr = nullptr;
}

TEST_F(MatchFlowTest, WithoutAStoreTheGateOpensOnItsThirdCall) {
  GetGameStatics()->SetS32(GameStaticsLayout::kNextSequenceCode, 9);
  StartGate gate;
  EXPECT_EQ(gate.flagB, 0u);
  EXPECT_EQ(gate.flagA, 1u);
  gate.Update();
  gate.Update();
  EXPECT_EQ(gate.openedFlag, 0u);
  gate.Update();
  EXPECT_EQ(gate.openedFlag, 1u);
  EXPECT_EQ(gate.phase, 3);
}

// --- placement and the walkers ----------------------------------------------------------

class PlacementTest : public ArenaTest {
 protected:
  PlacementTest() {
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    gBoutPorts = BoutPorts{};
  }
  ~PlacementTest() override {
    gGameRoot = nullptr;
    gBoutPorts = BoutPorts{};
  }
  // An actor in slot k on a side, its slot entry k.
  Actor* Place(int32_t k, int8_t side, int32_t mode = 0) {
    Actor* a = k == 0 ? &a_ : k == 1 ? &b_ : &extra_[k];
    a->tableIndex = k;
    a->rootSlot = k;
    a->mode = mode;
    GetRootSlot(k)->SetS8(SlotDataLayout::kSide, side);
    SetActorTableEntry(k, a);
    return a;
  }
  std::unique_ptr<GameRoot> root_;
  Actor extra_[kActorTableSize];
};

TEST_F(PlacementTest, TwoFightersFaceEachOther) {
  Place(0, 0);
  Place(1, 1);
  ActorPlacementRun();
  EXPECT_EQ(a_.opponent, &b_);
  EXPECT_EQ(a_.opponentSlot, 1);
  EXPECT_EQ(b_.opponent, &a_);
  EXPECT_EQ(b_.opponentSlot, 0);
  EXPECT_EQ(a_.side, 0u);
  EXPECT_EQ(int32_t(b_.side), 1);
  for (int32_t f : {kSwitchA, kSwitchC, kSwitchF}) {
    EXPECT_EQ(a_.currentParams.fields[f], 1u);
    EXPECT_EQ(a_.baseParams.fields[f], 1u);
  }
  EXPECT_EQ(a_.resetFloat, kPlacementResetFloat);
  EXPECT_EQ(a_.presetFloat, kPresetFloatDefault);
  EXPECT_EQ(a_.sideKindFlag, 1u);
}

TEST_F(PlacementTest, PassiveActorsAreOnlyTheLastChoice) {
  Actor* lone = Place(0, 0);
  Place(2, 1);
  Actor* five = Place(5, 1);
  Place(7, 1, 3);  // mode above 0: passive
  ActorPlacementRun();
  EXPECT_EQ(lone->opponent, five);
  EXPECT_EQ(lone->opponentSlot, 5);
  // Every actor of the other side passive: the lowest slot.
  ClearActorTable();
  Place(0, 0);
  Actor* two = Place(2, 1, 1);
  Place(5, 1, 1);
  ActorPlacementRun();
  EXPECT_EQ(a_.opponent, two);
}

TEST_F(PlacementTest, NoOtherSideKeepsTheOpponent) {
  Place(0, 2);
  Place(1, 2);
  a_.opponent = &extra_[4];
  a_.opponentSlot = 4;
  ActorPlacementRun();
  EXPECT_EQ(a_.opponent, &extra_[4]);
  EXPECT_EQ(a_.opponentSlot, 4);
}

TEST_F(PlacementTest, ModeSixEndsPassiveWithItsBaseRecord) {
  Place(0, 0);
  Actor* six = Place(3, 1, 6);
  auto* cope = NewHeapObject<TaskCOPE>(six);
  TaskAppend(six->auxTaskList, cope);
  six->baseParams.fields[10] = 77;
  ActorPlacementRun();
  // Each run replaces the 'YNav' task: one is left, on the last heap.
  ActorPlacementRun();
  int32_t ynav = 0;
  for (TaskBase* m = cope->mainList.next; m != nullptr; m = m->next) {
    ynav += m->tag == kTagYNav;
    EXPECT_EQ(HeapIndexOfBlock(m), LastHeapIndex());
  }
  EXPECT_EQ(ynav, 1);
  EXPECT_EQ(six->passiveFlag, 1);
  EXPECT_EQ(six->currentParams.fields[10], 77u);
  for (const Actor::ActorParamRecord* r : {&six->currentParams, &six->baseParams}) {
    EXPECT_EQ(r->fields[kSwitchC], 0u);
    EXPECT_EQ(r->fields[kSwitchB], 1u);
    EXPECT_EQ(r->fields[kSwitchD], 1u);
    EXPECT_EQ(r->fields[kSwitchE], 1u);
  }
}

TEST_F(PlacementTest, SetupMarksAndParks) {
  Actor* marked = Place(0, 0, 0);
  Actor* skipped = Place(1, 1, 6);
  Actor* parked = Place(2, 1, 7);
  GetRootSlot(2)->SetU32(SlotDataLayout::kVariantCode, kParkCode);
  parked->placementWord = 5;
  parked->directorWord = 6;
  SetupActorPlacement();
  EXPECT_EQ(marked->activeFlag, 1u);
  EXPECT_EQ(marked->currentParams.fields[kSwitchC], 1u);
  EXPECT_EQ(skipped->activeFlag, 0u);
  EXPECT_EQ(skipped->currentParams.fields[kSwitchC], 0u);
  EXPECT_EQ(parked->placementWord, 0u);
  EXPECT_EQ(parked->directorWord, 0u);
  EXPECT_EQ(parked->passiveFlag, 1);
  EXPECT_EQ(parked->passiveFlagB, 1);
  EXPECT_EQ(parked->activeFlag, 0u);
  ClearActorPlacementFlags();
  EXPECT_EQ(marked->activeFlag, 0u);
  marked->mode = 4;
  marked->activeFlag = 1;
  ClearActorPlacementFlags();
  EXPECT_EQ(marked->activeFlag, 1u);
}

TEST_F(PlacementTest, AnIndexOutsideTheTableReadsEntryZero) {
  Actor* a = Place(0, 0);
  GetRootSlot(0)->SetS8(SlotDataLayout::kSide, -3);
  for (int32_t index : {40, -1, 0}) {
    a->rootSlot = index;
    a->side = 99;
    RefreshActorSides();
    EXPECT_EQ(int32_t(a->side), -3) << index;
  }
}

TEST_F(PlacementTest, CopeAndReflWalkersSkipMissingTasks) {
  Place(0, 0);
  Place(1, 1);
  auto* cope = NewHeapObject<TaskCOPE>(&a_);
  TaskAppend(a_.auxTaskList, cope);
  auto* refl = NewHeapObject<TaskREFL>(&b_.taskRoot, &b_, 21u, kTagREFL);
  TaskAppend(&b_.taskRoot, refl);
  SetCopeValueForAllActors(5);
  FindActorsRefl();
  EXPECT_EQ(cope->copeValue, 5u);
  EXPECT_EQ(refl->active, 1u);
  cope->payload = nullptr;  // no component: skipped
  SetCopeValueForAllActors(9);
  EXPECT_EQ(cope->copeValue, 5u);
}

TEST_F(PlacementTest, TheRingListCuePlacesTheMatchCameraAtOnce) {
  RingCamera camera;
  ManagedObjectHost manager;
  NotifyRingListElement();  // no camera manager: nothing
  view_test::PlaceViewSources(&manager, {{0, &camera}});
  gCameraManager = &manager;
  camera.shakeFramesLeft = 30;
  cameraSnap = 0;
  NotifyRingListElement();
  EXPECT_EQ(camera.shakeFramesLeft, 0);
  EXPECT_EQ(cameraSnap, 1u);
  view_test::DropViewSources(&manager);  // the camera is the test's
  gCameraManager = nullptr;
  cameraSnap = cameraSnapFrames = 0;
}

TEST_F(PlacementTest, EmptyTableChangesNothing) {
  SetupActorPlacement();
  ActorPlacementRun();
  ClearActorPlacementFlags();
  RefreshActorSides();
  EXPECT_EQ(a_.opponent, nullptr);
}

}  // namespace
