/*
 * Loads a module's items step by step over many frames and owns the objects this needs.
 * BeginStateLoad makes the entries and sets the first state; StateModuleBaseRun then takes each
 * entry through phases 1 to 5 and composes it into the skin. After the last entry a job on another
 * thread uploads the textures, and a second pass runs phase 0 before the slots are bound. The run
 * and the job share the module under its lock, while a ticket with two holders settles whether a
 * queued job may still touch the module. A stop request is noticed between steps and leads to
 * kDone, where Loading is cleared.
 */
#include "match/state/state_module_base.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/records/id_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/character_skin.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"

// These counters are shared by all modules: a load begun by one module overwrites the start tick
// of another. BeginStateLoad stores the start, and WaitMarkerStep the difference from it.
std::atomic<uint64_t> gStateLoadStartTick{0};
std::atomic<uint64_t> gStateLoadElapsedTicks{0};
std::atomic<uint64_t> gStateLoadCounterA{0};
std::atomic<uint64_t> gStateLoadCounterB{0};

// The finishing job and its module share the ticket; the last to let go
// frees it.
struct StateJobTicket {
  // A ticket goes from kQueued to kRunning to kDone, or from kQueued to kDropped. Both ways out of
  // kQueued use a compare-exchange, so exactly one of the job and the cancelling module wins.
  enum : uint32_t { kQueued, kRunning, kDone, kDropped };
  std::atomic<uint32_t> state{kQueued};
  // One holder is the job and one is the module; each lets go once.
  std::atomic<uint32_t> holders{2};
  StateModuleBase* module;
};

namespace {

void LetGo(StateJobTicket* ticket) {
  // fetch_sub returns the count before the subtraction: the first to let go sees 2 and leaves the
  // ticket, the second sees 1 and frees it.
  if (ticket && ticket->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) HeapFree(ticket, kAllocObject);
}

void RunFinishJob(void* argument) {
  auto* ticket = static_cast<StateJobTicket*>(argument);
  uint32_t queued = StateJobTicket::kQueued;
  // The module pointer is used only after this exchange succeeds. A dropped ticket may outlive its
  // module, so in that case the job just lets go.
  if (ticket->state.compare_exchange_strong(queued, StateJobTicket::kRunning, std::memory_order_acq_rel)) {
    FinishJobBody(ticket->module);
    ticket->state.store(StateJobTicket::kDone, std::memory_order_release);
  }
  LetGo(ticket);
}

bool ItemUsed(const ItemEntry* entry) {
  return entry && entry->Item && entry->Item[ItemRecordLayout::kCategory] != 0;
}
// An entry can be used and still take no part in loading: the category says the record is filled,
// the load flag says whether it is loaded and bound.
bool ItemTakesPart(const ItemEntry* entry) {
  return ItemUsed(entry) && entry->Item[ItemRecordLayout::kLoadFlag] == 1;
}

void DeleteEntries(StateModuleBase* m) {
  // The loop variable is a reference to the pointer, so setting it to null clears the slot in the
  // module and a second call finds nothing to delete.
  for (ItemEntry*& e : m->Entries) {
    if (e) DeleteItemEntry(e, 1);
    e = nullptr;
  }
}

// A module without its builder or pack loader cannot load: it stays
// unloaded, said once.
bool HasDrawingObjects(StateModuleBase* m) {
  if (m->ModuleBuilder && m->PackLoader) return true;
  if (!m->missingObjectsLogged) {
    EngineLog().warn("game state: a module without its builder or pack loader stays unloaded");
    m->missingObjectsLogged = 1;
  }
  return false;
}

// Returns 0 to wait for a later frame and 1 when the state has changed. A phase is first
// requested, and a non-zero answer means waiting; later calls wait until it is loaded. If the
// request answers 0, the phase is passed at once. A stop request is looked at only after the phase
// is through.
int32_t PhaseStep(StateModuleBase* m, int32_t phase, int32_t variant, ModuleLoadStep next) {
  if (IsNotifyingHandleBusy(m->PackLoader)) return 0;
  // An entry that could not be allocated has nothing to load.
  if (ItemEntry* entry = GetItemEntry(m, m->EntryIndex)) {
    if (IsPhaseRequested(entry, phase) != 0) {
      if (IsPhaseLoaded(entry, phase) == 0) return 0;
    } else if (SetItemEntryPhase(entry, phase, variant) != 0) {
      return 0;
    }
  }
  m->State = m->StopRequest != 0 ? ModuleLoadStep::kDone : next;
  return 1;
}

}  // namespace

