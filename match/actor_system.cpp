/*
 * Builds the match services at boot, drives them between frames and takes them down at shutdown.
 * CreateActorSystem runs CreateMatchServices, which fills the service globals and enters the hub
 * in both listener lists; DestroyActorSystemSingleton undoes this through DestroyMatchServices.
 * The pieces meet through those globals, so the forwarding functions at the end check
 * gActorSlotManager first and do nothing while it is null. Polling works in a fixed order: actor
 * slots first, then figure attachments, then figure loaders.
 */
#include "match/actor_system.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/heap_take_back.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/match_data_holder.h"
#include "match/actors/scene_support.h"
#include "match/match_scene_data.h"
#include "match/scene_load_director.h"

MatchServiceHub* MatchServiceHubPtr = nullptr;
MatchMarker* MatchMarkerPtr = nullptr;

namespace {

ActorSlotManager* ConstructSlotManager(void* memory) {
  return ConstructActorSlotManager(new (memory) ActorSlotManager());
}

MatchDataHolder* ConstructHolder(void* memory) {
  return ConstructMatchDataHolder(new (memory) MatchDataHolder());
}

// The slots go first, while the manager is still a live object; the explicit destructor call
// matches the placement new in ConstructSlotManager.
void DestroySlotManager(ActorSlotManager* manager) {
  DestroyActorSlots(manager);
  manager->~ActorSlotManager();
}

void AppendHubPair(CallbackList* list, MatchServiceHub* hub) {
  // A full list skips the append silently.
  AddCallbackListEntry(list, hub, &HubNoOpCallback);
}

}  // namespace

void HubNoOpCallback(void*, CallbackList*, const SlotNote*) {}

ActorEventLists* ConstructTwinSmallVectors(ActorEventLists* lists) {
  if (lists == nullptr) return nullptr;
  lists->created = CallbackList{};
  lists->released = CallbackList{};
  return lists;
}

void DestroyTwinSmallVectors(ActorEventLists* lists) {
  if (lists == nullptr) return;
  lists->released = CallbackList{};
  lists->created = CallbackList{};
}

void CreateMatchMarker() { CreateHeapSingleton(MatchMarkerPtr); }

void CreateTwinSmallVectors() {
  CreateHeapSingleton(gActorEventLists,
                      [](void* memory) { return ConstructTwinSmallVectors(new (memory) ActorEventLists()); });
}

void CreateMatchRecordTable() { CreateFigureResourceTable(); }

void CreateMatchSharedObjects() { CreateHeapSingleton(gMatchDataHolder, &ConstructHolder); }

void CreateActorSlotManager() { CreateHeapSingleton(gActorSlotManager, &ConstructSlotManager); }

namespace {

// Mended: the match's released actors are destroyed before the front end
// takes back the heaps. Their lists hold tasks on those heaps (the last
// heap's, linked into the actors' lists); left to the next poll (the
// render thread's, between frames), the actors' deletion walked their lists
// into memory the front end had been handed since.
void DeleteReleasedActorsBeforeTakeBack() { DeleteReleasedActors(gActorSlotManager); }

}  // namespace

MatchServiceHub* CreateMatchServices(void* memory) {
  auto* hub = new (memory) MatchServiceHub();
  SetHeapTakeBackHook(&DeleteReleasedActorsBeforeTakeBack);
  CreateMatchMarker();
  CreateTwinSmallVectors();
  // The figure resource table sizes itself (kFigureResourceCount records)
  // as it is made.
  CreateMatchRecordTable();
  CreateMatchSharedObjects();
  CreateActorSlotManager();
  // The construction steps after a creator tolerate its null: the boot heap
  // normally has room for all five, a test heap may not.
  if (gActorSlotManager != nullptr) InitActorSlots(gActorSlotManager, kActorSlots);
  if (gActorEventLists != nullptr) {
    // The hub serves as the context of both pairs, and teardown must pass the same hub and
    // callback to find them again.
    AppendHubPair(&gActorEventLists->created, hub);
    AppendHubPair(&gActorEventLists->released, hub);
  }
  return hub;
}

