// The player's roads as the player sees them: `gorvane` runs a scripted
// road on the sample data under a private X server, with the "xenos" GPU
// plug-in on Mesa's software rasteriser and the fixed clock, and writes the
// pictures of the road's frames of golden_road_frames.h; each matches its
// golden at full size (golden_compare.h), and none is a single colour. The
// whole scripted match, with an exchange of blows, is one road: the same
// road without the plug-in gives the same frame hashes (drawing changes no
// game state), that run reaches what the trading-blows road file says, and
// the front end back after the won match shows nothing of the match's
// fighters. The pause menu and its question, the purchase and back
// questions and the knock-down count have roads of their own. The same
// comparison fails on game data with one word changed and on a road whose
// player moves a highlight.
// GORVANE_WRITE_GOLDENS=1 writes the goldens (and the pictures of docs/playing.md)
// instead, to be looked at before they are committed.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/match_sequence.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/png_file.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/ingame/count_display.h"
#include "shell/tests/game_program.h"
#include "shell/tests/golden_compare.h"
#include "shell/tests/golden_road_frames.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/process_support.h"
#include "shell/tests/road_file_checks.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace fs = std::filesystem;
using golden_road::Compare;
using golden_road::Difference;
using golden_road::GoldenFrame;
using golden_road::Picture;
using process_support::FrameOf;
using process_support::Lines;
using process_support::Quote;
using process_support::ReadFile;

// The whole road takes a few minutes under the sanitizers; a run past this
// is stuck.
constexpr int kRoadTimeoutSeconds = 800;

bool WriteGoldens() {
  const char* write = std::getenv("GORVANE_WRITE_GOLDENS");
  return write != nullptr && std::strcmp(write, "1") == 0;
}

// Each scale x scale block's average, rounded.
Picture Downscale(const Picture& in, uint32_t scale) {
  Picture out;
  out.width = in.width / scale;
  out.height = in.height / scale;
  out.rgba.assign(size_t(out.width) * out.height * 4, 0);
  for (uint32_t y = 0; y < out.height; ++y)
    for (uint32_t x = 0; x < out.width; ++x)
      for (uint32_t c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (uint32_t dy = 0; dy < scale; ++dy)
          for (uint32_t dx = 0; dx < scale; ++dx)
            sum += in.rgba[((size_t(y) * scale + dy) * in.width + size_t(x) * scale + dx) * 4 + c];
        out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t((sum + scale * scale / 2) / (scale * scale));
      }
  return out;
}

// A golden is kept without its alpha, which the screenshots hold opaque.
bool WriteRgbPng(const fs::path& path, const Picture& p) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = p.width;
  png.height = p.height;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(size_t(p.width) * p.height * 3);
  for (size_t i = 0; i < size_t(p.width) * p.height; ++i) std::memcpy(&rgb[i * 3], &p.rgba[i * 4], 3);
  return png_image_write_to_file(&png, path.string().c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool ReadPicture(const fs::path& path, Picture* p) {
  return zorn::ReadPngRgba(path.string(), &p->width, &p->height, &p->rgba);
}

bool OneColour(const Picture& p) {
  for (size_t i = 4; i + 4 <= p.rgba.size(); i += 4)
    if (std::memcmp(&p.rgba[i], &p.rgba[0], 4) != 0) return false;
  return true;
}

fs::path GoldenPath(const char* name) {
  return fs::path(GORVANE_GOLDEN_DIR) / "road" / (std::string(name) + ".png");
}

// The frame the golden road names `name`.
uint64_t GoldenRoadFrame(const char* name) {
  for (const GoldenFrame& g : golden_road::kGoldenFrames)
    if (std::string(g.name) == name) return g.frame;
  ADD_FAILURE() << "the golden road names no frame " << name;
  return 0;
}

std::string FramesList(std::span<const GoldenFrame> frames) {
  std::string list;
  for (const GoldenFrame& g : frames) list += (list.empty() ? "" : ",") + std::to_string(g.frame);
  return list;
}

// The fighters leave with the match: once the front end is back after a
// won match, its frames show nothing of the player's fighter (the winner,
// whose raised arm the match's last view framed), while the winner screen
// before it, drawn over the ring, still shows that fighter's skin and
// trunks. `run` is the drawn run's folder.
void ExpectTheFrontEndAfterAWonMatchShowsNothingOfTheMatchsFighters(const fs::path& run) {
  const uint64_t winner = GoldenRoadFrame("winner");
  const uint64_t frontEnd = GoldenRoadFrame("front_end_again");
  const fs::path shots = run / "shots";
  const std::vector<std::string> lines = Lines(ReadFile(run / "hashes.txt"));
  ASSERT_GT(lines.size(), size_t(frontEnd));
  EXPECT_NE(lines[size_t(winner)].find(process_support::SequenceWord(kFightSceneSequenceName)),
            std::string::npos)
      << lines[size_t(winner)];
  EXPECT_EQ(lines[size_t(frontEnd)].find(process_support::SequenceWord(kFightSceneSequenceName)),
            std::string::npos)
      << lines[size_t(frontEnd)];
  zorn::testing::RgbaImage before, after;
  ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", winner)).string(), &before));
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frontEnd)).string(), &after));
  const size_t minimum = size_t(before.width) * before.height / 2000;
  for (const float(*colour)[4] : {&sample_data::kSampleSkinColour, &sample_data::kSampleItemTrunks}) {
    EXPECT_GT(picture_colours::PixelsOfColour(before, *colour), minimum)
        << (*colour)[0] << " " << (*colour)[2];
    EXPECT_EQ(picture_colours::PixelsOfColour(after, *colour), 0u) << (*colour)[0] << " " << (*colour)[2];
  }
}

