// The jab's follow-up through the real program, on the sample data: in the
// fight a click of the right stick throws the player's jab and opens its
// fighter's 'CCBO' window; the D-pad's up pressed in the window (the CCBO
// command table's first pad condition) chains the follow-up, a straight
// right, a window left alone is closed by the stick tilted past its end, and a
// click while running ahead with the stance command X held opens the
// window of the stance's rows. The debug log names each window, follow-up
// and close.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class ChainPunchTest : public process_support::GameRunFixture {
 protected:
  ChainPunchTest() : GameRunFixture("chain_punch") {}
};

std::string Window(int code) {
  return fmt::format(LOGLINE_FOLLOW_UP_WINDOW(0, {}, {}, {}, {}), sample_data::kSamplePunchAction, code,
                     sample_data::kSamplePunchChainStartFrame, sample_data::kSamplePunchChainEndFrame);
}

// Each click throws the jab from the stance and opens its window on the
// jab's record frames. Only the first window sees the D-pad's up: its
// follow-up is the straight right, thrown from the jab. The second window
// sees no pad condition and is closed once the stick is tilted past its
// end; the third, clicked running ahead with X held, answers the stance's
// rows. The computer's fighter never clicks: no window of its own.
TEST_F(ChainPunchTest, TheDpadInTheJabsWindowChainsTheFollowUpAndTheStickClosesAWindowLeftAlone) {
  const RunResult r = RunScript(scripted_roads::ChainPunchRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  const std::string inFight = r.log.substr(fight);
  const uint16_t punch = sample_data::kSamplePunchAction;
  const std::string thrown =
      fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction, punch);
  const uint16_t cross = sample_data::kSampleCrossAction;
  const std::string followUp = fmt::format(LOGLINE_FOLLOW_UP_ACTION(0, {}, 0, 0), cross);
  const std::string chained = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), punch, cross);
  const std::string closed = LOGLINE_FOLLOW_UP_CLOSED(0);
  ExpectInOrder(inFight, {thrown, Window(0), followUp, chained,  // the first click and the D-pad's up
                          thrown, Window(0), closed,             // the second, left alone
                          thrown, Window(1)});                   // the third, running
  EXPECT_EQ(CountOf(inFight, thrown), std::size(scripted_roads::kChainPunchClicks)) << inFight;
  EXPECT_EQ(CountOf(inFight, followUp), 1u) << inFight;
  EXPECT_EQ(CountOf(inFight, chained), 1u) << inFight;
  EXPECT_EQ(CountOf(inFight, closed), 1u) << inFight;
  EXPECT_EQ(CountOf(r.log, LOGLINE_FOLLOW_UP(1)), 0u) << r.log;
}

}  // namespace
