// The pause of a fight through the program: START (or a pad that is
// unplugged) in the fight opens the pause menu, the fight stands with its
// round clock while the menu is open, B resumes it, and the menu's exits
// end the match and bring the front end back, where the player can start
// the next one.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_program.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using picture_colours::PixelsIn;
using picture_colours::ShotOf;
using process_support::CountOf;
using process_support::Lines;
using process_support::Quote;
using process_support::ReadFile;

// A run of these roads ends well within this.
constexpr int kRunTimeoutSeconds = 300;
// The frame the fixed clock begins the roads' fight on (their `wait fight`
// ends there), and the one by which it runs: the tests' frames are those of
// the fixed clock.
constexpr int kFightFrame = road_writer::kNamedRoadWaitEnds.unpressedFight;
constexpr int kPauseFrame = kFightFrame + scripted_roads::kFightBegunAfter;
// Frames the menu stays open before the player acts on it.
constexpr int kOpenFrames = 300;
// Frames the menu's pages take to answer a press.
constexpr int kPageFrames = 50;

// The number after `prefix` on the n-th (from 0) line that holds it.
std::optional<int> NumberAfter(const std::string& text, const std::string& prefix, int n = 0) {
  size_t at = 0;
  for (int i = 0;; ++i) {
    at = text.find(prefix, at);
    if (at == std::string::npos) return std::nullopt;
    at += prefix.size();
    if (i == n) return std::atoi(text.c_str() + at);
  }
}

struct HashLine {
  std::string sequence;
  std::string hash;
};

class PauseProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("pause_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote((dir_ / "sample").string());
    ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }

  struct Result {
    int exitCode = -1;
    std::string log;
    std::vector<HashLine> hashes;  // by frame
  };

  // The scripted road to the fight on the fixed clock with the debug log, a
  // fresh user folder, then `presses` (by their frames on the fixed clock,
  // in order), closed at `closeFrame`; `window` holds the environment of a
  // run drawn by the GPU plug-in on an X server. The presses from the
  // fight's start on, and the close, count from its wait.
  Result Run(const std::string& presses, int closeFrame, const std::vector<std::string>& window = {}) {
    std::string script = FightScript(presses);
    scripted_roads::AppendCloseAfterWait(&script, closeFrame - kFightFrame);
    return RunScript(script, window);
  }

  // The road to the fight, then `presses` (by the fixed clock's frames)
  // counted from the fight's start (no close).
  static std::string FightScript(const std::string& presses) {
    std::string script = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendMatchMenuPresses(&script);
    bool fight = false;
    for (const std::string& line : scripted_roads::ScriptLines(presses)) {
      if (line.empty()) continue;
      if (!fight && std::stoi(line) >= kFightFrame) {
        scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
        fight = true;
      }
      script += (fight ? scripted_roads::EntryCountedFrom(line, kFightFrame) : line) + "\n";
    }
    if (!fight) scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
    return script;
  }

  Result RunScript(const std::string& script, const std::vector<std::string>& window = {}) {
    const fs::path scriptFile = dir_ / "script.txt";
    const fs::path log = dir_ / "game.log";
    const fs::path hashes = dir_ / "hashes.txt";
    const fs::path users = dir_ / "users";
    const fs::path errors = dir_ / "stderr.txt";
    std::ofstream(scriptFile) << script;
    fs::remove(log);
    fs::remove(hashes);
    fs::remove_all(users);
    std::string environment = window.empty() ? "SDL_VIDEODRIVER=offscreen" : "SDL_VIDEODRIVER=x11";
    for (const std::string& e : window) environment += " " + Quote(e);
    const std::string plugin = window.empty() ? "" : "xenos";
    const std::string command =
        "env " + environment + " SDL_AUDIODRIVER=dummy " +
        Quote(std::string(zorn::xapi::kPadScriptVariable) + "=" + scriptFile.string()) + " " +
        Quote(std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue)) +
        " " + Quote(std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string()) + " timeout " +
        std::to_string(kRunTimeoutSeconds) + " " + Quote(process_support::GameProgram()) +
        " --gpu_plugin=" + plugin +
        " --log_level=debug --game_data_root=" + Quote((dir_ / "sample").string()) +
        " --user_data_root=" + Quote(users.string()) + " --log_file=" + Quote(log.string()) +
        " </dev/null >/dev/null 2>" + Quote(errors.string());
    const int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadFile(log);
    // The program's own leak check: a report fails the run, whatever its exit code.
    const std::string errorText = ReadFile(errors);
    EXPECT_EQ(errorText.find("LeakSanitizer"), std::string::npos) << "the run leaked:\n" << errorText;
    for (const std::string& line : Lines(ReadFile(hashes))) {
      std::istringstream in(line);
      std::string frame;
      HashLine h;
      in >> frame >> h.sequence >> h.hash;
      r.hashes.push_back(h);
    }
    return r;
  }

  static std::string Press(int frame, const char* button) {
    return fmt::format("{} 0 {}\n{} 0\n", frame, button, frame + scripted_roads::kPressHoldFrames);
  }

  // The frames from `from` on whose hash is the one of frame `from`: the
  // fight's state, round clock included, stood still that long.
  static int StillFrames(const Result& r, int from) {
    int n = 0;
    while (size_t(from + n + 1) < r.hashes.size() &&
           r.hashes[size_t(from + n + 1)].hash == r.hashes[size_t(from)].hash)
      ++n;
    return n;
  }

  fs::path dir_;
};