// The winner screen shows the winner whole over the ring: its skin is in
// the picture, and none of it in the picture's top rows (the camera does
// not cut the winner off at the top of the screen).
void ExpectTheWinnerScreenShowsTheWinnerWhole(const fs::path& run) {
  constexpr uint32_t kTopRows = 12;
  zorn::testing::RgbaImage winner;
  ASSERT_TRUE(zorn::testing::ReadPngFile(
      (run / "shots" / fmt::format("frame-{:06}.png", GoldenRoadFrame("winner"))).string(), &winner));
  ASSERT_GT(winner.height, kTopRows);
  EXPECT_GT(picture_colours::PixelsOfColour(winner, sample_data::kSampleSkinColour),
            size_t(winner.width) * winner.height / 2000);
  zorn::testing::RgbaImage top = winner;
  top.height = kTopRows;
  top.pixels.resize(size_t(top.width) * kTopRows * 4);
  EXPECT_EQ(picture_colours::PixelsOfColour(top, sample_data::kSampleSkinColour), 0u);
}

class GoldenRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("golden_road_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteSample(dir_ / "sample", "");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }

  // The sample game data in `to`, the writer given `options`.
  static void WriteSample(const fs::path& to, const std::string& options) {
    const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote(to.string()) + " " + options;
    ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0) << options;
  }

  // One run of `script` in its own folder `name` on the game data
  // `sample`; answers the exit code. With a display the plug-in draws and
  // the pictures of `frames` are written to its "shots"; without one the
  // run logs at debug level, as the road files say. Both write their frame
  // hashes.
  int RunRoad(const std::string& name, const std::string& script, const std::string& display,
              std::span<const GoldenFrame> frames = {}, const fs::path& sample = {}) {
    const fs::path run = dir_ / name;
    fs::create_directories(run);
    std::ofstream(run / "road.txt") << script;
    std::string command = "env SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + Quote((run / "xdg").string()) + " " +
                          zorn::xapi::kPadScriptVariable + "=" + Quote((run / "road.txt").string()) + " " +
                          zorn::xapi::kTestClockVariable + "=" + std::string(zorn::xapi::kFixedClockValue) +
                          " " + zorn::xapi::kFrameHashVariable + "=" + Quote((run / "hashes.txt").string());
    if (display.empty()) {
      command += " SDL_VIDEODRIVER=offscreen";
    } else {
      command += " SDL_VIDEODRIVER=x11 DISPLAY=" + Quote(display) + " " + zorn::xapi::kScreenshotDirVariable +
                 "=" + Quote((run / "shots").string()) + " " + zorn::xapi::kScreenshotFramesVariable + "=" +
                 FramesList(frames);
    }
    command += " timeout " + std::to_string(kRoadTimeoutSeconds) + " " +
               Quote(process_support::GameProgram()) +
               " --game_data_root=" + Quote((sample.empty() ? dir_ / "sample" : sample).string()) +
               " --gpu_plugin=" + (display.empty() ? "" : "xenos") + " --log_level=debug" +
               " --user_data_root=" + Quote((run / "user").string()) +
               " --log_file=" + Quote((run / "game.log").string()) + " </dev/null >/dev/null 2>" +
               Quote((run / "stderr.txt").string());
    const int status = std::system(command.c_str());
    // The program's own leak check: a report fails the run, whatever its exit code.
    const std::string errorText = ReadFile(run / "stderr.txt");
    EXPECT_EQ(errorText.find("LeakSanitizer"), std::string::npos) << name << " leaked:\n" << errorText;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A drawn run of `script` under a private X server, which must end well
  // and must not have outrun the fixed clock; answers its log.
  std::string DrawRoad(const std::string& name, const std::string& script,
                       std::span<const GoldenFrame> frames, const fs::path& sample = {}) {
    zorn::testing::XvfbSession xvfb;
    if (!xvfb.ok()) {
      skipped_ = xvfb.failure();
      return {};
    }
    EXPECT_EQ(RunRoad(name, script, xvfb.display(), frames, sample), 0)
        << ReadFile(dir_ / name / "stderr.txt");
    const std::string log = ReadFile(dir_ / name / "game.log");
    EXPECT_EQ(log.find(LOGLINE_FIXED_CLOCK_PENDING), std::string::npos) << log;
    return log;
  }

  // The drawn picture of `g` in run `name`.
  Picture Drawn(const std::string& name, const GoldenFrame& g) {
    Picture p;
    EXPECT_TRUE(ReadPicture(dir_ / name / "shots" / fmt::format("frame-{:06}.png", g.frame), &p))
        << "no picture of frame " << g.frame << " (" << g.name << ")";
    return p;
  }

  // Each picture of run `name` against its golden (or written as it, and
  // as docs/playing.md's picture where marked).
  void ExpectTheGoldens(const std::string& name, std::span<const GoldenFrame> frames) {
    for (const GoldenFrame& g : frames) {
      SCOPED_TRACE(g.name);
      const Picture full = Drawn(name, g);
      if (full.rgba.empty()) continue;
      EXPECT_FALSE(OneColour(full)) << "frame " << g.frame << " is a single colour";
      if (WriteGoldens()) {
        fs::create_directories(GoldenPath(g.name).parent_path());
        EXPECT_TRUE(WriteRgbPng(GoldenPath(g.name), full));
        if (g.readme) {
          const fs::path docs = fs::path(GORVANE_DOCS_SCREENS_DIR);
          fs::create_directories(docs);
          EXPECT_TRUE(
              WriteRgbPng(docs / (std::string(g.name) + ".png"), Downscale(full, golden_road::kReadmeScale)));
        }
        continue;
      }
      Picture golden;
      if (!ReadPicture(GoldenPath(g.name), &golden)) {
        ADD_FAILURE() << "cannot read the golden " << GoldenPath(g.name);
        continue;
      }
      const Difference d = Compare(golden, full);
      if (!d.Matches())
        ADD_FAILURE() << "frame " << g.frame << ": " << d.Describe() << "; the picture is in "
                      << (dir_ / name / "shots");
    }
  }

  fs::path dir_;
  std::string skipped_;
};

