/*
 * Turns scene requests into queued stage loads and arena releases, and keeps each slot's figure
 * data and actor in step with its parameter record. An accepted request stores its words, raises
 * the stage-pending mark and queues commands; StepPhase takes one command at a time while idle and
 * carries it through its phases. The stage build reports back through a port that clears the mark,
 * which ends the wait. Slots run beside this on their own state words: a refresh releases old
 * data, waits for the release, then loads. OnFrameStart drives both halves, slots first.
 */
#include "match/scene_load_director.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/id_records.h"
#include "match/actor_system.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/arena/arena_object.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/task_gstg.h"
#include "match/cmif/fighter_slot_state.h"
#include "match/match_scene_data.h"
#include "online/selection_state.h"

SceneLoadDirector* gSceneLoadDirector = nullptr;

namespace {

// Shared by the child resources and the stage resource, so a change here reaches both.
constexpr uint32_t kDirectorConfig[4] = {1, 1, 0, 0};
constexpr int32_t kOwnSlot = -1;  // a data selector of 255, read signed
// With 2, one countdown step passes untouched and the next one deletes the arena.
constexpr uint32_t kArenaReleaseSteps = 2;

bool InSlots(int32_t i) { return i >= 0 && i < int32_t(kDirectorSlots); }

ParamRecordTable* Records() { return ActorSetupTable; }

// The slot data table's release-pending word of slot i.
bool ReleasePending(int32_t i) {
  const FigureResourceTable* t = gFigureResourceTable;
  // Only the upper bound is tested, so i must not be negative; IsSlotReady checks InSlots before
  // it calls this.
  return t != nullptr && i < kFigureTableEntries && t->releaseRequests[i] != 0;
}

// The actor slot manager's release mark of slot i.
bool ReleaseMarked(int32_t i) {
  const ActorSlotManager* m = gActorSlotManager;
  return m != nullptr && i < int32_t(kActorSlots) && m->releasedPending[i] != 0;
}

FigureResource* DataRecord(int32_t i) { return GetRecord96Entry(gFigureResourceTable, i); }

// A non-zero handle is the one sign of usable data here; load completion, readiness and the need
// for a release all rest on it.
bool DataRecordActive(int32_t i) {
  const FigureResource* r = DataRecord(i);
  return r != nullptr && r->handle != 0;
}

// 1 when the data record is set, the short record names a character, and
// the data record is inactive or holds another id.
bool SlotRecordDiffers(const FigureResource* data, const ShortParamRecord* record) {
  if (data == nullptr || record->codeWord == scene_data::kNoFigureId) return false;
  return data->handle == 0 || uint32_t(data->sourceId) != record->codeWord;
}

void BeginSlotLoad(int32_t i, ShortParamRecord* record) {
  if (gFigureResourceTable == nullptr) return;
  // The loader keeps the id's address until its load ends: it is the
  // record's own id word (the table's records never move), not a copy.
  LoadFigure(gFigureResourceTable, i, reinterpret_cast<const int32_t*>(&record->codeWord), 0, 0);
}

// The figure table's load of slot i finished and its figure is in use.
bool IsSlotLoadReady(int32_t i) { return DataRecordActive(i); }
bool FinishSlotLoad(int32_t i) { return DataRecordActive(i); }

// The -1 test has to come before the cast, which would turn it into 255. A selector of 3 picks
// data record 3 whichever slot asks, so slots can share one figure's data.
int32_t DataSelector(const ParamRecord* record, int32_t i) {
  return record->rootSlotId == kOwnSlot ? i : int32_t(uint8_t(record->rootSlotId));
}

// The id of slot i's built actor (its figure id), or -1 without one.
int32_t SlotActorId(int32_t i) {
  ActorSlotManager* m = gActorSlotManager;
  if (m == nullptr || GetSlotStateEntry(m, uint32_t(i)) == nullptr) return -1;
  return m->slotFigureIds[i];
}

// Appends a command; a queue that is full keeps its commands (logged).
bool Append(SceneLoadDirector* d, int32_t command) {
  if (d->commandCount >= int32_t(kDirectorQueueSize)) return false;
  d->commandQueue[d->commandCount++] = command;
  return true;
}

void QueueAccepted(SceneLoadDirector* d) {
  // The queue holds four commands: the stage load always goes in, last; a
  // release that would leave it no room is left out.
  if (ArenaObject.load() != nullptr) {
    const bool lastIsRelease =
        d->commandCount > 0 && d->commandQueue[d->commandCount - 1] == kCommandReleaseArena;
    if (!lastIsRelease) {
      // Room is needed for two commands: with 2 queued both fit in the four places, with 3 queued
      // only the stage load goes in.
      if (d->commandCount + 2 <= int32_t(kDirectorQueueSize)) {
        Append(d, kCommandReleaseArena);
      } else {
        EngineLog().warn("scene load: the command queue is full; an arena release is left out");
      }
    }
  }
  if (!Append(d, kCommandLoadStage)) {
    EngineLog().warn("scene load: the command queue is full; its last command becomes the stage load");
    // Overwriting loses no request words: commands carry none, and CreateStageStep reads
    // d->request when it runs, so the load uses the latest request.
    d->commandQueue[kDirectorQueueSize - 1] = kCommandLoadStage;
  }
}

void CreateStageStep(SceneLoadDirector* d) {
  const uint32_t savedHeap = GetThreadHeap();
  SetThreadHeap(uint32_t(StageHeapIndex()));
  // The allocation mode is read and set after the switch to the stage heap, and put back before
  // the switch away from it, so the saved heap must be restored last.
  const uint32_t savedTop = GetThreadAllocFromTop();
  SetHeapAllocMode(1);
  const uint32_t config[4] = {kDirectorConfig[0], kDirectorConfig[1], kDirectorConfig[2], kDirectorConfig[3]};
  // Of the seven request words only 0, 2 and 6 reach the stage resource; the others still count
  // when a new request is compared with the stored one.
  StageResource* stage = NewHeapObject<StageResource>(config, uint32_t(d->request[0]),
                                                      uint32_t(d->request[2]), uint32_t(d->request[6]));
  if (stage != nullptr) {
    // Raised again because an earlier stage's completion may have cleared the mark while this
    // command waited in the queue; the await phase would then end at once. Mark and phase are set
    // before the load starts, so a completion reported during the call is not overwritten.
    d->stagePending = 1;
    d->phase = kPhaseAwaitStage;
    LoadStageResource(stage);
  } else {
    // No stage resource: nothing will clear the pending mark, so clear it here.
    EngineLog().error("scene load: no room for the stage resource of stage {}", d->request[0]);
    d->stagePending = 0;
    d->phase = kPhaseIdle;
  }
  if (savedTop == 0 || savedTop == 1) SetHeapAllocMode(savedTop);
  SetThreadHeap(savedHeap);
}

}  // namespace

