// The drop to the mat through the real program, on the sample data: in the
// fight the player takes the stance command with the stick held back, whose
// motion puts the fighter down; that starts its engagement ('DWMG') with
// the computer's fighter. The debug log names the engagement's start, its
// phases and its end, and every action the fighters take.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log_lines.h"
#include "match/motion/motion_blend_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::FrameOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class GroundEngagementTest : public process_support::GameRunFixture {
 protected:
  GroundEngagementTest() : GameRunFixture("ground_engagement") {}
};

constexpr const char kEngagement[] = "engagement: fighter 0 against fighter 1: ";

// The player's fighter, put down by its own move, engages the other
// fighter within the move's frames: the engagement begins in the gauge mode
// (the player's fighter is not under automatic control) as the fighter
// takes the held action, leaves the hold at once (the action is not held)
// and is over, at stage 0, once the held action's motion has played to its
// last frame. The fighter then lies where it fell: it takes no other action
// and starts no second engagement until the road's close.
TEST_F(GroundEngagementTest, TheFighterPutDownByItsMoveEngagesTheOtherOnceAndStaysDown) {
  const RunResult r = RunScript(scripted_roads::GroundEngagementRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::string command = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction,
                                          sample_data::kSampleCommandAction);
  const std::string held = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, ), sample_data::kSampleGroundAction);
  const std::string begins = std::string(kEngagement) + "begins (gauge)";
  const std::string over = std::string(kEngagement) + "over in the ending phase (stage 0)";
  ExpectInOrder(r.log, {command, held, begins, std::string(kEngagement) + "hold -> ending (stage 0)", over});
  EXPECT_EQ(CountOf(r.log, std::string(kEngagement) + "begins"), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, "engagement: "), 3u) << r.log;

  const int pressFrame = scripted_roads::kGroundPress + scripted_roads::kStanceAnswerBackFrames;
  const int beganAt = FrameOf(r.log, begins);
  EXPECT_GE(beganAt, pressFrame);
  EXPECT_LE(beganAt, pressFrame + 2 * int(sample_data::kSampleCommandKeys));
  const size_t end = r.log.find(over);
  ASSERT_NE(end, std::string::npos);
  // The held action's motion is a fall of kSampleFallKeys keys, a key every
  // 1 / kKeyRateFactor frames, started as the engagement begins: the
  // ending phase waits for its last frame.
  const int heldFrames = int(float(sample_data::kSampleFallKeys - 1) / kKeyRateFactor);
  const int overAt = FrameOf(r.log, over);
  EXPECT_GE(overAt, beganAt + heldFrames) << r.log.substr(r.log.find(begins));
  EXPECT_LE(overAt, beganAt + heldFrames + 2) << r.log.substr(r.log.find(begins));
  EXPECT_EQ(r.log.find(LOGLINE_FIGHTER_ACTION_START(0), end), std::string::npos) << r.log.substr(end);
}

}  // namespace
