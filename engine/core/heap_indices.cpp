#include "engine/core/heap_indices.h"

#include "engine/core/log.h"
#include "engine/core/thread_heap.h"

int32_t LastHeapIndexAlias() { return static_cast<int32_t>(LastHeapIndex()); }

void BuildHeapWordTable(uint32_t* table, const HeapIndexValuePair* pairs, int32_t count) {
  for (int32_t i = 0; i < kEngineHeapCount; ++i) table[i] = 0;
  table[kEngineHeapCount - 1] = 0xFFFFFFFFu;
  for (int32_t i = 0; i < count; ++i) {
    // The pairs are constant data, but a bad index must not write past the table.
    if (pairs[i].heapIndex >= static_cast<uint32_t>(kEngineHeapCount)) {
      EngineLog().warn("BuildHeapWordTable: heap index {} skipped", pairs[i].heapIndex);
      continue;
    }
    table[pairs[i].heapIndex] = pairs[i].value;
  }
}
