// The built program's match on the scripted roads: the automatic match
// and the title, the computer fighter, the fight and its fighters' moves.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/slots/fighter_data_table.h"
#include "match/cmif/cmif_data.h"
#include "match/match_sequence.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/count_checks.h"
#include "shell/tests/fight_reader.h"
#include "shell/tests/match_result_checks.h"
#include "shell/tests/scripted_run_test.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_values.h"

namespace {

// After the automatic match the title screen takes a player again: nobody
// presses START as the title first waits for it, the automatic match runs
// to its end and hands back to the title's table, and START as the title
// waits again is taken; the title's table carries the player through the
// sign-in check and the start-up flow into the front end, which sends the
// new player to the new player's screens. Nothing the match left behind is
// in the way: the run ends with the close.
TEST_F(ScriptedRunTest, AfterTheAutomaticMatchTheTitleTakesStartIntoTheFrontEnd) {
  // START this long after the title waits again; the start-up's boxes on
  // the fresh user folder (no saved game: create it; it was created) take
  // A as each opens, and the close comes this long after the second.
  constexpr int kTitleAgainPressAfter = 7;
  constexpr int kCloseAfterBoxes = 986;
  std::string script;
  scripted_roads::AppendWait(&script, scripted_roads::kTitleWait);
  scripted_roads::AppendTitlePressAfterWait(&script, kTitleAgainPressAfter);
  scripted_roads::AppendFirstStartBoxPresses(&script);
  scripted_roads::AppendCloseAfterWait(&script, kCloseAfterBoxes);
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(script, hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_NOT_AN_ALLOCATED_BLOCK), std::string::npos) << r.log;
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log, {LOGLINE_SCREEN_TABLE_ENTRY(9), LOGLINE_AUTOMATIC_MATCH_START, LOGLINE_VICTORY_START,
              LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_SCREEN_TABLE_ENTRY(6), LOGLINE_SCREEN_TABLE_ENTRY(7),
              LOGLINE_STARTUP_FLOW_ENDED(6, 1), LOGLINE_SCREEN_TABLE_ENTRY(8), LOGLINE_FRONT_END_STEP(0),
              LOGLINE_FRONT_END_STEP(7)}));
  EXPECT_EQ(CountOf(r.log, LOGLINE_AUTOMATIC_MATCH_START), 1u) << r.log;
  EXPECT_GT(SavedGameBytes(), 0);
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  const int boxes = process_support::LastWaitEnd(r.log, "box");
  ASSERT_GE(boxes, 0) << r.log;
  ASSERT_EQ(lines.size(), size_t(boxes + kCloseAfterBoxes + 1));
  const std::vector<std::string> road = process_support::SequenceRoad(lines);
  // The sequences the game says it entered are the ones its frames ran.
  EXPECT_EQ(state_records::Sequences(r.state), road) << state_records::Text(r.state);
  EXPECT_EQ(road,
            (std::vector<std::string>{"ScreenTable", "FightScene", "ScreenTable", "Sequence", "ScreenSetB"}));
}

// Nobody comes to play for a long while: the title and the automatic match
// take turns. The second match, on the fighters the first left behind, runs
// to its decision as the first did, and the title comes back again.
TEST_F(ScriptedRunTest, NobodyPressingStartForLongTheTitleAndTheAutomaticMatchTakeTurns) {
  constexpr int kCloseFrame = 22000;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(fmt::format("0 0\n{} close\n", kCloseFrame), hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_NOT_AN_ALLOCATED_BLOCK), std::string::npos) << r.log;
  size_t at = 0;
  for (int match = 0; match < 2; ++match) {
    for (const char* line :
         {LOGLINE_TITLE_NO_START, LOGLINE_AUTOMATIC_MATCH_START, LOGLINE_MATCH_FLOW_STEP(8, 9),
          LOGLINE_VICTORY_START, LOGLINE_MATCH_FLOW_STEP(17, 0)}) {
      at = r.log.find(line, at);
      ASSERT_NE(at, std::string::npos) << "match " << match << ": " << line << "\n" << r.log;
    }
  }
  // Each match starts with clean judges' cards: the second match's cards do
  // not carry the first's. Each match's card holds its own rounds, the
  // sample's number of them, and its totals are the sums of those rounds'
  // cells (the two matches' fights differ: the computer fighters choose by
  // the game's random byte table, which runs on).
  const state_records::Records cards = state_records::Of(r.state, state_records::kind::kCards);
  ASSERT_GE(cards.size(), 2u) << state_records::Text(r.state);
  for (size_t m = 0; m < 2; ++m) {
    SCOPED_TRACE(fmt::format("match {}: {}", m + 1, cards[m].Text()));
    long long sums[2] = {};
    int rounds = 0;
    while (cards[m].Has("first" + std::to_string(rounds + 1))) {
      ++rounds;
      sums[0] += cards[m].Int("first" + std::to_string(rounds));
      sums[1] += cards[m].Int("second" + std::to_string(rounds));
    }
    EXPECT_EQ(rounds, sample_data::kSampleRoundCount);
    EXPECT_EQ(cards[m].Int("rounds"), 2);
    EXPECT_EQ(cards[m].Int("first"), sums[0]);
    EXPECT_EQ(cards[m].Int("second"), sums[1]);
  }
  EXPECT_EQ(SavedGameBytes(), -1);
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  const std::vector<std::string> road = process_support::SequenceRoad(lines);
  // The sequences the game says it entered are the ones its frames ran.
  EXPECT_EQ(state_records::Sequences(r.state), road) << state_records::Text(r.state);
  ASSERT_GE(road.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(road.begin(), road.begin() + 5),
      (std::vector<std::string>{"ScreenTable", "FightScene", "ScreenTable", "FightScene", "ScreenTable"}));
}

// The computer-controlled fighter acts in the match: the boot reads the
// computer control's content table, the computer's side takes its
// character's behaviour when the fighters are assigned, and once the match
// runs its decisions come one after another, each move named in the log:
// the sample behaviour's walk at the player from the fight's starting
// distance, its shorter steps once close, and its punch once within reach.
// The player's fighter makes no decisions of the computer's.
void ExpectTheComputerFighterDecidesItsMovesInTheMatch(const Result& r) {
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  size_t at = 0;
  std::vector<std::string> lines = {LOGLINE_CMIF_CONTENT "CMIF/CMTB.BIN" LOGLINE_CMIF_CONTENT_READ_ITEMS(2),
                                    fmt::format(LOGLINE_CMIF_BEHAVIOUR_ROW(1, {}, 0), opponentCode),
                                    fmt::format(LOGLINE_BOUT_PLACED_FIGURE(1, {}), opponentCode),
                                    LOGLINE_MATCH_FLOW_STEP(8, 9)};
  for (uint16_t move : {sample_data::kSampleCmifWalkInMove, sample_data::kSampleCmifCloseInMove,
                        sample_data::kSampleCmifPunchMove})
    lines.push_back(fmt::format(LOGLINE_CMIF_ISSUES_MOVE(1) "{} ", move));
  for (const std::string& line : lines) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find(LOGLINE_CMIF_ISSUES(0)), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_CMIF_CONTENT_FIGHTER(0)), std::string::npos) << r.log;
}

