// The state module's steps of states 5..12 and the operations that change
// its entries between loading passes. The entries are changed under the
// module lock.
#include <algorithm>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/state/actor_draw_set.h"
#include "match/state/entry_codes.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_data.h"
#include "match/state/state_module.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/character_skin.h"

namespace {

// An entry counts as used when it has an item record whose category byte is not 0; a null entry or
// a null item is simply unused.
bool Used(const ItemEntry* entry) {
  return entry && entry->Item && entry->Item[ItemRecordLayout::kCategory] != 0;
}

int32_t EntryCode(const uint8_t* item) {
  return GetIdTableWordB(item[ItemRecordLayout::kCategory], item[ItemRecordLayout::kItemVariant]);
}

// Releases what an entry holds, before another entry's contents move in.
void ReleaseHeld(ItemEntry* entry) {
  ReleasePartRecords(entry);
  ReleaseVariantAssets(entry);
}

}  // namespace

// Runs one load phase of the entry at EntryIndex. Returning 0 leaves StepState alone, so the same
// phase is tried again on the next run; 1 means the step has moved on. An EntryIndex without an
// entry passes straight through every phase.
int32_t ModulePhaseStep(StateModule* m, int32_t phase) {
  if (IsNotifyingHandleBusy(m->PackLoader)) return 0;
  ItemEntry* entry = GetItemEntry(m, m->EntryIndex);
  if (entry) {
    if (IsPhaseRequested(entry, phase) == 0) {
      // Phases 0 to 2 pass 0, and later phases count up from there: phase 3 passes 1, phase 5
      // passes 3.
      const int32_t variant = phase >= 2 ? phase - 2 : 0;
      // A non-zero answer means wait. The next call then finds the phase requested and polls
      // IsPhaseLoaded instead of requesting it twice.
      if (SetItemEntryPhase(entry, phase, variant) != 0) return 0;
    } else if (IsPhaseLoaded(entry, phase) == 0) {
      return 0;
    }
    if (phase == 0 && HasPackedData(entry) != 0) m->PendingDirectorBuild = 1;
  }
  m->StepState = ModuleEntryPhaseStep(phase + 1);
  return 1;
}

int32_t ModuleFinishEntryStep(StateModule* m) {
  ItemEntry* entry = GetItemEntry(m, m->EntryIndex);
  // The skin is composed before the release below, which in mode 2 drops this entry's variant
  // assets.
  if (Used(entry)) ComposeSkin(m->ModuleBuilder, entry, 2);
  if (entry && m->ModuleMode == 2) {
    ReleaseVariantAssets(entry);
    ClearPhaseFlags(entry, 1);
  }
  // While a further entry takes part, the phases start over for it; only an exhausted list leads
  // on to the slot bindings.
  if (AdvanceToNextUsedEntry(m) != 0) {
    m->StepState = ModuleRunStep::kStartEntry;
  } else {
    m->StepState = ModuleRunStep::kBindSlots;
    if (m->FinishRequest != 0) {
      m->FinishFlagA = 1;
      m->FinishFlagB = 1;
    }
  }
  return 1;
}

int32_t ModuleBindSlotsStep(StateModule* m) {
  // Keeps the bindings of the previous pass, because BuildSlotBindings overwrites the module's
  // table in place.
  SlotBindingTable local;
  ClearSlotBindingTable(&local);
  for (int32_t k = 0; k < kSlotBindings; ++k)
    SetSlotBinding(&local, k, static_cast<PartRecord*>(m->SlotBindings.SlotRecordRef[k]),
                   m->SlotBindings.SlotBlock[k]);
  BuildSlotBindings(m);
  if (m->PendingDirectorBuild == 0) {
    // One slot bound to a different part record is enough to ask for a build. Only the record
    // pointers are compared, so a change in a slot block alone does not count.
    for (int32_t k = 0; k < kSlotBindings; ++k)
      if (m->SlotBindings.SlotRecordRef[k] != local.SlotRecordRef[k]) m->PendingDirectorBuild = 1;
  }
  m->StepState = ModuleRunStep::kFinish;
  m->SavedEntryIndex = kNoEntryIndex;
  return 1;
}

void ReplaceEntryItem(StateModule* m, int32_t i, const uint8_t* item, uint32_t restart) {
  if (!m || !item || !EntryIndexValid(i) || !m->Entries[i]) return;
  MutexRecordLock guard(&m->lock);
  ItemEntry* entry = m->Entries[i];
  ItemRecord old;
  CopySlotRecord(old.data(), entry->Item);
  // An identical item ends the call here, so no load restarts even when restart is set.
  if (std::memcmp(item, old.data(), ItemRecordLayout::kSize) == 0) return;
  SetItemEntryRecord(entry, item);
  if (item[ItemRecordLayout::kCategory] == 3) m->CategoryThreeMark = 11;
  // Compares what the entry holds now, not the item passed in: if setting the record left the
  // contents as they were, the load is not restarted.
  if (restart != 0 && std::memcmp(entry->Item, old.data(), ItemRecordLayout::kSize) != 0) {
    ClearAllPhaseFlags(entry);
    RestartModuleLoad(m);
  }
}

