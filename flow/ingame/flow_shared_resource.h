// The flow's shared resource: a resource handle loaded by name once the
// holder's packs are not all there, with the next bit of the flow's bit
// counter. Nothing keeps it: the loading itself is what the flow needs.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class FlowSharedResource : public ResourceHandle {
 public:
  // The delivered data is not kept.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
  uint32_t bit = 0;
};

// The boot option table: ten words, the flow reads the first. Null until the
// boot sets it.
extern const uint32_t* BootOptionTableGlobal;
uint32_t BootOptionFirstWord();

// Takes the next bit of the bit counter (doubling its current bit; 1 after
// a doubling that gives 0, and without a counter) and loads the resource by
// name.
FlowSharedResource* ConstructFlowSharedResource(void* memory, const char* name);
// On the last heap: a shared resource built and loaded, the boot option
// table's first word recorded in the holder; a failed allocation only
// switches heaps.
void LoadFlowSharedResource();
// The option word recorded at the last load (0 without a holder).
uint32_t GetFlowOptionWord();
