// The match session from the front end, through the program drawn by the
// GPU plug-in on a private X server: the mode menu's last entry restarts
// the game, the restarted game's title leads through its start-up to the
// routine the game data's routine table names for that restart, and the
// match session (the id-22 sequence) sets itself up and draws its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/camera/match_camera_data.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/png_file.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutSeconds = 600;
// The session's presses count from its fight's start in the restarted
// game (the road's last wait); the pictures' frames, chosen before a run,
// from where the fixed clock ends that wait.
constexpr int SessionFixedFrame(int after) { return scripted_roads::kSessionFightFixedFrame + after; }
// The restarted game has set the session up and shows its fight by this
// frame.
constexpr int kSessionShotFrame = SessionFixedFrame(665);
// Frames between the session's presses and before the close: the menu's
// page has opened, and the session has ended, well within them.
constexpr int kMenuPressGap = 200;

class MatchSessionProcessTest : public process_support::GameRunFixture {
 protected:
  MatchSessionProcessTest() : GameRunFixture("match_session") {}
  // The run of road.txt on the display, with pictures of the frames given.
  process_support::RunResult RunRoadWithShots(const std::string& display, const std::vector<int>& frames) {
    std::string list;
    for (const int f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
    return process_support::RunGame(ScreenRunOf(dir_ / "road.txt", display, kRunTimeoutSeconds, list));
  }
};

// The restarted game's wait for the session's fight ended where the
// pictures' frames count from.
void ExpectTheSessionsFightWhereThePicturesCount(const std::string& log) {
  EXPECT_EQ(process_support::LastWaitEnd(log, "fight"), scripted_roads::kSessionFightFixedFrame) << log;
}

// The exhibition road without its close, then `presses` counted from the
// session's fight's start and the close `closeAfter` frames after it.
template <size_t N>
std::string SessionRoadWith(const scripted_roads::ScriptPress (&presses)[N], int closeAfter) {
  const std::string road = scripted_roads::ExhibitionSessionRoad();
  EXPECT_EQ(road.compare(road.size() - 6, 6, "close\n"), 0) << road;
  std::string script = scripted_roads::WithoutClose(road);
  scripted_roads::AppendPressesAfterWait(&script, presses);
  scripted_roads::AppendCloseAfterWait(&script, closeAfter);
  return script;
}

// A screenshot's pixels, RGBA.
std::vector<uint8_t> Screenshot(const fs::path& shots, int frame) {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  char file[32];
  std::snprintf(file, sizeof file, "frame-%06d.png", frame);
  EXPECT_TRUE(zorn::ReadPngRgba((shots / file).string(), &width, &height, &rgba)) << file;
  return rgba;
}

// Pixels of the fighters' skin under any light: the sample's skin colour
// scaled, its channels in the colour's ratios within a tolerance.
size_t SkinPixels(const std::vector<uint8_t>& rgba) {
  constexpr float kRatioTolerance = 0.06f;
  constexpr int kDarkest = 40;
  const float* skin = sample_data::kSampleSkinColour;
  const float green = skin[1] / skin[0], blue = skin[2] / skin[0];
  size_t n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const float r = rgba[i];
    if (r < kDarkest) continue;
    if (std::abs(rgba[i + 1] / r - green) < kRatioTolerance &&
        std::abs(rgba[i + 2] / r - blue) < kRatioTolerance)
      ++n;
  }
  return n;
}

// Pixels of the frame's most common colour other than black (a panel).
size_t LargestNonBlackColour(const std::vector<uint8_t>& rgba) {
  std::map<uint32_t, size_t> colours;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const uint32_t c = uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
    if (c != 0) ++colours[c];
  }
  size_t largest = 0;
  for (const auto& [colour, n] : colours) largest = std::max(largest, n);
  return largest;
}

// Light pixels (every channel near full): the sample font's texts, which
// no panel or picture of the front end comes near.
size_t LightPixels(const std::vector<uint8_t>& rgba) {
  constexpr int kLight = 224;
  size_t n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] >= kLight && rgba[i + 1] >= kLight && rgba[i + 2] >= kLight) ++n;
  return n;
}

