// A match's result is kept from the moment the bout is decided: a close at
// any screen from the knock-out to the front end's mode menu (the bell
// after the count, the winner and results screens, the way back to the
// front end, the save's notices, the menu) ends the run with the win in the
// saved game, and the next start loads it. The road is the knock-out's:
// the player wins by a count-out.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::RunResult;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// The second start: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;
// The closes go a few runs side by side.
constexpr int kRunsSideBySide = 4;
// A close this many frames into a screen that shows for longer.
constexpr int kIntoTheScreen = 10;

// The knock-out road closed `closeAfter` frames after its fight began: the
// punches that come before, then A every kMatchPressEvery frames through
// the end screens, as the knock-out road presses them.
std::string KnockOutRoadClosedAfterFight(int closeAfter) {
  using namespace scripted_roads;
  // A punch's release comes before the close.
  std::string script = KnockOutPunchesRoad(std::min(closeAfter - kPressHoldFrames, kKnockOutPunchesEnd));
  if (closeAfter > kKnockOutPunchesEnd) AppendAEveryAfterWait(&script, kKnockOutPunchesEnd);
  AppendCloseAfterWait(&script, closeAfter);
  return script;
}

// A screen of the road and the frame (from the fight's start) a close
// comes at there.
struct ClosePoint {
  std::string screen;
  int afterFight = -1;
};

class CloseAtResultTest : public process_support::GameRunFixture {
 protected:
  CloseAtResultTest() : GameRunFixture("close_at_result") {}

  // One run of `script` on the user folder of `name`, its debug log and
  // hashes beside it.
  process_support::GameRun RunNamed(const std::string& script, const std::string& name) const {
    const fs::path scriptFile = dir_ / (name + ".pad.txt");
    std::ofstream(scriptFile) << script;
    process_support::GameRun run =
        DebugRunOf(scriptFile, dir_ / (name + ".log"), dir_ / (name + "_user"), kRunTimeoutSeconds);
    run.frameHashFile = dir_ / (name + ".hashes.txt");
    run.stderrFile = dir_ / (name + ".stderr.txt");
    return run;
  }

  // The start after a close: the save is loaded (its box answered) and the
  // run closed at the front end.
  RunResult Restart(const std::string& name) const {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendLoadedBoxPress(&script);
    scripted_roads::AppendClose(&script, kRestartCloseFrame);
    process_support::GameRun run = RunNamed(script, name + "_restart");
    run.userData = dir_ / (name + "_user");
    return process_support::RunGame(run);
  }

  // The closed run kept the win: the close let the save finish (it was
  // neither left nor cut off), the saved game holds one win for "Q1" and
  // the next start loads it.
  void ExpectTheWinKept(const std::string& name, const RunResult& closed) const {
    SCOPED_TRACE(name);
    EXPECT_EQ(closed.exitCode, 0) << closed.stderrText;
    const state_records::Records counted =
        state_records::Where(closed.state, state_records::kind::kRecord, "record", "0");
    EXPECT_EQ(counted.size(), 1u) << state_records::Text(closed.state);
    for (const state_records::Record& r : counted) {
      EXPECT_EQ(r.Word("outcome"), "win") << r.Text();
      EXPECT_EQ(r.Int("wins"), 1) << r.Text();
      EXPECT_EQ(r.Int("losses"), 0) << r.Text();
      EXPECT_EQ(r.Int("special"), 0) << r.Text();
    }
    // The last save of the run wrote the win.
    const state_records::Records saved =
        state_records::Where(closed.state, state_records::kind::kSaved, "record", "0");
    EXPECT_FALSE(saved.empty()) << state_records::Text(closed.state);
    if (!saved.empty()) {
      EXPECT_EQ(saved.back().Int("wins"), 1) << saved.back().Text();
      EXPECT_EQ(saved.back().Int("losses"), 0) << saved.back().Text();
    }
    EXPECT_EQ(closed.log.find(LOGLINE_CLOSE_SAVE_LEFT), std::string::npos) << closed.log;
    EXPECT_EQ(closed.log.find(LOGLINE_TITLE_NOT_STOPPED), std::string::npos) << closed.log;
    EXPECT_EQ(closed.log.find(LOGLINE_LOG_ERROR), std::string::npos) << closed.log;
    const std::string image = process_support::SavedGameImage(dir_ / (name + "_user"));
    EXPECT_EQ(process_support::SavedRecordCounter(image, 0), 1);
    EXPECT_EQ(process_support::SavedRecordCounter(image, 1), 0);
    const RunResult second = Restart(name);
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    process_support::ExpectInOrder(second.log,
                                   {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_FRONT_END_STEP(8)}, name);
    EXPECT_EQ(second.log.find(LOGLINE_SAVE_REFUSED), std::string::npos) << second.log;
    EXPECT_EQ(
        process_support::SavedRecordCounter(process_support::SavedGameImage(dir_ / (name + "_user")), 0), 1);
  }
};

