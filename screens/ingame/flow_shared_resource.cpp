/*
 * Loads the in-game screens' pack set by name and records the boot option table's first word in
 * the resource holder, where later readers find it. A missing table or holder reads as 0.
 */
#include "screens/ingame/flow_shared_resource.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"

const uint32_t* BootOptionTableGlobal = nullptr;

uint32_t BootOptionFirstWord() { return BootOptionTableGlobal != nullptr ? BootOptionTableGlobal[0] : 0; }

void LoadFlowSharedResource() {
  const ScopedThreadHeap last(LastHeapIndex());
  void* memory = AllocHeapBlock(static_cast<uint32_t>(sizeof(FlowPackLoader)), kAllocObject);
  // Leaving here keeps the previously recorded option word, since it is written only once memory
  // is available.
  if (memory == nullptr) return;
  if (FlowResourceHolderGlobal != nullptr)
    FlowResourceHolderGlobal->recordedOptionWord = BootOptionFirstWord();
  ConstructFlowPackLoader(memory, kFlowSharedResourceName);
}

uint32_t GetFlowOptionWord() {
  return FlowResourceHolderGlobal != nullptr ? FlowResourceHolderGlobal->recordedOptionWord : 0;
}