// The leave question's box, with its answers' labels, covers the fight: a
// panel's colour over much of the frame, the labels' light text, and none
// of the fighters' skin.
void ExpectTheLeaveQuestionsBoxCoversTheFight(const std::vector<uint8_t>& box) {
  ASSERT_FALSE(box.empty());
  const size_t pixels = box.size() / 4;
  EXPECT_GT(LargestNonBlackColour(box), pixels / 20);
  EXPECT_GT(LightPixels(box), 0u);
  EXPECT_EQ(SkinPixels(box), 0u);
}

// The exhibition road without its close, then the session's presses: START
// opens the session's menu at the road's close, A on its entry ends the
// session, B backs out of the online choice screen after it and A is
// pressed on the front end's mode menu. The choice screen has opened, and
// settled, well within three gaps after the entry's A, the front end's mode
// menu well within three after B.
constexpr int kOpenAfter = scripted_roads::kSessionPressesAfter;
constexpr int kLeaveAfter = kOpenAfter + kMenuPressGap;
constexpr int kBackAfter = kLeaveAfter + 3 * kMenuPressGap;
constexpr int kAnswerAfter = kBackAfter + 3 * kMenuPressGap;
// The session road's pictures: the fight's own frame before START (which
// shows the fighters the later frames must not), the choice screen before
// B, the mode menu before and after its A.
constexpr int kFightShotFrame = SessionFixedFrame(kOpenAfter - kMenuPressGap);
constexpr int kChoiceShotFrame = SessionFixedFrame(kBackAfter - kMenuPressGap / 2);
constexpr int kMenuShotFrame = SessionFixedFrame(kAnswerAfter - kMenuPressGap / 2);
constexpr int kAnsweredShotFrame = SessionFixedFrame(kAnswerAfter + kMenuPressGap);

// The log is the restarted game's: its start-up passed the launch kind's
// step (the user's kind, once the game's texts were in), its box told of
// the restart, the start-up ended in the routine of a user's relaunch, the transition to the
// match session, which went through its set-up steps; the session's scene
// reaches the screen: no one colour fills the frame.
void ExpectTheExhibitionRestartOpensTheMatchSession(const std::string& log, const fs::path& shots) {
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log, {LOGLINE_ROUTINE_TABLE_READ(5), LOGLINE_SCREEN_TABLE_ENTRY(11), LOGLINE_LAUNCH_STATE_ENDS(1, 3),
            LOGLINE_SCREEN_TABLE_ENTRY(10), "message box opened at frame", LOGLINE_SCREEN_TABLE_ENTRY(8),
            LOGLINE_ROUTINE_TABLE_RUNS(1, 4), LOGLINE_MATCH_SESSION_SETUP_STEP(0),
            LOGLINE_MATCH_SESSION_SETUP_STEP(2), LOGLINE_MATCH_SESSION_SETUP_STEP(4),
            LOGLINE_MATCH_FLOW_STEP(1, 2)}));
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_SESSION_SETUP_STEP(4)), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_ROUTINE_TABLE_LAUNCH_KIND), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_LAUNCH_STATE_START), 1u);
  EXPECT_EQ(log.find(LOGLINE_LOG_ERROR " " LOGLINE_ROUTINE_TABLE_START), std::string::npos) << log;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  char file[32];
  std::snprintf(file, sizeof file, "frame-%06d.png", kSessionShotFrame);
  ASSERT_TRUE(zorn::ReadPngRgba((shots / file).string(), &width, &height, &rgba)) << log;
  std::map<uint32_t, size_t> colours;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    ++colours[uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]];
  size_t largest = 0;
  for (const auto& [colour, n] : colours) largest = std::max(largest, n);
  const size_t pixels = size_t(width) * height;
  ASSERT_GT(pixels, 0u);
  EXPECT_LT(largest, pixels * 9 / 10) << colours.size() << " colours";
  EXPECT_GT(colours.size(), 16u);
}

