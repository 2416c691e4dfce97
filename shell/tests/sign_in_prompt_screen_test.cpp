// The front end's sign-in prompt as the player sees it: the program drawn by
// the GPU plug-in on a private X server, on the sign-in prompt's road. While
// the prompt waits for the press its band shows across the middle of the
// frame with its line; once the press has taken the profile the band is
// gone and the new player's screens are up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads_sign_in.h"
#include "shell/tests/state_records.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_values.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutSeconds = 900;
constexpr int kShotEvery = 10;
// The run goes this far past the new player's screens' taking presses.
constexpr int kShotsEnd = 1600;

// The band of the sample's prompt (its panel), in the 1280 x 720 frame.
struct Area {
  int x, y, w, h;
};
constexpr Area kBand = {200, 312, 880, 96};
// A strip of the band under its line where the new player's screens show
// their background between their two panels.
constexpr Area kStrip = {600, 390, 56, 18};

uint32_t Rgb(fixtures::SceneColour c) {
  auto channel = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Pixels of the area within 8 of the colour in each channel (the panel is
// drawn nearly opaque over the frame's black).
size_t PixelsOf(const zorn::testing::RgbaImage& image, uint32_t rgb, Area area) {
  const int want[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
  size_t n = 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, int(image.height)); ++y)
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, int(image.width)); ++x) {
      const size_t at = (size_t(y) * image.width + size_t(x)) * 4;
      bool match = true;
      for (int c = 0; c < 3; ++c) match = match && std::abs(int(image.pixels[at + c]) - want[c]) <= 8;
      n += match ? 1 : 0;
    }
  return n;
}

// White pixels of the area: the prompt's line.
size_t WhitePixels(const zorn::testing::RgbaImage& image, Area area) {
  return PixelsOf(image, 0xFFFFFF, area);
}

// The frame the run first showed the wait catalogue's screen `name` on,
// from its state records; -1 when it never did.
int FirstShown(const state_records::Records& state, const std::string& name) {
  for (const state_records::Record& r : state)
    if (state_records::IsScreen(r, name)) return int(r.frame);
  return -1;
}

class SignInPromptScreenTest : public process_support::GameRunFixture {
 protected:
  SignInPromptScreenTest() : GameRunFixture("sign_in_prompt_screen") {}

  zorn::testing::RgbaImage Picture(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    zorn::testing::RgbaImage image;
    EXPECT_TRUE(zorn::testing::ReadPngFile((Shots() / name).string(), &image)) << name;
    return image;
  }
};

TEST_F(SignInPromptScreenTest, ThePromptsBandShowsUntilThePressAndIsGoneAfterIt) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const fs::path script = dir_ / "road.txt";
  std::ofstream(script) << scripted_roads::SignInPromptScript();
  process_support::GameRun run = ScreenRunOf(script, xvfb.display(), kRunTimeoutSeconds,
                                             process_support::FramesEvery(kShotEvery, kShotEvery, kShotsEnd));
  run.flags = process_support::Words(scripted_roads::kSignInPromptFlags);
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const int prompt = FirstShown(r.state, "sign_in");
  const int setB = FirstShown(r.state, "set_b");
  ASSERT_GT(prompt, 0) << state_records::Text(r.state);
  ASSERT_GT(setB, prompt) << state_records::Text(r.state);
  // The first picture once the prompt waits for the press (it has faded in;
  // the press comes kSignInPromptPress frames later).
  const int shown = (prompt + kShotEvery - 1) / kShotEvery * kShotEvery;
  ASSERT_LT(shown, prompt + scripted_roads::kSignInPromptPress[0].frame);
  const zorn::testing::RgbaImage up = Picture(shown);
  const size_t bandArea = size_t(kBand.w) * size_t(kBand.h);
  EXPECT_GT(PixelsOf(up, Rgb(sample_data::looks::kPanel), kBand), bandArea / 2)
      << "the band at frame " << shown;
  EXPECT_GT(WhitePixels(up, kBand), size_t(2000)) << "its line";
  const size_t stripArea = size_t(kStrip.w) * size_t(kStrip.h);
  EXPECT_GT(PixelsOf(up, Rgb(sample_data::looks::kPanel), kStrip), stripArea * 9 / 10);
  // The new player's screens, the band gone.
  const int after = (setB + kShotEvery - 1) / kShotEvery * kShotEvery;
  ASSERT_LT(after, kShotsEnd);
  const zorn::testing::RgbaImage gone = Picture(after);
  EXPECT_LT(PixelsOf(gone, Rgb(sample_data::looks::kPanel), kStrip), stripArea / 10) << "frame " << after;
  EXPECT_LT(WhitePixels(gone, kStrip), stripArea / 10);
}

}  // namespace
