// The fighters' glare reaches the picture: `gorvane` runs the road to the
// fight on the sample data under a private X server, with the "xenos" GPU
// plug-in and the fixed clock, and the fight's pictures show a halo around
// the fighters: the match shows its two fighters to the screen effect pass,
// whose composite lays their glare and afterimage over the frame,
// lightening the canvas beside them. The canvas is one flat face, so
// without the composite none of its pixels is lighter than the level most
// of them show; with it a few hundred are, while most of the canvas keeps
// its level (the glare stays beside the fighters and does not tint the
// frame).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::GameRun;
using process_support::GameRunFixture;
using process_support::RunGame;
using process_support::RunResult;

// The road to the fight takes a few minutes under the sanitizers; a run
// past this is stuck.
constexpr int kRunTimeoutSeconds = 800;
// Two pictures of the fight: the fighters squared up, then trading blows.
constexpr int kShotFrames[] = {scripted_roads::kMatchFirstPress + 200,
                               scripted_roads::kMatchFirstPress + 600};
// Levels (of the red channel) above the canvas's own level that count as
// lightened: beyond llvmpipe's rounding.
constexpr int kLighterBy = 4;

class GlareTest : public GameRunFixture {
 protected:
  GlareTest() : GameRunFixture("glare") {}
};

TEST_F(GlareTest, TheFightersGlareLightensTheCanvasBesideThemAndNoMore) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  // The road to the match scene, closed after the last shot.
  std::string script = scripted_roads::MatchSceneRoadScript(scripted_roads::kWholeMatchCloseFrame);
  script.erase(script.rfind(fmt::format("{} close", scripted_roads::kWholeMatchCloseFrame)));
  scripted_roads::AppendClose(&script, kShotFrames[1] + 10);
  std::ofstream(dir_ / "road.txt") << script;
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);

  GameRun run = RunOf(dir_ / "road.txt", dir_ / "game.log", kRunTimeoutSeconds);
  run.userData = dir_ / "user";
  run.display = xvfb.display();
  run.gpuPlugin = "xenos";
  run.frameHashFile = dir_ / "hashes.txt";
  run.stderrFile = dir_ / "stderr.txt";
  run.environment = {std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
                     std::string(zorn::xapi::kScreenshotFramesVariable) + "=" +
                         fmt::format("{},{}", kShotFrames[0], kShotFrames[1])};
  const RunResult r = RunGame(run);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  ASSERT_GT(r.frameHashLines.size(), size_t(kShotFrames[1]));

  const float(&canvas)[4] = sample_data::kSampleCanvasColour;
  for (int frame : kShotFrames) {
    SCOPED_TRACE(frame);
    EXPECT_NE(r.frameHashLines[size_t(frame)].find(" FightScene "), std::string::npos)
        << r.frameHashLines[size_t(frame)];
    zorn::testing::RgbaImage image;
    ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frame)).string(), &image))
        << r.log;
    // The canvas's pixels by their level. The glare's light is even in its
    // channels, so a lightened canvas keeps the canvas's hue.
    const std::vector<size_t> byLevel = picture_colours::PixelsOfColourByLevel(image, canvas);
    const int top = int(std::max_element(byLevel.begin(), byLevel.end()) - byLevel.begin());
    size_t lighter = 0;
    for (int level = top + kLighterBy; level < 256; ++level) lighter += byLevel[size_t(level)];
    // A halo around a fighter's body: a few hundred pixels of lightened
    // canvas, while most of the canvas keeps its level.
    EXPECT_GT(lighter, size_t(image.width) * image.height / 4000) << "top " << top;
    EXPECT_GT(byLevel[size_t(top)], 2 * lighter) << "top " << top;
  }
}

}  // namespace
