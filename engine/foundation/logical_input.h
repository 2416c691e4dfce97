// Logical input codes: the 24 codes through which controller input reaches
// the game (the controller device fills them from the pad's state). Button
// masks and the words of a pad mapping record are masks of these codes
// (bit = 1 << code).
#pragma once

#include <cstdint>

enum LogicalInputCode : uint32_t {
  kInputDpadUp = 0,
  kInputDpadRight = 1,
  kInputDpadDown = 2,
  kInputDpadLeft = 3,
  kInputFaceTop = 4,
  kInputFaceRight = 5,
  kInputFaceBottom = 6,
  kInputFaceLeft = 7,
  kInputStart = 8,
  kInputBack = 9,
  kInputLeftShoulder = 10,
  kInputRightShoulder = 11,
  kInputLeftTrigger = 12,
  kInputRightTrigger = 13,
  kInputLeftStickClick = 14,
  kInputRightStickClick = 15,
  kInputLeftStickUp = 16,
  kInputLeftStickRight = 17,
  kInputLeftStickDown = 18,
  kInputLeftStickLeft = 19,
  kInputRightStickUp = 20,
  kInputRightStickRight = 21,
  kInputRightStickDown = 22,
  kInputRightStickLeft = 23,
};

inline constexpr uint32_t kLogicalInputCodeCount = 24;

constexpr uint32_t InputMask(LogicalInputCode code) { return 1u << code; }

// Bit 31 is no logical input code: a mapping word holding it matches nothing.
inline constexpr uint32_t kNoInputMask = 0x80000000u;
