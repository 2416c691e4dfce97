/*
 * Frees the blocks parked in a pointer table and nulls their slots, so a second release finds
 * nothing to free; the table itself stays.
 */
#include "engine/foundation/pointer_table.h"

#include "engine/core/engine_heap.h"

PointerTable64* gPointerTable64 = nullptr;

void ReleasePointerTable64(PointerTable64* table) {
  if (table == nullptr) return;
  for (void*& entry : table->entries) {
    if (entry != nullptr) HeapFree(entry, kAllocObject);
    entry = nullptr;
  }
}

void ReleaseGlobalPointerTable() { ReleasePointerTable64(gPointerTable64); }