constexpr char kOpened[] = LOGLINE_PAUSE_OPENED_AT(0);
constexpr char kResumed[] = LOGLINE_PAUSE_RESUMED_AT;

// START in the fight opens the pause menu: the fight stands, its round clock
// with it, until B resumes it; the clock then runs on, and a second START
// pauses it again at the later clock.
TEST_F(PauseProcessTest, StartPausesTheFightAndItsClockUntilBResumesIt) {
  const int resume = kPauseFrame + kOpenFrames;
  const int second = resume + 200;
  const Result r = Run(Press(kPauseFrame, "START") + Press(resume, "B") + Press(second, "START") +
                           Press(second + kPageFrames, "B"),
                       second + 2 * kPageFrames);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  ASSERT_GT(r.hashes.size(), size_t(second));
  for (int frame : {kPauseFrame, resume, second})
    EXPECT_EQ(r.hashes[size_t(frame)].sequence, "FightScene") << frame;
  EXPECT_NE(r.log.find(LOGLINE_IN_GAME_DRAWS(the pause menu, 6)), std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log, kOpened), 2u) << r.log;
  EXPECT_EQ(CountOf(r.log, kResumed), 2u) << r.log;
  const std::optional<int> opened = NumberAfter(r.log, kOpened);
  const std::optional<int> resumed = NumberAfter(r.log, kResumed);
  const std::optional<int> openedAgain = NumberAfter(r.log, kOpened, 1);
  ASSERT_TRUE(opened && resumed && openedAgain) << r.log;
  // The fight had run for a while when START came.
  EXPECT_GT(*opened, 0);
  EXPECT_EQ(*resumed, *opened);
  // From the press on, nothing of the fight moves until B is taken: the
  // frames' hashes (the round clock among what they cover) are the same.
  const int still = StillFrames(r, kPauseFrame);
  EXPECT_GE(still, kOpenFrames) << "the fight moved at frame " << kPauseFrame + still + 1;
  EXPECT_LT(still, kOpenFrames + kPageFrames);
  // After the resume the clock runs with the fight's frames: it counts the
  // frames between the two pauses that moved.
  const int ranFrom = kPauseFrame + still + 1;
  EXPECT_NE(r.hashes[size_t(ranFrom)].hash, r.hashes[size_t(kPauseFrame)].hash);
  const int ran = second - ranFrom;
  EXPECT_GE(*openedAgain - *opened, ran - 2);
  EXPECT_LE(*openedAgain - *opened, ran + 2);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// The menu's exits: its second row (quit, confirmed in its message box)
