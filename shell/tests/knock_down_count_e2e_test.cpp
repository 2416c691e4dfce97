// The referee's count in a match through the real program, on the sample
// data, read from the debug log: the ladder's last opponent knocks down a
// player who stands still, and the player's fighter gets up before ten by
// the recovery input (the stick turned round, the D-pad pressed); the
// count's numbers come a second apart; the computer's fighter stands off
// while the player's is counted; the fighter gets up with its condition back
// only to its ceiling, which the blows have lowered, and the next round
// starts with it there.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/arena/bout/bout_data.h"
#include "shell/tests/count_checks.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/road_file_checks.h"
#include "shell/tests/scripted_roads.h"

namespace {

using process_support::FrameOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;
// The count's period at the fixed clock's 60 frames a second.
constexpr int kFramesPerCount = int(60.0f * bout_data::kCountPeriod);

class KnockDownCountTest : public process_support::GameRunFixture {
 protected:
  KnockDownCountTest() : GameRunFixture("knock_down_count") {}
};

// How often `line` stands in the log between `from` and `to`.
size_t CountBetween(const std::string& log, const std::string& line, size_t from, size_t to) {
  return process_support::CountOf(log.substr(from, to - from), line);
}

// The player's fighter, knocked down, is counted from one, a number a
// second; the recovery input, begun as the count's first number shows,
// fills its engagement's four parts and its fourth stage gets it up before
// ten: the count ends at the number it last showed. While it is counted the
// computer's fighter issues no move and lands no blow. The engagement's end
// gives the fighter its condition back to its ceiling, which the blows that
// put it down have lowered. At the round break the fighter's condition is
// its ceiling again, still below the full condition, and the next round
// starts with it there.
TEST_F(KnockDownCountTest, ThePlayersFighterGetsUpBeforeTenByTheRecoveryInputAndKeepsTheCostOfTheBlows) {
  const std::string script = scripted_roads::CountGetUpScript();
  const RunResult r = RunScript(script, kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "count_get_up", script);

  const std::vector<count_checks::Count> counts = count_checks::CountsOver(r.log, 0);
  ASSERT_FALSE(counts.empty()) << r.log;
  const count_checks::Count& first = counts[0];
  ASSERT_FALSE(first.numbers.empty());
  count_checks::ExpectOneNumberAPeriod(first, kFramesPerCount);
  EXPECT_FALSE(first.countedOut);
  EXPECT_EQ(first.upAt, first.numbers.back());
  EXPECT_GE(first.upAt, 1);
  EXPECT_LT(first.upAt, 10);
  // The recovery began the frame after the first number showed; the
  // engagement's fourth stage and the count's end came in its frames.
  const int recovery = process_support::LastWaitEnd(r.log, "count", true);
  EXPECT_EQ(recovery, first.frames[0] + 1);
  EXPECT_LE(first.upFrame, recovery + scripted_roads::kRecoveryFrames);
  EXPECT_EQ(FrameOf(r.log, LOGLINE_ENGAGEMENT(0, 1) "stage 4 ", first.from), first.upFrame);

  // The computer's fighter stands off while the player's is counted.
  EXPECT_EQ(CountBetween(r.log, LOGLINE_CMIF_ISSUES_MOVE(1), first.from, first.to), 0u)
      << r.log.substr(first.from, first.to - first.from);
  EXPECT_EQ(CountBetween(r.log, LOGLINE_HIT_LANDS(1), first.from, first.to), 0u)
      << r.log.substr(first.from, first.to - first.from);

  // Up again, its condition is its ceiling: what the blows took off the
  // ceiling stays.
  float condition = 0.0f, maximum = 0.0f;
  ASSERT_TRUE(
      count_checks::ConditionAfter(r.log, LOGLINE_ENGAGEMENT_CEILINGS(0, 1), first.to, &condition, &maximum))
      << r.log.substr(first.to);
  EXPECT_GT(condition, 0.0f);
  EXPECT_LT(condition, maximum);

  // The round break gives it back its ceiling, no more, and the next round
  // starts with it there.
  const size_t broken = r.log.find(LOGLINE_BREAK_CEILING(0), first.to);
  ASSERT_NE(broken, std::string::npos) << r.log.substr(first.to);
  float atBreak = 0.0f, breakMaximum = 0.0f;
  ASSERT_TRUE(count_checks::ConditionAfter(r.log, LOGLINE_BREAK_CEILING(0), broken, &atBreak, &breakMaximum));
  EXPECT_LT(atBreak, breakMaximum);
  EXPECT_LE(atBreak, condition);
  const size_t started = r.log.find(LOGLINE_FIGHT_START_POSE(0), broken);
  ASSERT_NE(started, std::string::npos) << r.log.substr(broken);
  float atStart = 0.0f;
  ASSERT_TRUE(count_checks::ConditionAfter(r.log, ", condition ", started, &atStart));
  EXPECT_EQ(atStart, atBreak);
}

}  // namespace
