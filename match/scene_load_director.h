// The scene load director: the one place that loads and tears down the
// match scene. Stage requests (seven words) become queued commands (release
// the arena, load the stage) carried out one at a time by a phase machine
// that steps once per frame on the game thread; beside that it keeps the
// twelve character slots in line with the boot record table (their data in
// the figure resource table, their actors in the actor slot manager).
#pragma once

#include <cstdint>

#include "engine/boot/hooked_resource.h"
#include "engine/core/handlers.h"

inline constexpr uint32_t kDirectorQueueSize = 4;
inline constexpr uint32_t kDirectorSlots = 12;
inline constexpr uint32_t kDirectorActorSlots = 9;
inline constexpr uint32_t kDirectorChildren = 3;
inline constexpr uint32_t kSceneRequestWords = 7;

enum DirectorPhase : int32_t {
  kPhaseIdle = 0,
  kPhaseCreateStage = 1,
  kPhaseAwaitStage = 2,
  kPhaseReset = 3,
  kPhaseReleaseArena = 4,
  kPhaseReleaseCountdown = 5,
};
enum DirectorCommand : int32_t { kCommandNone = 0, kCommandLoadStage = 1, kCommandReleaseArena = 2 };
enum DirectorSlotState : int32_t {
  kSlotIdle = 0,
  kSlotStartPending = 1,
  kSlotLoading = 2,
  kSlotFinishing = 4,
  kSlotParked = 5,
};

class SceneLoadDirector;

// The director's child resources: their completion marks the child loaded.
class DirectorChildResource final : public HookedResource {
 public:
  explicit DirectorChildResource(int32_t childIndex);
  // Writes 2 into the director's childState word; the child stays.
  void OnReady() override;

  int32_t childIndex;
};

class SceneLoadDirector final : public FramePhaseHandler {
 public:
  SceneLoadDirector();  // ConstructSceneLoadDirector
  ~SceneLoadDirector() override;
  // The frame hook: the slot pass over slots 0..11, then one phase step.
  void OnFrameStart() override;

  int32_t phase = kPhaseIdle;
  int32_t commandQueue[kDirectorQueueSize] = {};
  int32_t commandCount = 0;
  int32_t releaseCountdown = 0;
  int32_t request[kSceneRequestWords] = {-1, 0, 0, 0, 0, 0, 0};
  int32_t stagePending = 0;
  int32_t refreshRequest[kDirectorSlots] = {};
  int32_t deferredBuild[kDirectorSlots] = {};
  int32_t slotState[kDirectorSlots] = {};
  int32_t childState[kDirectorChildren] = {};
  DirectorChildResource* child[kDirectorChildren] = {};
};

// Null until the boot creates it and after the shutdown destroyed it.
extern SceneLoadDirector* gSceneLoadDirector;
// Boot creator: allocate, construct, store (null when the allocation
// fails); shutdown: delete, clear.
void CreateSceneLoadDirector();
void DestroySceneLoadDirector();
SceneLoadDirector* DeleteSceneLoadDirector(SceneLoadDirector* director, uint32_t flags);

// --- Stage requests (nothing without the director).
void RequestScene(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6);
void RequestSceneIfIdle(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5);
// The stage resource's report that it has processed the stage data.
void ClearStagePending();
// 1 while a stage load is pending (0 without the director).
int32_t IsStagePending();
int32_t PopCommand(SceneLoadDirector* director);
void StepPhase(SceneLoadDirector* director);

// --- Slots.
int32_t GetSlotState(int32_t i);
int32_t GetSlotDeferredBuild(int32_t i);
int32_t IsSlotIdle(int32_t i);
void ResetSlot(int32_t i);
void RunSlotPass(SceneLoadDirector* director);
void TryStartSlot(SceneLoadDirector* director, int32_t i);
void PostDeferredBuild(SceneLoadDirector* director, int32_t i);
void RefreshSlot(SceneLoadDirector* director, int32_t i, int32_t force);
void RefreshAllSlots();
void RebuildActor(SceneLoadDirector* director, int32_t i, int32_t value, int32_t force);
void RebuildAllActors();
int32_t FinishSlot(int32_t i);
// These read only the neighbours' data.
int32_t IsSlotReady(int32_t i);
int32_t AllSlotsReady();
void ResetActorSlotsIfPresent();
// After the slot reset took the figures back: each slot whose data is being
// released names no figure any more (its short record back to its
// defaults but for its index, its own block freed) and is idle. Its figure is gone and no one
// loads it again, so nothing that asks whether the slots are ready waits for
// it; whoever wants a figure there names it again.
void ForgetReleasedSlots();

// `ScanRegistryTable`: the boot resource set keeps no registry table of its
// own, so the scan only counts its calls. `resourceSetBusy`: the set's busy
// word, which nothing in the game raises.
inline uint32_t gRegistryTableScans = 0;
inline void ScanRegistryTable() { ++gRegistryTableScans; }
inline uint32_t gResourceSetBusy = 0;

// The actor parameter host's names for the same operations, as the front
// end's screens call them (the host is the director): a slot's parameter
// readiness, the actor rebuild of a slot, the slot refresh, the slot's word
// A (its deferred build) and the record check, which is the seven-word stage
// request (compared with the held words, stored when they differ).
inline int32_t IsSlotParamReady(SceneLoadDirector* /*host*/, int32_t slot) { return IsSlotReady(slot); }
inline void ApplySlotParamRecord(SceneLoadDirector* host, int32_t slot, int32_t value, int32_t force) {
  if (host != nullptr) RebuildActor(host, slot, value, force);
}
inline void ScanEntries80B(SceneLoadDirector* host, int32_t slot, int32_t force) {
  if (host != nullptr) RefreshSlot(host, slot, force);
}
inline int32_t GetSlotWordA(SceneLoadDirector* /*host*/, int32_t slot) { return GetSlotDeferredBuild(slot); }
inline void ProfileRecordCheck(SceneLoadDirector* /*host*/, int32_t value, int32_t a, int32_t b, int32_t c,
                               int32_t d, int32_t e, int32_t f) {
  RequestScene(value, a, b, c, d, e, f);
}
