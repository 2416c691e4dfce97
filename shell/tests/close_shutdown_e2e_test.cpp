// A player's close runs the game's own shutdown before the shell's hard
// exit: the online library stops, the scene still running is ended (a
// match's stage torn down with it), the services go, and only then does
// the shell exit. Nothing the player saved is lost on the way, and a save
// under way at the close (the script's, or a SIGTERM's) is written first.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"

namespace {

using process_support::ExpectInOrder;
using process_support::RunResult;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// The named player's road is saved and at the front end's mode menu by
// this frame (its first press there comes later).
constexpr int kFrontEndCloseFrame = scripted_roads::MatchPressFrame(0) - 30;
// The match road's fight has begun and runs this long after its start.
constexpr int kMatchCloseAfter = scripted_roads::kFightBegunAfter + 100;
// The second start: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;

class CloseShutdownTest : public process_support::GameRunFixture {
 protected:
  CloseShutdownTest() : GameRunFixture("close_shutdown") {}

  RunResult Start(const std::string& script, const std::string& name) {
    return RunNamedScript(script, name, kRunTimeoutSeconds);
  }

  std::string SavedImage() const { return process_support::SavedGameImage(UserData()); }

  // The close's lines, in the order the shell and the title say them: the
  // close, the online stop, `scene` (the scene's end), the title's last
  // line, then the shell's hard exit.
  static void ExpectCloseShutdown(const RunResult& run, int closeFrame,
                                  const std::vector<std::string>& scene) {
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<std::string> lines = {LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER() + std::to_string(closeFrame),
                                      LOGLINE_CORE_INFO LOGLINE_WINDOW_CLOSING,
                                      LOGLINE_ONLINE_STOPPED_AT_CLOSE_AFTER};
    lines.insert(lines.end(), scene.begin(), scene.end());
    lines.push_back(LOGLINE_GAME_THREAD_CLOSED_START);
    lines.push_back(LOGLINE_TITLE_TERMINATED);
    ExpectInOrder(run.log, lines);
    // The shutdown finished within the shell's wait, cleanly.
    EXPECT_EQ(run.log.find(LOGLINE_TITLE_NOT_STOPPED), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_STORAGE_WRITE_AT_EXIT), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_LOG_WARNING), std::string::npos) << run.log;
    // How long the shutdown takes is bench_game_run's close_shutdown_ms: a
    // loaded machine stretches it; that it ended is what the lines say.
    // A close is not the title's own end.
    EXPECT_EQ(run.log.find(LOGLINE_GAME_THREAD_SHUT_DOWN_START), std::string::npos) << run.log;
  }
};

// At the front end with the player saved: the close ends the front end's
// sequence and shuts the title down; the next start on the same user folder
// loads the save as it was written and saves nothing over it.
TEST_F(CloseShutdownTest, AFrontEndCloseShutsTheTitleDownAndTheSaveSurvivesIt) {
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendClose(&script, kFrontEndCloseFrame);
  const RunResult first = Start(script, "front_end");
  ExpectCloseShutdown(first, kFrontEndCloseFrame, {LOGLINE_SHUTDOWN_SEQUENCE_NAMED(4)});
  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());

  std::string restart;
  scripted_roads::AppendTitlePresses(&restart);
  scripted_roads::AppendLoadedBoxPress(&restart);
  scripted_roads::AppendClose(&restart, kRestartCloseFrame);
  const RunResult second = Start(restart, "second");
  ExpectCloseShutdown(second, kRestartCloseFrame, {LOGLINE_SHUTDOWN_SEQUENCE});
  ExpectInOrder(second.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_STARTUP_FLOW_ENDED(6, 1),
                             LOGLINE_FRONT_END_STEP(8)});
  EXPECT_EQ(SavedImage(), image);
}

