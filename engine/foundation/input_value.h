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
  uint32_t previousInputWord;  // the word before the last value applied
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

// The value as the block's current input word (the word it held before
// becomes the previous word); 0 for an owner of role 4, 5, 6 or 10.
void ApplyInterpreterValue(ActorInputState* state, uint32_t value);

// Newly pressed inputs: 1 when the bit is set in the current input word
// and clear in the previous one. Confirm is bit 64, bit 32 the screens'
// alternative button, up bit 1 and down bit 4.
uint32_t InputConfirmPressed(const ActorInputState* state);
uint32_t InputBit32Pressed(const ActorInputState* state);
uint32_t InputUpPressed(const ActorInputState* state);
uint32_t InputDownPressed(const ActorInputState* state);
