// The drop to the mat through the real program, on the sample data: in the
// fight the player takes the stance command with the stick held back, whose
// motion puts the fighter down; that starts its engagement ('DWMG') with
// the computer's fighter, which the held action's motion holds for a while.
// The debug log names the engagement's start, its phases and its end, and
// every action the fighters take; the engagement shows the player's gauge
// screen while it holds.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/motion/motion_blend_data.h"
#include "match/task_data.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/ingame_screens/screens_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::FrameOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;
// A held engagement keeps its gauge screen up at least this long.
constexpr int kHeldScreenFrames = 60;

class GroundEngagementTest : public process_support::GameRunFixture {
 protected:
  GroundEngagementTest() : GameRunFixture("ground_engagement") {}

  zorn::testing::RgbaImage Picture(int frame) { return picture_colours::ShotOf(Shots(), frame); }
};

// The player's fighter, put down by its own move, engages the other
// fighter within the move's frames: the engagement begins in the gauge mode
// (the player's fighter is not under automatic control) as the fighter
// takes the held action, whose motion holds it in its held sub-state until
// the hold is let go; the engagement leaves its hold then and is over, at
// stage 0, once the held action's motion has played to its last frame, the
// fighter up again. It starts no second engagement until the road's close.
TEST_F(GroundEngagementTest, TheFighterPutDownByItsMoveHoldsTheEngagementThenGetsUp) {
  const RunResult r = RunScript(scripted_roads::GroundEngagementRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string command = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction,
                                          sample_data::kSampleCommandAction);
  const std::string held = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, ), sample_data::kSampleGroundAction);
  const std::string holds = fmt::format(LOGLINE_FIGHTER_ACTION_GOES_ON(0, {}, {}), task_data::kDwmgHeldAction,
                                        sample_data::kSampleHeldSubState);
  const std::string lets = fmt::format(LOGLINE_FIGHTER_ACTION_GOES_ON(0, {}, 0), task_data::kDwmgHeldAction);
  const std::string begins = LOGLINE_ENGAGEMENT_BEGINS(0, 1, gauge);
  const std::string ending = LOGLINE_ENGAGEMENT_PHASE(0, 1, hold, ending, 0);
  const std::string over = LOGLINE_ENGAGEMENT_OVER(0, 1, ending, 0);
  ExpectInOrder(r.log, {command, held, holds, begins, lets, ending, over});
  EXPECT_EQ(CountOf(r.log, LOGLINE_ENGAGEMENT(0, 1) LOGLINE_ENGAGEMENT_BEGINS_WORD), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_ENGAGEMENT_START), 3u) << r.log;

  // The road's press counts from the fight's start.
  const int fight = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(fight, 0) << r.log;
  const int pressFrame = fight + scripted_roads::kGroundPress + scripted_roads::kStanceAnswerBackFrames;
  const int beganAt = FrameOf(r.log, begins);
  EXPECT_GE(beganAt, pressFrame);
  EXPECT_LE(beganAt, pressFrame + 2 * int(sample_data::kSampleCommandKeys));
  // The hold lasts until the key that lets it go, a key every
  // 1 / kKeyRateFactor frames from the engagement's start; the ending phase
  // waits for the held motion's last frame.
  const int heldFrames = int(float(sample_data::kSampleHoldEndKey) / kKeyRateFactor);
  const int endedAt = FrameOf(r.log, ending);
  EXPECT_GE(endedAt, beganAt + heldFrames - 2) << r.log.substr(r.log.find(begins));
  EXPECT_LE(endedAt, beganAt + heldFrames + 2) << r.log.substr(r.log.find(begins));
  const int motionFrames = int(float(sample_data::kSampleHoldKeys - 1) / kKeyRateFactor);
  const int overAt = FrameOf(r.log, over);
  EXPECT_GE(overAt, beganAt + motionFrames) << r.log.substr(r.log.find(begins));
  EXPECT_LE(overAt, beganAt + motionFrames + 2) << r.log.substr(r.log.find(begins));
}