// The computer's decisions ask its fight routine's questions slot by slot
// and take the first that holds: every decision is one of the sample
// trigger's slots; from the fight's starting distance the walk-in slot (the
// last, which always holds), once close the close-in slot, and then, within
// reach, one of the slots that ask for the punch's reach, in that order,
// each decision's first move its script's first step.
void ExpectTheComputersDecisionsTakeTheFirstSlotOfItsRoutineThatHolds(const Result& r) {
  constexpr size_t kSlots = std::size(sample_data::kSampleCmifFightSlots);
  const std::string taken = LOGLINE_CMIF_DECISION;
  struct Decision {
    size_t at;
    int slot;
  };
  std::vector<Decision> decisions;
  size_t from = 0;
  for (const std::string& line : process_support::Lines(r.log)) {
    const size_t lineAt = r.log.find(line, from);
    from = lineAt + line.size();
    const size_t at = line.find(taken);
    if (at == std::string::npos) continue;
    int trigger = -1, response = -1;
    ASSERT_EQ(std::sscanf(line.c_str() + at + taken.size(), "%d response %d", &trigger, &response), 2)
        << line;
    // Slot k of the table is slot k % 16 of trigger kSampleCmifTrigger + k / 16.
    const int slot = (trigger - int(sample_data::kSampleCmifTrigger)) * kCmifResponseSlots + response;
    EXPECT_GE(trigger, int(sample_data::kSampleCmifTrigger)) << line;
    EXPECT_GE(slot, 0) << line;
    EXPECT_LT(slot, int(kSlots)) << line;
    decisions.push_back({lineAt, slot});
  }
  ASSERT_FALSE(decisions.empty()) << r.log;
  const auto reachOf = [](int slot) { return sample_data::kSampleCmifFightSlots[slot].nearerThan; };
  const auto plain = [](int slot) {
    const sample_data::SampleCmifSlot& s = sample_data::kSampleCmifFightSlots[slot];
    return s.conditions[0] == 0 && s.chance == 0;
  };
  const int walkIn = int(kSlots) - 1;
  ASSERT_EQ(sample_data::kSampleCmifFightSlots[walkIn].conditions[0], sample_data::kSampleCmifAlways);
  // The first decision of each kind, in the fight's order.
  const std::vector<std::function<bool(int)>> kinds = {
      [&](int slot) { return slot == walkIn; },
      [&](int slot) { return plain(slot) && reachOf(slot) == sample_data::kSampleCmifCloseRange; },
      [&](int slot) { return reachOf(slot) == sample_data::kSampleCmifPunchReach; }};
  size_t next = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(k);
    while (next < decisions.size() && !kinds[k](decisions[next].slot)) ++next;
    ASSERT_LT(next, decisions.size()) << r.log;
    const Decision& d = decisions[next];
    const uint16_t first =
        sample_data::kSampleCmifScripts[sample_data::kSampleCmifFightSlots[d.slot].script].steps[0].code;
    const size_t move = r.log.find(LOGLINE_CMIF_ISSUES_MOVE(1), d.at);
    ASSERT_NE(move, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(fmt::format(LOGLINE_CMIF_ISSUES_MOVE(1) "{} ", first), d.at), move)
        << d.slot << "\n"
        << r.log.substr(d.at, 400);
  }
}

// The road to the match scene and its first seconds of the fight, where the
// computer fighter's decisions come.
TEST_F(ScriptedRunTest, TheComputerFighterDecidesItsMovesByTheFirstSlotOfItsRoutineThatHolds) {
  constexpr int kCloseFrame = 5130;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(MatchSceneRoadScript(kCloseFrame), hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  {
    SCOPED_TRACE("its moves in the match");
    ExpectTheComputerFighterDecidesItsMovesInTheMatch(r);
  }
  {
    SCOPED_TRACE("the first slot of its routine that holds");
    ExpectTheComputersDecisionsTakeTheFirstSlotOfItsRoutineThatHolds(r);
  }
}

}  // namespace

// The online screens under a scripted pad. A player whose console profile
// has an online identity (the identity flags sign user 0 in to the online
// service) takes the mode menu's online choice; the online menu opens its
// three-choice screen, whose cursor the pad moves down to the second
// choice and confirms; the entry search opens in that session kind, its
// cursor goes down twice to the third item (a session of one's own), and
// the record selection opens: its overlay holds and its record screen is
// up for the player's record.
TEST_F(ScriptedRunTest, ASignedInPlayerMovesThroughTheOnlineScreensToTheRecordSelection) {
  const fs::path hashes = dir_ / "hashes.txt";
  // The entry search's third item, its presses and the close counted from
  // the search's opening.
  std::string script = scripted_roads::OnlineSearchRoad();
  scripted_roads::AppendPressesAfterWait(&script, scripted_roads::kRecordSelectionPresses);
  scripted_roads::AppendCloseAfterWait(&script, scripted_roads::kRecordSelectionCloseAfter);
  Result r = RunScript(script, hashes, {},
                       {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log, {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9),
              LOGLINE_ONLINE_SCREEN_OPENED(2), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10),
              LOGLINE_ONLINE_SCREEN_STATE(2, 3, 10), LOGLINE_ONLINE_SCREEN_OPENED(3),
              LOGLINE_ENTRY_SEARCH_STEP(2), LOGLINE_ONLINE_SCREEN_STATE(3, 3, 10),
              LOGLINE_ONLINE_SCREEN_OPENED(4), LOGLINE_RECORD_SELECTION_PHASE(1),
              LOGLINE_RECORD_SELECTION_PHASE(3), LOGLINE_RECORD_SELECTION_PHASE(4)}));
  // No failure notice on the way: every screen stays at its idle step or
  // its own steps.
  EXPECT_EQ(r.log.find(LOGLINE_ONLINE_SCREEN_AT_STEP(8)), std::string::npos) << r.log;
  // The entry search took the item, not a search.
  EXPECT_EQ(r.log.find(LOGLINE_ENTRY_SEARCH_STEP(4)), std::string::npos) << r.log;
  const int searchOpened = process_support::LastWaitEnd(r.log, "entry_search_opened");
  ASSERT_GE(searchOpened, 0) << r.log;
  EXPECT_EQ(Lines(ReadFile(hashes)).size(),
            size_t(searchOpened + scripted_roads::kRecordSelectionCloseAfter + 1));
}

