// The mode menu's records row opens the player record chooser, and the
// player sees it: `gorvane`, drawn by the "xenos" GPU plug-in on a private X
// server, takes the record chooser road; a frame while the chooser is open
// shows its list (the empty records' rows and the named record's row under
// the cursor), and a frame on the mode menu before it shows no such list.
// On the panel road the named record's statistics panel stands beside the
// list (its portrait, grade marks and page band), its page changes with the
// shoulder buttons, and A on the record brings the action list in the
// list's place with the panel still beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/log_lines.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/states/hmcl_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutSeconds = 900;
// Pictures are taken every kShotEvery frames over the road; the chooser's
// is the first one at least kFadeFrames after it opened, the mode menu's
// the last one before.
constexpr int kShotEvery = 100;
constexpr int kFadeFrames = 120;
// A restart: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;

// The frame the log names after `line` ("... at frame N") at or after
// `from`, or -1.
int FrameAfter(const std::string& log, const std::string& line, size_t from = 0) {
  const size_t at = log.find(line + LOGLINE_FRAME_NOTE, from);
  if (at == std::string::npos) return -1;
  return std::atoi(log.c_str() + at + line.size() + 10);
}

struct Area {
  int x = 0, y = 0, w = 1 << 16, h = 1 << 16;
};

// Pixels of the area within 2 of the colour (0xRRGGBB) on each channel.
size_t PixelsOf(const zorn::testing::RgbaImage& image, uint32_t rgb, Area area = {}) {
  const int want[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
  size_t n = 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, int(image.height)); ++y)
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, int(image.width)); ++x) {
      const size_t at = (size_t(y) * image.width + size_t(x)) * 4;
      bool match = true;
      for (int c = 0; c < 3; ++c) match = match && std::abs(int(image.pixels[at + c]) - want[c]) <= 2;
      n += match ? 1 : 0;
    }
  return n;
}

uint32_t Rgb(fixtures::SceneColour c) {
  auto channel = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Pixels in exactly the sample's row colour: the list's rows off the cursor.
size_t RowPixels(const zorn::testing::RgbaImage& image) {
  return PixelsOf(image, Rgb(sample_data::looks::kRow));
}

// Pixels of the area that differ between two frames.
size_t ChangedPixels(const zorn::testing::RgbaImage& a, const zorn::testing::RgbaImage& b, Area area) {
  if (a.width != b.width || a.height != b.height) return 0;
  size_t n = 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, int(a.height)); ++y)
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, int(a.width)); ++x) {
      const size_t at = (size_t(y) * a.width + size_t(x)) * 4;
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && a.pixels[at + c] == b.pixels[at + c];
      n += same ? 0 : 1;
    }
  return n;
}

// The road file's close frame (its last line, "N close", with the entries
// after its start-up's waits numbered by the fixed clock), or 0.
int CloseFrame(const std::string& file) {
  const std::string text = road_writer::ByFixedClock(file, road_writer::FlagsOfRoadFile(file));
  const size_t closeAt = text.rfind(" close");
  if (closeAt == std::string::npos) return 0;
  return std::atoi(text.c_str() + text.rfind('\n', closeAt) + 1);
}

// The first picture frame of the run's pictures (every `every` frames) at
// or after `frame`.
int ShotAtOrAfter(int frame, int every) { return (frame + every - 1) / every * every; }

class RecordChooserScreenTest : public process_support::GameRunFixture {
 protected:
  RecordChooserScreenTest() : GameRunFixture("record_chooser_screen") {}

  // The committed road `name` drawn on `display`, with a picture every
  // `every` frames up to the road's close: it ends by itself.
  void RunRoad(const std::string& name, const std::string& display, int every,
               process_support::RunResult* result) const {
    const fs::path file = fs::path(GORVANE_ROADS_DIR) / name;
    const std::string text = process_support::ReadFile(file);
    ASSERT_FALSE(text.empty()) << file;
    const int last = CloseFrame(text);
    ASSERT_GT(last, 0) << file;
    *result = process_support::RunGame(
        ScreenRunOf(file, display, kRunTimeoutSeconds, process_support::FramesEvery(every, every, last)));
    ASSERT_EQ(result->exitCode, 0) << result->log;
  }

  // The run's picture of `frame`.
  zorn::testing::RgbaImage Picture(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    zorn::testing::RgbaImage image;
    EXPECT_TRUE(zorn::testing::ReadPngFile((Shots() / name).string(), &image)) << name;
    return image;
  }
};

