#include "engine/records/slot_record_holder.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/records/actor_records.h"

SlotRecordHolder* gSlotRecordHolder = nullptr;

SlotRecordHolder* ConstructSlotRecordHolder(void* memory) { return new (memory) SlotRecordHolder{}; }

void DestroySlotRecordHolder(SlotRecordHolder* holder) {
  for (uint8_t*& record : holder->records) FreeAndClearPointer(&record);
}

void CreateSlotRecordHolder() { CreateHeapSingleton(gSlotRecordHolder, &ConstructSlotRecordHolder); }

void DestroySlotRecordHolderSingleton() { DestroyHeapSingleton(gSlotRecordHolder, &DestroySlotRecordHolder); }