// --- the knock-out ------------------------------------------------------------

namespace {

// The counts over the computer's fighter on the knock-out road: the first
// ends with it up at the last count of its engagement's schedule (below
// ten), a number a second before it, its condition back to its ceiling and
// the next round started there; the last, whose schedule's last count is
// past ten, runs to the rules' limit: the count-out.
void ExpectTheComputerGetsUpByItsScheduleThenIsCountedOut(const std::string& log) {
  const std::string schedule = LOGLINE_ENGAGEMENT_RATING(1, 0);
  const auto lastStageCount = [&](size_t from) {
    const size_t at = log.find(schedule, from);
    const size_t stages = log.find(LOGLINE_ENGAGEMENT_STAGES_AT, at);
    unsigned counts[4] = {};
    EXPECT_EQ(std::sscanf(log.c_str() + stages + sizeof LOGLINE_ENGAGEMENT_STAGES_AT - 1, "%u %u %u %u",
                          &counts[0], &counts[1], &counts[2], &counts[3]),
              4)
        << log.substr(at, 200);
    return int(counts[3]);
  };
  const std::vector<count_checks::Count> counts = count_checks::CountsOver(log, 1);
  ASSERT_GE(counts.size(), 2u) << log;
  const count_checks::Count& first = counts.front();
  count_checks::ExpectOneNumberAPeriod(first, 60);
  EXPECT_FALSE(first.countedOut);
  EXPECT_LT(first.upAt, 10);
  EXPECT_EQ(first.upAt, lastStageCount(log.rfind(LOGLINE_KNOCKED_DOWN(1), first.from)));
  float condition = 0.0f, maximum = 0.0f;
  ASSERT_TRUE(
      count_checks::ConditionAfter(log, LOGLINE_ENGAGEMENT_CEILINGS(1, 0), first.to, &condition, &maximum));
  EXPECT_LT(condition, maximum);
  const size_t broken = log.find(LOGLINE_BREAK_CEILING(1), first.to);
  ASSERT_NE(broken, std::string::npos) << log.substr(first.to);
  float atBreak = 0.0f, breakMaximum = 0.0f;
  ASSERT_TRUE(count_checks::ConditionAfter(log, LOGLINE_BREAK_CEILING(1), broken, &atBreak, &breakMaximum));
  EXPECT_LT(atBreak, breakMaximum);
  float atStart = 0.0f;
  ASSERT_TRUE(count_checks::ConditionAfter(log, ", condition ", log.find(LOGLINE_FIGHT_START_POSE(1), broken),
                                           &atStart));
  EXPECT_EQ(atStart, atBreak);
  const count_checks::Count& last = counts.back();
  EXPECT_TRUE(last.countedOut);
  EXPECT_EQ(last.numbers.size(), 9u);  // the tenth is the count-out's own
  EXPECT_GE(lastStageCount(log.rfind(LOGLINE_KNOCKED_DOWN(1), last.from)), 10);
}

// The blows of the knock-out's match graded special (below the first grade
// of the struck fighter's condition) and the damage reactions they start:
// the computer's jabs land special on the player's fighter, and each that
// the fighter does not take in its own attack starts its reaction; no
// reaction comes without a special blow. The player throws hooks and kicks
// on this road, all graded above.
void ExpectTheComputersJabsAreSpecialAndStartThePlayersDamageReaction(const std::string& log) {
  const std::vector<fight_reader::Match> matches = fight_reader::ReadMatches(log);
  ASSERT_FALSE(matches.empty()) << log;
  const fight_reader::Match& m = matches.front();
  int special[2] = {0, 0}, absorbed[2] = {0, 0}, reactions[2] = {0, 0}, ofSpecial[2] = {0, 0};
  for (const fight_reader::Round& round : m.rounds) {
    for (int k = 0; k < 2; ++k) {
      special[k] += round.special[k];
      absorbed[k] += round.specialAbsorbed[k];
      reactions[k] += round.damageReactions[k];
      ofSpecial[k] += round.damageReactionsOfSpecial[k];
    }
  }
  const std::string summary = fight_reader::Summary(m);
  EXPECT_GT(special[0], 0) << summary;
  EXPECT_GT(reactions[0], 0) << summary;
  EXPECT_EQ(special[1], 0) << summary;
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(reactions[k], special[k] - absorbed[k]) << k << "\n" << summary;
    EXPECT_EQ(ofSpecial[k], reactions[k]) << k << "\n" << summary;
  }
}

// The computer's kick steps watch their exchange: a kick that lands on the
// player's fighter (the blow signals its event there, which the computer's
// next pass sees) takes the exchange wait to its third state; one that
// does not land leaves it short of it. Its fighter opens no follow-up window,
// so no kick step passes its gate: each gives up once its kick has played.
void ExpectTheComputersKicksSeeTheirBlowsLand(const std::string& log) {
  const uint16_t kick = sample_data::kSampleCmifKickMove;
  const std::string step = fmt::format(LOGLINE_CMIF_FIGHTER_STEP(1, {}), kick);
  const std::string start = step + LOGLINE_CMIF_WAITS_ON_GATES;
  const std::string exchanged =
      step + fmt::format(LOGLINE_CMIF_GATE_WAIT_STATE({}, 2, 6), sample_data::kSampleCmifExchangeWait);
  const std::string landed = LOGLINE_HIT_LANDS(1);
  int steps = 0, seen = 0;
  for (size_t at = log.find(start); at != std::string::npos;) {
    const size_t next = log.find(start, at + start.size());
    const size_t end = log.find(step + LOGLINE_CMIF_GATE_STOPS, at);
    ASSERT_NE(end, std::string::npos) << log.substr(at);
    EXPECT_TRUE(next == std::string::npos || end < next) << log.substr(at, next - at);
    const std::string segment = log.substr(at, end - at);
    const size_t six = segment.find(exchanged);
    const size_t blow = segment.find(landed);
    if (six != std::string::npos) {
      ++seen;
      EXPECT_LT(blow, six) << segment;
    }
    ++steps;
    at = next;
  }
  EXPECT_GT(seen, 0) << steps;
  EXPECT_EQ(log.find(step + LOGLINE_CMIF_GATE_PASSED), std::string::npos);
}

}  // namespace