DirectorChildResource::DirectorChildResource(int32_t index) : childIndex(index) {
  SetConfig(this, kDirectorConfig);
}

// Goes through the global, not a stored pointer, so a child that becomes ready while no director
// is set changes nothing.
void DirectorChildResource::OnReady() {
  if (gSceneLoadDirector != nullptr && childIndex >= 0 && childIndex < int32_t(kDirectorChildren))
    gSceneLoadDirector->childState[childIndex] = 2;
}

SceneLoadDirector::SceneLoadDirector() {
  for (int32_t k = 0; k < int32_t(kDirectorChildren); ++k) {
    child[k] = NewHeapObject<DirectorChildResource>(k);
    childState[k] = 0;
  }
  std::memset(commandQueue, 0, sizeof commandQueue);
}

SceneLoadDirector::~SceneLoadDirector() {
  for (DirectorChildResource*& c : child) {
    // An entry is null when its allocation in the constructor failed.
    if (c != nullptr) DeleteHookedResource(c, 1);
    c = nullptr;
  }
  // The dispatcher's teardown deletes its phase handlers: the singleton and
  // the stage resource's port must not outlive the object.
  if (gSceneLoadDirector == this) {
    gSceneLoadDirector = nullptr;
    if (gStageBuildPorts.clearStagePending == &ClearStagePending)
      gStageBuildPorts.clearStagePending = nullptr;
  }
}

