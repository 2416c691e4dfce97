// The scripted player's roads of tools/roads/ in real time: each road file
// runs on the host's clock (no fixed clock), drawn by the GPU plug-in in a
// window on a private X server, so loads, boxes and fights open when the
// host's speed has them open; the road must wait for what it answers. Each
// run (both consoles of a pair, beside a session broker) ends by its close
// with exit code 0, logs no error and reaches what its road says, in order.
// Beside them, each single road runs twice under the fixed clock, the
// second time on a slower host, and gives the same frame hashes.
// The roads take minutes each: the cases run only when GORVANE_LIVE_ROADS=1
// is set (`make live-roads`), and their label keeps them out of `make test`.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"

namespace road_writer {
// A case is named by its road.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }
void PrintTo(const RoadPair& pair, std::ostream* os) { *os << pair.host.name; }
}  // namespace road_writer

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;
using process_support::ReadFile;
using process_support::Words;

// The longest road (a pair's three online matches, some 36,000 frames:
// ten minutes of a console's) ends well within this on a loaded machine.
constexpr int kRunTimeoutSeconds = 1500;

// The variable that lets the cases run.
constexpr const char* kLiveRoadsVariable = "GORVANE_LIVE_ROADS";

bool LiveRoadsAsked() {
  const char* value = std::getenv(kLiveRoadsVariable);
  return value != nullptr && std::string_view(value) == "1";
}

// The road file's text, its flags checked against the road's.
std::string RoadText(const road_writer::Road& road) {
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / (road.name + ".txt");
  const std::string text = ReadFile(file);
  EXPECT_FALSE(text.empty()) << file;
  EXPECT_EQ(road_writer::FlagsOfRoadFile(text), road.flags) << file;
  return text;
}

// What every run must show: its close, no error, the road's lines in order.
void ExpectReachedInRealTime(int exitCode, const std::string& log, const road_writer::Road& road) {
  EXPECT_EQ(exitCode, 0) << road.name << "\n" << log;
  EXPECT_EQ(log.find(LOGLINE_LOG_ERROR), std::string::npos) << road.name << "\n" << log;
  ExpectInOrder(log, road.reaches, road.name);
}

class LiveRoadTest : public process_support::GameRunFixture,
                     public ::testing::WithParamInterface<road_writer::Road> {
 protected:
  LiveRoadTest() : GameRunFixture("live_road") {}
  void SetUp() override {
    if (!LiveRoadsAsked()) GTEST_SKIP() << "set " << kLiveRoadsVariable << "=1 (make live-roads)";
    GameRunFixture::SetUp();
  }
};

TEST_P(LiveRoadTest, TheRoadReachesWhatItSaysOnTheHostsClock) {
  const road_writer::Road& road = GetParam();
  const std::string text = RoadText(road);
  ASSERT_FALSE(text.empty());
  std::ofstream(dir_ / "road.txt") << text;
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  process_support::GameRun run = ScreenRunOf(dir_ / "road.txt", xvfb.display(), kRunTimeoutSeconds);
  run.flags = Words(road.flags);
  run.fixedClock = false;
  const process_support::RunResult r = process_support::RunGame(run);
  ExpectReachedInRealTime(r.exitCode, r.log, road);
}

INSTANTIATE_TEST_SUITE_P(Roads, LiveRoadTest, ::testing::ValuesIn(road_writer::AllRoads()),
                         [](const ::testing::TestParamInfo<road_writer::Road>& info) {
                           return info.param.name;
                         });

// Under the fixed clock a frame is a function of the inputs alone: each
// road run again on a host made slower (each frame started late) gives the
// same frame-hash file, line for line.
constexpr int kSlowerHostFrameDelayMicroseconds = 3000;

class HostSpeedRoadTest : public process_support::GameRunFixture,
                          public ::testing::WithParamInterface<road_writer::Road> {
 protected:
  HostSpeedRoadTest() : GameRunFixture("speed_road") {}
  void SetUp() override {
    if (!LiveRoadsAsked()) GTEST_SKIP() << "set " << kLiveRoadsVariable << "=1 (make live-roads)";
    GameRunFixture::SetUp();
  }
  process_support::RunResult RunAt(const road_writer::Road& road, const std::string& name, int frameDelay) {
    process_support::GameRun run = RunOf(dir_ / "road.txt", dir_ / (name + ".log"), kRunTimeoutSeconds);
    run.userData = dir_ / (name + "_users");
    run.flags = Words(road.flags);
    run.frameHashFile = dir_ / (name + "_hashes.txt");
    if (frameDelay > 0)
      run.environment.push_back(std::string(zorn::xapi::kFrameDelayVariable) + "=" +
                                std::to_string(frameDelay));
    return process_support::RunGame(run);
  }
};

