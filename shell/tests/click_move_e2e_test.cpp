// The fighter's click move through the real program, on the sample data:
// in the fight the player walks at the computer's fighter and clicks the
// left stick, and its fighter plays the kick's second form. The events of
// its motion act on the fighter, its partner and the ropes, its camera
// event on the match camera, and the debug log names what each did. On the
// same walk, each press of a D-pad direction throws the hook (up, down)
// or the kick (right, left), and A with the stick tilted the stance
// command's move.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/events/events_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class ClickMoveTest : public process_support::GameRunFixture {
 protected:
  ClickMoveTest() : GameRunFixture("click_move") {}
};

std::string Fighter0(const std::string& what) { return LOGLINE_FIGHTER(0) + what; }

// A click of the left stick takes the player's fighter from its stance into
// the move, as often as it is clicked; each time the move's events run in
// their order, its parts follow each other, and the fighter is back in its
// stance for the next click.
TEST_F(ClickMoveTest, TheLeftStickClickPlaysTheMoveWhoseEventsActOnTheFighterAndItsPartner) {
  const RunResult r = RunScript(scripted_roads::ClickMoveRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string start = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction,
                                        sample_data::kSampleClickMoveAction);
  EXPECT_EQ(CountOf(r.log, start), std::size(scripted_roads::kClickMovePresses)) << r.log;
  // The computer's fighter never sets the button: only the player's
  // fighter plays the move.
  EXPECT_EQ(CountOf(r.log, LOGLINE_LIMB_LOCK_ON(0)), std::size(scripted_roads::kClickMovePresses)) << r.log;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  const uint16_t move = sample_data::kSampleClickMoveAction;
  const int sub = sample_data::kSampleClickMoveSubState;
  const std::vector<std::string> events = {
      start, Fighter0(fmt::format(LOGLINE_LIMB_LOCK_ON({}), sample_data::kSampleClickLimb - 1)),
      Fighter0(fmt::format(LOGLINE_EVENT_VALUE({}), sample_data::kSampleClickEventValue)),
      LOGLINE_PAD_VIBRATES(0), Fighter0(LOGLINE_PARTNER_SLOT(1, 1)),
      // The fighter looks at its opponent: its look task is made.
      Fighter0(LOGLINE_LOOKS_AT(1)), Fighter0(LOGLINE_LOOK_TASK_MADE),
      // The partner's figure has no contact spots: the channel keeps no
      // spot; the chosen target is found, the second slot's cleared again.
      Fighter0(LOGLINE_CONTACT_RECORD(67, 0, 0, -1)), Fighter0(LOGLINE_CONTACT_RECORD(74, 1, 0, 0)),
      Fighter0(LOGLINE_CONTACT_RECORD(229, 1, 0, -1)),
      // The opponent stands: the solver's opponent chain is set.
      Fighter0(LOGLINE_OPPONENT_CHAIN(1, 1)),
      fmt::format(LOGLINE_HOLDS_POINT(0, {}, {}, LOGLINE_ON_THE_ROPES),
                  sample_data::kSampleClickRopePoint - 1, sample_data::kSampleClickRopeLevel),
      // While the hold lasts, the fighter's body point presses the rope.
      fmt::format(LOGLINE_PRESSES_ROPE(0, {}), sample_data::kSampleClickRopeLevel),
      Fighter0(LOGLINE_COLOUR_TASK(built)),
      Fighter0(fmt::format(LOGLINE_MOTION_TIME_SET({}), 2 * sample_data::kSampleClickJumpKey)),
      Fighter0(LOGLINE_CONTACT_SLOT_ENDS(0)),
      Fighter0(fmt::format(LOGLINE_LIMB_LOCK_OFF({}), sample_data::kSampleClickLimb - 1)),
      fmt::format(LOGLINE_LETS_POINT_GO(0, {}), sample_data::kSampleClickRopePoint - 1),
      Fighter0(LOGLINE_LOOKS_AT(-1)), Fighter0(LOGLINE_PARTNER_SLOT(1, 1)),
      fmt::format(LOGLINE_FIGHTER_ACTION_GOES_ON(0, {}, {}), move, sub),
      Fighter0(
          fmt::format(LOGLINE_TURNED_BY() "{:.4f}", -float(sample_data::kSampleClickMoveTurn) * kTurnStep)),
      fmt::format(LOGLINE_FIGHTER_ACTION_RESTARTS(0, {}, {}), move, sub + 1),
      // The last key asks for the follow-through, which asks for the last
      // part, which hands the fighter back.
      fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), move, move),
      fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), move, move)};
  std::vector<std::string> twice = events;
  twice.insert(twice.end(), events.begin(), events.end());
  ExpectInOrder(r.log.substr(fight), twice);
  // Once the look stops, the look task brings the head back to rest and
  // removes itself; the next click makes a new one.
  const std::vector<std::string> look = {Fighter0(LOGLINE_LOOK_TASK_MADE), Fighter0(LOGLINE_LOOKS_AT(-1)),
                                         Fighter0(LOGLINE_LOOK_TASK_REMOVED)};
  std::vector<std::string> looks = look;
  looks.insert(looks.end(), look.begin(), look.end());
  ExpectInOrder(r.log.substr(fight), looks);
  EXPECT_EQ(CountOf(r.log, LOGLINE_LOOK_TASK_MADE), std::size(scripted_roads::kClickMovePresses)) << r.log;
}