// The restarted game's session answers the pad through the sample's menu:
// START opens the menu's first page (the fight is held), A on its entry
// ends the session with its exit code through every end phase, and the
// menu hands over to the next sequence.
void ExpectTheSessionMenuOpensAndItsEntryEndsTheSession(const std::string& log) {
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log,
      {LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_IN_GAME_HOLD_NOTICE, LOGLINE_MATCH_SESSION_END_PHASE(0),
       LOGLINE_MATCH_SESSION_END_PHASE(3), LOGLINE_MATCH_FLOW_STEP(9, 15), LOGLINE_MATCH_SESSION_END_PHASE(7),
       LOGLINE_MATCH_SETUP_RELEASED, LOGLINE_MATCH_MENU_ENDS(2)}));
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_ENDS_START), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_SESSION_END_PHASE(7)), 1u);
}

// The front end's mode menu, back after the online choice screen, is up
// before the picture of frame `before` and answers the last press, A,
// before that of `after`: the screen changes.
void ExpectTheModeMenuAnswersTheLastPress(const std::string& log, const fs::path& shots, int before,
                                          int after) {
  const size_t menuAt = log.find(LOGLINE_FRONT_END_STEP(9), log.find(LOGLINE_ONLINE_SCREEN_IN_STATE(2, 5)));
  ASSERT_NE(menuAt, std::string::npos);
  const size_t frameAt = log.find(LOGLINE_FRAME_NOTE, menuAt);
  ASSERT_NE(frameAt, std::string::npos);
  EXPECT_LT(std::stoi(log.substr(frameAt + std::strlen(LOGLINE_FRAME_NOTE))), before) << log;
  const std::vector<uint8_t> menu = Screenshot(shots, before);
  const std::vector<uint8_t> answered = Screenshot(shots, after);
  ASSERT_FALSE(menu.empty());
  ASSERT_EQ(menu.size(), answered.size());
  size_t changed = 0;
  for (size_t i = 0; i + 3 < menu.size(); i += 4)
    if (menu[i] != answered[i] || menu[i + 1] != answered[i + 1] || menu[i + 2] != answered[i + 2]) ++changed;
  EXPECT_GT(changed, menu.size() / 4 / 100) << "the front end's menu did not answer A";
}

// After the session the menu's exit hands over to the online choice screen,
// on a game manager brought up again; B there backs out to the front end,
// whose mode menu answers the next press (the screen changes).
void ExpectAfterTheSessionBBacksOutToTheFrontEndWhichAnswers(const std::string& log, const fs::path& shots) {
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log, {LOGLINE_MATCH_MENU_ENDS(2), LOGLINE_ONLINE_SCREEN_OPENED(2), LOGLINE_ONLINE_SCREEN_IN_STATE(2, 2),
            LOGLINE_ONLINE_SCREEN_IN_STATE(2, 4), LOGLINE_ONLINE_SCREEN_IN_STATE(2, 5),
            LOGLINE_FRONT_END_STEP(0), LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9)}));
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_ONLINE_SCREEN_OPENED(2)), 1u);
  ExpectTheModeMenuAnswersTheLastPress(log, shots, kMenuShotFrame, kAnsweredShotFrame);
}

// What the screens after the session draw: the online choice screen its
// status box and none of the session's fighters, the front end's mode menu
// (after B) its texts and no fighters either.
void ExpectAfterTheSessionTheScreensDrawTheirOwnPartsAndNoFighters(const std::string& log,
                                                                   const fs::path& shots) {
  ASSERT_NO_FATAL_FAILURE(
      process_support::ExpectInOrder(log, {LOGLINE_MATCH_MENU_ENDS(2), LOGLINE_ONLINE_SCREEN_OPENED(2),
                                           LOGLINE_ONLINE_SCREEN_IN_STATE(2, 5), LOGLINE_FRONT_END_STEP(9)}));
  const std::vector<uint8_t> fought = Screenshot(shots, kFightShotFrame);
  const std::vector<uint8_t> chosen = Screenshot(shots, kChoiceShotFrame);
  const std::vector<uint8_t> menued = Screenshot(shots, kMenuShotFrame);
  ASSERT_FALSE(fought.empty());
  ASSERT_EQ(chosen.size(), fought.size());
  ASSERT_EQ(menued.size(), fought.size());
  const size_t pixels = fought.size() / 4;
  // The check sees the fighters where they are drawn.
  EXPECT_GT(SkinPixels(fought), pixels / 1000);
  EXPECT_EQ(SkinPixels(chosen), 0u);
  EXPECT_EQ(SkinPixels(menued), 0u);
  // The status box: a panel of one colour over a good part of the frame.
  EXPECT_GT(LargestNonBlackColour(chosen), pixels / 20);
  // The mode menu's labels, title and caption.
  EXPECT_GT(LightPixels(menued), pixels / 200);
}

