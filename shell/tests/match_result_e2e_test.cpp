// One result for every way a match ends, through the program: the match
// settles its result once, and the judges' card, the winner screen, the
// results' points, the player record and the save all name the same winner:
// a knock-out, decisions on points, a quit from the pause menu; online, a
// level score between two players who both stand still
// (the standings the consoles write and the leaderboard give it to the same
// player). The online departure's is checked with its own road's test
// (gorvane_online_match_e2e_test.cpp).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "screens/manager/save_image.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_result_checks.h"
#include "shell/tests/online_consoles_test.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using match_result::ExpectTheEndScreensAgree;
using match_result::Settled;
using match_result::SettledResult;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 400;

struct EndingRoad {
  const char* road;                // of tools/roads
  int how;                         // the round-end code it ends with
  const char* way;                 // the test's name
  bool secondRoundScores = false;  // its card has points in round 2
  // The award codes the player's ladder win hands to the profile manager
  // ("" none: a quit decides no match); unchecked when null.
  const char* awards = nullptr;
  // The achievement ids the console keeps for the player after the run
  // (each award code one more; "" none); unchecked when null.
  const char* kept = nullptr;
};
void PrintTo(const EndingRoad& ending, std::ostream* os) { *os << ending.road; }

// The roads that end a match each way on the sample. Whoever wins, every
// screen and record names the winner the match settled: the fights that
// depend on how well the computer fights (the decisions) are judged by
// agreement, not by who wins.
constexpr EndingRoad kEndingRoads[] = {
    // The ladder win (3) and code 9, the player's statistics counter 1
    // reading 0.
    {"knock_out", match_result::kCounted, "KnockOut", false, "3 9", "4 10"},
    {"trading_blows", match_result::kDecision, "Decision"},
    // The points of round 2 count as much as round 1's.
    {"second_round_points", match_result::kDecision, "DecisionOnBothRounds", true},
    // The match's presses through the fight: A kicks the computer's fighter
    // as it comes in.
    {"whole_match", match_result::kDecision, "KicksOnTheCards"},
    {"pause_fight", match_result::kEndedLocally, "Quit", false, "", ""},
};

// The ids the console keeps in the user folder as the player's (user 0)
// achievements, in the file's order ("" without the file).
std::string KeptAchievements(const std::filesystem::path& userData) {
  std::string ids;
  for (const std::string& line :
       process_support::Lines(process_support::ReadFile(userData / "profile" / "user0.achievements"))) {
    if (line.empty() || line[0] == '#') continue;
    ids += (ids.empty() ? "" : " ") + line;
  }
  return ids;
}

// A later start in the same user folder: the title, the saved game's box,
// then on the mode menu its music row (the fifth), which opens the
// console's achievements screen, and B on it; closed after.
constexpr int kModeMenuMusicRow = 4;
constexpr int kRowStep = 50;
constexpr int kScreenUpFrames = 300;
std::string AchievementsScreenScript() {
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  scripted_roads::AppendLoadedBoxPress(&script);
  scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
  int frame = 0;
  const auto press = [&](int after, const char* button) {
    frame += after;
    script += "+" + std::to_string(frame) + " 0 " + button + "\n+" +
              std::to_string(frame + scripted_roads::kPressHoldFrames) + " 0\n";
  };
  for (int row = 0; row < kModeMenuMusicRow; ++row) press(kRowStep, "DOWN");
  press(kRowStep, "A");
  press(kScreenUpFrames, "B");
  scripted_roads::AppendCloseAfterWait(&script, frame + kScreenUpFrames);
  return script;
}

road_writer::Road RoadNamed(const std::string& name) {
  for (road_writer::Road& road : road_writer::AllRoads())
    if (road.name == name) return road;
  ADD_FAILURE() << "no road " << name;
  return {};
}

class MatchEndingTest : public process_support::GameRunFixture,
                        public ::testing::WithParamInterface<EndingRoad> {
 protected:
  MatchEndingTest() : GameRunFixture("match_result") {}
};

