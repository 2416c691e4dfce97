#include "match/actors/actor_slot_manager.h"

#include <initializer_list>
#include <new>

#include "engine/core/async_job_queue.h"
#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/actors/match_builder.h"
#include "match/actors/param_record.h"
#include "match/actors/setup_actor_tasks.h"
#include "match/cmif/cmif_fighter_content.h"
#include "match/cmif/task_cmif.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_subm.h"
#include "match/fighter/control_record.h"
#include "match/fighter/task_cata.h"
#include "match/flow_statics.h"
#include "match/match_scene_data.h"
#include "match/task_tags.h"
#include "render/renderer.h"
#include "render/services/slot_remap_table.h"
#include "runtime/xapi/xthread.h"

ActorSlotManager* gActorSlotManager = nullptr;
ActorEventLists* gActorEventLists = nullptr;
std::atomic<uint32_t> ActorSerialCounter{0};

namespace {

// Holds the manager's lock for a scope, with `busy` 1 while it is held.
class SlotLock {
 public:
  explicit SlotLock(ActorSlotManager* manager) : manager_(manager) {
    RtlEnterCriticalSection(&manager_->lock);
    manager_->busy.store(1, std::memory_order_relaxed);
  }
  ~SlotLock() {
    RtlLeaveCriticalSection(&manager_->lock);
    manager_->busy.store(0, std::memory_order_relaxed);
  }
  SlotLock(const SlotLock&) = delete;
  SlotLock& operator=(const SlotLock&) = delete;

 private:
  ActorSlotManager* manager_;
};

// A slot the manager has, with its record and both vectors in place.
bool HasSlot(const ActorSlotManager* manager, uint32_t slot) {
  return manager != nullptr && slot < manager->slotCount && manager->slots != nullptr &&
         slot < manager->slotActors.size() && slot < manager->slotInUse.size();
}

void ZeroSlotRecord(ActorSlot* record) {
  record->slotIndex = 0;
  record->slotEntry = nullptr;
  record->figure = nullptr;
  record->manager = nullptr;
  record->state.store(kActorSlotFree, std::memory_order_relaxed);
  record->builtActor = nullptr;
  record->holdWord = 0;
  record->seenBuilt = 0;
}

uint32_t NextActorSerial() {
  uint32_t serial = ActorSerialCounter.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = serial + 1 > scene_data::kMaxActorSerial ? 1 : serial + 1;
  } while (!ActorSerialCounter.compare_exchange_weak(serial, next, std::memory_order_relaxed));
  return next;
}

// The ActorTable index of slot i: i itself, or the remap table's entry i
// when the table remaps. An index outside the table is none.
int32_t TableIndexOfSlot(uint32_t slot) {
  int32_t index = int32_t(slot);
  if (SlotRemapTable != nullptr && SlotRemapTable->count != 0)
    index = SharedSlotTableGet(SlotRemapTable, slot);
  // A remapped index beyond the table would place the actor outside it.
  return index >= 0 && index < kActorTableSize ? index : -1;
}

uint32_t AsyncBuildJob(uintptr_t record) { return ActorBuildJobRun(reinterpret_cast<ActorSlot*>(record)); }

// Releases slot i when it is ready, in use and holds an actor; the caller
// holds the lock.
void ReleaseSlotLocked(ActorSlotManager* manager, uint32_t i) {
  ActorSlot* record = &manager->slots[i];
  Actor* actor = manager->slotActors.begin[i];
  if (record->state.load(std::memory_order_acquire) != kActorSlotReady || manager->slotInUse.begin[i] == 0 ||
      actor == nullptr)
    return;
  // A released fighter is no longer shown to the screen effect pass.
  actor->ShowState = 0;
  manager->placedActors[i] = nullptr;
  manager->releasedPending[i] = 1;
  manager->slotFigureIds[i] = uint16_t(scene_data::kNoFigureId);
  if (manager->slotTableIndex[i] != manager->noneIndex) {
    SetActorTableEntry(manager->slotTableIndex[i], nullptr);
    manager->slotTableIndex[i] = manager->noneIndex;
  }
  manager->releasedNotes[i] = SlotNote{actor, int32_t(i)};
  manager->slotInUse.begin[i] = 0;
  ZeroSlotRecord(record);
}

