// The whole scripted match through the program built with ThreadSanitizer:
// the title, the naming, the match against the computer, its end screens
// and the mode menu again, ended by the road's close. The sanitizer reports
// no race: one fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/process_support.h"

namespace {

namespace fs = std::filesystem;

// Some ten times the match's time unsanitized, on a loaded machine.
constexpr int kRunTimeoutSeconds = 900;

TEST(MatchUnderThreadSanitizer, TheWholeMatchEndsByItsCloseWithNoRaceReported) {
  const fs::path dir = process_support::FreshFolder("tsan_match_" + std::to_string(::getpid()));
  process_support::WriteSampleData(dir / "sample");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  process_support::GameRun run;
  run.gameData = dir / "sample";
  run.scriptFile = fs::path(GORVANE_ROADS_DIR) / "whole_match.txt";
  run.logFile = dir / "run.log";
  run.userData = dir / "user";
  run.timeoutSeconds = kRunTimeoutSeconds;
  run.flags = {"--log_level=debug"};
  run.environment = {"XDG_DATA_HOME=" + (dir / "xdg").string(), "TSAN_OPTIONS=halt_on_error=0"};
  const process_support::RunResult r = process_support::RunGame(run);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("WARNING: ThreadSanitizer"), std::string::npos) << r.stderrText;
  // The mode menu once after the naming and once after the match.
  const std::string menu = LOGLINE_PAD_SCRIPT_WAITED_FOR "mode_menu" LOGLINE_PAD_SCRIPT_UNTIL_FRAME;
  EXPECT_EQ(process_support::CountOf(r.log, menu), 2u) << r.log;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