// and its last row (quit to the menu): the fight is left, the match runs to
// its end and the front end comes back to the step the end of a whole match
// comes back to, where the player starts the next match.
TEST_F(PauseProcessTest, ARowThatQuitsTheMatchBringsTheFrontEndBackForTheNextMatch) {
  struct Case {
    const char* row;
    const char* button;  // from the first row to the quitting one
    int exit;            // the in-game flow's exit state
  };
  const Case cases[] = {{"quit", "DOWN", 9}, {"quit to the menu", "UP", 8}};
  // The next match's presses from the mode menu the front end comes back
  // to (its first press that long after the menu takes presses, once the
  // records step after the match is done), and the close a while into its
  // fight.
  constexpr int kNextMatchFirstPressAfter = 1115;
  constexpr int kNextFightCloseAfter = 369;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const int row = kPauseFrame + kPageFrames;
    std::string script =
        FightScript(Press(kPauseFrame, "START") + Press(row, c.button) + Press(row + kPageFrames, "A") +
                    Press(row + 2 * kPageFrames, "LEFT") + Press(row + 3 * kPageFrames, "A"));
    scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
    scripted_roads::AppendPressesAfterWait(
        &script, scripted_roads::kMatchPresses,
        scripted_roads::kMatchPresses[0].frame - kNextMatchFirstPressAfter);
    scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
    scripted_roads::AppendCloseAfterWait(&script, kNextFightCloseAfter);
    const Result r = RunScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const std::string left = fmt::format(LOGLINE_PAUSE_LEFT_AT_CLOCK({}), c.exit);
    ASSERT_NE(r.log.find(left), std::string::npos) << r.log;
    // The fight was left at once; the match's last steps ran to its end.
    const size_t at = r.log.find(left);
    size_t next = at;
    for (const char* step : {LOGLINE_MATCH_FLOW_STEP(9, 15), LOGLINE_MATCH_FLOW_STEP(17, 0),
                             LOGLINE_FRONT_END_STEP(0), LOGLINE_FRONT_END_STEP(9)}) {
      next = r.log.find(step, next);
      EXPECT_NE(next, std::string::npos) << step << "\n" << r.log;
      if (next == std::string::npos) break;
    }
    // Neither the judges nor the victory came: the match ended at the exit.
    EXPECT_EQ(CountOf(r.log, LOGLINE_MATCH_FLOW_STEP(18, 19)), 0u) << r.log;
    // The front end answered: the next match started and its fight began.
    EXPECT_EQ(CountOf(r.log, LOGLINE_FRONT_END_MATCH_STARTS), 2u) << r.log;
    EXPECT_EQ(CountOf(r.log, LOGLINE_MATCH_FLOW_STEP(8, 9)), 2u) << r.log;
    const int nextFight = process_support::LastWaitEnd(r.log, "fight");
    ASSERT_GE(nextFight, 0) << r.log;
    ASSERT_EQ(r.hashes.size(), size_t(nextFight + kNextFightCloseAfter + 1));
    EXPECT_EQ(r.hashes.back().sequence, "FightScene");
    EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  }
}

