// The pause's settings page through the program, on the road a player takes
// (tools/roads/pause_settings.txt): the pause menu's settings row opens the
// three items' panels. The two paged text panels draw each page's title and
// lines as the player turns them, wrapping at either end; the options panel
// draws the value the player stepped, keeps it when accepted and shows it
// again when opened anew.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/states/hmcl_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/road_file_checks.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_move_list.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace fs = std::filesystem;
namespace hd = hmcl_data;
using process_support::ExpectInOrder;

constexpr int kRunTimeoutSeconds = 600;
// Frames after a press that its panel has answered and faded in.
constexpr int kSettledFrames = 40;
constexpr int kSettingsRow = 2;  // the row the road steps

fs::path RoadFile() { return fs::path(GORVANE_ROADS_DIR) / "pause_settings.txt"; }

struct ScriptPress {
  int frame;
  std::string button;
};

// The presses of a pad script from its last START on (the pause; the
// title's STARTs come before it).
std::vector<ScriptPress> PausePresses(const fs::path& file) {
  std::vector<ScriptPress> presses;
  // The entries after the start-up's waits numbered by the fixed clock.
  const std::string text = process_support::ReadFile(file);
  std::istringstream in(road_writer::ByFixedClock(text, road_writer::FlagsOfRoadFile(text)));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ScriptPress p;
    int pad = 0;
    if (!(words >> p.frame >> pad >> p.button)) continue;
    if (p.button == "START") presses.clear();
    presses.push_back(p);
  }
  return presses;
}

// The log's line of page `page` of a paged panel drawn: its title and first
// line as the sample holds them.
std::string PageLine(int32_t headerId, int32_t titleBase, int32_t lineBase, int32_t pages, int page) {
  const std::string title = sample_data::SampleTextOf(uint32_t(titleBase + page));
  const std::string first = sample_data::SampleTextOf(uint32_t(lineBase + hd::kPanelLines * page));
  // A line's style group is not drawn.
  const std::string shown =
      first.rfind("(", 0) == 0 && first.size() >= 3 && first[2] == ')' ? first.substr(3) : first;
  return fmt::format(LOGLINE_PAGED_PANEL_PAGE({}, {}, {}, {}, {}), headerId, page, pages, title, shown);
}

// The value texts row `row` was drawn with, in order, from `from` on up to
// `to` (npos: the end).
std::vector<std::string> RowValues(const std::string& log, int row, size_t from, size_t to) {
  std::vector<std::string> values;
  const std::string prefix = fmt::format(LOGLINE_SETTINGS_PANEL_ROW({}), row);
  for (size_t at = log.find(prefix, from); at != std::string::npos && at < to;
       at = log.find(prefix, at + 1)) {
    const size_t start = at + prefix.size();
    values.push_back(log.substr(start, log.find('"', start) - start));
  }
  return values;
}

class PauseSettingsTest : public process_support::GameRunFixture {
 protected:
  PauseSettingsTest() : GameRunFixture("gorvane_pause_settings") {}
};

TEST_F(PauseSettingsTest, ThePanelsDrawTheirPagesAndTheOptionsKeepTheSteppedValue) {
  process_support::GameRun run = DebugRunOf(RoadFile(), dir_ / "game.log", UserData(), kRunTimeoutSeconds);
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The first panel: forward two pages, back past the first to the last;
  // the second: back to its last page and forward to its first.
  const auto a = [](int page) {
    return PageLine(hd::kPanelAHeaderId, hd::kPanelATitleBase, hd::kPanelALineBase, hd::kPanelAPages, page);
  };
  const auto b = [](int page) {
    return PageLine(hd::kPanelBHeaderId, hd::kPanelBTitleBase, hd::kPanelBLineBase, hd::kPanelBPages, page);
  };
  ExpectInOrder(r.log, {LOGLINE_PAUSE_MENU_ROW_TAKEN(2, 0), LOGLINE_SUB_PANEL_OPENS(0), a(0), a(1), a(2),
                        a(1), a(0), a(hd::kPanelAPages - 1), LOGLINE_SUB_PANEL_OPENS(1), b(0),
                        b(hd::kPanelBPages - 1), b(0), LOGLINE_SUB_PANEL_OPENS(2), LOGLINE_SUB_PANEL_OPENS(2),
                        LOGLINE_PAUSE_MENU_CANCELLED(2), LOGLINE_PAUSE_RESUMED});
  // The options: the row opens on its stored value, shows each step, and
  // opened again shows the value the player left it on.
  const std::string opens = LOGLINE_SUB_PANEL_OPENS(2);
  const size_t first = r.log.find(opens);
  ASSERT_NE(first, std::string::npos) << r.log;
  const size_t second = r.log.find(opens, first + 1);
  ASSERT_NE(second, std::string::npos) << r.log;
  const std::vector<std::string> stepped = RowValues(r.log, kSettingsRow, first, second);
  const std::vector<std::string> reopened = RowValues(r.log, kSettingsRow, second, std::string::npos);
  ASSERT_EQ(stepped.size(), 3u) << r.log;  // opened, then two steps
  ASSERT_FALSE(reopened.empty()) << r.log;
  EXPECT_NE(stepped[1], stepped[2]);
  EXPECT_NE(stepped.front(), stepped.back());
  EXPECT_EQ(reopened.front(), stepped.back());
  // The other rows were not touched.
  for (int row = 0; row < hd::kSettingsRows; ++row) {
    if (row == kSettingsRow) continue;
    const std::vector<std::string> before = RowValues(r.log, row, first, second);
    const std::vector<std::string> after = RowValues(r.log, row, second, std::string::npos);
    ASSERT_FALSE(before.empty() || after.empty()) << row;
    EXPECT_EQ(after.front(), before.front()) << row;
  }
  // The run is the road file's, with its flags: what the road says it
  // reaches comes.
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "pause_settings");
}