void SceneLoadDirector::OnFrameStart() {
  RunSlotPass(this);
  StepPhase(this);
}

void CreateSceneLoadDirector() {
  CreateHeapSingleton(gSceneLoadDirector, [](void* memory) { return new (memory) SceneLoadDirector(); });
  // The stage resource reports its processed data to the director.
  gStageBuildPorts.clearStagePending = gSceneLoadDirector != nullptr ? &ClearStagePending : nullptr;
}

void DestroySceneLoadDirector() {
  // The port is cleared before the object goes, and only if it still holds this function, so a
  // handler set by other code stays in place.
  if (gStageBuildPorts.clearStagePending == &ClearStagePending) gStageBuildPorts.clearStagePending = nullptr;
  DestroyHeapSingleton(gSceneLoadDirector, &DeleteSceneLoadDirector);
}

SceneLoadDirector* DeleteSceneLoadDirector(SceneLoadDirector* d, uint32_t flags) {
  return DeleteHeapObject(d, flags);
}

// Drops a request whose seven words equal the stored ones, unless ForcedReload is set; that flag
// is used up by this one call. Unlike RequestSceneIfIdle it accepts a new scene while a stage is
// still pending, and the new load then waits in the queue.
void RequestScene(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6) {
  SceneLoadDirector* d = gSceneLoadDirector;
  if (d == nullptr) return;
  const int32_t words[kSceneRequestWords] = {w0, w1, w2, w3, w4, w5, w6};
  bool changed = std::memcmp(words, d->request, sizeof words) != 0;
  if (ForcedReload != 0) {
    ForcedReload = 0;
    changed = true;
  }
  if (!changed) return;
  std::memcpy(d->request, words, sizeof words);
  d->stagePending = 1;
  QueueAccepted(d);
}

// Takes six words and treats the seventh as 0: the same six words with a stored seventh of 2 count
// as a change. While a stage is pending a different request is dropped without being stored, so
// the caller has to ask again. ForcedReload plays no part here.
void RequestSceneIfIdle(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5) {
  SceneLoadDirector* d = gSceneLoadDirector;
  if (d == nullptr) return;
  const int32_t words[6] = {w0, w1, w2, w3, w4, w5};
  if (std::memcmp(words, d->request, sizeof words) == 0 && d->request[6] == 0) return;
  if (d->stagePending != 0) return;
  std::memcpy(d->request, words, sizeof words);
  d->request[6] = 0;
  d->stagePending = 1;
  QueueAccepted(d);
}

void ClearStagePending() {
  if (gSceneLoadDirector != nullptr) gSceneLoadDirector->stagePending = 0;
}

int32_t IsStagePending() { return gSceneLoadDirector != nullptr ? gSceneLoadDirector->stagePending : 0; }

// Takes the oldest command and moves the rest forward, filling the tail with zeros: a queue of
// release, load returns the release and leaves the load in front.
int32_t PopCommand(SceneLoadDirector* d) {
  if (d->commandCount == 0) return kCommandNone;
  const int32_t front = d->commandQueue[0];
  --d->commandCount;
  int32_t rest[kDirectorQueueSize] = {};
  for (int32_t i = 0; i < d->commandCount; ++i) rest[i] = d->commandQueue[i + 1];
  std::memcpy(d->commandQueue, rest, sizeof rest);
  return front;
}

