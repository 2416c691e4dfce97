// The fight's moves beside the jab through the real program, on the sample
// data: the player stands in its close guard (LT with the stick down) and
// the computer's kick is guarded and softened, the player's kick lands and the struck fighter reacts, and its
// grab, landing on the fighter in front of it, turns into the pair's throw that the contact's guard test
// starts. The debug log names each decision, each blow and every action the fighters take.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::FrameOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;
// The action the fighters of a finished pair take before their stance (the
// pending request of a paired start).
constexpr int kAfterPairAction = 2081;

class FightMovesTest : public process_support::GameRunFixture {
 protected:
  FightMovesTest() : GameRunFixture("fight_moves") {}
};

std::string Action(int fighter, int from, int to) {
  return fmt::format(LOGLINE_FIGHTER_ACTION({}, {}, {}), fighter, from, to);
}

// A kick on the player's fighter in its close guard is guarded and still
// lands, softened: the fighter plays its guarded motion (2003, the close
// guard's answer to a blow from the odd stance) on that frame and takes
// less than the kick's hit data (an open fighter takes more). The kick
// lands and the computer's fighter plays a reaction. The grab turns into
// the pair's throw: both fighters take the grab's action (its pairing
// motions), the hit it would have been is cancelled (no blow lands on that
// frame), and both come out of it together.
TEST_F(FightMovesTest, TheHoldIsThrownTheKickLandsAndTheGrabTurnsIntoThePairsThrow) {
  const RunResult r = RunScript(scripted_roads::FightMovesRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  const std::string inFight = r.log.substr(fight);
  const int stance = sample_data::kSampleStanceAction;
  const int grab = sample_data::kSampleGrabAction;

  // The guard: the kick lands, softened, and is named guarded on its frame,
  // the guarding fighter's motion after them.
  const std::string guarded = fmt::format(LOGLINE_GUARD_SOFTENED(0, 1, {}, {}),
                                          sample_data::kSampleKickAction, sample_data::kSampleThrowIds[3]);
  const size_t guardedLine = inFight.find(guarded);
  ASSERT_NE(guardedLine, std::string::npos) << inFight;
  const std::string lands = LOGLINE_HIT_LANDS(1);
  const size_t landed = inFight.rfind(lands, guardedLine);
  ASSERT_NE(landed, std::string::npos) << inFight;
  EXPECT_EQ(FrameOf(inFight, lands, landed), FrameOf(inFight, guarded));
  ExpectInOrder(inFight.substr(guardedLine), {guarded, Action(0, stance, sample_data::kSampleThrowIds[3])});
  // The guard took the kick's damage down to its floor, below the kick's
  // hit data (an open fighter takes more than its hit data).
  EXPECT_LT(std::atoi(inFight.c_str() + landed + lands.size()), int(sample_data::kSampleKickDamage))
      << inFight;

  // The kick and the reaction to it.
  const size_t kick = inFight.find(Action(0, stance, sample_data::kSampleKickAction));
  ASSERT_NE(kick, std::string::npos) << inFight;
  ExpectInOrder(inFight.substr(kick), {LOGLINE_HIT_LANDS(0), Action(1, stance, 21)});

  // The pair's throw.
  const std::string paired =
      fmt::format(LOGLINE_PAIRED_ACTION(0, 1, {}, {}), grab, int(sample_data::kSamplePairingId));
  ExpectInOrder(inFight, {Action(0, stance, grab), Action(0, grab, grab), Action(1, stance, grab), paired,
                          Action(0, grab, kAfterPairAction), Action(1, grab, kAfterPairAction)});
  const int pairedAt = FrameOf(inFight, paired);
  ASSERT_GT(pairedAt, 0) << inFight;
  // No blow of the grabber lands on the frame the pair started.
  for (size_t at = inFight.find(LOGLINE_HIT_LANDS(0)); at != std::string::npos;
       at = inFight.find(LOGLINE_HIT_LANDS(0), at + 1))
    EXPECT_NE(FrameOf(inFight, LOGLINE_HIT_LANDS(0), at), pairedAt) << inFight.substr(at, 200);
}

}  // namespace
