/*
 * Runs the loading of the current item set and the edits made to it. Entries are created over the
 * records of the participant state block, and each gets working copies of its catalogue data. The
 * frame run then takes the entries through their load phases, binds the slots and switches its own
 * handler off. ApplyItemToEntry changes an entry and, when asked, sets the step state back to
 * kRestart and enables the handler again. Edits and the frame run share the entries and the step
 * state, so both hold the module lock.
 */
#include "match/state/state_module.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/actor_draw_set.h"
#include "match/state/entry_codes.h"
#include "match/state/game_state_singleton.h"
#include "match/state/item_record.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_data.h"
#include "match/state/state_director.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/character_skin.h"

void RefreshEntryCopies(ItemEntry* entry, SlotCatalogue* catalogue, int32_t mode, int32_t tag) {
  const uint8_t* record = entry->Item;
  // The listing in row 0 must be built for this record's category before the two look-ups below,
  // which search that row by item id.
  BuildCatalogueListing(catalogue, 0, record[ItemRecordLayout::kCategory], mode, tag);
  const uint16_t id = LoadBE16(record + ItemRecordLayout::kItemId);
  if (const uint8_t* item = FindRecord12ByIndex(catalogue, 0, id)) {
    uint8_t working[CatalogueItemLayout::kSize];
    // The catalogue item is copied to a local buffer first, so the catalogue's own record stays
    // unchanged when the slot block is laid over its first bytes.
    std::memcpy(working, item, sizeof working);
    std::memcpy(working, record + ItemRecordLayout::kSlotBlock, ItemRecordLayout::kSlotBlockSize);
    SetCatalogueItemCopy(entry, working);
  }
  SetCatalogueExtraCopy(entry, FindCatalogueExtra(catalogue, 0, id));
}

StateModule::StateModule(HandlerGroup group, uint32_t mode)
    : StateModuleBase(group, int32_t(LastHeapIndex()), -1, int32_t(LastHeapIndex()), nullptr, nullptr),
      ModuleMode(mode) {
  // The thread's heap is switched only for this scope, so both objects come from the module heap
  // and the caller's heap choice returns afterwards.
  ScopedThreadHeap heap{uint32_t(ModuleHeap)};
  SetHeapAllocMode(1);
  PackLoader = NewHeapObject<NotifyingResourceHandle>();
  ModuleBuilder = NewHeapObject<CharacterSkin>(static_cast<StateModuleBase*>(this), ModuleMode, 4u, 1u);
}

// A draw set still pending here was not handed over, so the module releases it from drawing before
// freeing its memory.
StateModule::~StateModule() {
  if (PendingDrawSet) {
    ReleaseDrawingModule(PendingDrawSet);
    FreeActorDrawSet(PendingDrawSet);
  }
  PendingDrawSet = nullptr;
}

void StateModule::ModuleRun() { StateModuleFrameRun(this); }

void StateModule::ModuleJobRun() {}

uint8_t* StateModule::GetExtraItemBase() { return GetStateItemArray(this); }

StateModule* ConstructStateModule(void* memory, HandlerGroup group, uint32_t mode) {
  return memory ? new (memory) StateModule(group, mode) : nullptr;
}

StateModule* DeleteStateModule(StateModule* module, uint32_t flags) {
  return DeleteHeapObject(module, flags);
}

// The job part is the second base class, so its address differs from the module's; the static_cast
// moves the pointer back to the whole object. A reinterpret_cast would give a wrong address.
StateModule* StateModuleOfJobPart(StateModuleJobPart* part) {
  return part ? static_cast<StateModule*>(part) : nullptr;
}

StateModule* DeleteStateModuleViaJob(StateModuleJobPart* part, uint32_t flags) {
  return DeleteStateModule(StateModuleOfJobPart(part), flags);
}

// The argument is not used: the address comes from the participant state block, so it is the same
// for any module.
uint8_t* GetStateItemArray(StateModule*) {
  ParticipantStateBlock* block = GetParticipantStateBlock();
  return block ? block->currentSlot.data() : nullptr;
}

void CreateStateModuleEntries(StateModule* m) {
  if (!m) return;
  ParticipantStateBlock* block = GetParticipantStateBlock();
  if (!block) return;
  MutexRecordLock guard(&m->lock);
  uint8_t* records = block->currentParticipant.data() + StateItemTableLayout::kItems;
  for (int32_t i = 0; i < 10; ++i)
    m->Entries[i] = NewItemEntry(uint32_t(i), m, ItemRecordAt(records, size_t(i)), 1);
  // The module has no source record: its extra index stays 0 and entry 10
  // takes the current extra record itself.
  m->Entries[10] = NewItemEntry(10, m, block->currentSlot.data(), 1);
  // The refresh takes the module lock again on this thread while it is already held here, so the
  // lock has to allow nested locking.
  RefreshStateModuleEntries(m);
}

