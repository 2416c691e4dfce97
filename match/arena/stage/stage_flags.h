// Two stage flags the sound code reads: a flag byte of the current stage's
// record (it picks the crowd loop list) and the record store's flag for the
// id the game statics hold (it lets the event cue of key 1800 play). The
// game keeps no keyed stage records to take them from: nothing sets the
// words, so both read 0 outside tests.
#pragma once

#include <cstdint>

extern uint8_t CurrentStageFlagByte;
extern uint8_t CurrentStaticsRecordFlag;

inline uint8_t GetStageFlagByte() { return CurrentStageFlagByte; }
inline uint8_t StaticsRecordFlag() { return CurrentStaticsRecordFlag; }