// The exhibition restart's session, ended by its menu's entry, then the
// screens after it: one run of the road, for the checks of each of its
// stops.
// The session's match opens on the staged intro: its fixed shot is on
// screen before the flow's scene-fade step ends, holds its frames, and is
// handed back before the introduction's first fighter is introduced.
TEST_F(MatchSessionProcessTest, TheSessionsMatchOpensOnTheIntrosFixedShot) {
  const process_support::RunResult r = RunScript(scripted_roads::ExhibitionSessionRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  ExpectTheSessionsFightWhereThePicturesCount(r.log);
  const size_t restarted = r.log.rfind(LOGLINE_MATCH_FLOW_STEP(1, 2));
  ASSERT_NE(restarted, std::string::npos) << r.log;
  process_support::ExpectInOrder(
      r.log.substr(restarted),
      {LOGLINE_INTRO_FIXED_SHOT_STARTS, LOGLINE_MATCH_FLOW_STEP(5, 6), LOGLINE_INTRO_FIXED_SHOT_ENDS,
       LOGLINE_MATCH_FLOW_STEP(6, 7), LOGLINE_MATCH_FLOW_STEP(8, 9)});
  EXPECT_EQ(process_support::CountOf(r.log.substr(restarted), LOGLINE_INTRO_FIXED_SHOT_STARTS), 1u);
  EXPECT_EQ(process_support::FrameOf(r.log, LOGLINE_INTRO_FIXED_SHOT_ENDS, restarted) -
                process_support::FrameOf(r.log, LOGLINE_INTRO_FIXED_SHOT_STARTS, restarted),
            kFixedShotFrames + 1);
}

TEST_F(MatchSessionProcessTest, TheRestartsSessionEndsByItsMenuAndTheScreensAfterItAnswerAndDrawTheirOwn) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const scripted_roads::ScriptPress presses[] = {
      {kOpenAfter, "START"}, {kLeaveAfter, "A"}, {kBackAfter, "B"}, {kAnswerAfter, "A"}};
  std::ofstream(dir_ / "road.txt") << SessionRoadWith(presses, kAnswerAfter + 2 * kMenuPressGap);

  const fs::path shots = Shots();
  std::string frames;
  for (int frame : {kSessionShotFrame, kFightShotFrame, kChoiceShotFrame, kMenuShotFrame, kAnsweredShotFrame})
    frames += (frames.empty() ? "" : ",") + std::to_string(frame);
  const process_support::GameRun run =
      ScreenRunOf(dir_ / "road.txt", xvfb.display(), kRunTimeoutSeconds, frames);
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  ExpectTheSessionsFightWhereThePicturesCount(result.log);
  {
    SCOPED_TRACE("the exhibition restart opens the match session");
    ExpectTheExhibitionRestartOpensTheMatchSession(result.log, shots);
  }
  {
    SCOPED_TRACE("the session menu's entry ends the session");
    ExpectTheSessionMenuOpensAndItsEntryEndsTheSession(result.log);
  }
  {
    SCOPED_TRACE("B backs out to the front end, which answers");
    ExpectAfterTheSessionBBacksOutToTheFrontEndWhichAnswers(result.log, shots);
  }
  {
    SCOPED_TRACE("the screens after the session draw their own parts");
    ExpectAfterTheSessionTheScreensDrawTheirOwnPartsAndNoFighters(result.log, shots);
  }
}