// The road's match, then the save the front end made after it: the new
// player's record counts the one match as the result says (a ladder bout
// given up is a loss), the record store's totals with it, and the balance
// is the reward the results credited (none without results).
TEST_P(MatchEndingTest, EveryScreenAndTheSaveNameTheOneResult) {
  const EndingRoad& ending = GetParam();
  const road_writer::Road road = RoadNamed(ending.road);
  const RunResult r = RunScript(road.script, kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The run settles one result (a road can begin another match after it).
  ASSERT_EQ(state_records::Of(r.state, state_records::kind::kResult).size(), 1u)
      << state_records::Text(r.state);
  const std::vector<state_records::Records> matches = state_records::Matches(r.state);
  ASSERT_FALSE(matches.empty()) << state_records::Text(r.state);
  const Settled result = SettledResult(matches[0]);
  EXPECT_EQ(result.how, ending.how) << state_records::Text(r.state);
  ExpectTheEndScreensAgree(matches[0], result, 0);
  if (ending.how == match_result::kEndedLocally) {
    EXPECT_EQ(result.winner, 1) << state_records::Text(r.state);
  }
  // The judges' card of the player's match (the player's own fighter
  // against the computer, which goes back to the player's screens) marks
  // the player's side alone, with the mark of its result: the other side's
  // marks never show there.
  if (ending.how == match_result::kDecision) {
    const std::array<std::string, 2> marks = match_result::MarksShown(r.state, "judging");
    EXPECT_EQ(marks[0], result.winner == 0 ? "winner" : "loser") << state_records::Text(r.state);
    EXPECT_EQ(marks[1], "none") << state_records::Text(r.state);
  }
  // The victory step, the match decided, hands the win's awards over once.
  if (ending.awards != nullptr) {
    const size_t handed = process_support::CountOf(r.log, LOGLINE_MATCH_AWARDS_START);
    EXPECT_EQ(handed, *ending.awards != '\0' ? 1u : 0u) << r.log;
    if (*ending.awards != '\0') {
      EXPECT_EQ(match_result::RestOfLine(r.log, LOGLINE_MATCH_AWARDS_START "0 earns "), ending.awards)
          << r.log;
    }
  }
  if (ending.secondRoundScores) {
    const state_records::Records cards = state_records::Of(matches[0], state_records::kind::kCards);
    ASSERT_FALSE(cards.empty()) << state_records::Text(matches[0]);
    EXPECT_TRUE(cards.front().Has("first2") && cards.front().Has("second2")) << cards.front().Text();
    EXPECT_FALSE(cards.front().Int("first2") == 0 && cards.front().Int("second2") == 0)
        << cards.front().Text();
  }

  const std::string image = process_support::SavedGameImage(UserData());
  ASSERT_FALSE(image.empty());
  const auto* store = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock;
  const uint8_t* player = store + RecordStoreSectionLayout::kPlayerRecords;  // record 0
  const uint8_t* base = store + RecordStoreSectionLayout::kBase;
  const bool won = result.winner == 0;
  EXPECT_EQ(GetRecordCounter(player, 0), won ? 1 : 0);
  EXPECT_EQ(GetRecordCounter(player, 1), won ? 0 : 1);
  EXPECT_EQ(GetResultCounter(base, 0), won ? 1 : 0);
  EXPECT_EQ(GetResultCounter(base, 1), won ? 0 : 1);
  const bool results = ending.how != match_result::kEndedLocally;
  EXPECT_EQ(int32_t(LoadBE32(base + RecordStoreInitLayout::kBalance)),
            results && won ? sample_data::kSampleWinReward
            : results      ? sample_data::kSampleLossReward
                           : 0);

  // The console keeps the achievements the win was awarded in the player's
  // folder, and a later start there holds them still: its achievements
  // screen lists the title's twelve with those awarded.
  if (ending.kept != nullptr) {
    EXPECT_EQ(KeptAchievements(UserData()), ending.kept) << r.log;
    if (*ending.kept != '\0') {
      const RunResult again = RunNamedScript(AchievementsScreenScript(), "again", kRunTimeoutSeconds);
      EXPECT_EQ(again.exitCode, 0) << again.log;
      EXPECT_EQ(KeptAchievements(UserData()), ending.kept) << again.log;
      EXPECT_EQ(match_result::RestOfLine(again.log, LOGLINE_ACHIEVEMENTS_SCREEN_LISTS),
                std::to_string(sample_data::kSampleAchievementCount) + LOGLINE_ACHIEVEMENTS_SCREEN_AWARDED +
                    ending.kept)
          << again.log;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, MatchEndingTest, ::testing::ValuesIn(kEndingRoads),
                         [](const ::testing::TestParamInfo<EndingRoad>& info) { return info.param.way; });

class JudgesCardTest : public process_support::GameRunFixture {
 protected:
  JudgesCardTest() : GameRunFixture("judges_card") {}
};

// The automatic match (the title left alone) goes to the judges, and its
// card marks both fighters: the winner's side with the winner's mark, the
// loser's with the loser's, as it shows them to the end of the card.
TEST_F(JudgesCardTest, TheAutomaticMatchsCardMarksTheWinnerAndTheLoser) {
  const road_writer::Road road = RoadNamed("title_alone");
  const RunResult r = RunScript(road.script, kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  ASSERT_EQ(state_records::Of(r.state, state_records::kind::kResult).size(), 1u)
      << state_records::Text(r.state);
  const std::vector<state_records::Records> matches = state_records::Matches(r.state);
  ASSERT_FALSE(matches.empty()) << state_records::Text(r.state);
  const Settled result = SettledResult(matches[0]);
  ASSERT_EQ(result.how, match_result::kDecision) << state_records::Text(r.state);
  const std::array<std::string, 2> marks = match_result::MarksShown(matches[0], "judging");
  EXPECT_EQ(marks[size_t(result.winner)], "winner") << state_records::Text(r.state);
  EXPECT_EQ(marks[size_t(result.loser)], "loser") << state_records::Text(r.state);
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
}

}  // namespace

namespace {

using process_support::ConsoleRun;

// Each console's log cut into its matches, from each fight's start.
std::vector<std::string> MatchesOf(const std::string& log) {
  std::vector<size_t> starts;
  for (size_t at = log.find(LOGLINE_MATCH_FLOW_STEP(8, 9)); at != std::string::npos;
       at = log.find(LOGLINE_MATCH_FLOW_STEP(8, 9), at + 1))
    starts.push_back(at);
  starts.push_back(log.size());
  std::vector<std::string> matches;
  for (size_t m = 0; m + 1 < starts.size(); ++m)
    matches.push_back(log.substr(starts[m], starts[m + 1] - starts[m]));
  return matches;
}

class OnlineMatchResultTest : public OnlineConsolesTest {};

// Two ranked matches in which neither player presses anything in the
// fight: on both consoles the cards add up level, the judges give each to
// table slot 1 (Bob, the joining console's player), whose card shows the
// point that settled it; the card's marks, the winner screen, the results'
// points and each player record say the same, and so do the standings each
// console writes (Bob 1, Alice 0). In the second match's fight the host's
// leaderboard shows the first match's result: Bob's win, Alice's loss.
TEST_F(OnlineMatchResultTest, ALevelScoreIsTheSamePlayersWinOnBothConsolesAndInTheStandings) {
  ConsoleRun host, guest;
  if (!RunCleanPairRoad("online_ranked_level", &host, &guest)) return;
  constexpr int kMatches = scripted_roads::kRankedLevelMatches;
  for (const ConsoleRun* run : {&host, &guest}) {
    const bool hosting = run == &host;
    SCOPED_TRACE(hosting ? "host" : "guest");
    const std::vector<state_records::Records> matches = state_records::Matches(run->state);
    ASSERT_EQ(matches.size(), size_t(kMatches)) << state_records::Text(run->state);
    for (int m = 0; m < kMatches; ++m) {
      SCOPED_TRACE(testing::Message() << "match " << m + 1);
      const state_records::Records& part = matches[size_t(m)];
      const std::string section = state_records::Text(part);
      const Settled result = SettledResult(part);
      EXPECT_EQ(result.how, match_result::kDecision) << section;
      EXPECT_EQ(result.winner, 1) << section;
      const state_records::Records decisions = state_records::Of(part, state_records::kind::kDecision);
      ASSERT_FALSE(decisions.empty()) << section;
      EXPECT_EQ(decisions.front().Int("level"), 1) << section;
      ExpectTheEndScreensAgree(part, result, hosting ? 0 : 1);
      // Each console writes the standings, Alice's 0 and Bob's 1 (a row
      // whose player has already left is that player's own console's).
      const state_records::Records standings =
          state_records::Where(part, state_records::kind::kStandings, "mode", "1");
      ASSERT_FALSE(standings.empty()) << section;
      const state_records::Record& written = standings.front();
      EXPECT_EQ(written.Word("id0"), "0x9000000000101") << section;
      EXPECT_EQ(written.Word("standing0"), "0") << section;
      EXPECT_TRUE((written.Word("id1") == "0x9000000000202" && written.Word("standing1") == "1") ||
                  (written.Word("id1") == state_records::kind::kNone &&
                   written.Word("standing1") == state_records::kind::kNone))
          << section;
      EXPECT_EQ(written.Int("begun"), 1) << section;
    }
  }
  // The host's leaderboard in the second match's fight: after one match Bob
  // has won it and Alice lost it.
  const std::string second = MatchesOf(host.log).back();
  for (const auto& [name, won] : {std::pair<std::string, int>{"Bob", 1}, {"Alice", 0}}) {
    SCOPED_TRACE(name);
    int row = -1;
    for (int k = 0; k < 2 && row < 0; ++k)
      if (second.find(fmt::format(LOGLINE_LEADERBOARD_ROW_SHOWS(0, {}) " {} at position ", k, name)) !=
          std::string::npos)
        row = k;
    ASSERT_GE(row, 0) << second;
    const std::string ratio = fmt::format(LOGLINE_LEADERBOARD_ROW(0, {}) LOGLINE_LEADERBOARD_RATIO
                                          "{:.1f}" LOGLINE_LEADERBOARD_RATIO_OF({}, {}),
                                          row, 100.0 * won, won, 1 - won);
    EXPECT_NE(second.find(ratio), std::string::npos) << ratio << "\n" << second;
  }
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
