// Two stage flags the sound code reads: a flag byte of the current stage's
// record (it picks the crowd loop list) and the record store's flag for the
// id the game statics hold (it lets the event cue of key 1800 play). Least
// forms: the stage records that carry them are not built; the stage code
// and tests set the words.
#pragma once

#include <cstdint>

extern uint8_t CurrentStageFlagByte;
extern uint8_t CurrentStaticsRecordFlag;

inline uint8_t GetStageFlagByte() { return CurrentStageFlagByte; }
inline uint8_t StaticsRecordFlag() { return CurrentStaticsRecordFlag; }
