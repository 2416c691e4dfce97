// How the computer's fighter fights, through the real program on the sample
// data, read from the debug log: the moves it issues and the blows that
// land, round by round. A player who stands still, in the ring or against
// the ropes, is beaten; a player who attacks without guarding trades blows
// with it in every round; the computer uses its repertoire, kicks among it;
// and in the automatic match both computer fighters come in and trade.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/slots/fighter_data_table.h"
#include "shell/tests/computer_fight_checks.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using computer_fight::FightRound;
using process_support::CountOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;
// What the computer's fighter lands at least in each round on a player who
// does nothing, and the distinct moves it uses at least in a match.
constexpr size_t kBlowsOnAStillPlayer = 10;
constexpr size_t kDistinctMoves = 8;

class ComputerFightTest : public process_support::GameRunFixture {
 protected:
  ComputerFightTest() : GameRunFixture("computer_fight") {}

  // A run of `script` with a user folder of its own (a new player each
  // run), its log and script named `name`.
  RunResult Run(const std::string& script, const std::string& name = "road") {
    const std::filesystem::path scriptFile = dir_ / (name + ".pad.txt");
    std::ofstream(scriptFile) << script;
    process_support::GameRun run =
        DebugRunOf(scriptFile, dir_ / (name + ".log"), dir_ / (name + "-user"), kRunTimeoutSeconds);
    RunResult r = process_support::RunGame(run);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
    return r;
  }
};

// The frames of the blows `fighter` landed in `text`.
std::vector<int> BlowFrames(const std::string& text, int fighter) {
  const std::string lands = computer_fight::LandsBlow(fighter);
  std::vector<int> frames;
  for (size_t at = text.find(lands); at != std::string::npos; at = text.find(lands, at + 1)) {
    const size_t note = text.find(LOGLINE_FRAME_NOTE, at);
    EXPECT_NE(note, std::string::npos) << text.substr(at, 200);
    if (note == std::string::npos) continue;
    frames.push_back(std::atoi(text.c_str() + note + sizeof LOGLINE_FRAME_NOTE - 1));
  }
  return frames;
}

// The match's winner as its victory step names it (the run's state
// records), -1 when it names none.
int Winner(const state_records::Records& state) {
  const state_records::Records victories = state_records::Of(state, state_records::kind::kVictory);
  if (victories.empty()) return -1;
  EXPECT_EQ(victories.front().Int("loser"), 1 - victories.front().Int("winner")) << victories.front().Text();
  return int(victories.front().Int("winner"));
}

// Whether the computer's fighter kicked: it went into the kick (from
// whichever move: the kick's button, its third form or the D-pad's mix).
bool Kicked(const std::string& log) {
  const std::string action = LOGLINE_FIGHTER_ACTION_START(1);
  const std::string kick = fmt::format(" -> {}", sample_data::kSampleKickAction);
  for (size_t at = log.find(action); at != std::string::npos; at = log.find(action, at + 1)) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.size() >= kick.size() && line.compare(line.size() - kick.size(), kick.size(), kick) == 0)
      return true;
  }
  return false;
}

// The computer's fighter uses its repertoire: at least kDistinctMoves
// distinct moves in the match, and it kicks.
void ExpectTheRepertoire(const std::string& log) {
  std::set<int> moves;
  for (const computer_fight::IssuedMove& m : computer_fight::IssuedMoves(log, 1)) moves.insert(m.move);
  EXPECT_GE(moves.size(), kDistinctMoves) << fmt::format("{}", fmt::join(moves, " "));
  EXPECT_TRUE(Kicked(log)) << fmt::format("{}", fmt::join(moves, " "));
}

// Every round the match played: the computer's fighter lands at least
// kBlowsOnAStillPlayer blows, the player's none, from `from` on in the round
// (where the round's text holds it; else from the round's start).
void ExpectTheComputerBeatsAStillPlayer(const RunResult& r, const std::string& from = {}) {
  const std::vector<FightRound> rounds = computer_fight::FightRounds(r.log);
  ASSERT_GE(rounds.size(), 1u) << r.log;
  ASSERT_LE(rounds.size(), size_t(sample_data::kSampleRoundCount)) << r.log;
  for (size_t k = 0; k < rounds.size(); ++k) {
    SCOPED_TRACE(fmt::format("round {}", k + 1));
    const size_t at = from.empty() ? 0 : rounds[k].text.find(from);
    const std::string text = rounds[k].text.substr(at == std::string::npos ? 0 : at);
    EXPECT_GE(BlowFrames(text, 1).size(), kBlowsOnAStillPlayer) << rounds[k].text;
    EXPECT_EQ(BlowFrames(text, 0).size(), 0u) << rounds[k].text;
  }
  EXPECT_EQ(Winner(r.state), 1) << state_records::Text(r.state);
  ExpectTheRepertoire(r.log);
}