void ReplaceEntryItemB(StateModule* m, int32_t i, const uint8_t* item, uint32_t restart) {
  ReplaceEntryItem(m, i, item, restart);
}

void RefreshEntryFromCatalogue(StateModule* m, int32_t i) {
  if (!m || !EntryIndexValid(i) || !m->Entries[i]) return;
  MutexRecordLock guard(&m->lock);
  RefreshEntryCopies(m->Entries[i], GetStateGlobalA(), 0, 2);
}

// Moves the entries from `from` onwards by distance, up when positive and down when negative. The
// entry objects stay in their places; only their contents move, and vacated places are reset. A
// target start outside 0..11 changes nothing.
void ShiftEntries(StateModule* m, int32_t from, int32_t distance) {
  if (!m || distance == 0 || from < 0 || from + distance > kStateModuleEntries || from + distance < 0) return;
  MutexRecordLock guard(&m->lock);
  ItemEntry** e = m->Entries;
  if (distance > 0) {
    if (from + distance < kStateModuleEntries) {
      // Goes from the top down so that no source is overwritten before it is copied. With from 4
      // and distance 2, 8 goes to 10, then 7 to 9, down to 4 to 6; entries 4 and 5 are then reset.
      for (int32_t j = kStateModuleEntries - 1; j >= from + distance; --j) {
        if (!e[j] || !e[j - distance]) continue;
        ReleaseHeld(e[j]);
        AssignItemEntry(e[j], e[j - distance]);
        ResetItemEntry(e[j - distance], 1);
      }
    }
    for (int32_t k = from; k < from + distance && k < kStateModuleEntries; ++k) ResetItemEntry(e[k], 1);
  } else {
    // Goes upwards for the same reason. With from 5 and distance -2, 5 goes to 3 and so on up to
    // 10 to 8; entries 9 and 10 have no source and are only released, then reset below.
    for (int32_t j = from + distance; j <= kStateModuleEntries - 1; ++j) {
      if (!e[j]) continue;
      ReleaseHeld(e[j]);
      if (j - distance <= kStateModuleEntries - 1 && e[j - distance]) {
        AssignItemEntry(e[j], e[j - distance]);
        ResetItemEntry(e[j - distance], 1);
      }
    }
    for (int32_t k = kStateModuleEntries + distance; k <= kStateModuleEntries - 1; ++k)
      ResetItemEntry(e[k], 1);
  }
}

// Removes the unbroken run of used entries that share entry i's code group, including i itself
// unless afterOnly is set. The calls below take the module lock again on this thread, so the lock
// has to be re-entrant.
void RemoveEntryRun(StateModule* m, int32_t i, uint32_t afterOnly) {
  if (!m || !EntryIndexValid(i) || !m->Entries[i]) return;
  MutexRecordLock guard(&m->lock);
  // Read before the shift, which can replace the contents of entry i.
  const int32_t code = GetLinkIndex(m->Entries[i]);
  // The flag marks the selected entry so that it can be found again after its contents have moved
  // to another index.
  if (EntryIndexValid(int32_t(m->CurrentItemEntry))) SetLinkFlag(m->Entries[m->CurrentItemEntry], 1);
  const int32_t start = afterOnly != 0 ? i + 1 : i;
  int32_t count = 0;
  for (int32_t k = start; k < kStateModuleEntries; ++k) {
    ItemEntry* entry = m->Entries[k];
    if (!Used(entry) || SameCodeGroup(code, GetLinkIndex(entry)) == 0) break;
    count += 1;
  }
  if (count == 0) return;
  // For a run at 4 and 5 this is a shift from 6 by -2, which closes the gap. A run reaching entry
  // 10 gives from 11, where nothing is left to move.
  ShiftEntries(m, start + count, -count);
  AssignEntryKeys(m);
  // Entry 0 becomes the selection when the selected entry was itself in the removed run.
  m->CurrentItemEntry = 0;
  for (int32_t k = 0; k < kStateModuleEntries; ++k) {
    if (m->Entries[k] && GetLinkFlag(m->Entries[k]) != 0) {
      SetLinkFlag(m->Entries[k], 0);
      m->CurrentItemEntry = uint32_t(k);
      break;
    }
  }
  RestartModuleLoad(m);
}

