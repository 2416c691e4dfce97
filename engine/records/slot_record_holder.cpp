/*
 * Creates and destroys the single holder of slot records and gives access to its summary. The
 * holder owns its record blocks, so they are released before its own memory.
 */
#include "engine/records/slot_record_holder.h"

#include <cstdint>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/records/actor_records.h"
#include "engine/records/mode_table.h"

SlotRecordHolder* gSlotRecordHolder = nullptr;

// The empty braces null the record pointers, which destruction later passes to the free call.
SlotRecordHolder* ConstructSlotRecordHolder(void* memory) { return new (memory) SlotRecordHolder{}; }

void DestroySlotRecordHolder(SlotRecordHolder* holder) {
  for (uint8_t*& record : holder->records) FreeAndClearPointer(&record);
}

void RefreshSlotSummaryBlock(SlotRecordHolder*) {}

SlotSummaryBlock* GetSlotSummaryBlock(SlotRecordHolder* holder) {
  return holder != nullptr ? &holder->summary : nullptr;
}

uint16_t GetEntry72Count(uint32_t code) {
  // Codes are mode indices; one past int32 range selects no entry.
  return code <= uint32_t(INT32_MAX) ? uint16_t(GetModePositionCount(int32_t(code))) : 0;
}

void CreateSlotRecordHolder() { CreateHeapSingleton(gSlotRecordHolder, &ConstructSlotRecordHolder); }

void DestroySlotRecordHolderSingleton() { DestroyHeapSingleton(gSlotRecordHolder, &DestroySlotRecordHolder); }
