#include "engine/foundation/button_state.h"

#include <cstring>

#include "engine/core/heap_object.h"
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

uint32_t gMappingTable[kMappingControllers][kMappingWords] = {};
uint32_t gMappingWord = 0;

}  // namespace

ButtonState::ButtonState() = default;
ButtonState::~ButtonState() = default;

void ButtonState::AttachToRegistry(IndexedRegistry*) {}

uint32_t ButtonState::HeldMask() const { return buttons; }
uint32_t ButtonState::PressedMask() const { return pressed; }

void ButtonState::Clear() {
  std::memset(buffer1, 0, sizeof buffer1);
  std::memset(buffer2, 0, sizeof buffer2);
}

void ButtonState::Update(uint32_t newButtons) {
  uint32_t old = buttons;
  previousButtons = buttons;
  buttons = newButtons;
  pressed = newButtons & ~old;
  released = old & ~newButtons;
  heldPastDelayBefore = heldPastDelay;
  heldPastDelay = 0;
  repeatFire = 0;
  ButtonRepeatParams p = parameters ? *parameters : ButtonRepeatParams{0, 0, 0, 0};
  uint32_t pressedNow = PressedMask();
  uint32_t heldNow = HeldMask();
  uint32_t bit = 1;
  for (int b = 0; b < 32; ++b, bit = (bit << 1) | (bit >> 31)) {
    uint16_t& countdown = counters[b][0];
    uint16_t& elapsed = counters[b][1];
    uint16_t& step = counters[b][2];
    if (pressedNow & bit) {
      repeatFire |= bit;
      elapsed = 1;
      step = 1;
      countdown = 0;
    } else if (!(heldNow & bit)) {
      elapsed = 0;
      step = 0;
      countdown = 0;
    } else {
      elapsed = uint16_t(elapsed + step);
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
          step = 0;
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