// The activity words of one actor and of its 'CMIF' and 'CATA' tasks.
void SetActorActive(Actor* actor, uint32_t value, uint32_t mode) {
  if (mode == 1 && actor->roleCode == 3) return;
  actor->active().store(value);
  actor->controlRecord[kActiveMirror] = value != 0 ? 1 : 0;
  if (TaskCMIF* cmif = FindActorCmifTask(actor)) cmif->inlineHandler().enabled = value;
  if (TaskCATA* cata = GetTaskCATA(&actor->taskRoot))
    cata->activity = actor->controlRecord[kControlEnabled] != 0 ? value : 0;
}

// The directing words of one actor, its 'DRTR' and 'CMIF' tasks and its
// sub-models.
void SetActorDirected(Actor* actor, uint32_t value) {
  actor->directed().store(value);
  if (TaskBase* found = FindTaskByTag(&actor->taskRoot, kTagDRTR);
      found != nullptr && found->payload != nullptr)
    static_cast<TaskDRTR*>(found->payload)->enabled.store(value);
  TaskSUBM* root = GetTaskSUBM(&actor->taskRoot);
  if (root == nullptr) return;
  if (value != 0) {
    for (SubModelEntry* e = root->begin; e != nullptr && e != root->end; ++e) {
      bool pinned = false;
      for (int16_t key : scene_data::kSubmPinnedKeys) pinned = pinned || e->key == key;
      if (!pinned) SetSubModelEnabledByKey(root, e->key, value);
    }
  }
  if (TaskCMIF* cmif = FindActorCmifTask(actor)) cmif->jobHandler().enabled = value;
  SetSubModelEnabledByKey(root, scene_data::kSubmBroadcastOffKey, 0);
}

// The actor placed at slot i's table index, or null.
Actor* TableActorOfSlot(ActorSlotManager* manager, uint32_t slot) {
  if (manager == nullptr || slot >= manager->slotCount || slot >= kActorSlots) return nullptr;
  const int32_t index = manager->slotTableIndex[slot];
  return index != manager->noneIndex ? GetActorTableEntry(index) : nullptr;
}

}  // namespace

int32_t AddCallbackListEntry(CallbackList* list, void* context, SlotNoteCallback callback) {
  if (list == nullptr || list->count >= kCallbackListCapacity) return 0;
  list->entries[list->count++] = CallbackList::Entry{context, callback};
  return 1;
}

void InvokeCallbackList(CallbackList* list, const SlotNote* note) {
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list->count && i < kCallbackListCapacity; ++i) {
    if (list->entries[i].callback != nullptr) list->entries[i].callback(list->entries[i].context, list, note);
  }
}

ActorSlotManager* ConstructActorSlotManager(ActorSlotManager* manager) {
  if (manager == nullptr) return nullptr;
  manager->slotActors = SlotWordVector<Actor*>{};
  manager->slotInUse = SlotWordVector<uint32_t>{};
  manager->busy.store(0, std::memory_order_relaxed);
  manager->assignedCount = 0;
  RtlInitializeCriticalSectionAndSpinCount(&manager->lock, 1024);
  manager->noneIndex = -1;
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    manager->createdNotes[i] = SlotNote{};
    manager->releasedNotes[i] = SlotNote{};
    manager->slotFigureIds[i] = uint16_t(scene_data::kNoFigureId);
    manager->placedActors[i] = nullptr;
    manager->slotTableIndex[i] = manager->noneIndex;
    manager->createdPending[i] = 0;
    manager->releasedPending[i] = 0;
  }
  manager->slotCount = 0;
  manager->slots = nullptr;
  manager->asyncBuild = 1;
  return manager;
}

