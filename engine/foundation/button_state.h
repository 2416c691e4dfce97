// Per-device button state: this and the previous button word, the buttons
// pressed and released since, and per button an auto-repeat counter that
// turns a held button into repeat events (initial delay, repeat interval,
// and a faster interval past an acceleration threshold). Controller classes
// derive from it and answer which buttons count as pressed and held. It is
// also the entry class of the indexed registry (engine/indexed_registry.h),
// one logical input device: the registry makes its entries with
// CreateButtonState (or the creator an upper layer installs) and attaches
// each to itself; the controller device writes per logical input code an
// analog value, a level and the frame's button mask, and the pad readers ask
// the condition queries below.
//
// The button-mapping table beside it: one record of kMappingWords masks of
// logical input codes (engine/foundation/logical_input.h) per controller.
#pragma once

#include <cstdint>

// The four repeat values, as the indexed registry's record holds them.
struct ButtonRepeatParams {
  uint16_t initialDelay;
  uint16_t repeatInterval;
  uint16_t fastInterval;
  uint16_t accelerationThreshold;
};

class IndexedRegistry;

class ButtonState {
 public:
  // IndexedRegistryEntryInit: every field zero, no parameters.
  ButtonState();
  virtual ~ButtonState();
  // Called by the registry right after it made the entry (the base class
  // does nothing; controller classes take their repeat parameters there).
  virtual void AttachToRegistry(IndexedRegistry* registry);
  virtual void Update(uint32_t newButtons);
  virtual void Clear();
  // Buttons held now (the base class: the latest button word).
  virtual uint32_t HeldMask() const;
  // Buttons that count as newly pressed (the base class: pressed).
  virtual uint32_t PressedMask() const;
  // The status query of the controller behind the entry: 0 while it does
  // not answer. The base class answers `status`.
  virtual uint32_t ControllerStatus() const { return status; }
  // The text-change query of the controller behind the entry: non-zero in
  // the frame its player asked for the other text of the player panels.
  // The base class answers `textChange`.
  virtual uint32_t TextChangeQuery() const { return textChange; }
  // The controller device's report of whether the entry's controller is
  // connected (1) or not (0); the base class keeps it as `status`.
  virtual void SetConnected(int32_t connected);
  // The pause query of the in-game flow: START went down this frame.
  virtual uint32_t PauseQuery() const;

  // The six condition words (bits 0..23 are logical input codes): 0 held,
  // 1 held the frame before, 2 pressed this frame, 3 released this frame,
  // 4 repeat (pressed, then the auto-repeat's events), 5 held past the
  // repeat delay.
  virtual uint32_t HeldCodes() const { return HeldMask(); }
  virtual uint32_t HeldBeforeCodes() const { return previousButtons; }
  virtual uint32_t PressedCodes() const { return PressedMask(); }
  virtual uint32_t ReleasedCodes() const { return released; }
  virtual uint32_t RepeatCodes() const { return repeatFire; }
  virtual uint32_t HeldPastDelayCodes() const { return heldPastDelay; }
  // Bit `code` (0..23) of condition word `group` (0..5); 0 outside.
  uint32_t TestFlagWordBit(uint32_t group, uint32_t code) const;
  // The assignment queries: condition word 2 (pressed), 4 (repeat), 0
  // (held) or 1 (held the frame before) against word j (0..3) of the current
  // row of the button assignment table; 0 for any other j.
  uint32_t PressedAssignment(uint32_t j) const;
  uint32_t RepeatAssignment(uint32_t j) const;
  uint32_t HeldAssignment(uint32_t j) const;
  uint32_t HeldBeforeAssignment(uint32_t j) const;
  uint32_t IsAnyButtonPressed() const { return (PressedCodes() & 0xfff0u) != 0 ? 1 : 0; }

  // The values the controller device writes per code are read and written
  // through the value-block accessors (engine/foundation/flag_predicates.h).
  // Starts the frame's input: every analog value and level back to 0.
  void BeginInputUpdate() { Clear(); }
  // The frame's button mask (Update).
  void SetButtonMask(uint32_t mask) { Update(mask); }

  // The pad sampling's device operations 0..15 and 161: the state of
  // device button k (0..15; non-zero = down) is bit k of condition word 0
  // (held), and the value of axis `id` (0x10..0x17, the sticks' half-axes;
  // 0 at rest) is the analog value the controller device wrote for that
  // code. Stand-in devices override them.
  virtual uint32_t ButtonDown(uint32_t k) const { return TestFlagWordBit(0, k); }
  virtual float AxisValue(uint32_t id) const;

  uint32_t word = 0;
  uint32_t buttons = 0;
  uint32_t previousButtons = 0;
  uint32_t pressed = 0;
  uint32_t released = 0;
  float floatValues[32] = {};     // analog value per logical input code
  uint16_t shortValues[32] = {};  // level per logical input code
  uint32_t repeatFire = 0;
  uint32_t heldPastDelay = 0;
  uint32_t heldPastDelayBefore = 0;
  uint16_t counters[32][3] = {};  // countdown, elapsed, increment
  const ButtonRepeatParams* parameters = nullptr;
  uint32_t status = 1;
  uint32_t textChange = 0;
};

// The constructor's work: the five words, both value blocks, the three
// repeat words, the counters and the parameter pointer zero. The status and
// text-change words are this port's and keep their own starting values.
// Returns the entry.
ButtonState* IndexedRegistryEntryInit(ButtonState* entry);
// Allocates (kind 1, current heap) and constructs a ButtonState; null when
// the heap has no room.
ButtonState* CreateButtonState();
void ButtonStateUpdate(ButtonState* state, uint32_t newButtons);
void ButtonStateClear(ButtonState* state);
// The deleting destructor: bit 0 of flags frees the block.
void ButtonStateDelete(ButtonState* state, uint32_t flags);

inline constexpr uint32_t kMappingControllers = 4;
inline constexpr uint32_t kMappingWords = 24;
// Writes the 24 default words of a mapping record.
void FillDefaultPadMapping(uint32_t* record);
// The controller's record: the defaults, then the four masks as words 0-3.
void SetMappingRecord(uint32_t controller, uint32_t m0, uint32_t m1, uint32_t m2, uint32_t m3);
void CopyMappingRecord(uint32_t controller, uint32_t* destination);
// The index of the active record (the current row of the assignment queries).
uint32_t GetMappingWord();
void SetMappingWord(uint32_t row);
// Word j (0..23) of the current row; 0 outside.
uint32_t CurrentMappingRowWord(uint32_t j);
