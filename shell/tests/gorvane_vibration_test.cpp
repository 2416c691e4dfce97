// The pads shake at the hits: `gorvane` plays the scripted match with an
// exchange of blows up to its last blows, once with the console profile's
// vibration on (the console's default) and once with the player's profile
// switching it off. Each hit starts its patterns on the player's pad, which
// the console's input layer names in the log; the computer's fighter has no
// pad; a player who switched vibration off feels nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/process_support.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::Quote;
using process_support::ReadFile;

// A run to the last blows ends well within this, under the sanitizers too.
constexpr int kRunTimeoutSeconds = 600;
// Frames the run goes on after the last blow, for its hit to land.
constexpr int kFramesAfterBlows = 100;
// The console profile's controller vibration setting and its "off" value,
// as a profile's settings file holds it.
constexpr const char* kVibrationOffLine = "10040003 1 0\n";

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The whole match with blows, cut after its blows land.
std::string BlowsRoad() {
  const int close = scripted_roads::kBlowsEnd + kFramesAfterBlows;
  std::istringstream in(scripted_roads::WholeMatchWithBlowsScript());
  std::string script, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (std::atoi(line.c_str()) >= close) continue;
    script += line + "\n";
  }
  scripted_roads::AppendClose(&script, close);
  return script;
}

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("vibration_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote((dir_ / "sample").string());
    ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
    std::ofstream(dir_ / "road.txt") << BlowsRoad();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }

  struct Result {
    int exitCode = -1;
    std::string log;
  };

  // One run of the road on its own user folder (prepared by the caller).
  Result Run(const std::string& name) const {
    const fs::path run = dir_ / name;
    const fs::path log = run / "game.log";
    const std::string command =
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
        Quote(std::string(zorn::xapi::kPadScriptVariable) + "=" + (dir_ / "road.txt").string()) + " " +
        Quote(std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue)) +
        " timeout " + std::to_string(kRunTimeoutSeconds) + " " + Quote(GORVANE_PROGRAM) +
        " --gpu_plugin= --log_level=debug --game_data_root=" + Quote((dir_ / "sample").string()) +
        " --user_data_root=" + Quote((run / "users").string()) + " --log_file=" + Quote(log.string()) +
        " </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadFile(log);
    return r;
  }

  fs::path dir_;
};

TEST_F(VibrationTest, HitsShakeThePlayersPadUnlessTheProfileSwitchesVibrationOff) {
  fs::create_directories(dir_ / "on" / "users");
  fs::create_directories(dir_ / "off" / "users" / "profile");
  std::ofstream(dir_ / "off" / "users" / "profile" / "user0.settings") << kVibrationOffLine;
  auto on = std::async(std::launch::async, [this] { return Run("on"); });
  auto off = std::async(std::launch::async, [this] { return Run("off"); });
  const Result withVibration = on.get();
  const Result without = off.get();

  ASSERT_EQ(withVibration.exitCode, 0) << withVibration.log;
  ASSERT_EQ(without.exitCode, 0) << without.log;
  ASSERT_NE(withVibration.log.find("vibration: "), std::string::npos) << withVibration.log;
  const size_t hits = CountOf(withVibration.log, "effect spark: ");
  ASSERT_GT(hits, 0u) << "the blows land no hit:\n" << withVibration.log;
  // A pulse a hit starts on the player's pad comes after that hit's spark.
  const size_t firstSpark = withVibration.log.find("effect spark: ");
  const size_t firstPulse = withVibration.log.find("input: pad 0 vibrates");
  ASSERT_NE(firstPulse, std::string::npos) << withVibration.log;
  EXPECT_GT(firstPulse, firstSpark);
  for (const char* pad : {"input: pad 1 vibrates", "input: pad 2 vibrates", "input: pad 3 vibrates"})
    EXPECT_EQ(withVibration.log.find(pad), std::string::npos) << pad;

  EXPECT_GT(CountOf(without.log, "effect spark: "), 0u) << without.log;
  EXPECT_EQ(without.log.find(" vibrates ("), std::string::npos) << without.log;
}

}  // namespace