template <typename T>
int32_t ResizeSlotWordVector(SlotWordVector<T>* vector, uint32_t count) {
  if (vector == nullptr) return 0;
  if (vector->size() < count) {
    HeapFree(vector->begin, kAllocArray);
    *vector = SlotWordVector<T>{};
    const uint64_t bytes = uint64_t(count) * sizeof(T);
    auto* block = static_cast<T*>(bytes <= 0xFFFFFFFFu ? NewArrayBlock(uint32_t(bytes)) : nullptr);
    // Without storage the vector stays empty rather than claiming words.
    if (block == nullptr) return 0;
    vector->begin = block;
    vector->capacityEnd = block + count;
  }
  vector->end = vector->begin + count;
  return 1;
}
template int32_t ResizeSlotWordVector<Actor*>(SlotWordVector<Actor*>*, uint32_t);
template int32_t ResizeSlotWordVector<uint32_t>(SlotWordVector<uint32_t>*, uint32_t);

int32_t ResizeSlotVectors(ActorSlotManager* manager, uint32_t count) {
  if (manager == nullptr) return 0;
  const int32_t actors = ResizeSlotWordVector(&manager->slotActors, count);
  const int32_t inUse = ResizeSlotWordVector(&manager->slotInUse, count);
  for (uint32_t i = 0; i < manager->slotInUse.size(); ++i) manager->slotInUse.begin[i] = 0;
  for (uint32_t i = 0; i < manager->slotActors.size(); ++i) manager->slotActors.begin[i] = nullptr;
  return actors != 0 && inUse != 0 ? 1 : 0;
}

void InitActorSlots(ActorSlotManager* manager, uint32_t count) {
  if (manager == nullptr) return;
  SlotLock lock(manager);
  HeapDeleteArray(manager->slots);
  manager->slots = nullptr;
  manager->slotCount = 0;
  // The per-slot tables have nine entries: more slots would reach past them.
  if (count > kActorSlots) {
    EngineLog().error("actor slots: {} slots asked for, {} at most; none made", count, kActorSlots);
    ResizeSlotVectors(manager, 0);
    return;
  }
  const int32_t vectors = ResizeSlotVectors(manager, count);
  ActorSlot* slots = HeapNewArray<ActorSlot>(count);
  if (vectors == 0 || slots == nullptr) {
    // A manager without its arrays has no slots: every operation then
    // refuses the slot instead of writing through a missing array.
    EngineLog().error("actor slots: the arrays of {} slots could not be allocated; no slots", count);
    HeapDeleteArray(slots);
    return;
  }
  manager->slots = slots;
  manager->slotCount = count;
}

void DestroyActorSlots(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  {
    SlotLock lock(manager);
    HeapDeleteArray(manager->slots);
    manager->slots = nullptr;
    manager->slotCount = 0;
  }
  HeapFree(manager->slotInUse.begin, kAllocArray);
  manager->slotInUse = SlotWordVector<uint32_t>{};
  HeapFree(manager->slotActors.begin, kAllocArray);
  manager->slotActors = SlotWordVector<Actor*>{};
}

void PostActorBuildJob(ActorSlotManager* manager, uint32_t slot, ParamRecord* slotEntry,
                       FigureResource* figure) {
  if (manager == nullptr) return;
  SlotLock lock(manager);
  if (!HasSlot(manager, slot)) {
    EngineLog().error("actor slots: a build for slot {} is refused; the manager has {} slots", slot,
                      manager->slotCount);
    return;
  }
  ActorSlot* record = &manager->slots[slot];
  record->slotIndex = int32_t(slot);
  record->slotEntry = slotEntry;
  record->figure = figure;
  record->manager = manager;
  record->state.store(kActorSlotRequested, std::memory_order_release);
  manager->slotFigureIds[slot] =
      slotEntry != nullptr ? uint16_t(slotEntry->id) : uint16_t(scene_data::kNoFigureId);
  if (manager->asyncBuild != 0) {
    if (PostAsyncJob(gAsyncJobQueue, &AsyncBuildJob, reinterpret_cast<uintptr_t>(record), nullptr) == 0) {
      // A build that was never queued would keep the slot requested forever.
      EngineLog().error("actor slots: the build of slot {} could not be queued; the slot is free again",
                        slot);
      ZeroSlotRecord(record);
      manager->slotFigureIds[slot] = uint16_t(scene_data::kNoFigureId);
    }
    return;
  }
  Renderer* renderer = gRenderer.load();
  SetDeviceThreadId(renderer, 2, GetCurrentThreadId());
  MatchBuilderAlt(manager, slot, slotEntry, figure);
  SetDeviceThreadId(renderer, 2, 0);
  record->state.store(kActorSlotBuilt, std::memory_order_release);
}