StateModuleBase::StateModuleBase(HandlerGroup group, int32_t moduleHeap, int32_t secondaryHeap,
                                 int32_t drawSetHeap, void* userRecord, StateSourceRecord* sourceRecord)
    : FrameHandler(group, 1),
      UserRecord(userRecord),
      SourceRecord(sourceRecord),
      ModuleHeap(moduleHeap),
      SecondaryHeap(secondaryHeap),
      DrawSetHeap(drawSetHeap) {
  MutexInit(&lock);
  // Clearing writes the no-item id into every binding block, which plain zero-initialisation would
  // not do.
  ClearSlotBindingTable(&SlotBindings);
}

StatePartBlock* StateModuleBase::PartBlock() { return GetSlotBindingTable(this); }
uint32_t StateModuleBase::HeapA() const { return uint32_t(GetWordA(this)); }
int32_t StateModuleBase::WorkHeap() const { return GetSecondaryHeap(this); }
uint32_t StateModuleBase::HeapB() const { return uint32_t(GetDrawSetHeap(this)); }
void StateModuleBase::ReleaseSlotData(int32_t slot) { ReleaseEntryBuffers(this, slot); }
const AppearanceRecord* StateModuleBase::Participant(uint32_t i) const {
  return GetItemEntry(this, int32_t(i));
}

StateModuleBase::~StateModuleBase() {
  // The job goes first, because it may be using the builder that is deleted below. This can wait
  // for a running job whose body takes the lock, so the destroying thread must not hold the lock.
  CancelFinishJob(this);
  // The pack loader first: it waits for a delivery under way, which takes
  // the lock (nothing here holds it) and works on the entries.
  if (PackLoader) DeleteNotifyingResourceHandle(PackLoader, 1);
  PackLoader = nullptr;
  if (ModuleBuilder) DeleteCharacterSkin(ModuleBuilder, 1);
  ModuleBuilder = nullptr;
  DeleteEntries(this);
  if (ModuleMarker) DeleteResourceEntryLoader(ModuleMarker, 1);
  ModuleMarker = nullptr;
  ClearSlotBindingTable(&SlotBindings);
  // The mutex goes last, after the finishing job and the pack loader's deliveries, which lock it,
  // have ended.
  MutexRelease(&lock);
}

void StateModuleBase::Run() { ModuleRun(); }

void StateModuleBase::ModuleRun() { StateModuleBaseRun(this); }

uint8_t* StateModuleBase::GetExtraItemBase() {
  // Index 10 is the eleventh record, the one after the ten regular items. The result is null
  // without a source record or without its item array.
  return SourceRecord && SourceRecord->itemArray ? ItemRecordAt(SourceRecord->itemArray, 10) : nullptr;
}

StateModuleBase* DeleteStateModuleBase(StateModuleBase* module, uint32_t flags) {
  return DeleteHeapObject(module, flags);
}

