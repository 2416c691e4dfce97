// The fight reader on logs written here in the game's own line formats: a
// line read by its format, a match won by a knock-out, the special blows
// and the damage reactions they start, a match that goes the distance with
// a fighter up from the count, and two matches in one log.
#include "shell/tests/fight_reader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log_lines.h"

namespace {

using fight_reader::Match;
using fight_reader::ReadMatches;

// The lines as the game prints them (a log line's head before each).
class FightLog {
 public:
  std::string text;

  void Line(const std::string& line) {
    text += "[2027-01-04 02:21:44.159] [1] [engine] [debug] " + line + "\n";
  }
  void FightBegins(int frame) {
    Line(fmt::format(LOGLINE_MATCH_FLOW_STEP(8, 9) LOGLINE_FRAME_NOTE "{}", frame));
  }
  void FightEnds(int to, int frame) {
    Line(fmt::format(LOGLINE_MATCH_FLOW_STEP(9, {}) LOGLINE_FRAME_NOTE "{}", to, frame));
  }
  void Level(int level) { Line(fmt::format(LOGLINE_CMIF_PLAYS_AT_LEVEL(1, {}), level)); }
  void Pose(int fighter, float condition) {
    Line(fmt::format(LOGLINE_FIGHT_START_POSE({}) LOGLINE_FIGHT_START_ACTION
                     "{}" LOGLINE_FIGHT_START_CONDITION "{:.1f} of {:.1f}" LOGLINE_FIGHT_START_GAUGE
                     "{:.1f} of {:.1f}, bones 30",
                     fighter, 20500, condition, 400.0f, 100.0f, 100.0f));
  }
  void Blow(int attacker, int amount, float after, int frame) {
    Line(fmt::format(LOGLINE_HIT_PAYS({}) "part 3 96.0 of 100.0, part 4 98.0 of 100.0" LOGLINE_FRAME_NOTE
                                          "{}",
                     attacker, frame));
    Line(fmt::format(LOGLINE_HIT_LANDS({}) "{}" LOGLINE_HIT_ON_FIGHTER "{}" LOGLINE_HIT_CONDITION
                                           "{:.1f} of {:.1f}" LOGLINE_FRAME_NOTE "{}",
                     attacker, amount, 1 - attacker, after, 400.0f, frame));
  }
  void Action(int fighter, int from, int to) {
    Line(fmt::format(LOGLINE_FIGHTER_ACTION({}, {}, {}), fighter, from, to));
  }
  void Move(int move, float distance, int frame) {
    Line(fmt::format(LOGLINE_CMIF_ISSUES_MOVE(1) "{}" LOGLINE_CMIF_COMMAND "3)" LOGLINE_FRAME_NOTE
                                                 "{}" LOGLINE_CMIF_OPPONENT_AWAY "{:.1f}" LOGLINE_CMIF_AWAY,
                     move, frame, distance));
  }
  // The struck fighter's grade of a blow, the blow absorbed in its own
  // attack, its damage reaction.
  void Grade(int struck, int action, int power, int amount, int grade, int frame) {
    Line(fmt::format(LOGLINE_HIT_GRADE({}, {}, {}, {}, {}, {}) LOGLINE_FRAME_NOTE "{}", struck, 1 - struck,
                     action, power, amount, grade, frame));
  }
  void Absorbed(int struck, int frame) {
    Line(fmt::format(LOGLINE_HIT_ABSORBED({}, {}) LOGLINE_FRAME_NOTE "{}", struck, 1 - struck, frame));
  }
  void Flinch(int struck, int frame) {
    Line(fmt::format(LOGLINE_HIT_FLINCH({}, {}) LOGLINE_FRAME_NOTE "{}", struck, 2100, frame));
  }
  void KnockDown(int fighter) { Line(fmt::format(LOGLINE_KNOCKED_DOWN({}), fighter)); }
  void CountState(int state, int frame) {
    Line(fmt::format(LOGLINE_ANNOUNCER_STATE(4) "{} " LOGLINE_ANNOUNCER_SHOWN LOGLINE_FRAME_NOTE "{}", state,
                     frame));
  }
  // The match's end as the game names it: the finish (a knock-out's) or the
  // judges' decision, the result, then the end screens and the record.
  void CountedOut(int loser, int round) {
    Line(fmt::format(LOGLINE_BOUT_FIGHTER({}) LOGLINE_BOUT_COUNTED_OUT_WORDS LOGLINE_BOUT_IN_ROUND
                     "{}" LOGLINE_BOUT_WINS_BY({}) LOGLINE_BOUT_KNOCK_OUT_WORDS,
                     loser, round, 1 - loser));
  }
  void Decision(int first, int second, int winner) {
    Line(fmt::format(LOGLINE_DECISION({}, {}, {}), first, second, winner));
  }
  void Result(int winner, int how, int wins, int losses) {
    Line(fmt::format(LOGLINE_BOUT_RESULT({}, {}, {}), winner, 1 - winner, how));
    Line(fmt::format(LOGLINE_VICTORY({}, {}), winner, 1 - winner));
    Line(fmt::format(LOGLINE_WINNER_SCREEN_NAMES({}) " \"Q1\"", winner));
    const char* outcome = winner == 0 ? "win" : "loss";
    Line(fmt::format(LOGLINE_RESULTS_POINTS(0, {}, {}) " (money)", outcome, 100));
    Line(fmt::format(LOGLINE_RECORD_COUNTS(0, {}, {}, {}, 0), outcome, wins, losses));
  }
};

TEST(FightReaderTest, ALineIsReadByItsFormatAlone) {
  std::vector<std::string> fields;
  ASSERT_TRUE(fight_reader::ReadFields("[x] match result: fighter 1 beats fighter 0 (bout end 4)",
                                       LOGLINE_BOUT_RESULT({}, {}, {}), &fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"1", "0", "4"}));
  // Another line, a line cut short, a field left empty.
  EXPECT_FALSE(
      fight_reader::ReadFields("match flow: step kind 9 -> 10", LOGLINE_BOUT_RESULT({}, {}, {}), &fields));
  EXPECT_FALSE(fight_reader::ReadFields("match result: fighter 1 beats fighter 0",
                                        LOGLINE_BOUT_RESULT({}, {}, {}), &fields));
  EXPECT_FALSE(fight_reader::ReadFields("match result: fighter  beats fighter 0 (bout end 4)",
                                        LOGLINE_BOUT_RESULT({}, {}, {}), &fields));
  // The frame note comes out of the line wherever it stands.
  std::string line = "CMIF: fighter 1 issues move 12 (command 3) at frame 4505, its opponent 62.7 away";
  EXPECT_EQ(fight_reader::TakeFrameNote(&line), 4505);
  EXPECT_EQ(line, "CMIF: fighter 1 issues move 12 (command 3), its opponent 62.7 away");
  EXPECT_EQ(fight_reader::TakeFrameNote(&line), -1);
}