void SortEntriesByKey(StateModule* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  if (EntryIndexValid(int32_t(m->CurrentItemEntry))) SetLinkFlag(m->Entries[m->CurrentItemEntry], 1);
  const int32_t n = CountLeadingItems(m);
  {
    ScopedThreadHeap heap(LastHeapIndex());
    ItemRecord scratch;
    InitItemRecord(scratch.data());
    if (ItemEntry* temp = NewItemEntry(kTemporaryEntryIndex, m, scratch.data(), 1)) {
      // No pass reaches past the table's last entry.
      for (int32_t last = std::min(n, kStateModuleEntries) - 1; last >= 11; --last) {
        for (int32_t j = 10; j <= last - 1; ++j) {
          if (GetLinkIndex(m->Entries[j + 1]) < GetLinkIndex(m->Entries[j])) {
            AssignItemEntry(temp, m->Entries[j]);
            AssignItemEntry(m->Entries[j], m->Entries[j + 1]);
            AssignItemEntry(m->Entries[j + 1], temp);
            ResetItemEntry(temp, 1);
          }
        }
      }
      DeleteItemEntry(temp, 1);
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    if (m->Entries[k] && GetLinkFlag(m->Entries[k]) != 0) {
      SetLinkFlag(m->Entries[k], 0);
      m->CurrentItemEntry = uint32_t(k);
      break;
    }
  }
}

void AssignEntryKeys(StateModule* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  // Entries 0 to 9 take the code of their own item directly; one without an item record keeps the
  // key it had.
  for (int32_t i = 0; i < 10; ++i)
    if (m->Entries[i] && m->Entries[i]->Item) SetLinkIndex(m->Entries[i], EntryCode(m->Entries[i]->Item));
  int32_t previous = NoEntryCode();
  for (int32_t i = 10; i <= 10; ++i) {
    if (!Used(m->Entries[i])) {
      for (int32_t k = i; k <= 10; ++k) SetLinkIndex(m->Entries[k], -1);
      break;
    }
    int32_t c = EntryCode(m->Entries[i]->Item);
    if (SameCodeFamily(c, previous) != 0) c = MakeEntryCode(MaskCodeGroups(previous, 0, 0, 1, 1), 1, 0, 0);
    SetLinkIndex(m->Entries[i], c);
    previous = c;
  }
}

void ResetUsedEntries(StateModule* m) {
  if (!m) return;
  MutexRecordLock guard(&m->lock);
  for (ItemEntry* entry : m->Entries) {
    // The walk ends at the first unused entry, so used entries must lie together from index 0 to
    // be reached.
    if (!Used(entry)) break;
    ReleaseAllPackedData(entry, 0);
    ReleaseVariantAssets(entry);
    ReleaseAllUnpackedData(entry);
    ReleaseAllPartBlocks(entry);
    // With the data gone the flags must go too, or the phases would still pass as loaded. No load
    // is started here; that takes RestartModuleLoad.
    ClearAllPhaseFlags(entry);
  }
}

// Takes no lock itself; ReplaceEntryItem and RemoveEntryRun call it while holding the module lock.
void RestartModuleLoad(StateModule* m) {
  if (!m) return;
  m->Loading.store(1, std::memory_order_release);
  m->StepState = ModuleRunStep::kRestart;
  m->FrameHandler::enabled = 1;
}

void SaveSelectedEntry(StateModule* m, int32_t k) {
  if (m && (k == 0 || k == 1)) m->SavedEntry[k] = m->CurrentItemEntry;
}

// The saved value is an index, not an entry: if entries were shifted since the save, it selects
// whatever now lies at that place.
void RestoreSelectedEntry(StateModule* m, int32_t k) {
  if (m && (k == 0 || k == 1)) m->CurrentItemEntry = m->SavedEntry[k];
}

void CreateModuleDrawSet(StateModule* m, FigureResource* stateRecord, uint32_t kind) {
  if (!m) return;
  // A set still pending from an earlier build has no actor: it goes.
  if (m->PendingDrawSet) {
    ReleaseDrawingModule(m->PendingDrawSet);
    FreeActorDrawSet(m->PendingDrawSet);
    m->PendingDrawSet = nullptr;
  }
  // The scope covers both the skin binding and the allocation, so both run with the draw-set heap
  // as the thread's heap.
  ScopedThreadHeap heap(uint32_t(m->DrawSetHeap));
  BindSkinToTarget(m->ModuleBuilder, stateRecord ? stateRecord->resource : nullptr);
  void* memory = AllocHeapBlock(uint32_t(sizeof(ActorDrawSet)), kAllocObject);
  // Without memory PendingDrawSet stays null, though the skin is already bound to the new target.
  if (!memory) return;
  auto* set = new (memory) ActorDrawSet();
  ConstructActorDrawSet(set, m, stateRecord, kind);
  m->PendingDrawSet = set;
}

ActorDrawSet* GetModuleDrawSet(const StateModule* m) { return m ? m->PendingDrawSet : nullptr; }

void HandOverDrawSet(StateModule* m, Actor* actor) {
  if (!m || !actor) return;
  actor->stateObject = m->PendingDrawSet;
  // The actor now holds the set. Clearing the pointer keeps the next CreateModuleDrawSet from
  // freeing a set that is in use.
  m->PendingDrawSet = nullptr;
}
