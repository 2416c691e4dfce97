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

// The words of the feedback id table (ui/feedback_cues.h) a state change
// passes to the object's feedback operation (states 1, 3 and 4).
inline constexpr int32_t kFeedbackWordState1 = 5;
inline constexpr int32_t kFeedbackWordState3 = 6;
inline constexpr int32_t kFeedbackWordState4 = 6;

// Keys of a parameter table.
inline constexpr int32_t kParamTableKeys = 8;

// The input schemes' button masks: per scheme {previous, 0, next, 0}.
inline constexpr uint32_t kButtonMaskTable[2][4] = {{0x0001, 0, 0x0002, 0}, {0x0004, 0, 0x0008, 0}};

}  // namespace front_end_helpers_data
