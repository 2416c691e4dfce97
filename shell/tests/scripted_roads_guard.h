// The scripted player's road that tests the weight of the blows and the
// guard: a round of exchanges in which the player walks in, guards and
// answers with each of its blows in turn.
#pragma once

#include <string>

#include "shell/tests/scripted_roads_more.h"

namespace scripted_roads {

// The guard exchange: the road to the match scene; from the fight's start
// the player walks at the computer's fighter (the stick to the right) for
// kGuardWalkInFrames, then, kGuardExchanges times, one exchange of
// kGuardExchangeFrames: it stands in its plain guard (LT held) for
// kGuardHoldFrames, answers with its blows (kGuardBlows: a jab, the jab
// again, the follow-up after a click of the right stick, a hook and a kick,
// each from its frame of the exchange, the stick to the right between
// them but at rest for the kick), stands in its close guard (LT with the stick down) for
// kGuardHoldFrames and walks in again; closed kGuardExchangeCloseAfter
// frames into the fight, in its first round.
struct GuardExchangeBlow {
  int frame;
  const char* press;
};
inline constexpr int kGuardWalkInFrames = 90;
inline constexpr int kGuardHoldFrames = 100;
inline constexpr GuardExchangeBlow kGuardBlows[] = {{110, "Y"},  {140, "Y"},  {175, "RS"},
                                                    {195, "UP"}, {240, "UP"}, {290, "A"}};
inline constexpr int kGuardCloseHoldAt = 330;
inline constexpr int kGuardWalkOnAt = kGuardCloseHoldAt + kGuardHoldFrames;
inline constexpr int kGuardExchangeFrames = kGuardWalkOnAt + 40;
inline constexpr int kGuardExchanges = 6;
inline constexpr int kGuardExchangeCloseAfter = kGuardWalkInFrames + kGuardExchanges * kGuardExchangeFrames;
inline std::string GuardExchangeRoad() {
  std::string script = MatchFightRoad();
  AppendPadAfterWait(&script, 4, kWalkIn);
  for (int k = 0; k < kGuardExchanges; ++k) {
    const int at = kGuardWalkInFrames + k * kGuardExchangeFrames;
    AppendPadAfterWait(&script, at, "LT=255");
    AppendPadAfterWait(&script, at + kGuardHoldFrames, kWalkIn);
    for (const GuardExchangeBlow& b : kGuardBlows) {
      // A with the stick tilted is the stance command: the kick is thrown
      // with the stick at rest.
      const bool kick = std::string(b.press) == "A";
      AppendHeldAfterWait(&script, at + b.frame,
                          kick ? std::string(b.press) : std::string(b.press) + " " + kWalkIn,
                          kick ? std::string() : std::string(kWalkIn));
    }
    AppendPadAfterWait(&script, at + kGuardCloseHoldAt, "LT=255 LY=-32000");
    AppendPadAfterWait(&script, at + kGuardWalkOnAt, kWalkIn);
  }
  AppendCloseAfterWait(&script, kGuardExchangeCloseAfter);
  return script;
}

}  // namespace scripted_roads
