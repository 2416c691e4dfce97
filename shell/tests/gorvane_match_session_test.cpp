// The match session from the front end, through the program drawn by the
// GPU plug-in on a private X server: the mode menu's last entry restarts
// the game, the restarted game's title leads through its start-up to the
// routine the game data's routine table names for that restart, and the
// match session (the id-22 sequence) sets itself up and draws its scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/host/tests/xvfb_session.h"
#include "runtime/png_file.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutSeconds = 600;
// The restarted game has set the session up and shows its fight by this
// frame.
constexpr int kSessionShotFrame = 2400;

class MatchSessionProcessTest : public process_support::GameRunFixture {
 protected:
  MatchSessionProcessTest() : GameRunFixture("match_session") {}
};

TEST_F(MatchSessionProcessTest, TheExhibitionRestartOpensTheMatchSession) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const std::string script = scripted_roads::ExhibitionSessionRoad();
  std::ofstream(dir_ / "road.txt") << script;

  const fs::path shots = dir_ / "shots";
  process_support::GameRun run = RunOf(dir_ / "road.txt", dir_ / "game.log", kRunTimeoutSeconds);
  run.display = xvfb.display();
  run.gpuPlugin = "xenos";
  run.userData = dir_ / "user";
  run.environment = {
      "XDG_DATA_HOME=" + (dir_ / "xdg").string(),
      std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
      std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + std::to_string(kSessionShotFrame)};
  run.flags = {"--log_level=debug"};
  run.stderrFile = dir_ / "stderr.txt";
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  // The log is the restarted game's: its box told of the restart, its
  // start-up ended in the routine of a user's relaunch, the transition to
  // the match session, which went through its set-up steps.
  const std::string& log = result.log;
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      log, {"routine table: 5 routines read", "message box opened at frame", "screen table: entry 8",
            "routine table: launch kind 1 runs routine 4", "match session: set-up step 0",
            "match session: set-up step 2", "match session: set-up step 4", "match flow: step kind 1 -> 2"}));
  EXPECT_EQ(process_support::CountOf(log, "match session: set-up step 4"), 1u);
  EXPECT_EQ(process_support::CountOf(log, "routine table: launch kind"), 1u);
  EXPECT_EQ(log.find("[error] routine table"), std::string::npos) << log;

  // The session's scene reaches the screen: no one colour fills the frame.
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

}  // namespace