uint32_t ActorBuildJobRun(ActorSlot* record) {
  if (record == nullptr) return 0;
  record->state.store(kActorSlotBuilding, std::memory_order_release);
  MatchBuilderAlt(record->manager, uint32_t(record->slotIndex), record->slotEntry, record->figure);
  // Written after the build published its actor: a poll that sees the slot
  // built sees the actor too.
  record->state.store(kActorSlotBuilt, std::memory_order_release);
  return 0;
}

void PublishBuiltActor(ActorSlotManager* manager, uint32_t slot, Actor* actor) {
  if (manager == nullptr) return;
  SlotLock lock(manager);
  if (!HasSlot(manager, slot)) return;
  const uint32_t serial = NextActorSerial();
  manager->slotActors.begin[slot] = actor;
  manager->slotInUse.begin[slot] = serial;
  manager->slots[slot].builtActor = actor;
}

void RecordCreatedActor(ActorSlotManager* manager, Actor* actor) {
  if (manager == nullptr || actor == nullptr) return;
  const int32_t i = actor->tableIndex;
  // The notes exist for the nine table indices only.
  if (i < 0 || i >= int32_t(kActorSlots)) return;
  SlotLock lock(manager);
  manager->createdNotes[i] = SlotNote{actor, i};
  manager->createdPending[i] = 1;
}

namespace {

// The released notes delivered and their actors destroyed; the caller holds
// the lock.
void DeleteReleasedLocked(ActorSlotManager* manager) {
  const uint32_t count = manager->slots != nullptr ? manager->slotCount : 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (manager->releasedPending[i] == 0) continue;
    const SlotNote note = manager->releasedNotes[i];
    InvokeCallbackList(gActorEventLists != nullptr ? &gActorEventLists->released : nullptr, &note);
    if (note.actor != nullptr) DeleteActor(note.actor, 1);
    manager->releasedNotes[i] = SlotNote{};
    manager->releasedPending[i] = 0;
  }
}

}  // namespace

void DeleteReleasedActors(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  SlotLock lock(manager);
  DeleteReleasedLocked(manager);
}

void PollActorSlots(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  SlotLock lock(manager);
  const uint32_t count = manager->slots != nullptr ? manager->slotCount : 0;
  DeleteReleasedLocked(manager);
  for (uint32_t i = 0; i < count; ++i) {
    ActorSlot* record = &manager->slots[i];
    if (record->state.load(std::memory_order_acquire) != kActorSlotBuilt) continue;
    Actor* actor = record->builtActor;
    if (actor == nullptr) {
      // A build that could not make its actor leaves nothing to place: the
      // slot is free again instead of ready with no actor.
      EngineLog().warn("actor slots: the build of slot {} made no actor; the slot is free again", i);
      ZeroSlotRecord(record);
      manager->slotFigureIds[i] = uint16_t(scene_data::kNoFigureId);
      continue;
    }
    record->seenBuilt = 1;
    manager->placedActors[i] = actor;
    actor->slotIndex = int32_t(i);
    if (record->holdWord != 0) continue;
    record->state.store(kActorSlotReady, std::memory_order_release);
    manager->placedActors[i] = actor;
    actor->slotIndex = int32_t(i);
    if (manager->createdPending[i] != 0) {
      const SlotNote note = manager->createdNotes[i];
      InvokeCallbackList(gActorEventLists != nullptr ? &gActorEventLists->created : nullptr, &note);
      manager->createdNotes[i] = SlotNote{};
      manager->createdPending[i] = 0;
    }
    const int32_t index = TableIndexOfSlot(i);
    if (index == -1) {
      manager->slotTableIndex[i] = manager->noneIndex;
      continue;
    }
    manager->slotTableIndex[i] = index;
    SetActorTableEntry(index, manager->placedActors[i]);
  }
}