// The knock-out from the title: the road to the match scene, then through
// round one the player walks at the computer's fighter (the stick pushed to
// the right, which the ring camera's view turns toward fighter 1's side of
// the ring) and punches (Y every 15 frames): each landed punch takes the
// sample punch's damage off the computer fighter's condition, until it is
// spent and the fighter goes down. The bout counts over it, a number a
// second, and it gets up before ten by its data: at the count at which its
// engagement's schedule puts its fourth stage, its condition back to its
// ceiling, below the full condition; it starts the next round at its
// ceiling. Put down again, its schedule asks for the fourth stage past ten:
// the bout counts to the rules' count limit and decides the knock-out for
// the player's fighter. The settlement counts the win as the fight ends,
// without the judges' cards: the victory, the results (A every 40 frames
// confirms the screens), the front end's records step, and the saved game
// counts the win (a count-out is no special win). The computer's jabs land
// on the player's fighter below the first grade, special, and start its
// damage reaction, and its kicks that land are seen to land by its kick
// steps' exchange waits. The road is the knock-out road's.
TEST_F(ScriptedRunTest, AScriptedPlayerPunchesTheComputersFighterOutAndTheKnockOutIsBooked) {
  const std::string script = scripted_roads::KnockOutScript();
  Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The special blows, read first: a fight without them need not reach
  // the knock-out.
  ExpectTheComputersJabsAreSpecialAndStartThePlayersDamageReaction(r.log);
  ExpectTheComputersKicksSeeTheirBlowsLand(r.log);
  // The knock-down, then the count's decision in a round of the match.
  const size_t down = r.log.find(LOGLINE_KNOCKED_DOWN(1));
  ASSERT_NE(down, std::string::npos) << r.log;
  ASSERT_NE(r.log.find(LOGLINE_BOUT_COUNTED_OUT(1), down), std::string::npos) << r.log;
  // The match's result, its record and its victory, in that order: the
  // player's fighter wins by the count in a round of the match, and the
  // record counts a win that is no special one.
  const std::string state = state_records::Text(r.state);
  const state_records::Records ends = state_records::OfAny(
      r.state, {state_records::kind::kResult, state_records::kind::kRecord, state_records::kind::kVictory});
  ASSERT_EQ(ends.size(), 3u) << state;
  EXPECT_EQ(ends[0].kind, state_records::kind::kResult) << state;
  EXPECT_EQ(ends[0].Int("winner"), 0) << state;
  EXPECT_EQ(ends[0].Int("how"), match_result::kCounted) << state;
  const long long round = ends[0].Int("round");
  EXPECT_GE(round, 1) << state;
  EXPECT_LE(round, int(sample_data::kSampleRoundCount)) << state;
  EXPECT_EQ(ends[1].Body(), "record record=0 outcome=win wins=1 losses=0 special=0") << state;
  EXPECT_EQ(ends[2].Body(), "victory winner=0 loser=1") << state;
  ExpectTheComputerGetsUpByItsScheduleThenIsCountedOut(r.log);
  size_t at = down;
  // A step names its kind once it has begun, after what its start logs.
  for (const char* line : {LOGLINE_BOUT_COUNTED_OUT(1), LOGLINE_RECORD_COUNTS_START(0), LOGLINE_VICTORY_START,
                           LOGLINE_MATCH_FLOW_STEP(9, 19),  // the knock-out: no judges
                           LOGLINE_MATCH_FLOW_STEP(19, 20), LOGLINE_MATCH_FLOW_STEP(17, 0),
                           LOGLINE_FRONT_END_STEP(4), LOGLINE_FRONT_END_STEP(9)}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find(LOGLINE_MATCH_FLOW_STEP(9, 18)), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_JUDGING_START), std::string::npos) << r.log;
  // The saved game: record 0 "Q1" with one win, and the store's totals.
  const std::vector<uint8_t> image =
      process_support::ReadFileBytes(process_support::SaveFileIn(dir_ / "xdg"));
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  const uint8_t* store = image.data() + SaveImageLayout::kStoreBlock;
  const uint8_t* player = store + RecordStoreSectionLayout::kPlayerRecords;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player + PlayerRecordLayout::kInUseByte)), "Q1");
  const int32_t expected[3] = {1, 0, 0};  // wins, losses, special wins
  for (int32_t which = 0; which < 3; ++which) {
    EXPECT_EQ(GetRecordCounter(player, which), expected[which]) << which;
    EXPECT_EQ(GetResultCounter(store + RecordStoreSectionLayout::kBase, which), expected[which]) << which;
  }
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "knock_out", script);
}

// --- the fight is seen -------------------------------------------------------

