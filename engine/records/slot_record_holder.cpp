#include "engine/records/slot_record_holder.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/records/actor_records.h"

SlotRecordHolder* gSlotRecordHolder = nullptr;

SlotRecordHolder* ConstructSlotRecordHolder(void* memory) { return new (memory) SlotRecordHolder{}; }

void DestroySlotRecordHolder(SlotRecordHolder* holder) {
  for (uint8_t*& record : holder->records) FreeAndClearPointer(&record);
}

void CreateSlotRecordHolder() {
  void* memory = AllocHeapBlock(sizeof(SlotRecordHolder), kAllocObject);
  gSlotRecordHolder = memory != nullptr ? ConstructSlotRecordHolder(memory) : nullptr;
}

void DestroySlotRecordHolderSingleton() {
  if (SlotRecordHolder* holder = gSlotRecordHolder) {
    DestroySlotRecordHolder(holder);
    HeapFree(holder, kAllocObject);
  }
  gSlotRecordHolder = nullptr;
}
