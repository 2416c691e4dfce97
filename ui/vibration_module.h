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
  // The pattern last started on each slot (-1: none). The pattern data and
  // the per-frame player come with the controller input mapping; until that
  // is written a start is only remembered here and nothing plays.
  int32_t startedPattern[kVibrationControllers] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// Null while absent; the dispatcher's teardown deletes the module.
extern VibrationModule* gVibrationModule;

VibrationModule* ConstructVibrationModule(void* memory);
// Boot step: allocate and construct (the pointer stays null on failure).
void CreateVibrationModule();
// Stores the word for controller 0 to 7; other indices and an absent module
// are ignored.
void SetControllerWordA(uint32_t controller, uint32_t value);
// Starts pattern `pattern` on controller slot `slot`: nothing without the
// module, for a slot outside 0..7 or a slot whose enable word
// (controllerWordA) is 0; otherwise the slot's started pattern becomes
// `pattern`, replacing one that plays. Answers the pattern's header, which
// is always null here: no pattern data is loaded.
const void* StartVibrationPattern(int32_t slot, int32_t pattern);
// The same start under the fighter code's name.
inline const void* StartPadVibration(int32_t port, int32_t pattern) {
  return StartVibrationPattern(port, pattern);
}