namespace {

// The pictures of the fight on the road to it: its first frames, after the
// unpressed introduction, take in the hall; a few seconds on the camera
// frames the two fighters; and a pair, the fighters squared up, then
// trading blows: frames of the fixed clock, counted from the one it begins
// the fight on.
constexpr int kFightFrame = road_writer::kNamedRoadWaitEnds.unpressedFight;
constexpr int kFightHallShotFrame = kFightFrame + 78;
constexpr int kFightFightersShotFrame = kFightHallShotFrame + 200;
constexpr int kFightPairShotFrames[] = {kFightFrame + scripted_roads::kFightBegunAfter, kFightFrame + 439};

// On the road to the match, once the fight has begun, the pictures the GPU
// plug-in shows hold the hall (its floor and back wall) around the ring,
// the ring's canvas, apron and ropes, and both fighters seen through the
// match camera, each in its own trunks: the player's created fighter in
// its parts' (the items') colours, the computer's in its figure's. A fight
// whose models draw nothing shows none of them.
void ExpectTheFightShowsTheRingsRopesAndTheFightersThroughTheMatchCamera(
    const Result& r, const std::vector<std::string>& lines, const fs::path& shots) {
  constexpr int kHallFrame = kFightHallShotFrame;
  constexpr int kShotFrame = kFightFightersShotFrame;
  // The fight's sequence was current at the shots.
  ASSERT_GT(lines.size(), size_t(kShotFrame));
  for (int frame : {kHallFrame, kShotFrame})
    EXPECT_NE(lines[size_t(frame)].find(process_support::SequenceWord(kFightSceneSequenceName)),
              std::string::npos)
        << lines[size_t(frame)];
  zorn::testing::RgbaImage hall;
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", kHallFrame)).string(), &hall))
      << r.log;
  zorn::testing::RgbaImage image;
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", kShotFrame)).string(), &image))
      << r.log;
  ASSERT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
  // At least a few hundred pixels of each: the ropes cross the picture,
  // the canvas and the hall fill much of it, and a fighter's body stands a
  // hundred pixels or more tall.
  const size_t minimum = size_t(image.width) * image.height / 2000;
  // The hall's shot takes in the whole ring, its apron too; once the
  // fighters have come together the camera frames them close.
  for (const float(*colour)[4] : {&sample_data::kSampleHallFloorColour, &sample_data::kSampleHallWallColour,
                                  &sample_data::kSampleApronColour})
    EXPECT_GT(picture_colours::PixelsOfColour(hall, *colour), minimum) << (*colour)[0];
  for (const float(*colour)[4] :
       {&sample_data::kSampleRopeColour, &sample_data::kSampleCanvasColour, &sample_data::kSampleSkinColour,
        &sample_data::kSampleItemTrunks, &sample_data::kSamplePlainTrunks})
    EXPECT_GT(picture_colours::PixelsOfColour(image, *colour), minimum)
        << (*colour)[0] << " " << (*colour)[2];
}

// A punch that lands throws a hit spark: the common effect set, loaded at
// start-up into effect slot 0, starts one of its ten sparks at the struck
// fighter's joint, and the set's drawing draws its quads in the frames
// after.
TEST_F(ScriptedRunTest, APunchThatLandsThrowsAHitSparkThatTheCommonEffectSetDraws) {
  constexpr int kLastPunchAfter = 659;  // from the fight's start
  // The knock-out road's punches, the last before the close.
  std::string script = scripted_roads::KnockOutPunchesRoad(kLastPunchAfter);
  scripted_roads::AppendCloseAfterWait(&script, kLastPunchAfter);
  Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string set = fmt::format(LOGLINE_EFFECT_SET({}), kEffectFileCommon);
  unsigned positions = 0, effects = 0;
  ASSERT_EQ(std::sscanf(AfterInLine(r.log, set).c_str(), "%u item positions, %u effects loaded", &positions,
                        &effects),
            2)
      << r.log;
  EXPECT_EQ(positions, kSparkFirstItem + kSparkItemCount);
  EXPECT_GE(effects, kSparkItemCount);
  const size_t loaded = r.log.find(set);
  // The loaded set comes before the match, the spark after a blow.
  const size_t match = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(match, std::string::npos) << r.log;
  EXPECT_LT(loaded, match);
  const size_t spark = r.log.find(LOGLINE_EFFECT_SPARK_ITEM, match);
  ASSERT_NE(spark, std::string::npos) << r.log;
  unsigned item = 0, joint = 0;
  ASSERT_EQ(std::sscanf(r.log.c_str() + spark,
                        LOGLINE_EFFECT_SPARK_ITEM "%u" LOGLINE_EFFECT_SPARK_AT_JOINT "%u", &item, &joint),
            2)
      << r.log.substr(spark, 200);
  EXPECT_GE(item, kSparkFirstItem);
  EXPECT_LT(item, kSparkFirstItem + kSparkItemCount);
  const size_t drawn = r.log.find(set, spark);
  ASSERT_NE(drawn, std::string::npos) << r.log;
  unsigned drawnEffects = 0, quads = 0;
  ASSERT_EQ(
      std::sscanf(r.log.c_str() + drawn + set.size(), "%u effects drawn (%u quads)", &drawnEffects, &quads),
      2)
      << r.log.substr(drawn, 200);
  EXPECT_GE(drawnEffects, 1u);
  EXPECT_GT(quads, 0u);
}

// The canvas in the picture of the fight's `frame` (whose hash line names
// the fight): its pixels by their light level, in steps of the red channel
// (none when there is no picture), the level most of them show, and the
// picture's pixels.
struct CanvasLevels {
  std::vector<size_t> byLevel;
  int top = 0;
  size_t pixels = 0;
};
CanvasLevels CanvasLevelsOfTheFight(const Result& r, const std::vector<std::string>& lines,
                                    const fs::path& shots, int frame) {
  if (lines.size() <= size_t(frame)) {
    ADD_FAILURE() << "no hash line of frame " << frame;
    return {};
  }
  EXPECT_NE(lines[size_t(frame)].find(process_support::SequenceWord(kFightSceneSequenceName)),
            std::string::npos)
      << lines[size_t(frame)];
  zorn::testing::RgbaImage image;
  if (!zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frame)).string(), &image)) {
    ADD_FAILURE() << "no picture of frame " << frame << "\n" << r.log;
    return {};
  }
  CanvasLevels c;
  c.byLevel = picture_colours::PixelsOfColourByLevel(image, sample_data::kSampleCanvasColour);
  c.top = int(std::max_element(c.byLevel.begin(), c.byLevel.end()) - c.byLevel.begin());
  c.pixels = size_t(image.width) * image.height;
  return c;
}

// In the fight the fighters cast their shadows on the canvas: the shadow
// maps hold them from the stage light's view and the canvas, drawn with the
// shadow-receiving passes, keeps only the sample's shadow share of its
// light where a fighter stands between it and the light. The canvas's top
// (the light level most of its pixels show) then shows a few hundred
// pixels at that share of its level; a fight whose frames draw no receiving
// pass, or whose maps miss the fighters, shows none at that level.
void ExpectTheFightersCastTheirShadowsOnTheCanvas(const Result& r, const std::vector<std::string>& lines,
                                                  const fs::path& shots) {
  for (int frame : kFightPairShotFrames) {
    SCOPED_TRACE(frame);
    const CanvasLevels canvas = CanvasLevelsOfTheFight(r, lines, shots, frame);
    ASSERT_FALSE(canvas.byLevel.empty());
    const int shaded = int(std::lround(float(canvas.top) * sample_data::kSampleShadowLight));
    size_t inShadow = 0;
    for (int red = shaded - 2; red <= shaded + 2; ++red) inShadow += canvas.byLevel[size_t(red)];
    // A shadow of a fighter's body: a few hundred pixels of shaded canvas,
    // while most of the canvas stays lit.
    EXPECT_GT(inShadow, canvas.pixels / 4000) << frame << " top " << canvas.top;
    EXPECT_GT(canvas.byLevel[size_t(canvas.top)], 10 * inShadow) << frame;
  }
}