uint32_t GetLoaded(const StateModuleBase* m) { return m ? m->Loaded : 0; }
uint32_t GetLoading(const StateModuleBase* m) { return m ? m->Loading.load(std::memory_order_acquire) : 0; }
// A null module gives 0 here and also from GetLoading, so the two are not exact opposites.
uint32_t IsLoadFinished(const StateModuleBase* m) {
  return m && m->Loading.load(std::memory_order_acquire) == 0 ? 1 : 0;
}
NotifyingResourceHandle* GetPackLoader(const StateModuleBase* m) { return m ? m->PackLoader : nullptr; }
CharacterSkin* GetModuleBuilder(const StateModuleBase* m) { return m ? m->ModuleBuilder : nullptr; }
int32_t GetWordA(const StateModuleBase* m) { return m ? m->ModuleHeap : 0; }
int32_t GetSecondaryHeap(const StateModuleBase* m) { return m ? m->SecondaryHeap : 0; }
int32_t GetDrawSetHeap(const StateModuleBase* m) { return m ? m->DrawSetHeap : 0; }
int32_t GetItemBaseIndex(const StateModuleBase* m) { return m ? m->ExtraItemIndex : 0; }
SlotBindingTable* GetSlotBindingTable(StateModuleBase* m) { return m ? &m->SlotBindings : nullptr; }

// The range check lets callers pass EntryIndex as it stands: AdvanceToNextUsedEntry can leave it
// at the entry count, and the result is then null.
ItemEntry* GetItemEntry(const StateModuleBase* m, int32_t i) {
  return m && i >= 0 && i < kStateModuleEntries ? m->Entries[i] : nullptr;
}

uint8_t* EntryItem(const StateModuleBase* m, int32_t i) {
  ItemEntry* entry = GetItemEntry(m, i);
  return entry ? entry->Item : nullptr;
}

// Only raises the flag; the run reacts after its current step, so the load is still in progress
// when this returns.
void RequestStateStop(StateModuleBase* m) {
  if (m) m->StopRequest = 1;
}

void ClearSlotBindingTable(SlotBindingTable* table) {
  if (!table) return;
  for (int32_t i = 0; i < kSlotBindings; ++i) SetSlotBinding(table, i, nullptr, nullptr);
}

void SetSlotBinding(SlotBindingTable* table, int32_t i, PartRecord* recordRef, const uint8_t* block) {
  if (!table || i < 0 || i >= kSlotBindings) return;
  table->SlotRecordRef[i] = recordRef;
  if (block) {
    std::memmove(table->SlotBlock[i], block, kSlotBlockSize);
  } else {
    std::memset(table->SlotBlock[i], 0, kSlotBlockSize);
    // kCatalogueId is an offset from the start of the item record, while the buffer holds only the
    // slot block, so the block's own offset is subtracted. The id is stored big-endian over the
    // zeros, marking the binding as empty.
    StoreBE16(table->SlotBlock[i] + (ItemRecordLayout::kCatalogueId - ItemRecordLayout::kSlotBlock),
              ItemRecordLayout::kNoItemId);
  }
}

// Copies progress and heap numbers only. Entries, loader, builder, source record, slot bindings
// and the finishing job stay with their own module, so ownership is not shared. No lock is taken
// here.
void CopyStateModuleBaseFields(StateModuleBase* dest, const StateModuleBase* src) {
  if (!dest || !src || dest == src) return;
  dest->State = src->State;
  dest->Pass = src->Pass;
  dest->StopRequest = src->StopRequest;
  dest->Loaded = src->Loaded;
  dest->Loading.store(src->Loading.load());
  dest->EntryIndex = src->EntryIndex;
  dest->SavedEntryIndex = src->SavedEntryIndex;
  dest->ModuleHeap = src->ModuleHeap;
  dest->SecondaryHeap = src->SecondaryHeap;
  dest->DrawSetHeap = src->DrawSetHeap;
  dest->ExtraItemIndex = src->ExtraItemIndex;
}

