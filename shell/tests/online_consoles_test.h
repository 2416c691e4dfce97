// The two-console tests' facilities: two `gorvane` processes on the online
// front end beside a session broker, each under its own pad script, fixed
// clock and online identity.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "online/frontend/online_frontend_data.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/frontend/frontend_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_clock_states.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace fs = std::filesystem;
using match_clock_states::SharedClocksAgreeing;
using match_clock_states::StateByMatchClock;

using process_support::ConsoleRun;
using process_support::ExpectInOrder;
using scripted_roads::ScriptPress;

// The road pair of tools/roads named `name`: the tests below play its
// consoles' roads, and each console's log reaches what its road says.
inline road_writer::RoadPair PairRoad(const std::string& name) {
  for (road_writer::RoadPair& pair : road_writer::AllRoadPairs())
    if (pair.host.name == name + ".host") return pair;
  ADD_FAILURE() << "no road pair " << name;
  return {};
}

// The frame a joining console's run gave an entry of its road counted
// `afterListed` frames from its search's listing (its wait for
// session_listed), which the run's log names. -1 when the log names no
// such end.
inline int ListedRunFrameOf(const std::string& log, int afterListed) {
  const int listed = process_support::LastWaitEnd(log, "session_listed", true);
  return listed < 0 ? -1 : listed + afterListed;
}

// The frame a console's run gave an entry of its road counted `afterFight`
// frames from its fight's start (scripted_roads::DepartingGuestScript's
// leave), which the run's log names. -1 when the log names no such end.
inline int FightRunFrameOf(const std::string& log, int afterFight) {
  const int begun = process_support::LastWaitEnd(log, "fight", true);
  return begun < 0 ? -1 : begun + afterFight;
}

// The waits of a pair road's console on its way to the entry search (its
// mode menu, the entry search's opening: scripted_roads::OnlineSearchRoad)
// ended in its run where the road counts its presses there from: on the
// fixed clock they fell on the frames the road was timed on.
inline void ExpectOnlineScreensWaitsWhereTimed(const std::string& log, const road_writer::Road& road) {
  if (road.script.find("wait screen mode_menu\n") != std::string::npos) {
    const bool invited = road.flags.find(" --launch_data=") != std::string::npos;
    EXPECT_EQ(process_support::LastWaitEnd(log, "mode_menu", true),
              invited ? road_writer::kOnlineRoadWaitEnds.invitedModeMenu
                      : road_writer::kOnlineRoadWaitEnds.modeMenu)
        << road.name;
  }
  if (road.script.find("wait event entry_search_opened\n") != std::string::npos) {
    EXPECT_EQ(process_support::LastWaitEnd(log, "entry_search_opened", true),
              road_writer::kOnlineRoadWaitEnds.entrySearch)
        << road.name;
  }
}

// The flags of a pair road's console beside those the fixture gives each
// console (the debug log and the online identity): its broker script.
inline std::vector<std::string> OwnRoadFlags(const road_writer::Road& road) {
  std::vector<std::string> own;
  for (const std::string& word : process_support::Words(road.flags))
    if (word.rfind("--log_level=", 0) != 0 && word.rfind("--online_xuid=", 0) != 0 &&
        word.rfind("--online_name=", 0) != 0)
      own.push_back(word);
  return own;
}

// The picture a console took of `frame` into `shots`.
inline zorn::testing::RgbaImage Picture(const fs::path& shots, int frame) {
  zorn::testing::RgbaImage image;
  EXPECT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06d}.png", frame)).string(), &image))
      << frame;
  return image;
}

class OnlineConsolesTest : public process_support::ConsolesFixture {
 protected:
  // Port bases away from the library tests' ranges.
  OnlineConsolesTest() : ConsolesFixture("online_e2e", GORVANE_SESSION_BROKER_PATH, {33984, 200, 37}) {}

  // A run on these roads logs no warning: each console leaves and deletes
  // its session after a match, so no search lists a finished session.
  static void ExpectOnlyExpectedWarnings(const std::string& log, const std::string& who) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
      EXPECT_EQ(line.find(LOGLINE_LOG_WARNING), std::string::npos)
          << who << ": an unexpected warning: " << line;
  }

  // Neither console of the pair logged an error or an unexpected warning.
  static void ExpectCleanLogs(const ConsoleRun& host, const ConsoleRun& guest) {
    for (const ConsoleRun* run : {&host, &guest}) {
      const std::string who = run == &host ? "host" : "guest";
      EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
      ExpectOnlyExpectedWarnings(run->log, who);
    }
  }

  // Each console of the pair road runs with the road's own flags too.
  void UseRoadFlags(const road_writer::RoadPair& road) {
    roadFlags_[0] = OwnRoadFlags(road.host);
    roadFlags_[1] = OwnRoadFlags(road.guest);
  }

  // The pair road `name` run side by side: both consoles exit with 0, log
  // cleanly and reach what the road says. False, with nothing run, as
  // RunPair.
  bool RunCleanPairRoad(const std::string& name, ConsoleRun* host, ConsoleRun* guest) {
    const road_writer::RoadPair road = PairRoad(name);
    UseRoadFlags(road);
    if (!RunPair(road.host.script, road.guest.script, host, guest)) return false;
    ExpectCleanLogs(*host, *guest);
    ExpectInOrder(host->log, road.host.reaches, "host");
    ExpectInOrder(guest->log, road.guest.reaches, "guest");
    ExpectOnlineScreensWaitsWhereTimed(host->log, road.host);
    ExpectOnlineScreensWaitsWhereTimed(guest->log, road.guest);
    return true;
  }
};

class OnlineMatchConsolesTest : public OnlineConsolesTest {};