// A popped command runs its first phase in the same call, because the second switch sees the phase
// just set. For a release followed by a load: step 1 pops the release and sets the countdown to 2,
// step 2 lowers it to 1, step 3 deletes the arena and goes idle, step 4 pops the load and creates
// the stage.
void StepPhase(SceneLoadDirector* d) {
  if (d->phase == kPhaseIdle && d->commandCount != 0) {
    switch (PopCommand(d)) {
      case kCommandLoadStage:
        // A zero StageLoadsEnabled skips exactly one load and then turns itself back on. The
        // pending mark must be cleared here, since no stage resource is made that could report
        // completion.
        if (StageLoadsEnabled != 0) {
          d->phase = kPhaseCreateStage;
        } else {
          StageLoadsEnabled = 1;
          d->stagePending = 0;
        }
        break;
      case kCommandReleaseArena:
        d->phase = kPhaseReleaseArena;
        break;
      default:
        break;
    }
  }
  switch (d->phase) {
    case kPhaseCreateStage:
      CreateStageStep(d);
      break;
    case kPhaseAwaitStage:
      // Commands are popped at the top of the function, so the next one starts on the following
      // step.
      if (d->stagePending == 0) d->phase = kPhaseIdle;
      break;
    case kPhaseReset:
      d->phase = kPhaseIdle;
      break;
    case kPhaseReleaseArena:
      // The arena may have gone since the command was queued; then there is nothing to count down.
      if (ArenaObject.load() != nullptr) {
        d->releaseCountdown = int32_t(kArenaReleaseSteps);
        d->phase = kPhaseReleaseCountdown;
      } else {
        d->phase = kPhaseIdle;
      }
      break;
    case kPhaseReleaseCountdown: {
      const int32_t before = d->releaseCountdown--;
      if (before >= 2) break;
      // The global is set to null before the delete, so code that reads it during the teardown
      // finds no arena. The lines below run even when there was none left to delete.
      if (TaskgSTG* arena = ArenaObject.exchange(nullptr)) DeleteTaskgSTG(arena, 1);
      // The scene's introduction record goes with the scene.
      DestroyMatchIntro();
      d->releaseCountdown = 0;
      d->phase = kPhaseIdle;
      break;
    }
    default:
      break;
  }
}

int32_t GetSlotState(int32_t i) {
  return gSceneLoadDirector != nullptr && InSlots(i) ? gSceneLoadDirector->slotState[i] : 0;
}

int32_t GetSlotDeferredBuild(int32_t i) {
  return gSceneLoadDirector != nullptr && InSlots(i) ? gSceneLoadDirector->deferredBuild[i] : 0;
}

// Parked counts as busy. A state not listed here reads as idle, so a new busy state has to be
// added to this test.
int32_t IsSlotIdle(int32_t i) {
  const int32_t s = GetSlotState(i);
  return s == kSlotStartPending || s == kSlotLoading || s == kSlotFinishing || s == kSlotParked ? 0 : 1;
}

// Forces the slot out of whatever state it is in, parked included. A refresh request already set
// stays and is served by the next slot pass.
void ResetSlot(int32_t i) {
  if (gSceneLoadDirector != nullptr && InSlots(i)) gSceneLoadDirector->slotState[i] = kSlotIdle;
}

// Moves each slot on by at most one state, then serves its deferred build and refresh request. The
// continue statements skip those two, so they wait while a slot is parked or its finished data is
// not active; a slot that is still loading does get them.
void RunSlotPass(SceneLoadDirector* d) {
  for (int32_t i = 0; i < int32_t(kDirectorSlots); ++i) {
    switch (d->slotState[i]) {
      case kSlotStartPending:
        TryStartSlot(d, i);
        break;
      case kSlotFinishing:
        if (!IsSlotLoadReady(i)) continue;
        d->slotState[i] = kSlotIdle;
        break;
      case kSlotParked:
        continue;
      default:
        break;
    }
    PostDeferredBuild(d, i);
    if (d->refreshRequest[i] != 0) {
      RefreshSlot(d, i, 0);
      // Cleared even when RefreshSlot found nothing to do, so one request gives one attempt.
      d->refreshRequest[i] = 0;
    }
  }
}

