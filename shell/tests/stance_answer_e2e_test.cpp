// The computer's answer to the player's stance command through the real
// program, on the sample data: in the fight the player takes the command
// with the stick held to its fighter's side, and each time the computer's fighter leaves the
// steps of its first routine for those of its second routine. The wait
// node's break groups choose the answer by the distance, each step starts
// when its break group allows it and the next step is released only once
// the step's gate group (its counter and its waits) has passed; the debug
// log names each move the computer issues and the frame it issues it on.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class StanceAnswerTest : public process_support::GameRunFixture {
 protected:
  StanceAnswerTest() : GameRunFixture("stance_answer") {}
};

// A move the computer's fighter issued: its code and frame, and where in
// the log it stands.
struct IssuedMove {
  int move = -1;
  int frame = -1;
  size_t at = 0;
};

std::vector<IssuedMove> IssuedMoves(const std::string& log) {
  const std::string issues = LOGLINE_CMIF_ISSUES_MOVE(1);
  std::vector<IssuedMove> moves;
  for (size_t at = log.find(issues); at != std::string::npos; at = log.find(issues, at + 1)) {
    IssuedMove m;
    m.at = at;
    int command = -1;
    const std::string line = log.substr(at + issues.size(), log.find('\n', at) - at - issues.size());
    EXPECT_EQ(std::sscanf(line.c_str(), "%d (command %d) at frame %d", &m.move, &command, &m.frame), 3)
        << line;
    moves.push_back(m);
  }
  return moves;
}

// The answer's steps as its moves issued from `first` on, or an empty list
// when the moves there are not those steps.
template <size_t N>
bool IsAnswer(const std::vector<IssuedMove>& moves, size_t first,
              const sample_data::SampleCmifAnswerStep (&steps)[N]) {
  if (first + N > moves.size()) return false;
  for (size_t k = 0; k < N; ++k) {
    if (moves[first + k].move != steps[k].moveCode) return false;
  }
  return true;
}

// Where the log's first decision from `from` on takes a slot of the first
// routine (its trigger, or one after it that holds the slots past the
// sixteenth), npos when none does.
size_t FirstRoutineDecisionAt(const std::string& log, size_t from) {
  const std::string taken = LOGLINE_CMIF_DECISION;
  for (size_t at = log.find(taken, from); at != std::string::npos; at = log.find(taken, at + 1)) {
    if (std::atoi(log.c_str() + at + taken.size()) >= int(sample_data::kSampleCmifTrigger)) return at;
  }
  return std::string::npos;
}

// Each step lasts at least its gate counter's passes: the next move comes
// no sooner.
template <size_t N>
void ExpectEachStepHeldByItsGate(const std::vector<IssuedMove>& moves, size_t first,
                                 const sample_data::SampleCmifAnswerStep (&steps)[N]) {
  for (size_t k = 0; k + 1 < N; ++k) {
    EXPECT_GE(moves[first + k + 1].frame - moves[first + k].frame, int(steps[k].passes))
        << "step " << k << " (move " << steps[k].moveCode << ") at frame " << moves[first + k].frame;
  }
}

// Every stance command the player takes with the stick to its side is
// answered: the
// decision takes the second routine's trigger, and the computer's next
// moves, within the command's own frames after the press, are the steps of
// one of its two answers (walk in and punch when beyond its reach; punch,
// its own stance command at the player and a step aside each way when
// within it), one after the other as
// their gates pass; then its first routine decides again. Both answers are
// met on the road: the first command is taken from the fight's starting
// distance, the later ones once the computer has come in. No decision takes
// the second routine without the player's command.
TEST_F(StanceAnswerTest, TheComputerAnswersEachStanceCommandWithTheStepsItsGatesAndBreaksRelease) {
  const RunResult r = RunScript(scripted_roads::StanceAnswerRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string command = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction,
                                          sample_data::kSampleCommandAction);
  const std::string answer =
      fmt::format(LOGLINE_CMIF_DECISION_RESPONSE({}), sample_data::kSampleCmifAnswerTrigger);
  // The first routine's slots lie on its trigger and the ones after it.
  const auto firstRoutineAt = [&r](size_t from) { return FirstRoutineDecisionAt(r.log, from); };
  constexpr size_t kPresses = std::size(scripted_roads::kStanceAnswerPresses);
  EXPECT_EQ(CountOf(r.log, command), kPresses) << r.log;
  EXPECT_EQ(CountOf(r.log, answer), kPresses) << r.log;

  // The road's commands count from the fight's start.
  const int fight = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(fight, 0) << r.log;
  const std::vector<IssuedMove> moves = IssuedMoves(r.log);
  bool metNear = false, metFar = false;
  size_t at = 0;
  for (size_t p = 0; p < kPresses; ++p) {
    SCOPED_TRACE(fmt::format("stance command {}", p));
    const int pressFrame =
        fight + scripted_roads::kStanceAnswerPresses[p] + scripted_roads::kStanceAnswerBackFrames;
    at = r.log.find(command, at);
    ASSERT_NE(at, std::string::npos) << r.log;
    const size_t decision = r.log.find(answer, at);
    ASSERT_NE(decision, std::string::npos) << r.log;
    size_t first = 0;
    while (first < moves.size() && moves[first].at < decision) ++first;
    ASSERT_LT(first, moves.size()) << r.log;
    EXPECT_GE(moves[first].frame, pressFrame);
    EXPECT_LE(moves[first].frame, pressFrame + 2 * int(sample_data::kSampleCommandKeys));
    size_t last = first;
    if (IsAnswer(moves, first, sample_data::kSampleCmifAnswerNear)) {
      metNear = true;
      ExpectEachStepHeldByItsGate(moves, first, sample_data::kSampleCmifAnswerNear);
      last = first + std::size(sample_data::kSampleCmifAnswerNear) - 1;
    } else if (IsAnswer(moves, first, sample_data::kSampleCmifAnswerFar)) {
      metFar = true;
      ExpectEachStepHeldByItsGate(moves, first, sample_data::kSampleCmifAnswerFar);
      last = first + std::size(sample_data::kSampleCmifAnswerFar) - 1;
    } else {
      ADD_FAILURE() << "no answer's steps follow the decision at frame " << moves[first].frame << "\n"
                    << r.log.substr(decision, 2000);
    }
    // The answer ends and the first routine takes over again.
    EXPECT_NE(firstRoutineAt(moves[last].at), std::string::npos) << r.log;
    at = moves[last].at;
  }
  EXPECT_TRUE(metNear) << r.log;
  EXPECT_TRUE(metFar) << r.log;
  // Before the player's first command the computer only plays its first
  // routine.
  const size_t firstCommand = r.log.find(command);
  EXPECT_EQ(r.log.substr(0, firstCommand).find(answer), std::string::npos);
  EXPECT_LT(firstRoutineAt(0), firstCommand) << r.log;
}

}  // namespace
