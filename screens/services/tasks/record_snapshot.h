// Snapshots of the per-id records that installed content can change, so
// that they can be put back after a content change. The hub keeps two equal
// blocks: the scratch block, made with the hub, and the spare block, made on
// demand around a change.
#pragma once

#include <cstdint>

#include "screens/services/service_data.h"

// A block: the valid word (1 once a snapshot was saved into it), then the
// main records and the side records, one slot per record index.
struct SnapshotBlock {
  uint32_t valid = 0;
  uint8_t mainRecords[kSnapshotSlots][kSnapshotMainRecordBytes];
  uint8_t sideRecords[kSnapshotSlots][kSnapshotSideRecordBytes];
};
static_assert(sizeof(SnapshotBlock) == kSnapshotBlockBytes);

struct ScratchBlockPair {
  SnapshotBlock* scratch = nullptr;
  SnapshotBlock* spare = nullptr;
};

// On heap 0 (scratch) or heap 47 (spare), the thread's heap restored; the
// pointer stays null when the allocation fails. A spare block that is still
// there is used again (no longer valid).
void CreateScratchBlock(ScratchBlockPair* pair);
void CreateSpareSnapshotBlock(ScratchBlockPair* pair);
void FreeScratchBlock(ScratchBlockPair* pair);
void FreeSpareSnapshotBlock(ScratchBlockPair* pair);
void FreeSnapshotBlocks(ScratchBlockPair* pair);
// Copies every id that is part of a snapshot (ids 100..224, and ids below
// with their flag byte set) into its slot, then marks the block valid.
// Nothing for a null block; ids without a slot are skipped.
void SaveRecordSnapshot(ScratchBlockPair* pair);
void SaveSpareSnapshot(ScratchBlockPair* pair);
// Copies the spare block's slots back over the records of the same ids;
// nothing for a null or never-saved block.
void RestoreSpareSnapshot(ScratchBlockPair* pair);
