/*
 * Turns each new button word into edges, auto-repeat events and assignment hits. Update moves the
 * current word into the previous one, compares the two for presses and releases, then steps one
 * counter set per bit for repeats. The condition queries read the stored results through virtual
 * getters, so they are as fresh as the last Update. The mapping table is shared by every
 * ButtonState: assignment queries test a condition word against its one active row.
 */
#include "engine/foundation/button_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/heap_object.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/foundation/logical_input.h"

namespace {

// The pad functions' default inputs, word by word.
constexpr uint32_t kDefaultMapping[kMappingWords] = {
    InputMask(kInputFaceBottom),
    InputMask(kInputFaceTop),
    InputMask(kInputFaceRight),
    InputMask(kInputFaceLeft),
    InputMask(kInputStart),
    InputMask(kInputBack),
    InputMask(kInputDpadUp),
    InputMask(kInputDpadRight),
    InputMask(kInputDpadDown),
    InputMask(kInputDpadLeft),
    InputMask(kInputLeftShoulder),
    InputMask(kInputRightShoulder),
    InputMask(kInputLeftTrigger),
    InputMask(kInputRightTrigger),
    InputMask(kInputLeftStickClick),
    InputMask(kInputRightStickClick),
    kNoInputMask,
    kNoInputMask,
    kNoInputMask,
    kNoInputMask,
    InputMask(kInputFaceTop),
    InputMask(kInputFaceRight),
    InputMask(kInputFaceBottom),
    InputMask(kInputFaceLeft),
};

// Records start all zero, not with the defaults, so assignment queries answer 0 until
// SetMappingRecord fills the active row.
uint32_t gMappingTable[kMappingControllers][kMappingWords] = {};
uint32_t gMappingWord = 0;

}  // namespace

ButtonState::ButtonState() { IndexedRegistryEntryInit(this); }

ButtonState* IndexedRegistryEntryInit(ButtonState* entry) {
  entry->word = 0;
  entry->buttons = 0;
  entry->previousButtons = 0;
  entry->pressed = 0;
  entry->released = 0;
  std::fill(std::begin(entry->floatValues), std::end(entry->floatValues), 0.0f);
  std::fill(std::begin(entry->shortValues), std::end(entry->shortValues), uint16_t(0));
  entry->repeatFire = 0;
  entry->heldPastDelay = 0;
  entry->heldPastDelayBefore = 0;
  for (auto& counter : entry->counters) std::fill(std::begin(counter), std::end(counter), uint16_t(0));
  entry->parameters = nullptr;
  return entry;
}
ButtonState::~ButtonState() = default;

void ButtonState::AttachToRegistry(IndexedRegistry*) {}

uint32_t ButtonState::HeldMask() const { return buttons; }
uint32_t ButtonState::PressedMask() const { return pressed; }

void ButtonState::Clear() {
  std::memset(floatValues, 0, sizeof floatValues);
  std::memset(shortValues, 0, sizeof shortValues);
}

void ButtonState::SetConnected(int32_t connected) { status = connected != 0 ? 1 : 0; }

uint32_t ButtonState::PauseQuery() const { return TestFlagWordBit(2, kInputStart); }

uint32_t ButtonState::TestFlagWordBit(uint32_t group, uint32_t code) const {
  // The per-code condition queries are the flag predicates, group by group:
  // each (group, code) is one member of the family's table.
  static_assert(kFlagBitPredicates == 6 * int32_t(kLogicalInputCodeCount));
  // The table is flat, so without these bounds code 24 would land on the next group's first
  // predicate and group 6 on the assignment predicates. Group 2, code 8 gives 2 * 24 + 8 = 56,
  // IsStartPressed.
  if (code >= kLogicalInputCodeCount || group >= 6) return 0;
  return kFlagPredicateFamily[group * kLogicalInputCodeCount + code](this);
}

namespace {
// The row is looked up anew on every call.
uint32_t MaskHit(uint32_t word, uint32_t j) {
  return j < 4 && (word & CurrentMappingRowWord(j)) != 0 ? 1 : 0;
}
}  // namespace

uint32_t ButtonState::PressedAssignment(uint32_t j) const { return MaskHit(PressedCodes(), j); }
uint32_t ButtonState::RepeatAssignment(uint32_t j) const { return MaskHit(RepeatCodes(), j); }
uint32_t ButtonState::HeldAssignment(uint32_t j) const { return MaskHit(HeldCodes(), j); }
uint32_t ButtonState::HeldBeforeAssignment(uint32_t j) const { return MaskHit(HeldBeforeCodes(), j); }

