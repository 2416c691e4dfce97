/*
 * Refreshes the actors' 'lMoG' payloads through a job that deletes itself when it runs, and takes
 * the match data down in a fixed order.
 */
#include "match/actors/scene_support.h"

#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_data_holder.h"
#include "match/motion/task_lmog.h"
#include "match/task_tags.h"

uint32_t RefreshLmogJob::Run() { return RefreshAllLmogJob(this); }

uint32_t RefreshAllLmogJob(AsyncJob* job) {
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    TaskBase* found = FindTaskByTag(&actor->taskRoot, kTaglMoG);
    if (found != nullptr && found->payload != nullptr) static_cast<TasklMoG*>(found->payload)->Refresh(actor);
  }
  // Answering 1 keeps the job runner from touching the job after this.
  if (job != nullptr) DeleteHeapObject(job, 1);
  return 1;
}

uint32_t PostRefreshAllLmogJob() {
  RefreshLmogJob* job = NewHeapObject<RefreshLmogJob>();
  if (job == nullptr) return 0;
  // On success the run deletes the job, so it must not be touched here afterwards; on failure it
  // never runs and is freed here.
  if (PostAsyncJobObject(job) == 0) {
    DeleteHeapObject(job, 1);
    return 0;
  }
  return 1;
}

void DestroySceneSupport() {
  // The holder goes last because its item list is released through it first.
  ReleaseItemList(gMatchDataHolder);
  DestroyMatchDataShared();
  DestroyHeapSingleton(gMatchDataHolder, [](MatchDataHolder* holder) { holder->~MatchDataHolder(); });
}
