#include "match/actor_system.h"

#include <new>

#include "engine/core/heap_object.h"

ActorSystem* gActorSystem = nullptr;
ActorSlotManager* gActorSlotManager = nullptr;

ActorSystem* ConstructActorSystem(void* memory) {
  auto* system = new (memory) ActorSystem{0};
  CreateHeapSingleton(gActorSlotManager);
  return system;
}

void DestroyActorSystem(ActorSystem*) { DestroyHeapSingleton(gActorSlotManager, &DeleteHeapObject<ActorSlotManager>); }

void CreateActorSystem() { CreateHeapSingleton(gActorSystem, &ConstructActorSystem); }

void DestroyActorSystemSingleton() { DestroyHeapSingleton(gActorSystem, &DestroyActorSystem); }

void ActorSlotStep(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  for (uint32_t& state : manager->slotStates) {
    if (state == kActorSlotRequested) state = kActorSlotBuilding;
  }
}

void SlotManagerReset() {
  if (ActorSlotManager* manager = gActorSlotManager) {
    for (uint32_t& state : manager->slotStates) state = kActorSlotFree;
  }
}

void ResetActorSlotsIfReady() {
  if (gActorSystem != nullptr) SlotManagerReset();
}