// The fighters' glare reaches the picture: the match shows its two fighters
// to the screen effect pass, whose composite lays their glare and
// afterimage over the frame, lightening the canvas beside them. The canvas
// is one flat face, so without the composite none of its pixels is lighter
// than the level most of them show; with it a few hundred are, while most
// of the canvas keeps its level (the glare stays beside the fighters and
// does not tint the frame).
void ExpectTheFightersGlareLightensTheCanvasBesideThemAndNoMore(const Result& r,
                                                                const std::vector<std::string>& lines,
                                                                const fs::path& shots) {
  // Levels (of the red channel) above the canvas's own level that count as
  // lightened: beyond llvmpipe's rounding.
  constexpr int kLighterBy = 4;
  for (int frame : kFightPairShotFrames) {
    SCOPED_TRACE(frame);
    // The glare's light is even in its channels, so a lightened canvas
    // keeps the canvas's hue.
    const CanvasLevels canvas = CanvasLevelsOfTheFight(r, lines, shots, frame);
    ASSERT_FALSE(canvas.byLevel.empty());
    size_t lighter = 0;
    for (int level = canvas.top + kLighterBy; level < 256; ++level) lighter += canvas.byLevel[size_t(level)];
    // A halo around a fighter's body: a few hundred pixels of lightened
    // canvas, while most of the canvas keeps its level.
    EXPECT_GT(lighter, canvas.pixels / 4000) << "top " << canvas.top;
    EXPECT_GT(canvas.byLevel[size_t(canvas.top)], 2 * lighter) << "top " << canvas.top;
  }
}

// The road to the fight drawn by the GPU plug-in in a window on a private X
// server (a shot's frame is written once the plug-in has drawn it), closed
// after its last picture: one run for the checks of what the fight shows.
TEST_F(ScriptedRunTest, TheFightOnTheScreenShowsTheRingTheFightersTheirShadowsAndTheirGlare) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const std::string script = scripted_roads::FightRoadClosedAfter(kFightPairShotFrames[1] + 10 - kFightFrame);
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  Result r = RunScript(
      script, dir_ / "hashes.txt", {}, {"--gpu_plugin=xenos"},
      {"SDL_VIDEODRIVER=x11", std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
       std::string(zorn::xapi::kScreenshotFramesVariable) + "=" +
           fmt::format("{},{},{},{}", kFightPairShotFrames[0], kFightHallShotFrame, kFightFightersShotFrame,
                       kFightPairShotFrames[1])});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(dir_ / "hashes.txt"));
  {
    SCOPED_TRACE("the ring's ropes and the fighters through the match camera");
    ExpectTheFightShowsTheRingsRopesAndTheFightersThroughTheMatchCamera(r, lines, shots);
  }
  {
    SCOPED_TRACE("the fighters' shadows on the canvas");
    ExpectTheFightersCastTheirShadowsOnTheCanvas(r, lines, shots);
  }
  {
    SCOPED_TRACE("the fighters' glare beside them");
    ExpectTheFightersGlareLightensTheCanvasBesideThemAndNoMore(r, lines, shots);
  }
}

}  // namespace

// The fighters' moves: the road to the match, then presses on the player's
// pad while the first round runs. A press of Y (pad button 4) asks the
// navigator's reaction rows for the punch of the fighter's action-id table,
// which the fighter takes from its stance; A (pad button 6) would be its
// kick. The presses come after the round has started (the road's last
// press is the record screen's at frame 4030).
constexpr int kMovesCloseFrame = 4930;
constexpr int kPunchPressFrame = 4630;
std::string FighterMovesScript(const char* button) {
  std::string script = MatchSceneRoadScript(kMovesCloseFrame);
  script.erase(script.rfind(fmt::format("{} close", kMovesCloseFrame)));
  if (button != nullptr)
    script += fmt::format("{} 0 {}\n{} 0\n", kPunchPressFrame, button, kPunchPressFrame + 4);
  script += fmt::format("{} close\n", kMovesCloseFrame);
  return script;
}

std::string ActionChange(int fighter, uint16_t from, uint16_t to) {
  return fmt::format(LOGLINE_FIGHTER_ACTION({}, {}, {}), fighter, from, to);
}

// The player's two move buttons and the move each turns the stance into.
struct MoveButton {
  const char* button;
  uint16_t move;
};
constexpr MoveButton kMoveButtons[] = {{"Y", sample_data::kSamplePunchAction},
                                       {"A", sample_data::kSampleKickAction}};

// Where the first move of the player's fighter out of its stance lies in
// the log from `from` on (npos: none): a move it takes, not a reaction to a
// blow it takes (the hit reactions 2100..2160, the hold's throws 2000..2005).
size_t FindPlayerMove(const std::string& log, size_t from) {
  const std::string out = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, ), sample_data::kSampleStanceAction);
  for (size_t at = log.find(out, from); at != std::string::npos; at = log.find(out, at + 1)) {
    const int to = std::atoi(log.c_str() + at + out.size());
    const bool reaction = (to >= 2100 && to <= 2160) || (to >= 2000 && to <= 2005);
    if (!reaction) return at;
  }
  return std::string::npos;
}

// Where the fight's round starts in a clean run's log (npos when it never
// does); the run must have ended well and logged no error.
size_t CleanRunsRound(const Result& r) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  return r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
}

// The player's presses: Y turns the fighter from its stance to its punch
// once the round runs, A to its kick (without a press it takes no move of
// its own, only its reactions to the computer's blows: the computer's
// punches test below).
TEST_F(ScriptedRunTest, AScriptedPlayersPunchPressTurnsItsFighterFromItsStanceToItsPunch) {
  for (const MoveButton& c : kMoveButtons) {
    SCOPED_TRACE(c.button);
    const fs::path hashes = dir_ / "hashes.txt";
    Result r = RunScript(FighterMovesScript(c.button), hashes, {}, {"--log_level=debug"});
    const size_t round = CleanRunsRound(r);
    ASSERT_NE(round, std::string::npos) << r.log;
    const std::string move = ActionChange(0, sample_data::kSampleStanceAction, c.move);
    const size_t at = r.log.find(move, round);
    ASSERT_NE(at, std::string::npos) << r.log;
    // One press, one move, and no other in the fight (the introduction's
    // motions come before it).
    EXPECT_EQ(FindPlayerMove(r.log, round), at) << r.log;
    EXPECT_EQ(FindPlayerMove(r.log, at + 1), std::string::npos) << r.log;
    EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kMovesCloseFrame + 1));
  }
}

