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
};

// Null while absent; the dispatcher's teardown deletes the module.
extern VibrationModule* gVibrationModule;

VibrationModule* ConstructVibrationModule(void* memory);
// Boot step: allocate and construct (the pointer stays null on failure).
void CreateVibrationModule();
// Stores the word for controller 0 to 7; other indices and an absent module
// are ignored.
void SetControllerWordA(uint32_t controller, uint32_t value);
