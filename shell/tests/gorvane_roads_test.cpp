// The scripted player's roads of tools/roads/ through the program: each road
// file, run with the flags of its first line on the sample data, ends by its
// close and its debug log shows the road went where it says, with no error
// and no refused free of the engine heaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "shell/tests/game_run_fixture.h"
#include "tools/road_writer/roads.h"

namespace road_writer {
// A case is named by its road.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }
}  // namespace road_writer

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;
using process_support::GameRunFixture;
using process_support::ReadFile;
using process_support::Words;

// The longest road ends well within this, also under
// the sanitizers.
constexpr int kRunTimeoutSeconds = 1500;

// The roads another test runs for checks of its own and makes this test's
// checks on too: the two-match road (the second-match test), the
// whole-match road (the twin runs of the scripted-run test), the knock-out
// road (the scripted-run test's knock-out), the pause's settings road (the
// pause settings test's run without a screen), the trading-blows road
// (the golden road test's run without a screen), the stage parts' road
// (the stage parts view test) and the returns to the title (the later
// fights' test).
constexpr const char* kRoadsRunElsewhere[] = {"two_matches",    "whole_match",   "knock_out",
                                              "pause_settings", "trading_blows", "stage_parts_view",
                                              "title_returns"};

// Every road but those.
std::vector<road_writer::Road> RoadsRunHere() {
  std::vector<road_writer::Road> roads = road_writer::AllRoads();
  std::erase_if(roads, [](const road_writer::Road& road) {
    return std::find(std::begin(kRoadsRunElsewhere), std::end(kRoadsRunElsewhere), road.name) !=
           std::end(kRoadsRunElsewhere);
  });
  return roads;
}

class RoadFileTest : public GameRunFixture, public ::testing::WithParamInterface<road_writer::Road> {
 protected:
  RoadFileTest() : GameRunFixture("road") {}
};

TEST_P(RoadFileTest, TheRoadFileRunsToItsCloseAndReachesWhatItSays) {
  const road_writer::Road& road = GetParam();
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / (road.name + ".txt");
  const std::string text = ReadFile(file);
  ASSERT_FALSE(text.empty()) << file;
  const std::string flags = road_writer::FlagsOfRoadFile(text);
  EXPECT_EQ(flags, road.flags);
  process_support::GameRun run = RunOf(file, dir_ / "game.log", kRunTimeoutSeconds);
  run.userData = dir_ / "users";
  run.flags = Words(flags);
  const process_support::RunResult r = process_support::RunGame(run);
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  // A refused free is a block freed twice or a header overwritten.
  EXPECT_EQ(r.log.find("HeapFree"), std::string::npos) << r.log;
  ExpectInOrder(r.log, road.reaches);
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadFileTest, ::testing::ValuesIn(RoadsRunHere()),
                         [](const ::testing::TestParamInfo<road_writer::Road>& info) {
                           return info.param.name;
                         });

}  // namespace
