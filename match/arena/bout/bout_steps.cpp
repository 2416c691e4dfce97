#include "match/arena/bout/bout_steps.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/id_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/settled_result.h"
#include "engine/slots/category_ids.h"
#include "match/actor_table.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/match_clock.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/bout/scene_services.h"
#include "match/arena/stage/shared_data.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "match/scene_load_director.h"
#include "match/steps/front_end_services.h"
#include "match/steps/screen_services_port.h"
#include "ui/draw2d/object2d.h"

BoutStepPorts gBoutStepPorts;
void* gFlowList = nullptr;
void* gFlowSubScreenHolder = nullptr;
CounterRecord* gCounterRecord = nullptr;
void* gSceneHolder = nullptr;
int32_t gActorCountWord = 0;

namespace {

int32_t BaseStep(int32_t step) {
  return gBoutStepPorts.baseStep != nullptr ? gBoutStepPorts.baseStep(step) : 1;
}

int32_t ReleaseBaseStep(int32_t step) {
  return gBoutStepPorts.releaseBaseStep != nullptr ? gBoutStepPorts.releaseBaseStep(step) : 1;
}

// A display slot without its scene after the bounded wait is missing: it is
// named once and the bout goes on without it (drawn as nothing).
bool BoutDisplaySlotMissing(BoutSetupSteps* steps) {
  if (steps->displayWaitCalls < kBoutDisplayWaitFrames) {
    ++steps->displayWaitCalls;
    return false;
  }
  return true;
}

void NameMissingBoutDisplay(BoutSetupSteps* steps) {
  if (steps->displayMissingNamed) return;
  steps->displayMissingNamed = true;
  for (int32_t slot : {kBoutDisplaySlotA, kBoutDisplaySlotB})
    if (ScreenServices().DisplaySlotObject(slot) == nullptr)
      EngineLog().warn("bout display: display slot {} has no scene; the bout starts without it", slot);
}

void* OnHeap(int32_t heap, void* (*create)()) {
  if (create == nullptr) return nullptr;
  ScopedThreadHeap scoped(heap);
  return create();
}

}  // namespace

int32_t BoutSetupSteps::RunStep(int32_t index) {
  switch (index) {
    case kBuildStep:
      return BoutBuildStep(this);
    case kSceneLoadStep:
      return BoutSceneLoadStep(this);
    case kDisplayStep:
      return BoutDisplayStep(this);
    case kStartStep:
      return BoutStartStep(this);
    default:
      return SevenStepObject::RunStep(index);
  }
}

int32_t BoutBuildStep(BoutSetupSteps* steps) {
  const BoutStepPorts& ports = gBoutStepPorts;
  // The stage the set-up chose (the statics' scene id) first: a change of
  // stage releases the arena, and the introduction record with it, so the
  // build waits until the director has loaded it.
  if (steps != nullptr && steps->stageAsked == 0) {
    SceneServicesRefresh(SceneServicesInstance);
    steps->stageAsked = 1;
  }
  if (IsStagePending() != 0) return 0;
  // The build waits for the shared data the arena scene asked for.
  const bool requested = ports.loadRequested != nullptr && ports.loadRequested() != 0;
  if (requested && (gSharedDataHolder == nullptr || gSharedDataHolder->slots[0] == nullptr)) return 0;
  // The last heap stays current when the step returns.
  SetThreadHeap(LastHeapIndex());
  // The match's words start over (its round, clock and scene globals), so a
  // bout after another one does not begin at the last one's final bell.
  const uint32_t branch = LocalFightWord;
  ResetManagerGlobals(branch);
  FillBootEntries();
  if (gFlowList != nullptr) {
    if (ports.resetFlowList != nullptr) ports.resetFlowList(gFlowList);
  } else {
    gFlowList = OnHeap(0, ports.createFlowList);
  }
  if (gFlowSubScreenHolder == nullptr) gFlowSubScreenHolder = OnHeap(0, ports.createFlowSubScreenHolder);
  if (gCounterRecord == nullptr) {
    auto* record = static_cast<CounterRecord*>(AllocHeapBlock(sizeof(CounterRecord), kAllocObject));
    gCounterRecord = record != nullptr ? InitCounterRecord(record) : nullptr;
  }
  // A new holder each build: the release of the previous one ran before.
  gSceneHolder = OnHeap(LastHeapIndex(), ports.createSceneHolder);
  // The bout's introduction record, which the start gate begins and the
  // introduction step runs (one a scene: a record still held is kept).
  CreateMatchIntro();
  ResetManagerGlobals(branch == 1 ? 1 : 0);
  return BaseStep(1);
}