TEST_P(HostSpeedRoadTest, TheRoadsFrameHashesAreTheSameOnASlowerHost) {
  const road_writer::Road& road = GetParam();
  const std::string text = RoadText(road);
  ASSERT_FALSE(text.empty());
  std::ofstream(dir_ / "road.txt") << text;
  const process_support::RunResult usual = RunAt(road, "usual", 0);
  const process_support::RunResult slower = RunAt(road, "slower", kSlowerHostFrameDelayMicroseconds);
  EXPECT_EQ(usual.exitCode, 0) << usual.log;
  EXPECT_EQ(slower.exitCode, 0) << slower.log;
  ASSERT_FALSE(usual.frameHashLines.empty()) << usual.log;
  ASSERT_EQ(usual.frameHashLines.size(), slower.frameHashLines.size());
  for (size_t i = 0; i < usual.frameHashLines.size(); ++i)
    ASSERT_EQ(usual.frameHashLines[i], slower.frameHashLines[i]) << road.name << ": hash line " << i;
}

INSTANTIATE_TEST_SUITE_P(Roads, HostSpeedRoadTest, ::testing::ValuesIn(road_writer::AllRoads()),
                         [](const ::testing::TestParamInfo<road_writer::Road>& info) {
                           return info.param.name;
                         });

// The flags of a pair road's console beside those the fixture gives each
// console (the debug log and the online identity).
std::vector<std::string> OwnRoadFlags(const road_writer::Road& road) {
  std::vector<std::string> own;
  for (const std::string& word : Words(road.flags))
    if (word.rfind("--log_level=", 0) != 0 && word.rfind("--online_xuid=", 0) != 0 &&
        word.rfind("--online_name=", 0) != 0)
      own.push_back(word);
  return own;
}

// The pair whose other console starts as a relaunch into the host's
// session once the host is in it.
constexpr const char* kLateGuestPair = "online_relaunch_join";

class LiveRoadPairTest : public process_support::ConsolesFixture,
                         public ::testing::WithParamInterface<road_writer::RoadPair> {
 protected:
  // Port bases away from the other two-console tests' first tries.
  LiveRoadPairTest() : ConsolesFixture("live_pair", GORVANE_SESSION_BROKER_PATH, {49984, 150, 31}) {}
  void SetUp() override {
    if (!LiveRoadsAsked()) GTEST_SKIP() << "set " << kLiveRoadsVariable << "=1 (make live-roads)";
    ConsolesFixture::SetUp();
  }
};

TEST_P(LiveRoadPairTest, BothConsolesReachWhatTheirRoadsSayOnTheHostsClock) {
  const road_writer::RoadPair& pair = GetParam();
  const std::string hostText = RoadText(pair.host), guestText = RoadText(pair.guest);
  ASSERT_FALSE(hostText.empty() || guestText.empty());
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  everyConsoleScreen_.display = xvfb.display();
  consolesOnFixedClock_ = false;
  consoleTimeoutSeconds_ = kRunTimeoutSeconds;
  roadFlags_[0] = OwnRoadFlags(pair.host);
  roadFlags_[1] = OwnRoadFlags(pair.guest);
  process_support::ConsoleRun host, guest;
  if (pair.host.name == std::string(kLateGuestPair) + ".host") {
    std::array<uint8_t, 8> session{};
    if (!RunPairWithLateGuest(hostText, scripted_roads::kRelaunchGuestFromHostFrame, guestText, &host, &guest,
                              &session))
      return;
  } else if (!RunPair(hostText, guestText, &host, &guest)) {
    return;
  }
  ExpectReachedInRealTime(host.exitCode, host.log, pair.host);
  ExpectReachedInRealTime(guest.exitCode, guest.log, pair.guest);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LiveRoadPairTest, ::testing::ValuesIn(road_writer::AllRoadPairs()),
                         [](const ::testing::TestParamInfo<road_writer::RoadPair>& info) {
                           std::string name = info.param.host.name;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
