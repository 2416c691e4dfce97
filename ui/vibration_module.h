// The controller vibration module: a frame-phase handler with the motor
// table of each of the eight controllers. It stores its own pointer.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

inline constexpr uint32_t kVibrationControllers = 8;

class VibrationModule final : public FramePhaseHandler {
 public:
  VibrationModule();
  ~VibrationModule() override;

  uint32_t controllerWordA[kVibrationControllers] = {};
  uint16_t motorSpeeds[kVibrationControllers][2] = {};  // left, right
  // The input layer's vibration switch and each controller's enable word.
  uint32_t vibrationSwitch = 1;
  uint32_t controllerEnable[kVibrationControllers] = {1, 1, 1, 1, 1, 1, 1, 1};
  // The slot record a pattern start writes: active, the step words and the
  // pattern. Playing the pattern's steps belongs to the input layer's
  // player, which is not built yet.
  struct Slot {
    uint32_t active = 0;
    uint32_t steps[3] = {};
    uint32_t pattern = 0;
  };
  Slot slots[kVibrationControllers];
};

// Null while absent; the dispatcher's teardown deletes the module.
extern VibrationModule* gVibrationModule;

VibrationModule* ConstructVibrationModule(void* memory);
// Boot step: allocate and construct (the pointer stays null on failure).
void CreateVibrationModule();
// Stores the word for controller 0 to 7; other indices and an absent module
// are ignored.
void SetControllerWordA(uint32_t controller, uint32_t value);
// Starts a vibration pattern on one controller (`StartPadVibration`):
// nothing without the module, while its switch or the controller's enable
// word is 0, or for a controller outside 0..7; otherwise the controller's
// slot becomes {active 1, steps 0, pattern}.
void StartVibrationPattern(uint32_t controller, uint32_t pattern);
inline void StartPadVibration(uint32_t port, uint32_t pattern) { StartVibrationPattern(port, pattern); }