// A knock-out in round 1: the blows each way with the reactions that
// followed them (none where the struck fighter went on punching), the
// computer's moves, the count to ten, the finish and what every end screen
// named.
TEST(FightReaderTest, AKnockOutIsReadWithItsBlowsReactionsAndCount) {
  FightLog log;
  log.Level(4);
  log.Pose(0, 400.0f);
  log.Pose(1, 400.0f);
  log.FightBegins(4297);
  log.Move(100, 148.2f, 4421);
  log.Move(12, 62.7f, 4505);
  log.Blow(1, 12, 388.0f, 4513);  // the player goes on punching
  log.Action(0, 20500, 2300);
  log.Blow(0, 12, 388.0f, 4517);
  log.Action(1, 20500, 2100);
  log.Blow(0, 40, 348.0f, 4600);
  log.Action(1, 2100, 2133);
  log.KnockDown(1);
  for (int n = 1; n < 10; ++n) log.CountState(n - 1, 4700 + 60 * n);
  log.CountState(69, 5300);
  log.CountedOut(1, 1);
  log.Result(0, 1, 1, 0);
  log.FightEnds(19, 6470);

  const std::vector<Match> matches = ReadMatches(log.text);
  ASSERT_EQ(matches.size(), 1u);
  const Match& m = matches[0];
  EXPECT_EQ(m.level[1], 4);
  EXPECT_EQ(m.winner, 0);
  EXPECT_EQ(m.boutEnd, 1);
  EXPECT_EQ(m.how, LOGLINE_BOUT_KNOCK_OUT_WORDS);
  EXPECT_EQ(m.endRound, 1);
  EXPECT_EQ(m.victoryWinner, 0);
  EXPECT_EQ(m.winnerScreen, 0);
  EXPECT_EQ(m.resultsOutcome, "win");
  EXPECT_EQ(m.recordOutcome, "win");
  EXPECT_EQ(m.recordWins, 1);
  ASSERT_EQ(m.rounds.size(), 1u);
  const fight_reader::Round& r = m.rounds[0];
  EXPECT_EQ(r.beginFrame, 4297);
  EXPECT_EQ(r.endFrame, 6470);
  EXPECT_FLOAT_EQ(r.condition[1], 400.0f);
  ASSERT_EQ(r.BlowsOf(0).size(), 2u);
  ASSERT_EQ(r.BlowsOf(1).size(), 1u);
  EXPECT_EQ(r.BlowsOf(1)[0].reaction, -1);
  EXPECT_EQ(r.BlowsOf(0)[0].reaction, 2100);
  EXPECT_EQ(r.BlowsOf(0)[1].reaction, 2133);
  EXPECT_EQ(fight_reader::GradeOf(2133), "finishing");
  EXPECT_FLOAT_EQ(r.BlowsOf(0)[1].conditionAfter, 348.0f);
  ASSERT_EQ(r.moves.size(), 2u);
  EXPECT_EQ(r.moves[1].move, 12);
  EXPECT_FLOAT_EQ(r.moves[1].distance, 62.7f);
  ASSERT_EQ(r.knockDowns.size(), 1u);
  EXPECT_EQ(r.knockDowns[0].fighter, 1);
  EXPECT_EQ(r.knockDowns[0].frame, 4600);
  EXPECT_EQ(r.knockDowns[0].highestCount, 10);
  EXPECT_TRUE(r.knockDowns[0].countedOut);
  EXPECT_FALSE(r.knockDowns[0].gotUp);
}

