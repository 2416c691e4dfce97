// The draw-material selection of the ring, rope and stage drawing: a light
// set of the light-set registry by index (its light task), replaced for every drawing of a kind while that
// kind's override is set, applied to the calling thread's render state.
#pragma once

#include <atomic>
#include <cstdint>

class TaskLIGX;

// The override index of kind 0 and kind 1; -1: none. Written on the game
// thread, read by the job workers in the draw phase.
extern std::atomic<int32_t> drawMaterialOverride[2];

void RingDrawHelper(int32_t index, uint32_t kind, uint32_t mark);
void ApplyDrawMaterialEntry(TaskLIGX* entry, uint32_t kind);
void ResetDrawMaterialOverrides();