// The engagement's gauge screen: it opens as the engagement begins and
// stays up for as long as the hold holds (a second and more), closing as
// the hold ends, before the engagement is over. The frames it lives in
// show its title strip in the bottom left of the picture (below the fight
// HUD at the top): its first, middle and last; the frame before it opened
// and the frame after it closed show none of it.
TEST_F(GroundEngagementTest, TheEngagementShowsThePlayersGaugeScreenWhileItHolds) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const std::string road = scripted_roads::GroundEngagementRoad();
  // The run without pictures tells the frames; the drawn run takes the same
  // road to them.
  const RunResult first = RunNamedScript(road, "first", kRunTimeoutSeconds);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const std::string begins = LOGLINE_ENGAGEMENT_BEGINS(0, 1, gauge);
  const std::string ending = LOGLINE_ENGAGEMENT_PHASE(0, 1, hold, ending, 0);
  ExpectInOrder(first.log, {LOGLINE_GAUGE_SCREEN_OPENED, begins, LOGLINE_GAUGE_SCREEN_CLOSED, ending,
                            LOGLINE_ENGAGEMENT_OVER_IN(0, 1, ending)});
  EXPECT_EQ(CountOf(first.log, LOGLINE_GAUGE_SCREEN_OPENED), 1u) << first.log;
  EXPECT_EQ(CountOf(first.log, LOGLINE_GAUGE_SCREEN_CLOSED), 1u) << first.log;
  const int opened = FrameOf(first.log, LOGLINE_GAUGE_SCREEN_OPENED);
  const int closed = FrameOf(first.log, LOGLINE_GAUGE_SCREEN_CLOSED);
  ASSERT_GT(opened, 0) << first.log;
  // The screen is up for the hold: from the engagement's start until the
  // held action lets go (the hold's end closes it before the drawing of
  // its frame).
  ASSERT_GE(closed - opened, kHeldScreenFrames) << first.log;
  EXPECT_EQ(FrameOf(first.log, begins), opened);
  EXPECT_EQ(FrameOf(first.log, ending), closed);

  const std::vector<int> shown = {opened, (opened + closed) / 2, closed - 1};
  // The pictures' frames in their order.
  std::string shots = std::to_string(opened - 1);
  for (int f : shown) shots += fmt::format(",{}", f);
  shots += fmt::format(",{},{}", closed, closed + 1);
  std::ofstream(dir_ / "drawn.pad.txt") << road;
  process_support::GameRun drawn =
      ScreenRunOf(dir_ / "drawn.pad.txt", xvfb.display(), kRunTimeoutSeconds, shots);
  drawn.userData = dir_ / "drawn-user";
  const RunResult r = RunGame(drawn);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(FrameOf(r.log, LOGLINE_GAUGE_SCREEN_OPENED), opened) << r.log;
  ASSERT_EQ(FrameOf(r.log, LOGLINE_GAUGE_SCREEN_CLOSED), closed) << r.log;

  const uint32_t argb = sample_data::kSampleGaugeScreenStrip;
  const int strip[3] = {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
  const auto stripIn = [&strip](const zorn::testing::RgbaImage& image) {
    // The bottom left quarter of the picture.
    return picture_colours::PixelsNearColour(image, strip, 6, 0, int(image.height) / 2, int(image.width) / 2,
                                             int(image.height));
  };
  for (int f : shown) {
    SCOPED_TRACE(f);
    const zorn::testing::RgbaImage image = Picture(f);
    ASSERT_FALSE(image.pixels.empty());
    // Most of the strip's width, a few rows high.
    const picture_colours::ColourBox box = stripIn(image);
    const float stripWidth = 2.0f * screens_data::kGaugeLayout.halfSizes[1][0];
    EXPECT_GT(float(box.x1 - box.x0), stripWidth / 2) << box.x0 << ".." << box.x1;
    EXPECT_GT(float(box.count), 2 * stripWidth) << box.count;
  }
  for (int f : {opened - 1, closed, closed + 1}) {
    SCOPED_TRACE(f);
    const zorn::testing::RgbaImage image = Picture(f);
    ASSERT_FALSE(image.pixels.empty());
    EXPECT_EQ(stripIn(image).count, 0u);
  }
}

}  // namespace
