// The stage effect command of the motion scripts (the byte-code runner's
// opcode 58 and a script record of the same operands): a code and a
// duration in frames. Codes 0, 3 and 4 start a 'CMSL' stage effect, code 2
// a 'COBL' colour effect (the current one ended first), codes 30..40 set
// the stage's 'gGsf' blend; every other code does nothing.
#pragma once

#include <cstdint>

// The duration is doubled at a display rate of 30 or 25 (code 2 never
// scales it); codes 30..40 divide by the scaled duration, or by 1 for 0.
void RunStageEffectCommand(int32_t code, int32_t duration);