// A blow graded below the first grade is special: the struck fighter's
// damage reaction follows it, unless it took the blow in its own attack; a
// graded blow and a damage reaction of its own are each counted as what
// they are, fighter by fighter, and a grade that is no number is none.
TEST(FightReaderTest, ASpecialBlowIsCountedWithTheDamageReactionItStarts) {
  FightLog log;
  log.FightBegins(100);
  log.Grade(0, 2300, 4, 6, -1, 200);  // a jab on the player: its reaction
  log.Flinch(0, 200);
  log.Grade(0, 2300, 4, 6, -1, 260);  // one in its own attack
  log.Absorbed(0, 260);
  log.Grade(1, 2400, 18, 27, 20, 300);  // a kick: graded above, no reaction
  log.Absorbed(1, 300);
  log.Flinch(1, 320);                 // a reaction no special blow started
  log.Grade(1, 2300, 4, 6, -1, 400);  // a jab on the computer's fighter
  log.Flinch(1, 400);
  log.Grade(1, 2300, 4, 6, -1, 500);  // graded special, its reaction still to come at the round's end
  log.Line("grade: fighter 0 takes fighter 1's blow (2300, power 4): 6, grade none at frame 510");
  log.Flinch(0, 520);
  log.FightEnds(10, 600);

  const std::vector<Match> matches = ReadMatches(log.text);
  ASSERT_EQ(matches.size(), 1u);
  ASSERT_EQ(matches[0].rounds.size(), 1u);
  const fight_reader::Round& r = matches[0].rounds[0];
  struct Expected {
    int special, absorbed, reactions, reactionsOfSpecial;
  };
  const Expected expected[2] = {{2, 1, 2, 1}, {2, 0, 2, 1}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(r.special[k], expected[k].special) << k;
    EXPECT_EQ(r.specialAbsorbed[k], expected[k].absorbed) << k;
    EXPECT_EQ(r.damageReactions[k], expected[k].reactions) << k;
    EXPECT_EQ(r.damageReactionsOfSpecial[k], expected[k].reactionsOfSpecial) << k;
  }
  EXPECT_NE(fight_reader::Summary(matches[0])
                .find("fighter 0 takes 2 special blows (1 in its own attack), 2 damage reactions"),
            std::string::npos)
      << fight_reader::Summary(matches[0]);
}

