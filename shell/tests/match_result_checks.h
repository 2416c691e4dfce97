// What a finished match leaves wherever its result shows, read from a run's
// log, where each end screen names what it shows: the one result the match
// settled, the judges' decision and card, the winner screen, the results'
// points and the player record's count. Each must name the same winner.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/log_lines.h"
#include "engine/records/settled_result.h"
#include "shell/tests/process_support.h"
#include "tools/sample_data/sample_data.h"

namespace match_result {

// The round-end codes a match ends with, as the log's result line names
// them: a count, an early finish, the judges' decision, ended locally (the
// pause menu's quit), a departure.
inline constexpr int kCounted = RoundEndCode(RoundEnd::kCounted);
inline constexpr int kEarlyFinish = RoundEndCode(RoundEnd::kEarlyFinish);
inline constexpr int kDecision = RoundEndCode(RoundEnd::kDecision);
inline constexpr int kEndedLocally = RoundEndCode(RoundEnd::kEndedLocally);
inline constexpr int kDeparture = RoundEndCode(RoundEnd::kDeparture);

// At most what a reaction that goes on after the bell scores: a point a
// frame (class 4's points at the most) for the second or so until the
// fighters take their round-end actions.
inline constexpr int kBellReactionPoints = 5 * 60;

struct Settled {
  int winner = -1;
  int loser = -1;
  int how = -1;
};

// The rest of the line that holds `start` (found from `from`) after it, or
// "" when no line holds it.
inline std::string RestOfLine(const std::string& log, const std::string& start, size_t from = 0) {
  const size_t at = log.find(start, from);
  if (at == std::string::npos) return {};
  const size_t begin = at + start.size();
  return log.substr(begin, log.find('\n', begin) - begin);
}

// The match's result as the log names it once its fight is over; the log of
// one match (from `from`) names it once.
inline Settled SettledResult(const std::string& log, size_t from = 0) {
  Settled r;
  const std::string rest = RestOfLine(log, LOGLINE_BOUT_RESULT_START, from);
  EXPECT_EQ(
      std::sscanf(rest.c_str(), "fighter %d beats fighter %d (bout end %d)", &r.winner, &r.loser, &r.how), 3)
      << rest << "\n"
      << log;
  EXPECT_EQ(log.find(LOGLINE_BOUT_RESULT_START, log.find(LOGLINE_BOUT_RESULT_START, from) + 1),
            std::string::npos)
      << log;
  return r;
}

// The marks a result screen's marks line (after `start`) names on the two
// fighters' sides: "winner", "loser" or "none".
inline std::array<std::string, 2> MarksShown(const std::string& part, const char* start) {
  char marks[2][16] = {};
  const std::string shown = RestOfLine(part, start);
  EXPECT_EQ(std::sscanf(shown.c_str(), "%15[a-z], fighter 1 %15[a-z]", marks[0], marks[1]), 2) << part;
  return {marks[0], marks[1]};
}

// The marks a result screen shows after `start` (its marks line): the
// winner's side shows the winner's mark or none, the loser's the loser's
// mark or none (a side's marks can be hidden), and one side shows its mark.
inline void ExpectMarksOfTheWinner(const std::string& part, const char* start, const Settled& r) {
  const std::array<std::string, 2> marks = MarksShown(part, start);
  const std::string winnerMark = marks[size_t(r.winner)], loserMark = marks[size_t(r.loser)];
  EXPECT_TRUE(winnerMark == "winner" || winnerMark == "none") << start << winnerMark;
  EXPECT_TRUE(loserMark == "loser" || loserMark == "none") << start << loserMark;
  EXPECT_FALSE(winnerMark == "none" && loserMark == "none") << start << "no mark shown";
}

// The judges' decision and card, the winner screen (online: the statistics
// screen's marks) and the results of the match whose log (its own part from
// `from`) is given, as the console of table slot `localSlot` shows them,
// against the settled result. A decision
// adds up every round fought and a level score goes to fighter 1, whose card
// then shows the point that settled it; the card's higher total and its
// marks are the winner's. A match that ends without the judges shows no
// card, and one that ends without a fight decided (a quit, a departure) no
// winner screen and no results either. The results credit the local
// fighter a win's reward or a loss's, as the player record counts it.
inline void ExpectTheEndScreensAgree(const std::string& log, const Settled& r, int localSlot,
                                     size_t from = 0) {
  SCOPED_TRACE(fmt::format("fighter {} beats fighter {} (bout end {})", r.winner, r.loser, r.how));
  ASSERT_TRUE(r.winner == 0 || r.winner == 1) << log;
  ASSERT_EQ(r.loser, 1 - r.winner) << log;
  const std::string part = log.substr(from);
  const bool judged = r.how == kDecision;
  if (judged) {
    int total0 = -1, total1 = -1, winner = -1;
    const std::string decision = RestOfLine(part, LOGLINE_DECISION_START);
    ASSERT_EQ(std::sscanf(decision.c_str(), "%d to %d: fighter %d", &total0, &total1, &winner), 3) << part;
    EXPECT_EQ(winner, r.winner) << decision;
    const bool level = total0 == total1;
    EXPECT_EQ(decision.find(LOGLINE_DECISION_LEVEL) != std::string::npos, level) << decision;
    if (level) {
      EXPECT_EQ(r.winner, 1) << "a level score goes to fighter 1: " << decision;
    } else {
      EXPECT_EQ(total0 > total1, r.winner == 0) << decision;
    }
    // The card's totals: the decision's, with the level score's point, and
    // what a reaction that a blow at the bell started scores in the frames
    // it goes on (a reaction scores each frame it lasts, until the fighter
    // takes its round-end action), which the decision, taken at the bell,
    // does not see.
    int card0 = -1, card1 = -1;
    const std::string table = RestOfLine(part, LOGLINE_JUDGING_SHOWS);
    const std::string totals = RestOfLine(table, "; totals ");
    ASSERT_EQ(std::sscanf(totals.c_str(), "%d to %d", &card0, &card1), 2) << table;
    EXPECT_GE(card0, total0) << table;
    EXPECT_GE(card1, total1 + (level ? 1 : 0)) << table;
    EXPECT_LE(card0 + card1, total0 + total1 + (level ? 1 : 0) + kBellReactionPoints) << table;
    EXPECT_NE(card0, card1) << table;
    EXPECT_EQ(card0 > card1, r.winner == 0) << table;
    // Its marks: the winner's side shows the winner's mark or none, the
    // loser's the loser's mark or none (a side's marks can be hidden), and
    // one side shows its mark.
    ExpectMarksOfTheWinner(part, LOGLINE_JUDGING_MARKS_START, r);
  } else {
    EXPECT_EQ(part.find(LOGLINE_DECISION_START), std::string::npos) << part;
    EXPECT_EQ(part.find(LOGLINE_JUDGING_START), std::string::npos) << part;
  }
  const bool decided = r.how == kCounted || r.how == kEarlyFinish || judged;
  const std::string victory = fmt::format(LOGLINE_VICTORY({}, {}), r.winner, r.loser);
  const std::string named = fmt::format(LOGLINE_WINNER_SCREEN_NAMES({}) " ", r.winner);
  const bool won = r.winner == localSlot;
  if (decided) {
    EXPECT_NE(part.find(victory), std::string::npos) << part;
    // Offline the winner screen names the winner; online the statistics
    // screen marks it.
    const bool statistics = part.find(LOGLINE_STATS_MARKS_START) != std::string::npos;
    if (statistics) {
      ExpectMarksOfTheWinner(part, LOGLINE_STATS_MARKS_START, r);
    } else {
      EXPECT_NE(part.find(named), std::string::npos) << part;
    }
    const std::string points =
        fmt::format(LOGLINE_RESULTS_POINTS({}, {}, {}) " ", localSlot, won ? "win" : "loss",
                    won ? sample_data::kSampleWinReward : sample_data::kSampleLossReward);
    EXPECT_NE(part.find(points), std::string::npos) << points << "\n" << part;
  } else {
    EXPECT_EQ(part.find(LOGLINE_VICTORY_START), std::string::npos) << part;
    EXPECT_EQ(part.find(LOGLINE_RESULTS_POINTS_START), std::string::npos) << part;
  }
  EXPECT_NE(part.find(std::string(LOGLINE_RECORD_COUNTS_START(0)) + (won ? "win " : "loss ")),
            std::string::npos)
      << part;
}

}  // namespace match_result
