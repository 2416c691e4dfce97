#include "render/resources/handle_table.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"

std::atomic<HandleTable*> gRenderItemTable{nullptr};
std::atomic<HandleTable*> gEffectHandleTable{nullptr};
std::atomic<HandleTable*> gRegistryHandleTable{nullptr};

namespace {

// Grows the slot array by `by` slots on the table's heap and chains the new
// slots as free. False when the table is at its limit or memory is short.
bool GrowHandleTable(HandleTable* table, uint32_t by) {
  if (by == 0 || table->slotCount >= kMaxHandleSlots) return false;
  uint32_t newCount = table->slotCount + by;
  if (newCount > kMaxHandleSlots) newCount = kMaxHandleSlots;
  HandleSlot* slots;
  {
    ScopedThreadHeap heap(table->heap);
    slots = static_cast<HandleSlot*>(AllocHeapBlock(newCount * uint32_t(sizeof(HandleSlot)), kAllocArray));
  }
  if (!slots) {
    EngineLog().error("handle table: no memory for {} slots", newCount);
    return false;
  }
  if (table->slots) std::memcpy(slots, table->slots, table->slotCount * sizeof(HandleSlot));
  for (uint32_t i = table->slotCount; i < newCount; ++i) slots[i] = HandleSlot{i + 1, nullptr};
  HeapFree(table->slots, kAllocArray);
  table->slots = slots;
  table->slotCount = newCount;
  return true;
}

void InstallGlobalTable(std::atomic<HandleTable*>& global, HandleTable* table, uint32_t heap,
                        uint32_t capacity, uint32_t growth) {
  ConstructHandleTable(table, heap, capacity, growth);
  global.store(table);
}

// The global is cleared only while it still names this table.
void RemoveGlobalTable(std::atomic<HandleTable*>& global, HandleTable* table) {
  HandleTable* expected = table;
  global.compare_exchange_strong(expected, nullptr);
  DestroyHandleTable(table);
}

}  // namespace

void ConstructHandleTable(HandleTable* table, uint32_t heap, uint32_t initialCapacity, uint32_t growth) {
  table->serial = 1;
  table->freeHead = 0;
  table->slots = nullptr;
  table->slotCount = 0;
  table->heap = heap;
  table->initialCapacity = initialCapacity;
  table->growth = growth;
  if (initialCapacity) GrowHandleTable(table, initialCapacity);
}

void DestroyHandleTable(HandleTable* table) {
  if (!table) return;
  HeapFree(table->slots, kAllocArray);
  table->slots = nullptr;
  table->slotCount = 0;
  table->freeHead = 0;
}

void AllocateHandle(uint32_t* handle, HandleTable* table, void* object) {
  *handle = 0;
  if (!table) return;
  if (table->freeHead >= table->slotCount) {
    uint32_t by = table->initialCapacity ? kHandleTableGrowthWithCapacity : table->growth;
    if (!GrowHandleTable(table, by) || table->freeHead >= table->slotCount) return;
  }
  uint32_t index = table->freeHead;
  HandleSlot& slot = table->slots[index];
  table->freeHead = slot.handle & 0xFFFF;
  uint32_t h = ((table->serial & 0xFFFF) << 16) | index;
  slot = HandleSlot{h, object};
  table->serial += 2;
  *handle = h;
}

void* FreeHandle(HandleTable* table, const uint32_t* handle) {
  if (!table || !handle) return nullptr;
  uint32_t h = *handle;
  uint32_t index = h & 0xFFFF;
  if (index >= table->slotCount || table->slots[index].handle != h) return nullptr;
  void* object = table->slots[index].object;
  table->slots[index] = HandleSlot{table->freeHead & 0xFFFF, nullptr};
  table->freeHead = index;
  return object;
}

void* LookupHandle(const HandleTable* table, uint32_t handle) {
  if (!table) return nullptr;
  uint32_t index = handle & 0xFFFF;
  if (index >= table->slotCount || table->slots[index].handle != handle) return nullptr;
  return table->slots[index].object;
}

void* ResolveHandleRef(const HandleTable* table, HandleRef* ref) {
  if (!ref) return nullptr;
  ref->object = LookupHandle(table, ref->handle);
  return ref->object;
}

void* GetRendererArrayEntry(HandleRef* ref) { return ResolveHandleRef(gRenderItemTable.load(), ref); }
void* GetGraphicsArrayEntry(HandleRef* ref) { return ResolveHandleRef(gEffectHandleTable.load(), ref); }

void InstallEffectHandleTable(HandleTable* table, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallGlobalTable(gEffectHandleTable, table, heap, capacity, growth);
}

void RemoveEffectHandleTable(HandleTable* table) { RemoveGlobalTable(gEffectHandleTable, table); }

void InstallRegistryHandleTable(HandleTable* table, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallGlobalTable(gRegistryHandleTable, table, heap, capacity, growth);
}

void RemoveRegistryHandleTable(HandleTable* table) { RemoveGlobalTable(gRegistryHandleTable, table); }

void InstallRenderItemTable(HandleTable* table, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallGlobalTable(gRenderItemTable, table, heap, capacity, growth);
}

void RemoveRenderItemTable(HandleTable* table) { RemoveGlobalTable(gRenderItemTable, table); }