// HOW TO PLAY's lessons (tools/roads/how_to_play.txt): each of the ten is
// drawn as the player turns to it, with its title and a first line that
// says something, the sample's text of that page.
TEST_F(PauseSettingsTest, EveryLessonOfHowToPlayShowsItsText) {
  const fs::path road = fs::path(GORVANE_ROADS_DIR) / "how_to_play.txt";
  process_support::GameRun run = DebugRunOf(road, dir_ / "lessons.log", UserData(), kRunTimeoutSeconds);
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  std::vector<std::string> lessons = {LOGLINE_SUB_PANEL_OPENS(0)};
  for (int page = 0; page < hd::kPanelAPages; ++page) {
    SCOPED_TRACE(page);
    const std::string line =
        sample_data::SampleTextOf(uint32_t(hd::kPanelALineBase + hd::kPanelLines * page));
    EXPECT_GT(line.size(), 3u);
    lessons.push_back(
        PageLine(hd::kPanelAHeaderId, hd::kPanelATitleBase, hd::kPanelALineBase, hd::kPanelAPages, page));
  }
  ExpectInOrder(r.log, lessons);
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "how_to_play");
}

// MOVE LIST's pages (tools/roads/move_list.txt): each of them is drawn as
// the player turns to it, with its title and the first line of the moves
// the sample's pages give it; on the screen each page's lines show text in
// both of the list's colours (the moves' headings marked, their lines
// plain), and each page lines of its own.
TEST_F(PauseSettingsTest, EveryPageOfTheMoveListShowsItsMoves) {
  const fs::path road = fs::path(GORVANE_ROADS_DIR) / "move_list.txt";
  // A user folder of its own: the screen's run below starts from no save.
  process_support::GameRun run =
      DebugRunOf(road, dir_ / "moves.log", dir_ / "moves-user", kRunTimeoutSeconds);
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::vector<std::vector<std::string>> pages = sample_data::SampleMoveListPages();
  ASSERT_EQ(pages.size(), size_t(hd::kPanelBPages));
  std::vector<std::string> drawn = {LOGLINE_SUB_PANEL_OPENS(1)};
  for (int page = 0; page <= hd::kPanelBPages; ++page) {
    const int shown = page % hd::kPanelBPages;
    ASSERT_FALSE(pages[size_t(shown)].empty()) << shown;
    drawn.push_back(
        PageLine(hd::kPanelBHeaderId, hd::kPanelBTitleBase, hd::kPanelBLineBase, hd::kPanelBPages, shown));
  }
  ExpectInOrder(r.log, drawn);
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "move_list");

  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  // From the pause: START, the settings row (DOWN, DOWN, A), the second
  // item (DOWN, A), then an RB for each page.
  const std::vector<ScriptPress> presses = PausePresses(road);
  constexpr size_t kOpens = 5;
  ASSERT_GT(presses.size(), kOpens + size_t(hd::kPanelBPages));
  ASSERT_EQ(presses[kOpens].button, "A");
  std::string frames;
  for (int page = 0; page < hd::kPanelBPages; ++page) {
    ASSERT_EQ(presses[kOpens + size_t(page)].button, page == 0 ? "A" : "RB");
    frames +=
        fmt::format("{}{}", page == 0 ? "" : ",", presses[kOpens + size_t(page)].frame + kSettledFrames);
  }
  const process_support::RunResult screen =
      process_support::RunGame(ScreenRunOf(road, xvfb.display(), kRunTimeoutSeconds, frames));
  ASSERT_EQ(screen.exitCode, 0) << screen.log;
  // The panel's lines (below its title): their pixels, and those near a
  // colour.
  const int linesTop = 160, linesBottom = 560, linesLeft = 200, linesRight = 1080;
  const auto lines = [&](const zorn::testing::RgbaImage& image) {
    std::vector<uint8_t> pixels;
    for (int y = linesTop; y < linesBottom; ++y)
      for (int x = linesLeft; x < linesRight; ++x)
        for (int c = 0; c < 3; ++c)
          pixels.push_back(image.pixels[(size_t(y) * image.width + size_t(x)) * 4 + size_t(c)]);
    return pixels;
  };
  const auto near = [](const std::vector<uint8_t>& pixels, int red, int green, int blue) {
    int n = 0;
    for (size_t at = 0; at + 3 <= pixels.size(); at += 3)
      n += std::abs(pixels[at] - red) < 24 && std::abs(pixels[at + 1] - green) < 24 &&
                   std::abs(pixels[at + 2] - blue) < 24
               ? 1
               : 0;
    return n;
  };
  std::vector<std::vector<uint8_t>> shown;
  for (int page = 0; page < hd::kPanelBPages; ++page) {
    SCOPED_TRACE(page);
    zorn::testing::RgbaImage image;
    ASSERT_TRUE(zorn::testing::ReadPngFile(
        (Shots() / fmt::format("frame-{:06}.png", presses[kOpens + size_t(page)].frame + kSettledFrames))
            .string(),
        &image));
    ASSERT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
    const std::vector<uint8_t> drawnLines = lines(image);
    EXPECT_GT(near(drawnLines, 255, 210, 80), 0);   // a heading, in the marked colour
    EXPECT_GT(near(drawnLines, 255, 255, 255), 0);  // its lines
    for (size_t other = 0; other < shown.size(); ++other)
      EXPECT_NE(drawnLines, shown[other]) << "the same lines as page " << other;
    shown.push_back(drawnLines);
  }
}