TEST_F(GoldenRoadTest, TheWholeRoadDrawsEachScreenAndDrawingChangesNoState) {
  const std::string script = scripted_roads::WholeMatchWithBlowsScript();
  // The two runs side by side.
  auto drawn =
      std::async(std::launch::async, [&] { return DrawRoad("drawn", script, golden_road::kGoldenFrames); });
  const int plain = RunRoad("plain", script, "");
  drawn.get();
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_EQ(plain, 0) << ReadFile(dir_ / "plain" / "stderr.txt");

  // Drawing changes no state: the frame hashes are the same, byte for byte.
  const std::vector<std::string> drawnHashes = Lines(ReadFile(dir_ / "drawn" / "hashes.txt"));
  const std::vector<std::string> plainHashes = Lines(ReadFile(dir_ / "plain" / "hashes.txt"));
  // Each run closed where the fixed clock plays the road's close.
  EXPECT_EQ(drawnHashes.size(), size_t(road_writer::FixedClockCloseFrame(script, "") + 1));
  const auto parted =
      std::mismatch(drawnHashes.begin(), drawnHashes.end(), plainHashes.begin(), plainHashes.end());
  EXPECT_TRUE(parted.first == drawnHashes.end() && parted.second == plainHashes.end())
      << "the runs part at \"" << (parted.first != drawnHashes.end() ? *parted.first : "") << "\" against \""
      << (parted.second != plainHashes.end() ? *parted.second : "") << "\"";

  {
    SCOPED_TRACE("the trading-blows road file");
    process_support::ExpectTheRoadReachesWhatItSays(ReadFile(dir_ / "plain" / "game.log"), "trading_blows",
                                                    script);
  }
  {
    SCOPED_TRACE("the front end after the won match shows nothing of the match's fighters");
    ExpectTheFrontEndAfterAWonMatchShowsNothingOfTheMatchsFighters(dir_ / "drawn");
  }
  {
    SCOPED_TRACE("the winner screen shows the winner whole");
    ExpectTheWinnerScreenShowsTheWinnerWhole(dir_ / "drawn");
  }
  ExpectTheGoldens("drawn", golden_road::kGoldenFrames);
}

