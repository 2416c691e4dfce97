/*
 * Turns a packed value into a direction sector and button bits, keeping the previous word so that
 * presses show up as a change between two words.
 */
#include "engine/foundation/input_value.h"

int32_t (*gResolveInputSector)(ActorInputState*, int32_t) = nullptr;

uint32_t DirectionCodeToSector(uint32_t c, uint32_t limit) {
  c &= 0xFF;
  if (c < 8) return 0;
  if (c < 16) return limit < 2 ? (c & 7) + 1 : 0;
  if (c < 32) return limit < 3 ? (((8 * c + 8) >> 4) & 7) + 1 : 0;
  if (c < 64) return limit < 4 ? (((4 * c + 8) >> 4) & 7) + 1 : 0;
  if (c < 128) return limit < 5 ? (((2 * c + 8) >> 4) & 7) + 1 : 0;
  // Rounds to the nearest of eight sectors and wraps: 248 gives 256 >> 4 = 16, & 7 = 0, so sector
  // 1.
  return limit < 6 ? (((c + 8) >> 4) & 7) + 1 : 0;
}

void ApplyInterpreterValue(ActorInputState* state, uint32_t value) {
  int32_t role = state->owner ? state->owner->role : 0;
  if (role == 4 || role == 5 || role == 6 || role == 10) value = 0;
  // Must come before the new word is stored, or no press would ever be seen.
  state->previousInputWord = state->inputWord;
  state->inputWord = value;
  uint32_t n = DirectionCodeToSector((value >> 16) & 0xFF, state->codeLimit);
  state->sectorIndex = n != 0 ? int32_t(n) - 1 : -1;
  uint16_t b = uint16_t(value & 0xFFFF);
  state->buttons = b;
  // Bits set in the mask are removed: 0x60 with mask 0x20 leaves 0x40.
  state->maskedButtons = uint16_t(b & ~state->buttonMask);
  if (state->sectorIndex == -1)
    state->resolvedSector = -1;
  else
    state->resolvedSector =
        gResolveInputSector ? gResolveInputSector(state, state->sectorIndex) : state->sectorIndex;
}

namespace {

uint32_t NewlyPressed(const ActorInputState* state, uint32_t bit) {
  if (state == nullptr) return 0;
  // Reads the raw words, so buttonMask does not hide a press here.
  return (state->inputWord & bit) != 0 && (state->previousInputWord & bit) == 0 ? 1u : 0u;
}

}  // namespace

uint32_t InputConfirmPressed(const ActorInputState* state) { return NewlyPressed(state, 64); }
uint32_t InputBit32Pressed(const ActorInputState* state) { return NewlyPressed(state, 32); }
uint32_t InputUpPressed(const ActorInputState* state) { return NewlyPressed(state, 1); }
uint32_t InputDownPressed(const ActorInputState* state) { return NewlyPressed(state, 4); }
