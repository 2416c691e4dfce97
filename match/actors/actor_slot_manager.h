// The actor slot manager: the nine actor slots of the ring scene. A slot
// takes a request to build one actor (PostActorBuildJob), runs the build at
// once or as a job of the async job queue, follows it through its states
// (0 free, 1 build requested, 2 building, 3 built, 4 ready), and once the
// build is done places the actor into ActorTable and tells the created-actor
// listeners. A release reverses this: the actor leaves the table, the
// released-actor listeners hear of it and the actor is destroyed on the next
// poll. The manager also carries the setters that switch an actor's
// activity and directing words by slot, and the assignment of the scene's
// slot definitions to the actors.
//
// Threads: the game thread posts, polls, assigns, releases and sets. A
// build runs on the async-job thread (or, with `asyncBuild` 0, inside
// PostActorBuildJob on the poster's thread) and publishes its actor under
// `lock`; the slot's `state` is written after the build has published, so
// whoever sees a slot built also sees its actor. `lock` is re-entrant: a
// synchronous build publishes while its poster holds it.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game_root.h"
#include "match/actors/figure_resource.h"
#include "runtime/xapi/xcritical_section.h"

class Actor;
struct ActorSlotManager;
struct ParamRecord;

inline constexpr uint32_t kActorSlots = 9;

// Slot states.
inline constexpr uint32_t kActorSlotFree = 0;
inline constexpr uint32_t kActorSlotRequested = 1;
inline constexpr uint32_t kActorSlotBuilding = 2;
inline constexpr uint32_t kActorSlotBuilt = 3;
inline constexpr uint32_t kActorSlotReady = 4;

// The slot manager's word vector: a heap array of words, one per slot
// (allocation kind 2); its length is end - begin. (The engine core's
// dispatcher has a `WordVector` of its own.)
template <typename T>
struct SlotWordVector {
  T* begin = nullptr;
  T* capacityEnd = nullptr;
  T* end = nullptr;
  uint32_t size() const { return uint32_t(end - begin); }
};

// One slot (all zero when free).
struct ActorSlot {
  int32_t slotIndex = 0;
  ParamRecord* slotEntry = nullptr;  // the set-up entry of the build
  FigureResource* figure = nullptr;  // the build descriptor (the slot's figure record)
  ActorSlotManager* manager = nullptr;
  std::atomic<uint32_t> state{0};  // kActorSlot...
  Actor* builtActor = nullptr;     // written by the build under the lock
  uint32_t holdWord = 0;           // non-zero: a built slot is not made ready
  uint32_t seenBuilt = 0;          // 1 once a poll found the slot built
};

// An actor and an index (the table index for created notes, the slot for
// released notes); {null, -1} is empty.
struct SlotNote {
  Actor* actor = nullptr;
  int32_t index = -1;
};

// The created-actor and released-actor listener lists: entries {context,
// callback}, each called as callback(context, list, note) in entry order.
struct CallbackList;
using SlotNoteCallback = void (*)(void* context, CallbackList* list, const SlotNote* note);
// Each list has room for four entries (the hub takes one of them).
inline constexpr uint32_t kCallbackListCapacity = 4;
struct CallbackList {
  struct Entry {
    void* context = nullptr;
    SlotNoteCallback callback = nullptr;
  };
  Entry entries[kCallbackListCapacity];
  uint32_t count = 0;
};
struct ActorEventLists {
  CallbackList created;
  CallbackList released;
};
// Null while absent; the actor system makes it.
extern ActorEventLists* gActorEventLists;
// Adds an entry; 0 when the list is full (nothing added), else 1.
int32_t AddCallbackListEntry(CallbackList* list, void* context, SlotNoteCallback callback);
// Calls every entry in order; nothing for a null list.
void InvokeCallbackList(CallbackList* list, const SlotNote* note);

struct ActorSlotManager {
  SlotWordVector<Actor*> slotActors;   // the actor of each slot
  SlotWordVector<uint32_t> slotInUse;  // the actor's serial while the slot holds it, else 0
  uint32_t slotCount = 0;              // number of slots (9 after start-up)
  ActorSlot* slots = nullptr;          // `slotCount` records (counted array)
  RTL_CRITICAL_SECTION lock;           // guards the records and the fields below
  std::atomic<uint32_t> busy{0};       // 1 while an operation holds `lock`
  uint32_t assignedCount = 0;          // actors assigned by the last AssignActorsFromSlots
  uint16_t slotFigureIds[kActorSlots] = {};
  Actor* placedActors[kActorSlots] = {};
  int32_t slotTableIndex[kActorSlots] = {};
  int32_t noneIndex = -1;  // the table index that means none
  uint32_t createdPending[kActorSlots] = {};
  uint32_t releasedPending[kActorSlots] = {};
  SlotNote createdNotes[kActorSlots];
  SlotNote releasedNotes[kActorSlots];
  uint32_t asyncBuild = 1;  // non-zero: builds run as jobs
};

// The manager (null while absent) and the serial counter of published
// actors (serials run 1..kMaxActorSerial and never 0).
extern ActorSlotManager* gActorSlotManager;
extern std::atomic<uint32_t> ActorSerialCounter;

