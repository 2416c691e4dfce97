// Globals of the match control and the arena managers that the stage
// drawing tests. Only the words are kept here: nothing in the game sets the
// stage switches, so they stay 0 and the parts they gate are not drawn (the
// w parts only while in a match mode).
#pragma once

#include <atomic>
#include <cstdint>

#include "match/flow_statics.h"

// The match mode word is the game mode word (match/flow_statics.h): the
// drawing tests 1, 2, 4, 5 and 6.
inline constexpr std::atomic<uint32_t>& MatchModeWord = GameModeWord;

// The arena managers' stage switches: the h-switch and the two w-switches.
struct StageSwitches {
  std::atomic<uint32_t> hSwitch{0};
  std::atomic<uint32_t> wSwitchA{0};
  std::atomic<uint32_t> wSwitchB{0};
};
extern StageSwitches gStageSwitches;
// The flipbooks' draw-enable words: parts flagged h (0x04) are drawn while
// the h-switch is on, parts flagged w (0x02) in the match modes while the
// first w-switch is.
inline constexpr std::atomic<uint32_t>& DrawEnableWordA = gStageSwitches.hSwitch;
inline constexpr std::atomic<uint32_t>& DrawEnableWordB = gStageSwitches.wSwitchA;
