// Actors with the match scene's contact tasks for the tests of the scene
// tasks: each fighter gets its shape set ('CATA') on its task root and its
// condition ('CHP ') and scorecard ('JdgP') on its second list, placed in
// the actor table, with its task links connected.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/condition/task_chp.h"
#include "match/contacts/actor_shape_set.h"
#include "match/fighter/task_sync.h"
#include "match/steps/hit_registration.h"
#include "match/steps/task_cdmr.h"
#include "match/tests/fighter_test_support.h"

namespace contact_test {

struct ContactTasks {
  ActorShapeSet* cata;
  TaskCHP* chp;
  TaskJdgP* card;
};

// Gives actor its contact tasks and table entry; the condition is full
// (100 of 100) so that no hit finishes by itself.
inline ContactTasks GiveContactTasks(Actor* actor, int32_t tableIndex) {
  ContactTasks t{};
  t.cata = NewHeapObject<ActorShapeSet>(actor);
  TaskInsertByOrder(&actor->taskRoot, t.cata, 5);
  t.chp = NewHeapObject<TaskCHP>(actor, 0u);
  t.card = NewHeapObject<TaskJdgP>(actor);
  TaskAppend(actor->auxTaskList, t.chp);
  TaskAppend(actor->auxTaskList, t.card);
  t.chp->totalCurrent = 100.0f;
  t.chp->totalMaximum = 100.0f;
  actor->tableIndex = tableIndex;
  actor->controlRecord[kControlEnabled] = 1;
  SetActorTableEntry(tableIndex, actor);
  ClearActorCounters(actor->taskLinks);
  ConnectActorTasks(actor->taskLinks, actor);
  return t;
}

// The contact input word with the attack kind in byte 1 and the contact
// kind in byte 2.
inline uint32_t InputWord(uint32_t attackKind, uint32_t contactKind) {
  return (attackKind << 16) | (contactKind << 8);
}

// Fresh traces of the hit registration and the damage reaction.
inline void ClearTraces() {
  gRegisteredHitTrace = RegisteredHitTrace{};
  gPendingHitRecord = PendingHitRecord{};
}

}  // namespace contact_test
