/*
 * Builds the shared resource, gives it a bit from the global counter and starts its load by name,
 * noting in the holder which boot option word was current.
 */
#include "flow/ingame/flow_shared_resource.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "flow/ingame/flow_data.h"
#include "flow/ingame/flow_resource_holder.h"

const uint32_t* BootOptionTableGlobal = nullptr;

uint32_t FlowSharedResource::OnData(uint8_t*, uint32_t) { return 0; }

uint32_t BootOptionFirstWord() { return BootOptionTableGlobal != nullptr ? BootOptionTableGlobal[0] : 0; }

// The memory must be non-null and large enough for the object; the caller checks this.
FlowSharedResource* ConstructFlowSharedResource(void* memory, const char* name) {
  auto* resource = new (memory) FlowSharedResource();
  uint32_t bit = 1;
  if (FlowResourceBitCounter* counter = FlowResourceBitCounterGlobal) {
    // From 0 the doubling gives 0 and the bit becomes 1, then 2, 4 and so on. After 0x80000000 the
    // 32-bit product wraps to 0 and the sequence starts again at 1.
    counter->currentBit *= 2;
    if (counter->currentBit == 0) counter->currentBit = 1;
    bit = counter->currentBit;
  }
  resource->bit = bit;
  ResourceHandleLoad(resource, name, nullptr);
  return resource;
}

void LoadFlowSharedResource() {
  const ScopedThreadHeap last(LastHeapIndex());
  void* memory = AllocHeapBlock(static_cast<uint32_t>(sizeof(FlowSharedResource)), kAllocObject);
  // Leaving here keeps the previously recorded option word.
  if (memory == nullptr) return;
  if (FlowResourceHolderGlobal != nullptr)
    FlowResourceHolderGlobal->recordedOptionWord = BootOptionFirstWord();
  ConstructFlowSharedResource(memory, kFlowSharedResourceName);
}

uint32_t GetFlowOptionWord() {
  return FlowResourceHolderGlobal != nullptr ? FlowResourceHolderGlobal->recordedOptionWord : 0;
}
