// A ranked match whose session broker is killed with SIGKILL at one of the
// match's statistics writes (each instance its own: the first write, the
// second, ... and the middle of the commit; one in the fight), then started
// again on the same data file a moment later: every view the match writes holds both
// players' rows of it or neither, all views alike, and both consoles come
// back from the match to a screen that takes presses: B there leaves it
// for the online menu. The instance without a kill keeps the whole match.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell/tests/online_consoles_test.h"
#include "tools/fixtures/broker_query.h"

namespace {

// Where the broker is killed: "write:N" (as it takes the match's Nth
// statistics write), "commit:1" (in the middle of the match's commit), or
// "" (not at all); and how long it stays away before it starts again.
struct KillPoint {
  const char* at;
  const char* name;
  int awayMs = 600;
};

constexpr KillPoint kKillPoints[] = {
    {"", "NoKill"},
    {"write:1", "Write1"},
    {"write:2", "Write2"},
    {"write:3", "Write3"},
    {"write:4", "Write4"},
    {"write:5", "Write5"},
    {"write:6", "Write6"},
    {"write:7", "Write7"},
    {"write:8", "Write8"},
    {"write:9", "Write9"},
    {"write:10", "Write10"},
    {"write:11", "Write11"},
    {"write:12", "Write12"},
    {"commit:1", "Commit"},
    // Away longer than the consoles wait for it.
    {"write:1", "Write1AwayLong", 24000},
    // Killed by the test once the host's fight has begun.
    {"fight", "Fight"},
};

class BrokerKillTest : public OnlineConsolesTest, public testing::WithParamInterface<KillPoint> {};

// Once back on the entry search after the match (its menu fading in), the
// player presses B every kLeaveEvery frames from kLeaveAfter on until the
// online menu opens (a screen still busy with a request takes it later);
// the console closes kCloseAfterMenu frames after that.
constexpr int kLeaveAfter = 300, kLeaveEvery = 100, kCloseAfterMenu = 300;

// One ranked match (console 0 hosts it, console 1 joins), back from it to
// the entry search, and B there until the online menu opens.
std::string KillRoad(int console) {
  std::string s = scripted_roads::RankedSearchRoad();
  scripted_roads::AppendPairMatches(
      &s, 0, 1, 0, [console](int) { return console == 0; }, scripted_roads::kPressHoldFrames);
  s += "+" + std::to_string(kLeaveAfter) + " 0 B every " + std::to_string(kLeaveEvery) + "\n";
  scripted_roads::AppendWait(&s, scripted_roads::kOnlineMenuWait);
  scripted_roads::AppendCloseAfterWait(&s, kCloseAfterMenu);
  return s;
}

// The views a ranked match writes: the two statistics views and the
// standings.
constexpr uint32_t kMatchViews[] = {1, 2, 0xFFFF0000u};

TEST_P(BrokerKillTest, TheRankedResultIsWholeOrNoneAndBothConsolesComeBack) {
  const KillPoint point = GetParam();
  const bool kills = point.at[0] != '\0';
  const bool inFight = std::string(point.at) == "fight";
  if (kills && !inFight) brokerArgs_ = {std::string("--test_kill_at=") + point.at};
  ConsoleRun host, guest;
  std::atomic<bool> killed{false};
  // The rows of both players in each view the match writes (0, 1 or 2
  // present), read through the broker after the run; false when it did
  // not answer.
  std::map<uint32_t, size_t> rowsOf;
  bool read = false;
  const auto readViews = [&] {
    read = true;
    for (uint32_t view : kMatchViews) {
      std::map<uint64_t, fixtures::BrokerStatsRow> rows;
      read = read && fixtures::BrokerStatsRows(BrokerAddress(), view, {kHostUserId, kGuestUserId}, {}, &rows);
      size_t present = 0;
      for (uint64_t user : {kHostUserId, kGuestUserId}) present += rows[user].rank != 0 ? 1 : 0;
      rowsOf[view] = present;
    }
  };
  // The broker kills itself at its point (a point past the match's writes
  // never comes); it is started again on the same port and data file, from
  // this thread, which it lives as long as (so the rows are read here too,
  // once the consoles have ended).
  const auto beside = [&](const std::atomic<bool>& ended) {
    if (!kills) return;
    if (inFight) {
      // Some 1,000 frames into the host's fight (its log names the wait's
      // end as the fight begins).
      const std::string waited = "waited for fight until frame ";
      int fight = -1;
      while (!ended && fight < 0) {
        const std::string log = process_support::ReadFile(Home("host") / "game.log");
        const size_t at = log.find(waited);
        if (at != std::string::npos) fight = std::atoi(log.c_str() + at + waited.size());
        if (fight < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      while (!ended && LastFrame(Home("host") / "hashes.txt") < fight + 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!ended) KillBroker();
    } else {
      while (!ended && !AwaitBrokerEnd(1)) {
      }
    }
    if (!ended) {
      killed = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(point.awayMs));
      brokerArgs_.clear();
      EXPECT_TRUE(StartBrokerAgain()) << "the broker did not start again on " << BrokerAddress();
      while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    readViews();
  };
  if (!RunPair(KillRoad(0), KillRoad(1), &host, &guest, beside)) return;
  if (inFight) {
    EXPECT_TRUE(killed) << "the host's fight never reached the kill";
  }
  if (kills && !killed) {
    // The match wrote fewer statistics than this point counts: the broker
    // lived on, and the match is kept whole below.
    std::fprintf(stderr, "the broker was not killed at %s\n", point.at);
  }
  // Both consoles came back from the match to the entry search, and from
  // there B took each to the online menu: a screen that answers.
  for (const ConsoleRun* run : {&host, &guest}) {
    const char* who = run == &host ? "host" : "guest";
    EXPECT_GE(process_support::LastWaitEnd(run->log, "entry_search_opened", true), 0) << who;
    EXPECT_GE(process_support::LastWaitEnd(run->log, "online_menu_opened", true), 0)
        << who << "\n"
        << run->log.substr(run->log.size() > 6000 ? run->log.size() - 6000 : 0);
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who;
  }
  // Every view holds both players' rows of the match or neither, and all
  // views alike: the match's result is one transaction.
  if (!kills) readViews();
  ASSERT_TRUE(read) << "the broker did not answer the reads of the views";
  for (uint32_t view : kMatchViews) {
    EXPECT_TRUE(rowsOf[view] == 0 || rowsOf[view] == 2)
        << "view " << view << ": " << rowsOf[view] << " of the two rows";
    EXPECT_EQ(rowsOf[view], rowsOf[kMatchViews[0]]) << "view " << view;
  }
  if (!killed) {
    // No kill: the match is kept, whole.
    for (uint32_t view : kMatchViews) EXPECT_EQ(rowsOf[view], 2u) << "view " << view;
  } else {
    // A kill before the commit's end keeps none of it; at a write, the
    // console whose write it was told its player the result was not
    // recorded.
    for (uint32_t view : kMatchViews) EXPECT_EQ(rowsOf[view], 0u) << "view " << view;
    if (std::string(point.at).rfind("write:", 0) == 0)
      EXPECT_TRUE(host.log.find(" WAS NOT RECORDED.\"") != std::string::npos ||
                  guest.log.find(" WAS NOT RECORDED.\"") != std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, BrokerKillTest, testing::ValuesIn(kKillPoints),
                         [](const testing::TestParamInfo<KillPoint>& info) { return info.param.name; });

}  // namespace
