/*
 * Keeps the scene's figure records with two loaders per entry and spreads loading and releasing
 * over the frame steps. LoadFigure starts a loader and, if the record holds another figure, sets a
 * release request; nothing is emptied at that moment. ReleaseMatchRecordAttachments later empties
 * the requested records, and StepFigureLoaders then finishes the waiting loads. The release step
 * must run first in a frame, because the loader step passes over entries whose request is still
 * set. The requests, the loader kinds and each loader's pending word are the state these steps
 * share.
 */
#include "match/actors/figure_resource_table.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/id_records.h"
#include "match/cue_service.h"
#include "match/match_scene_data.h"
#include "match/state/actor_draw_set.h"
#include "match/tasks/figure_loaders.h"

FigureResourceTable* gFigureResourceTable = nullptr;

void CreateFigureResourceTable() {
  CreateHeapSingleton(gFigureResourceTable, [](void* memory) {
    auto* table = new (memory) FigureResourceTable();
    // The fields must be in their initial state before sizing, because SizeFigureResourceTable
    // begins by releasing whatever arrays the pointers name.
    InitFigureResourceTable(table);
    SizeFigureResourceTable(table, scene_data::kFigureResourceCount);
    return table;
  });
}

void DestroyFigureResourceTableSingleton() {
  DestroyHeapSingleton(gFigureResourceTable, [](FigureResourceTable* table) {
    // The arrays hang on raw pointers that the table's destructor does not free, so they are
    // released before it runs.
    ReleaseFigureArrays(table);
    table->~FigureResourceTable();
  });
}

namespace {

// Also serves as the loop condition of the steps below, which therefore end at entryCount and do
// not run at all for a null table.
bool HasEntry(const FigureResourceTable* table, int32_t entry) {
  return table != nullptr && entry >= 0 && entry < table->entryCount;
}

// The release requests exist for the first kFigureTableEntries entries.
bool HasRequest(const FigureResourceTable* table, int32_t entry) {
  // releaseRequests has a fixed length while entryCount follows the size asked for, so an index
  // needs both bounds before it may reach the requests.
  return HasEntry(table, entry) && entry < kFigureTableEntries;
}

void SetCueStateIfPresent(uint32_t code) {
  if (CueStateService* cue = GetCueService()) SetCueState(cue, code);
}

}  // namespace

// Drops the array pointers without freeing them; a table that holds arrays has to go through
// ReleaseFigureArrays instead.
void InitFigureResourceTable(FigureResourceTable* table) {
  if (table == nullptr) return;
  table->resources = nullptr;
  table->plainLoaders = nullptr;
  table->categoryLoaders = nullptr;
  table->loaderKinds = nullptr;
  table->entryCount = 0;
  for (uint32_t& request : table->releaseRequests) request = 0;
  for (FigureScanNote& note : table->scanNotesA) note = FigureScanNote{};
  for (FigureScanNote& note : table->scanNotesB) note = FigureScanNote{};
}

void SizeFigureResourceTable(FigureResourceTable* table, int32_t count) {
  if (table == nullptr) return;
  ReleaseFigureArrays(table);
  // A negative count asks for more records than there can be: every
  // allocation fails, as one of an impossible size does.
  const uint32_t n = count < 0 ? 0xFFFFFFFFu : uint32_t(count);
  table->resources = HeapNewArray<FigureResource>(n);
  if (table->resources != nullptr) {
    // The records' nodes and resources are made here, one set per record, and are handed back by
    // DestroyFigureResource in ReleaseFigureArrays.
    for (uint32_t i = 0; i < n; ++i) InitSlotAssetRecord(&table->resources[i]);
  }
  table->plainLoaders = HeapNewArray<FigurePlainLoader>(n);
  table->categoryLoaders = HeapNewArray<FigureCategoryLoader>(n);
  // The size is worked out in 64 bits because 32 would wrap: 0x40000000 words need 0x100000000
  // bytes, which would be cut to 0 and pass for a tiny array. Twelve entries need 48 bytes.
  uint64_t wordBytes = uint64_t(n) * sizeof(uint32_t);
  table->loaderKinds =
      wordBytes <= 0xFFFFFFFFu ? static_cast<uint32_t*>(NewArrayBlock(uint32_t(wordBytes))) : nullptr;
  if (table->loaderKinds != nullptr) {
    for (uint32_t i = 0; i < n; ++i) table->loaderKinds[i] = 1;
  }
  // Set even when an array is missing, so a valid entry index does not promise that its record or
  // loaders exist; users test the array pointers as well.
  table->entryCount = count < 0 ? 0 : count;
}

void ReleaseFigureArrays(FigureResourceTable* table) {
  if (table == nullptr) return;
  if (FigureResource* records = table->resources) {
    // The records own their parts by raw pointers, so each is destroyed before the array's memory
    // goes. The count comes from the array itself, not from entryCount.
    for (uint32_t i = HeapArrayCount(records); i > 0; --i) DestroyFigureResource(&records[i - 1]);
    HeapDeleteArray(records);
    table->resources = nullptr;
  }
  HeapDeleteArray(table->plainLoaders);
  table->plainLoaders = nullptr;
  HeapDeleteArray(table->categoryLoaders);
  table->categoryLoaders = nullptr;
  HeapFree(table->loaderKinds, kAllocArray);
  table->loaderKinds = nullptr;
  table->entryCount = 0;
}

