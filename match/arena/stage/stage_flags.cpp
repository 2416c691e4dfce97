/*
 * Storage for the two flag bytes, both starting at zero.
 */
#include "match/arena/stage/stage_flags.h"

uint8_t CurrentStageFlagByte = 0;
uint8_t CurrentStaticsRecordFlag = 0;
