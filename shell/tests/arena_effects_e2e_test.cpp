// The sample stage's models through the program, named in the debug log:
// the morph target of a stage model the title's stage builds. (The stage
// effects the whole scripted match's camera scripts start and the layer
// commands the ring's motion runs on its ropes are checks of the
// scripted-run test's whole-match twins, which run that road.)
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log_lines.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

using process_support::CountOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class ArenaEffectsTest : public process_support::GameRunFixture {
 protected:
  ArenaEffectsTest() : GameRunFixture("arena_effects") {}

  // The title's road to its presses, then a close: the title's stage is
  // built long before.
  RunResult RunTitle() {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendCloseAfterWait(&script, scripted_roads::kTitleRoadCloseAfter);
    return RunScript(script, kRunTimeoutSeconds);
  }
};

// The stage's glass pane carries a morph target: its batch gets a second
// vertex stream of deltas beside the base shape, and no stream fails.
TEST_F(ArenaEffectsTest, TheStagesGlassPaneIsBuiltWithItsMorphTarget) {
  const RunResult r = RunTitle();
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // The pane is one box of eight corners.
  EXPECT_EQ(CountOf(r.log, LOGLINE_NODE_MORPH_TARGETS(0, 8, 1)), 1) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_NODE_STREAM_BUFFER), std::string::npos) << r.log;
}

}  // namespace
