// The sample ring's effects and stage models through the program, named in
// the debug log: the stage effects the whole scripted match's camera
// scripts start, and the morph target of a stage model the title's stage
// builds, and the layer commands the ring's motion runs on its ropes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "match/flow/flow_data.h"
#include "match/motion/task_atts.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class ArenaEffectsTest : public process_support::GameRunFixture {
 protected:
  ArenaEffectsTest() : GameRunFixture("arena_effects") {}

  // The title's road to its presses, then a close: the title's stage is
  // built long before.
  RunResult RunTitle() {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendClose(&script, scripted_roads::kTitlePressLast + 300);
    return RunScript(script, kRunTimeoutSeconds);
  }
};

// The victory's camera event runs the stage effect command with the colour
// code: it builds a 'COBL' colour fade task, a quarter of its frames in and
// three quarters out, once, as the winner is shown.
void ExpectTheVictorysCameraStartsAColourFadeTask(const RunResult& r) {
  const int frames = sample_data::kSampleStageEffectFrames;
  const std::string fade =
      fmt::format("stage effect: 'COBL' colour fade in {} frames, out in {}", frames / 4, frames * 3 / 4);
  EXPECT_EQ(CountOf(r.log, fade), 1) << fade << "\n" << r.log;
  ExpectInOrder(r.log, {"victory: fighter ", fmt::format(" -> {}", kDefaultVictoryAction), fade,
                        "draws the winner screen"});
}

// The stage's glass pane carries a morph target: its batch gets a second
// vertex stream of deltas beside the base shape, and no stream fails.
TEST_F(ArenaEffectsTest, TheStagesGlassPaneIsBuiltWithItsMorphTarget) {
  const RunResult r = RunTitle();
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // The pane is one box of eight corners.
  EXPECT_EQ(CountOf(r.log, "render node: batch 0 of 8 vertices has 1 morph targets"), 1) << r.log;
  EXPECT_EQ(r.log.find("render node: stream buffer"), std::string::npos) << r.log;
}

// The ring's motion starts the ropes' layer motion on each rope's event
// layer as the ring is built; in the match that motion's event track then
// sets the layer's time, sets it again by the scaled command, fades the
// layer out towards its end and hands it to the still motion, in that order,
// as often as the ring's motion starts it.
void ExpectTheRingsMotionRunsTheLayerCommandsOnItsRopes(const RunResult& r) {
  const auto line = [](uint8_t code) {
    return fmt::format("ATTS: record {} acts on layer 1 of its 'MotS' task", code);
  };
  const std::string start = line(kAttsCodeStartMotion);
  const std::string setTime = line(kAttsCodeSetTime);
  const std::string scaled = line(kAttsCodeSetTimeScaled);
  const std::string fade = line(kAttsCodeFadeOutToEnd);
  const std::string still = line(kAttsCodeStartMotionByte);
  ASSERT_GT(CountOf(r.log, setTime), 0) << r.log;
  EXPECT_GE(CountOf(r.log, start), CountOf(r.log, setTime)) << r.log;
  for (const std::string& next : {scaled, fade, still})
    EXPECT_EQ(CountOf(r.log, next), CountOf(r.log, setTime)) << next << "\n" << r.log;
  ExpectInOrder(r.log, {start, setTime, scaled, fade, still});
}

// The whole scripted match, run once for the effects of its camera and of
// its ring.
TEST_F(ArenaEffectsTest, TheWholeMatchsCameraAndRingRunTheirEffects) {
  const RunResult r = RunScript(scripted_roads::WholeMatchScript(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  {
    SCOPED_TRACE("the victory's camera");
    ExpectTheVictorysCameraStartsAColourFadeTask(r);
  }
  {
    SCOPED_TRACE("the ring's motion");
    ExpectTheRingsMotionRunsTheLayerCommandsOnItsRopes(r);
  }
}

}  // namespace