// The session's menu road: BACK in the fight asks whether to leave, in a
// box with its two answers; B answers no and the fight goes on; START opens
// the menu's page, B backs out of it to the fight, START opens it again and
// A on the page's entry ends the session.
TEST_F(MatchSessionProcessTest, TheLeaveQuestionIsAnsweredNoAndTheMenuIsLeftAndTakenAgain) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  std::ofstream(dir_ / "road.txt") << scripted_roads::SessionMenuRoad();
  const int asked =
      SessionFixedFrame(scripted_roads::kSessionMenuPresses[0].frame + scripted_roads::kSessionMenuGap / 4);
  const int answered =
      SessionFixedFrame(scripted_roads::kSessionMenuPresses[1].frame + scripted_roads::kSessionMenuGap / 2);

  const fs::path shots = Shots();
  const process_support::GameRun run = ScreenRunOf(dir_ / "road.txt", xvfb.display(), kRunTimeoutSeconds,
                                                   std::to_string(asked) + "," + std::to_string(answered));
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string& log = result.log;
  ExpectTheSessionsFightWhereThePicturesCount(log);
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log, {LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_REQUEST_HUB_TEXT(2, 24999),
            LOGLINE_MATCH_MENU_LEAVE_ANSWERED(no), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0),
            LOGLINE_MATCH_MENU_BACK(0, -1), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0),
            LOGLINE_MATCH_MENU_SELECTION_TAKEN(1500, 0), LOGLINE_MATCH_SESSION_END_PHASE(7),
            LOGLINE_MATCH_MENU_ENDS(2)}));
  // One question, answered once; the page was left once and opened twice.
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_REQUEST_HUB_TEXT(2, 24999)), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_LEAVE_ANSWERED_START), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_BACK_START), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_SELECTION(1)), 2u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_ENDS_START), 1u);

  // The question's box is drawn; after the answer the fight's fighters are
  // back on the screen.
  const std::vector<uint8_t> box = Screenshot(shots, asked);
  const std::vector<uint8_t> fight = Screenshot(shots, answered);
  ASSERT_NO_FATAL_FAILURE(ExpectTheLeaveQuestionsBoxCoversTheFight(box));
  ASSERT_EQ(box.size(), fight.size());
  EXPECT_GT(SkinPixels(fight), box.size() / 4 / 1000);
}

// START opens the menu's page and B backs out of it to the fight; BACK then
// asks whether to leave, in its box, B answers no, and the menu answers
// START again: the page opens and A on its entry ends the session.
TEST_F(MatchSessionProcessTest, AfterThePageIsLeftTheLeaveQuestionIsAskedAndTheMenuAnswersAgain) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const int gap = scripted_roads::kSessionMenuGap;
  const int first = scripted_roads::kSessionPressesAfter;
  const scripted_roads::ScriptPress presses[] = {{first, "START"},           {first + gap, "B"},
                                                 {first + 2 * gap, "BACK"},  {first + 3 * gap, "B"},
                                                 {first + 4 * gap, "START"}, {first + 5 * gap, "A"}};
  std::ofstream(dir_ / "road.txt") << SessionRoadWith(presses, first + 7 * gap);
  const int asked = SessionFixedFrame(presses[2].frame + gap / 4);

  const fs::path shots = Shots();
  const process_support::GameRun run =
      ScreenRunOf(dir_ / "road.txt", xvfb.display(), kRunTimeoutSeconds, std::to_string(asked));
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string& log = result.log;
  ExpectTheSessionsFightWhereThePicturesCount(log);
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log, {LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0),
            LOGLINE_MATCH_MENU_BACK(0, -1), LOGLINE_REQUEST_HUB_TEXT(2, 24999),
            LOGLINE_MATCH_MENU_LEAVE_ANSWERED(no), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0),
            LOGLINE_MATCH_MENU_SELECTION_TAKEN(1500, 0), LOGLINE_MATCH_SESSION_END_PHASE(7),
            LOGLINE_MATCH_MENU_ENDS(2)}));
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_REQUEST_HUB_TEXT(2, 24999)), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_LEAVE_ANSWERED_START), 1u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_SELECTION(1)), 2u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_ENDS_START), 1u);

  ExpectTheLeaveQuestionsBoxCoversTheFight(Screenshot(shots, asked));
}