void RefreshStateModuleEntries(StateModule* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  SlotCatalogue* catalogue = GetStateGlobalA();
  for (int32_t i = 0; i < kStateModuleEntries; ++i) {
    ItemEntry* entry = m->Entries[i];
    // Used entries are expected to stand together from index 0. With entries 0 to 3 used and entry
    // 4 empty, the loop ends at 4 and entries 5 to 10 are not visited.
    if (!entry || !entry->Item || entry->Item[ItemRecordLayout::kCategory] == 0) break;
    RefreshEntryCopies(entry, catalogue, 0, 2);
  }
}

// A case that ends in continue runs the next state within the same frame; a return gives up the
// frame and keeps StepState, so the next call resumes there. The whole pass holds the lock.
void StateModuleFrameRun(StateModule* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  while (m->StepState >= ModuleRunStep::kAwaitBuilder && m->StepState <= ModuleRunStep::kFinish) {
    switch (m->StepState) {
      case ModuleRunStep::kAwaitBuilder:
        if (!m->ModuleBuilder || !m->PackLoader) {
          if (!m->missingObjectsLogged) {
            EngineLog().warn("game state: the state module has no builder or pack loader and stays unloaded");
            m->missingObjectsLogged = 1;
          }
          return;
        }
        if (m->ModuleBuilder->ready.load(std::memory_order_acquire) == 0) return;
        m->Loaded = 1;
        m->StepState = ModuleRunStep::kLoaded;
        continue;
      case ModuleRunStep::kLoaded:
        return;
      case ModuleRunStep::kRestart:
        m->EntryIndex = 0;
        m->StepState = ModuleRunStep::kStartEntry;
        gStateLoadStartTick.store(0);
        gStateLoadElapsedTicks.store(0);
        continue;
      case ModuleRunStep::kStartEntry:
        // The state moves to phase 0 before the step is tried. If the step has to wait, the next
        // frame resumes in the phase case and does not start the entry again.
        m->StepState = ModuleEntryPhaseStep(0);
        m->SavedEntryIndex = m->EntryIndex;
        if (ModulePhaseStep(m, 0) == 0) return;
        continue;
      case ModuleEntryPhaseStep(0):
      case ModuleEntryPhaseStep(1):
      case ModuleEntryPhaseStep(2):
      case ModuleEntryPhaseStep(3):
      case ModuleEntryPhaseStep(4):
      case ModuleEntryPhaseStep(5):
        // The phase number is recovered from the state: phase 0 is state 5, so state 8 gives phase
        // 3.
        if (ModulePhaseStep(m, int32_t(m->StepState) - int32_t(ModuleEntryPhaseStep(0))) == 0) return;
        continue;
      case ModuleRunStep::kFinishEntry:
        if (ModuleFinishEntryStep(m) == 0) return;
        continue;
      case ModuleRunStep::kBindSlots:
        if (ModuleBindSlotsStep(m) == 0) return;
        continue;
      case ModuleRunStep::kFinish: {
        StateDirector* director = GetCurrentStateDirector();
        if (m->PendingDirectorBuild != 0 && director) RequestDirectorBuild(director);
        // The request is cleared even when there was no director to receive it, so it does not
        // carry over to a later load.
        m->PendingDirectorBuild = 0;
        m->Loading.store(0, std::memory_order_release);
        m->StepState = ModuleRunStep::kDone;
        // kDone is 14, past the loop's upper bound, so the continue below leaves the loop. With
        // the handler disabled, a later restart has to enable it again.
        m->FrameHandler::enabled = 0;
        continue;
      }
      default:
        return;
    }
  }
}

void ApplyItemToEntry(StateModule* m, int32_t index, const uint8_t* item, const ItemRequest* request,
                      uint32_t restart, uint32_t force) {
  if (!m || !item || !request || !EntryIndexValid(request->targetEntry)) return;
  if (index != -1 && !EntryIndexValid(index)) return;
  MutexRecordLock guard(&m->lock);
  ItemEntry* old = nullptr;
  uint8_t oldGroupKey = 0;
  if (index == -1) {
    ShiftEntries(m, request->targetEntry, 1);
  } else {
    old = m->Entries[index];
    // The group key is saved now because the target may be this same entry, whose record the
    // replacement below changes.
    if (old && old->Item) oldGroupKey = old->Item[ItemRecordLayout::kGroupKey];
  }
  ItemRecord local;
  CopySlotRecord(local.data(), item);
  m->CurrentItemEntry = uint32_t(request->targetEntry);
  ReplaceEntryItem(m, request->targetEntry, local.data(), restart);
  SlotCatalogue* catalogue = GetStateGlobalA();
  // Mode and tag are taken before the entry refresh, so the listing built after it keeps the
  // values that were in force on entry.
  const int32_t mode = catalogue ? int32_t(catalogue->Listing.Mode) : 0;
  const int32_t tag = catalogue ? int32_t(catalogue->Listing.Tag) : 0;
  RefreshEntryFromCatalogue(m, request->targetEntry);
  BuildCatalogueListing(catalogue, 0, local.U8(ItemRecordLayout::kCategory), mode, tag);
  // Only a replacement has an old entry. A group flag of 0 in its catalogue copy removes the run
  // after it; otherwise the new code is propagated if forced or if the group key changed. With old
  // key 2, new key 2 and force 0, the following entries stay as they are.
  if (old) {
    const uint8_t* copy = GetCatalogueItemCopy(old);
    if (copy && copy[CatalogueItemLayout::kGroupFlag] == 0) {
      RemoveEntryRun(m, index, 1);
    } else if (force != 0 || oldGroupKey != local.U8(ItemRecordLayout::kGroupKey)) {
      PropagateEntryGroup(m, int32_t(m->CurrentItemEntry), request->newCode, restart);
    }
  }
  // The target's code is set after the propagation, which compares the following entries with the
  // code the target still holds. Set earlier, the new code would be the base and the old group
  // would no longer match.
  SetLinkIndex(m->Entries[m->CurrentItemEntry], request->newCode);
  SortEntriesByKey(m);
  if (request->rekey != 0) AssignEntryKeys(m);
  if (restart != 0) {
    // These three writes belong together: Loading tells callers to wait, enabled lets the frame
    // handler run, and kRestart sends it back to entry 0.
    m->Loading.store(1, std::memory_order_release);
    m->FrameHandler::enabled = 1;
    m->StepState = ModuleRunStep::kRestart;
  }
}