// The menu's settings row opens its settings page; B there brings the pause
// menu back, still paused, and B on the menu resumes the fight, whose round
// clock then runs on.
TEST_F(PauseProcessTest, BLeavesTheSettingsPageForThePauseMenuAndBThenResumes) {
  const int row = kPauseFrame + kPageFrames;
  const int page = row + 2 * kPageFrames;
  const int back = page + kOpenFrames / 2;
  const int resume = back + 2 * kPageFrames;
  const int second = resume + 200;
  const int close = second + 2 * kPageFrames;
  const Result r = Run(Press(kPauseFrame, "START") + Press(row, "DOWN") + Press(row + kPageFrames, "DOWN") +
                           Press(page, "A") + Press(back, "B") + Press(resume, "B") + Press(second, "START") +
                           Press(second + kPageFrames, "B"),
                       close);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  ASSERT_EQ(r.hashes.size(), size_t(close + 1));
  EXPECT_EQ(r.hashes.back().sequence, "FightScene");
  // The settings row was taken and its page opened; B left the page (the
  // pause menu came back), and the second B left the pause menu.
  const size_t taken = r.log.find(LOGLINE_PAUSE_MENU_ROW_TAKEN(2, 0));
  ASSERT_NE(taken, std::string::npos) << r.log;
  const size_t pageLeft = r.log.find(LOGLINE_PAUSE_MENU_CANCELLED(2), taken);
  ASSERT_NE(pageLeft, std::string::npos) << r.log;
  const size_t menuLeft = r.log.find(LOGLINE_PAUSE_MENU_CANCELLED(0), pageLeft);
  ASSERT_NE(menuLeft, std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log, kOpened), 2u) << r.log;
  EXPECT_EQ(CountOf(r.log, kResumed), 2u) << r.log;
  EXPECT_GT(r.log.find(kResumed), menuLeft) << r.log;
  const std::optional<int> opened = NumberAfter(r.log, kOpened);
  const std::optional<int> resumed = NumberAfter(r.log, kResumed);
  const std::optional<int> openedAgain = NumberAfter(r.log, kOpened, 1);
  ASSERT_TRUE(opened && resumed && openedAgain) << r.log;
  EXPECT_EQ(*resumed, *opened);
  // The fight stood through the page and the menu until the second B, and
  // its round clock ran again after it: the next pause finds it later by
  // the frames that moved.
  const int still = StillFrames(r, kPauseFrame);
  EXPECT_GE(still, resume - kPauseFrame) << "the fight moved at frame " << kPauseFrame + still + 1;
  EXPECT_LT(still, resume - kPauseFrame + kPageFrames);
  const int ran = second - (kPauseFrame + still + 1);
  EXPECT_GE(*openedAgain - *opened, ran - 2);
  EXPECT_LE(*openedAgain - *opened, ran + 2);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// The share of the pixels of the box (x, y, w, h) whose colour is within a
// few steps of `colour` laid at its alpha over black.
double ShareOfColour(const zorn::testing::RgbaImage& image, int x, int y, int w, int h,
                     const fixtures::SceneColour& colour) {
  const float expected[3] = {colour.r * colour.a * 255.0f, colour.g * colour.a * 255.0f,
                             colour.b * colour.a * 255.0f};
  int match = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const uint8_t* p = &image.pixels[(size_t(row) * image.width + size_t(column)) * 4];
      bool near = true;
      // What shows through the panel adds up to (1 - alpha) of a full step.
      for (int c = 0; c < 3; ++c) near = near && std::abs(float(p[c]) - expected[c]) < 16.0f;
      if (near) ++match;
    }
  }
  return double(match) / double(w * h);
}

