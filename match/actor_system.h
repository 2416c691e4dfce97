// The actor system: the match's actor services, made once at boot and torn
// down at shutdown. Its construction makes the created/released actor
// listener lists, the figure resource table (kFigureResourceCount records),
// the actor slot manager (kActorSlots slots) and the match data holder with
// its shared records; its destruction releases them again.
#pragma once

#include <cstdint>

#include "match/actors/actor_slot_manager.h"

struct ActorSystem {
  uint32_t reserved;
};

// Null while absent.
extern ActorSystem* gActorSystem;

// Constructs the actor system in `memory` and makes its services on the
// current heap (a service whose allocation fails stays null).
ActorSystem* ConstructActorSystem(void* memory);
// Destroys what the constructor made: the slots (DestroyActorSlots), the
// figure records, the match data (DestroySceneSupport) and the lists; the
// caller frees the object.
void DestroyActorSystem(ActorSystem* system);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateActorSystem();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyActorSystemSingleton();

// The slot manager's between-frame step: PollActorSlots, then the figure
// table's release step (ReleaseMatchRecordAttachments). A null manager is
// ignored.
void ActorSlotStep(ActorSlotManager* manager);

// Releases every ready actor slot of the slot manager (ResetActorSlots,
// under the manager's lock), then asks the figure table to release every
// loaded figure (RequestAllFigureReleases, which sets the cue states).
void SlotManagerReset();
// SlotManagerReset when the actor system and its slot manager exist.
void ResetActorSlotsIfReady();