// The road without the player's presses in the fight: the player's fighter
// stays in its stance, while the computer fighter's decided punch is
// played: after the behaviour issues its punch (move 12), its fighter goes
// from its stance to its punch. Its punches end as well: after its first
// decided punch it is back in its stance and punches again from there.
TEST_F(ScriptedRunTest,
       TheComputerFightersDecidedPunchesComeFromItsStanceAgainWhileTheUnpressedPlayerStands) {
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(FighterMovesScript(nullptr), hashes, {}, {"--log_level=debug"});
  const size_t round = CleanRunsRound(r);
  ASSERT_NE(round, std::string::npos) << r.log;
  {
    SCOPED_TRACE("no press");
    EXPECT_EQ(FindPlayerMove(r.log, round), std::string::npos) << r.log;
    EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kMovesCloseFrame + 1));
  }
  {
    SCOPED_TRACE("the computer's decided punch");
    const uint16_t punchMove = sample_data::kSampleCmifPunchMove;
    size_t at = round;
    for (const std::string& line :
         {fmt::format(LOGLINE_CMIF_ISSUES_MOVE(1) "{} ", punchMove),
          ActionChange(1, sample_data::kSampleStanceAction, sample_data::kSamplePunchAction)}) {
      at = r.log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
    }
  }
  {
    SCOPED_TRACE("the computer's punch again");
    const std::string punch =
        ActionChange(1, sample_data::kSampleStanceAction, sample_data::kSamplePunchAction);
    const size_t at = r.log.find(punch, round);
    ASSERT_NE(at, std::string::npos) << r.log;
    EXPECT_NE(r.log.find(punch, at + 1), std::string::npos) << r.log;
  }
}
// A move ends: its motion hands the fighter back to navigation at its last
// key, so the fighter stands in its stance again and a second press of the
// same button throws the same move a second time (each move is taken from
// the stance).
TEST_F(ScriptedRunTest, AfterItsMoveTheFighterIsBackInItsStanceAndASecondPressMovesItAgain) {
  constexpr int kSecondPressFrame = kPunchPressFrame + 100;  // after the first move's end, between blows
  for (const MoveButton& c : kMoveButtons) {
    SCOPED_TRACE(c.button);
    std::string script = FighterMovesScript(c.button);
    script.erase(script.rfind(fmt::format("{} close", kMovesCloseFrame)));
    script += fmt::format("{} 0 {}\n{} 0\n{} close\n", kSecondPressFrame, c.button, kSecondPressFrame + 4,
                          kMovesCloseFrame);
    Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
    const size_t round = CleanRunsRound(r);
    ASSERT_NE(round, std::string::npos) << r.log;
    const std::string move = ActionChange(0, sample_data::kSampleStanceAction, c.move);
    const size_t first = r.log.find(move, round);
    ASSERT_NE(first, std::string::npos) << r.log;
    const size_t second = r.log.find(move, first + 1);
    ASSERT_NE(second, std::string::npos) << r.log;
    // Two presses, two moves, and no other in the fight (the introduction's
    // motions come before it).
    EXPECT_EQ(FindPlayerMove(r.log, round), first) << r.log;
    EXPECT_EQ(FindPlayerMove(r.log, first + 1), second) << r.log;
    EXPECT_EQ(FindPlayerMove(r.log, second + 1), std::string::npos) << r.log;
  }
}

namespace {

// One fighter's line at the fight's start: where it stands, which way it
// faces, and where its pose put its hips and its leading fist.
struct FighterAtStart {
  float x = 0, y = 0, z = 0, facing = 0, heading = 0;
  float hips[3] = {}, fist[3] = {};
};

std::optional<FighterAtStart> FindFighterAtStart(const std::string& log, int fighter) {
  const std::string key = fmt::format(LOGLINE_FIGHT_START_AT({}), fighter);
  const size_t at = log.find(key);
  if (at == std::string::npos) return std::nullopt;
  FighterAtStart f;
  const int n = std::sscanf(log.c_str() + at + key.size(),
                            "%f, %f, %f) facing %f heading %f; hips at (%f, %f, %f), fist at (%f, %f, %f)",
                            &f.x, &f.y, &f.z, &f.facing, &f.heading, &f.hips[0], &f.hips[1], &f.hips[2],
                            &f.fist[0], &f.fist[1], &f.fist[2]);
  if (n != 11) return std::nullopt;
  return f;
}

float DistanceXZ(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

}  // namespace

// The fighters start apart on the placement data's spots, facing each
// other, and their bones are built where they stand: the hips under the
// fighter, the leading fist out in front of it, towards the opponent.
TEST_F(ScriptedRunTest, TheFightersStartApartOnTheirSpotsFacingEachOtherWithTheirBonesWhereTheyStand) {
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(FighterMovesScript(nullptr), hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_PLACEMENT_LOADED(1)), std::string::npos) << r.log;
  const std::optional<FighterAtStart> a = FindFighterAtStart(r.log, 0);
  const std::optional<FighterAtStart> b = FindFighterAtStart(r.log, 1);
  ASSERT_TRUE(a.has_value()) << r.log;
  ASSERT_TRUE(b.has_value()) << r.log;
  // On the spots the placement data names: apart across the ring's centre.
  const float start = float(sample_data::kSampleFighterStartZ);
  EXPECT_FLOAT_EQ(a->x, 0.0f);
  EXPECT_FLOAT_EQ(a->z, -start);
  EXPECT_FLOAT_EQ(b->x, 0.0f);
  EXPECT_FLOAT_EQ(b->z, start);
  // Facing each other: the headings half a turn apart, each body turned as
  // its facing.
  const float pi = 3.14159265f;
  EXPECT_NEAR(std::fabs(std::remainder(a->facing - b->facing, 2.0f * pi)), pi, 1e-3f);
  EXPECT_NEAR(std::remainder(a->heading - a->facing, 2.0f * pi), 0.0f, 1e-3f);
  EXPECT_NEAR(std::remainder(b->heading - b->facing, 2.0f * pi), 0.0f, 1e-3f);
  for (const auto& [self, other] : {std::pair{*a, *b}, std::pair{*b, *a}}) {
    // The pose put the hips under the fighter...
    EXPECT_NEAR(self.hips[0], self.x, 0.5f);
    EXPECT_NEAR(self.hips[2], self.z, 0.5f);
    // ...and the fist in front of it, towards the opponent, above the hips
    // (y grows downward).
    const float hipsToOpponent = DistanceXZ(self.hips[0], self.hips[2], other.x, other.z);
    const float fistToOpponent = DistanceXZ(self.fist[0], self.fist[2], other.x, other.z);
    EXPECT_LT(fistToOpponent, hipsToOpponent - sample_data::kSampleArmReach / 2.0f);
    EXPECT_LT(self.fist[1], self.hips[1]);
  }
  EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kMovesCloseFrame + 1));
}