// The pause menu reaches the screen: its panel over the standing fight,
// the selected row's highlight, in the pictures of the paused frames, which
// are the same while the menu is open; the frame before the pause shows
// none of it.
TEST_F(PauseProcessTest, ThePauseMenuIsDrawnOverTheStandingFight) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const int before = kPauseFrame - 10;
  const int open = kPauseFrame + kPageFrames * 2;
  const int later = kPauseFrame + kOpenFrames - kPageFrames;
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  const Result r = Run(
      Press(kPauseFrame, "START"), later + 10,
      {"DISPLAY=" + xvfb.display(), std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
       std::string(zorn::xapi::kScreenshotFramesVariable) + "=" +
           fmt::format("{},{},{}", before, open, later)});
  ASSERT_EQ(r.exitCode, 0) << r.log;
  zorn::testing::RgbaImage pictures[3];
  for (int i = 0; i < 3; ++i) {
    const int frame = std::vector<int>{before, open, later}[size_t(i)];
    ASSERT_TRUE(
        zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frame)).string(), &pictures[i]))
        << r.log;
    ASSERT_EQ(pictures[i].pixels.size(), size_t(pictures[i].width) * pictures[i].height * 4);
  }
  EXPECT_EQ(pictures[1].pixels, pictures[2].pixels);
  // The panel's left margin, beside the rows' highlights: before the pause
  // only the ring's apron, of a like blue, shows there.
  const int left = int(sample_data::kSamplePauseLeft), top = int(sample_data::kSamplePauseTop);
  const int rows = int(sample_data::kSampleMenuRowHeight) * 6;
  const double panel = ShareOfColour(pictures[1], left + 2, top + 80, 12, rows, sample_data::looks::kPanel);
  EXPECT_GT(panel, 0.9);
  EXPECT_LT(ShareOfColour(pictures[0], left + 2, top + 80, 12, rows, sample_data::looks::kPanel),
            panel - 0.5);
  // The first row (the selection) lit: the highlight over the panel, seen
  // at its left end before the row's text.
  const fixtures::SceneColour lit{sample_data::looks::kHighlight.r * sample_data::looks::kHighlight.a +
                                      sample_data::looks::kPanel.r * sample_data::looks::kPanel.a *
                                          (1 - sample_data::looks::kHighlight.a),
                                  sample_data::looks::kHighlight.g * sample_data::looks::kHighlight.a +
                                      sample_data::looks::kPanel.g * sample_data::looks::kPanel.a *
                                          (1 - sample_data::looks::kHighlight.a),
                                  sample_data::looks::kHighlight.b * sample_data::looks::kHighlight.a +
                                      sample_data::looks::kPanel.b * sample_data::looks::kPanel.a *
                                          (1 - sample_data::looks::kHighlight.a),
                                  1.0f};
  EXPECT_GT(ShareOfColour(pictures[1], left + 20, top + 84, 40, 30, lit), 0.9);
  EXPECT_LT(
      ShareOfColour(pictures[1], left + 20, top + 84 + int(sample_data::kSampleMenuRowHeight), 40, 30, lit),
      0.1);
  EXPECT_NE(r.log.find(LOGLINE_IN_GAME_DRAWS(the pause menu, 6)), std::string::npos) << r.log;
}

// The mean light of a picture (its pixels' channels averaged, 0..255).
double MeanLight(const zorn::testing::RgbaImage& image) {
  double sum = 0;
  for (size_t at = 0; at + 4 <= image.pixels.size(); at += 4)
    sum += double(image.pixels[at]) + image.pixels[at + 1] + image.pixels[at + 2];
  return image.pixels.empty() ? 0.0 : sum / (3.0 * double(image.pixels.size() / 4));
}

