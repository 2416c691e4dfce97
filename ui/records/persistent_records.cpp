#include "ui/records/persistent_records.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

PersistentRecordBlock* gWorkingRecordBlock = nullptr;

namespace {
PersistentRecords* gPersistentRecords = nullptr;
}  // namespace

void ResetPersistentRecords(PersistentRecordBlock* block) {
  if (block == nullptr) return;
  for (PersistentRecord& record : block->records) record = PersistentRecord{0, 0};
}

PersistentRecords::PersistentRecords(int32_t kind, int32_t heapIndex, int32_t argument)
    : kind(kind), heapIndex(heapIndex), argument(argument) {
  ResetPersistentRecords(&block);
}

PersistentRecords::~PersistentRecords() = default;

PersistentRecords* GetPersistentRecords() { return gPersistentRecords; }

void CreatePersistentOwner(int32_t kind, int32_t heapIndex, int32_t argument) {
  if (gPersistentRecords != nullptr) return;
  ScopedThreadHeap onHeap{uint32_t(heapIndex)};
  gPersistentRecords = NewHeapObject<PersistentRecords>(kind, heapIndex, argument);
}

void CallPersistentSlot() {
  if (gPersistentRecords != nullptr) DeleteHeapObject(gPersistentRecords, 1);
  gPersistentRecords = nullptr;
}
