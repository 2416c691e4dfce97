// What the tests of consoles a network apart check of a pair's runs: each
// match played to its end and judged alike, its ranked rows written, and
// the states both consoles reached at each match clock equal, match by
// match; and the round trip a joining console measured to the listed host.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/net_conditions.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_clock_states.h"
#include "shell/tests/scripted_roads.h"

namespace online_network {

using process_support::ConsoleRun;
using process_support::CountOf;

// 50 ms one way, give or take 20, and 2 % lost on each console: a round
// trip of 100 ms between them.
inline constexpr char kSlowLossyNetwork[] = "delay=50,jitter=20,loss=2";

// A frame-hash file's lines cut into its matches: a match clock that goes
// back to a lower value starts the next match.
inline std::vector<std::string> MatchesOf(const std::string& hashes) {
  std::vector<std::string> matches;
  std::istringstream lines(hashes);
  long last = -1;
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(zorn::xapi::kFrameHashClockWord);
    if (at == std::string::npos) continue;
    const long clock =
        std::atol(line.c_str() + at + std::string_view(zorn::xapi::kFrameHashClockWord).size());
    if (matches.empty() || clock < last) matches.emplace_back();
    matches.back() += line + "\n";
    last = clock;
  }
  return matches;
}

// The winner of each match a console judged, as its victory step names it
// (its state records).
inline std::vector<int> Winners(const state_records::Records& state) {
  std::vector<int> winners;
  for (const state_records::Record& r : state_records::Of(state, state_records::kind::kVictory))
    winners.push_back(int(r.Int("winner")));
  return winners;
}

// Both consoles exit cleanly having played `matches` ranked matches to their
// ends: no error or warning, each match judged alike and its standings
// written, and in each match the states at every clock both reached equal
// (a match's clocks run its whole fight: thousands of them).
inline void ExpectMatchesPlayedAlike(const ConsoleRun& host, const ConsoleRun& guest, int matches) {
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    EXPECT_EQ(run->exitCode, 0) << who << "\n" << run->stderrText;
    EXPECT_EQ(CountOf(run->log, LOGLINE_LOG_ERROR), 0u) << who << "\n" << run->log;
    EXPECT_EQ(CountOf(run->log, LOGLINE_LOG_WARNING), 0u) << who << "\n" << run->log;
    EXPECT_EQ(state_records::Where(run->state, state_records::kind::kStandings, "mode", "1").size(),
              size_t(matches))
        << who << "\n"
        << state_records::Text(run->state);
  }
  const std::vector<int> winners = Winners(host.state);
  EXPECT_EQ(winners.size(), size_t(matches)) << state_records::Text(host.state);
  EXPECT_EQ(Winners(guest.state), winners) << "the consoles judge alike";
  const std::vector<std::string> hostMatches = MatchesOf(host.frameHashes);
  const std::vector<std::string> guestMatches = MatchesOf(guest.frameHashes);
  ASSERT_EQ(hostMatches.size(), size_t(matches));
  ASSERT_EQ(guestMatches.size(), size_t(matches));
  for (int m = 0; m < matches; ++m) {
    SCOPED_TRACE(testing::Message() << "match " << m + 1);
    const size_t shared = match_clock_states::SharedClocksAgreeing(
        match_clock_states::StateByMatchClock(hostMatches[size_t(m)]),
        match_clock_states::StateByMatchClock(guestMatches[size_t(m)]));
    EXPECT_GT(shared, 2000u);
  }
}

// The round trip (ms) the console's look-up measured to the listed host it
// joined last; -1 when its log names none.
inline int ListedHostRoundTripMs(const std::string& log) {
  const size_t listed = log.rfind(LOGLINE_LISTED_HOST(answered, 128) LOGLINE_LISTED_HOST_ROUND_TRIP);
  if (listed == std::string::npos) return -1;
  const size_t at = log.find(LOGLINE_LISTED_HOST_ROUND_TRIP, listed);
  return std::atoi(log.c_str() + at + std::string_view(LOGLINE_LISTED_HOST_ROUND_TRIP).size());
}

}  // namespace online_network
