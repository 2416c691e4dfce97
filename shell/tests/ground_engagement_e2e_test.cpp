// The drop to the mat through the real program, on the sample data: in the
// fight the player takes the stance command with the stick held back, whose
// motion puts the fighter down; that starts its engagement ('DWMG') with
// the computer's fighter, whose held action holds the fighter on the mat
// while the referee counts, until the player's recovery input (the stick
// turned round, the D-pad pressed) has filled the engagement's four parts.
// The debug log names the engagement's start, its stages, phases and end,
// every number of the count and where it ends, and every action the
// fighters take; the engagement shows the player's gauge screen while it
// holds, and the count's numbers show over the fight until the fighter is
// up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/arena/bout/bout_data.h"
#include "match/motion/motion_blend_data.h"
#include "match/task_data.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/ingame_screens/screens_data.h"
#include "shell/tests/count_checks.h"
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
// The count's period at the fixed clock's 60 frames a second, and the
// frames in which a number comes in or goes out (its layouts' length, with
// a frame to spare).
constexpr int kFramesPerCount = int(60.0f * bout_data::kCountPeriod);
constexpr int kCountArrivalFrames = 14;

class GroundEngagementTest : public process_support::GameRunFixture {
 protected:
  GroundEngagementTest() : GameRunFixture("ground_engagement") {}

  zorn::testing::RgbaImage Picture(int frame) { return picture_colours::ShotOf(Shots(), frame); }
};

// The player's fighter, put down by its own move, engages the other
// fighter within the move's frames: the engagement begins in the gauge mode
// (the player's fighter is not under automatic control) as the fighter
// takes the held action, whose motion holds it in its held sub-state, and
// the referee counts over it, a number a second from half a second on.
// The recovery input fills the four parts one by one, each a stage, and
// the fourth stage's motion gets the fighter up before ten: it leaves the
// held sub-state, the count ends at the number it showed, the engagement
// leaves its hold and is over once the get-up has played to its last frame,
// and the fighter's condition is back to its ceiling. It starts no second
// engagement until the road's close.
TEST_F(GroundEngagementTest, TheFighterPutDownByItsMoveIsCountedAndGetsUpByTheRecoveryInput) {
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
  const std::string ending = LOGLINE_ENGAGEMENT_PHASE(0, 1, hold, ending, 4);
  const std::string over = LOGLINE_ENGAGEMENT_OVER(0, 1, ending, 4);
  const auto stage = [](int n) { return fmt::format(LOGLINE_ENGAGEMENT(0, 1) "stage {} ", n); };
  // The fourth stage's motion leaves the held sub-state as it is asked for.
  ExpectInOrder(
      r.log, {command, held, holds, begins, LOGLINE_BOUT_COUNTED(0) "1 ", stage(1), stage(2), stage(3), lets,
              stage(4), ending, LOGLINE_BOUT_UP_AT_COUNT(0), LOGLINE_ENGAGEMENT_CEILINGS(0, 1), over});
  EXPECT_EQ(CountOf(r.log, LOGLINE_ENGAGEMENT(0, 1) LOGLINE_ENGAGEMENT_BEGINS_WORD), 1u) << r.log;

  // The road's press counts from the fight's start.
  const int fight = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(fight, 0) << r.log;
  const int pressFrame = fight + scripted_roads::kGroundPress + scripted_roads::kStanceAnswerBackFrames;
  const int beganAt = FrameOf(r.log, begins);
  EXPECT_GE(beganAt, pressFrame);
  EXPECT_LE(beganAt, pressFrame + 2 * int(sample_data::kSampleCommandKeys));
  // The count: its first number half a second after the hold began, one a
  // second after that, ended with the fighter up before ten at the number
  // it showed last, on the frame the get-up left the held sub-state.
  const std::vector<count_checks::Count> counts = count_checks::CountsOver(r.log, 0);
  ASSERT_EQ(counts.size(), 1u) << r.log;
  const count_checks::Count& count = counts[0];
  ASSERT_FALSE(count.numbers.empty()) << r.log;
  EXPECT_EQ(count.frames[0] - beganAt, kFramesPerCount / 2) << r.log;
  count_checks::ExpectOneNumberAPeriod(count, kFramesPerCount);
  EXPECT_FALSE(count.countedOut);
  EXPECT_EQ(count.upAt, count.numbers.back());
  EXPECT_LT(count.upAt, 10);
  const int endedAt = FrameOf(r.log, ending);
  EXPECT_EQ(count.upFrame, endedAt);
  // The stages come with the recovery input, which began the frame after
  // the count's first number.
  const int recovery = process_support::LastWaitEnd(r.log, "count");
  EXPECT_EQ(recovery, count.frames[0] + 1);
  EXPECT_GT(FrameOf(r.log, stage(1)), recovery);
  EXPECT_LE(endedAt, recovery + scripted_roads::kRecoveryFrames);
  // The ending phase waits for the get-up's last frame.
  const int motionFrames = int(float(sample_data::kSampleHoldRiseKeys - 1) / kKeyRateFactor);
  const int overAt = FrameOf(r.log, over);
  EXPECT_GE(overAt, endedAt + motionFrames) << r.log.substr(r.log.find(begins));
  EXPECT_LE(overAt, endedAt + motionFrames + 2) << r.log.substr(r.log.find(begins));
  // Both fighters' conditions are back to their ceilings: the player's,
  // unhit, full.
  float condition = 0.0f, maximum = 0.0f;
  ASSERT_TRUE(count_checks::ConditionAfter(r.log, LOGLINE_ENGAGEMENT_CEILINGS(0, 1), 0, &condition, &maximum))
      << r.log;
  EXPECT_GT(condition, 0.0f);
  EXPECT_LE(condition, maximum);
}

