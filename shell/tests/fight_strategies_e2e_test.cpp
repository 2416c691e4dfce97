// The ways of fighting, each a road of tools/roads/ played once through the
// real program on the sample data: the fight reader's summary of each match
// (fight_reader.h) is printed, and what must hold whatever the fight's
// balance is checked: the match ends, its result, end screens, record and
// save name one winner, the road reaches the end screens and the front end
// after them. The table below says which way wins: its expected outcome is
// filled where the fight already gives it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "shell/tests/fight_reader.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_result_checks.h"
#include "shell/tests/process_support.h"
#include "shell/tests/saved_image.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ReadFile;
using process_support::RunResult;

// A whole match and its end screens end well within this, also under the
// sanitizers on a loaded machine.
constexpr int kRunTimeoutSeconds = 900;

// The player's outcome of a way of fighting: open where the fight does not
// give the outcome a fight of skill needs yet (the balance work fills it in
// once it does).
enum class Outcome { kOpen, kPlayerWins, kPlayerLoses };

struct Strategy {
  const char* road;  // tools/roads/<road>.txt
  // The outcome a fight of skill gives this way, and the one the test
  // expects: the same where the fight already gives it, kOpen where not.
  Outcome goal;
  Outcome expected;
};
constexpr Strategy kStrategies[] = {
    // The ladder's last opponent beats each of these.
    {"rush_last_opponent", Outcome::kPlayerLoses, Outcome::kPlayerLoses},
    {"kicks_every_40_last_opponent", Outcome::kPlayerLoses, Outcome::kPlayerLoses},
    {"kicks_every_30_last_opponent", Outcome::kPlayerLoses, Outcome::kPlayerLoses},
    {"stand_still_last_opponent", Outcome::kPlayerLoses, Outcome::kPlayerLoses},
    {"circling_last_opponent", Outcome::kPlayerLoses, Outcome::kPlayerLoses},
    // Kicking at every chance loses to the first too; guarding and
    // countering beats it.
    {"kicks_every_40_first_opponent", Outcome::kPlayerLoses, Outcome::kPlayerLoses},
    {"guard_counter_first_opponent", Outcome::kPlayerWins, Outcome::kPlayerWins},
};

class FightStrategiesTest : public process_support::GameRunFixture,
                            public ::testing::WithParamInterface<Strategy> {
 protected:
  FightStrategiesTest() : GameRunFixture("fight_strategies") {}
};

const road_writer::Road* RoadNamed(const std::vector<road_writer::Road>& roads, const std::string& name) {
  const auto it =
      std::find_if(roads.begin(), roads.end(), [&](const road_writer::Road& r) { return r.name == name; });
  return it == roads.end() ? nullptr : &*it;
}

TEST_P(FightStrategiesTest, TheMatchEndsAndEveryScreenNamesItsWinner) {
  const Strategy& strategy = GetParam();
  const std::vector<road_writer::Road> roads = road_writer::AllRoads();
  const road_writer::Road* road = RoadNamed(roads, strategy.road);
  ASSERT_NE(road, nullptr) << strategy.road;
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / (road->name + ".txt");
  process_support::GameRun run = RunOf(file, dir_ / "game.log", kRunTimeoutSeconds);
  run.userData = UserData();
  run.flags = process_support::Words(road_writer::FlagsOfRoadFile(ReadFile(file)));
  const RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  process_support::ExpectInOrder(r.log, road->reaches, road->name);

  const std::vector<fight_reader::Match> matches = fight_reader::ReadMatches(r.log, r.state);
  ASSERT_EQ(matches.size(), 1u) << r.log;
  const fight_reader::Match& m = matches[0];
  const bool won = m.winner == 0;
  const bool goalHolds = m.Settled() && won == (strategy.goal == Outcome::kPlayerWins);
  std::printf("%s (the player is to %s: %s): %s", road->name.c_str(),
              strategy.goal == Outcome::kPlayerWins ? "win" : "lose", goalHolds ? "so it does" : "not yet",
              fight_reader::Summary(m).c_str());

  // The match ends, in a round it played, and says how.
  ASSERT_TRUE(m.Settled()) << r.log;
  ASSERT_GE(m.endRound, 1) << r.log;
  ASSERT_LE(m.endRound, int(sample_data::kSampleRoundCount)) << r.log;
  EXPECT_EQ(int(m.rounds.size()), m.endRound) << r.log;
  EXPECT_FALSE(m.how.empty()) << r.log;
  if (m.boutEnd == match_result::kDecision) EXPECT_EQ(m.endRound, int(sample_data::kSampleRoundCount));
  if (m.boutEnd == match_result::kCounted) {
    // The count's fighter is the loser, down in the last round and out.
    const std::vector<fight_reader::KnockDown>& downs = m.rounds.back().knockDowns;
    ASSERT_FALSE(downs.empty()) << r.log;
    EXPECT_EQ(downs.back().fighter, m.loser);
    EXPECT_TRUE(downs.back().countedOut);
    EXPECT_EQ(downs.back().highestCount, int(sample_data::kSampleCountLimit));
  }

  // Its one result, the judges' card, the winner's banner, the results and
  // the record name one winner, and the saved record counts the same.
  const std::vector<state_records::Records> parts = state_records::Matches(r.state);
  ASSERT_FALSE(parts.empty()) << state_records::Text(r.state);
  const match_result::Settled settled = match_result::SettledResult(parts[0]);
  EXPECT_EQ(settled.winner, m.winner);
  EXPECT_EQ(settled.how, m.boutEnd);
  EXPECT_EQ(settled.round, m.endRound);
  match_result::ExpectTheEndScreensAgree(parts[0], settled, 0);
  EXPECT_EQ(m.victoryWinner, m.winner);
  EXPECT_EQ(m.winnerScreen, m.winner);
  EXPECT_EQ(m.resultsOutcome, won ? "win" : "loss");
  EXPECT_EQ(m.recordOutcome, won ? "win" : "loss");
  const std::string image = process_support::SavedGameImage(UserData());
  ASSERT_FALSE(image.empty()) << "no saved game";
  const int savedWins = process_support::SavedRecordCounter(image, 0);
  const int savedLosses = process_support::SavedRecordCounter(image, 1);
  std::printf("  the saved record: wins %d, losses %d\n", savedWins, savedLosses);
  EXPECT_EQ(savedWins, won ? 1 : 0);
  EXPECT_EQ(savedLosses, won ? 0 : 1);

  // The road went on through the end screens to the mode menu after them.
  const int back = process_support::LastWaitEnd(r.log, "mode_menu");
  ASSERT_GT(back, m.rounds.back().beginFrame) << r.log;

  if (strategy.expected != Outcome::kOpen)
    EXPECT_EQ(won, strategy.expected == Outcome::kPlayerWins) << fight_reader::Summary(m);
}

INSTANTIATE_TEST_SUITE_P(Roads, FightStrategiesTest, ::testing::ValuesIn(kStrategies),
                         [](const ::testing::TestParamInfo<Strategy>& info) {
                           return std::string(info.param.road);
                         });

}  // namespace