// The pause menu as it opens and with its cursor on the quit row, and that
// row's question as it opens and with its light on the other button.
TEST_F(GoldenRoadTest, ThePauseMenuAndItsQuitQuestionDrawAsTheirGoldens) {
  const std::string log =
      DrawRoad("pause", scripted_roads::PauseQuitBoxRoad(), golden_road::kPauseGoldenFrames);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  // The pictures are of those screens: the menu and the question opened
  // before them.
  const size_t opened = log.find(LOGLINE_PAUSE_OPENED(0));
  ASSERT_NE(opened, std::string::npos) << log;
  const int question = FrameOf(log, LOGLINE_REQUEST_HUB_TEXT_START(2, 6070), opened);
  ASSERT_GT(question, 0) << log;
  EXPECT_LT(question, int(golden_road::kPauseGoldenFrames[2].frame));
  ExpectTheGoldens("pause", golden_road::kPauseGoldenFrames);
}

// The starting set's purchase question and the mode menu's back question,
// each as it opens and with its light moved.
TEST_F(GoldenRoadTest, ThePurchaseAndBackQuestionsDrawAsTheirGoldens) {
  const std::string log =
      DrawRoad("questions", scripted_roads::QuestionsRoad(), golden_road::kQuestionGoldenFrames);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  const int purchase = FrameOf(log, LOGLINE_REQUEST_HUB_TEXT_START(2, 30510));
  ASSERT_GT(purchase, 0) << log;
  EXPECT_LT(purchase, int(golden_road::kQuestionGoldenFrames[0].frame));
  const int back = FrameOf(log, LOGLINE_REQUEST_HUB_TEXT_START(2, 30181));
  ASSERT_GT(back, purchase) << log;
  EXPECT_LT(back, int(golden_road::kQuestionGoldenFrames[2].frame));
  ExpectTheGoldens("questions", golden_road::kQuestionGoldenFrames);
}

// The session's fight, and its menu's page over the tinted scene.
TEST_F(GoldenRoadTest, TheSessionMenuPageDrawsOverTheTintedScene) {
  const std::string log =
      DrawRoad("session", scripted_roads::SessionMenuRoad(), golden_road::kSessionMenuGoldenFrames);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  // The pictures count from the session's fight, where the road's presses
  // do; the page was taken before its picture, the fight's picture before
  // BACK.
  EXPECT_EQ(process_support::LastWaitEnd(log, "fight"), scripted_roads::kSessionFightFixedFrame) << log;
  const int page = FrameOf(log, LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0));
  ASSERT_GT(page, int(golden_road::kSessionMenuGoldenFrames[0].frame)) << log;
  EXPECT_LT(page, int(golden_road::kSessionMenuGoldenFrames[1].frame));
  ExpectTheGoldens("session", golden_road::kSessionMenuGoldenFrames);
}

// The knock-out road's count over the fallen fighter.
TEST_F(GoldenRoadTest, TheKnockDownCountDrawsAsItsGoldens) {
  const GoldenFrame& last =
      golden_road::kKnockDownGoldenFrames[std::size(golden_road::kKnockDownGoldenFrames) - 1];
  std::string road =
      road_writer::EntriesBeforeFrame(scripted_roads::KnockOutScript(), "", int(last.frame) + 30);
  scripted_roads::AppendClose(&road, int(last.frame) + 30);
  const std::string log = DrawRoad("count", road, golden_road::kKnockDownGoldenFrames);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_NE(log.find(LOGLINE_KNOCKED_DOWN(1)), std::string::npos) << log;
  // Each count's cue plays as long after the fight's start (its wait's end,
  // as the log names it) as its picture is taken before the run, the
  // picture a little after it.
  const int fight = process_support::LastWaitEnd(log, "fight", true);
  ASSERT_GE(fight, 0) << log;
  for (int n : {1, 5, 8})
    EXPECT_EQ(FrameOf(log, fmt::format(LOGLINE_SOUND_CUE_PLAYS({}), kCountCueBase + n)),
              fight + scripted_roads::KnockDownCountAfter(n))
        << "count " << n;
  ExpectTheGoldens("count", golden_road::kKnockDownGoldenFrames);
}