// A player who does nothing once the fight begins: the computer's fighter
// walks in from where the round placed the two and beats the player, blow
// after blow, in every round.
TEST_F(ComputerFightTest, APlayerWhoStandsStillIsBeatenBlowAfterBlowInEveryRound) {
  const RunResult r = Run(scripted_roads::StandStillScript());
  computer_fight::ExpectTheComputerClosesInAndLandsBlowsInEveryRound(r.log, 1);
  ExpectTheComputerBeatsAStillPlayer(r);
}

// The frame the round's text begins on (its fight's start line names it).
int RoundStartFrame(const FightRound& round) {
  const size_t note = round.text.find(LOGLINE_FRAME_NOTE);
  EXPECT_NE(note, std::string::npos) << round.text.substr(0, 200);
  return note == std::string::npos ? 0 : std::atoi(round.text.c_str() + note + sizeof LOGLINE_FRAME_NOTE - 1);
}

// The computer's fighter wears the items its own data file lists (row
// `row` of the sample's, its fighter-data row), in their colours and
// modes, and the player its starting items in their catalogue colours.
void ExpectTheOwnItems(const std::string& log, uint32_t row) {
  EXPECT_EQ(log.find(LOGLINE_FIGHTER_DEFAULT_ITEMS(1)), std::string::npos) << log;
  for (const sample_data::SampleOwnItem& own : sample_data::kSampleOwnItems[row]) {
    const std::string line = fmt::format(
        LOGLINE_FIGHTER_WEARS({}, {}, {}) "{:02X}{:02X}{:02X}{:02X}" LOGLINE_FIGHTER_ITEM_MODE "{}", 1,
        sample_data::SampleCatalogueItemId(0, own.place, own.k), own.place, own.colour[0], own.colour[1],
        own.colour[2], own.colour[3], own.mode);
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  for (const sample_data::SampleItemColour& c : sample_data::kSampleItemColours) {
    if (c.k != 0) continue;
    const std::string line = fmt::format(LOGLINE_FIGHTER_WEARS({}, {}, {}) "{:02X}{:02X}{:02X}{:02X}", 0, -1,
                                         c.slot, c.colour[3], c.colour[0], c.colour[1], c.colour[2]);
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
}

// The ladder's opponents differ: the first plays at the easiest level, the
// last at the hardest, and on a player who stands still the last lands its
// blows faster (its tenth of the first round sooner after the fight's
// start) and wins as well. Each wears the items of its own data file.
TEST_F(ComputerFightTest, TheLaddersFirstOpponentIsTheEasiestAndItsLastTheHardest) {
  const RunResult first = Run(scripted_roads::StandStillScript(), "first");
  const RunResult last = Run(scripted_roads::StandStillLastOpponentScript(), "last");
  static_assert(fighter_data::kFighterDataRows[0].category == sample_data::kSampleLastOpponentCategory);
  static_assert(fighter_data::kFighterDataRows[1].category == sample_data::kSampleOpponentCategory);
  ExpectTheOwnItems(first.log, 1);
  ExpectTheOwnItems(last.log, 0);
  EXPECT_NE(first.log.find(LOGLINE_CMIF_PLAYS_AT_LEVEL(1, 0)), std::string::npos) << first.log;
  EXPECT_NE(last.log.find(LOGLINE_CMIF_PLAYS_AT_LEVEL(1, 4)), std::string::npos) << last.log;
  int tenth[2] = {};
  for (int k = 0; k < 2; ++k) {
    const RunResult& r = k == 0 ? first : last;
    const std::vector<FightRound> rounds = computer_fight::FightRounds(r.log);
    ASSERT_FALSE(rounds.empty()) << r.log;
    const std::vector<int> blows = BlowFrames(rounds[0].text, 1);
    ASSERT_GE(blows.size(), kBlowsOnAStillPlayer) << rounds[0].text;
    tenth[k] = blows[kBlowsOnAStillPlayer - 1] - RoundStartFrame(rounds[0]);
  }
  EXPECT_LT(tenth[1], tenth[0]);
  ExpectTheComputerBeatsAStillPlayer(last);
}

// A player who sidesteps to the ropes and stays there: the computer's
// fighter turns after it, follows it across the ring and presses it
// against the ropes.
TEST_F(ComputerFightTest, APlayerWhoSidestepsToTheRopesIsFollowedAndPressedThere) {
  const RunResult r = Run(scripted_roads::RopesScript());
  ASSERT_NE(r.log.find(LOGLINE_STAGE_ACTOR_HELD_AT(0)), std::string::npos) << r.log;
  // Round 1's blows count once the ropes have held the player.
  const std::vector<FightRound> rounds = computer_fight::FightRounds(r.log);
  ASSERT_FALSE(rounds.empty()) << r.log;
  const size_t held = rounds[0].text.find(LOGLINE_STAGE_ACTOR_HELD_AT(0));
  ASSERT_NE(held, std::string::npos) << rounds[0].text;
  EXPECT_GE(BlowFrames(rounds[0].text.substr(held), 1).size(), kBlowsOnAStillPlayer) << rounds[0].text;
  ExpectTheComputerBeatsAStillPlayer(r);
}

// A player who attacks without guarding: the stick towards the computer's
// fighter and the punch again and again. The two trade: in every round the
// match plays both land blows.
TEST_F(ComputerFightTest, APlayerWhoAttacksWithoutGuardingTradesBlowsWithItInEveryRound) {
  const RunResult r = Run(scripted_roads::AttackScript());
  const std::vector<FightRound> rounds = computer_fight::FightRounds(r.log);
  ASSERT_GE(rounds.size(), 1u) << r.log;
  for (size_t k = 0; k < rounds.size(); ++k) {
    SCOPED_TRACE(fmt::format("round {}", k + 1));
    EXPECT_FALSE(BlowFrames(rounds[k].text, 0).empty()) << rounds[k].text;
    EXPECT_FALSE(BlowFrames(rounds[k].text, 1).empty()) << rounds[k].text;
  }
  EXPECT_NE(Winner(r.state), -1) << state_records::Text(r.state);
  ExpectTheRepertoire(r.log);
}

// The automatic match (nobody presses START at the title): both computer
// fighters come in and fight. Each lands blows, their blows are not the
// same frames', and once they have come together they stay close: most of
// the moves each issues are decided within its close range.
TEST_F(ComputerFightTest, InTheAutomaticMatchBothFightersComeInAndTrade) {
  std::string script;
  scripted_roads::AppendWait(&script, scripted_roads::kTitleWait);
  scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
  scripted_roads::AppendCloseAfterWait(&script, scripted_roads::kTwoRoundsFrames / 2);
  const RunResult r = Run(script);
  const std::vector<FightRound> rounds = computer_fight::FightRounds(r.log);
  ASSERT_FALSE(rounds.empty()) << r.log;
  const std::string& fight = rounds[0].text;
  const std::vector<int> blows[2] = {BlowFrames(fight, 0), BlowFrames(fight, 1)};
  std::set<int> shared;
  for (int frame : blows[0])
    for (int other : blows[1])
      if (frame == other) shared.insert(frame);
  for (int fighter : {0, 1}) {
    SCOPED_TRACE(fighter);
    ASSERT_GE(blows[fighter].size(), kBlowsOnAStillPlayer / 2) << fight;
    // Fewer than a quarter of either's blows land on the frame of the other's.
    EXPECT_LT(4 * shared.size(), blows[fighter].size()) << fight;
    const std::vector<computer_fight::IssuedMove> moves = computer_fight::IssuedMoves(fight, fighter);
    size_t in = 0;
    while (in < moves.size() && moves[in].distance >= float(sample_data::kSampleCmifCloseRange)) ++in;
    size_t close = 0;
    for (size_t k = in; k < moves.size(); ++k)
      if (moves[k].distance < float(sample_data::kSampleCmifCloseRange)) ++close;
    EXPECT_GT(4 * close, 3 * (moves.size() - in)) << fight;
  }
}

}  // namespace
