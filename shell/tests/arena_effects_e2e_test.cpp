// The sample ring's effects and stage models through the program, named in
// the debug log: the stage effects the whole scripted match's camera
// scripts start, and the morph target of a stage model the title's stage
// builds.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "match/flow/flow_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class ArenaEffectsTest : public process_support::GameRunFixture {
 protected:
  ArenaEffectsTest() : GameRunFixture("arena_effects") {}

  RunResult RunWholeMatch() { return RunScript(scripted_roads::WholeMatchScript(), kRunTimeoutSeconds); }

  // The title's road to its presses, then a close: the title's stage is
  // built long before.
  RunResult RunTitle() {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendClose(&script, scripted_roads::kTitlePressLast + 300);
    return RunScript(script, kRunTimeoutSeconds);
  }
};

// The victory's camera event runs the stage effect command with the colour
// code: it builds a 'COBL' colour fade task, a quarter of its frames in and
// three quarters out, once, as the winner is shown.
TEST_F(ArenaEffectsTest, TheVictorysCameraStartsAColourFadeTask) {
  const RunResult r = RunWholeMatch();
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const int frames = sample_data::kSampleStageEffectFrames;
  const std::string fade =
      fmt::format("stage effect: 'COBL' colour fade in {} frames, out in {}", frames / 4, frames * 3 / 4);
  EXPECT_EQ(CountOf(r.log, fade), 1) << fade << "\n" << r.log;
  ExpectInOrder(r.log, {"victory: fighter ", fmt::format(" -> {}", kDefaultVictoryAction), fade,
                        "draws the winner screen"});
}

// The stage's glass pane carries a morph target: its batch gets a second
// vertex stream of deltas beside the base shape, and no stream fails.
TEST_F(ArenaEffectsTest, TheStagesGlassPaneIsBuiltWithItsMorphTarget) {
  const RunResult r = RunTitle();
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // The pane is one box of eight corners.
  EXPECT_EQ(CountOf(r.log, "render node: batch 0 of 8 vertices has 1 morph targets"), 1) << r.log;
  EXPECT_EQ(r.log.find("render node: stream buffer"), std::string::npos) << r.log;
}

}  // namespace
