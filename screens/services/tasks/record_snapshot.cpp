/*
 * Copies per-id records out of the record store into a block and, for the spare block, back again.
 * Saving and restoring share one walk over the ids, which maps an id to its slot and finds its
 * main and side records, so both directions agree on where an id's bytes lie. A restore needs a
 * created block and then a save into it; the valid word carries that order.
 */
#include "screens/services/tasks/record_snapshot.h"

#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"

namespace {

SnapshotBlock* NewSnapshotBlockOn(uint32_t heap) {
  // The scope puts the thread's former heap back on both return paths, the failed allocation
  // included.
  ScopedThreadHeap scope(heap);
  void* memory = AllocHeapBlock(sizeof(SnapshotBlock), kAllocObject);
  if (memory == nullptr) return nullptr;
  // The records are copied in before they are read; only the valid word
  // needs a value.
  auto* block = static_cast<SnapshotBlock*>(memory);
  block->valid = 0;
  return block;
}

// Takes the pointer by reference, so the owner's copy becomes null and a second free does nothing.
void FreeSnapshotBlock(SnapshotBlock*& block) {
  if (block == nullptr) return;
  HeapFree(block, kAllocObject);
  block = nullptr;
}

bool SnapshotTakesId(int32_t id) { return id >= kSnapshotAlwaysFromId || TestIdRecordByteA(id) != 0; }

// The id's 420-byte record and its 132-byte side record, both null when the
// store has none.
struct SnapshotRecords {
  uint8_t* main = nullptr;
  uint8_t* side = nullptr;
};
// For a category id the side record lies at a fixed offset from the main one, so it is missing
// whenever the main one is; for other ids it is looked up by slot and may exist alone.
SnapshotRecords SnapshotRecordsOf(int32_t id, uint32_t slot) {
  SnapshotRecords r;
  r.main = GetRecordById(id);
  if (IsValidCategory(id)) {
    if (r.main != nullptr) r.side = r.main + PlayerRecordLayout::kExtension;
  } else {
    r.side = GetIdRecordBlockExtension(static_cast<int32_t>(slot));
  }
  return r;
}

template <typename Copy>
void ForEachSnapshotId(Copy copy) {
  for (int32_t id = 0; id < kSnapshotIdCount; ++id) {
    // The flag bytes are read anew on each walk, so a save and its restore cover the same ids only
    // while the flags are unchanged.
    if (!SnapshotTakesId(id)) continue;
    const uint32_t slot = IdRecordIndex(id);
    // The comparison is unsigned, so an index of 0xFFFFFFFF (a -1) is skipped like any other slot
    // past the arrays.
    if (slot >= static_cast<uint32_t>(kSnapshotSlots)) continue;
    const SnapshotRecords records = SnapshotRecordsOf(id, slot);
    copy(slot, records);
  }
}

void SaveInto(SnapshotBlock* block, const char* which) {
  if (block == nullptr) return;
  uint32_t saved = 0;
  ForEachSnapshotId([block, &saved](uint32_t slot, const SnapshotRecords& r) {
    if (r.side != nullptr) std::memcpy(block->sideRecords[slot], r.side, kSnapshotSideRecordBytes);
    if (r.main != nullptr) std::memcpy(block->mainRecords[slot], r.main, kSnapshotMainRecordBytes);
    if (r.side != nullptr || r.main != nullptr) ++saved;
  });
  block->valid = 1;
  EngineLog().debug(LOGLINE_RECORD_SNAPSHOT "{} ids saved into the {} block", saved, which);
}

}  // namespace

void CreateScratchBlock(ScratchBlockPair* pair) { pair->scratch = NewSnapshotBlockOn(0); }

void CreateSpareSnapshotBlock(ScratchBlockPair* pair) {
  // A block left from a change that did not get to free it is used again
  // rather than lost.
  if (pair->spare != nullptr) {
    pair->spare->valid = 0;
    return;
  }
  pair->spare = NewSnapshotBlockOn(kSpareSnapshotHeap);
}

void FreeScratchBlock(ScratchBlockPair* pair) { FreeSnapshotBlock(pair->scratch); }

void FreeSpareSnapshotBlock(ScratchBlockPair* pair) { FreeSnapshotBlock(pair->spare); }

void FreeSnapshotBlocks(ScratchBlockPair* pair) {
  FreeScratchBlock(pair);
  FreeSpareSnapshotBlock(pair);
}

void SaveRecordSnapshot(ScratchBlockPair* pair) { SaveInto(pair->scratch, "scratch"); }

void SaveSpareSnapshot(ScratchBlockPair* pair) { SaveInto(pair->spare, "spare"); }

void RestoreSpareSnapshot(ScratchBlockPair* pair) {
  SnapshotBlock* block = pair->spare;
  if (block == nullptr || block->valid == 0) return;
  ForEachSnapshotId([block](uint32_t slot, const SnapshotRecords& r) {
    if (r.side != nullptr) std::memcpy(r.side, block->sideRecords[slot], kSnapshotSideRecordBytes);
    if (r.main != nullptr) std::memcpy(r.main, block->mainRecords[slot], kSnapshotMainRecordBytes);
  });
}