// A quit from the pause menu saves the game, and the save's last notice,
// "THE GAME WAS SAVED.", fades in, shows and fades out once: from then on
// the picture only grows lighter as the mode menu comes (tools/roads/
// pause_fight.txt, its second pause quitting with YES). A notice that came
// back after its fade (and went again) would make a picture darker than
// the one before it after the pictures had begun to grow lighter again.
TEST_F(PauseProcessTest, TheSavedNoticeAfterAQuitFadesOutOnceBeforeTheMenu) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const std::string road = ReadFile(fs::path(GORVANE_ROADS_DIR) / "pause_fight.txt");
  // The frames of the notice and of the menu after the quit, from a run
  // without the plug-in (the fixed clock gives the drawn run the same).
  const Result first = RunScript(road);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const size_t quit = first.log.find(LOGLINE_PAUSE_LEFT_AT_CLOCK(8));
  const std::string saved = LOGLINE_REQUEST_HUB_SAYS(1, 30106, THE GAME WAS SAVED.);
  const int notice = process_support::FrameOf(first.log, saved, quit);
  const int menu = process_support::LastWaitEnd(first.log, "mode_menu");
  ASSERT_TRUE(quit != std::string::npos && notice > 0 && menu > notice) << first.log;
  constexpr int kEvery = 2;  // a notice shown again shows for its closing fade, many frames
  std::string frames;
  for (int frame = notice; frame <= menu; frame += kEvery)
    frames += (frames.empty() ? "" : ",") + std::to_string(frame);
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  const Result r = RunScript(road, {"DISPLAY=" + xvfb.display(),
                                    std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
                                    std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames});
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(process_support::FrameOf(r.log, saved, r.log.find(LOGLINE_PAUSE_LEFT_AT_CLOCK(8))), notice);
  // The light of each picture: rising and holding while the notice comes
  // and shows, falling as it fades, rising again as the menu comes.
  constexpr double kStep = 0.5;  // a change of light that counts
  enum { kNoticeIn, kNoticeOut, kMenuIn } phase = kNoticeIn;
  double before = -1, brightest = 0;
  int darkerAfterFade = -1;
  for (int frame = notice; frame <= menu; frame += kEvery) {
    const zorn::testing::RgbaImage image = ShotOf(shots, frame);
    ASSERT_FALSE(image.pixels.empty()) << frame;
    const double light = MeanLight(image);
    brightest = std::max(brightest, light);
    if (before >= 0 && light < before - kStep) {
      if (phase == kNoticeIn) phase = kNoticeOut;
      if (phase == kMenuIn && darkerAfterFade < 0) darkerAfterFade = frame;
    } else if (before >= 0 && light > before + kStep && phase == kNoticeOut) {
      phase = kMenuIn;
    }
    before = light;
  }
  // The pictures held the notice, saw it fade and the menu come.
  EXPECT_EQ(phase, kMenuIn);
  EXPECT_GT(brightest, 2 * kStep);
  EXPECT_EQ(darkerAfterFade, -1) << "the picture grew darker again at frame " << darkerAfterFade
                                 << ": the notice came back after its fade";
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// A run's frames and pictures follow its presses alone, not the host's
// speed: the road into the fight, the match's introduction, its first
// blows and a pause, run again on a slower host (each frame starting late,
// so that the GPU plug-in and the other threads get further in each frame),
// give the same hash on every frame and the same pictures, byte for byte.
TEST_F(PauseProcessTest, ARunOnASlowerHostGivesTheSameFramesAndPictures) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  // From the introduction (its glow over the fighters) into the pause.
  constexpr int kFirst = kPauseFrame - 300, kEvery = 15, kLast = kPauseFrame + 150;
  // Several times slower than an unloaded host runs the scripted frames.
  constexpr int kSlowHostFrameDelay = 4000;
  std::vector<int> frames;
  for (int f = kFirst; f <= kLast; f += kEvery) frames.push_back(f);
  const std::string frameList = fmt::format("{}", fmt::join(frames, ","));
  Result runs[2];
  for (int i = 0; i < 2; ++i) {
    std::vector<std::string> environment = {
        "DISPLAY=" + xvfb.display(),
        std::string(zorn::xapi::kScreenshotDirVariable) + "=" + (dir_ / fmt::format("shots{}", i)).string(),
        std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frameList};
    if (i == 1)
      environment.push_back(std::string(zorn::xapi::kFrameDelayVariable) + "=" +
                            std::to_string(kSlowHostFrameDelay));
    runs[i] = Run(Press(kPauseFrame, "START"), kLast + 10, environment);
    ASSERT_EQ(runs[i].exitCode, 0) << runs[i].log;
    ASSERT_EQ(runs[i].hashes.size(), size_t(kLast + 11)) << runs[i].log;
  }
  EXPECT_NE(runs[1].log.find(fmt::format(LOGLINE_TEST_FRAME_DELAY({}), kSlowHostFrameDelay)),
            std::string::npos)
      << runs[1].log;
  EXPECT_NE(runs[0].log.find(LOGLINE_IN_GAME_DRAWS(the pause menu, 6)), std::string::npos) << runs[0].log;
  for (size_t f = 0; f < runs[0].hashes.size(); ++f) {
    ASSERT_EQ(runs[0].hashes[f].sequence, runs[1].hashes[f].sequence) << "frame " << f;
    ASSERT_EQ(runs[0].hashes[f].hash, runs[1].hashes[f].hash) << "frame " << f;
  }
  for (int frame : frames) {
    zorn::testing::RgbaImage pictures[2];
    for (int i = 0; i < 2; ++i)
      ASSERT_TRUE(zorn::testing::ReadPngFile(
          (dir_ / fmt::format("shots{}", i) / fmt::format("frame-{:06}.png", frame)).string(), &pictures[i]))
          << frame << "\n"
          << runs[i].log;
    EXPECT_EQ(pictures[0].width, pictures[1].width) << frame;
    EXPECT_EQ(pictures[0].height, pictures[1].height) << frame;
    EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels) << "the pictures of frame " << frame << " differ";
  }
}

