// The online record selection through the program, drawn by the "xenos"
// GPU plug-in on a private X server: with an online identity the entry
// search's third item opens the record selection, whose record screen is
// held by the player record session. The session hides the other side's
// choice name and values; the player's side shows the chosen record's name,
// the player's own name and the record's values.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;

constexpr int kRunTimeoutSeconds = 600;
// A text pixel of the side panels: light grey and brighter on their blue.
constexpr int kTextLevel = 180;

// A region of the picture: the side panels' rows of the two name lines and
// of the values column, left (side 0) and right (side 1).
struct Region {
  uint32_t left, top, right, bottom;
};
constexpr Region kNamesSide0{70, 200, 420, 262};
constexpr Region kNamesSide1{870, 200, 1220, 262};
constexpr Region kValuesSide0{330, 296, 420, 610};
constexpr Region kValuesSide1{1130, 296, 1220, 610};

size_t TextPixels(const zorn::testing::RgbaImage& image, const Region& r) {
  size_t n = 0;
  for (uint32_t y = r.top; y < r.bottom && y < image.height; ++y)
    for (uint32_t x = r.left; x < r.right && x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
      if (p[0] >= kTextLevel && p[1] >= kTextLevel && p[2] >= kTextLevel) ++n;
    }
  return n;
}

class RecordSelectionTest : public process_support::GameRunFixture {
 protected:
  RecordSelectionTest() : GameRunFixture("gorvane_record_selection") {}
};

TEST_F(RecordSelectionTest, TheSessionsRecordScreenShowsThePlayersSideAndHidesTheOther) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  namespace sr = scripted_roads;
  const fs::path shots = Shots();
  fs::create_directories(shots);
  const fs::path script = dir_ / "road.txt";
  std::ofstream(script) << sr::RecordSelectionRoad();
  // The picture's frame is chosen before the run: where the fixed clock
  // ends the entry search's wait, which the log must then confirm.
  const int shot = road_writer::kOnlineRoadWaitEnds.entrySearch + sr::kRecordSelectionShotAfter;
  process_support::GameRun run =
      ScreenRunOf(script, xvfb.display(), kRunTimeoutSeconds, std::to_string(shot));
  run.flags.insert(run.flags.end(), {"--online_xuid=0x0009000000000101", "--online_name=Alice"});
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ASSERT_EQ(process_support::LastWaitEnd(r.log, "entry_search_opened"),
            road_writer::kOnlineRoadWaitEnds.entrySearch)
      << r.log;
  ExpectInOrder(r.log, {LOGLINE_ONLINE_SCREEN_OPENED(4), LOGLINE_RECORD_SELECTION_PHASE(2),
                        LOGLINE_RECORD_SELECTION_PHASE(3), LOGLINE_RECORD_SELECTION_PHASE(4)});
  // The screen is still up when its picture is taken.
  EXPECT_EQ(r.log.find(LOGLINE_RECORD_SELECTION_PHASE(5)), std::string::npos) << r.log;
  zorn::testing::RgbaImage picture;
  ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", shot)).string(), &picture))
      << r.log;
  // The player's side: the record's name and the player's name, and the
  // record's values.
  EXPECT_GT(TextPixels(picture, kNamesSide0), 0u);
  EXPECT_GT(TextPixels(picture, kValuesSide0), 0u);
  // The other side: no choice name (not even the placeholder), no values.
  EXPECT_EQ(TextPixels(picture, kNamesSide1), 0u);
  EXPECT_EQ(TextPixels(picture, kValuesSide1), 0u);
}

}  // namespace
