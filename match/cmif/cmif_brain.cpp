/*
 * Builds, binds, resets and tears down a brain, and runs its decision step. Construction wires the
 * parts together through the profile, and CmifBrainBind later fills the same cells and delay
 * record that the profile points to. CmifDecisionStep does nothing until CmifBrainMarkReady has
 * bound the decider to a side. A step then works from the shared gCmifSnapshot: it settles the
 * opponent, advances two timers, evaluates geometry and, once enough passes have counted, runs the
 * script table.
 */
#include "match/cmif/cmif_brain.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_decider.h"
#include "match/cmif/cmif_module.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"

namespace {

CmifTableView* NewView() {
  void* memory = AllocHeapBlock(sizeof(CmifTableView), kAllocObject);
  return memory != nullptr ? new (memory) CmifTableView{} : nullptr;
}

}  // namespace

// A failed view allocation leaves that cell null and the cells object is still returned, so
// destroy and unbind test each pointer.
CmifDataCells* ConstructCmifDataCells(void* memory) {
  auto* cells = new (memory) CmifDataCells{};
  cells->cellA = NewView();
  cells->cellB = NewView();
  return cells;
}

void DestroyCmifDataCells(CmifDataCells* cells) {
  if (cells->cellA != nullptr) HeapFree(cells->cellA, kAllocObject);
  cells->cellA = nullptr;
  if (cells->cellB != nullptr) HeapFree(cells->cellB, kAllocObject);
  cells->cellB = nullptr;
}

CmifDelayHolder* ConstructCmifDelayHolder(void* memory) {
  auto* holder = new (memory) CmifDelayHolder{};
  if (void* record = AllocHeapBlock(sizeof(CmifDelayRecord), kAllocObject))
    holder->record = new (record) CmifDelayRecord{};
  return holder;
}

void DestroyCmifDelayHolder(CmifDelayHolder* holder) {
  if (holder->record != nullptr) HeapFree(holder->record, kAllocObject);
  holder->record = nullptr;
}

CmifBrain* ConstructCmifBrain(void* memory, Actor* actor, uint32_t heapIndex) {
  auto* brain = new (memory) CmifBrain{};
  brain->situation = NewHeapObject<CmifSituation>(actor, heapIndex);
  brain->profile = NewHeapObject<CmifProfile>();
  // The cross links need both objects, so one failed allocation leaves both unset. They are made
  // before the module and the decider are built, since both of those receive the profile.
  if (brain->profile != nullptr && brain->situation != nullptr) {
    brain->profile->situation = brain->situation;
    brain->situation->profile = brain->profile;
  }
  brain->module = NewHeapObject<CmifModule>(brain->profile);
  // Built after the module because it takes the module's pointer; the width is the one in force at
  // this moment.
  brain->decider = NewHeapObject<CmifDecider>(brain->profile, brain->module, CmifContentWidth());
  // The profile gets the same pointer, but ownership stays with the brain: DestroyCmifBrainParts
  // does the freeing. The delay holder below follows the same rule.
  if (void* m = AllocHeapBlock(sizeof(CmifDataCells), kAllocObject)) {
    brain->dataCells = ConstructCmifDataCells(m);
    if (brain->profile != nullptr) brain->profile->dataCells = brain->dataCells;
  }
  if (void* m = AllocHeapBlock(sizeof(CmifDelayHolder), kAllocObject)) {
    brain->delayHolder = ConstructCmifDelayHolder(m);
    if (brain->profile != nullptr) brain->profile->delayHolder = brain->delayHolder;
  }
  brain->ready = 0;
  brain->passCount = 0;
  return brain;
}

// Frees the parts but not the brain's own memory, which stays with the caller. The part pointers
// end up null, so a second call finds nothing left to free.
void DestroyCmifBrainParts(CmifBrain* brain) {
  DeleteHeapObjectAndClear(brain->profile);
  DeleteHeapObjectAndClear(brain->situation);
  if (brain->decider != nullptr) DeleteCmifDecider(brain->decider, 1);
  brain->decider = nullptr;
  if (brain->dataCells != nullptr) {
    DestroyCmifDataCells(brain->dataCells);
    HeapFree(brain->dataCells, kAllocObject);
  }
  brain->dataCells = nullptr;
  if (brain->module != nullptr) DeleteCmifModule(brain->module, 1);
  brain->module = nullptr;
  if (brain->delayHolder != nullptr) {
    DestroyCmifDelayHolder(brain->delayHolder);
    HeapFree(brain->delayHolder, kAllocObject);
  }
  brain->delayHolder = nullptr;
}

// A failed check returns before the bind and leaves ready as it was, so a brain that has never
// passed them stays at 0 and is skipped by CmifDecisionStep.
void CmifBrainMarkReady(CmifBrain* brain) {
  if (brain->situation == nullptr || brain->decider == nullptr) return;
  const Actor* actor = brain->situation->actor;
  if (actor == nullptr) return;
  const int32_t side = actor->cmifSide;
  if (side != 0 && side != 1) return;
  BindCmifDecider(brain->decider, side);
  brain->ready = 1;
}