TEST_F(RecordChooserScreenTest, TheChooserShowsItsListOfRecords) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  process_support::RunResult result;
  ASSERT_NO_FATAL_FAILURE(RunRoad("record_chooser.txt", xvfb.display(), kShotEvery, &result));
  const int opened = FrameAfter(result.log, LOGLINE_FRONT_END_STEP(22));
  const int left =
      FrameAfter(result.log, LOGLINE_FRONT_END_STEP(8), result.log.find(LOGLINE_FRONT_END_STEP(22)));
  ASSERT_GT(opened, 0) << result.log;
  ASSERT_GT(left, opened + kFadeFrames + kShotEvery) << result.log;

  const int chooserFrame = (opened + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  const int menuFrame = opened / kShotEvery * kShotEvery;
  const zorn::testing::RgbaImage chooser = Picture(chooserFrame);
  const zorn::testing::RgbaImage menu = Picture(menuFrame);
  // The seven rows off the cursor (six empty records and the extra row),
  // each at least half seen behind its texts.
  const size_t rowArea =
      size_t(sample_data::kSampleMenuWidth) * size_t(sample_data::kSampleMenuRowHeight - 4);
  EXPECT_GT(RowPixels(chooser), 7 * rowArea / 2) << "frame " << chooserFrame;
  EXPECT_LT(RowPixels(menu), rowArea / 2) << "frame " << menuFrame;
}

TEST_F(RecordChooserScreenTest, ThePanelStandsBesideTheListsAndTurnsItsPages) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  // The panel's pages stay a few pictures long each.
  constexpr int kEvery = 50;
  process_support::RunResult result;
  ASSERT_NO_FATAL_FAILURE(RunRoad("record_chooser_panel.txt", xvfb.display(), kEvery, &result));
  const int opened = FrameAfter(result.log, LOGLINE_FRONT_END_STEP(22));
  const int nextPage = FrameAfter(result.log, LOGLINE_RECORD_STATS_PAGE(1, 0));
  const int thirdPage = FrameAfter(result.log, LOGLINE_RECORD_STATS_PAGE(2, 0));
  const int actions = FrameAfter(result.log, LOGLINE_RECORD_CHOOSER_TAKEN(record, 0));
  const int back = FrameAfter(result.log, LOGLINE_RECORD_CHOOSER_BACK(action));
  ASSERT_GT(opened, 0) << result.log;
  ASSERT_GT(nextPage, ShotAtOrAfter(opened + kFadeFrames, kEvery)) << result.log;
  ASSERT_GT(thirdPage, ShotAtOrAfter(nextPage + 1, kEvery)) << result.log;
  ASSERT_GT(actions, thirdPage) << result.log;
  ASSERT_GT(back, ShotAtOrAfter(actions + kFadeFrames, kEvery)) << result.log;

  const int menuFrame = opened / kEvery * kEvery;
  const int firstPageFrame = ShotAtOrAfter(opened + kFadeFrames, kEvery);
  const int secondPageFrame = ShotAtOrAfter(nextPage + 1, kEvery);
  const int actionFrame = ShotAtOrAfter(actions + kFadeFrames, kEvery);
  const zorn::testing::RgbaImage menu = Picture(menuFrame);
  const zorn::testing::RgbaImage firstPage = Picture(firstPageFrame);
  const zorn::testing::RgbaImage secondPage = Picture(secondPageFrame);
  const zorn::testing::RgbaImage actionList = Picture(actionFrame);

  // The panel's area right of the lists; its page block (band and rows).
  const Area panel{int(sample_data::kSampleStatsLeft) - 16, 0, int(sample_data::kSampleStatsWidth) + 32, 720};
  const Area pageBlock{int(sample_data::kSampleStatsLeft), int(sample_data::kSampleStatsTop) + 142,
                       int(sample_data::kSampleStatsWidth), 200};
  auto gradePixels = [&](const zorn::testing::RgbaImage& image) {
    size_t n = 0;
    for (uint32_t fill : sample_data::kSampleGradeFills) n += PixelsOf(image, fill & 0xFFFFFFu, panel);
    return n;
  };
  const size_t mark = size_t(sample_data::kSampleGradeMarkSize) * sample_data::kSampleGradeMarkSize;
  const size_t portrait = size_t(sample_data::kSamplePortraitSize) * sample_data::kSamplePortraitSize;
  const size_t statistics = std::size(hmcl_data::kStatRowTable);
  const size_t band = size_t(sample_data::kSampleStatsWidth) * 32;
  for (const auto& [frame, image] : {std::pair{firstPageFrame, &firstPage}, {actionFrame, &actionList}}) {
    // Each statistic's grade mark, at least half of it on its fill behind
    // its letter; the record's portrait; the page title's band.
    EXPECT_GT(gradePixels(*image), statistics * mark / 2) << "frame " << frame;
    EXPECT_GT(PixelsOf(*image, sample_data::kSamplePortraitFill & 0xFFFFFFu, panel), portrait / 3)
        << "frame " << frame;
    EXPECT_GT(PixelsOf(*image, Rgb(sample_data::looks::kBand), pageBlock), band / 2) << "frame " << frame;
  }
  // Before the chooser no panel is drawn.
  EXPECT_LT(gradePixels(menu), mark / 2) << "frame " << menuFrame;
  EXPECT_LT(PixelsOf(menu, sample_data::kSamplePortraitFill & 0xFFFFFFu, panel), portrait / 10)
      << "frame " << menuFrame;
  // The next page rewrites the page block's title and rows; the rest of the
  // panel (portrait and statistics above and below it) stays.
  EXPECT_GT(ChangedPixels(firstPage, secondPage, pageBlock), size_t(sample_data::kSampleFontLineHeight) * 8)
      << "frames " << firstPageFrame << " and " << secondPageFrame;
  EXPECT_EQ(gradePixels(firstPage), gradePixels(secondPage));
  // The action list in the record list's place: its two rows off the
  // cursor, fewer rows than the record list's seven.
  const size_t rowArea =
      size_t(sample_data::kSampleMenuWidth) * size_t(sample_data::kSampleMenuRowHeight - 4);
  EXPECT_GT(RowPixels(actionList), 2 * rowArea / 2) << "frame " << actionFrame;
  EXPECT_LT(RowPixels(actionList), 4 * rowArea) << "frame " << actionFrame;
  EXPECT_GT(RowPixels(firstPage), 7 * rowArea / 2) << "frame " << firstPageFrame;
}

