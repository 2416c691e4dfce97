/*
 * Translates the state of one input entry into two bit layouts, one for list cursors and one for
 * listener blocks. Tables pair a bit with an entry code, and the mapping functions OR in what they
 * find, so several pads can add to the same words; the caller must clear them before the first
 * pad. Directions follow the repeat or the pressed word by mode, while buttons follow the pressed
 * word.
 */
#include "ui/input/pad_words.h"

#include "engine/foundation/button_state.h"
#include "ui/input/list_cursor_input.h"
#include "ui/input/named_param_block.h"

namespace {

struct CodeBit {
  uint32_t bit;
  uint32_t code;
};

// Direction bits of the list layout: D-pad up, down, left, right, the left
// stick up, down, left, right, the right stick left, right, up, down.
constexpr CodeBit kListDirections[] = {
    {0x1, 0},      {0x2, 2},      {0x4, 3},      {0x8, 1},      {0x4000, 16},   {0x8000, 18},
    {0x10000, 19}, {0x20000, 17}, {0x40000, 23}, {0x80000, 21}, {0x400000, 20}, {0x800000, 22},
};
// The other bits of the list layout that come from one code each.
constexpr CodeBit kListButtons[] = {
    {0x100, 10}, {0x200, 11}, {0x400, 12},    {0x800, 13},
    {0x1000, 8}, {0x2000, 9}, {0x100000, 14}, {0x200000, 15},
};
// Direction bits of the listener layout: the D-pad in bits 0..3 (up, down,
// left, right), the sticks' codes in bits 16..23.
constexpr CodeBit kListenerDirections[] = {
    {0x1, 0},      {0x2, 2},      {0x4, 3},       {0x8, 1},       {0x10000, 16},  {0x20000, 17},
    {0x40000, 18}, {0x80000, 19}, {0x100000, 20}, {0x200000, 21}, {0x400000, 22}, {0x800000, 23},
};
// The layouts differ, so masks can't be shared between them: code 8 is 0x1000 in a list but 0x4000
// here, and in a list 0x4000 is left stick up.
constexpr CodeBit kListenerButtons[] = {
    {0x100, 10}, {0x200, 11}, {0x400, 12}, {0x800, 13}, {0x1000, 14}, {0x2000, 15}, {0x4000, 8}, {0x8000, 9},
};
// Assignment slots 0 to 3 land on the same bits in both layouts; slot 0 gives 0x10, which the list
// dispatch takes as confirm.
constexpr uint32_t kAssignmentBits[4] = {0x10, 0x20, 0x40, 0x80};

// Records `controller` as the source of each bit of `bits` still without one.
void RecordSources(NamedParamBlock* block, uint32_t bits, int32_t controller) {
  // The pad polled first keeps the bit: with pads 1 and 3 both pressing 0x10 in one poll,
  // sourceController[4] stays 1. This relies on the poll setting the sources to -1 beforehand.
  for (uint32_t k = 0; k < 32; ++k)
    if ((bits >> k) & 1u && block->sourceController[k] < 0) block->sourceController[k] = controller;
}

}  // namespace

// The three readers differ in the flag word they test: 0 held, 2 pressed, 4 repeat. They use entry
// unchecked, so callers must rule out null.
uint32_t EntryHeld(const ButtonState* entry, uint32_t code) { return entry->TestFlagWordBit(0, code); }
uint32_t EntryPressed(const ButtonState* entry, uint32_t code) { return entry->TestFlagWordBit(2, code); }
uint32_t EntryRepeat(const ButtonState* entry, uint32_t code) { return entry->TestFlagWordBit(4, code); }

uint32_t EntryPressedAssignment(const ButtonState* entry, uint32_t j) { return entry->PressedAssignment(j); }

uint32_t EntryHeldAssignment(const ButtonState* entry, uint32_t j) { return entry->HeldAssignment(j); }

void MapListDirectionControls(ListCursorInput* input, const ButtonState* entry) {
  if (input == nullptr || entry == nullptr) return;
  // The default 0 selects the repeat word, so a held direction can go on stepping the cursor.
  const bool pressedRule = input->directionMode != 0;
  for (const CodeBit& d : kListDirections) {
    if ((pressedRule ? EntryPressed(entry, d.code) : EntryRepeat(entry, d.code)) != 0) input->events |= d.bit;
    if (EntryHeld(entry, d.code) != 0) input->held |= d.bit;
  }
}

void MapListPadControls(ListCursorInput* input, const ButtonState* entry) {
  if (input == nullptr || entry == nullptr) return;
  MapListDirectionControls(input, entry);
  for (uint32_t j = 0; j < 4; ++j) {
    if (EntryPressedAssignment(entry, j) != 0) input->events |= kAssignmentBits[j];
    if (EntryHeldAssignment(entry, j) != 0) input->held |= kAssignmentBits[j];
  }
  for (const CodeBit& b : kListButtons) {
    if (EntryPressed(entry, b.code) != 0) input->events |= b.bit;
    if (EntryHeld(entry, b.code) != 0) input->held |= b.bit;
  }
}

void PadButtonMap(NamedParamBlock* block, const ButtonState* entry, int32_t controller) {
  if (block == nullptr || entry == nullptr) return;
  // The sense is the reverse of directionMode: here 0 selects the pressed word and the default 1
  // the repeat word.
  const bool pressedRule = block->mappingMode == 0;
  uint32_t found = 0;
  for (const CodeBit& d : kListenerDirections) {
    if ((pressedRule ? EntryPressed(entry, d.code) : EntryRepeat(entry, d.code)) != 0) found |= d.bit;
    if (EntryHeld(entry, d.code) != 0) block->buttonsB |= d.bit;
  }
  block->pressed |= found;
  RecordSources(block, found, controller);
}

void MapListenerPadControls(NamedParamBlock* block, const ButtonState* entry, int32_t controller) {
  if (block == nullptr || entry == nullptr) return;
  PadButtonMap(block, entry, controller);
  uint32_t found = 0;
  for (uint32_t j = 0; j < 4; ++j) {
    if (EntryPressedAssignment(entry, j) != 0) found |= kAssignmentBits[j];
    // Held bits get no source; sourceController is filled from the found bits alone.
    if (EntryHeldAssignment(entry, j) != 0) block->buttonsB |= kAssignmentBits[j];
  }
  for (const CodeBit& b : kListenerButtons) {
    if (EntryPressed(entry, b.code) != 0) found |= b.bit;
    if (EntryHeld(entry, b.code) != 0) block->buttonsB |= b.bit;
  }
  block->pressed |= found;
  RecordSources(block, found, controller);
}