// A player without an online identity is signed in locally only and holds
// none of the online privileges: after the session the choice screen's
// online choice refuses A with its notice instead of opening the entry
// search, B closes the notice, B backs out to the front end, whose mode
// menu answers the next press.
TEST_F(MatchSessionProcessTest, WithoutAnOnlineIdentityTheOnlineChoiceRefusesAndBComesBack) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const int open = scripted_roads::kSessionPressesAfter;
  const int leave = open + kMenuPressGap;
  const int choose = leave + 3 * kMenuPressGap;
  const int dismiss = choose + kMenuPressGap;
  const int back = dismiss + kMenuPressGap;
  const int answer = back + 3 * kMenuPressGap;
  const int notice = SessionFixedFrame(choose + kMenuPressGap / 2);
  const int before = SessionFixedFrame(answer - kMenuPressGap / 2);
  const int after = SessionFixedFrame(answer + kMenuPressGap);
  const scripted_roads::ScriptPress presses[] = {{open, "START"}, {leave, "A"}, {choose, "A"},
                                                 {dismiss, "B"},  {back, "B"},  {answer, "A"}};
  std::ofstream(dir_ / "road.txt") << SessionRoadWith(presses, answer + 2 * kMenuPressGap);

  const fs::path shots = Shots();
  const process_support::GameRun run =
      ScreenRunOf(dir_ / "road.txt", xvfb.display(), kRunTimeoutSeconds,
                  std::to_string(notice) + "," + std::to_string(before) + "," + std::to_string(after));
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string& log = result.log;
  ExpectTheSessionsFightWhereThePicturesCount(log);
  // The choice's notice (the service step and its end), then the way back.
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log,
      {LOGLINE_MATCH_MENU_ENDS(2), LOGLINE_ONLINE_SCREEN_OPENED(2), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 11),
       LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10), LOGLINE_ONLINE_SCREEN_IN_STATE(2, 4),
       LOGLINE_ONLINE_SCREEN_IN_STATE(2, 5), LOGLINE_FRONT_END_STEP(9)}));
  EXPECT_EQ(log.find(LOGLINE_ONLINE_SCREEN_OPENED(3)), std::string::npos) << log;
  // The notice is drawn: its text over its box.
  const std::vector<uint8_t> noticed = Screenshot(shots, notice);
  ASSERT_FALSE(noticed.empty());
  EXPECT_GT(LightPixels(noticed), 0u);
  EXPECT_GT(LargestNonBlackColour(noticed), noticed.size() / 4 / 20);
  ExpectTheModeMenuAnswersTheLastPress(log, shots, before, after);
}

