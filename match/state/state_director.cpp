/*
 * Replaces the shown actor through two slots: a request sets a flag, the frame update empties the
 * build slot and posts a job, the job fills that slot on its own thread, and a countdown leads the
 * update to the swap. The job and the director share a ticket whose state decides whether a build
 * runs, is dropped or has to be waited for. Placement calls keep the shown actor and the two
 * descriptors in step, so the next actor can start from the same place. Records and descriptors
 * are attached only when the first request is handled, so the code checks them for null.
 */
#include "match/state/state_director.h"

#include <new>

#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/task_list.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/contacts/task_drtr.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/state/actor_draw_set.h"
#include "match/state/actor_model_params.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_data.h"
#include "match/state/state_module.h"
#include "match/task_tags.h"
#include "render/appearance/character_skin.h"
#include "render/renderer.h"
#include "render/services/slot_remap_table.h"
#include "runtime/xapi/xthread.h"

// The ticket a build job and its director share; the last to let go frees it.
struct DirectorJobTicket {
  // The job moves kQueued to kRunning and the director moves it to kDropped. Both use a
  // compare-exchange from kQueued, so only one of them can win. kRunning ends in kDone.
  enum : uint32_t { kQueued, kRunning, kDone, kDropped };
  std::atomic<uint32_t> state{kQueued};
  // One share belongs to the job and one to the director, so neither can free the ticket while the
  // other still reads it.
  std::atomic<uint32_t> holders{2};
  DirectorJobArgs args;
};

namespace {

// The acquire-release order makes the other holder's last writes visible before the ticket is
// destroyed. The ticket was made by placement new in a heap block, so its destructor is called by
// hand before the block is freed.
void LetGo(DirectorJobTicket* ticket) {
  if (ticket && ticket->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    ticket->~DirectorJobTicket();
    HeapFree(ticket, kAllocObject);
  }
}

// Frees a slot's draw set: its overrides go while the actor they are bound
// to lives, then the instance and the set.
void Releaseattachment(FigureResource* record) {
  if (!record || !record->attachment) return;
  ActorDrawSet* set = record->attachment;
  ReleaseDrawingModule(set);
  FreeActorDrawSet(set);
  record->attachment = nullptr;
}

// Must run before DeleteSlotActor, while the actor the overrides are bound to still exists. The
// set itself stays attached for Releaseattachment to free later.
void ReleaseSlotOverrides(DirectorSlot& slot) {
  if (slot.ResourceRecord && slot.ResourceRecord->attachment)
    ReleaseActorDrawSetParts(slot.ResourceRecord->attachment, 0);
}

void DeleteSlotActor(DirectorSlot& slot) {
  Actor* actor = slot.Actor;
  // Clearing the pointer first keeps the slot from naming an actor that is being deleted, and
  // makes a second call do nothing.
  slot.Actor = nullptr;
  if (actor) DeleteActor(actor, 1);
}

void CopyPlacementFromCurrent(StateDirector* d, ParamRecord* descriptor, const Actor* current) {
  (void)d;
  if (!descriptor) return;
  // Only y of placementB is carried over: (3, 2, 5, 1) arrives as (0, 2, 0, 1). PlacementA is
  // copied whole.
  descriptor->placementB = Vector4{0.0f, current->PlacementB.y, 0.0f, 1.0f};
  descriptor->placementA = current->PlacementA;
}

}  // namespace

StateDirector::StateDirector() : FrameHandler(kStateDirectorFrameGroup, 1) {
  SharedSlotTableInit(SlotRemapTable);
}

StateDirector::~StateDirector() { DestroyStateDirector(this); }

void StateDirector::Run() { StateDirectorFrameRun(this); }

StateDirector* ConstructStateDirector(void* memory) {
  return memory ? new (memory) StateDirector() : nullptr;
}

StateDirector* DeleteStateDirector(StateDirector* director, uint32_t flags) {
  return DeleteHeapObject(director, flags);
}

