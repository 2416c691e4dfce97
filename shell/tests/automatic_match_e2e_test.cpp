// The automatic match through the program: nobody presses START at the
// title, the title gives way to a match of two computer fighters, and a
// START pressed while they fight ends that match at once; the title screen
// comes back and answers the next START.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

// A run of this road ends well within this.
constexpr int kRunTimeoutSeconds = 300;
// START pressed this long after the automatic match's fight begins (the
// title's press wait ran its attract time before it): the computer
// fighters have been fighting for a while.
constexpr int kEndPressAfter = 933;
// After the press that ends the match, the title screen's fade-in, its
// press wait, the delay after the press it takes and the sign-in check
// that follows take at most this many frames (ten seconds).
constexpr int kTitleAnswerBound = 600;
// START this many frames after the title waits for it again, and the close
// after that wait.
constexpr int kTitleAgainPressAfter = 1;
constexpr int kCloseAfterTitle = 793;

// The frame a "... at frame N" line that holds `text` names, after `from`.
std::optional<int> FrameOf(const std::string& log, const std::string& text, size_t from = 0) {
  const size_t at = log.find(text, from);
  if (at == std::string::npos) return std::nullopt;
  const size_t frame = log.find(LOGLINE_FRAME_NOTE, at);
  if (frame == std::string::npos || frame > log.find('\n', at)) return std::nullopt;
  return std::atoi(log.c_str() + frame + 10);
}

class AutomaticMatchTest : public process_support::GameRunFixture {
 protected:
  AutomaticMatchTest() : GameRunFixture("automatic_match") {}
};

TEST_F(AutomaticMatchTest, StartMidFightEndsTheAutomaticMatchAndTheTitleAnswersTheNextStart) {
  // Nobody presses START at the title; once the match's fight has begun
  // START ends it, and START again as the title waits for it.
  std::string script;
  scripted_roads::AppendWait(&script, scripted_roads::kTitleWait);
  scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
  const scripted_roads::ScriptPress end[] = {{kEndPressAfter, "START"}};
  scripted_roads::AppendPressesAfterWait(&script, end);
  scripted_roads::AppendTitlePressAfterWait(&script, kTitleAgainPressAfter);
  scripted_roads::AppendCloseAfterWait(&script, kCloseAfterTitle);
  const fs::path scriptFile = dir_ / "script.txt";
  std::ofstream(scriptFile) << script;
  process_support::GameRun run = DebugRunOf(scriptFile, dir_ / "run.log", dir_ / "user", kRunTimeoutSeconds);
  const RunResult r = process_support::RunGame(run);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;

  // The press came while the computer fighters fought, and it ended the
  // fight: the match flow went from the fight straight to its end steps.
  ExpectInOrder(
      r.log, {LOGLINE_TITLE_NO_START, LOGLINE_AUTOMATIC_MATCH_START, LOGLINE_MATCH_FLOW_STEP(8, 9),
              LOGLINE_AUTOMATIC_MATCH_ENDED(0), LOGLINE_MATCH_FLOW_STEP(9, 15),
              LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_SCREEN_TABLE_ENTRY(6), LOGLINE_SCREEN_TABLE_ENTRY(7)});
  const int fight = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(fight, 0) << r.log;
  const int endPress = fight + kEndPressAfter;
  EXPECT_EQ(FrameOf(r.log, LOGLINE_AUTOMATIC_MATCH_ENDED(0)), endPress) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_AUTOMATIC_MATCH_START_ON_PAD), 1u) << r.log;
  // No decision: no judging, no winner.
  EXPECT_EQ(r.log.find(LOGLINE_JUDGING_START), std::string::npos) << r.log;
  EXPECT_TRUE(state_records::Of(r.state, state_records::kind::kDecision).empty())
      << state_records::Text(r.state);
  EXPECT_TRUE(state_records::Of(r.state, state_records::kind::kVictory).empty())
      << state_records::Text(r.state);

  // The title screen came back and took a START within the bound: the
  // sign-in check that follows the press began.
  const size_t back = r.log.find(LOGLINE_MATCH_FLOW_STEP(17, 0));
  ASSERT_NE(back, std::string::npos);
  const std::optional<int> answered = FrameOf(r.log, LOGLINE_SCREEN_TABLE_ENTRY(6), back);
  ASSERT_TRUE(answered.has_value()) << r.log;
  EXPECT_LE(*answered, endPress + kTitleAnswerBound) << r.log;
  // Only one automatic match ran: the title was taken before its attract
  // time ran out again.
  EXPECT_EQ(CountOf(r.log, LOGLINE_AUTOMATIC_MATCH_START), 1u) << r.log;
}

}  // namespace
