// Applying one packed input value (direction code in bits 16..23, button
// bits in bits 0..15) to an actor's input state. The input state belongs to
// the task code; this is the least form of it that the routine touches.
#pragma once

#include <cstdint>

// What the routine reads of the owning actor: its role word.
struct InputStateOwner {
  int32_t role;
};

struct ActorInputState {
  uint32_t inputWord;
  uint16_t buttonMask;
  int32_t sectorIndex;
  int32_t resolvedSector;
  uint16_t maskedButtons;
  uint16_t buttons;
  const InputStateOwner* owner;
  uint32_t codeLimit;
};

// 0 for no direction, else a sector 1..8 by the code's range and the limit.
uint32_t DirectionCodeToSector(uint32_t code, uint32_t limit);
// The sector the task code resolves from an index and its camera angle;
// set by that code. Without it the index is taken as it is (-1 stays -1).
extern int32_t (*gResolveInputSector)(ActorInputState* state, int32_t sectorIndex);

void ApplyInterpreterValue(ActorInputState* state, uint32_t value);
