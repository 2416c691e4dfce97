// The mode menu's records row opens the player record chooser, and the
// player sees it: `gorvane`, drawn by the "xenos" GPU plug-in on a private X
// server, takes the record chooser road; a frame while the chooser is open
// shows its list (the empty records' rows and the named record's row under
// the cursor), and a frame on the mode menu before it shows no such list.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
namespace sd = sample_data;

constexpr int kRunTimeoutSeconds = 900;
// Pictures are taken every kShotEvery frames over the road; the chooser's
// is the first one at least kFadeFrames after it opened, the mode menu's
// the last one before.
constexpr int kShotEvery = 100;
constexpr int kFadeFrames = 120;

// The frame the log names after `line` ("... at frame N") at or after
// `from`, or -1.
int FrameAfter(const std::string& log, const std::string& line, size_t from = 0) {
  const size_t at = log.find(line + " at frame ", from);
  if (at == std::string::npos) return -1;
  return std::atoi(log.c_str() + at + line.size() + 10);
}

// Pixels in exactly the sample's row colour: the list's rows off the cursor.
size_t RowPixels(const zorn::testing::RgbaImage& image) {
  const fixtures::SceneColour row = sd::looks::kRow;
  const int want[3] = {int(row.r * 255.0f + 0.5f), int(row.g * 255.0f + 0.5f), int(row.b * 255.0f + 0.5f)};
  size_t n = 0;
  for (size_t at = 0; at + 4 <= image.pixels.size(); at += 4) {
    bool match = true;
    for (int c = 0; c < 3; ++c) match = match && std::abs(int(image.pixels[at + c]) - want[c]) <= 2;
    n += match ? 1 : 0;
  }
  return n;
}

class RecordChooserScreenTest : public process_support::GameRunFixture {
 protected:
  RecordChooserScreenTest() : GameRunFixture("record_chooser_screen") {}
};

TEST_F(RecordChooserScreenTest, TheChooserShowsItsListOfRecords) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / "record_chooser.txt";
  const std::string text = process_support::ReadFile(file);
  ASSERT_FALSE(text.empty()) << file;
  // The road's close: its last line, "N close".
  const size_t closeAt = text.rfind(" close");
  ASSERT_NE(closeAt, std::string::npos) << file;
  const int last = std::atoi(text.c_str() + text.rfind('\n', closeAt) + 1);
  ASSERT_GT(last, 0);
  std::string frames;
  for (int f = kShotEvery; f < last; f += kShotEvery)
    frames += (frames.empty() ? "" : ",") + std::to_string(f);

  const fs::path shots = dir_ / "shots";
  process_support::GameRun run = RunOf(file, dir_ / "game.log", kRunTimeoutSeconds);
  run.display = xvfb.display();
  run.gpuPlugin = "xenos";
  run.userData = dir_ / "user";
  run.environment = {"XDG_DATA_HOME=" + (dir_ / "xdg").string(),
                     std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
                     std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames};
  run.flags = {"--log_level=debug"};
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.log;
  const int opened = FrameAfter(result.log, "front end: step 22");
  const int left = FrameAfter(result.log, "front end: step 8", result.log.find("front end: step 22"));
  ASSERT_GT(opened, 0) << result.log;
  ASSERT_GT(left, opened + kFadeFrames + kShotEvery) << result.log;

  auto load = [&](int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    zorn::testing::RgbaImage image;
    EXPECT_TRUE(zorn::testing::ReadPngFile((shots / name).string(), &image)) << name;
    return image;
  };
  const int chooserFrame = (opened + kFadeFrames + kShotEvery - 1) / kShotEvery * kShotEvery;
  const int menuFrame = opened / kShotEvery * kShotEvery;
  const zorn::testing::RgbaImage chooser = load(chooserFrame);
  const zorn::testing::RgbaImage menu = load(menuFrame);
  // The seven rows off the cursor (six empty records and the extra row),
  // each at least half seen behind its texts.
  const size_t rowArea = size_t(sd::kSampleMenuWidth) * size_t(sd::kSampleMenuRowHeight - 4);
  EXPECT_GT(RowPixels(chooser), 7 * rowArea / 2) << "frame " << chooserFrame;
  EXPECT_LT(RowPixels(menu), rowArea / 2) << "frame " << menuFrame;
}

}  // namespace