void BeginStateLoad(StateModuleBase* m) {
  if (!m) return;
  // The lock covers the whole change, so a frame run on another thread sees either the old load or
  // the new one, not deleted entries.
  MutexRecordLock guard(&m->lock);
  gStateLoadStartTick.store(GetTickCount());
  const uint32_t id = m->SourceRecord ? m->SourceRecord->sourceId : 0;
  // An id that is not a player record code leaves the extra index at its former value.
  if (IsPlayerRecordCode(id) != 0) m->ExtraItemIndex = int32_t(OnesDigit(id));
  // The entries refer to the module and to records of the source array, so they are made anew for
  // each load.
  DeleteEntries(m);
  uint8_t* items = m->SourceRecord ? m->SourceRecord->itemArray : nullptr;
  // Entry 10 takes item 10: the prepared arrays hold eleven records, so an
  // item past them (10 + the extra index) does not exist. Without an array
  // there are no entries.
  if (items) {
    for (int32_t k = 0; k < kStateModuleEntries; ++k)
      m->Entries[k] = NewItemEntry(uint32_t(k), m, ItemRecordAt(items, size_t(k)), 0);
  }
  gStateLoadCounterA.store(0);
  gStateLoadCounterB.store(0);
  m->Loading.store(1, std::memory_order_release);
  m->EntryIndex = 0;
  m->State = ModuleLoadStep::kStartEntry;
  m->Pass = 0;
  // Texture base and pass go back to 0 together with Pass, so the skin starts from the same pass
  // as the module.
  SetSkinTextureBase(m->ModuleBuilder, 0);
  ResetSkinPass(m->ModuleBuilder, m->Pass);
}

// Moves past used entries whose load flag is not 1 and stops at the first unused one. From entry
// 1, with entry 2 flagged 0 and entry 3 flagged 1, it returns 1 with EntryIndex 3; if entry 2 is
// unused, it returns 0 with EntryIndex 2.
int32_t AdvanceToNextUsedEntry(StateModuleBase* m) {
  if (!m) return 0;
  m->EntryIndex += 1;
  while (m->EntryIndex >= 0 && m->EntryIndex < kStateModuleEntries) {
    const ItemEntry* entry = m->Entries[m->EntryIndex];
    if (!ItemUsed(entry)) return 0;
    if (entry->Item[ItemRecordLayout::kLoadFlag] == 1) return 1;
    m->EntryIndex += 1;
  }
  return 0;
}

void BuildSlotBindings(StateModuleBase* m) {
  if (!m) return;
  ClearSlotBindingTable(&m->SlotBindings);
  bool taken[kSlotBindings] = {};
  // Goes from the highest entry down and lets the first match keep the binding. If entries 10 and
  // 4 both have packed data for binding 2, entry 10 gets it. Entries that take no part are
  // skipped, not treated as the end, so entry 10 is reached behind gaps.
  for (int32_t k = kStateModuleEntries - 1; k >= 0; --k) {
    ItemEntry* entry = m->Entries[k];
    if (!ItemTakesPart(entry)) continue;
    for (int32_t j = 0; j < kSlotBindings; ++j) {
      if (taken[j]) continue;
      PartRecord* record = GetPartRecord(entry, j);
      // A part record without packed data does not claim the binding, which leaves it open to a
      // lower entry.
      if (record && record->PackedData) {
        SetSlotBinding(&m->SlotBindings, j, record, entry->Item + ItemRecordLayout::kSlotBlock);
        taken[j] = true;
      }
    }
  }
}

void ReleaseEntryBuffers(StateModuleBase* m, int32_t slot) {
  if (!m) return;
  for (ItemEntry* entry : m->Entries) {
    // Ends at the first unused entry, unlike BuildSlotBindings, which goes on past it.
    if (!ItemUsed(entry)) break;
    ReleaseEntryBuffer(entry, slot);
  }
}

void ReleaseEntrySlots(StateModuleBase* m, int32_t slot, int32_t mode) {
  if (!m) return;
  for (ItemEntry* entry : m->Entries) {
    if (!ItemUsed(entry)) break;
    ReleaseEntrySlot(entry, slot, mode);
  }
}