// The move's camera event frames the opponent at once, then the pair,
// retargets with the raised framing and comes back to its default.
TEST_F(ClickMoveTest, TheMovesCameraEventRetargetsTheCameraAndReturnsToItsDefault) {
  const RunResult r = RunScript(scripted_roads::ClickMoveRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const std::string start = fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction,
                                        sample_data::kSampleClickMoveAction);
  const size_t at = r.log.find(start);
  ASSERT_NE(at, std::string::npos) << r.log;
  ExpectInOrder(r.log.substr(at),
                {LOGLINE_CAMERA_RETARGETED(1), LOGLINE_CAMERA_PAIR_RETARGETED(1),
                 LOGLINE_CAMERA_RETARGETED(1), LOGLINE_CAMERA_RETARGETED(0), LOGLINE_CAMERA_RETARGETED(1),
                 LOGLINE_CAMERA_PAIR_RETARGETED(1), LOGLINE_CAMERA_DEFAULT});
}

// The camera event's blur code times the scene's blur at each click (its
// frames twice the code's at 60 Hz, its effect's twice the effect byte's):
// the blur runs those frames and ends the frame after, each time.
TEST_F(ClickMoveTest, TheMovesCameraEventBlursThePictureForItsFrames) {
  const RunResult r = RunScript(scripted_roads::ClickMoveRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const int frames = 2 * sample_data::kSampleClickBlurFrames;
  const std::string timed = fmt::format(LOGLINE_BLUR_TIMED(1, {}, {}), frames, 2 * 4);
  EXPECT_EQ(CountOf(r.log, timed), std::size(scripted_roads::kClickMovePresses)) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_BLUR_ENDS), std::size(scripted_roads::kClickMovePresses)) << r.log;
  size_t from = 0;
  for (size_t click = 0; click < std::size(scripted_roads::kClickMovePresses); ++click) {
    const size_t at = r.log.find(timed, from);
    ASSERT_NE(at, std::string::npos) << r.log;
    const size_t end = r.log.find(LOGLINE_BLUR_ENDS, at);
    ASSERT_NE(end, std::string::npos) << r.log;
    EXPECT_EQ(
        process_support::FrameOf(r.log, LOGLINE_BLUR_ENDS, at) - process_support::FrameOf(r.log, timed, at),
        frames + 1)
        << click;
    from = end;
  }
}

class PadMovesTest : public process_support::GameRunFixture {
 protected:
  PadMovesTest() : GameRunFixture("pad_moves") {}
};

// Each press takes the player's fighter from its stance into its move, in
// the order pressed, and nothing else in the fight does: walking alone
// throws no move. Each move hands the fighter back to its stance, so the
// second command move starts from the stance as the first did.
TEST_F(PadMovesTest, EachPadMoveStartsFromTheStanceOnceWhenPressed) {
  const RunResult r = RunScript(scripted_roads::PadMovesRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(fight, std::string::npos) << r.log;
  const std::string inFight = r.log.substr(fight);
  const auto fromStance = [](uint16_t action) {
    return fmt::format(LOGLINE_FIGHTER_ACTION(0, {}, {}), sample_data::kSampleStanceAction, action);
  };
  const std::string hook = fromStance(sample_data::kSampleHookAction);
  const std::string kick = fromStance(sample_data::kSampleKickAction);
  const std::string command = fromStance(sample_data::kSampleCommandAction);
  ExpectInOrder(inFight, {hook, kick, hook, kick, command, command});
  EXPECT_EQ(CountOf(inFight, hook), 2u) << inFight;
  EXPECT_EQ(CountOf(inFight, kick), 2u) << inFight;
  EXPECT_EQ(CountOf(inFight, command), 2u) << inFight;
}

}  // namespace
