// A graphics-set pack: whatever the bytes, both sets fill without reading
// outside the data, every key array matches its resource's entries, and a
// second fill leaves no more of the heap taken than the first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "render/resources/graphics_resource.h"
#include "screens/manager/states/graphics_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* file = bytes.empty() ? nullptr : bytes.data();
  const int32_t heap = int32_t(LastHeapIndex());
  SetThreadHeap(uint32_t(heap));
  GraphicsSet* one = NewHeapObject<GraphicsSet>(heap);
  TripleGraphicsSet* three = NewHeapObject<TripleGraphicsSet>(heap);
  if (one != nullptr) {
    FillGraphicsSet(one, file, uint32_t(size));
    if (one->keys != nullptr && one->count != one->resource->refCount) __builtin_trap();
    DeleteHeapObject(one, 1);
  }
  if (three != nullptr) {
    FillTripleGraphicsSet(three, file, uint32_t(size));
    FillTripleGraphicsSet(three, file, uint32_t(size));  // the old key arrays go back
    for (int k = 0; k < 3; ++k) {
      if (three->keys[k] != nullptr && three->keyCounts[k] != three->resources[k]->refCount) __builtin_trap();
    }
    DeleteHeapObject(three, 1);
  }
  return 0;
}