void ReleaseEntrySlotsFree(StateModuleBase* m, int32_t slot) { ReleaseEntrySlots(m, slot, 0); }

int32_t CreateModuleObjects(StateModuleBase* m) {
  {
    // The inner block limits the heap switch to the three allocations. Their results are not
    // checked here; kAwaitBuilder tests for the loader and the builder before it uses them.
    ScopedThreadHeap heap(uint32_t(m->ModuleHeap));
    SetHeapAllocMode(1);
    m->PackLoader = NewHeapObject<NotifyingResourceHandle>();
    m->ModuleMarker = NewHeapObject<ResourceEntryLoader>();
    const uint32_t b = m->SourceRecord ? m->SourceRecord->builderByte : 0;
    m->ModuleBuilder = NewHeapObject<CharacterSkin>(m, 0u, b, b);
  }
  m->State = ModuleLoadStep::kAwaitBuilder;
  return 1;
}

int32_t RunEntryPhaseStep(StateModuleBase* m, int32_t phase) {
  // The variant each of the phases 1..5 asks for; the step after phase 5 is
  // the entry's finish.
  static constexpr int32_t kPhaseVariant[kEntryLoadPhases] = {0, 0, 1, 2, 3};
  if (phase < 1 || phase > kEntryLoadPhases) return 0;
  // The table starts at phase 1, hence the subtraction: phase 3 reads element 2, asks for variant
  // 1 and names phase 4 as the next step.
  return PhaseStep(m, phase, kPhaseVariant[phase - 1], EntryPhaseStep(phase + 1));
}

int32_t RunPhaseZeroStep(StateModuleBase* m) {
  if (IsNotifyingHandleBusy(m->PackLoader)) return 0;
  if (ItemEntry* entry = GetItemEntry(m, m->EntryIndex)) {
    if (IsPhaseRequested(entry, 0) != 0) {
      if (IsPhaseLoaded(entry, 0) == 0) return 0;
    } else if (SetItemEntryPhase(entry, 0, 0) != 0) {
      return 0;
    }
  }
  if (m->StopRequest != 0) {
    m->State = ModuleLoadStep::kDone;
  } else if (AdvanceToNextUsedEntry(m) == 0) {
    m->State = ModuleLoadStep::kBindSlots;
  }
  return 1;
}

int32_t FinishEntryStep(StateModuleBase* m) {
  if (m->StopRequest != 0) {
    m->State = ModuleLoadStep::kDone;
    return 1;
  }
  if (ItemEntry* entry = GetItemEntry(m, m->EntryIndex)) {
    // The skin is composed while the entry still has its variant assets; only then are they
    // released and the flags of phases 1 to 5 cleared. Phase 0 is not touched, as it belongs to
    // the later pass.
    ComposeSkin(m->ModuleBuilder, entry, 2);
    ReleaseVariantAssets(entry);
    for (int32_t n = 1; n <= 5; ++n) ClearPhaseFlags(entry, n);
  }
  if (AdvanceToNextUsedEntry(m) != 0) {
    m->State = ModuleLoadStep::kStartEntry;
    return 1;
  }
  // No entry is left, so the textures can be uploaded; the state is then set by PostFinishJob, on
  // success and on failure.
  return PostFinishJob(m);
}

