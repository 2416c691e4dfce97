// The sample's knock-down count and the getting up from it: the hold on the
// mat (the engagement's held action), the engagement's gauge (game data
// entries 26 and 27) and what it takes of the player to fill it. Named for
// the writers and for the tests that play a count.
#pragma once

#include <cstdint>

#include "match/task_data.h"

namespace sample_data {

// --- the hold on the mat ----------------------------------------------------
// The engagement's held action (2051), which starts as a knock-down's down
// action or the drop to the mat begins the engagement: in its first bank the
// fighter goes down over the first keys (kSampleFallingKeys) of
// kSampleHoldKeys and lies there, in the held sub-state
// (kSampleHeldSubState) from its start; the motion holds its last key, so
// the fighter lies held, and is counted, until the engagement reaches a
// stage. Each stage asks for one of the stage motions (kDwmgStageMotions):
// the first three (kSampleHoldLyingBanks) lie on, held; the fourth, reached
// once all four parts are full (kSampleHoldRiseBank), gets the fighter up:
// the plain sub-state from its start (the count over it ends), on its feet
// over kSampleHoldRiseKeys keys, handed back at the last.
inline constexpr uint16_t kSampleHoldKeys = 30;
inline constexpr uint8_t kSampleHeldSubState = 7;
inline constexpr uint16_t kSampleHoldRiseKeys = 12;
inline constexpr uint8_t kSampleHoldLyingBanks[] = {1, 2, 3};
inline constexpr uint8_t kSampleHoldRiseBank = 4;
// Whether the motion of `action` in `bank` is the hold (else the held
// action's banks are falls, as the other finishing actions').
constexpr bool IsSampleHoldMotion(uint16_t action, uint8_t bank) {
  if (action != task_data::kDwmgHeldAction) return false;
  if (bank == 0 || bank == kSampleHoldRiseBank) return true;
  for (uint8_t stage : kSampleHoldLyingBanks)
    if (stage == bank) return true;
  return false;
}

// --- the engagement's gauge ----------------------------------------------
// The player gets up by working for it: the stick turned round fills the
// gauge (the input code is the stick's eight-way direction), a D-pad
// direction pours the gauge into one of the four parts (up part 2, right 3,
// down 1, left 0), and a full part reaches the engagement's next stage.
// Points for a change of direction (entry 27's table, row the direction
// before, column the new one): a step of an eighth of a turn, either way,
// kSampleGaugeTurnPoints; a quarter, kSampleGaugeQuarterPoints; a jump
// further across, none (the stick has not been turned). A full turn so
// gives 64 points: the parts a fresh sample fighter has to make up (ten
// times its rating of 80, some 800 points) take a dozen turns or so,
// some seven seconds of steady turning with the pours, inside the count.
inline constexpr uint8_t kSampleGaugeTurnPoints = 8;
inline constexpr uint8_t kSampleGaugeQuarterPoints = 4;
// Entry 26: the gauge screen's four levels, 60 points each, so that what
// one part takes (a hundred points or so) shows a level or two, whose
// draining the screen plays before the next part can be chosen; and the
// decay of a part that is not full (hundredths a frame: three points a
// second), which a player who stops turning sees drain.
inline constexpr int16_t kSampleGaugeLevelStep = 60;
inline constexpr int16_t kSampleGaugeDecayStep = 5;

// Entry 27's table of points for the eight directions, row by row.
constexpr uint8_t SampleGaugeTransitionPoints(uint32_t before, uint32_t after) {
  const uint32_t d = before > after ? before - after : after - before;
  const uint32_t around = d > 4 ? 8 - d : d;
  if (around == 1) return kSampleGaugeTurnPoints;
  if (around == 2) return kSampleGaugeQuarterPoints;
  return 0;
}

}  // namespace sample_data