void ReleaseActorSlot(ActorSlotManager* manager, uint32_t slot) {
  if (manager == nullptr) return;
  SlotLock lock(manager);
  if (HasSlot(manager, slot)) ReleaseSlotLocked(manager, slot);
}

void ResetActorSlots(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  for (uint32_t i = 0; i < manager->slotCount; ++i) ReleaseActorSlot(manager, i);
}

void TakeFighterActors(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  for (int32_t i : {kFirstFighter, kSecondFighter}) {
    if (GetActorTableEntry(i) != nullptr) continue;
    // Only an actor the slot still holds: a released slot's actor is
    // destroyed at the next poll and must not enter the table.
    Actor* actor = GetSlotStateEntry(manager, uint32_t(i));
    if (actor == nullptr) continue;
    SetActorTableEntry(i, actor);
    manager->slotTableIndex[i] = actor->tableIndex;
    actor->ShowState = 1;
  }
}

Actor* GetSlotStateEntry(ActorSlotManager* manager, uint32_t slot) {
  if (!HasSlot(manager, slot)) return nullptr;
  if (manager->slots[slot].state.load(std::memory_order_acquire) != kActorSlotReady) return nullptr;
  if (manager->slotInUse.begin[slot] == 0) return nullptr;
  return manager->slotActors.begin[slot];
}

int32_t AreActorSlotsReady(ActorSlotManager* manager) {
  if (manager == nullptr || manager->slots == nullptr) return 1;
  for (uint32_t i = 0; i < manager->slotCount; ++i) {
    const uint32_t state = manager->slots[i].state.load(std::memory_order_acquire);
    if (state == kActorSlotRequested || state == kActorSlotBuilding || state == kActorSlotBuilt) return 0;
  }
  return 1;
}

uint32_t RootSlotIsComputerControlled(const SlotData* slot) {
  if (slot == nullptr || slot->U8(SlotDataLayout::kNoPosition) != 0) return 1;
  const uint32_t position = slot->U8(SlotDataLayout::kPosition);
  if (position >= uint32_t(RootHeadWord::kSlotFlagCount) || gGameRoot == nullptr) return 1;
  return GetGameRoot()->head.words[RootHeadWord::kSlotFlags + position] != 0 ? 0 : 1;
}

