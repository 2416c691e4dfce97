// The pads shake at the hits: `gorvane` plays the scripted match with an
// exchange of blows up to its last blows, once with the console profile's
// vibration on (the console's default) and once with the player's profile
// switching it off. Each hit starts its patterns on the player's pad, which
// the console's input layer names in the log; the computer's fighter has no
// pad; a player who switched vibration off feels nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::RunResult;

// A run to the last blows ends well within this, under the sanitizers too.
constexpr int kRunTimeoutSeconds = 600;
// Frames the run goes on after the last blow, for its hit to land.
constexpr int kFramesAfterBlows = 100;
// The console profile's controller vibration setting and its "off" value,
// as a profile's settings file holds it.
constexpr const char* kVibrationOffLine = "10040003 1 0\n";

// The whole match with blows, closed after its blows land (counted from
// the fight's start, as the blows are).
std::string BlowsRoad() {
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendMatchMenuPresses(&script);
  scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
  scripted_roads::AppendBlowsAndWalkBack(&script);
  scripted_roads::AppendCloseAfterWait(
      &script, scripted_roads::kBlowsAfter + scripted_roads::kBlowsFrames + kFramesAfterBlows);
  return script;
}

class VibrationTest : public process_support::GameRunFixture {
 protected:
  VibrationTest() : GameRunFixture("vibration") {}
  void SetUp() override {
    GameRunFixture::SetUp();
    if (HasFatalFailure()) return;
    std::ofstream(dir_ / "road.txt") << BlowsRoad();
  }

  // One run of the road on its own user folder (prepared by the caller).
  process_support::RunResult Run(const std::string& name) const {
    process_support::GameRun run =
        DebugRunOf(dir_ / "road.txt", dir_ / name / "game.log", dir_ / name / "users", kRunTimeoutSeconds);
    return process_support::RunGame(run);
  }
};

TEST_F(VibrationTest, HitsShakeThePlayersPadUnlessTheProfileSwitchesVibrationOff) {
  fs::create_directories(dir_ / "on" / "users");
  fs::create_directories(dir_ / "off" / "users" / "profile");
  std::ofstream(dir_ / "off" / "users" / "profile" / "user0.settings") << kVibrationOffLine;
  auto on = std::async(std::launch::async, [this] { return Run("on"); });
  auto off = std::async(std::launch::async, [this] { return Run("off"); });
  const RunResult withVibration = on.get();
  const RunResult without = off.get();

  ASSERT_EQ(withVibration.exitCode, 0) << withVibration.log;
  ASSERT_EQ(without.exitCode, 0) << without.log;
  ASSERT_NE(withVibration.log.find(LOGLINE_VIBRATION_START), std::string::npos) << withVibration.log;
  const size_t hits = CountOf(withVibration.log, LOGLINE_EFFECT_SPARK);
  ASSERT_GT(hits, 0u) << "the blows land no hit:\n" << withVibration.log;
  // A pulse a hit starts on the player's pad comes after that hit's spark.
  const size_t firstSpark = withVibration.log.find(LOGLINE_EFFECT_SPARK);
  const size_t firstPulse = withVibration.log.find(LOGLINE_PAD_VIBRATES(0));
  ASSERT_NE(firstPulse, std::string::npos) << withVibration.log;
  EXPECT_GT(firstPulse, firstSpark);
  for (const char* pad : {LOGLINE_PAD_VIBRATES(1), LOGLINE_PAD_VIBRATES(2), LOGLINE_PAD_VIBRATES(3)})
    EXPECT_EQ(withVibration.log.find(pad), std::string::npos) << pad;

  EXPECT_GT(CountOf(without.log, LOGLINE_EFFECT_SPARK), 0u) << without.log;
  EXPECT_EQ(without.log.find(LOGLINE_PAD_VIBRATION_MOTORS), std::string::npos) << without.log;
}

}  // namespace
