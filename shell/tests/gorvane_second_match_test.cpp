// The second match of a session plays like the first: the real program
// takes the player through two matches in a row from the front end, after a
// knock-out and after the judges' decision, and the computer's fighter makes
// its moves in both, starting each fight from the same state.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::Lines;
using namespace scripted_roads;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 600;

// The knock-out, then a second match: the road to the match scene, the
// player walking at the computer's fighter and punching (the stick to the
// right, Y every few frames) until it is counted out in the first round,
// then A every kMatchPressEvery frames, which confirms the victory and the
// results, carries the front end from its mode menu into the second match
// (mode, category, opponent, the record screen all take A) and through that
// match to the judges' cards; the last press comes before the front end is
// back at its mode menu again, and the close after the records step.
constexpr int kKnockOutLastPunch = 7600;
constexpr int kKnockOutPunchEvery = 15;
// The second match of this road starts this many frames after the first
// match of the whole-match road does: its presses end that much later.
constexpr int kKnockOutSecondMatchShift = 4940;
std::string KnockOutThenDecisionScript() {
  std::string script = NamedPlayerRoad();
  AppendPresses(&script, kMatchPresses);
  for (int f = kMatchFirstPress; f < kKnockOutLastPunch; f += kKnockOutPunchEvery)
    script += fmt::format("{} 0 Y LX=24000\n{} 0 LX=24000\n", f, f + kPressHoldFrames);
  AppendRepeatedA(&script, kKnockOutLastPunch, kWholeMatchLastPress + kKnockOutSecondMatchShift,
                  kMatchPressEvery);
  AppendClose(&script, kWholeMatchCloseFrame + kKnockOutSecondMatchShift);
  return script;
}

// What one match of the run's log holds.
struct MatchLog {
  std::string text;                         // from the front end's start of the match to its end
  std::vector<std::string> fightStarts[2];  // each fighter's fight-start lines, first round first
};

// The text after the log line's header (its time, thread and channel).
std::string Message(const std::string& line) {
  const size_t at = line.find("] [debug] ");
  return at != std::string::npos ? line.substr(at + 10) : line;
}

// The run's matches, each from the front end's start line to the match
// flow's end.
std::vector<MatchLog> SplitMatches(const std::string& log) {
  std::vector<MatchLog> matches;
  const std::string start = "front end: the match starts with slot codes";
  const std::string end = "match flow: step kind 17 -> 0";
  for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1)) {
    const size_t stop = log.find(end, at);
    MatchLog match;
    match.text = log.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    for (const std::string& line : Lines(match.text)) {
      for (int fighter : {0, 1}) {
        // The place line and the pose line of the fighter.
        if (line.find(fmt::format("fight start: fighter {} ", fighter)) != std::string::npos)
          match.fightStarts[fighter].push_back(Message(line));
      }
    }
    matches.push_back(match);
  }
  return matches;
}

struct SecondMatchCase {
  const char* name;
  std::string (*script)();
  const char* firstOutcome;  // the match flow's step after the first match's fight
  // Both fighters start the second match as the first (the player's presses
  // fall on the same frames of both matches), or only the computer's.
  bool bothFighters;
};

class SecondMatchTest : public process_support::GameRunFixture,
                        public ::testing::WithParamInterface<SecondMatchCase> {
 protected:
  SecondMatchTest() : GameRunFixture("second_match") {}

  // The scripted program on the sample data, on the fixed clock, with the
  // debug log, from a console without a saved game.
  process_support::RunResult Run(const std::string& script) {
    const fs::path scriptFile = dir_ / "script.txt";
    const fs::path log = dir_ / "game.log";
    std::ofstream(scriptFile) << script;
    fs::remove(log);
    std::error_code ignored;
    fs::remove_all(dir_ / "xdg", ignored);
    process_support::GameRun run = RunOf(scriptFile, log, kRunTimeoutSeconds);
    run.environment = {"XDG_DATA_HOME=" + (dir_ / "xdg").string()};
    run.flags = {"--log_level=debug"};
    return process_support::RunGame(run);
  }
};

// Two matches in a row from the front end, after a knock-out and after a
// decision: in each the computer's fighter goes through its behaviour's
// moves in order (the sample's walk, punch and kick), and the second
// match's fight starts with the fighters standing, posed and conditioned as
// at the first's (their places, actions, conditions and every bone).
TEST_P(SecondMatchTest, TheComputersFighterMovesInBothMatchesFromTheSameStart) {
  const SecondMatchCase& c = GetParam();
  const process_support::RunResult r = Run(c.script());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::vector<MatchLog> matches = SplitMatches(r.log);
  ASSERT_EQ(matches.size(), 2u) << r.log;
  EXPECT_NE(matches[0].text.find(c.firstOutcome), std::string::npos) << matches[0].text;
  // The second match runs to the judges' cards.
  EXPECT_NE(matches[1].text.find("match flow: step kind 9 -> 18"), std::string::npos) << matches[1].text;
  for (size_t m = 0; m < matches.size(); ++m) {
    SCOPED_TRACE(fmt::format("match {}", m + 1));
    const std::string& text = matches[m].text;
    size_t at = text.find("match flow: step kind 8 -> 9");
    ASSERT_NE(at, std::string::npos) << text;
    for (const sample_data::SampleCmifMove& move : sample_data::kSampleCmifMoves) {
      at = text.find(fmt::format("CMIF: fighter 1 issues move {} ", move.moveCode), at);
      ASSERT_NE(at, std::string::npos) << move.moveCode << "\n" << text;
    }
    EXPECT_EQ(text.find("CMIF: fighter 0 issues"), std::string::npos) << text;
    for (int fighter : {0, 1}) {
      // Its place and its pose, at least at the first round's start.
      ASSERT_GE(matches[m].fightStarts[fighter].size(), 2u) << fighter << "\n" << text;
      EXPECT_NE(matches[m].fightStarts[fighter][1].find(" pose: action "), std::string::npos)
          << matches[m].fightStarts[fighter][1];
    }
  }
  for (int fighter : {0, 1}) {
    if (fighter == 0 && !c.bothFighters) continue;
    SCOPED_TRACE(fmt::format("fighter {}", fighter));
    for (size_t line = 0; line < 2; ++line)
      EXPECT_EQ(matches[1].fightStarts[fighter][line], matches[0].fightStarts[fighter][line]);
  }
  // Two matches and no third.
  EXPECT_EQ(CountOf(r.log, "match flow: step kind 17 -> 0"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Roads, SecondMatchTest,
                         ::testing::Values(SecondMatchCase{"AfterADecision", &TwoMatchesScript,
                                                           "match flow: step kind 9 -> 18", true},
                                           SecondMatchCase{"AfterAKnockOut", &KnockOutThenDecisionScript,
                                                           "match flow: step kind 9 -> 19", false}),
                         [](const ::testing::TestParamInfo<SecondMatchCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
