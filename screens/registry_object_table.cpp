/*
 * Two separate jobs live here. The first keeps one table with a record for each entry of the
 * indexed registry, pairing that entry with a pointer back to the table, plus six configuration
 * words. The second passes the entries of a loaded pack to a list of handlers by key. The
 * registry's count is read once, at construction, so the registry must be configured before the
 * table is created.
 */
#include "screens/registry_object_table.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/indexed_registry.h"

RegistryObjectTable* gRegistryObjectTable = nullptr;

void ClearSixWords(uint32_t* words) {
  for (int i = 0; i < 6; ++i) words[i] = 0;
}

void InitPairRecord(RegistryObject* record, ButtonState* entry, RegistryObjectTable* table) {
  record->entry = entry;
  record->table = table;
}

RegistryObjectTable* ConstructRegistryObjectTable(void* memory) {
  auto* table = new (memory) RegistryObjectTable{};
  ClearSixWords(table->config);
  const uint32_t count = gIndexedRegistry != nullptr ? gIndexedRegistry->config.count : 0;
  // A count too large for the heap's blocks makes the array fail: a table
  // without entries then (the count follows the array actually had).
  const uint64_t bytes = uint64_t(count) * sizeof(RegistryObject*);
  // The 64-bit product is tested before it is narrowed: with 8-byte pointers a count of 0x20000000
  // gives 0x100000000, which would become 0 as a uint32_t.
  void* array = count != 0 && bytes <= 0xFFFFFFF0u ? AllocHeapBlock(uint32_t(bytes), kAllocArray) : nullptr;
  table->entries = static_cast<RegistryObject**>(array);
  table->entryCount = array != nullptr ? count : 0;
  for (uint32_t i = 0; i < table->entryCount; ++i) {
    auto* record =
        static_cast<RegistryObject*>(AllocHeapBlock(uint32_t(sizeof(RegistryObject)), kAllocObject));
    if (record != nullptr) InitPairRecord(record, GetRegistryEntry(i), table);
    // A failed allocation is stored as null, so index i still matches registry entry i; readers
    // must check for it.
    table->entries[i] = record;
  }
  return table;
}

// Frees the records before the array that names them, but neither the registry entries nor the
// table's own memory.
void DestroyRegistryObjectTable(RegistryObjectTable* table) {
  if (table->entries != nullptr) {
    for (uint32_t i = 0; i < table->entryCount; ++i)
      if (table->entries[i] != nullptr) HeapFree(table->entries[i], kAllocObject);
    HeapFree(table->entries, kAllocArray);
  }
  table->entries = nullptr;
  table->entryCount = 0;
}

void CreateRegistryObjectTable() { CreateHeapSingleton(gRegistryObjectTable, &ConstructRegistryObjectTable); }

void SetRegistryObjectTableSizes(const uint32_t sizes[6]) {
  // A table that could not be made has no words to take the sizes.
  if (gRegistryObjectTable == nullptr) return;
  for (int i = 0; i < 6; ++i) gRegistryObjectTable->config[i] = sizes[i];
}

void DestroyRegistryObjectTableSingleton() {
  DestroyHeapSingleton(gRegistryObjectTable, &DestroyRegistryObjectTable);
}

PackEntryDispatcher::PackEntryDispatcher(const char* resourceName, const PackEntryHandlerEntry* handlers,
                                         int32_t handlerCount, void* loadArgument)
    : handlers(handlers), handlerCount(handlerCount) {
  // The handlers are already set by the initialiser list, so OnData can use them as soon as data
  // arrives.
  ResourceHandleLoad(this, resourceName, loadArgument);
}

PackEntryDispatcher::~PackEntryDispatcher() = default;

uint32_t PackEntryDispatcher::OnData(uint8_t* buffer, uint32_t size) {
  return DispatchPackEntries(this, buffer, size);
}

uint32_t DispatchPackEntries(PackEntryDispatcher* d, const uint8_t* blob, uint32_t size) {
  if (d == nullptr) return 0;
  PachHandle pack;
  PachOpen(&pack, blob, size, 0);
  for (int32_t k = 0; k < d->handlerCount; ++k) {
    ScopedThreadHeap onHeapZero{0u};
    const int32_t i = PachFindEntry(&pack, d->handlers[k].key);
    const uint32_t entrySize = i != -1 ? PachEntrySize(&pack, i) : 0;
    const uint8_t* data = i != -1 ? PachEntryData(&pack, i) : nullptr;
    // Handlers run in list order, and one whose key is not in the pack is still called, with null
    // and size 0.
    if (d->handlers[k].handler != nullptr) d->handlers[k].handler(data, entrySize);
  }
  PachRelease(&pack);
  return 0;
}