// ReleaseDirectorActors comes first because it stops the build job, which works on the same slots.
// The records and descriptors come from shared tables, so they are reset here and not freed.
void DestroyStateDirector(StateDirector* d) {
  if (!d) return;
  ReleaseDirectorActors(d);
  for (int32_t i = 0; i < 2; ++i) {
    DeleteSlotActor(d->Slots[i]);
    if (d->Slots[i].ResourceRecord) ClearFigureResource(d->Slots[i].ResourceRecord);
    if (d->SlotDescriptor[i]) InitParamRecord(d->SlotDescriptor[i]);
  }
}

void CancelDirectorBuild(StateDirector* d) {
  if (!d || !d->buildTicket) return;
  DirectorJobTicket* ticket = d->buildTicket;
  uint32_t queued = DirectorJobTicket::kQueued;
  // A failed exchange means the job has started or finished. A running job cannot be interrupted,
  // so it is polled with short sleeps until it reports kDone. The caller must not hold the module
  // lock, because the job may be waiting for it.
  if (!ticket->state.compare_exchange_strong(queued, DirectorJobTicket::kDropped,
                                             std::memory_order_acq_rel)) {
    while (ticket->state.load(std::memory_order_acquire) == DirectorJobTicket::kRunning) Sleep(1);
  }
  d->buildTicket = nullptr;
  // A dropped job may still sit in the queue. Its own share keeps the ticket alive until it runs,
  // finds kDropped and lets go.
  LetGo(ticket);
}

void ReleaseDirectorActors(StateDirector* d) {
  if (!d) return;
  CancelDirectorBuild(d);
  d->BuildOutstanding = 0;
  // Cleared after the cancel, since a job that was just finishing may have set the countdown to 3,
  // and a later update would then swap in an emptied slot.
  d->SwapCountdown.store(0, std::memory_order_relaxed);
  if (d->SharedMoDt) DeleteTask(d->SharedMoDt, 1);
  d->SharedMoDt = nullptr;
  if (d->SharedMoHo) DeleteTask(d->SharedMoHo, 1);
  d->SharedMoHo = nullptr;
  for (uint32_t n : {d->CurrentSlot, d->BuildSlot}) {
    DirectorSlot& slot = d->Slots[n & 1];
    // The order matters: overrides while the actor lives, then the actor, then the draw set. The
    // record is cleared last because the set is reached through it.
    ReleaseSlotOverrides(slot);
    DeleteSlotActor(slot);
    if (FigureResource* record = slot.ResourceRecord) {
      Releaseattachment(record);
      ClearFigureResource(record);
    }
  }
}

void SetDirectorActorShown(Actor* actor, int32_t value) {
  // ShowState and the task's enabled word take the value as given, while the flags take 0 or 1: a
  // value of 5 stores 5 and sets the flags to 1. The actor must not be null.
  actor->ShowState = uint32_t(value);
  const uint32_t b = value != 0 ? 1 : 0;
  StoreWordAt(&actor->statusRecord, b);
  SetBodyPresent(&actor->statusRecord, b);
  StoreWordAtF(&actor->statusRecord, b);
  if (TaskDRTR* drtr = GetTaskDRTR(&actor->taskRoot)) drtr->enabled = uint32_t(value);
}

void SetActorWordAAndNotifyDirector(StateDirector* d, int32_t value) {
  if (Actor* actor = GetStateEntryBySlot(d)) SetDirectorActorShown(actor, value);
}

// Writes both descriptors, as either slot may be built next. Until the first request is handled
// the descriptor pointers are null and the call has no effect.
void SetDescriptorsPlacementA(StateDirector* d, const Vector4* placement) {
  if (!d || !placement) return;
  for (ParamRecord* descriptor : d->SlotDescriptor)
    if (descriptor) descriptor->placementA = *placement;
}

void SetDescriptorsPlacementB(StateDirector* d, const Vector4* placement) {
  if (!d || !placement) return;
  for (ParamRecord* descriptor : d->SlotDescriptor)
    if (descriptor) descriptor->placementB = *placement;
}

void SetCurrentActorPlacementA(StateDirector* d, const Vector4* placement) {
  Actor* actor = GetStateEntryBySlot(d);
  if (!actor) return;
  // A null placement leaves the actor as it is but still copies its present placement to the
  // descriptors.
  if (placement) actor->PlacementA = *placement;
  CopyCurrentPlacementToDescriptors(d);
}