// The session menu page's further entries: its second entry closes the
// fight's operation and its third stores the record values; each takes the
// fighters out of play and places them again (the ten frames' count, then
// the computer's fighter's controller task), after which the page comes
// back on the entry taken and the fighters are on the screen again. The
// values' store has no record operation to wait for and stores none. The
// page's first entry then ends the session as before.
TEST_F(MatchSessionProcessTest, TheMenuPagesFurtherEntriesPlaceTheFightersAgainAndTheSessionGoesOn) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  std::ofstream(dir_ / "road.txt") << scripted_roads::SessionMenuEntriesRoad();
  // The fight before the page opens, and the page back after each entry's
  // placement (before the next press).
  const int fight =
      SessionFixedFrame(scripted_roads::kSessionEntriesFirst - scripted_roads::kSessionEntriesGap / 2);
  const int placed =
      SessionFixedFrame(scripted_roads::kSessionEntriesSecond - scripted_roads::kSessionEntriesGap / 2);
  const int stored =
      SessionFixedFrame(scripted_roads::kSessionEntriesLast - scripted_roads::kSessionEntriesGap / 2);

  const process_support::RunResult result = RunRoadWithShots(xvfb.display(), {fight, placed, stored});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string& log = result.log;
  EXPECT_EQ(log.find(LOGLINE_LOG_ERROR), std::string::npos) << log;
  ExpectTheSessionsFightWhereThePicturesCount(log);
  const std::string closeEntry = LOGLINE_MATCH_MENU_SELECTION_START +
                                 std::to_string(sample_data::kSampleMenuPlaceAgainId) +
                                 LOGLINE_MATCH_MENU_SELECTION_TAKEN_END(0);
  const std::string storeEntry = LOGLINE_MATCH_MENU_SELECTION_START +
                                 std::to_string(sample_data::kSampleMenuStoreValuesId) +
                                 LOGLINE_MATCH_MENU_SELECTION_TAKEN_END(0);
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log, {LOGLINE_MATCH_SESSION_SETUP_STEP(4), LOGLINE_MATCH_MENU_SELECTION_TAKEN(1, 0), closeEntry,
            LOGLINE_MATCH_MENU_OPERATION_CLOSED, LOGLINE_MATCH_SCENE_FIGHTERS_OUT,
            LOGLINE_MATCH_SCENE_PLACEMENT_STEP(1, 2), LOGLINE_MATCH_SCENE_PLACEMENT_STEP(2, 9),
            LOGLINE_MATCH_SCENE_PLACEMENT_STEP(9, 8), LOGLINE_MATCH_SCENE_PLACEMENT_STEP(8, 11),
            LOGLINE_MATCH_MENU_BACK(1, 0), LOGLINE_MATCH_MENU_CLOSE_ENDS_PLACED, storeEntry,
            LOGLINE_MATCH_SCENE_FIGHTERS_OUT,
            LOGLINE_MATCH_MENU_RECORD_VALUES(A) " " LOGLINE_MATCH_MENU_NOT_STORED,
            LOGLINE_MATCH_SCENE_PLACEMENT_STEP(8, 11), LOGLINE_MATCH_MENU_BACK(1, 0),
            LOGLINE_MATCH_MENU_STORE_ENDS_PLACED, LOGLINE_MATCH_MENU_SELECTION_TAKEN(1500, 0),
            LOGLINE_MATCH_MENU_ENDS(2)}));
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_SCENE_FIGHTERS_OUT), 2u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_SCENE_PLACEMENT_STEP(8, 11)), 2u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_RECORD_VALUES(B)), 0u);
  EXPECT_EQ(process_support::CountOf(log, LOGLINE_MATCH_MENU_ENDS_START), 1u);

  // The ten frames' count: step 9 begins and ends eleven frames apart.
  const auto frameOf = [&log](const std::string& line) {
    const size_t at = log.find(line);
    const size_t frame = at == std::string::npos ? at : log.find(LOGLINE_FRAME_NOTE, at);
    return frame == std::string::npos ? -1 : std::stoi(log.substr(frame + std::strlen(LOGLINE_FRAME_NOTE)));
  };
  EXPECT_EQ(
      frameOf(LOGLINE_MATCH_SCENE_PLACEMENT_STEP(9, 8)) - frameOf(LOGLINE_MATCH_SCENE_PLACEMENT_STEP(2, 9)),
      11);

  // The fighters are on the screen in the fight and again after each
  // placement.
  const fs::path shots = Shots();
  const std::vector<uint8_t> fought = Screenshot(shots, fight);
  ASSERT_FALSE(fought.empty());
  const size_t pixels = fought.size() / 4;
  EXPECT_GT(SkinPixels(fought), pixels / 1000);
  for (const int frame : {placed, stored}) {
    const std::vector<uint8_t> shot = Screenshot(shots, frame);
    ASSERT_EQ(shot.size(), fought.size()) << frame;
    EXPECT_GT(SkinPixels(shot), pixels / 1000) << frame;
  }
}

}  // namespace