void RemoveCallbackPair(CallbackList* list, void* context, SlotNoteCallback callback) {
  if (list == nullptr) return;
  // A count above the capacity is cut down here, so neither loop leaves the entries array.
  const uint32_t count = list->count < kCallbackListCapacity ? list->count : kCallbackListCapacity;
  for (uint32_t i = 0; i < count; ++i) {
    if (list->entries[i].context != context || list->entries[i].callback != callback) continue;
    // Closes the gap in order: with three entries and a match at index 1, entry 2 moves to 1,
    // entry 2 is blanked and the count becomes 2.
    for (uint32_t k = i + 1; k < count; ++k) list->entries[k - 1] = list->entries[k];
    list->entries[count - 1] = CallbackList::Entry{};
    list->count = count - 1;
    return;
  }
}

void DestroyMatchServices(MatchServiceHub* hub) {
  // Cleared first, so a heap take-back from here on no longer calls into a slot manager that is
  // being destroyed.
  SetHeapTakeBackHook(nullptr);
  if (gActorEventLists != nullptr) {
    RemoveCallbackPair(&gActorEventLists->created, hub, &HubNoOpCallback);
    RemoveCallbackPair(&gActorEventLists->released, hub, &HubNoOpCallback);
  }
  // Reverse of the construction order, so each object goes while those made before it still exist;
  // the hub's pairs had to leave before the lists do.
  DestroyHeapSingleton(gActorSlotManager, &DestroySlotManager);
  DestroySceneSupport();
  DestroyFigureResourceTableSingleton();
  DestroyHeapSingleton(gActorEventLists, &DestroyTwinSmallVectors);
  DestroyHeapSingleton(MatchMarkerPtr);
}

void UpdateMatchServices(MatchServiceHub*) {
  if (ActorSlotManager* slots = gActorSlotManager) PollActorSlots(slots);
  if (FigureResourceTable* table = gFigureResourceTable) {
    ReleaseMatchRecordAttachments(table);
    StepFigureLoaders(table);
  }
}

void CreateActorSystem() { CreateHeapSingleton(MatchServiceHubPtr, &CreateMatchServices); }

void DestroyActorSystemSingleton() { DestroyHeapSingleton(MatchServiceHubPtr, &DestroyMatchServices); }

// Does the same three steps as UpdateMatchServices for the manager it is given, but a null manager
// skips the figure table's steps as well.
void ActorSlotStep(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  PollActorSlots(manager);
  ReleaseMatchRecordAttachments(gFigureResourceTable);
  StepFigureLoaders(gFigureResourceTable);
}

void SlotManagerReset() {
  ResetActorSlots(gActorSlotManager);
  RequestAllFigureReleases(gFigureResourceTable);
  ForgetReleasedSlots();
}

// For callers that may run before boot or after shutdown: SlotManagerReset makes no check of its
// own.
void ResetActorSlotsIfReady() {
  if (MatchServiceHubPtr != nullptr && gActorSlotManager != nullptr) SlotManagerReset();
}

void SlotManagerCallA() {
  if (ActorSlotManager* slots = gActorSlotManager) AssignActorsFromSlots(slots);
}

void SlotManagerCallAB() {
  if (ActorSlotManager* slots = gActorSlotManager) ActivateSlotsAndClearTable(slots);
}

void SlotManagerCallAA(uint32_t value, uint32_t mode) {
  if (ActorSlotManager* slots = gActorSlotManager) SetAllSlotActorsActive(slots, value, mode);
}

void SlotManagerCallAC(uint32_t value) {
  if (ActorSlotManager* slots = gActorSlotManager) BroadcastSlotActorValue(slots, value);
}

void SlotManagerAssignActor(uint32_t slot, uint32_t value, uint32_t mode) {
  if (ActorSlotManager* slots = gActorSlotManager) SetSlotActorActive(slots, slot, value, mode);
}

void SlotManagerWalkDrtrSubm(uint32_t slot, uint32_t value) {
  if (ActorSlotManager* slots = gActorSlotManager) SetSlotActorDirected(slots, slot, value);
}
