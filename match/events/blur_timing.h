// The blur timing event: one operation of the motion event interpreter
// starts the timing of the 'BLUR' task from two operand bytes. The
// interpreter finds the task and calls SetBlurTiming only when the task and
// its component exist.
#pragma once

#include <cstdint>

class TaskBLUR;

// a and b are the event's first and second operand bytes (0..255).
// frameCountA = kBlurFramesScale x (the display rate factor x a) and
// frameCountB = kBlurEffectScale x (fixedStep x b), each product in single
// precision, truncated toward zero (saturating). The effect object's counter
// = 0 and its frames = 2 x frameCountB. With frameCountA not 0: the blur's
// counter 0, step 1, frames 2 x frameCountA, timed 1; with 0: timed 0 and
// the other three kept. Started = 1 in both cases. Nothing for a null blur;
// a blur without an effect object gets its own words only.
void SetBlurTiming(TaskBLUR* blur, uint32_t a, uint32_t b);