int32_t BoutSceneLoadStep(BoutSetupSteps*) {
  const int32_t r = BaseStep(2);
  // The hub's loaders of the bout display's 2D scenes (nothing without a hub).
  ScreenServices().LoadBoutDisplayScenes();
  return r;
}

int32_t BoutDisplayStep(BoutSetupSteps* steps) {
  const BoutStepPorts& ports = gBoutStepPorts;
  const uint32_t busy =
      ports.subScreenBusyWord != nullptr ? ports.subScreenBusyWord(gFlowSubScreenHolder) : 0;
  bool ready = (BaseStep(3) & 1) != 0 && IsManagerListNonEmpty() != 0 && busy == 0;
  Object2D* displayA = ScreenServices().DisplaySlotObject(kBoutDisplaySlotA);
  Object2D* displayB = ScreenServices().DisplaySlotObject(kBoutDisplaySlotB);
  if (displayA != nullptr) Build2DObjectFromResource(displayA, 0, 0);
  if (displayB != nullptr) Build2DObjectFromResource(displayB, 0, 0);
  if (displayA != nullptr && displayB != nullptr) return ready ? 1 : 0;
  // A scene is waited for a while, then the bout starts without it.
  if (!BoutDisplaySlotMissing(steps)) return 0;
  NameMissingBoutDisplay(steps);
  return ready ? 1 : 0;
}

int32_t BoutStartStep(BoutSetupSteps* steps) {
  const BoutStepPorts& ports = gBoutStepPorts;
  if (steps->frameCounter == 0) {
    if (CueStateService* cues = GetCueService())
      for (int32_t state : kBoutCueStates) SetCueState(cues, uint32_t(state));
    steps->frameCounter = 1;
    return 0;
  }
  if (++steps->frameCounter < kBoutStartCall) return 0;
  ScopedThreadHeap heap(LastHeapIndex());
  int32_t count = 0;
  for (int32_t k = 0; k < kActorTableSize; ++k)
    if (GetActorTableEntry(k) != nullptr) ++count;
  gActorCountWord = count;
  if (gFlowList != nullptr && ports.restartFlowList != nullptr) ports.restartFlowList(gFlowList);
  if (ports.restartArenaScene != nullptr) ports.restartArenaScene();
  RestartMatchEventStats();
  matchWord = 0;
  SettledResult::SetHow(RoundEnd::kNone);
  SettledResult::ClearWinner();
  const int32_t started = BaseStep(4);
  // Who stands in the ring: one line per placed fighter, once the bout starts.
  if (started == 1)
    for (int32_t k = 0; k < kActorTableSize; ++k)
      if (GetActorTableEntry(k) != nullptr) {
        const ParamRecord* entry = FindParamRecord(ActorSetupTable, k);
        EngineLog().info(LOGLINE_BOUT_PLACED_FIGURE({}, {}), k, entry != nullptr ? entry->id : 0u);
      }
  return started;
}

int32_t BoutReleaseSteps::RunStep(int32_t index) {
  switch (index) {
    case kReleaseFirstStep:
      return 1;  // BoutReleaseFirstStep: the renderer's release is its owner's
    case kReleaseStep:
      return BoutReleaseStep(this);
    case kForwardStepA:
      return ForwardReleaseStepA(this);
    case kForwardStepB:
      return ForwardReleaseStepB(this);
    default:
      return FiveStepObject::RunStep(index);
  }
}

int32_t ForwardReleaseStepA(BoutReleaseSteps*) { return ReleaseBaseStep(3); }
int32_t ForwardReleaseStepB(BoutReleaseSteps*) { return ReleaseBaseStep(4); }

BoutSetupSteps* ConstructBoutSetupSteps(void* storage) {
  return storage != nullptr ? new (storage) BoutSetupSteps() : nullptr;
}

BoutReleaseSteps* ConstructBoutReleaseSteps(void* storage) {
  return storage != nullptr ? new (storage) BoutReleaseSteps() : nullptr;
}