// Returning early leaves the slot in its start-pending state, so each pass tries again until both
// the figure data and the actor of the old occupant are released. Slots beyond the actor slots
// have no actor to wait for.
void TryStartSlot(SceneLoadDirector* d, int32_t i) {
  ParamRecordTable* table = Records();
  if (table == nullptr || ReleasePending(i)) return;
  if (i < int32_t(kDirectorActorSlots) && ReleaseMarked(i)) return;
  BeginSlotLoad(i, GetShortParamRecord(table, i));
  d->slotState[i] = kSlotLoading;
}

// Posts the build that RebuildActor put off, once the old actor's release mark is gone. The data
// record is looked up now, not when the build was put off, so the job gets the record the selector
// names at this moment.
void PostDeferredBuild(SceneLoadDirector* d, int32_t i) {
  ParamRecordTable* table = Records();
  if (table == nullptr || d->deferredBuild[i] == 0 || i >= int32_t(kDirectorActorSlots) || ReleaseMarked(i))
    return;
  ParamRecord* record = GetParamRecord(table, i);
  PostActorBuildJob(gActorSlotManager, uint32_t(i), record, DataRecord(DataSelector(record, i)));
  d->deferredBuild[i] = 0;
}

// Brings slot i's figure data in line with its short record. An empty record leaves the slot
// alone, matching data without force only gives back the record's block, and anything else loads:
// at once if the slot held no active data, otherwise after a release.
void RefreshSlot(SceneLoadDirector* d, int32_t i, int32_t force) {
  ParamRecordTable* table = Records();
  if (table == nullptr || !InSlots(i)) return;
  ShortParamRecord* record = GetShortParamRecord(table, i);
  if (record->codeWord == scene_data::kNoFigureId) return;
  FigureResource* data = DataRecord(i);
  bool started = false;
  if (DataRecordActive(i)) {
    if (SlotRecordDiffers(data, record)) force = 1;
    if (FighterSlotChanged(nullptr, record) != 0) force = 1;
    if (uint32_t(data->sourceId) == record->codeWord && force == 0) {
      ReleaseRecordBlock(record);  // the slot is up to date
      return;
    }
    if (i < int32_t(kDirectorActorSlots)) {
      const int32_t actorId = SlotActorId(i);
      // Actor ids are compared with the low 16 bits of the code word: 0x10005 masks to 5 and
      // matches actor 5. With force set the actor goes even when the ids match.
      if ((actorId >= 0 && uint32_t(actorId) != (record->codeWord & 0xFFFF)) || force != 0)
        ReleaseActorSlot(gActorSlotManager, uint32_t(i));
    }
    // The actor is released ahead of the figure data. The second test avoids asking for a release
    // if the data record is no longer active by then.
    if (DataRecordActive(i)) RequestFigureRelease(gFigureResourceTable, i);
    started = true;
  }
  // The value word is replaced from the selection's pair list only when every test here passes;
  // otherwise the record keeps its own. The root must be tested before its part is read.
  if (record->flag != 0 && GetGameRoot() != nullptr && GetGameRootPart()->sharedFrameMode != 0 &&
      TestUserBlockListState() != 0 && IsPlayerRecordCode(record->codeWord) != 0) {
    const SelectionStateObject* selection = gSelectionStateObject;
    record->valueWord = GetPairListEntry(selection != nullptr ? &selection->list : nullptr, record->slot);
  }
  // Here started means that a release was requested. The new load must wait for it, so
  // TryStartSlot begins it on a later pass.
  if (started) {
    d->slotState[i] = kSlotStartPending;
  } else {
    BeginSlotLoad(i, record);
    d->slotState[i] = kSlotLoading;
  }
}

void RefreshAllSlots() {
  if (gSceneLoadDirector == nullptr) return;
  for (int32_t i = 0; i < int32_t(kDirectorSlots); ++i) RefreshSlot(gSceneLoadDirector, i, 0);
}