// The computer's fighter gets up in its engagement's rise, which plays in
// the down action's own id: the count cleared tells that it is up.
TEST(FightReaderTest, ACountClearedIsAFighterUpThoughItsActionStaysTheDownOne) {
  FightLog log;
  log.Level(0);
  log.FightBegins(4297);
  log.Blow(0, 30, 0.0f, 4400);
  log.KnockDown(1);
  for (int n = 1; n <= 9; ++n) log.CountState(n - 1, 4500 + 60 * n);
  log.CountState(28, 5100);
  log.FightEnds(10, 7938);
  const std::vector<Match> matches = ReadMatches(log.text);
  ASSERT_EQ(matches.size(), 1u);
  ASSERT_EQ(matches[0].rounds.size(), 1u);
  ASSERT_EQ(matches[0].rounds[0].knockDowns.size(), 1u);
  const fight_reader::KnockDown& down = matches[0].rounds[0].knockDowns[0];
  EXPECT_EQ(down.highestCount, 9);
  EXPECT_TRUE(down.gotUp);
  EXPECT_FALSE(down.countedOut);
}

// Both rounds to the judges: the player down in round 1 and up at the
// count of three (the count cleared, the fighter out of its down action);
// a guarded blow and a blow softened by the other's guard; the decision.
TEST(FightReaderTest, AMatchThatGoesTheDistanceIsReadRoundByRound) {
  FightLog log;
  log.Level(0);
  log.FightBegins(4297);
  log.Blow(1, 30, 100.0f, 4400);
  log.Action(0, 2300, 2131);
  log.KnockDown(0);
  for (int n = 1; n <= 3; ++n) log.CountState(n - 1, 4500 + 60 * n);
  log.CountState(22, 4700);
  log.Action(0, 2051, 2010);
  log.Blow(0, 12, 388.0f, 4900);
  log.Action(1, 20500, 2151);
  log.Line(fmt::format(LOGLINE_GUARD_SOFTENED(0, 1, 2300, 2000) LOGLINE_FRAME_NOTE "{}", 5000));
  log.Blow(1, 12, 88.0f, 5000);
  log.Action(0, 20500, 2000);
  log.FightEnds(10, 7938);
  log.Pose(0, 350.0f);
  log.Pose(1, 380.0f);
  log.FightBegins(9935);
  log.Blow(0, 12, 368.0f, 10000);
  log.FightEnds(18, 13563);
  log.Decision(30, 20, 0);
  log.Result(0, 4, 1, 0);

  const std::vector<Match> matches = ReadMatches(log.text);
  ASSERT_EQ(matches.size(), 1u);
  const Match& m = matches[0];
  EXPECT_EQ(m.how, "decision on points");
  EXPECT_EQ(m.endRound, 2);
  EXPECT_EQ(m.decision[0], 30);
  EXPECT_EQ(m.decision[1], 20);
  ASSERT_EQ(m.rounds.size(), 2u);
  const fight_reader::Round& first = m.rounds[0];
  ASSERT_EQ(first.knockDowns.size(), 1u);
  EXPECT_EQ(first.knockDowns[0].highestCount, 3);
  EXPECT_TRUE(first.knockDowns[0].gotUp);
  EXPECT_FALSE(first.knockDowns[0].countedOut);
  EXPECT_EQ(first.GuardedBlowsOf(0), 1);
  EXPECT_EQ(first.GuardedBlowsOf(1), 0);
  EXPECT_EQ(first.softened[0], 1);
  EXPECT_EQ(first.softened[1], 0);
  EXPECT_EQ(first.BlowsOf(1)[1].reaction, 2000);
  EXPECT_EQ(fight_reader::GradeOf(2000), "thrown");
  // Each round's conditions at its start.
  EXPECT_FLOAT_EQ(m.rounds[1].condition[0], 350.0f);
  EXPECT_FLOAT_EQ(m.rounds[1].condition[1], 380.0f);
  EXPECT_EQ(m.rounds[1].BlowsOf(0).size(), 1u);
}