// The menu's rows in a light text over its panel (an unselected row's
// glyphs), and the quit box as a player meets it: it opens with NO lit,
// LEFT lights YES, and A then quits the match into black, the fight not
// seen again.
TEST_F(PauseProcessTest, TheRowsReadLightAndTheQuitBoxLightsTheButtonATakes) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const int menu = kPauseFrame + kPageFrames, row = menu + kPageFrames, box = row + kPageFrames;
  // The box's highlight pulses, brightest as the box opens and as it moves:
  // the pictures are taken near those peaks.
  const int opened = box + 40, left = opened + kPageFrames, moved = left + 10, take = moved + kPageFrames;
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  const Result r = Run(
      Press(kPauseFrame, "START") + Press(row, "DOWN") + Press(box, "A") + Press(left, "LEFT") +
          Press(take, "A"),
      take + 200,
      {"DISPLAY=" + xvfb.display(), std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
       std::string(zorn::xapi::kScreenshotFramesVariable) + "=" +
           fmt::format("{},{},{},{},{},{},{}", menu, opened, moved, take + 10, take + 20, take + 30,
                       take + 45)});
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // Row 1, not selected: its text's glyphs near white over the dark panel.
  const zorn::testing::RgbaImage rows = ShotOf(shots, menu);
  ASSERT_FALSE(rows.pixels.empty());
  const int left0 = int(sample_data::kSamplePauseLeft), width = int(sample_data::kSamplePauseWidth);
  const int rowHeight = int(sample_data::kSampleMenuRowHeight);
  const int rowTop = int(sample_data::kSamplePauseTop) + 80 + rowHeight;
  const auto light = [](int red, int green, int blue) { return red > 200 && green > 200 && blue > 200; };
  EXPECT_GT(PixelsIn(rows, left0 + 40, rowTop, width - 80, rowHeight - 4, light), 200);
  // The box's buttons: the lit one's highlight is drawn in the selected
  // look, the other in the unselected one, which is half as strong: the
  // lit one is by far the more golden (red over blue) of the two.
  const auto warmth = [](const zorn::testing::RgbaImage& image, int k) {
    long sum = 0;
    const int x = 540 + 200 * k - 70, y = 470 - 14;
    for (int row = y; row < y + 28; ++row) {
      for (int column = x; column < x + 140; ++column) {
        const uint8_t* p = &image.pixels[(size_t(row) * image.width + size_t(column)) * 4];
        sum += int(p[0]) - int(p[2]);
      }
    }
    return int(sum / (140 * 28));
  };
  const zorn::testing::RgbaImage atOpen = ShotOf(shots, opened), afterLeft = ShotOf(shots, moved);
  ASSERT_FALSE(atOpen.pixels.empty() || afterLeft.pixels.empty());
  EXPECT_GT(warmth(atOpen, 1), 2 * std::max(warmth(atOpen, 0), 10)) << "NO is not lit as the box opens";
  EXPECT_GT(warmth(afterLeft, 0), 2 * std::max(warmth(afterLeft, 1), 10)) << "YES is not lit after LEFT";
  // A on the lit YES: the match is quit.
  EXPECT_NE(r.log.find(LOGLINE_PAUSE_MENU_ROW_TAKEN(0, 1)), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_PAUSE_LEFT_BY(9)), std::string::npos) << r.log;
  // From the YES on the screen stays black until the front end: the
  // fight's picture does not come back as the box closes.
  const auto lit = [](int red, int green, int blue) { return red + green + blue > 90; };
  for (int frame : {take + 10, take + 20, take + 30, take + 45}) {
    const zorn::testing::RgbaImage after = ShotOf(shots, frame);
    ASSERT_FALSE(after.pixels.empty()) << frame;
    EXPECT_LT(PixelsIn(after, 0, 0, int(after.width), int(after.height), lit),
              after.width * after.height / 200)
        << "a picture after the quit at frame " << frame;
  }
}