// What reaches the screen: each page the first panel turns to draws its
// own lines, and the options row's value as drawn after the steps is the
// one the reopened panel draws, unlike the one it opened on.
TEST_F(PauseSettingsTest, TheScreenShowsTheTurnedPagesAndTheKeptValue) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const std::vector<ScriptPress> presses = PausePresses(RoadFile());
  // The road's presses from the pause on: START, the settings row (DOWN,
  // DOWN, A), the first panel (A, RB, ...), the second, then the options.
  ASSERT_GE(presses.size(), 23u);
  ASSERT_EQ(presses[4].button, "A");
  ASSERT_EQ(presses[5].button, "RB");
  ASSERT_EQ(presses[17].button, "A");
  ASSERT_EQ(presses[21].button, "X");
  ASSERT_EQ(presses[23].button, "A");
  const int firstPage = presses[4].frame + kSettledFrames, nextPage = presses[5].frame + kSettledFrames;
  const int opened = presses[17].frame + kSettledFrames, steppedFrame = presses[22].frame - 2,
            reopened = presses[23].frame + kSettledFrames;
  const std::string frames =
      fmt::format("{},{},{},{},{}", firstPage, nextPage, opened, steppedFrame, reopened);
  const process_support::RunResult r =
      process_support::RunGame(ScreenRunOf(RoadFile(), xvfb.display(), kRunTimeoutSeconds, frames));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const auto picture = [&](int frame) {
    zorn::testing::RgbaImage image;
    EXPECT_TRUE(
        zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", frame)).string(), &image))
        << frame;
    return image;
  };
  // The pixels of a box of the picture.
  const auto box = [](const zorn::testing::RgbaImage& image, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> pixels;
    if (image.pixels.empty()) return pixels;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 4; ++c)
          pixels.push_back(image.pixels[(size_t(y) * image.width + size_t(x)) * 4 + size_t(c)]);
    return pixels;
  };
  // The panel's lines (below its title) differ from page to page.
  const int linesTop = 160, linesBottom = 560;
  EXPECT_NE(box(picture(firstPage), 200, linesTop, 1080, linesBottom),
            box(picture(nextPage), 200, linesTop, 1080, linesBottom));
  // The row's value: the value column around its centre.
  const int y0 = int(sample_data::kSampleSettingsFirstRow + sample_data::kSampleMenuRowHeight * kSettingsRow);
  const int y1 = y0 + int(sample_data::kSampleFontLineHeight);
  const int x0 = int(sample_data::kSampleSettingsValueX) - 60,
            x1 = int(sample_data::kSampleSettingsValueX) + 60;
  const std::vector<uint8_t> atOpen = box(picture(opened), x0, y0, x1, y1);
  const std::vector<uint8_t> afterSteps = box(picture(steppedFrame), x0, y0, x1, y1);
  const std::vector<uint8_t> atReopen = box(picture(reopened), x0, y0, x1, y1);
  ASSERT_FALSE(atOpen.empty());
  EXPECT_NE(atOpen, afterSteps);
  EXPECT_EQ(afterSteps, atReopen);
}

}  // namespace