// Two matches in one log: each its own rounds, its own opponent's level
// (named before its fight) and its own result.
TEST(FightReaderTest, EachMatchOfALogIsReadOnItsOwn) {
  FightLog log;
  log.Level(0);
  log.FightBegins(4297);
  log.Blow(0, 12, 388.0f, 4400);
  log.CountedOut(1, 1);
  log.Result(0, 1, 1, 0);
  log.Blow(0, 12, 376.0f, 6000);  // after the result: not the fight's
  log.Level(1);
  log.FightBegins(9000);
  log.Blow(1, 12, 388.0f, 9100);
  log.Decision(0, 10, 1);
  log.Result(1, 4, 1, 1);

  const std::vector<Match> matches = ReadMatches(log.text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].level[1], 0);
  EXPECT_EQ(matches[1].level[1], 1);
  EXPECT_EQ(matches[0].rounds[0].blows.size(), 1u);
  EXPECT_EQ(matches[1].rounds[0].BlowsOf(1).size(), 1u);
  EXPECT_EQ(matches[0].winner, 0);
  EXPECT_EQ(matches[1].winner, 1);
  EXPECT_EQ(matches[1].recordOutcome, "loss");
  EXPECT_EQ(matches[1].recordLosses, 1);
  EXPECT_NE(
      fight_reader::Summary(matches[1]).find("fighter 1 beats fighter 0 by decision on points in round 1"),
      std::string::npos)
      << fight_reader::Summary(matches[1]);
}

// With the run's state records each match's result, decision, end screens
// and record are the records' (the log's lines of them are left aside, here
// naming another winner): a match settles at its result record's frame, so
// a blow of a later frame is not its fight's, and the next fight begins the
// next match.
TEST(FightReaderTest, WithTheStateRecordsAMatchIsSettledByItsResultRecord) {
  FightLog log;
  log.Level(0);
  log.FightBegins(4297);
  log.Blow(0, 12, 388.0f, 4400);
  log.CountedOut(1, 1);
  log.Result(1, 4, 0, 1);
  log.Blow(0, 12, 376.0f, 6000);  // after the result: not the fight's
  log.Level(1);
  log.FightBegins(9000);
  log.Blow(1, 12, 388.0f, 9100);
  log.Blow(1, 12, 376.0f, 9150);
  const state_records::Records state = state_records::Parse(
      "- start\n"
      "4297 screen name=fight\n"
      "5000 result winner=0 loser=1 how=1 round=1\n"
      "5000 record record=0 outcome=win wins=1 losses=0 special=0\n"
      "5000 victory winner=0 loser=1\n"
      "5001 winner_screen fighter=0\n"
      "5060 results fighter=0 outcome=win points=600\n"
      "9000 screen name=fight\n"
      "9200 decision first=3 second=10 winner=1 level=0\n"
      "9200 result winner=1 loser=0 how=4 round=1\n"
      "9200 record record=0 outcome=loss wins=1 losses=1 special=0\n");

  const std::vector<Match> matches = ReadMatches(log.text, state);
  ASSERT_EQ(matches.size(), 2u);
  const Match& first = matches[0];
  EXPECT_EQ(first.rounds[0].blows.size(), 1u);
  EXPECT_EQ(first.winner, 0);
  EXPECT_EQ(first.loser, 1);
  EXPECT_EQ(first.boutEnd, 1);
  EXPECT_EQ(first.endRound, 1);
  EXPECT_EQ(first.victoryWinner, 0);
  EXPECT_EQ(first.winnerScreen, 0);
  EXPECT_EQ(first.resultsOutcome, "win");
  EXPECT_EQ(first.recordOutcome, "win");
  EXPECT_EQ(first.recordWins, 1);
  EXPECT_EQ(first.recordLosses, 0);
  const Match& second = matches[1];
  EXPECT_EQ(second.level[1], 1);
  EXPECT_EQ(second.rounds[0].BlowsOf(1).size(), 2u);
  EXPECT_EQ(second.winner, 1);
  EXPECT_EQ(second.boutEnd, 4);
  EXPECT_EQ(second.decision[0], 3);
  EXPECT_EQ(second.decision[1], 10);
  EXPECT_EQ(second.how, "decision on points");
  EXPECT_EQ(second.victoryWinner, -1);
  EXPECT_EQ(second.recordOutcome, "loss");
  EXPECT_EQ(second.recordLosses, 1);
}

}  // namespace