int32_t PostFinishJob(StateModuleBase* m) {
  CancelFinishJob(m);  // a finished job's ticket goes
  // Set before the job is posted, so that the 0 stored by FinishJobBody comes after it and is not
  // overwritten.
  m->JobPending.store(1, std::memory_order_release);
  auto* ticket = static_cast<StateJobTicket*>(AllocHeapBlock(uint32_t(sizeof(StateJobTicket)), kAllocObject));
  // The job's memory is requested only once the ticket exists, so a single test of this pointer
  // covers both failures.
  void* memory = ticket ? AllocHeapBlock(uint32_t(sizeof(DeferredCallJob)), kAllocObject) : nullptr;
  if (!memory) {
    // Without the job nothing would clear JobPending: clear it and try again
    // in the next frame (a stop request is seen meanwhile).
    if (ticket) HeapFree(ticket, kAllocObject);
    m->JobPending.store(0, std::memory_order_release);
    m->State = ModuleLoadStep::kPostFinishJob;
    EngineLog().warn("game state: no room for the module's finishing job; tried again next frame");
    return 0;
  }
  new (ticket) StateJobTicket();
  ticket->module = m;
  m->finishTicket = ticket;
  auto* job = new (memory) DeferredCallJob(DeferredCallJob::Descriptor{&RunFinishJob, nullptr, ticket});
  // A refused job does not run and so does not let go of its share. Job and ticket are therefore
  // freed directly here, and the returned 0 leaves the next attempt to a later frame through
  // kPostFinishJob.
  if (PostAsyncJobObject(job) == 0) {
    DeleteDeferredCallJob(job, 1);
    m->finishTicket = nullptr;
    ticket->~StateJobTicket();
    HeapFree(ticket, kAllocObject);
    m->JobPending.store(0, std::memory_order_release);
    m->State = ModuleLoadStep::kPostFinishJob;
    return 0;
  }
  m->State = ModuleLoadStep::kAwaitFinishJob;
  return 1;
}

// After this call the job no longer uses the module. If it was still queued, it is marked dropped
// and will skip its body; if it was running, this waits for it to end. A job already done just has
// its ticket given back.
void CancelFinishJob(StateModuleBase* m) {
  if (!m) return;
  StateJobTicket* ticket = m->finishTicket;
  if (!ticket) return;
  uint32_t queued = StateJobTicket::kQueued;
  if (!ticket->state.compare_exchange_strong(queued, StateJobTicket::kDropped, std::memory_order_acq_rel)) {
    while (ticket->state.load(std::memory_order_acquire) == StateJobTicket::kRunning) Sleep(1);
  }
  m->finishTicket = nullptr;
  m->JobPending.store(0, std::memory_order_release);
  LetGo(ticket);
}

void FinishJobBody(StateModuleBase* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  UploadSkinTextures(m->ModuleBuilder);
  // Cleared after the upload and still under the lock, so a run that reads 0 in kAwaitFinishJob
  // can go on to the next pass with the upload call completed.
  m->JobPending.store(0, std::memory_order_release);
}

int32_t WaitMarkerStep(StateModuleBase* m) {
  // No code gives the marker a target or starts its load: a marker without
  // one counts as done (said once), so the loading ends.
  ResourceEntryLoader* marker = m->ModuleMarker;
  if (marker && marker->target) {
    // The only case that waits: a marker with a target that has not loaded yet.
    if (marker->loaded.load(std::memory_order_acquire) == 0) return 0;
  } else if (!m->markerLogged) {
    EngineLog().info("game state: the module's progress marker has nothing to wait for");
    m->markerLogged = 1;
  }
  m->State = ModuleLoadStep::kMarked;
  gStateLoadElapsedTicks.store(GetTickCount() - gStateLoadStartTick.load());
  return 1;
}

