// A process test's second start on the user folder its first run saved in:
// the title, the load of the save with its box and the front end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace process_support {

class SaveRestartFixture : public GameRunFixture {
 protected:
  using GameRunFixture::GameRunFixture;

  // The restart, closed at `closeFrame`: it loads the save's player and
  // reaches the front end with no error. False when it did not end by
  // itself.
  bool RestartOnTheSave(int closeFrame, int timeoutSeconds) const {
    std::string restart;
    scripted_roads::AppendTitlePresses(&restart);
    scripted_roads::AppendLoadedBoxPress(&restart);
    scripted_roads::AppendClose(&restart, closeFrame);
    const std::filesystem::path restartScript = dir_ / "restart.txt";
    std::ofstream(restartScript) << restart;
    GameRun second = RunOf(restartScript, dir_ / "restart.log", timeoutSeconds);
    second.userData = UserData();
    second.flags = {"--log_level=debug"};
    const RunResult again = RunGame(second);
    EXPECT_EQ(again.exitCode, 0) << again.log;
    if (again.exitCode != 0) return false;
    EXPECT_EQ(again.log.find(LOGLINE_LOG_ERROR), std::string::npos) << again.log;
    ExpectInOrder(again.log, {LOGLINE_SAVED_RECORD_START(0), "\" is in use", LOGLINE_FRONT_END_STEP(8)});
    return true;
  }
};

}  // namespace process_support
