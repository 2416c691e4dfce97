// Per-device button state: this and the previous button word, the buttons
// pressed and released since, and per button an auto-repeat counter that
// turns a held button into repeat events (initial delay, repeat interval,
// and a faster interval past an acceleration threshold). Controller classes
// derive from it and answer which buttons count as pressed and held.
#pragma once

#include <cstdint>

// The four repeat values, as the indexed registry's record holds them.
struct ButtonRepeatParams {
  uint16_t initialDelay;
  uint16_t repeatInterval;
  uint16_t fastInterval;
  uint16_t accelerationThreshold;
};

class ButtonState {
 public:
  ButtonState();
  virtual ~ButtonState();
  virtual void Update(uint32_t newButtons);
  virtual void Clear();
  // Buttons held now (the base class: the latest button word).
  virtual uint32_t HeldMask() const;
  // Buttons that count as newly pressed (the base class: pressed).
  virtual uint32_t PressedMask() const;

  uint32_t word = 0;
  uint32_t buttons = 0;
  uint32_t previousButtons = 0;
  uint32_t pressed = 0;
  uint32_t released = 0;
  uint8_t buffer1[128] = {};
  uint8_t buffer2[64] = {};
  uint32_t repeatFire = 0;
  uint32_t heldPastDelay = 0;
  uint32_t heldPastDelayBefore = 0;
  uint16_t counters[32][3] = {};  // countdown, elapsed, step
  const ButtonRepeatParams* parameters = nullptr;
};

// The input set-up's parameter block: a count and four values.
struct InputParamBlock {
  uint32_t count;
  uint16_t values[4];
};

ButtonState* CreateButtonState();
void ButtonStateUpdate(ButtonState* state, uint32_t newButtons);
void ButtonStateClear(ButtonState* state);
void ButtonStateDelete(ButtonState* state, uint32_t flags);
void InitIoParamBlock(InputParamBlock* block);

inline constexpr uint32_t kMappingControllers = 4;
inline constexpr uint32_t kMappingWords = 24;
void SetMappingRecord(uint32_t controller, uint32_t m0, uint32_t m1, uint32_t m2, uint32_t m3);
void CopyMappingRecord(uint32_t controller, uint32_t* destination);
uint32_t GetMappingWord();