// Here continue runs the next state at once and return ends the frame's work, so several quick
// steps can pass in one call. The lock is held throughout, and the finishing job can start its
// upload only after this returns.
void StateModuleBaseRun(StateModuleBase* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  for (;;) {
    switch (m->State) {
      case ModuleLoadStep::kIdle:
      case ModuleLoadStep::kLoaded:
        if (m->StopRequest != 0) m->State = ModuleLoadStep::kDone;
        return;
      case ModuleLoadStep::kCreateObjects:
        CreateModuleObjects(m);
        continue;
      case ModuleLoadStep::kAwaitBuilder:
        if (!HasDrawingObjects(m) || m->ModuleBuilder->ready.load(std::memory_order_acquire) == 0) return;
        m->Loaded = 1;
        m->State = ModuleLoadStep::kLoaded;
        continue;
      case ModuleLoadStep::kStartEntry:
        m->SavedEntryIndex = m->EntryIndex;
        // Set before the step is tried, so that a wait resumes in phase 1 and SavedEntryIndex is
        // not written again for the same entry.
        m->State = EntryPhaseStep(1);
        if (RunEntryPhaseStep(m, 1) == 0) return;
        continue;
      case EntryPhaseStep(1):
        if (RunEntryPhaseStep(m, 1) == 0) return;
        continue;
      case EntryPhaseStep(2):
        if (RunEntryPhaseStep(m, 2) == 0) return;
        continue;
      case EntryPhaseStep(3):
        if (RunEntryPhaseStep(m, 3) == 0) return;
        continue;
      case EntryPhaseStep(4):
        if (RunEntryPhaseStep(m, 4) == 0) return;
        continue;
      case EntryPhaseStep(5):
        if (RunEntryPhaseStep(m, 5) == 0) return;
        continue;
      case ModuleLoadStep::kFinishEntry:
        if (FinishEntryStep(m) == 0) return;
        continue;
      case ModuleLoadStep::kPostFinishJob:
        // A pending job is waited for before the stop request is looked at, so the module does not
        // reach kDone from here with an upload outstanding.
        if (m->JobPending.load(std::memory_order_acquire) != 0) return;
        if (m->StopRequest != 0) {
          m->State = ModuleLoadStep::kDone;
        } else if (PostFinishJob(m) == 0) {
          return;
        }
        continue;
      case ModuleLoadStep::kAwaitFinishJob:
        if (m->JobPending.load(std::memory_order_acquire) != 0) return;
        if (m->StopRequest != 0) {
          m->State = ModuleLoadStep::kDone;
        } else {
          // Starts the second pass over the entries: the index goes back to 0, and the raised Pass
          // marks the first pass as uploaded.
          m->EntryIndex = 0;
          m->State = ModuleLoadStep::kPhaseZero;
          m->Pass += 1;
        }
        continue;
      case ModuleLoadStep::kPhaseZero:
        if (RunPhaseZeroStep(m) == 0) return;
        continue;
      case ModuleLoadStep::kBindSlots:
        if (m->StopRequest != 0) {
          m->State = ModuleLoadStep::kDone;
        } else {
          BuildSlotBindings(m);
          m->State = ModuleLoadStep::kMarked;
        }
        continue;
      case ModuleLoadStep::kAwaitMarker:
        if (WaitMarkerStep(m) == 0) return;
        continue;
      case ModuleLoadStep::kMarked:
        // Returns instead of continuing, so Loading stays 1 until the next call of the run reaches
        // kDone.
        m->State = ModuleLoadStep::kDone;
        return;
      case ModuleLoadStep::kDone:
        // Runs again on every call until a new load changes the state; the repeated stores leave
        // the same values.
        m->Loading.store(0, std::memory_order_release);
        m->SavedEntryIndex = kNoEntryIndex;
        return;
      default:
        return;
    }
  }
}

DeferredCallJob::DeferredCallJob(const Descriptor& d)
    : FirstFunction(d.first), SecondFunction(d.second), CallArgument(d.argument) {}

DeferredCallJob::~DeferredCallJob() = default;

// Calls one function at most: the second is used only when the first is null. The job then deletes
// itself, so whoever posted it must not touch or delete it after a successful post. The argument
// is not freed here; the called function has to deal with it, as RunFinishJob does by letting go
// of its ticket.
uint32_t DeferredCallJob::Run() {
  if (FirstFunction) {
    FirstFunction(CallArgument);
  } else if (SecondFunction) {
    SecondFunction(CallArgument);
  }
  DeleteDeferredCallJob(this, 1);
  return 1;
}

DeferredCallJob* DeleteDeferredCallJob(DeferredCallJob* job, uint32_t flags) {
  return DeleteHeapObject(job, flags);
}