void SetCurrentActorPlacementB(StateDirector* d, const Vector4* placement) {
  Actor* actor = GetStateEntryBySlot(d);
  if (!actor) return;
  if (placement) actor->PlacementB = *placement;
  CopyCurrentPlacementToDescriptors(d);
}

void CopyCurrentPlacementToDescriptors(StateDirector* d) {
  Actor* actor = GetStateEntryBySlot(d);
  if (!actor) return;
  const float y = actor->PlacementB.y;
  for (ParamRecord* descriptor : d->SlotDescriptor)
    if (descriptor) descriptor->placementB = Vector4{0.0f, y, 0.0f, 1.0f};
  for (ParamRecord* descriptor : d->SlotDescriptor)
    if (descriptor) descriptor->placementA = actor->PlacementA;
}

void StateDirectorFrameRun(StateDirector* d) {
  if (IsGameStateReady() != 0) StateDirectorUpdate(d);
}

void StateDirectorUpdate(StateDirector* d) {
  if (!d) return;
  // A request while a build is outstanding waits for its swap: the build
  // slot is the job's until then.
  if (d->BuildRequested != 0 && d->BuildOutstanding == 0) {
    d->BuildRequested = 0;
    // Runs once, on the first request handled. Slot i takes record i and descriptor i, with heap
    // index 29 for slot 0 and 30 for slot 1.
    if (d->SlotsInitialised == 0) {
      d->SlotsInitialised = 1;
      for (int32_t i = 0; i < 2; ++i) {
        d->Slots[i].ResourceRecord = GetRecord96Entry(gFigureResourceTable, i);
        if (d->Slots[i].ResourceRecord) d->Slots[i].ResourceRecord->sourceId = 0;
        d->Slots[i].Actor = nullptr;
        ParamRecord* descriptor = FindParamRecord(ActorSetupTable, i);
        d->SlotDescriptor[i] = descriptor;
        if (!descriptor) continue;
        InitParamRecord(descriptor);
        descriptor->rootSlotId = int8_t(i);
        descriptor->id = uint32_t(CategoryEntryOffset(i, 0, 1));
        descriptor->jobGroupOffset = uint8_t(i);
        descriptor->heapIndex = state_data::kDirectorHeapBase + uint32_t(i);
        descriptor->placementA = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
      }
    }
    if (d->SharedMoDt) {
      TaskUnlink(d->SharedMoDt);
      TaskUnlink(d->SharedMoHo);
    }
    DirectorSlot& build = d->Slots[d->BuildSlot & 1];
    ReleaseSlotOverrides(build);
    DeleteSlotActor(build);
    Releaseattachment(build.ResourceRecord);
    CancelDirectorBuild(d);  // a finished job's ticket goes
    void* memory = AllocHeapBlock(uint32_t(sizeof(DirectorJobTicket)), kAllocObject);
    auto* ticket = memory ? new (memory) DirectorJobTicket() : nullptr;
    // The arguments must be in place before the post, because the job thread may read them at
    // once.
    if (ticket) ticket->args = DirectorJobArgs{d, GetCurrentStateModule()};
    if (!ticket || PostAsyncJob(gAsyncJobQueue, &RunDirectorBuildJob, reinterpret_cast<uintptr_t>(ticket),
                                nullptr) == 0) {
      // Not posted: the request stays, for the next update.
      if (ticket) {
        // Freed directly and not through LetGo: no job took the second share, so the count would
        // stop at 1.
        ticket->~DirectorJobTicket();
        HeapFree(ticket, kAllocObject);
      }
      d->BuildRequested = 1;
      EngineLog().warn("game state: the director's build could not be queued; tried again next update");
    } else {
      d->buildTicket = ticket;
      d->BuildOutstanding = 1;
    }
  }
  // The acquire pairs with the job's release store, so the finished actor is visible here before
  // the slots are swapped.
  int32_t countdown = d->SwapCountdown.load(std::memory_order_acquire);
  if (countdown > 0) {
    countdown -= 1;
    d->SwapCountdown.store(countdown, std::memory_order_relaxed);
  }
  // From 3, the first update counts to 2 and the second to 1, which swaps. Clearing
  // BuildOutstanding afterwards lets a held request start on the next update.
  if (countdown == 1) {
    SwapDirectorSlots(d);
    FlipSkinBuffers(GetModuleBuilder(GetCurrentStateModule()));
    d->SwapCountdown.store(0, std::memory_order_relaxed);
    d->BuildComplete.store(1, std::memory_order_release);
    d->BuildOutstanding = 0;
  }
}