// A second record named from the chooser's empty row lets the first one be
// retired: its question is drawn, the record list comes back without the
// retired record's name, and once the second record's rename is saved a
// restart finds only the second record in use.
TEST_F(RecordChooserScreenTest, RetiringARecordAsksFreesItsRowAndReachesTheSave) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / "record_chooser_retire.txt";
  const std::string text = process_support::ReadFile(file);
  ASSERT_FALSE(text.empty()) << file;
  const int last = CloseFrame(text);
  ASSERT_GT(last, 0) << file;
  constexpr int kEvery = 50;
  std::string frames;
  for (int f = kEvery; f < last; f += kEvery) frames += (frames.empty() ? "" : ",") + std::to_string(f);

  const fs::path shots = dir_ / "shots";
  const fs::path user = dir_ / "user";
  process_support::GameRun run = RunOf(file, dir_ / "game.log", kRunTimeoutSeconds);
  run.display = xvfb.display();
  run.gpuPlugin = "xenos";
  run.userData = user;
  run.environment = {"XDG_DATA_HOME=" + (dir_ / "xdg").string(),
                     std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
                     std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames};
  run.flags = {"--log_level=debug"};
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.log;
  EXPECT_EQ(result.log.find(LOGLINE_LOG_ERROR), std::string::npos) << result.log;
  process_support::ExpectInOrder(
      result.log, {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_RECORD_CHOOSER_TAKEN(record, 1),
                   LOGLINE_PLAYER_RECORD_NAMED(1, Q1), LOGLINE_PLAYER_DATA_SAVED,
                   LOGLINE_RECORD_CHOOSER_SHOWS_LIST(action, 0) "101)", LOGLINE_RECORD_CHOOSER_ASKS(5),
                   LOGLINE_RECORD_CHOOSER_ANSWERED(5, 0) "yes", LOGLINE_TEXT_ENTRY_ACCEPTED(Q1Q1),
                   LOGLINE_PLAYER_DATA_SAVED});
  // The chooser's second visit, the question and its answer.
  const size_t named = result.log.find(LOGLINE_PLAYER_RECORD_NAMED_START(1));
  const int opened = FrameAfter(result.log, LOGLINE_FRONT_END_STEP(22), named);
  const size_t asks = result.log.find(LOGLINE_RECORD_CHOOSER_ASKS(5));
  ASSERT_NE(asks, std::string::npos);
  const size_t askedAt = result.log.find(LOGLINE_FRAME_NOTE, asks);
  const int asked = std::atoi(result.log.c_str() + askedAt + 10);
  const int answered = FrameAfter(result.log, LOGLINE_RECORD_CHOOSER_ANSWERED(5, 0) "yes");
  const int nextRecord = FrameAfter(result.log, LOGLINE_RECORD_CHOOSER_TAKEN(record, 1), asks);
  ASSERT_GT(opened, 0) << result.log;
  ASSERT_GT(asked, ShotAtOrAfter(opened + kFadeFrames, kEvery)) << result.log;
  ASSERT_GT(answered, ShotAtOrAfter(asked + kFadeFrames, kEvery)) << result.log;
  ASSERT_GT(nextRecord, ShotAtOrAfter(answered + kFadeFrames, kEvery)) << result.log;

  auto load = [&](int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    zorn::testing::RgbaImage image;
    EXPECT_TRUE(zorn::testing::ReadPngFile((shots / name).string(), &image)) << name;
    return image;
  };
  const int beforeFrame = ShotAtOrAfter(opened + kFadeFrames, kEvery);
  const int questionFrame = ShotAtOrAfter(asked + kFadeFrames, kEvery);
  const int afterFrame = ShotAtOrAfter(answered + kFadeFrames, kEvery);
  const zorn::testing::RgbaImage before = load(beforeFrame);
  const zorn::testing::RgbaImage question = load(questionFrame);
  const zorn::testing::RgbaImage after = load(afterFrame);
  // The question's box with its band across the top.
  const Area band{int(sample_data::kSampleDialogLeft), int(sample_data::kSampleDialogTop),
                  int(sample_data::kSampleDialogWidth), int(sample_data::kSampleQuestionBandHeight)};
  const size_t bandArea = size_t(band.w) * size_t(band.h);
  EXPECT_GT(PixelsOf(question, Rgb(sample_data::looks::kBand), band), bandArea / 2)
      << "frame " << questionFrame;
  EXPECT_LT(PixelsOf(before, Rgb(sample_data::looks::kBand), band), bandArea / 10) << "frame " << beforeFrame;
  // The record list again: the first record's row has lost its name's
  // ink (an empty record's label is dimmed); the rest of the list is the
  // same rows.
  const Area firstRows{int(sample_data::kSampleMenuLeft), int(sample_data::kSampleMenuTop),
                       int(sample_data::kSampleMenuWidth), int(3 * sample_data::kSampleMenuRowHeight)};
  const size_t inkBefore = PixelsOf(before, Rgb(sample_data::looks::kInk), firstRows);
  const size_t inkAfter = PixelsOf(after, Rgb(sample_data::looks::kInk), firstRows);
  EXPECT_GT(inkBefore, inkAfter + size_t(sample_data::kSampleFontLineHeight) * 4)
      << "frames " << beforeFrame << " and " << afterFrame;
  const size_t rowArea =
      size_t(sample_data::kSampleMenuWidth) * size_t(sample_data::kSampleMenuRowHeight - 4);
  EXPECT_GT(RowPixels(after), 7 * rowArea / 2) << "frame " << afterFrame;

  // A restart on the same folder loads the save: the second record only.
  std::string restart;
  scripted_roads::AppendTitlePresses(&restart);
  scripted_roads::AppendLoadedBoxPress(&restart);
  scripted_roads::AppendClose(&restart, kRestartCloseFrame);
  const fs::path restartScript = dir_ / "restart.txt";
  std::ofstream(restartScript) << restart;
  process_support::GameRun second = RunOf(restartScript, dir_ / "restart.log", kRunTimeoutSeconds);
  second.userData = user;
  second.environment = {"XDG_DATA_HOME=" + (dir_ / "xdg").string()};
  second.flags = {"--log_level=debug"};
  const process_support::RunResult again = process_support::RunGame(second);
  ASSERT_EQ(again.exitCode, 0) << again.log;
  process_support::ExpectInOrder(again.log,
                                 {LOGLINE_SAVED_RECORD_IN_USE(1, Q1Q1), LOGLINE_FRONT_END_STEP(8)});
  EXPECT_EQ(again.log.find(LOGLINE_SAVED_RECORD_START(0)), std::string::npos) << again.log;
}

}  // namespace