float ButtonState::AxisValue(uint32_t id) const { return GetValueFloat(this, int32_t(id)); }

void ButtonState::Update(uint32_t newButtons) {
  uint32_t old = buttons;
  previousButtons = buttons;
  buttons = newButtons;
  pressed = newButtons & ~old;
  released = old & ~newButtons;
  // Saved before the reset so that GetFlagsDUnmasked can tell which buttons left the past-delay
  // state in this update.
  heldPastDelayBefore = heldPastDelay;
  heldPastDelay = 0;
  repeatFire = 0;
  // Without parameters all four values are 0, and a held button then fires on every update.
  ButtonRepeatParams p = parameters ? *parameters : ButtonRepeatParams{0, 0, 0, 0};
  // Asked after the new words are stored, because the base class answers from them; a derived
  // class may substitute its own masks.
  uint32_t pressedNow = PressedMask();
  uint32_t heldNow = HeldMask();
  uint32_t bit = 1;
  for (int b = 0; b < 32; ++b, bit = (bit << 1) | (bit >> 31)) {
    uint16_t& countdown = counters[b][0];
    uint16_t& elapsed = counters[b][1];
    uint16_t& increment = counters[b][2];
    if (pressedNow & bit) {
      repeatFire |= bit;
      elapsed = 1;
      increment = 1;
      countdown = 0;
    } else if (!(heldNow & bit)) {
      elapsed = 0;
      increment = 0;
      countdown = 0;
    } else {
      // With delay 10, interval 3, fast interval 1 and threshold 20, the press counts as 1 and
      // repeats fire at 11, 15, 19 and 23: an interval of n means n + 1 updates between events. At
      // 23 the threshold is passed, and from there the button fires on every second update.
      elapsed = uint16_t(elapsed + increment);
      if (elapsed <= p.initialDelay) continue;
      if (countdown != 0) {
        countdown = uint16_t(countdown - 1);
        heldPastDelay |= bit;
      } else {
        repeatFire |= bit;
        heldPastDelay |= bit;
        if (elapsed <= p.accelerationThreshold) {
          countdown = p.repeatInterval;
        } else {
          countdown = p.fastInterval;
          // Freezing elapsed keeps the button in the fast phase and stops the 16-bit count from
          // wrapping during a long hold.
          increment = 0;
        }
      }
    }
  }
}

ButtonState* CreateButtonState() { return NewHeapObject<ButtonState>(); }

void ButtonStateUpdate(ButtonState* state, uint32_t newButtons) {
  if (state) state->Update(newButtons);
}

void ButtonStateClear(ButtonState* state) {
  if (state) state->Clear();
}

void ButtonStateDelete(ButtonState* state, uint32_t flags) { DeleteHeapObject(state, flags); }

void FillDefaultPadMapping(uint32_t* record) {
  if (record) std::memcpy(record, kDefaultMapping, sizeof kDefaultMapping);
}

void SetMappingRecord(uint32_t controller, uint32_t m0, uint32_t m1, uint32_t m2, uint32_t m3) {
  if (controller >= kMappingControllers) return;
  uint32_t* record = gMappingTable[controller];
  // The defaults go in first, since they cover words 0 to 3 as well and would overwrite the
  // caller's masks.
  FillDefaultPadMapping(record);
  record[0] = m0;
  record[1] = m1;
  record[2] = m2;
  record[3] = m3;
}

void CopyMappingRecord(uint32_t controller, uint32_t* destination) {
  if (controller >= kMappingControllers || !destination) return;
  std::memcpy(destination, gMappingTable[controller], sizeof gMappingTable[controller]);
}

uint32_t GetMappingWord() { return gMappingWord; }

// Stored unchecked; a row of 4 or more makes CurrentMappingRowWord, and with it the assignment
// queries, answer 0.
void SetMappingWord(uint32_t row) { gMappingWord = row; }

uint32_t CurrentMappingRowWord(uint32_t j) {
  const uint32_t row = gMappingWord;
  if (row >= kMappingControllers || j >= kMappingWords) return 0;
  return gMappingTable[row][j];
}
