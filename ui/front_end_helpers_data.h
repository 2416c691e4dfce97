// Values of the front-end helpers that live in the title's data: the fade
// templates of the float parameters and the feedback cue ids of the state
// objects' state changes.
#pragma once

#include <cstdint>

namespace front_end_helpers_data {

// {start, current, target, duration, delay, elapsed}; durations in 60 Hz
// ticks (the frame step is 1 at 60 frames a second). A quarter second fade.
inline constexpr float kFadeInTemplate[6] = {0.0f, 0.0f, 1.0f, 15.0f, 0.0f, 0.0f};
inline constexpr float kFadeOutTemplate[6] = {1.0f, 1.0f, 0.0f, 15.0f, 0.0f, 0.0f};
// The duration a parameter treats as "no time": it never moves before done.
inline constexpr float kZeroTime = 0.0f;

// The state objects' feedback id table: the word a state change passes to
// the object's feedback operation (states 1, 3 and 4 read words 5, 6 and 6).
inline constexpr int32_t kFeedbackIdTable[8] = {0, 0, 0, 0, 0, 10001, 10006, 0};
inline constexpr int32_t kFeedbackWordState1 = 5;
inline constexpr int32_t kFeedbackWordState3 = 6;
inline constexpr int32_t kFeedbackWordState4 = 6;

// The three profile settings the front end reads, in table order (option
// flags, the second option and the difficulty): the profile's title-setting
// ids of the first three title options.
inline constexpr uint32_t kProfileSettingIds[3] = {0x10040003, 0x10040015, 0x10040018};
// What a float or double setting that the profile does not hold reads as:
// no value, zero.
inline constexpr double kProfileDefaultReal = 0.0;

// Keys of a parameter table.
inline constexpr int32_t kParamTableKeys = 8;

// The input schemes' button masks: per scheme {previous, 0, next, 0}.
inline constexpr uint32_t kButtonMaskTable[2][4] = {{0x0001, 0, 0x0002, 0}, {0x0004, 0, 0x0008, 0}};

}  // namespace front_end_helpers_data
