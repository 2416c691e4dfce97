// The actor system: created once at boot; its constructor creates the actor
// slot manager, its destruction takes the slot manager with it.
#pragma once

#include <cstdint>

// Slot states: 0 free, 1 build requested, 2 building, 3 built, 4 ready.
inline constexpr uint32_t kActorSlotFree = 0;
inline constexpr uint32_t kActorSlotRequested = 1;
inline constexpr uint32_t kActorSlotBuilding = 2;

inline constexpr uint32_t kActorSlotCount = 9;

struct ActorSlotManager {
  uint32_t slotStates[kActorSlotCount];  // one state word per actor slot
};

struct ActorSystem {
  uint32_t reserved;
};

// Null while absent.
extern ActorSystem* gActorSystem;
extern ActorSlotManager* gActorSlotManager;

// Constructs the actor system in `memory` and creates the slot manager on
// the current heap (its pointer stays null when that allocation fails).
ActorSystem* ConstructActorSystem(void* memory);
// Destroys what the constructor created; the caller frees the object.
void DestroyActorSystem(ActorSystem* system);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateActorSystem();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyActorSystemSingleton();

// The slot manager's between-frame step. Taking up a requested build
// (state 1 to state 2) needs the actor build, which is not built yet: until
// then every slot keeps its state (a requested slot stays requested) and the
// first requested slot seen is logged once. Runs while every frame
// participant waits, so it takes no lock. A null manager is ignored.
void ActorSlotStep(ActorSlotManager* manager);

// Resets every actor slot to free.
void SlotManagerReset();
// SlotManagerReset when the actor system and its slot manager exist.
void ResetActorSlotsIfReady();