void CmifBrainBind(CmifBrain* brain) {
  if (brain->dataCells != nullptr) {
    FetchCmifGateTable(brain->dataCells->cellA);
    FetchCmifBreakTable(brain->dataCells->cellB);
  }
  if (brain->delayHolder != nullptr) FetchCmifDelayEntries(brain->delayHolder->record);
}

// Overwrites the views and the record with empty values but keeps their allocations, so the
// profile's pointers stay usable and CmifBrainBind can fill the same objects again.
void CmifBrainUnbind(CmifBrain* brain) {
  if (brain->dataCells != nullptr) {
    if (brain->dataCells->cellA != nullptr) *brain->dataCells->cellA = CmifTableView{};
    if (brain->dataCells->cellB != nullptr) *brain->dataCells->cellB = CmifTableView{};
  }
  if (brain->delayHolder != nullptr && brain->delayHolder->record != nullptr)
    *brain->delayHolder->record = CmifDelayRecord{};
}

// Leaves ready and the bound tables alone. With passCount back at 0, scripts wait for the pass
// threshold again.
void ResetCmifBrain(CmifBrain* brain) {
  brain->passCount = 0;
  if (brain->situation != nullptr) ResetCmifSituation(brain->situation);
  if (brain->profile != nullptr) ResetCmifProfile(brain->profile);
  if (brain->decider != nullptr) ResetCmifDecider(brain->decider);
  if (brain->module != nullptr) brain->module->Reset();
}

void SetBrainProfileLevel(CmifBrain* brain, uint32_t level) {
  if (brain != nullptr && brain->profile != nullptr) brain->profile->level = level;
}

uint32_t CmifCanEvaluate(const CmifSituation* situation) {
  // The threshold frame itself still gives 0; evaluation opens one frame later.
  if (gCmifSnapshot.matchFrame <= kCmifEvaluateFrameThreshold) return 0;
  const CmifActorSnapshot* a = CmifSituationSnap(situation);
  if (a == nullptr) return 0;
  if (a->recordPresent == 0 || a->bodyPresent == 0) return 0;
  if (a->evaluationEnable != 1) return 0;
  if (a->opponent == nullptr || a->opponentIndex == -1) return 0;
  return 1;
}

// Counts the eligible actors ahead of this one in snapshot order. An actor whose task has
// decisions disabled takes no number: with A eligible, B disabled and C eligible, A gets 0 and C
// gets 1. An actor without a task still counts. The result is -1 when this actor is disabled or
// not in the snapshot.
int32_t GetCmifStaggerRank(const CmifSituation* situation) {
  const Actor* actor = situation->actor;
  const CmifActorSnapshot* own = CmifSituationSnap(situation);
  if (own != nullptr && own->cmifTask != nullptr && own->taskDecisionEnabled == 0) return -1;
  int32_t count = 0;
  for (const CmifActorSnapshot& c : gCmifSnapshot.actors) {
    if (c.actor == nullptr) continue;
    if (c.cmifTask != nullptr && c.taskDecisionEnabled == 0) continue;
    if (c.actor == actor) return count;
    ++count;
  }
  return -1;
}

void CmifDecisionStep(CmifBrain* brain) {
  if (brain->ready == 0) return;
  CmifSituation* s = brain->situation;
  const CmifActorSnapshot* a = CmifSituationSnap(s);
  if (a == nullptr) return;
  // An actor without a usable opponent gets its assigned one before the evaluation test, which
  // itself refuses a missing opponent.
  if (a->opponent == nullptr || a->opponentIndex == -1) SetCmifOpponent(s, a->assignedIndex);
  if (CmifCanEvaluate(s) == 0) return;
  // A target whose record is gone is dropped. A live one becomes the opponent unless retargetLock
  // is set, and an index outside the actor table is ignored.
  const int32_t t = s->targetIndex;
  if (t != -1 && t >= 0 && t < kActorTableSize) {
    const CmifActorSnapshot* target = CmifSnapshotAt(t);
    if (target == nullptr || target->recordPresent == 0) {
      ClearCmifTarget(s);
    } else if (a->retargetLock == 0) {
      SetCmifOpponent(s, t);
    }
  }
  UpdateCmifPeriodicTimer(&s->fastTimer, GetCmifStaggerRank(s));
  UpdateCmifPeriodicTimer(&s->slowTimer, GetCmifStaggerRank(s));
  CmifEvaluateGeometry(s);
  // Only passes that got through the checks above count. With a threshold of N, the script table
  // first runs on pass N + 1.
  ++brain->passCount;
  if (brain->passCount > kCmifDecisionPassThreshold && brain->decider != nullptr)
    RunCmifScriptTable(brain->decider);
}
