// The sample stage's prop through the program: its animator is built with
// the stage, binds the prop model's nodes by the node key table, and once
// the match switches the stage on it runs the prop's frame blocks from the
// object records every second update, jumps back to the animation's start
// at its last frame and runs it again; the stage goes at the close.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <numbers>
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
// The match road, closed once the fight has run for longer than one round
// of the prop's animation (two updates a frame) after the stage came on
// (frames from the fight's start).
constexpr int kCloseAfter = scripted_roads::kFightBegunAfter + 2 * sample_data::kSampleStagePropFrames + 200;

std::string PropLine(const std::string& rest) {
  return fmt::format("'OBJM' {}: {}", sample_data::kSampleStagePropAnimation, rest);
}

std::string FrameLine(int frame, const std::string& commands) {
  return PropLine(fmt::format(LOGLINE_OBJM_FRAME_RUNS({}, {}), frame, commands));
}

class StagePropsTest : public process_support::GameRunFixture {
 protected:
  StagePropsTest() : GameRunFixture("stage_props") {}
};

TEST_F(StagePropsTest, TheStagePropRunsItsFrameBlocksAndLoopsThroughItsJump) {
  const RunResult r = RunScript(scripted_roads::FightRoadClosedAfter(kCloseAfter), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  using sample_data::kSampleStagePropFrameStep;
  using sample_data::kSampleStagePropTurn;
  // The model has the root, the first part and the third: elements up to
  // the third part, the second of them unbound.
  const std::string built = PropLine(LOGLINE_OBJM_ELEMENTS(4, 3, 3));
  EXPECT_GE(CountOf(r.log, built), 1u) << r.log;
  const float full = 2.0f * std::numbers::pi_v<float>;
  const std::string first =
      FrameLine(0, fmt::format(" 7b:1 7e pose from (0.00, 0.00, 0.00) to (0.00, {:.2f}, 0.00) in 32",
                               kSampleStagePropTurn));
  // The turn back starts a full turn lower: the short way round.
  const std::string back =
      FrameLine(2 * kSampleStagePropFrameStep,
                fmt::format(" pose from (0.00, {:.2f}, 0.00) to (0.00, {:.2f}, 0.00) in 32",
                            kSampleStagePropTurn - full, -kSampleStagePropTurn));
  const std::string jump =
      PropLine(fmt::format(LOGLINE_OBJM_FRAME_JUMPS({}, 0), sample_data::kSampleStagePropFrames - 1));
  // Frame 0 again after the jump: the turn from where the turn back ended
  // starts a full turn higher.
  const std::string again =
      FrameLine(0, fmt::format(" 7b:1 7e pose from (0.00, {:.2f}, 0.00) to (0.00, {:.2f}, 0.00) in 32",
                               full - kSampleStagePropTurn, kSampleStagePropTurn));
  ExpectInOrder(r.log, {built, first, FrameLine(kSampleStagePropFrameStep, " 7c 7d"), back,
                        FrameLine(3 * kSampleStagePropFrameStep, " 7b:1 7b:2 7b:3"), jump, again});
  // Frames without a block run nothing: only the five blocks are named.
  EXPECT_EQ(r.log.find(PropLine("frame 1 ")), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_SHUTDOWN_ARENA_WITH_PARTS(1)), std::string::npos) << r.log;
}

}  // namespace
