// The scripted player's roads of tools/roads/ through the program: each road
// file, run with the flags of its first line on the sample data, ends by its
// close and its debug log shows the road went where it says, with no error
// and no refused free of the engine heaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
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
// (the stage parts view test), the returns to the title (the later
// fights' test) and the count got up from (the knock-down count test).
constexpr const char* kRoadsRunElsewhere[] = {"two_matches",    "whole_match",   "knock_out",
                                              "pause_settings", "trading_blows", "stage_parts_view",
                                              "title_returns",  "count_get_up"};

// Every road but those.
std::vector<road_writer::Road> RoadsRunHere() {
  std::vector<road_writer::Road> roads = road_writer::AllRoads();
  std::erase_if(roads, [](const road_writer::Road& road) {
    return std::find(std::begin(kRoadsRunElsewhere), std::end(kRoadsRunElsewhere), road.name) !=
           std::end(kRoadsRunElsewhere);
  });
  return roads;
}

// The frame a line of the log names after `key` ("... at frame N"), or -1.
int FrameAfter(const std::string& line, const std::string& key) {
  const size_t at = line.find(key);
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + key.size());
}

// The line `number` (from 1) of the text.
std::string LineOf(const std::string& text, int number) {
  size_t at = 0;
  for (int n = 1; n < number && at != std::string::npos; ++n) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// Every wait of the road ended, each wait for a box once its box had
// opened, and the box took the road's press: after a "box" line its answer
// comes within the press that followed the wait, after a "wait box" line
// with the road's later press (the road's frames come from its waits, not
// from frames it counts).
void ExpectWaitsAnsweredTheirBoxes(const std::string& log, const std::string& script) {
  EXPECT_EQ(log.find(LOGLINE_PAD_SCRIPT_NOT_SHOWN), std::string::npos) << log;
  int opened = -1;
  int waitEnded = -1;
  bool pressed = false;  // the wait was a "box" line's
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    at = end + 1;
    if (const int f = FrameAfter(line, LOGLINE_MESSAGE_BOX_OPENED LOGLINE_CONSOLE_AT_FRAME); f >= 0)
      opened = f;
    if (line.find(LOGLINE_PAD_SCRIPT_WAITED_FOR "box" LOGLINE_PAD_SCRIPT_UNTIL_FRAME) != std::string::npos) {
      waitEnded = FrameAfter(line, LOGLINE_PAD_SCRIPT_WAITED_FOR "box" LOGLINE_PAD_SCRIPT_UNTIL_FRAME);
      pressed = LineOf(script, FrameAfter(line, LOGLINE_PAD_SCRIPT_LINE)).compare(0, 4, "box ") == 0;
      EXPECT_GE(opened, 0) << line;
      EXPECT_LT(opened, waitEnded) << line;
    }
    if (const int f = FrameAfter(line, LOGLINE_MESSAGE_BOX_ANSWERED LOGLINE_CONSOLE_AT_FRAME);
        f >= 0 && waitEnded >= 0) {
      EXPECT_GE(f, waitEnded) << line;
      if (pressed) {
        EXPECT_LE(f, waitEnded + scripted_roads::kPressHoldFrames) << line;
      }
      waitEnded = -1;
    }
  }
}

// Each wait whose end the writer counts the fixed clock's frames from (the
// title's, the start-up's boxes', the mode menu's and the fight's, and
// those of a game started again) ended on that frame: the tests that pick
// their pictures' frames from the road by the fixed clock meet what the
// road meets. A game started again logs its own run alone: only its waits
// are in the log then.
void ExpectWaitsEndedWhereTheFixedClockSays(const std::string& log, const std::string& text,
                                            const std::string& flags) {
  const std::vector<std::pair<int, int>> ends = road_writer::FixedClockWaitEnds(text, flags);
  const std::vector<std::string> lines = scripted_roads::ScriptLines(text);
  const int startedAgain = int(std::find(lines.begin(), lines.end(), "started again") - lines.begin()) + 1;
  const bool again = startedAgain <= int(lines.size());
  EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const auto& e) {
    return !again || e.first > startedAgain;
  })) << text;
  for (const auto& [number, frame] : ends) {
    if (again && number < startedAgain) continue;
    const std::string waited =
        LOGLINE_PAD_SCRIPT_LINE + std::to_string(number) + LOGLINE_PAD_SCRIPT_WAITED_FOR;
    const size_t at = log.find(waited);
    ASSERT_NE(at, std::string::npos) << LineOf(text, number) << "\n" << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_EQ(FrameAfter(line, LOGLINE_PAD_SCRIPT_UNTIL_FRAME), frame) << line;
  }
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
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // A refused free is a block freed twice or a header overwritten.
  EXPECT_EQ(r.log.find(LOGLINE_HEAP_FREE_REFUSED), std::string::npos) << r.log;
  ExpectInOrder(r.log, road.reaches);
  ExpectWaitsAnsweredTheirBoxes(r.log, text);
  if (text.find("wait screen title\n") != std::string::npos)
    ExpectWaitsEndedWhereTheFixedClockSays(r.log, text, flags);
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadFileTest, ::testing::ValuesIn(RoadsRunHere()),
                         [](const ::testing::TestParamInfo<road_writer::Road>& info) {
                           return info.param.name;
                         });

}  // namespace