// Replaces only the actor and leaves the figure data loaded. If the built actor already has the
// record's id and force is 0, it returns before value is stored, so the record's value word stays
// as it was.
void RebuildActor(SceneLoadDirector* d, int32_t i, int32_t value, int32_t force) {
  ParamRecordTable* table = Records();
  if (table == nullptr || i < 0 || i >= int32_t(kDirectorActorSlots)) return;
  ParamRecord* record = GetParamRecord(table, i);
  if (record->id == scene_data::kNoFigureId) return;
  bool released = false;
  const int32_t actorId = SlotActorId(i);
  if (actorId >= 0) {
    if (uint32_t(actorId) == (record->id & 0xFFFF) && force == 0) return;
    ReleaseActorSlot(gActorSlotManager, uint32_t(i));
    released = true;
  }
  FigureResource* data = DataRecord(DataSelector(record, i));
  record->valueWord = value;
  if (released) {
    // The released actor still occupies the slot, so the build waits for PostDeferredBuild, which
    // reads the value word just stored in the record.
    d->deferredBuild[i] = 1;
  } else {
    PostActorBuildJob(gActorSlotManager, uint32_t(i), record, data);
  }
}

void RebuildAllActors() {
  if (gSceneLoadDirector == nullptr) return;
  // With force 0 this reaches only slots whose actor has another id or that have no actor yet.
  for (int32_t i = 0; i < int32_t(kDirectorActorSlots); ++i) RebuildActor(gSceneLoadDirector, i, 1, 0);
}

// Ends a load, and only from the loading state; other states return 0 unchanged. With active data
// the slot goes to finishing, and the next pass makes it idle; without it the slot is parked and
// the passes leave it alone. A refresh request set during the load is dropped either way.
int32_t FinishSlot(int32_t i) {
  SceneLoadDirector* d = gSceneLoadDirector;
  if (d == nullptr || !InSlots(i) || d->slotState[i] != kSlotLoading) return 0;
  d->refreshRequest[i] = 0;
  if (FinishSlotLoad(i)) {
    d->slotState[i] = kSlotFinishing;
    return 1;
  }
  d->slotState[i] = kSlotParked;
  return 0;
}

// An empty slot counts as ready because there is nothing to load, but a pending release makes even
// that one not ready. An index out of range is never ready.
int32_t IsSlotReady(int32_t i) {
  ParamRecordTable* table = Records();
  if (!InSlots(i) || ReleasePending(i)) return 0;
  if (table == nullptr || GetShortParamRecord(table, i)->codeWord == scene_data::kNoFigureId) return 1;
  return DataRecordActive(i) ? 1 : 0;
}

// Applies the rule of IsSlotReady to every slot; without a record table only a pending release can
// hold it back.
int32_t AllSlotsReady() {
  ParamRecordTable* table = Records();
  for (int32_t i = 0; i < int32_t(kDirectorSlots); ++i) {
    if (ReleasePending(i)) return 0;
    if (table != nullptr && GetShortParamRecord(table, i)->codeWord != scene_data::kNoFigureId &&
        !DataRecordActive(i))
      return 0;
  }
  return 1;
}

void ResetActorSlotsIfPresent() { ResetActorSlotsIfReady(); }

// Empties the records of slots that still name a figure while its data is being released.
void ForgetReleasedSlots() {
  ParamRecordTable* table = Records();
  if (table == nullptr) return;
  SceneLoadDirector* d = gSceneLoadDirector;
  for (int32_t i = 0; i < int32_t(kDirectorSlots); ++i) {
    ShortParamRecord* record = GetShortParamRecord(table, i);
    if (record == nullptr || record->codeWord == scene_data::kNoFigureId || !ReleasePending(i)) continue;
    // The record keeps its own index (the selection list's index).
    const uint8_t slot = record->slot;
    // The block is given back before the record is initialised again, and the saved index is
    // written last so that the initialisation cannot replace it.
    ReleaseRecordBlock(record);
    InitParamRecordShort(record);
    record->slot = slot;
    if (d != nullptr) {
      // Without this a start-pending slot would begin a load from the emptied record once the
      // release ended.
      d->slotState[i] = kSlotIdle;
      d->refreshRequest[i] = 0;
    }
  }
}
