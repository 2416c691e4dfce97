// The fighter's trigger move through the real program, on the sample data:
// in the fight the player walks at the computer's fighter and pulls the
// right trigger, and its fighter plays the kick's third form. Its motion's
// events give the fighter its preset, ask the facade and post an effect on
// its bone, turn it, step it towards its front and turn it back; its parts then ask for
// each other through the motion requests of the event stream (the plain
// one, the timed one of a byte id and the untimed one), the last handing
// the fighter back to its stance. The debug log names every action the
// fighters take and the step.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log_lines.h"
#include "match/events/events_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class TriggerMoveTest : public process_support::GameRunFixture {
 protected:
  TriggerMoveTest() : GameRunFixture("trigger_move") {}
};

std::string Action(int from, int to) { return fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), from, to); }

// Each pull of the trigger takes the player's fighter from its stance into
// the move; the move steps the fighter the data's distance, its last key
// asks for its second part, the second part for the step back, the step
// back for the settle, and the settle hands the fighter back to its stance
// for the next pull. Only the player's fighter plays it.
TEST_F(TriggerMoveTest, TheRightTriggerPlaysTheMoveWhosePartsAskForEachOtherBackToTheStance) {
  const RunResult r = RunScript(scripted_roads::TriggerMoveRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const int stance = sample_data::kSampleStanceAction;
  const int kick = sample_data::kSampleKickAction;
  const int step = sample_data::kSampleTriggerStepAction;
  const int settle = sample_data::kSampleTriggerSettleAction;
  const size_t presses = std::size(scripted_roads::kTriggerMovePresses);
  const std::string start = Action(stance, kick);
  EXPECT_EQ(CountOf(r.log, start), presses) << r.log;
  EXPECT_EQ(CountOf(r.log, Action(kick, kick)), presses) << r.log;
  EXPECT_EQ(CountOf(r.log, Action(kick, step)), presses) << r.log;
  EXPECT_EQ(CountOf(r.log, Action(step, settle)), presses) << r.log;
  EXPECT_EQ(CountOf(r.log, fmt::format(LOGLINE_FIGHTER_ACTION(1, {}, {}), kick, step)), 0u) << r.log;
  // The step is the data's offset in tenths, whichever way the fighter faces.
  const std::string stepped =
      fmt::format(LOGLINE_FIGHTER_STEPS(0) "{:.1f}" LOGLINE_ALONG_GROUND,
                  std::abs(float(sample_data::kSampleTriggerStep)) * kEventOffsetStep);
  EXPECT_EQ(CountOf(r.log, stepped), presses) << r.log;
  // Each move posts its effect on the player's fighter at the data's bone
  // slot; the effect's bank holds no set, so the request is over a frame on.
  const std::string effect =
      fmt::format(LOGLINE_EFFECT_REQUEST_STARTED({}, {}, {}, {}), sample_data::kSampleTriggerEffectItem,
                  sample_data::kSampleTriggerEffectBank, 0, sample_data::kSampleTriggerEffectSlot);
  const std::string over =
      fmt::format(LOGLINE_EFFECT_REQUEST_OVER({}, {}), sample_data::kSampleTriggerEffectItem,
                  sample_data::kSampleTriggerEffectBank);
  EXPECT_EQ(CountOf(r.log, effect), presses) << r.log;
  EXPECT_EQ(CountOf(r.log, over), presses) << r.log;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  ExpectInOrder(r.log.substr(fight),
                {start, effect, over, stepped, Action(kick, kick), Action(kick, step), Action(step, settle),
                 start, stepped, Action(kick, kick), Action(kick, step), Action(step, settle)});
  // The settle hands the fighter back: its next action, the next pull's
  // move (or a reaction to a blow it takes before), comes from its stance.
  const size_t settled = r.log.find(Action(step, settle), fight);
  const size_t next = r.log.find(LOGLINE_FIGHTER_ACTION_START(0), settled + 1);
  ASSERT_NE(next, std::string::npos) << r.log.substr(settled);
  const std::string fromStance = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, ), stance);
  EXPECT_EQ(r.log.compare(next, fromStance.size(), fromStance), 0) << r.log.substr(settled);
}

}  // namespace