// The road once to the mode menu gives each screen's frames; then a run
// closed at each screen (the script's close), and one ended by a SIGTERM on
// the results screen, as a system's shutdown sends it.
TEST_F(CloseAtResultTest, ACloseAtEveryScreenFromTheKnockOutToTheModeMenuKeepsTheWin) {
  std::string road = scripted_roads::KnockOutPunchesRoad();
  scripted_roads::AppendMatchPressesToModeMenu(&road, scripted_roads::kKnockOutPunchesEnd);
  scripted_roads::AppendCloseAfterWait(&road, kIntoTheScreen);
  const RunResult whole = process_support::RunGame(RunNamed(road, "whole"));
  ASSERT_EQ(whole.exitCode, 0) << whole.stderrText;
  const std::string& log = whole.log;
  const int fight = process_support::LastWaitEnd(log, "fight");
  ASSERT_GT(fight, 0) << log;
  using process_support::FrameOf;
  // The frame after the count-out's line: the bell, before the record
  // counts the win as the fight ends.
  const int counted = FrameOf(log, LOGLINE_BOUT_COUNTED_OUT(1));
  const int victory = FrameOf(log, LOGLINE_MATCH_FLOW_STEP(9, 19));
  ASSERT_GT(counted, fight) << log;
  ASSERT_LT(counted, victory) << log;
  // The front end's lines after the match (the naming's come before it).
  const size_t ended = log.find(LOGLINE_MATCH_FLOW_STEP(17, 0));
  const std::vector<ClosePoint> points = {
      {"the knock-out's bell", counted - fight},
      {"the winner screen", victory + kIntoTheScreen - fight},
      {"the results screen", FrameOf(log, LOGLINE_MATCH_FLOW_STEP(19, 20)) + kIntoTheScreen - fight},
      {"the match's end", FrameOf(log, LOGLINE_MATCH_FLOW_STEP(17, 0)) - fight},
      {"the front end's way back", FrameOf(log, LOGLINE_FRONT_END_STEP(2), ended) - fight},
      {"the save's first notice",
       FrameOf(log, LOGLINE_REQUEST_HUB_TEXT_START(6, 30101), ended) + kIntoTheScreen - fight},
      {"the saved game's message",
       FrameOf(log, LOGLINE_REQUEST_HUB_TEXT_START(1, 30106), ended) + kIntoTheScreen - fight},
      {"the mode menu", process_support::LastWaitEnd(log, "mode_menu") + kIntoTheScreen - fight},
  };
  for (const ClosePoint& p : points) ASSERT_GT(p.afterFight, 0) << p.screen << "\n" << log;

  std::vector<RunResult> closed(points.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kRunsSideBySide; ++w)
    workers.emplace_back([&] {
      for (size_t i = next++; i < points.size(); i = next++)
        closed[i] = process_support::RunGame(
            RunNamed(KnockOutRoadClosedAfterFight(points[i].afterFight), "closed" + std::to_string(i)));
    });
  for (std::thread& t : workers) t.join();
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(points[i].screen);
    // The close came on its screen's frame.
    EXPECT_NE(closed[i].log.find(LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER() +
                                 std::to_string(fight + points[i].afterFight)),
              std::string::npos)
        << closed[i].log;
    ExpectTheWinKept("closed" + std::to_string(i), closed[i]);
  }

  // A SIGTERM on the results screen: the shell's timeout passes it on.
  const ClosePoint& results = points[2];
  process_support::GameRun signalled =
      RunNamed(KnockOutRoadClosedAfterFight(results.afterFight + 600), "signalled");
  ExpectTheWinKept("signalled", process_support::RunGameSignalledAfterFrame(
                                    signalled, fight + results.afterFight, SIGTERM));
}

}  // namespace
