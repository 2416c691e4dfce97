// The computer's hold through the real program, on the sample data: in the
// fight the player takes the stance command with the stick held up, and the
// computer's fighter holds its ground with its third routine's one step,
// whose gate group waits on its fighter's word A toggling, on word A, on an
// exchange and on the opponent past its action mark; the command taken
// with the stick held down then has the second routine's answer take over
// the hold. The debug log names the decisions, the moves the computer
// issues, the step's gate waits and every change of their states.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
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

class StanceHoldTest : public process_support::GameRunFixture {
 protected:
  StanceHoldTest() : GameRunFixture("stance_hold") {}
};

// The start of the debug lines of the hold's step.
std::string HoldStep() {
  return fmt::format(LOGLINE_CMIF_FIGHTER_STEP(1, {}), sample_data::kSampleCmifHoldMove);
}

// A change of one of the hold's gate waits.
std::string WaitState(uint8_t code, int from, int to) {
  return HoldStep() + fmt::format(LOGLINE_CMIF_GATE_WAIT_STATE({}, {}, {}), code, from, to);
}

// The hold's gate waits as the log names them when the step starts.
std::string HoldWaits() {
  std::string codes;
  for (uint8_t code : sample_data::kSampleCmifHold[0].waits) {
    if (code == 0) break;
    codes += (codes.empty() ? "" : ", ") + std::to_string(code);
  }
  return HoldStep() + LOGLINE_CMIF_WAITS_ON_GATES + codes;
}

// The response slot of the first decision on trigger `trigger` from `from`
// on, and where it stands; -1 when there is none.
int DecisionSlot(const std::string& log, uint32_t trigger, size_t from, size_t* at) {
  const std::string taken = fmt::format(LOGLINE_CMIF_DECISION_RESPONSE({}), trigger);
  *at = log.find(taken, from);
  if (*at == std::string::npos) return -1;
  int slot = -1;
  EXPECT_EQ(std::sscanf(log.c_str() + *at + taken.size(), "%d", &slot), 1);
  return slot;
}

// The stance command taken with the stick up starts the hold: one decision
// takes the hold's slot, its step issues the hold's move and names its
// gate waits; word A is clear, so the toggle's wait passes its first state
// at once and waits there, and word A's wait never finishes: the gate
// never passes and no other move or first-routine decision comes until the
// player's second command. That one, with the stick down, is answered by
// the second routine (a slot before the hold's, so it takes over the
// running hold): its first step (the near or the far answer's) is issued,
// and the hold is never taken again.
TEST_F(StanceHoldTest, TheComputerHoldsOnItsGateWaitsUntilTheSecondRoutinesAnswerTakesOver) {
  const RunResult r = RunScript(scripted_roads::StanceHoldRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string command = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction,
                                          sample_data::kSampleCommandAction);
  ASSERT_EQ(CountOf(r.log, command), std::size(scripted_roads::kStanceHoldPresses)) << r.log;
  const size_t up = r.log.find(command);
  const size_t down = r.log.find(command, up + command.size());

  // Nothing before the first command takes the answer's trigger.
  size_t held = 0;
  EXPECT_EQ(DecisionSlot(r.log.substr(0, up), sample_data::kSampleCmifAnswerTrigger, 0, &held), -1) << r.log;
  const int holdSlot = DecisionSlot(r.log, sample_data::kSampleCmifAnswerTrigger, up, &held);
  ASSERT_EQ(holdSlot, int(sample_data::kSampleCmifHoldSlot)) << r.log;
  ASSERT_LT(held, down) << r.log;
  const std::string holding = r.log.substr(held, down - held);
  ExpectInOrder(holding, {HoldWaits(), WaitState(sample_data::kSampleCmifWordAToggleWait, 1, 2)});
  const std::string issues = LOGLINE_CMIF_ISSUES_MOVE(1);
  const std::string holdMove = fmt::format("{}{} ", issues, sample_data::kSampleCmifHoldMove);
  EXPECT_NE(holding.find(holdMove), std::string::npos) << holding;
  EXPECT_EQ(CountOf(holding, issues), 1u) << holding;
  EXPECT_EQ(CountOf(holding, LOGLINE_CMIF_DECISION), 1u) << holding;
  EXPECT_EQ(holding.find(WaitState(sample_data::kSampleCmifWordAToggleWait, 2, 8)), std::string::npos)
      << holding;
  EXPECT_EQ(
      holding.find(HoldStep() + fmt::format(LOGLINE_CMIF_GATE_WAIT({}), sample_data::kSampleCmifWordAWait)),
      std::string::npos)
      << holding;
  EXPECT_EQ(holding.find(HoldStep() + LOGLINE_CMIF_GATE_PASSED), std::string::npos) << holding;
  EXPECT_EQ(holding.find(HoldStep() + LOGLINE_CMIF_GATE_STOPS), std::string::npos) << holding;

  // The second command: the second routine's answer takes over.
  size_t answered = 0;
  const int answerSlot = DecisionSlot(r.log, sample_data::kSampleCmifAnswerTrigger, down, &answered);
  ASSERT_GE(answerSlot, 0) << r.log.substr(down);
  EXPECT_LT(answerSlot, int(sample_data::kSampleCmifHoldSlot)) << r.log.substr(down);
  const size_t next = r.log.find(issues, answered);
  ASSERT_NE(next, std::string::npos) << r.log.substr(down);
  int move = -1;
  ASSERT_EQ(std::sscanf(r.log.c_str() + next + issues.size(), "%d", &move), 1);
  EXPECT_TRUE(move == sample_data::kSampleCmifAnswerNear[0].moveCode ||
              move == sample_data::kSampleCmifAnswerFar[0].moveCode)
      << r.log.substr(down);
  const std::string hold =
      fmt::format(LOGLINE_CMIF_DECISION_RESPONSE({}) "{}\n", sample_data::kSampleCmifAnswerTrigger,
                  sample_data::kSampleCmifHoldSlot);
  EXPECT_EQ(CountOf(r.log, hold), 1u) << r.log;
}

}  // namespace