uint32_t RunDirectorBuildJob(uintptr_t argument) {
  auto* ticket = reinterpret_cast<DirectorJobTicket*>(argument);
  uint32_t queued = DirectorJobTicket::kQueued;
  // Fails when the ticket was dropped. The job then touches neither the director nor the module,
  // which may be gone, and only gives up its share.
  if (ticket->state.compare_exchange_strong(queued, DirectorJobTicket::kRunning, std::memory_order_acq_rel)) {
    StateDirector* director = ticket->args.director;
    StateModule* module = ticket->args.module;
    if (module) MutexLock(&module->lock);
    Renderer* renderer = gRenderer.load();
    AcquireGraphicsDevice(renderer);
    if (!HasCurrentDirectorActor(director)) {
      BuildActorTasksFromState(director, module);
    } else {
      BuildNextActorKeepingPlacement(director, module);
    }
    director->SwapCountdown.store(state_data::kSwapCountdownStart, std::memory_order_release);
    ReleaseGraphicsDevice(renderer);
    if (module) MutexUnlock(&module->lock);
    // Comes after the last use of the director and module: CancelDirectorBuild stops waiting at
    // kDone, and its caller may then destroy them.
    ticket->state.store(DirectorJobTicket::kDone, std::memory_order_release);
  }
  LetGo(ticket);
  return 0;
}

void BuildNextActorKeepingPlacement(StateDirector* d, StateModule* module) {
  if (Actor* current = GetStateEntryBySlot(d))
    CopyPlacementFromCurrent(d, d->SlotDescriptor[d->BuildSlot & 1], current);
  BuildActorTasksFromState(d, module);
}

Actor* GetStateEntryBySlot(const StateDirector* d) {
  return d ? d->Slots[d->CurrentSlot & 1].Actor : nullptr;
}

Actor* GetBuildSlotActor(const StateDirector* d) { return d ? d->Slots[d->BuildSlot & 1].Actor : nullptr; }

int32_t HasCurrentDirectorActor(const StateDirector* d) { return GetStateEntryBySlot(d) ? 1 : 0; }

// Only raises a flag, so several requests before an update become one build.
void RequestDirectorBuild(StateDirector* d) {
  if (!d) return;
  d->BuildRequested = 1;
  d->BuildComplete.store(0, std::memory_order_relaxed);
}

uint32_t BindCurrentActorParam(StateDirector* d, uint32_t keyA, uint32_t keyB, const char* name,
                               const ParamBuffer* holder) {
  const uint32_t material = LookupMaterialId(keyA, keyB);
  Actor* actor = GetStateEntryBySlot(d);
  if (!actor) return 0;
  return BindActorModelParam(actor, material, name, holder);
}

float GetCurrentActorParam(StateDirector* d, uint32_t keyA, uint32_t keyB) {
  Actor* actor = GetStateEntryBySlot(d);
  if (!actor) return state_data::kQueryDefaultValue;
  const uint32_t material = LookupMaterialId(keyA, keyB);
  if (material == state_data::kDefaultMaterialId) return state_data::kQueryDefaultValue;
  uint8_t cell[4];
  StoreBEFloat(cell, state_data::kQueryDefaultValue);
  GetActorModelParam(cell, 4, actor, material, state_data::kQueryParamName);
  return LoadBEFloat(cell);
}

// Reports the record, not an actor: it can be 1 before the first build has finished, and stays so
// after the actors are released.
uint32_t GetSlotEntryWord(const StateDirector* director) {
  if (director == nullptr) return 0;
  return director->Slots[director->CurrentSlot & 1].ResourceRecord != nullptr ? 1 : 0;
}
