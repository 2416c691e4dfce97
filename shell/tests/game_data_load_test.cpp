// The sample's game data through the program: the start-up's game data load
// fills the rule set's record grid from the cells its file holds, the stage
// built for the title makes its 'TRIP' task from the stage pack's shape data,
// bounded by one sphere round every region, and the boot sets the file
// cache up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log_lines.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::RunResult;

// A run of the title's road ends well within this.
constexpr int kRunTimeoutSeconds = 300;

class GameDataLoadTest : public process_support::GameRunFixture {
 protected:
  GameDataLoadTest() : GameRunFixture("game_data_load") {}

  // The title's road to its press, then a close: the load and the title's
  // stage are done long before.
  RunResult RunTitle() {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendCloseAfterWait(&script, scripted_roads::kTitleRoadCloseAfter);
    return RunScript(script, kRunTimeoutSeconds);
  }
};

TEST_F(GameDataLoadTest, TheRuleGridAndTheStageRegionsAreLoadedFromTheSample) {
  const RunResult r = RunTitle();
  ASSERT_EQ(r.exitCode, 0) << r.log;

  // Only the first of the grid's four cells is in the sample's file.
  EXPECT_EQ(CountOf(r.log, LOGLINE_RECORD_GRID_CELL), 1) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_RECORD_GRID_CELL_HOLDS(0, 0, 1)), std::string::npos) << r.log;

  // One region under the floor: its sphere is centred below the floor at
  // the region's depth and reaches the triangle's far corners.
  const float half = sample_data::kSampleTripRegionHalf;
  const std::string stage = fmt::format(LOGLINE_STAGE_TRIP_REGIONS(1) "{:.0f} of (0, {:.0f}, 0)",
                                        half * std::sqrt(2.0f), sample_data::kSampleTripRegionDepth);
  EXPECT_EQ(CountOf(r.log, stage), 1) << stage << "\n" << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_TRIP_SHAPE_DATA), std::string::npos) << r.log;
}

// The boot's background job makes the file cache controller with the
// boot's block, restarts it with the same block, gives it its two name
// lists and leaves it idle; the desktop cache's status asks for no checks.
TEST_F(GameDataLoadTest, TheBootStartsTheFileCacheGivesItItsListsAndSetsItIdle) {
  const RunResult r = RunTitle();
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_FILE_CACHE(started, 0, 2, idle)), 1) << r.log;
}

}  // namespace
