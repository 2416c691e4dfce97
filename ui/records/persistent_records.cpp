/*
 * Keeps a block of records with one of them current, and owns the single object that holds such a
 * block for the front end. The block functions work on whichever block the caller passes and
 * tolerate null, so they serve the working copy and the owner's block alike. The owner exists
 * between its create and delete calls.
 */
#include "ui/records/persistent_records.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

PersistentRecordBlock* gWorkingRecordBlock = nullptr;

namespace {
PersistentRecords* gPersistentRecords = nullptr;
}  // namespace

void ResetPersistentRecords(PersistentRecordBlock* block) {
  if (block == nullptr) return;
  *block = PersistentRecordBlock{};
}

void PersistentRecordOp(PersistentRecordBlock* block, int32_t value, int32_t) {
  // A value such as 12 leaves the previous choice in place instead of being clamped.
  if (block != nullptr && value >= 0 && value < kPersistentRecordCount) block->currentIndex = value;
}

PersistentRecord* CurrentPersistentRecord(PersistentRecordBlock* block) {
  if (block == nullptr) return nullptr;
  const int32_t i = block->currentIndex;
  return &block->records[(i >= 0 && i < kPersistentRecordCount) ? i : 0];
}

void SetCurrentRecordWord4(PersistentRecordBlock* block, int32_t value) {
  // With a bad index the write lands in record 0, because the lookup falls back to it.
  if (PersistentRecord* record = CurrentPersistentRecord(block)) record->value = uint32_t(value);
}

void SetRecordBlockMarker(PersistentRecordBlock* block, int32_t value) {
  if (block != nullptr) block->marker = value;
}

void NotifyPersistentBlock(PersistentRecordBlock* block) {
  if (block != nullptr) ++block->notifications;
}

PersistentRecords::PersistentRecords(int32_t kind, int32_t heapIndex, int32_t argument)
    : kind(kind), heapIndex(heapIndex), argument(argument) {
  ResetPersistentRecords(&block);
}

PersistentRecords::~PersistentRecords() = default;

PersistentRecords* GetPersistentRecords() { return gPersistentRecords; }

void CreatePersistentOwner(int32_t kind, int32_t heapIndex, int32_t argument) {
  if (gPersistentRecords != nullptr) return;
  // The guard must be in scope before the allocation, so that the owner comes from the requested
  // heap.
  ScopedThreadHeap onHeap{uint32_t(heapIndex)};
  gPersistentRecords = NewHeapObject<PersistentRecords>(kind, heapIndex, argument);
}

void CallPersistentSlot() {
  if (gPersistentRecords != nullptr) DeleteHeapObject(gPersistentRecords, 1);
  // Cleared after the delete, so a later create call builds a new owner instead of returning
  // early.
  gPersistentRecords = nullptr;
}