void AssignActorsFromSlots(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  manager->assignedCount = 0;
  ClearActorTable();
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    manager->slotTableIndex[i] = manager->noneIndex;
    if (Actor* actor = manager->placedActors[i]) {
      actor->active().store(0);
      actor->directed().store(0);
      actor->controlRecord[kControlEnabled] = 0;
      actor->ShowState = 0;
    }
  }
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    const ParamRecord* entry = FindParamRecord(ActorSetupTable, int32_t(i));
    if (entry == nullptr || entry->rootSlotId < 0) continue;
    // A root-slot id the root's table does not have names no record.
    const SlotData* root = GetGameRoot() != nullptr ? GetRootSlot(entry->rootSlotId) : nullptr;
    if (root == nullptr || root->U32(SlotDataLayout::kVariantCode) == scene_data::kNoFigureId) continue;
    const int32_t index = TableIndexOfSlot(i);
    if (index == -1) continue;
    Actor* actor = manager->placedActors[i];
    if (actor != nullptr) {
      actor->tableIndex = index;
      actor->effectSelector = index;
      actor->rootSlot = entry->rootSlotId;
      actor->entryValue = entry->sourceIndex == 255 ? entry->index : entry->sourceIndex;
      actor->vibrationEnabled = root->S8(SlotDataLayout::kPositionValues + 0);
      actor->slotValueB = root->S8(SlotDataLayout::kPositionValues + 1);
      actor->slotValueC = root->S8(SlotDataLayout::kPositionValues + 2);
      actor->slotValueD = root->S8(SlotDataLayout::kPositionValues + 3);
      const uint8_t style = GameModeWord == scene_data::kEntryStylePlayMode
                                ? entry->styleByte
                                : root->U8(SlotDataLayout::kPosition);
      actor->slotStyle = style;
      actor->frameBlock.styleBits = uint8_t(style & 7);
      actor->computerControlled = RootSlotIsComputerControlled(root);
      actor->controllerWord =
          actor->computerControlled != 0 ? -1 : int32_t(root->U8(SlotDataLayout::kPosition));
      // The player the fighter belongs to is the one at that controller:
      // the results' confirming press is asked of it, the pause owner and
      // the match awards are matched against it.
      actor->playerWord = actor->controllerWord;
      // The two fighters decide on their side's content; the computer's
      // side asks for its character's behaviour before its 'CMIF' task binds.
      // The match's two fighters are shown from here on (the screen effect
      // pass draws a table fighter only while it is shown); no step of the
      // match's own shows them, and the front end's state director shows
      // only its own actors.
      if (index == kFirstFighter || index == kSecondFighter) {
        RequestFighterCmifContent(actor, index, root->U32(SlotDataLayout::kVariantCode));
        actor->ShowState = 1;
        // Mended: a fighter the match takes over without building it anew
        // (one the record screen loaded and then hid, or the last match's
        // loser, whose status word the victory step cleared) would keep its
        // words at 0 and sit out the whole match; it takes part and is
        // present, in both records, as a freshly built fighter does.
        for (ActorStatusRecord* record : {&actor->statusRecord, &actor->savedStatusRecord}) {
          StoreWordAt(record, 1);
          SetBodyPresent(record, 1);
        }
      }
      ++manager->assignedCount;
    }
    SetActorTableEntry(index, actor);
    manager->slotTableIndex[i] = index;
  }
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    // The actor's set-up after its tasks were built (its task root's reset
    // operation): it also resets the motion state.
    SetupActorTasks(&actor->taskRoot);
    const SlotData* root = GetGameRoot() != nullptr ? GetRootSlot(actor->rootSlot) : nullptr;
    if (root != nullptr) actor->frameBlock.rootPick = root->S8(SlotDataLayout::kSide);
  }
}

void ActivateSlotsAndClearTable(ActorSlotManager* manager) {
  if (manager == nullptr) return;
  for (uint32_t i = 0; i < manager->slotCount && i < manager->slotInUse.size(); ++i) {
    if (manager->slotInUse.begin[i] == 0) continue;
    if (Actor* actor = manager->slotActors.begin[i]) DetachActorTasks(&actor->taskRoot);
  }
  ClearActorTable();
  for (int32_t& index : manager->slotTableIndex) index = manager->noneIndex;
}

void SetSlotActorActive(ActorSlotManager* manager, uint32_t slot, uint32_t value, uint32_t mode) {
  if (Actor* actor = TableActorOfSlot(manager, slot)) SetActorActive(actor, value, mode);
}

void SetAllSlotActorsActive(ActorSlotManager* manager, uint32_t value, uint32_t mode) {
  if (manager == nullptr) return;
  for (uint32_t slot = 0; slot < manager->slotCount; ++slot) SetSlotActorActive(manager, slot, value, mode);
}

void SetSlotActorDirected(ActorSlotManager* manager, uint32_t slot, uint32_t value) {
  if (Actor* actor = TableActorOfSlot(manager, slot)) SetActorDirected(actor, value);
}

void BroadcastSlotActorValue(ActorSlotManager* manager, uint32_t value) {
  if (manager == nullptr) return;
  for (uint32_t slot = 0; slot < manager->slotCount; ++slot) SetSlotActorDirected(manager, slot, value);
}
