/*
 * Keeps a counter object for each module that picks a new target for the actor. A tick that finds
 * no current target lowers the count and, if either of two snapshot words is set, takes the
 * nearest candidate as opponent and restarts the count. The module owns its counter, from
 * construction through rebuilds to destruction.
 */
#include "match/cmif/cmif_module.h"

#include "engine/core/heap_object.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_geometry.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"

CmifModuleBase::CmifModuleBase(CmifProfile* profile)
    : sourceThird(profile != nullptr ? profile->profileBlock : nullptr),
      sourceFirst(profile != nullptr ? profile->situation : nullptr),
      source(profile) {}

CmifModuleBase* DeleteCmifModuleBase(CmifModuleBase* module, uint32_t flags) {
  return DeleteHeapObject(module, flags);
}

// Without the leading :: the name would find this member, which takes no argument, and the call
// would not compile.
void CmifModuleCounter::RetargetIfActorFlagged() { ::RetargetIfActorFlagged(this); }

CmifModule::CmifModule(CmifProfile* profile) : CmifModuleBase(profile) {
  counter = NewCmifModuleCounter(sourceFirst);
}

CmifModule::~CmifModule() { DeleteHeapObjectAndClear(counter); }

void CmifModule::Reset() { ResetCmifModuleCounter(this); }
void CmifModule::Tick() { CmifModuleTick(this); }
void CmifModule::Rebuild() { RebuildCmifModule(this); }

CmifModule* DeleteCmifModule(CmifModule* module, uint32_t flags) { return DeleteHeapObject(module, flags); }

CmifModuleCounter* NewCmifModuleCounter(CmifSituation* situation) {
  return NewHeapObject<CmifModuleCounter>(situation);
}

void ResetCmifModuleCounter(CmifModule* module) {
  if (module->counter == nullptr) return;
  module->counter->count = 0;
  // 0 is also a real table slot, so this field alone cannot tell a reset counter from one that
  // picked slot 0.
  module->counter->targetIndex = 0;
}

void CmifModuleTick(CmifModule* module) {
  const CmifSituation* s = module->sourceFirst;
  // While there is a target the whole tick is skipped, so the count stands still.
  if (s != nullptr && CmifHasTarget(s) != 0) return;
  if (module->counter == nullptr) return;
  // The count stops at 0 and does not gate the retarget below, which is tried at 5 just as at 0.
  if (module->counter->count > 0) --module->counter->count;
  module->counter->RetargetIfActorFlagged();
}

void RebuildCmifModule(CmifModule* module) {
  // The old counter is freed before its successor is made, so pointers to it kept elsewhere go
  // stale.
  if (module->counter != nullptr) DeleteHeapObject(module->counter, 1);
  module->counter = NewCmifModuleCounter(module->sourceFirst);
}

void RetargetIfActorFlagged(CmifModuleCounter* counter) {
  if (counter->situation == nullptr) return;
  const CmifActorSnapshot* actor = CmifSituationSnap(counter->situation);
  if (actor == nullptr) return;
  if (actor->wordA != 0 || actor->wordB != 0) CmifPickTarget(counter);
}

// Needs a counter with a situation, which RetargetIfActorFlagged checks first. When no candidate
// is found it returns 0 and leaves the earlier target and count as they were.
uint32_t CmifPickTarget(CmifModuleCounter* counter) {
  const int32_t index = FindNearestCmifTarget(counter->situation);
  if (index == -1) return 0;
  SetCmifOpponent(counter->situation, index);
  counter->situation->targetIndex = index;
  counter->targetIndex = index;
  counter->count = CmifFramesForRate(kCmifRetargetFrames);
  return 1;
}

void ClearWordPair(uint32_t* pair) {
  pair[0] = 0;
  pair[1] = 0;
}
