// The single cues the game names, through the program: on the sample data
// the pause menu's opening and closing play their bank cues, whose ids the
// sound data's remap table serves and whose names (built from the ids) its
// cue name table holds, so each reaches the sound output as a cue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log_lines.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

// A run of this road ends well within this, under the sanitizers too.
constexpr int kRunTimeoutSeconds = 600;
// The fight has begun and runs this long after its start.
constexpr int kPauseAfter = scripted_roads::kFightBegunAfter;
// Frames the pause menu stays open before B closes it.
constexpr int kOpenFrames = 300;
// Frames the road runs on after the menu closed.
constexpr int kAfterFrames = 200;

class CueSoundsTest : public process_support::GameRunFixture {
 protected:
  CueSoundsTest() : GameRunFixture("cue_sounds") {}

  RunResult Run(const std::string& script) const { return RunScript(script, kRunTimeoutSeconds); }
};

// The number after `prefix` in the first line holding it after `from`, -1
// when there is none.
int NumberAfter(const std::string& log, const std::string& prefix, size_t from = 0) {
  const size_t at = log.find(prefix, from);
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + prefix.size());
}

// START in the fight opens the pause menu and plays the opening's cue; B
// closes it, playing the closing's as the fight resumes: each name is a cue
// of the sound data, and that cue plays.
TEST_F(CueSoundsTest, ThePauseMenuPlaysItsOpeningAndClosingCuesByName) {
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendMatchMenuPresses(&script);
  scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
  const scripted_roads::ScriptPress pause[] = {{kPauseAfter, "START"}, {kPauseAfter + kOpenFrames, "B"}};
  scripted_roads::AppendPressesAfterWait(&script, pause);
  scripted_roads::AppendCloseAfterWait(&script, kPauseAfter + kOpenFrames + kAfterFrames);
  const RunResult r = Run(script);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  ExpectInOrder(r.log, {LOGLINE_PAUSE_OPENED(0), LOGLINE_SOUND_CUE_NAMED(1000_0_5),
                        LOGLINE_SOUND_CUE_NAMED(1000_0_6), LOGLINE_PAUSE_RESUMED});
  if (HasFatalFailure()) return;
  const int opening = NumberAfter(r.log, LOGLINE_SOUND_CUE_NAMED(1000_0_5));
  const int closing = NumberAfter(r.log, LOGLINE_SOUND_CUE_NAMED(1000_0_6));
  ASSERT_GE(opening, 0);
  ASSERT_GE(closing, 0);
  EXPECT_NE(opening, closing);
  // Each named cue reaches the sound output, right after its name.
  for (int cue : {opening, closing}) {
    const std::string named = LOGLINE_SOUND_CUE_NAME_IS + std::to_string(cue);
    ExpectInOrder(r.log, {named, LOGLINE_SOUND_CUE() + std::to_string(cue) + " plays"});
  }
  EXPECT_EQ(CountOf(r.log, LOGLINE_SOUND_CUE_NAME(1000_0_5)), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_SOUND_CUE_NAME(1000_0_6)), 1u) << r.log;
}

}  // namespace