// The engagement's gauge screen: it opens as the engagement begins and
// stays up for as long as the hold holds (a second and more), closing as
// the hold ends, before the engagement is over. The frames it lives in
// show its title strip in the bottom left of the picture (below the fight
// HUD at the top): its first, middle and last; the frame before it opened
// and the frame after it closed show none of it. The count's numbers show
// over the fight, white on their plate above the fighters, from the first
// number's arrival to the last number before the fighter is up; once the
// last number has faded (its leaving layout's frames) there is none, a
// second later neither.
TEST_F(GroundEngagementTest, TheEngagementShowsThePlayersGaugeScreenWhileItHoldsAndTheCountWhileItCounts) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const std::string road = scripted_roads::GroundEngagementRoad();
  // The run without pictures tells the frames; the drawn run takes the same
  // road to them.
  const RunResult first = RunNamedScript(road, "first", kRunTimeoutSeconds);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const std::string begins = LOGLINE_ENGAGEMENT_BEGINS(0, 1, gauge);
  const std::string ending = LOGLINE_ENGAGEMENT_PHASE(0, 1, hold, ending, 4);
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

  const std::vector<count_checks::Count> counts = count_checks::CountsOver(first.log, 0);
  ASSERT_EQ(counts.size(), 1u) << first.log;
  ASSERT_GE(counts[0].numbers.size(), 2u) << first.log;
  ASSERT_EQ(counts[0].upFrame, closed) << first.log;
  const std::vector<int> counting = {counts[0].frames[0] + kCountArrivalFrames, closed - 1};
  const std::vector<int> cleared = {closed + kCountArrivalFrames, closed + kFramesPerCount};

  const std::vector<int> shown = {opened, (opened + closed) / 2, closed - 1};
  // The pictures' frames in their order.
  std::vector<int> frames = {opened - 1};
  frames.insert(frames.end(), shown.begin(), shown.end());
  frames.insert(frames.end(), counting.begin(), counting.end());
  frames.insert(frames.end(), {closed, closed + 1});
  frames.insert(frames.end(), cleared.begin(), cleared.end());
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  std::string shots;
  for (int f : frames) shots += fmt::format("{}{}", shots.empty() ? "" : ",", f);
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

  // The count's numbers: white on their plate, within the plate's box
  // around the count's place (its layout's frame of 1280 x 720).
  const auto numberIn = [](const zorn::testing::RgbaImage& image) {
    const float sx = float(image.width) / 1280.0f, sy = float(image.height) / 720.0f;
    const float* c = sample_data::kSampleCountCentre;
    const int* half = sample_data::kSampleCountBox;
    const int white[3] = {255, 255, 255};
    return picture_colours::PixelsNearColour(
        image, white, 6, int((c[0] - float(half[0]) / 2) * sx), int((c[1] - float(half[1]) / 2) * sy),
        int((c[0] + float(half[0]) / 2) * sx), int((c[1] + float(half[1]) / 2) * sy));
  };
  for (int f : counting) {
    SCOPED_TRACE(f);
    const zorn::testing::RgbaImage image = Picture(f);
    ASSERT_FALSE(image.pixels.empty());
    // A digit's strokes, some glyph cells wide.
    EXPECT_GT(numberIn(image).count, size_t(4 * sample_data::kSampleCountGlyphScale))
        << numberIn(image).count;
  }
  for (int f : cleared) {
    SCOPED_TRACE(f);
    const zorn::testing::RgbaImage image = Picture(f);
    ASSERT_FALSE(image.pixels.empty());
    EXPECT_EQ(numberIn(image).count, 0u);
  }
}

}  // namespace
