// The player's road as the player sees it: `gorvane` runs the whole
// scripted match, with an exchange of blows, on the sample data under a private X server, with the
// "xenos" GPU plug-in on Mesa's software rasteriser and the fixed clock, and
// writes the pictures of the frames of golden_road_frames.h; each matches
// its golden, and none is a single colour. The same road without the
// plug-in gives the same frame hashes: drawing changes no game state; that
// run reaches what the trading-blows road file says. The front end back
// after the won match shows nothing of the match's fighters.
// GORVANE_WRITE_GOLDENS=1 writes the goldens (and the README's pictures)
// instead, to be looked at before they are committed.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/png_file.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/golden_road_frames.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/process_support.h"
#include "shell/tests/road_file_checks.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::Lines;
using process_support::Quote;
using process_support::ReadFile;

// The whole road takes a few minutes under the sanitizers; a run past this
// is stuck.
constexpr int kRoadTimeoutSeconds = 800;

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

bool WriteGoldens() {
  const char* write = std::getenv("GORVANE_WRITE_GOLDENS");
  return write != nullptr && std::strcmp(write, "1") == 0;
}

// Each scale x scale block's average, rounded.
Picture Downscale(const Picture& in, uint32_t scale) {
  Picture out;
  out.width = in.width / scale;
  out.height = in.height / scale;
  out.rgba.assign(size_t(out.width) * out.height * 4, 0);
  for (uint32_t y = 0; y < out.height; ++y)
    for (uint32_t x = 0; x < out.width; ++x)
      for (uint32_t c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (uint32_t dy = 0; dy < scale; ++dy)
          for (uint32_t dx = 0; dx < scale; ++dx)
            sum += in.rgba[((size_t(y) * scale + dy) * in.width + size_t(x) * scale + dx) * 4 + c];
        out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t((sum + scale * scale / 2) / (scale * scale));
      }
  return out;
}

bool OneColour(const Picture& p) {
  for (size_t i = 4; i + 4 <= p.rgba.size(); i += 4)
    if (std::memcmp(&p.rgba[i], &p.rgba[0], 4) != 0) return false;
  return true;
}

// Empty when the two match within the road's tolerance; else what differs.
std::string Compare(const Picture& golden, const Picture& drawn) {
  if (golden.width != drawn.width || golden.height != drawn.height)
    return "the golden is " + std::to_string(golden.width) + " x " + std::to_string(golden.height) +
           ", the picture " + std::to_string(drawn.width) + " x " + std::to_string(drawn.height);
  uint32_t outliers = 0;
  int worst = 0;
  const size_t pixels = size_t(drawn.width) * drawn.height;
  for (size_t i = 0; i < pixels; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c)
      d = std::max(d, std::abs(int(golden.rgba[i * 4 + c]) - int(drawn.rgba[i * 4 + c])));
    worst = std::max(worst, d);
    if (d > golden_road::kGoldenRoadTolerance) ++outliers;
  }
  if (outliers * 1000 <= pixels * golden_road::kGoldenRoadOutlierPerMille) return {};
  return std::to_string(outliers) + " of " + std::to_string(pixels) + " pixels differ by more than " +
         std::to_string(golden_road::kGoldenRoadTolerance) + " (the most " + std::to_string(worst) + ")";
}

// The frame the golden road names `name`.
uint64_t GoldenRoadFrame(const char* name) {
  for (const golden_road::GoldenFrame& g : golden_road::kGoldenFrames)
    if (std::string(g.name) == name) return g.frame;
  ADD_FAILURE() << "the golden road names no frame " << name;
  return 0;
}

// The fighters leave with the match: once the front end is back after a
// won match, its frames show nothing of the player's fighter (the winner,
// whose raised arm the match's last view framed), while the winner screen
// before it, drawn over the ring, still shows that fighter's skin and
// trunks. `run` is the drawn run's folder.
void ExpectTheFrontEndAfterAWonMatchShowsNothingOfTheMatchsFighters(const fs::path& run) {
  const uint64_t winner = GoldenRoadFrame("winner");
  const uint64_t frontEnd = GoldenRoadFrame("front_end_again");
  const fs::path shots = run / "shots";
  const std::vector<std::string> lines = Lines(ReadFile(run / "hashes.txt"));
  ASSERT_GT(lines.size(), size_t(frontEnd));
  EXPECT_NE(lines[size_t(winner)].find(" FightScene "), std::string::npos) << lines[size_t(winner)];
  EXPECT_EQ(lines[size_t(frontEnd)].find(" FightScene "), std::string::npos) << lines[size_t(frontEnd)];
  zorn::testing::RgbaImage before, after;
  ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", winner)).string(), &before));
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frontEnd)).string(), &after));
  const size_t minimum = size_t(before.width) * before.height / 2000;
  for (const float(*colour)[4] : {&sample_data::kSampleSkinColour, &sample_data::kSampleItemTrunks}) {
    EXPECT_GT(picture_colours::PixelsOfColour(before, *colour), minimum)
        << (*colour)[0] << " " << (*colour)[2];
    EXPECT_EQ(picture_colours::PixelsOfColour(after, *colour), 0u) << (*colour)[0] << " " << (*colour)[2];
  }
}

class GoldenRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("golden_road_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote((dir_ / "sample").string());
    ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
    std::ofstream(dir_ / "road.txt") << scripted_roads::WholeMatchWithBlowsScript();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }

  // One run of the road in its own folder; answers the exit code. With a
  // display the plug-in draws and the golden frames are written; without
  // one the run logs at debug level, as the road's file says (its checks
  // are made on that run).
  int RunRoad(const std::string& name, const std::string& display) {
    const fs::path run = dir_ / name;
    fs::create_directories(run);
    std::string frames;
    for (const golden_road::GoldenFrame& g : golden_road::kGoldenFrames)
      frames += (frames.empty() ? "" : ",") + std::to_string(g.frame);
    std::string command = "env SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + Quote((run / "xdg").string()) + " " +
                          zorn::xapi::kPadScriptVariable + "=" + Quote((dir_ / "road.txt").string()) + " " +
                          zorn::xapi::kTestClockVariable + "=" + std::string(zorn::xapi::kFixedClockValue) +
                          " " + zorn::xapi::kFrameHashVariable + "=" + Quote((run / "hashes.txt").string());
    if (display.empty()) {
      command += " SDL_VIDEODRIVER=offscreen";
    } else {
      command += " SDL_VIDEODRIVER=x11 DISPLAY=" + Quote(display) + " " + zorn::xapi::kScreenshotDirVariable +
                 "=" + Quote((run / "shots").string()) + " " + zorn::xapi::kScreenshotFramesVariable + "=" +
                 frames;
    }
    command += " timeout " + std::to_string(kRoadTimeoutSeconds) + " " + Quote(GORVANE_PROGRAM) +
               " --game_data_root=" + Quote((dir_ / "sample").string()) +
               " --gpu_plugin=" + (display.empty() ? "" : "xenos") +
               (display.empty() ? " --log_level=debug" : "") +
               " --log_file=" + Quote((run / "game.log").string()) + " </dev/null >/dev/null 2>" +
               Quote((run / "stderr.txt").string());
    const int status = std::system(command.c_str());
    // The program's own leak check: a report fails the run, whatever its exit code.
    const std::string errorText = ReadFile(run / "stderr.txt");
    EXPECT_EQ(errorText.find("LeakSanitizer"), std::string::npos) << name << " leaked:\n" << errorText;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_F(GoldenRoadTest, TheWholeRoadDrawsEachScreenAndDrawingChangesNoState) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  // The two runs side by side.
  auto drawn = std::async(std::launch::async, [&] { return RunRoad("drawn", xvfb.display()); });
  const int plain = RunRoad("plain", "");
  ASSERT_EQ(drawn.get(), 0) << ReadFile(dir_ / "drawn" / "stderr.txt");
  ASSERT_EQ(plain, 0) << ReadFile(dir_ / "plain" / "stderr.txt");
  const std::string log = ReadFile(dir_ / "drawn" / "game.log");
  EXPECT_EQ(log.find("fixed clock: background work still pending"), std::string::npos) << log;

  // Drawing changes no state: the frame hashes are the same, byte for byte.
  const std::vector<std::string> drawnHashes = Lines(ReadFile(dir_ / "drawn" / "hashes.txt"));
  const std::vector<std::string> plainHashes = Lines(ReadFile(dir_ / "plain" / "hashes.txt"));
  EXPECT_EQ(drawnHashes.size(), size_t(scripted_roads::kWholeMatchCloseFrame + 1));
  const auto parted =
      std::mismatch(drawnHashes.begin(), drawnHashes.end(), plainHashes.begin(), plainHashes.end());
  EXPECT_TRUE(parted.first == drawnHashes.end() && parted.second == plainHashes.end())
      << "the runs part at \"" << (parted.first != drawnHashes.end() ? *parted.first : "") << "\" against \""
      << (parted.second != plainHashes.end() ? *parted.second : "") << "\"";

  {
    SCOPED_TRACE("the trading-blows road file");
    process_support::ExpectTheRoadReachesWhatItSays(ReadFile(dir_ / "plain" / "game.log"), "trading_blows",
                                                    scripted_roads::WholeMatchWithBlowsScript());
  }
  {
    SCOPED_TRACE("the front end after the won match shows nothing of the match's fighters");
    ExpectTheFrontEndAfterAWonMatchShowsNothingOfTheMatchsFighters(dir_ / "drawn");
  }

  const fs::path goldens = fs::path(GORVANE_GOLDEN_DIR) / "road";
  const fs::path docs = fs::path(GORVANE_DOCS_SCREENS_DIR);
  for (const golden_road::GoldenFrame& g : golden_road::kGoldenFrames) {
    SCOPED_TRACE(g.name);
    char file[32];
    std::snprintf(file, sizeof file, "frame-%06llu.png", static_cast<unsigned long long>(g.frame));
    Picture full;
    ASSERT_TRUE(
        zorn::ReadPngRgba((dir_ / "drawn" / "shots" / file).string(), &full.width, &full.height, &full.rgba))
        << "no picture of frame " << g.frame << "\n"
        << log;
    EXPECT_FALSE(OneColour(full)) << "frame " << g.frame << " is a single colour";
    const Picture small = Downscale(full, golden_road::kGoldenRoadScale);
    const std::string name = std::string(g.name) + ".png";
    if (WriteGoldens()) {
      fs::create_directories(goldens);
      EXPECT_TRUE(zorn::WritePngRgba((goldens / name).string(), small.width, small.height, small.rgba));
      if (g.readme) {
        fs::create_directories(docs);
        const Picture shown = Downscale(full, golden_road::kReadmeScale);
        EXPECT_TRUE(zorn::WritePngRgba((docs / name).string(), shown.width, shown.height, shown.rgba));
      }
      continue;
    }
    Picture golden;
    if (!zorn::ReadPngRgba((goldens / name).string(), &golden.width, &golden.height, &golden.rgba)) {
      ADD_FAILURE() << "cannot read the golden " << (goldens / name);
      continue;
    }
    const std::string fault = Compare(golden, small);
    if (!fault.empty()) {
      const fs::path kept = dir_ / name;
      zorn::WritePngRgba(kept.string(), small.width, small.height, small.rgba);
      ADD_FAILURE() << "frame " << g.frame << ": " << fault << "; the picture is kept in " << kept;
    }
  }
}

}  // namespace