// The comparison sees a word and a highlight: on game data whose main
// menu names its last row with one letter changed, by a single cell of the
// sample font ("EXKIBITION"), the mode menu's picture fails its golden
// there; a DOWN on the category menu before its picture fails that golden;
// the screens before them, which neither change touches, still match.
TEST_F(GoldenRoadTest, AChangedWordAndAMovedHighlightFailTheirGoldens) {
  const uint32_t lastRow = sample_data::kSampleMainMenuTexts + 8;
  ASSERT_EQ(sample_data::SampleTextOf(lastRow), "EXHIBITION");
  WriteSample(dir_ / "changed_sample", fmt::format("--text {}=EXKIBITION", lastRow));
  const GoldenFrame shown[] = {{"title_screen", GoldenRoadFrame("title_screen"), false},
                               {"profile_menu", GoldenRoadFrame("profile_menu"), false},
                               {"keyboard", GoldenRoadFrame("keyboard"), false},
                               {"mode_menu", GoldenRoadFrame("mode_menu"), false},
                               {"category_menu", GoldenRoadFrame("category_menu"), false}};
  // The road up to the category menu's picture: the mode menu's first
  // press, then a DOWN on the category menu before the picture (the road's
  // next press comes after it), counted from the mode menu's taking presses.
  const int categoryMenu = int(GoldenRoadFrame("category_menu"));
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
  const int modeMenu = road_writer::LastFixedClockWaitEnd(script, "");
  ASSERT_GT(modeMenu, 0);
  const scripted_roads::ScriptPress presses[] = {scripted_roads::kMatchPresses[0],
                                                 {categoryMenu - 30 - modeMenu, "DOWN"}};
  scripted_roads::AppendPressesAfterWait(&script, presses);
  scripted_roads::AppendClose(&script, categoryMenu + 10);
  DrawRoad("changed", script, shown, dir_ / "changed_sample");
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  if (WriteGoldens()) GTEST_SKIP() << "the goldens are being written";

  const auto against = [&](const GoldenFrame& g) {
    Picture golden;
    EXPECT_TRUE(ReadPicture(GoldenPath(g.name), &golden)) << GoldenPath(g.name);
    return Compare(golden, Drawn("changed", g));
  };
  for (size_t i = 0; i < 3; ++i) {
    const Difference d = against(shown[i]);
    EXPECT_TRUE(d.Matches()) << shown[i].name << ": " << d.Describe();
  }
  const Difference word = against(shown[3]);
  EXPECT_FALSE(word.Matches()) << "the changed word passed the golden: " << word.Describe();
  // The patch is in the menu's last row.
  EXPECT_GE(word.y0, uint32_t(sample_data::kSampleMenuTop + 7 * sample_data::kSampleMenuRowHeight))
      << word.Describe();
  EXPECT_LE(word.y1, uint32_t(sample_data::kSampleMenuTop + 8 * sample_data::kSampleMenuRowHeight))
      << word.Describe();
  const Difference highlight = against(shown[4]);
  EXPECT_FALSE(highlight.Matches()) << "the moved highlight passed the golden: " << highlight.Describe();
}

// The comparison itself, on a picture made here: a few levels everywhere
// and a scattered pixel further off pass; one of the sample font's cells
// changed at the size the screens draw their rows fails.
TEST(GoldenCompareTest, RoundingPassesAndAGlyphsCellFails) {
  Picture golden;
  golden.width = 64;
  golden.height = 32;
  golden.rgba.assign(size_t(golden.width) * golden.height * 4, 40);
  Picture drawn = golden;
  for (size_t i = 0; i < drawn.rgba.size(); ++i) drawn.rgba[i] = uint8_t(40 + int(i % 7) - 3);
  for (uint32_t k = 0; k < 8; ++k) drawn.rgba[(size_t(k * 3 + 1) * golden.width + k * 7 + 2) * 4] = 200;
  EXPECT_TRUE(Compare(golden, drawn).Matches()) << Compare(golden, drawn).Describe();

  Picture changed = drawn;
  const uint32_t cell = sample_data::kSampleFontScale / 2;  // the rows' glyphs: half the font's texels
  for (uint32_t y = 10; y < 10 + cell; ++y)
    for (uint32_t x = 30; x < 30 + cell; ++x)
      for (int c = 0; c < 3; ++c) changed.rgba[(size_t(y) * golden.width + x) * 4 + size_t(c)] = 240;
  const Difference d = Compare(golden, changed);
  EXPECT_FALSE(d.Matches());
  EXPECT_EQ(d.patch, size_t(cell) * cell);
  EXPECT_EQ(d.x0, 30u);
  EXPECT_EQ(d.y1, 10u + cell);

  Picture other = golden;
  other.width = 32;
  EXPECT_FALSE(Compare(golden, other).Matches());
}

}  // namespace