// In a fight: the close ends the fight's sequence, then tears the arena
// down with its stage parts, before the services go.
TEST_F(CloseShutdownTest, AMatchCloseEndsTheFightAndTearsTheStageDown) {
  const RunResult run = Start(scripted_roads::FightRoadClosedAfter(kMatchCloseAfter), "match");
  // The close came as long after the fight's start as the road says.
  const int fight = process_support::LastWaitEnd(run.log, "fight");
  ASSERT_GE(fight, 0) << run.log;
  ExpectCloseShutdown(run, fight + kMatchCloseAfter,
                      {LOGLINE_SHUTDOWN_SEQUENCE_NAMED(6), LOGLINE_SHUTDOWN_ARENA});
}

// The naming's save shows its first notice ("CHECKING THE STORAGE DEVICE.")
// from some 35 frames after the naming's last press, for some 90 frames
// before its write: a close this long after that press comes while it
// shows (each run's log is checked for it).
constexpr int kNamingLastPress =
    scripted_roads::kNamingPresses[std::size(scripted_roads::kNamingPresses) - 1].frame;
constexpr int kCloseInTheSaveNoticeAfter = kNamingLastPress + 60;
// A slower host for the run the signal ends (each frame starts 3 ms late),
// so that the notice stands long enough in host time for the signal.
constexpr char kSlowerHost[] = "ZORN_TEST_FRAME_DELAY=3000";
// The signal comes this many frames into the notice.
constexpr int kSignalIntoTheNotice = 10;

// A close while the naming's save shows its first notice: the game goes on
// until the save is written (its second notice shows), then shuts down, and
// the next start loads the name. So does a SIGTERM then, as a system's
// shutdown sends it.
TEST_F(CloseShutdownTest, ACloseInTheNamingsFirstSaveNoticeWritesTheSaveAndTheRestartLoadsTheName) {
  const std::string notice = LOGLINE_REQUEST_HUB_TEXT_START(6, 30101);
  const auto written = [&](const RunResult& run) {
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ExpectInOrder(run.log,
                  {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), notice, LOGLINE_CORE_INFO LOGLINE_WINDOW_CLOSING,
                   LOGLINE_CLOSE_WAITS_FOR_SAVE, LOGLINE_REQUEST_HUB_TEXT_START(6, 30105),
                   LOGLINE_CLOSE_SAVE_FINISHED, LOGLINE_GAME_THREAD_CLOSED_START, LOGLINE_TITLE_TERMINATED});
    EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_CLOSE_SAVE_LEFT), std::string::npos) << run.log;
    std::string restart;
    scripted_roads::AppendTitlePresses(&restart);
    scripted_roads::AppendLoadedBoxPress(&restart);
    scripted_roads::AppendClose(&restart, kRestartCloseFrame);
    const RunResult second = Start(restart, "restart");
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    ExpectInOrder(second.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_FRONT_END_STEP(8)});
  };
  std::string script = scripted_roads::NamedPlayerRoad();
  {
    SCOPED_TRACE("the script's close");
    std::string closed = script;
    scripted_roads::AppendCloseAfterWait(&closed, kCloseInTheSaveNoticeAfter);
    const RunResult run = Start(closed, "closed");
    const int close = process_support::LastWaitEnd(run.log, "set_b") + kCloseInTheSaveNoticeAfter;
    ASSERT_GT(close, process_support::FrameOf(run.log, notice)) << run.log;
    ASSERT_LT(close, process_support::FrameOf(run.log, LOGLINE_REQUEST_HUB_TEXT_START(6, 30105))) << run.log;
    written(run);
  }
  {
    SCOPED_TRACE("SIGTERM");
    std::filesystem::remove_all(UserData());
    const std::filesystem::path scriptFile = dir_ / "signalled.pad.txt";
    std::ofstream(scriptFile) << script;
    process_support::GameRun run =
        DebugRunOf(scriptFile, dir_ / "signalled.log", UserData(), kRunTimeoutSeconds);
    run.frameHashFile = dir_ / "signalled.hashes.txt";
    run.environment = {kSlowerHost};
    // The notice's frame, as the fixed clock puts it: that of the close's run.
    const int noticeFrame = process_support::FrameOf(process_support::ReadFile(dir_ / "closed.log"), notice);
    ASSERT_GT(noticeFrame, 0);
    written(process_support::RunGameSignalledAfterFrame(run, noticeFrame + kSignalIntoTheNotice, SIGTERM));
  }
}

}  // namespace