// Stops at the first unused entry or the first one of another group. With index 3, where entries 4
// and 5 share its group and 6 does not, 4 and 5 are changed and 6 to 10 are untouched.
void PropagateEntryGroup(StateModule* m, int32_t index, int32_t code, uint32_t restart) {
  // Entries are 0..10: there is no entry after 10 to carry the group to.
  if (!m || !EntryIndexValid(index) || !m->Entries[index]) return;
  MutexRecordLock guard(&m->lock);
  const int32_t base = GetLinkIndex(m->Entries[index]);
  for (int32_t j = index + 1; j < kStateModuleEntries; ++j) {
    ItemEntry* entry = m->Entries[j];
    if (!entry || !entry->Item || entry->Item[ItemRecordLayout::kCategory] == 0) break;
    if (SameCodeGroup(base, GetLinkIndex(entry)) == 0) break;
    ItemRecord local;
    CopySlotRecord(local.data(), entry->Item);
    const uint8_t k = local.U8(ItemRecordLayout::kDefaultRow);
    // A row index inside the table takes its values from there, with the last word set to 0. Past
    // the table the entry's catalogue copy supplies them; without a copy the values of the record
    // are kept.
    if (k < state_data::kSlotDefaultRows) {
      const state_data::SlotDefault& row = state_data::kSlotDefaultTable[k];
      SetItemDefaultA(local.data(), row.a);
      SetItemDefaultB(local.data(), row.b);
      SetItemLevelC(local.data(), row.c);
      SetItemLevelD(local.data(), row.d);
      SetItemDefaultW(local.data(), 0);
    } else if (const uint8_t* copy = GetCatalogueItemCopy(entry)) {
      // The values of a row past the table come from the entry's own
      // catalogue item: its tail (bytes 44..51).
      const uint8_t* tail = copy + CatalogueItemLayout::kTailBlock;
      SetItemDefaultA(local.data(), LoadBE16(tail + 2));
      SetItemDefaultB(local.data(), LoadBE16(tail + 4));
      SetItemLevelC(local.data(), tail[0]);
      SetItemLevelD(local.data(), tail[1]);
      SetItemDefaultW(local.data(), LoadBE16(tail + 6));
    }
    // The old code is read before the item is replaced, so the new code is built from what the
    // entry held before, whatever the replacement does to it.
    const int32_t oldLink = GetLinkIndex(entry);
    ReplaceEntryItem(m, j, local.data(), restart);
    SetLinkIndex(entry, ReplaceCodeGroup(oldLink, code));
  }
}

void EvaluateItemPlacement(StateModule* m, int32_t index, const uint8_t* item, PlacementResult* result,
                           uint32_t) {
  // The result is reset before the other arguments are checked, so a null module or item still
  // leaves the caller with defined values.
  if (!result) return;
  *result = PlacementResult{};
  if (!m || !item) return;
  MutexRecordLock guard(&m->lock);
  ItemEntry* entry = nullptr;
  if (index == -1) {
    result->EntryIndex = FindFreeLastEntry(m);
  } else {
    entry = GetItemEntry(m, index);
    // An index outside the table gives a null entry and kNoEntryIndex; the checks below then run
    // as they do for a new item.
    result->EntryIndex = entry ? int32_t(entry->Index) : kNoEntryIndex;
  }
  CheckModulePlacement(m, result, item, entry);
  CheckCategoryLimit(m, result, item, entry);
  const uint8_t category = item[ItemRecordLayout::kCategory];
  // Applies only when no existing entry is being replaced: a new item of category 7 gets the
  // reason bit, one of category 8 does not. The bit is added to those already set by the checks
  // above.
  if (!entry && category >= 1 && category <= 7) result->Reasons |= state_data::kReasonNewFixedCategory;
  ComputeItemKey(m, result, item, entry);
}
