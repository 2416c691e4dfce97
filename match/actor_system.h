// The match service hub (`MatchServiceHub`, also the actor system): an
// object without data, made once at boot and torn down at shutdown. Its
// construction makes the five singletons the match scene relies on: the
// marker object, the created/released actor listener lists (the twin small
// vectors), the figure resource table (the match record table, sized
// kFigureResourceCount), the match data holder with its shared records (the
// match's shared objects) and the actor slot manager (kActorSlots slots);
// its destruction releases them again. Between frames it updates the slot
// manager and the record table. It also holds the one-line entry points
// through which the rest of the game reaches the actor slot manager.
#pragma once

#include <cstdint>

#include "match/actors/actor_slot_manager.h"

class MatchServiceHub {
 public:
  uint32_t reserved = 0;  // the hub holds no data of its own
};
// The actor system's name for the same object.

// The hub's marker object: no data, no operations of its own.
struct MatchMarker {
  uint32_t reserved = 0;
};

// Null while absent.
extern MatchServiceHub* MatchServiceHubPtr;
extern MatchMarker* MatchMarkerPtr;
inline MatchServiceHub*& gActorSystem = MatchServiceHubPtr;

// The hub's constructor: CreateMatchMarker, CreateTwinSmallVectors,
// CreateMatchRecordTable (sized kFigureResourceCount), CreateMatchSharedObjects,
// CreateActorSlotManager (kActorSlots slots), then the pair (hub, the no-op
// callback) appended to both listener lists. A singleton whose allocation
// fails stays null and its later steps are skipped.
MatchServiceHub* CreateMatchServices(void* memory);
// The hub's teardown: the hub's pairs leave both lists, then the slot
// manager, the shared objects, the record table, the lists and the marker
// are destroyed, freed and cleared (a null global is skipped). The caller
// frees the hub.
void DestroyMatchServices(MatchServiceHub* hub);
// Between frames: PollActorSlots on the slot manager, then the record
// table's release step (ReleaseMatchRecordAttachments); each only while its
// global is set.
void UpdateMatchServices(MatchServiceHub* hub);

// The singleton creators (each stores its object, or null when the
// allocation fails, in its global).
void CreateMatchMarker();
void CreateTwinSmallVectors();
void CreateMatchRecordTable();
void CreateMatchSharedObjects();
void CreateActorSlotManager();
// Clears both lists (`ConstructTwinSmallVectors`); answers the object.
ActorEventLists* ConstructTwinSmallVectors(ActorEventLists* lists);
// Empties both lists, the second first; the caller frees the object.
void DestroyTwinSmallVectors(ActorEventLists* lists);

// Removes the first entry equal to (context, callback) from a list, moving
// the later entries down; nothing when none matches or for null.
void RemoveCallbackPair(CallbackList* list, void* context, SlotNoteCallback callback);
// The function of the hub's own listener pairs: does nothing.
void HubNoOpCallback(void* context, CallbackList* list, const SlotNote* note);

// Boot creator: allocate the hub, CreateMatchServices, store (null when the
// allocation fails).
void CreateActorSystem();
// Shutdown step: DestroyMatchServices, free, clear (null pointer: only clears).
void DestroyActorSystemSingleton();

// The slot manager's between-frame step as the frame callback runs it:
// PollActorSlots, then the figure table's release step
// (ReleaseMatchRecordAttachments). A null manager is ignored.
void ActorSlotStep(ActorSlotManager* manager);

// Releases every ready actor slot of the slot manager (ResetActorSlots,
// under the manager's lock), then asks the figure table to release every
// loaded figure (RequestAllFigureReleases, which sets the cue states).
void SlotManagerReset();
// SlotManagerReset when the actor system and its slot manager exist.
void ResetActorSlotsIfReady();

// The slot manager's entry points: each loads gActorSlotManager and
// forwards the other arguments unchanged (nothing without the manager).
// AssignActorsFromSlots (`RebuildActorTable`).
void SlotManagerCallA();
// ActivateSlotsAndClearTable (`ReleaseSlotActorLists`).
void SlotManagerCallAB();
// SetAllSlotActorsActive (`SetSlotActorsControlWord`).
void SlotManagerCallAA(uint32_t value, uint32_t mode);
// BroadcastSlotActorValue (`SetSlotActorsDrtrWord`).
void SlotManagerCallAC(uint32_t value);
// SetSlotActorActive (`AssignActorToSlot`).
void SlotManagerAssignActor(uint32_t slot, uint32_t value, uint32_t mode);
// SetSlotActorDirected (`SlotWalkDrtrSubm`).
void SlotManagerWalkDrtrSubm(uint32_t slot, uint32_t value);
