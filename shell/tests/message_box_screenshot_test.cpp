// The console's message box is part of what the player sees: `gorvane`,
// drawn by the "xenos" GPU plug-in on a private X server, runs to the
// start-up's question on a fresh user folder and leaves it open a while;
// the test screenshot of a frame with the box open shows the box over the
// game's picture (its dark window, its text, its focused button), and a
// frame before it opened shows none of that.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
// The box stays open this many frames before the player answers it (the
// answer waits for the box to open); the screenshot taken halfway shows it,
// the one this many frames before it opened does not.
constexpr int kBoxOpenFrames = 60;
constexpr int kFramesBeforeBox = 10;
constexpr int kCloseAfterAnswer = 20;
// A picture every few frames from a little before the start-up's question
// opens on the fixed clock to the run's close: the run's log tells which
// frames hold the box and which come before.
constexpr int kShotEvery = 5;
constexpr int kShotsFirst = scripted_roads::kFirstStartQuestionFrame - 35;
constexpr int kShotsLast = scripted_roads::kFirstStartQuestionFrame + kBoxOpenFrames + kCloseAfterAnswer;

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

bool Near(const uint8_t* p, int r, int g, int b, int tolerance) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
         std::abs(p[2] - b) <= tolerance;
}

// The overlay's colours (its dark style): the window's background, drawn
// opaque; the focused button's accent; the text.
constexpr int kWindowBg[3] = {15, 15, 15};
constexpr int kAccent[3] = {66, 150, 250};
constexpr int kColourTolerance = 6;
// The text's level: light grey and brighter (its glyphs' edges are blended).
constexpr int kTextLevel = 180;
bool IsWhite(const uint8_t* p) { return p[0] >= kTextLevel && p[1] >= kTextLevel && p[2] >= kTextLevel; }

struct Counts {
  size_t windowBg = 0, accent = 0, newWhite = 0;
};

// Pixels of the overlay's colours in `shot`; white ones only where `before`
// is not white (the box's text, not the game's own).
Counts CountOverlay(const Picture& shot, const Picture& before) {
  Counts c;
  for (uint32_t y = 0; y < shot.height; ++y)
    for (uint32_t x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      if (Near(p, kWindowBg[0], kWindowBg[1], kWindowBg[2], 2) && !Near(before.At(x, y), p[0], p[1], p[2], 2))
        ++c.windowBg;
      if (Near(p, kAccent[0], kAccent[1], kAccent[2], kColourTolerance)) ++c.accent;
      if (IsWhite(p) && !IsWhite(before.At(x, y))) ++c.newWhite;
    }
  return c;
}

class MessageBoxScreenshotTest : public process_support::GameRunFixture {
 protected:
  MessageBoxScreenshotTest() : GameRunFixture("message_box_shot") {}
};

TEST_F(MessageBoxScreenshotTest, TheScreenshotOfAFrameWithTheBoxOpenShowsTheBox) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  scripted_roads::AppendWait(&script, "wait box");
  const scripted_roads::ScriptPress presses[] = {{kBoxOpenFrames, "A"}};
  scripted_roads::AppendPressesAfterWait(&script, presses);
  scripted_roads::AppendCloseAfterWait(&script, kBoxOpenFrames + kCloseAfterAnswer);
  std::ofstream(dir_ / "road.txt") << script;
  std::string frames;
  for (int f = kShotsFirst; f <= kShotsLast; f += kShotEvery)
    frames += (frames.empty() ? "" : ",") + std::to_string(f);

  const fs::path shots = dir_ / "shots";
  process_support::GameRun run = RunOf(dir_ / "road.txt", dir_ / "game.log", kRunTimeoutSeconds);
  run.display = xvfb.display();
  run.gpuPlugin = "xenos";
  run.userData = dir_ / "user";
  run.environment = {"XDG_DATA_HOME=" + (dir_ / "xdg").string(),
                     std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
                     std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames};
  run.flags = {"--log_level=debug"};
  run.stderrFile = dir_ / "stderr.txt";
  const process_support::RunResult result = process_support::RunGame(run);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string& log = result.log;
  // The pictures before the box opened and halfway through its time.
  const int opened = process_support::FrameOf(log, LOGLINE_MESSAGE_BOX_OPENED);
  ASSERT_GE(opened, kShotsFirst + kFramesBeforeBox) << log;
  ASSERT_LE(opened + kBoxOpenFrames, kShotsLast) << log;
  const int first = kShotsFirst;
  const int beforeFrame = first + (opened - kFramesBeforeBox - first) / kShotEvery * kShotEvery;
  const int openFrame =
      first + (opened + kBoxOpenFrames / 2 - first + kShotEvery - 1) / kShotEvery * kShotEvery;

  auto load = [&](int frame, Picture* p) {
    char file[32];
    std::snprintf(file, sizeof file, "frame-%06d.png", frame);
    ASSERT_TRUE(zorn::ReadPngRgba((shots / file).string(), &p->width, &p->height, &p->rgba))
        << "no picture of frame " << frame << "\n"
        << log;
  };
  Picture before, open;
  ASSERT_NO_FATAL_FAILURE(load(beforeFrame, &before));
  ASSERT_NO_FATAL_FAILURE(load(openFrame, &open));
  ASSERT_EQ(open.width, before.width);
  ASSERT_EQ(open.height, before.height);
  const size_t pixels = size_t(open.width) * open.height;

  // The box: a dark window of a fair part of the frame, the focused button
  // in the accent colour across it, and text that is not the game's.
  const Counts shown = CountOverlay(open, before);
  EXPECT_GT(shown.windowBg, pixels / 50) << log;
  EXPECT_GT(shown.accent, pixels / 400) << log;
  EXPECT_GT(shown.newWhite, pixels / 4000) << log;
  // Before the box opened, the frame has no such button.
  const Counts none = CountOverlay(before, before);
  EXPECT_LT(none.accent, pixels / 4000);
}

}  // namespace
