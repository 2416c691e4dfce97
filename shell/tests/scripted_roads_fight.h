// The scripted player's roads that test the computer's fighter: whole
// matches in which the player does nothing once the fight begins, in the
// middle of the ring or against the ropes, and one in which the player
// attacks all the way without ever guarding.
#pragma once

#include <string>

#include "shell/tests/scripted_roads_start.h"

namespace scripted_roads {

// Both rounds and the break between them take no more than this many frames
// from the first fight's start (two one-minute rounds, the round-end
// actions and the break's fighter choice): the end screens come after.
inline constexpr int kTwoRoundsFrames = 9500;

// The whole match with a player who stands still: the introduction's
// presses to the fight, then nothing through both rounds and the break (the
// break's choice closes by itself); from kTwoRoundsFrames after the fight's
// start A every kMatchPressEvery frames confirms the end screens (a match
// the computer ends sooner waits for them) until the mode menu the front end
// comes back to takes presses.
inline std::string StandStillToModeMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressedMatchToFight(&script);
  AppendMatchPressesToModeMenu(&script, kTwoRoundsFrames);
  return script;
}
inline std::string StandStillScript() {
  return ClosedAfterWait(StandStillToModeMenuRoad(), kWholeMatchCloseAfter);
}

// The same against the ladder's last opponent: the ladder's cursor moved
// down to the last record before A picks it (the match's other presses as
// the first opponent's).
inline constexpr ScriptPress kLastOpponentMatchPresses[] = {{75, "A"},  {175, "A"}, {325, "DOWN"},
                                                            {375, "A"}, {575, "A"}, {775, "A"}};
// From the mode menu's taking presses to the last opponent's fight, its
// introduction pressed on as the first opponent's.
inline void AppendLastOpponentMatchToFight(std::string* script) {
  AppendPressesAfterWait(script, kLastOpponentMatchPresses);
  AppendAEveryAfterWait(script, kIntroPressesAfter);
  AppendWait(script, kFightWait);
}
inline std::string StandStillLastOpponentScript() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendLastOpponentMatchToFight(&script);
  AppendMatchPressesToModeMenu(&script, kTwoRoundsFrames);
  return ClosedAfterWait(script, kWholeMatchCloseAfter);
}

// The whole match with a player who sidesteps to the ropes and stays
// there: from the fight's start the stick held up for kToTheRopesFrames
// (the player's fighter walks across the ring until the ropes hold it, near
// a corner, so that the camera framing the pair looks past that corner's
// post), then nothing through both rounds, as the stand-still road.
inline constexpr int kToTheRopesFrames = 280;
inline std::string RopesToModeMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressedMatchToFight(&script);
  script += "+" + std::to_string(kFightPressesAfter) + " 0 LY=32000\n+" +
            std::to_string(kFightPressesAfter + kToTheRopesFrames) + " 0\n";
  AppendMatchPressesToModeMenu(&script, kTwoRoundsFrames);
  return script;
}
inline std::string RopesScript() { return ClosedAfterWait(RopesToModeMenuRoad(), kWholeMatchCloseAfter); }

// The whole match with a player who attacks without guarding: from the
// fight's start to kTwoRoundsFrames after it the stick held towards the
// computer's fighter (to the right, where it starts) and Y every
// kAttackEvery frames, through both rounds; then the end screens' A as the
// stand-still road presses them.
inline constexpr int kAttackEvery = 15;
inline std::string AttackToModeMenuRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressedMatchToFight(&script);
  // The stick stays held after the last punch until the end screens' first A.
  for (int f = kFightPressesAfter; f + kAttackEvery <= kTwoRoundsFrames; f += kAttackEvery)
    script +=
        "+" + std::to_string(f) + " 0 Y LX=24000\n+" + std::to_string(f + kPressHoldFrames) + " 0 LX=24000\n";
  AppendMatchPressesToModeMenu(&script, kTwoRoundsFrames);
  return script;
}
inline std::string AttackScript() { return ClosedAfterWait(AttackToModeMenuRoad(), kWholeMatchCloseAfter); }

}  // namespace scripted_roads