// The fighters' bodies collide from the first round on: a player who holds
// the stick towards the computer's fighter walks into it and pushes it, the
// collision pass names each contact as it begins and ends, and the two never
// come closer than their trunk spheres allow (less the step each may have
// walked since the bodies took their pose).
TEST_F(ScriptedRunTest, AScriptedPlayerWalksIntoTheComputersFighterInTheFirstRoundAndCannotWalkThroughIt) {
  constexpr int kCloseAfter = 2159;  // from the fight's start
  Result r = RunScript(scripted_roads::StickHeldScript("LX=24000", 0, kCloseAfter), dir_ / "hashes.txt", {},
                       {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  const size_t firstBreak = r.log.find(LOGLINE_MATCH_FLOW_STEP(9, 10), fight);
  const size_t touch = r.log.find(LOGLINE_BODIES_TOUCH(0, 1), fight);
  ASSERT_NE(touch, std::string::npos) << r.log;
  EXPECT_LT(touch, firstBreak) << r.log;  // in the first round
  // The fighters wear their slots' default items: the trunk is item 0's.
  const float trunk = float(sample_data::kSampleBodyShapes[0][0][0].size) * kReflShapeScale;
  const float least = 2.0f * trunk - 2.0f * sample_data::kSampleWalkStep;
  int touches = 0;
  int parts = 0;
  for (const std::string& line : Lines(r.log)) {
    float distance = 0.0f;
    if (const size_t at = line.find(LOGLINE_BODIES_TOUCH(0, 1)); at != std::string::npos) {
      float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
      ASSERT_EQ(std::sscanf(line.c_str() + at, LOGLINE_BODIES_TOUCH(0, 1) "%f, %f) and (%f, %f), %f apart",
                            &x0, &z0, &x1, &z1, &distance),
                5)
          << line;
      EXPECT_NEAR(DistanceXZ(x0, z0, x1, z1), distance, 0.2f) << line;
      ++touches;
    } else if (const size_t at = line.find(LOGLINE_BODIES_PART(0, 1)); at != std::string::npos) {
      ASSERT_EQ(
          std::sscanf(line.c_str() + at, LOGLINE_BODIES_PART(0, 1) "%f" LOGLINE_BODIES_APART, &distance), 1)
          << line;
      ++parts;
    } else {
      continue;
    }
    EXPECT_GE(distance, least) << line;
  }
  EXPECT_GE(touches, 1);
  EXPECT_GE(parts, touches - 1);  // the last contact may last to the close
}

// The ropes hold the fighters in the ring: a player who holds the stick away
// from the computer's fighter through round 1 walks to the ropes and along
// them into a corner, and the collision pass names the stage's hold as it
// begins and, once the stick is let go, as it ends. Wherever the hold had
// the fighter, it stood inside the ropes (the ring's half plus its trunk
// sphere), and out at them.
TEST_F(ScriptedRunTest, AScriptedPlayerWhoWalksAwayFromTheComputersFighterIsHeldByTheRopesInTheFirstRound) {
  constexpr int kStickLetGoAfter = 1039;  // from the fight's start, in its first round
  constexpr int kCloseAfter = kStickLetGoAfter + 300;
  Result r = RunScript(scripted_roads::StickHeldScript("LX=-24000", kStickLetGoAfter, kCloseAfter),
                       dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The first hold comes in the first round: after the fight's start and
  // before its first break.
  const size_t held = r.log.find(LOGLINE_STAGE_ACTOR_HELD(0));
  ASSERT_NE(held, std::string::npos) << r.log;
  EXPECT_LT(r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9)), held) << r.log;
  EXPECT_LT(held, r.log.find(LOGLINE_MATCH_FLOW_STEP(9, 10))) << r.log;
  const float inside = kRingHalfSize + kReflTrunkSphereRadius;
  const float atTheRopes = kRingHalfSize - 2.0f * kReflTrunkSphereRadius;
  int holds = 0;
  int letGo = 0;
  float farthest = 0.0f;
  for (const std::string& line : Lines(r.log)) {
    float x = 0.0f, z = 0.0f;
    if (const size_t at = line.find(LOGLINE_STAGE_ACTOR_HELD(0)); at != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str() + at, LOGLINE_STAGE_ACTOR_HELD(0) "%f, %f)", &x, &z), 2) << line;
      ++holds;
    } else if (const size_t at = line.find(LOGLINE_STAGE_ACTOR_LET_GO(0)); at != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str() + at,
                            LOGLINE_STAGE_ACTOR_LET_GO(0) "%f" LOGLINE_STAGE_OUT_ON_X "%f on z", &x, &z),
                2)
          << line;
      EXPECT_GE(x, 0.0f) << line;
      EXPECT_GE(z, 0.0f) << line;
      ++letGo;
    } else {
      continue;
    }
    EXPECT_LE(std::fabs(x), inside) << line;
    EXPECT_LE(std::fabs(z), inside) << line;
    farthest = std::fmax(farthest, std::fmax(std::fabs(x), std::fabs(z)));
  }
  EXPECT_GE(holds, 1);
  EXPECT_GE(letGo, 1) << r.log;  // the stick let go before the close
  EXPECT_GE(farthest, atTheRopes) << r.log;
}

// --- The fighters' collision bodies from their items ----------------------
// The boot installs the bodies' item records (the boot line names no empty
// hook for them), and each fighter's body is set up from its items: the
// player names no items and the computer's data file names the first item
// of its body slots, so both wear every body slot's default item, all
// thirteen item shapes, before the fight starts.
TEST_F(ScriptedRunTest, BothFightersBodiesAreSetUpFromTheirItemsBeforeTheFightStarts) {
  constexpr int kCloseFrame = 6530;
  Result r = RunScript(MatchSceneRoadScript(kCloseFrame), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const size_t seams = r.log.find(LOGLINE_BOOT_SEAMS_INSTALLED);
  ASSERT_NE(seams, std::string::npos) << r.log;
  const size_t boot = r.log.rfind('\n', seams) + 1;
  const std::string bootLine = r.log.substr(boot, r.log.find('\n', seams) - boot);
  EXPECT_EQ(bootLine.find("gReflItemRecordHook"), std::string::npos) << bootLine;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  for (int actor : {0, 1}) {
    const size_t body = r.log.find(
        fmt::format(LOGLINE_BODY_ITEM_SHAPES({}, {}, {}), actor, kReflShapeDefs - 1, kReflShapeDefs - 1));
    ASSERT_NE(body, std::string::npos) << actor << "\n" << r.log;
    EXPECT_LT(body, fight) << actor;
  }
  // The computer's fighter (a figure code the category test rejects) is
  // built from its own model pack by the figure table's build slot before
  // it is placed.
  const int32_t opponent = sample_data::kSampleOpponentCategory;
  const size_t built = r.log.find(
      fmt::format(LOGLINE_FIGURE_MODEL_BUILT({}, {}), opponent * 100,
                  fighter_data::kFighterDataRows[opponent - fighter_data::kFirstFighterCategory].path));
  ASSERT_NE(built, std::string::npos) << r.log;
  const size_t placed = r.log.find(LOGLINE_BOUT_PLACED_FIGURE(1, ));
  ASSERT_NE(placed, std::string::npos) << r.log;
  EXPECT_LT(built, placed);
}