// The menu's achievements row (the cursor passes over the records row the
// offline player has not) opens the console's achievements screen over the
// game; B closes it and the pause menu is back on that row, where B resumes
// the fight.
TEST_F(PauseProcessTest, TheAchievementsRowOpensTheConsolesScreenUntilBClosesIt) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  int at = kPauseFrame;
  std::string presses = Press(at, "START");
  for (int k = 0; k < 3; ++k) presses += Press(at += kPageFrames, "DOWN");
  presses += Press(at += kPageFrames, "A");
  const int shown = at + kPageFrames, back = shown + kPageFrames, resume = back + 2 * kPageFrames;
  presses += Press(back, "B") + Press(resume, "B");
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  const Result r = Run(
      presses, resume + kPageFrames,
      {"DISPLAY=" + xvfb.display(), std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
       std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + std::to_string(shown)});
  ASSERT_EQ(r.exitCode, 0) << r.log;
  process_support::ExpectInOrder(
      r.log,
      {LOGLINE_PAUSE_MENU_ROW_TAKEN(4, 0), LOGLINE_SYSTEM_SCREEN_OPENED, "XamShowAchievementsUI for user 0",
       LOGLINE_SYSTEM_SCREEN_CLOSED, "XamShowAchievementsUI by the player", LOGLINE_PAUSE_MENU_CANCELLED(4),
       LOGLINE_PAUSE_MENU_CANCELLED(0), kResumed});
  // The screen's window, opaque in the overlay's dark look, over the middle
  // of the picture.
  const zorn::testing::RgbaImage image = ShotOf(shots, shown);
  ASSERT_FALSE(image.pixels.empty());
  const auto windowBackground = [](int red, int green, int blue) {
    return std::abs(red - 15) <= 6 && std::abs(green - 15) <= 6 && std::abs(blue - 15) <= 6;
  };
  EXPECT_GT(PixelsIn(image, 440, 260, 400, 200, windowBackground), 400 * 200 / 2);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

// A pad unplugged in the fight opens the pause menu for its player; the
// fight stands until the pad is back and B resumes it.
TEST_F(PauseProcessTest, AnUnpluggedPadPausesTheFightUntilItIsBackAndResumes) {
  const int back = kPauseFrame + kOpenFrames / 2;
  const int resume = kPauseFrame + kOpenFrames;
  const Result r =
      Run(fmt::format("{} 0 off\n{} 0\n", kPauseFrame, back) + Press(resume, "B"), resume + 2 * kPageFrames);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_CONTROLLER_ANSWERS_NO_MORE(0)), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, kOpened), 1u) << r.log;
  const std::optional<int> opened = NumberAfter(r.log, kOpened);
  const std::optional<int> resumed = NumberAfter(r.log, kResumed);
  ASSERT_TRUE(opened && resumed) << r.log;
  EXPECT_EQ(*resumed, *opened);
  const int still = StillFrames(r, kPauseFrame);
  EXPECT_GE(still, kOpenFrames) << "the fight moved at frame " << kPauseFrame + still + 1;
  EXPECT_LT(still, kOpenFrames + kPageFrames);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

}  // namespace