int32_t BoutReleaseStep(BoutReleaseSteps*) {
  if (gBoutStepPorts.releaseArenaScene != nullptr) gBoutStepPorts.releaseArenaScene();
  DestroySceneHolder();
  if (gCounterRecord != nullptr) HeapFree(gCounterRecord, kAllocObject);
  gCounterRecord = nullptr;
  // The flow outlives the bout, but the end-of-match screens it opened live
  // on the bout's heap: they close with the bout.
  if (gFlowList != nullptr && gBoutStepPorts.releaseFlowOverlay != nullptr)
    gBoutStepPorts.releaseFlowOverlay(gFlowList);
  DestroyMatchEventStats();
  return ReleaseSceneObjects();
}

void CreateFlowList() {
  gFlowList = gBoutStepPorts.createFlowList != nullptr ? gBoutStepPorts.createFlowList() : nullptr;
}
void CreateFlowSubScreenHolder() {
  gFlowSubScreenHolder = gBoutStepPorts.createFlowSubScreenHolder != nullptr
                             ? gBoutStepPorts.createFlowSubScreenHolder()
                             : nullptr;
}

void DestroySceneHolder() {
  if (gSceneHolder != nullptr && gBoutStepPorts.releaseSceneHolder != nullptr)
    gBoutStepPorts.releaseSceneHolder(gSceneHolder);
  gSceneHolder = nullptr;
}

void FillBootEntries() {
  ParamRecordTable* table = ActorSetupTable;
  if (table == nullptr || GetGameRoot() == nullptr) return;
  using L = SlotDataLayout;
  for (int32_t i = 0; i < kBootActorSlots; ++i) {
    const SlotData* s = GetRootSlot(kBootSlotOrder[i]);
    ShortParamRecord* e = FindShortParamRecord(table, i);
    InitParamRecordShort(e);
    if (s == nullptr) continue;
    const uint32_t code = s->U32(L::kVariantCode);
    e->slot = uint8_t(i);
    e->codeWord = code;
    e->next = uint8_t(s->U32(L::kSlotWord));
    e->heapWord = uint32_t(ShortRecordHeapIndex(i));
    e->flag = s->U8(L::kRecordValue);
    if (IsPlayerRecordCode(code)) e->kind = kBootShortCodeKind;
    e->matchRecord = gFigureResourceTable != nullptr ? GetRecord96Entry(gFigureResourceTable, i) : nullptr;
  }
  for (int32_t i = kBootActorSlots; i < kShortSetupEntries; ++i)
    InitParamRecordShort(FindShortParamRecord(table, i));
  for (int32_t i = 0; i < kBootActorSlots; ++i) {
    const int32_t h = kBootSlotOrder[i];
    const SlotData* s = GetRootSlot(h);
    ParamRecord* r = FindParamRecord(table, i);
    InitParamRecord(r);
    r->rootSlotId = int8_t(uint8_t(h));
    if (s == nullptr) continue;
    const uint32_t code = s->U32(L::kVariantCode);
    if (CategoryOfId(code) == CategoryOfId(kBootParkCode)) continue;
    r->index = uint8_t(i);
    r->id = code;
    r->sourceIndex = uint8_t(s->U32(L::kSlotWord));
    r->role = s->U8(L::kNoPosition);
    r->placementA = Vector4{kBootPlacementD, kBootPlacementD, kBootPlacementD, kBootPlacementE};
    r->placementB = r->placementA;
    r->styleByte = s->U8(L::kPosition);
    for (int32_t k = 0; k < 4; ++k) r->params[k] = int8_t(s->U8(L::kPositionValues + size_t(k)));
    r->heapIndex = uint32_t(LongRecordHeapIndex(i));
    // The two fighters are built with their parameter task ('CPRO'): it
    // holds the action-id table (stance, moves) the pad and the computer
    // control play from; without it a fighter has no move.
    if (i < 2) r->taskVariant = 1;
  }
  if (GameModeWord.load(std::memory_order_relaxed) != uint32_t(kBootPlayMode)) return;
  // The pad of the game root's first word plays slot 0; slot 1 takes the
  // first other pad that is connected (else the other of pads 0 and 1).
  const uint32_t g = GetGameRoot()->head.words[0];
  FindParamRecord(table, 0)->styleByte = uint8_t(g);
  uint32_t second = g == 0 ? 1 : 0;
  const uint32_t count = gIndexedRegistry != nullptr ? gIndexedRegistry->config.count : 0;
  for (uint32_t index = 0; index < count; ++index) {
    if (index == g) continue;
    ButtonState* entry = GetRegistryEntry(index);
    if (entry != nullptr && entry->ControllerStatus() != 0) {
      second = index;
      break;
    }
  }
  FindParamRecord(table, 1)->styleByte = uint8_t(second);
}
