#include "match/actor_system.h"

#include <atomic>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"

ActorSystem* gActorSystem = nullptr;
ActorSlotManager* gActorSlotManager = nullptr;

namespace {
std::atomic<bool> gUnbuiltReported{false};
}  // namespace

ActorSystem* ConstructActorSystem(void* memory) {
  auto* system = new (memory) ActorSystem{0};
  CreateHeapSingleton(gActorSlotManager);
  return system;
}

void DestroyActorSystem(ActorSystem*) {
  DestroyHeapSingleton(gActorSlotManager, &DeleteHeapObject<ActorSlotManager>);
}

void CreateActorSystem() { CreateHeapSingleton(gActorSystem, &ConstructActorSystem); }

void DestroyActorSystemSingleton() { DestroyHeapSingleton(gActorSystem, &DestroyActorSystem); }

void ActorSlotStep(ActorSlotManager* manager) {
  // Nothing builds actors yet, so no slot is moved to "building": a slot
  // that said so would wait for a build that never runs.
  if (manager == nullptr || gUnbuiltReported.load(std::memory_order_relaxed)) return;
  for (uint32_t slot = 0; slot < kActorSlotCount; ++slot) {
    if (manager->slotStates[slot] != kActorSlotRequested) continue;
    if (!gUnbuiltReported.exchange(true)) {
      EngineLog().warn(
          "actor slots: slot {} requests a build, but no actor build runs yet; the request stays pending",
          slot);
    }
    return;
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
