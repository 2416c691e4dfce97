// Pad scripts of the roads that play a knock-down's count: the count
// waited for, the recovery input that gets the player's fighter up, the
// drop to the mat, the match whose player gets up from its first count and
// the one whose points come in its second round.
#pragma once

#include <string>

#include "shell/tests/scripted_roads_fight.h"
#include "shell/tests/scripted_roads_more.h"

namespace scripted_roads {

// The count over a fighter down shows its first number.
inline constexpr char kCountWait[] = "wait event count";

// The player works to get up, as the sample's engagement asks
// (tools/sample_data/sample_count.h): from `after` frames after the last
// wait, for kRecoveryFrames frames, the stick is turned round clockwise,
// an eighth of a turn every kRecoveryStepFrames frames (a turn every
// sixteen frames), and every kRecoveryPourEvery frames the four D-pad
// directions are pressed at once, which pours the gauge into the first of
// the parts that is not yet full; the stick at rest after it.
inline constexpr int kRecoveryStepFrames = 2;
inline constexpr int kRecoveryPourEvery = 36;
inline constexpr int kRecoveryFrames = 480;
inline constexpr int kRecoveryStick[8][2] = {{0, 24000},  {17000, 17000},   {24000, 0},  {17000, -17000},
                                             {0, -24000}, {-17000, -17000}, {-24000, 0}, {-17000, 17000}};
inline void AppendRecoveryAfterWait(std::string* script, int after) {
  for (int f = 0; f < kRecoveryFrames; f += kRecoveryStepFrames) {
    const int* stick = kRecoveryStick[(f / kRecoveryStepFrames) % 8];
    const bool pour = f > 0 && f % kRecoveryPourEvery < kRecoveryStepFrames;
    *script += "+" + std::to_string(after + f) + " 0 " + (pour ? "UP RIGHT DOWN LEFT " : "") +
               "LX=" + std::to_string(stick[0]) + " LY=" + std::to_string(stick[1]) + "\n";
  }
  *script += "+" + std::to_string(after + kRecoveryFrames) + " 0\n";
}

// The drop to the mat: the road to the match scene; in the fight the
// player holds the stick back (away from the other fighter) and takes the
// stance command with A at kGroundPress (the command's bank of that
// quarter, whose motion puts the fighter down and so starts its engagement
// with the other fighter), the stick at rest after it; once the count over the
// fighter has begun, the recovery input gets it up; closed
// kGroundCloseAfter frames after the count began, well after the
// engagement is over.
inline constexpr int kGroundPress = 229;
inline constexpr int kGroundCloseAfter = 800;
inline std::string GroundEngagementRoad() {
  std::string script = MatchFightRoad();
  AppendStanceCommandAfterWait(&script, kGroundPress, "LX=-24000");
  AppendWait(&script, kCountWait);
  AppendRecoveryAfterWait(&script, 0);
  AppendCloseAfterWait(&script, kGroundCloseAfter);
  return script;
}

// The player who gets up: the whole match against the ladder's last
// opponent, whose blows put a player who stands still down in the first
// round; once the count over it has begun the player works the recovery
// input and its fighter gets up before ten, then stands still again
// through the rest of the match (the match's presses, A every
// kMatchPressEvery frames, from kCountGetUpPressesAfter after the count's
// start, once both rounds are over) to the front end's mode menu.
inline constexpr int kCountGetUpPressesAfter = kTwoRoundsFrames;
inline std::string CountGetUpScript() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressesAfterWait(&script, kLastOpponentMatchPresses);
  AppendAEveryAfterWait(&script, kIntroPressesAfter);
  AppendWait(&script, kFightWait);
  AppendWait(&script, kCountWait);
  AppendRecoveryAfterWait(&script, 0);
  AppendMatchPressesToModeMenu(&script, kCountGetUpPressesAfter);
  return ClosedAfterWait(script, kWholeMatchCloseAfter);
}

// The points come in the second round: the player stands still through
// the first, then walks in punching at the second's start as the blows
// road does, for kSecondRoundBlowsFrames (a few blows), and walks back;
// the bout goes to the judges' cards, which add up both rounds (a player's
// count and its getting up are the count_get_up road's). The match's
// presses (A kicks in a fight) go on only once the final bell has rung,
// kSecondRoundPressesAfter after the second round's start (the round's
// minutes and the bell's own frames at the most), so the blows alone score
// and no kick brings a knock-down. Closed as the blows match is.
inline constexpr int kSecondRoundBlowsFrames = 230;
inline constexpr int kSecondRoundPressesAfter = sample_data::kSampleRoundMinutes * 3600 + 80;
inline std::string SecondRoundBlowsToModeMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendMatchMenuPresses(&script);
  AppendWait(&script, kFightWait);
  AppendWait(&script, kFightWait);
  AppendBlowsAndWalkBack(&script, kBlowsAfter, kSecondRoundBlowsFrames);
  AppendMatchPressesToModeMenu(&script, kSecondRoundPressesAfter);
  return script;
}
inline std::string SecondRoundBlowsScript() {
  return ClosedAfterWait(SecondRoundBlowsToModeMenuRoad(), kBlowsMatchCloseAfter);
}

}  // namespace scripted_roads
