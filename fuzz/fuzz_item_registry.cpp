// Set B's item registry resources: whatever the bytes, the item record
// table and the item graphics set load without reading outside the data,
// the table never claims more records than it holds (at most 9999), every
// look-up answers, and the graphics set's keys match its elements.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "render/resources/graphics_resource.h"
#include "screens/set_b/catalogue/item_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* file = bytes.empty() ? nullptr : bytes.data();
  SetThreadHeap(LastHeapIndex());
  ItemRecordTable* table = NewHeapObject<ItemRecordTable>();
  if (table != nullptr) {
    ItemRecordTableLoad(table, file, uint32_t(size));
    if (table->recordCount > kItemRecordNone) __builtin_trap();
    if (table->recordCount != 0 && table->records == nullptr) __builtin_trap();
    for (uint32_t i = 0; i < table->recordCount && i < 4; ++i) {
      const uint32_t key = table->records[i].key;
      (void)ItemRecordValue(table, key, int32_t(i));
      (void)ItemRecordLastValue(table, key);
      (void)ItemRecordHasLastValue(table, key);
    }
    DeleteHeapObject(table, 1);
  }
  ItemGraphicsSet* set = NewHeapObject<ItemGraphicsSet>();
  if (set != nullptr) {
    ItemGraphicsSetLoad(set, file, uint32_t(size));
    ItemGraphicsSetLoad(set, file, uint32_t(size));  // the old keys go back
    if (set->keys != nullptr && set->keyCount != set->graphics->refCount) __builtin_trap();
    HandleRef out{};
    (void)ItemGraphicsDefaultEntry(&out, set);
    DeleteHeapObject(set, 1);
  }
  return 0;
}
