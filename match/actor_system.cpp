#include "match/actor_system.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/match_data_holder.h"
#include "match/actors/scene_support.h"
#include "match/scene_data.h"

ActorSystem* gActorSystem = nullptr;

namespace {

ActorSlotManager* ConstructSlotManager(void* memory) {
  ActorSlotManager* manager = ConstructActorSlotManager(new (memory) ActorSlotManager());
  InitActorSlots(manager, kActorSlots);
  return manager;
}

MatchDataHolder* ConstructHolder(void* memory) {
  return ConstructMatchDataHolder(new (memory) MatchDataHolder());
}

void DestroySlotManager(ActorSlotManager* manager) {
  DestroyActorSlots(manager);
  manager->~ActorSlotManager();
}

}  // namespace

ActorSystem* ConstructActorSystem(void* memory) {
  auto* system = new (memory) ActorSystem{0};
  CreateHeapSingleton(gActorEventLists);
  CreateFigureResourceTable();
  CreateHeapSingleton(gActorSlotManager, &ConstructSlotManager);
  CreateHeapSingleton(gMatchDataHolder, &ConstructHolder);
  return system;
}

void DestroyActorSystem(ActorSystem*) {
  DestroyHeapSingleton(gActorSlotManager, &DestroySlotManager);
  DestroySceneSupport();
  DestroyFigureResourceTableSingleton();
  DestroyHeapSingleton(gActorEventLists);
}

void CreateActorSystem() { CreateHeapSingleton(gActorSystem, &ConstructActorSystem); }

void DestroyActorSystemSingleton() { DestroyHeapSingleton(gActorSystem, &DestroyActorSystem); }

void ActorSlotStep(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  PollActorSlots(manager);
  ReleaseMatchRecordAttachments(gFigureResourceTable);
}

void SlotManagerReset() {
  ResetActorSlots(gActorSlotManager);
  RequestAllFigureReleases(gFigureResourceTable);
}

void ResetActorSlotsIfReady() {
  if (gActorSystem != nullptr && gActorSlotManager != nullptr) SlotManagerReset();
}
