// The scripted player's roads that each play one way of fighting through a
// whole ladder bout, from the title through a new player's screens, both
// rounds (or to the knock-out) and the end screens back to the mode menu:
// the measures of whether the fight is one of skill.
//
// The stick of a road is a fixed value, and it means what the road says:
// the sticks are read in the frame of the ring camera, which keeps the two
// fighters side-on, the player's on the left, turning after them as they
// move. So the stick to the right walks the player's fighter at the other
// wherever that one stands, the stick up walks it around the other.
#pragma once

#include <string>
#include <utility>

#include "shell/tests/scripted_roads_fight.h"
#include "shell/tests/scripted_roads_start.h"

namespace scripted_roads {

// The stick towards the other fighter, away from it and around it.
inline constexpr char kStickToward[] = "LX=24000";
inline constexpr char kStickAway[] = "LX=-24000";
inline constexpr char kStickAround[] = "LY=32000";

// A road's presses through the fight counted from its first round's start
// (`wait fight`), for kTwoRoundsFrames: both rounds and the break; then A
// every kMatchPressEvery frames confirms the end screens (a match that ends
// sooner waits for them) until the mode menu the front end comes back to
// takes presses, and the road closes after that menu's save.
inline std::string ThroughTheEndScreens(std::string script) {
  AppendMatchPressesToModeMenu(&script, kTwoRoundsFrames);
  return ClosedAfterWait(std::move(script), kWholeMatchCloseAfter);
}

// The named player's road to the ladder's last opponent's fight, or its
// first's.
inline std::string LastOpponentFightRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendLastOpponentMatchToFight(&script);
  return script;
}
inline std::string FirstOpponentFightRoad() {
  std::string script = NamedPlayerRoad();
  AppendWait(&script, kModeMenuWait);
  AppendPressedMatchToFight(&script);
  return script;
}

// Pad 0 holds `items` for a press's frames from `from` frames after the
// script's last wait, then `held` until the next entry.
inline void AppendPressHolding(std::string* script, int from, const std::string& items,
                               const std::string& held) {
  *script += "+" + std::to_string(from) + " 0 " + items + "\n+" + std::to_string(from + kPressHoldFrames) +
             " 0 " + held + "\n";
}

// The rush: the stick held towards the other fighter and the punch (Y)
// every kRushPunchEvery frames from the fight's start, through both rounds.
inline constexpr int kRushPunchEvery = 12;
inline std::string RushLastOpponentScript() {
  std::string script = LastOpponentFightRoad();
  const std::string toward = kStickToward;
  for (int f = kFightPressesAfter; f + kRushPunchEvery <= kTwoRoundsFrames; f += kRushPunchEvery)
    AppendPressHolding(&script, f, "Y " + toward, toward);
  return ThroughTheEndScreens(script);
}

// The kick (A, the kick's button: the one a player mashes) every `every`
// frames from the fight's start, the stick left alone, through both rounds
// and on through the end screens, which the same A confirms, until the mode
// menu takes presses.
inline constexpr int kSlowKickEvery = 40;
inline constexpr int kQuickKickEvery = 30;
inline std::string KicksScript(std::string script, int every) {
  AppendMatchPressesToModeMenu(&script, kFightPressesAfter, every);
  return ClosedAfterWait(std::move(script), kWholeMatchCloseAfter);
}
inline std::string KicksLastOpponentScript(int every) { return KicksScript(LastOpponentFightRoad(), every); }
inline std::string KicksFirstOpponentScript(int every) {
  return KicksScript(FirstOpponentFightRoad(), every);
}

// Circling: from the fight's start the stick held up, sideways to the two,
// so that the player's fighter keeps walking around the other, through
// both rounds.
inline std::string CirclingLastOpponentScript() {
  std::string script = LastOpponentFightRoad();
  script += "+" + std::to_string(kFightPressesAfter) + " 0 " + kStickAround + "\n";
  return ThroughTheEndScreens(script);
}

// Guard and counter against the ladder's first opponent, in a beat: the
// plain guard (LT held) for kGuardFrames while the other attacks, which
// softens its jabs and follow-ups; then the answer in the opening after
// its blow: a step in with the hook (the D-pad's up, the stick towards it)
// and the hook again (the D-pad's down) kSecondHookAfter frames later, and
// a step out (the stick away) from kStepOutAfter frames after it until the
// next beat's guard; from the fight's start through both rounds. No A: a
// match it ends sooner waits on its end screens for the road's own A.
inline constexpr int kGuardFrames = 40;
inline constexpr int kSecondHookAfter = 24;
inline constexpr int kStepOutAfter = 24;
inline constexpr int kStepOutFrames = 16;
inline constexpr int kGuardCounterBeat = kGuardFrames + kSecondHookAfter + kStepOutAfter + kStepOutFrames;
inline std::string GuardCounterFirstOpponentScript() {
  std::string script = FirstOpponentFightRoad();
  const std::string toward = kStickToward;
  int f = kFightPressesAfter;
  for (; f + kGuardCounterBeat <= kTwoRoundsFrames; f += kGuardCounterBeat) {
    script += "+" + std::to_string(f) + " 0 LT=255\n";
    const int hook = f + kGuardFrames;
    AppendPressHolding(&script, hook, "UP " + toward, toward);
    AppendPressHolding(&script, hook + kSecondHookAfter, "DOWN " + toward, toward);
    // The step out lasts until the next beat's guard.
    script += "+" + std::to_string(hook + kSecondHookAfter + kStepOutAfter) + " 0 " + kStickAway + "\n";
  }
  script += "+" + std::to_string(f) + " 0\n";
  return ThroughTheEndScreens(script);
}

}  // namespace scripted_roads