// Initial values: no slots, lock ready (spin count 1024), figure ids
// kNoFigureId, table indices none, notes empty, `asyncBuild` 1.
ActorSlotManager* ConstructActorSlotManager(ActorSlotManager* manager);
// Under the lock: `slotCount` = count (at most kActorSlots), both vectors
// sized to count (in-use words 0) and count zeroed slot records. When an
// array cannot be had the manager keeps no slots (count 0) and says so.
void InitActorSlots(ActorSlotManager* manager, uint32_t count);
// Makes a vector hold count words: a shorter vector's storage is replaced
// (contents not kept), a longer one keeps its storage; `end` moves in both
// cases. A failed allocation leaves the vector empty. Answers 1 when the
// vector holds count words.
template <typename T>
int32_t ResizeSlotWordVector(SlotWordVector<T>* vector, uint32_t count);
// ResizeSlotWordVector on both vectors, then every in-use word 0.
int32_t ResizeSlotVectors(ActorSlotManager* manager, uint32_t count);
// Under the lock frees the records; then frees both vectors.
void DestroyActorSlots(ActorSlotManager* manager);

// Requests the build of one slot: the record takes (slot, entry, figure,
// manager) and state 1, the slot's figure id the entry's; then the build is
// posted as a job, or (asyncBuild 0) runs here with the calling thread
// named as the graphics device's third user and the slot becomes built. A
// slot the manager does not have is refused; a job that cannot be posted
// frees the slot again (logged).
void PostActorBuildJob(ActorSlotManager* manager, uint32_t slot, ParamRecord* slotEntry,
                       FigureResource* figure);
// The build job: state 2, MatchBuilderAlt, state 3. Answers 0.
uint32_t ActorBuildJobRun(ActorSlot* record);
// The publishing step of a build (in MatchBuilderAlt): a new serial, the
// slot's actor and serial, the record's built actor under the lock.
void PublishBuiltActor(ActorSlotManager* manager, uint32_t slot, Actor* actor);
// After the build's task connection: the created note of the actor's table
// index, under the lock.
void RecordCreatedActor(ActorSlotManager* manager, Actor* actor);
// The per-frame poll (game thread), under the lock: released notes are
// delivered and their actors destroyed; built slots are promoted (unless
// held): placed, made ready, their created notes delivered, their actors put
// into ActorTable at the slot's (remapped) index. A slot built without an
// actor is freed again (logged).
void PollActorSlots(ActorSlotManager* manager);
// The poll's first half alone, under the lock: the released notes delivered
// and their actors destroyed, nothing promoted. For a caller about to take
// back the heaps the released actors live on, which cannot wait for the
// next poll.
void DeleteReleasedActors(ActorSlotManager* manager);
// Releases a ready slot (state 4, in use, with an actor); otherwise nothing.
void ReleaseActorSlot(ActorSlotManager* manager, uint32_t slot);
// ReleaseActorSlot for every slot, each under its own taking of the lock.
void ResetActorSlots(ActorSlotManager* manager);
// The slot's actor when it is ready and in use, else null. No lock.
Actor* GetSlotStateEntry(ActorSlotManager* manager, uint32_t slot);
// 0 while any slot is requested, building or built, else 1 (1 without
// slots). No lock.
int32_t AreActorSlotsReady(ActorSlotManager* manager);
// The fighters' step of a finished scene load: for the fighter entries 0
// and 1 of ActorTable that are empty, the entry takes the actor of the
// manager's slot with the same index, and the slot's table index word
// (`slotTableIndex`, the per-slot info word) takes that actor's table index.
// An entry already set is left alone with its info word; a slot that holds
// no ready actor (none, or one being released) leaves both as they are. Not locked (game thread, after the
// slots are ready).
void TakeFighterActors(ActorSlotManager* manager);
// Whether the computer controls the fighter of a root slot: a slot that the
// match set-up gave no position (the automatic match's fighters), or whose
// position names a controller the game root does not count as present
// (the front end's opponent), is played by the computer; 1 then, else 0.
// Null (no slot) counts as the computer's.
uint32_t RootSlotIsComputerControlled(const SlotData* slot);
// Assigns the scene's slot definitions to the slots' actors and rebuilds
// ActorTable; each placed actor learns from its root slot whether the
// computer controls it (`computerControlled`, and its `controllerWord`: the
// slot's position, -1 for the computer), and then runs its set-up
// (SetupActorTasks, which makes the computer control's 'CMIF' task).
// Not locked.
void AssignActorsFromSlots(ActorSlotManager* manager);
// DetachActorTasks (the counterpart of the set-up) on every in-use slot's
// actor, then an empty
// ActorTable and no table index for any slot. Not locked.
void ActivateSlotsAndClearTable(ActorSlotManager* manager);
// The activity words of one slot's actor / of every slot's actor (mode 1
// leaves actors of role 3 alone). Not locked.
void SetSlotActorActive(ActorSlotManager* manager, uint32_t slot, uint32_t value, uint32_t mode);
void SetAllSlotActorsActive(ActorSlotManager* manager, uint32_t value, uint32_t mode);
// The directing words of one slot's actor / of every slot's actor (the
// latter is BroadcastSlotActorValue). Not locked.
void SetSlotActorDirected(ActorSlotManager* manager, uint32_t slot, uint32_t value);
void BroadcastSlotActorValue(ActorSlotManager* manager, uint32_t value);
