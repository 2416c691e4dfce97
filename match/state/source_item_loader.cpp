/*
 * Builds the array of eleven item records for a source as a small state machine, advanced by
 * repeated runs. States 7 and 8 take the items from the slot catalogue, 9 from a checked copy of
 * the stored set, and 10 from defaults when that check fails. The three builds go through
 * BuildArray, which puts the array in the source and sets state 12; the next run then sets Done.
 */
#include "match/state/source_item_loader.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/item_record.h"
#include "match/state/state_item_table.h"
#include "match/steps/screen_services_port.h"

namespace {

// The build of the item array: on the source's heap, from the top end.
template <typename Fill>
void BuildArray(SourceItemLoader* l, Fill fill) {
  ScopedThreadHeap heap(l->Source->heapIndex);
  HeapStateSave scope;
  EnterTopAllocScope(&scope);
  auto* array = static_cast<uint8_t*>(NewObjectBlock(uint32_t(kItemRecords11Size)));
  if (array) {
    // Every record starts initialised: a fill need not write all eleven.
    for (size_t k = 0; k < kItemRecordCount; ++k) ClearStateRecord(ItemRecordAt(array, k));
    fill(array);
  }
  // A failed allocation stores null here and state 12 still follows, so Done alone does not prove
  // that an array exists.
  l->Source->itemArray = array;
  l->LoaderState = 12;
  LeaveAllocScope(&scope);
}

// The player-record store's stored set of a category; null for a category
// the store keeps none for.
const uint8_t* StoredSetOfCategory(int32_t category) {
  uint8_t* sets = GetPlayerStateRecords();
  if (!sets || category < 0 || category >= PlayerStateRecordLayout::kCount) return nullptr;
  return sets + size_t(category) * PlayerStateRecordLayout::kSize;
}

}  // namespace

SourceItemLoader::SourceItemLoader(StateSourceRecord* source)
    : FrameHandler(kSourceItemLoaderGroup, 1), Source(source), Flow(ScreenServices().NewFlowController()) {
  InitPlayerStateRecord(Record.data());
  if (source && source->skipFlag == 0 && source->itemArray == nullptr) {
    LoaderState = IsPlayerRecordCode(source->sourceId) != 0 ? 9 : 7;
  } else {
    // LoaderState stays 0, where a run does nothing.
    Done = 1;
  }
}

SourceItemLoader::~SourceItemLoader() { ScreenServices().DeleteFlowController(Flow); }

void SourceItemLoader::Run() { SourceItemLoaderRun(this); }

SourceItemLoader* ConstructSourceItemLoader(void* memory, StateSourceRecord* source) {
  return memory ? new (memory) SourceItemLoader(source) : nullptr;
}

SourceItemLoader* DeleteSourceItemLoader(SourceItemLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

uint32_t IsSourceItemLoaderDone(const SourceItemLoader* loader) { return loader ? loader->Done : 0; }

void SourceItemLoaderRun(SourceItemLoader* l) {
  if (!l || !l->Source) return;
  const uint32_t id = l->Source->sourceId;
  switch (l->LoaderState) {
    case 7:
      // State 7 is kept until the catalogue is loaded, so the next run tests again.
      if (!gSlotCatalogue || gSlotCatalogue->Loaded == 0) return;
      l->LoaderState = 8;
      [[fallthrough]];
    case 8:
      BuildArray(l, [&](uint8_t* array) {
        BuildItemRecordsFromSelection(array, gSlotCatalogue, CategoryOfId(id), int32_t(TensDigit(id)));
      });
      return;
    case 9: {
      const uint8_t* stored = StoredSetOfCategory(CategoryOfId(id));
      if (stored) {
        CopyPlayerStateRecord(l->Record.data(), stored);
      } else {
        InitPlayerStateRecord(l->Record.data());  // no stored set: fails its check
      }
      // The check and the item copy both work on Record, not on the store's own set.
      if (CheckPlayerStateRecord(l->Record.data()) != 0) {
        BuildArray(
            l, [&](uint8_t* array) { CopyPlayerStateRecordItems(array, l->Record.data(), TensDigit(id)); });
      } else {
        // Defaults are built on the next run: a failed check goes 9, 10, 12, and the third run
        // sets Done.
        l->LoaderState = 10;
      }
      return;
    }
    case 10: {
      const uint8_t* descriptor = l->Source->descriptor;
      // A source without a descriptor uses mode 0.
      const int32_t mode = descriptor ? descriptor[IdRecordLayout::kSmallValue] : 0;
      BuildArray(l, [&](uint8_t* array) {
        // Replaces the rejected contents of Record before the items are copied out of it.
        ResetStateRecord21Defaults(l->Record.data(), mode);
        CopyPlayerStateRecordItems(array, l->Record.data(), 0);
      });
      return;
    }
    case 12:
      // State 0 falls to the default case, so later runs change nothing.
      l->LoaderState = 0;
      l->Done = 1;
      return;
    default:
      return;
  }
}