void LoadFigure(FigureResourceTable* table, int32_t entry, const int32_t* idPointer, uint32_t extraA,
                uint32_t extraB) {
  // An entry the table does not have, or whose arrays could not be made,
  // has nothing to load into.
  if (!HasEntry(table, entry) || idPointer == nullptr || table->resources == nullptr) return;
  FigureResource* record = &table->resources[entry];
  if (record->handle != 0) {
    if (*idPointer == record->sourceId) return;
    // This just sets the request; the record stays loaded until the release step. If entry 3 holds
    // id 205 and 310 is asked for, the load of 310 starts below and waits until 205 has been
    // emptied.
    RequestFigureRelease(table, entry);
  }
  if (CheckIdByHundreds(uint32_t(*idPointer)) != 0) {
    if (table->categoryLoaders == nullptr) return;
    StartCategoryFigureLoad(&table->categoryLoaders[entry], idPointer, record);
    // The kind is switched after the loader has started, so a missing loader array leaves the old
    // kind. StepFigureLoaders goes by this word when both loaders have a load waiting.
    if (table->loaderKinds != nullptr) table->loaderKinds[entry] = 0;
  } else {
    if (table->plainLoaders == nullptr) return;
    StartPlainFigureLoad(&table->plainLoaders[entry], idPointer, record, extraA, extraB);
    if (table->loaderKinds != nullptr) table->loaderKinds[entry] = 1;
  }
}

void RequestFigureRelease(FigureResourceTable* table, int32_t entry) {
  if (!HasRequest(table, entry) || table->resources == nullptr) return;
  // An empty record needs no release and sets no cue. Asking again before the release step leaves
  // the request at 1 but sets the cue state again.
  if (table->resources[entry].handle == 0) return;
  table->releaseRequests[entry] = 1;
  SetCueStateIfPresent(scene_data::kCueFigureReleased);
}

void RequestAllFigureReleases(FigureResourceTable* table) {
  if (table == nullptr) return;
  for (int32_t entry = 0; HasEntry(table, entry); ++entry) RequestFigureRelease(table, entry);
  // Set after the per-entry cues, and even when no entry was loaded.
  SetCueStateIfPresent(scene_data::kCueAllFiguresReleased);
}

void ReleaseMatchRecordAttachments(FigureResourceTable* table) {
  if (table == nullptr || table->resources == nullptr) return;
  for (int32_t entry = 0; HasRequest(table, entry); ++entry) {
    if (table->releaseRequests[entry] == 0) continue;
    // The request is taken back before the work, which also lets StepFigureLoaders serve the entry
    // again.
    table->releaseRequests[entry] = 0;
    // The computer-control manager keeps no controller table, so it has
    // nothing to clear for the entry.
    FigureResource* record = &table->resources[entry];
    if (ActorDrawSet* attachment = record->attachment) {
      // The record lets go of the draw set before it is freed, so it does not keep a dead pointer.
      // The draw set goes while the record's node and resource are still filled, as
      // ClearFigureResource comes last.
      record->attachment = nullptr;
      ReleaseDrawingModule(attachment);
      FreeActorDrawSet(attachment);
    }
    ClearFigureResource(record);
  }
}

void StepFigureLoaders(FigureResourceTable* table) {
  if (table == nullptr || table->resources == nullptr) return;
  for (int32_t entry = 0; HasEntry(table, entry); ++entry) {
    // The old figure is still in the record here, and finishing the load now would put the new one
    // over it. The bound comes first because entries past the request array have no request to
    // read.
    if (entry < kFigureTableEntries && table->releaseRequests[entry] != 0) continue;
    // The entry's loader kind says which loader serves it now; a load the
    // other kind started before is superseded.
    const bool plain = table->loaderKinds == nullptr || table->loaderKinds[entry] != 0;
    if (plain && table->plainLoaders != nullptr) {
      FinishFigureLoad(&table->plainLoaders[entry]);
      // Dropping the other loader's pending word keeps a superseded load from being finished later
      // and from holding IsFigureLoadPending at 1.
      if (table->categoryLoaders != nullptr) table->categoryLoaders[entry].pending = 0;
    } else if (!plain && table->categoryLoaders != nullptr) {
      FinishFigureLoad(&table->categoryLoaders[entry]);
      if (table->plainLoaders != nullptr) table->plainLoaders[entry].pending = 0;
    }
  }
}

int32_t IsFigureLoadPending(const FigureResourceTable* table, int32_t entry) {
  if (!HasEntry(table, entry)) return 0;
  // Both loaders are asked whatever the entry's kind, so a superseded load counts as pending until
  // the next loader step clears it.
  if (table->plainLoaders != nullptr && table->plainLoaders[entry].pending != 0) return 1;
  if (table->categoryLoaders != nullptr && table->categoryLoaders[entry].pending != 0) return 1;
  return 0;
}

FigureResource* GetRecord96Entry(FigureResourceTable* table, int32_t entry) {
  if (!HasEntry(table, entry) || table->resources == nullptr) return nullptr;
  // The address points into the array, so it is good until the table is sized again or released.
  return &table->resources[entry];
}

uint32_t GetMatchRecordWord(FigureResourceTable* table, int32_t entry) {
  FigureResource* record = GetRecord96Entry(table, entry);
  // An answer of 0 may mean an empty record as well as an entry that does not exist.
  return record != nullptr ? record->handle : 0;
}
