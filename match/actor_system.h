// The actor system: created once at boot; its constructor creates the actor
// slot manager, its destruction takes the slot manager with it.
#pragma once

#include <cstdint>

struct ActorSlotManager {
  uint32_t slotStates[9];  // one state word per actor slot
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
