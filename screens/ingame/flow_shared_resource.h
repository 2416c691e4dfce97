// The flow's shared resource: the pack loader of the in-game screens'
// pack set (`FlowPackLoader`, screens/ingame_screens/elements/flow_pack_set.h),
// loaded by name once the holder's packs are not all there (the flow's
// `FlowScreenBuild`).
#pragma once

#include <cstdint>

#include "screens/ingame_screens/elements/flow_pack_set.h"

// The boot option table: ten words, the flow reads the first. Null until the
// boot sets it.
extern const uint32_t* BootOptionTableGlobal;
uint32_t BootOptionFirstWord();

// On the last heap: a pack loader built and loading the flow's pack set,
// the boot option table's first word recorded in the holder; a failed
// allocation only switches heaps.
void LoadFlowSharedResource();
inline void FlowScreenBuild() { LoadFlowSharedResource(); }
// The option word recorded at the last load (0 without a holder).
uint32_t GetFlowOptionWord();
