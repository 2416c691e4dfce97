#include "match/arena/bout/match_flow_machine.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "match/actor_system.h"
#include "match/actors/match_data_holder.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/bout/bout_ports.h"
#include "match/arena/bout/scene_start_sequence.h"
#include "match/arena/stage/task_gstg.h"
#include "match/cue_service.h"
#include "match/figures/figure_scene_data.h"
#include "match/flow_statics.h"
#include "match/motion/online_start_state.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/stage/stage_load_sequence.h"
#include "match/steps/intro_start.h"
#include "match/steps/match_flow_steps.h"
#include "render/render_service.h"

uint32_t flowHoldFlag = 0;
uint32_t setupPendingFlag = 0;
int32_t modeOptionWord = 0;
MatchFlowMachine* gMatchFlowMachine = nullptr;
BoutPorts gBoutPorts;

namespace {

int32_t OnlineWord() { return gGameRoot != nullptr ? int32_t(GetGameRootPart()->onlineSessionWord) : 0; }

// The scene store's skinning state once its data is in place.
constexpr uint32_t kSceneStoreLoaded = 4;

// The scene store (the stage's figure scene data) is loading while it
// exists with its first entry and has not reached its loaded state. The
// figure set's skinning job steps that state in the render service's pass
// at the start of the frame: the state is read once the pass has run (the
// frame loop ends it before the update), or the gate would open a frame
// sooner or later as the threads' timing falls (and the whole match with it).
bool SceneStoreLoading() {
  FigureSceneData* store = FigureSceneDataPtr;
  if (store == nullptr || GetEntryA(store, 0) == nullptr) return false;
  FinishServicePass(gRenderService.load(std::memory_order_acquire));
  return store->skinState != kSceneStoreLoaded;
}

}  // namespace

int32_t MatchFlowMachine::NextFlowStateId() {
  if (currentState == nullptr) return 0;
  switch (currentState->Id()) {
    case 1:
      return 2;
    case 3:
      return GameModeWord.load(std::memory_order_relaxed) == 7 ? 12 : 5;
    case 4:
    case 5:
      return 6;
    case 6:
      return 7;
    case 7:
      return 8;
    case 8:
      return LocalFightWord != 0 ? 11 : 9;
    case 11:
      return 15;
    case 13:
      return 8;
    case 15: {
      const int32_t answer = TestGlobalA();
      return answer == 1 || answer == 2 ? 17 : 16;
    }
    default:
      return currentState->ChosenNextId();
  }
}

FlowState* MatchFlowMachine::CreateFlowState(int32_t id) {
  if (id < 1 || id > 20 || id == 14) return nullptr;
  if (id == 2) return NewHeapObject<SetupFlowState>();
  if (id == 4) return NewHeapObject<FlowStateOnlineStart>();
  if (id == 6) return NewHeapObject<StartGateState>();
  // The kinds of the match flow's own steps (match/steps/).
  if (IsMatchFlowStepKind(id) != 0) return CreateMatchFlowStep(id);
  // State 13: the scene start sequence (the way back into a fight).
  if (id == kSceneStartStateId) return NewHeapObject<SceneStartSequence>();
  return nullptr;
}

void MatchFlowMachine::EnterSceneStartState() { SetFlowState(13); }

void MatchFlowMachine::ReturnToSetupState() {
  flowHoldFlag = 0;
  setupPendingFlag = 1;
  SetFlowState(2);
}

MatchFlowMachine* ConstructMatchFlowMachine(void* storage) {
  return storage != nullptr ? new (storage) MatchFlowMachine() : nullptr;
}

void DestroyMatchFlowMachine(MatchFlowMachine* machine, uint32_t flags) { DeleteHeapObject(machine, flags); }

int32_t CurrentFlowStateId(const MatchFlowMachine* machine) {
  // An idle machine has no state to ask: 0.
  if (machine == nullptr || machine->currentState == nullptr) return 0;
  return machine->currentState->Id();
}

SetupFlowState::SetupFlowState() : FlowState(2) {
  if (flowHoldFlag != 0) setupPendingFlag = 0;
}

SetupFlowState::~SetupFlowState() { setupPendingFlag = 0; }

int32_t SetupFlowState::ChosenNextId() {
  if (flowHoldFlag != 0) flowHoldFlag = 0;
  return OnlineWord() == 0 ? 3 : 4;
}

int32_t IsSetupDataReady() {
  if (GetGameStatics()->U8(GameStaticsLayout::kDataReadyByte) != 0) return 1;
  return GetItemListAuxWord() == 1 ? 1 : 0;
}

void PlaceActorsForBout() {
  ActorPlacementRun();
  CallWithGlobalA();
  ClearActorPlacementFlags();
  if (modeOptionWord < 65535) modeOptionWord = 65535;
  SlotManagerCallAA(1, 0);
}

void SetupFlowState::Update() {
  switch (phase) {
    case kSetupLoaders:
      EnsureStagedPackLoader();
      phase = kSetupAwaitData;
      break;
    case kSetupAwaitData:
      if (IsSetupDataReady() == 0) break;
      AttachKeyStreamBanks(gMatchDataHolder);
      if (GameModeWord.load(std::memory_order_relaxed) != 6) CueServiceCallB();
      phase = kSetupPlaceActors;
      break;
    case kSetupPlaceActors:
      PlaceActorsForBout();
      phase = kSetupDone;
      break;
    default:
      break;
  }
}

StartGate::StartGate()
    : FlowState(6), flagB(GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode) != 9 ? 1u : 0u) {}

void EnableActorsAndStage() {
  SlotManagerCallAA(1, 0);
  SlotManagerCallAC(1);
  SetArenaUpdateEnabled(0, 1);
  SetArenaDrawEnabled(0, 1);
}

void StartGateState::Enter() {
  StartGate::Enter();
  StartIntroPresentation(this);
}

void StartGateState::OnGateOpen() {
  FinishWithRenderHook(this,
                       [](void* object) { static_cast<StartGateState*>(object)->StartGate::OnGateOpen(); });
}

void StartGate::Update() {
  ++phase;
  if (storeGivenUp == 0 && SceneStoreLoading()) {
    // Figure data whose build never ends (its skins never load) is missing:
    // named once, and the match starts without waiting for it further.
    if (++storeWaitFrames >= kStartGateStoreWaitFrames) {
      EngineLog().warn(LOGLINE_START_GATE_FIGURES_UNBUILT
                       " (state {}); the match starts without "
                       "it",
                       FigureSceneDataPtr->skinState);
      storeGivenUp = 1;
    }
    if (TaskgSTG* stage = ArenaObject.load()) {
      if (TaskBase* member = FindTaskByTag(stage, FourCC("C3DD"));
          member != nullptr && member->payload != nullptr) {
        auto* display = static_cast<TaskC3DD*>(member->payload);
        display->holdFlagA = 1;
        display->holdFlagB = 1;
        // The figure data's build runs in its per-frame jobs, which the
        // stage's draw posts; the draw is off until the gate opens, so
        // while it is off the wait posts them, and the build ends within a
        // few frames instead of never.
        if (static_cast<C3ddJobPart*>(display)->enabled.load() == 0)
          ScheduleFigureSceneJobs(FigureSceneDataPtr);
      }
    }
    return;
  }
  if (phase >= 3) {
    EnableActorsAndStage();
    OnGateOpen();
    openedFlag = 1;
  }
}
