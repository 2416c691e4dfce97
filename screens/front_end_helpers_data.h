// Values of the front-end helpers that live in the title's data: the fade
// presets of the float parameters, the parameter tables' default swing, the
// feedback ids of the feedback set-up, the game manager's cursor masks and
// the profile settings the front end reads.
#pragma once

#include <cstdint>

#include "ui/input/input_data.h"

namespace front_end_helpers_data {

// Presets A and B, {start, current, target, duration, delay, elapsed};
// durations in frame-step units (the frame step is 1 at 60 frames a
// second). A quarter-second fade in and out.
inline constexpr float kFadeInTemplate[6] = {0.0f, 0.0f, 1.0f, 15.0f, 0.0f, 0.0f};
inline constexpr float kFadeOutTemplate[6] = {1.0f, 1.0f, 0.0f, 15.0f, 0.0f, 0.0f};
// The duration a float parameter treats as "no time": it does not move and
// jumps to its target once the delay has passed (the guard of the division).
inline constexpr float kZeroTime = 0.0f;

// A parameter table key's default swing: 0 to 1 in 32 frame-step units.
inline constexpr float kParamKeyStart = 0.0f;
inline constexpr float kParamKeyTarget = 1.0f;
inline constexpr float kParamKeyStep = 1.0f / 32.0f;
inline constexpr int32_t kParamKeyFrames = 32;
// EvalFloatParamKey places a key this many frame-step units before its
// target: one frame.
inline constexpr float kParamKeyLead = 1.0f;

// The feedback id table by kind (the controller input's values).
inline constexpr const auto& kFeedbackIds = input_data::kFeedbackIds;
// The state objects read words 5 (state 1) and 6 (states 3 and 4).
inline constexpr int32_t kFeedbackWordOpening = 5;
inline constexpr int32_t kFeedbackWordClosingConfirmed = 6;
inline constexpr int32_t kFeedbackWordClosingDismissed = 6;

// The game manager's own cursor moves: per cursor set {previous, 0, next,
// 0}; D-pad up and down, D-pad left and right.
inline constexpr uint32_t kButtonMaskTable[2][4] = {{0x0001, 0, 0x0002, 0}, {0x0004, 0, 0x0008, 0}};

// The three profile settings the front end reads, in table order (option
// flags, the second option and the difficulty): the profile's title-setting
// ids of the first three title options.
inline constexpr uint32_t kProfileSettingIds[3] = {0x10040003, 0x10040015, 0x10040018};
// What a float or double setting that the profile does not hold reads as:
// no value, zero.
inline constexpr double kProfileDefaultReal = 0.0;

// The record pack loaders' files, both in the disc index: the id records'
// profiles and the record store's per-id records.
inline constexpr const char* kIdRecordTablePackName = "IDRC/PROFILES";
inline constexpr const char* kIdRecordStorePackName = "IDRC/RECORDS";

// The vibration pack's path (the controller input's values).
inline constexpr const char* kVibrationPackFile = input_data::kVibrationPackFile;

}  // namespace front_end_helpers_data
