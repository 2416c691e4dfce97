// What a finished match leaves wherever its result shows, read from a run's
// state records (shell/tests/state_records.h), the game's own values: the
// one result the match settled, the judges' decision and card, the winner
// screen, the results' points and the player record's count. Each must name
// the same winner.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "engine/records/settled_result.h"
#include "shell/tests/process_support.h"
#include "shell/tests/state_records.h"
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
  int round = -1;  // the round it ended in, from 1 (-1: not read)
};

// The rest of the line that holds `start` (found from `from`) after it, or
// "" when no line holds it: for what only the log says.
inline std::string RestOfLine(const std::string& log, const std::string& start, size_t from = 0) {
  const size_t at = log.find(start, from);
  if (at == std::string::npos) return {};
  const size_t begin = at + start.size();
  return log.substr(begin, log.find('\n', begin) - begin);
}

using state_records::Records;
namespace kind = state_records::kind;

// The match's result as its records hold it once its fight is over; the
// records of one match (state_records::Matches) hold it once.
inline Settled SettledResult(const Records& match) {
  const Records results = state_records::Of(match, kind::kResult);
  EXPECT_EQ(results.size(), 1u) << state_records::Text(match);
  if (results.empty()) return {};
  const state_records::Record& r = results.front();
  return {int(r.Int("winner")), int(r.Int("loser")), int(r.Int("how")), int(r.Int("round"))};
}

// The marks the result screen `screen` ("judging", "statistics") shows on
// the two fighters' sides: "winner", "loser" or "none".
inline std::array<std::string, 2> MarksShown(const Records& part, std::string_view screen) {
  const Records marks = state_records::Where(part, kind::kMarks, "screen", screen);
  EXPECT_FALSE(marks.empty()) << screen << "\n" << state_records::Text(part);
  if (marks.empty()) return {};
  return {marks.front().Word("fighter0"), marks.front().Word("fighter1")};
}

// The marks the result screen `screen` shows: the winner's side shows the
// winner's mark or none, the loser's the loser's mark or none (a side's
// marks can be hidden), and one side shows its mark.
inline void ExpectMarksOfTheWinner(const Records& part, std::string_view screen, const Settled& r) {
  const std::array<std::string, 2> marks = MarksShown(part, screen);
  const std::string winnerMark = marks[size_t(r.winner)], loserMark = marks[size_t(r.loser)];
  EXPECT_TRUE(winnerMark == "winner" || winnerMark == "none") << screen << winnerMark;
  EXPECT_TRUE(loserMark == "loser" || loserMark == "none") << screen << loserMark;
  EXPECT_FALSE(winnerMark == "none" && loserMark == "none") << screen << "no mark shown";
}

// The judges' decision and card, the winner screen (online: the statistics
// screen's marks) and the results of the match whose records (its own part,
// state_records::Matches) are given, as the console of table slot
// `localSlot` shows them, against the settled result. A decision adds up
// every round fought and a level score goes to fighter 1, whose card then
// shows the point that settled it; the card's higher total and its marks
// are the winner's. A match that ends without the judges shows no card, and
// one that ends without a fight decided (a quit, a departure) no winner
// screen and no results either. The results credit the local fighter a
// win's reward or a loss's, as the player record counts it.
inline void ExpectTheEndScreensAgree(const Records& part, const Settled& r, int localSlot) {
  SCOPED_TRACE(fmt::format("fighter {} beats fighter {} (bout end {})", r.winner, r.loser, r.how));
  const std::string all = state_records::Text(part);
  ASSERT_TRUE(r.winner == 0 || r.winner == 1) << all;
  ASSERT_EQ(r.loser, 1 - r.winner) << all;
  const bool judged = r.how == kDecision;
  const Records decisions = state_records::Of(part, kind::kDecision);
  const Records cards = state_records::Of(part, kind::kCard);
  if (judged) {
    ASSERT_FALSE(decisions.empty()) << all;
    const state_records::Record& decision = decisions.front();
    const long long total0 = decision.Int("first"), total1 = decision.Int("second");
    EXPECT_EQ(decision.Int("winner"), r.winner) << decision.Text();
    const bool level = total0 == total1;
    EXPECT_EQ(decision.Int("level") == 1, level) << decision.Text();
    if (level) {
      EXPECT_EQ(r.winner, 1) << "a level score goes to fighter 1: " << decision.Text();
    } else {
      EXPECT_EQ(total0 > total1, r.winner == 0) << decision.Text();
    }
    // The card's totals: the decision's, with the level score's point, and
    // what a reaction that a blow at the bell started scores in the frames
    // it goes on (a reaction scores each frame it lasts, until the fighter
    // takes its round-end action), which the decision, taken at the bell,
    // does not see.
    ASSERT_FALSE(cards.empty()) << all;
    const state_records::Record& card = cards.front();
    const long long card0 = card.Int("first"), card1 = card.Int("second");
    EXPECT_GE(card0, total0) << card.Text();
    EXPECT_GE(card1, total1 + (level ? 1 : 0)) << card.Text();
    EXPECT_LE(card0 + card1, total0 + total1 + (level ? 1 : 0) + kBellReactionPoints) << card.Text();
    EXPECT_NE(card0, card1) << card.Text();
    EXPECT_EQ(card0 > card1, r.winner == 0) << card.Text();
    // Its marks: the winner's side shows the winner's mark or none, the
    // loser's the loser's mark or none (a side's marks can be hidden), and
    // one side shows its mark.
    ExpectMarksOfTheWinner(part, "judging", r);
  } else {
    EXPECT_TRUE(decisions.empty()) << all;
    EXPECT_TRUE(cards.empty()) << all;
    EXPECT_TRUE(state_records::Where(part, kind::kMarks, "screen", "judging").empty()) << all;
  }
  const bool decided = r.how == kCounted || r.how == kEarlyFinish || judged;
  const bool won = r.winner == localSlot;
  const Records victories = state_records::Of(part, kind::kVictory);
  const Records results = state_records::Where(part, kind::kResults, "fighter", std::to_string(localSlot));
  if (decided) {
    ASSERT_FALSE(victories.empty()) << all;
    EXPECT_EQ(victories.front().Int("winner"), r.winner) << all;
    EXPECT_EQ(victories.front().Int("loser"), r.loser) << all;
    // Offline the winner screen names the winner; online the statistics
    // screen marks it.
    if (!state_records::Where(part, kind::kMarks, "screen", "statistics").empty()) {
      ExpectMarksOfTheWinner(part, "statistics", r);
    } else {
      const Records named = state_records::Of(part, kind::kWinnerScreen);
      ASSERT_FALSE(named.empty()) << all;
      EXPECT_EQ(named.front().Int("fighter"), r.winner) << all;
    }
    ASSERT_FALSE(results.empty()) << all;
    EXPECT_EQ(results.front().Word("outcome"), won ? "win" : "loss") << all;
    EXPECT_EQ(results.front().Int("points"),
              won ? sample_data::kSampleWinReward : sample_data::kSampleLossReward)
        << all;
  } else {
    EXPECT_TRUE(victories.empty()) << all;
    EXPECT_TRUE(state_records::Of(part, kind::kResults).empty()) << all;
  }
  const Records counted = state_records::Where(part, kind::kRecord, "record", "0");
  ASSERT_FALSE(counted.empty()) << all;
  EXPECT_EQ(counted.front().Word("outcome"), won ? "win" : "loss") << all;
}

}  // namespace match_result
