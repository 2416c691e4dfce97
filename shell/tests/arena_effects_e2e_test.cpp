// The sample ring's effects through the program on the whole scripted
// match: the stage effects its camera scripts start, named in the debug
// log.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "match/flow/flow_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class ArenaEffectsTest : public process_support::GameRunFixture {
 protected:
  ArenaEffectsTest() : GameRunFixture("arena_effects") {}

  RunResult RunWholeMatch() {
    const fs::path scriptFile = dir_ / "script.txt";
    std::ofstream(scriptFile) << scripted_roads::WholeMatchScript();
    process_support::GameRun run = RunOf(scriptFile, dir_ / "game.log", kRunTimeoutSeconds);
    run.userData = UserData();
    run.flags = {"--log_level=debug"};
    return process_support::RunGame(run);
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

}  // namespace
