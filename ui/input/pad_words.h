// The two pad words the front end reads per frame: an event word (pressed
// this frame, or the repeat of a held direction) and a held word, in the
// list layout of ListCursorInput and the listener layout of
// NamedParamBlock. Each mapping asks one input entry one condition per bit
// and ORs the bits into the object's words, so several controllers of one
// frame give the union of their bits.
#pragma once

#include <cstdint>

class ButtonState;
class ListCursorInput;
class NamedParamBlock;

void MapListPadControls(ListCursorInput* input, const ButtonState* entry);
void MapListDirectionControls(ListCursorInput* input, const ButtonState* entry);
// The listener layout; `controller` becomes the source of each pressed bit
// whose source is still -1.
void MapListenerPadControls(NamedParamBlock* block, const ButtonState* entry, int32_t controller);
void PadButtonMap(NamedParamBlock* block, const ButtonState* entry, int32_t controller);

// The conditions, as the mappings ask them.
uint32_t EntryHeld(const ButtonState* entry, uint32_t code);
uint32_t EntryPressed(const ButtonState* entry, uint32_t code);
uint32_t EntryRepeat(const ButtonState* entry, uint32_t code);
uint32_t EntryPressedAssignment(const ButtonState* entry, uint32_t j);
uint32_t EntryHeldAssignment(const ButtonState* entry, uint32_t j);

// One stick value over several controllers of a frame: a positive reading
// a above the dead zone z replaces a smaller value; otherwise a negative
// reading b above z replaces the value when b exceeds its negation.
inline void MergeStickValue(float* value, float a, float b, float z) {
  if (a > z) {
    if (a > *value) *value = a;
  } else if (b > z) {
    if (b > -*value) *value = -b;
  }
}
