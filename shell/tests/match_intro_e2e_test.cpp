// The match introduction and the match's sounds from the real program: on
// the sample data, a match's start gate begins the introduction, each
// fighter's solo motion plays (to its end when nobody presses, cut short by
// the player's press otherwise), then the pair's, and the fight opens after
// it; the fighters' sounds start with the introduction and follow both
// fighters, and the hall's crowd murmurs. (The whole match's presses cut
// the solo motions short: a check of the scripted-run test's whole-match
// twins, which run that road.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/figures/figure_data.h"
#include "match/joints/joint_element_data.h"
#include "match/steps/match_step_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::FrameOf;
using process_support::RunResult;

// A run of the quiet road ends well within this, under the sanitizers too.
constexpr int kRunTimeoutSeconds = 900;
// Frames after the match scene's last press that the quiet road runs: the
// introduction unskipped and the fight's first seconds.
constexpr int kQuietRoadFrames = 900;
// The crowd's first loop (the stage's flag byte 0 picks the plain list).
constexpr const char* kCrowdMurmur = LOGLINE_SOUND_CUE_PLAYS(40117);

// The road on which nobody presses once the match scene is up: the
// introduction unskipped and the fight's first seconds.
std::string QuietRoad() {
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendMatchMenuPresses(&script);
  const int lastPress = scripted_roads::MatchPressFrame(std::size(scripted_roads::kMatchPresses) - 1);
  scripted_roads::AppendClose(&script, lastPress + kQuietRoadFrames);
  return script;
}

class MatchIntroTest : public process_support::GameRunFixture {
 protected:
  MatchIntroTest() : GameRunFixture("match_intro") {}

  RunResult Run(const std::string& script) const {
    std::ofstream(dir_ / "road.txt") << script;
    process_support::GameRun run =
        DebugRunOf(dir_ / "road.txt", dir_ / "game.log", dir_ / "users", kRunTimeoutSeconds);
    return process_support::RunGame(run);
  }
};

// Nobody presses while the introduction runs: both solo motions play to
// their ends, then the pair's, and the fight opens.
void ExpectEachSoloMotionPlaysToItsEndThenTheFightOpens(const RunResult& r) {
  ExpectInOrder(r.log, {LOGLINE_MATCH_INTRO_BEGUN, LOGLINE_ACTOR_SOUNDS_STARTED,
                        LOGLINE_MATCH_FLOW_STEP(6, 7), LOGLINE_MATCH_INTRO_STEP_STATE(1, 2),
                        LOGLINE_MATCH_INTRO_STATE_OF(1, 2, 1), LOGLINE_MATCH_INTRO_STATE_OF(2, 3, 2),
                        LOGLINE_MATCH_INTRO_STATE(3, 4), LOGLINE_MATCH_INTRO_STATE(4, 5),
                        LOGLINE_MATCH_INTRO_STEP_STATE(4, 5), LOGLINE_MATCH_FLOW_STEP(7, 8)});
  if (::testing::Test::HasFatalFailure()) return;
  // The solo motions raise each fighter's arm; the pair's motions follow.
  for (const char* motion : {LOGLINE_FIGHTER_ACTION(0, 20500, 9000), LOGLINE_FIGHTER_ACTION(1, 20500, 9001),
                             LOGLINE_FIGHTER_ACTION(0, 20500, 8000), LOGLINE_FIGHTER_ACTION(1, 20500, 8001)})
    EXPECT_EQ(CountOf(r.log, motion), 1u) << motion;
  const int running = FrameOf(r.log, LOGLINE_MATCH_INTRO_STEP_STATE(1, 2));
  const int second = FrameOf(r.log, LOGLINE_MATCH_INTRO_STATE_OF(1, 2, 1));
  const int pair = FrameOf(r.log, LOGLINE_MATCH_INTRO_STATE_OF(2, 3, 2));
  ASSERT_GT(running, 0) << r.log;
  // A motion of n keys lasts two frames a key; unskipped it runs most of it.
  EXPECT_GE(second - running, int(sample_data::kSampleIntroSoloKeys)) << r.log;
  EXPECT_GE(pair - second, int(sample_data::kSampleIntroSoloKeys)) << r.log;
  EXPECT_GT(FrameOf(r.log, LOGLINE_MATCH_INTRO_STEP_STATE(4, 5)), pair) << r.log;
  // The first fighter's solo motion's camera shows its info plate as it
  // starts, its banner playing its show state, and hides it again, the
  // banner playing its hide state, before the second fighter comes; the
  // second fighter's solo has no camera event, and its plate stays out of
  // sight.
  ExpectInOrder(r.log, {LOGLINE_MATCH_INTRO_BEGUN,
                        LOGLINE_INFO_PLATE_SHOWS_PAGE(0, 0) " (" LOGLINE_INFO_PLATE_BANNER_STATE(0) ")",
                        LOGLINE_INFO_PLATE_HIDES_PAGE(0, 0) " (" LOGLINE_INFO_PLATE_BANNER_STATE(4) ")",
                        LOGLINE_MATCH_INTRO_STATE_OF(1, 2, 1)});
  EXPECT_LT(FrameOf(r.log, LOGLINE_INFO_PLATE_HIDES_PAGE(0, 0)), second) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_INFO_PLATE_SHOWS(0)), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_INFO_PLATE_HIDES(0)), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_INFO_PLATE_SHOWS(1)), 0u) << r.log;
  // The fighters' sounds follow both fighters from the introduction on;
  // the crowd's first loop plays.
  ExpectInOrder(r.log, {LOGLINE_ACTOR_SOUNDS_STARTED, LOGLINE_ACTOR_SOUND_FOLLOWED_ACTION(0, 9000)});
  EXPECT_NE(r.log.find(LOGLINE_ACTOR_SOUND_FOLLOWED(1)), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(kCrowdMurmur), std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_ACTOR_SOUNDS_STARTED), 1u);
}

// The match data's key-stream bank reaches the fighters: once the set-up
// has attached it, each fighter's introduction motions and stand start its
// face stream and its two hand streams, from their start again every time
// one of these motions plays.
void ExpectTheStandsPlayTheFaceAndHandStreams(const RunResult& r) {
  auto plays = [](int32_t stream) { return LOGLINE_CMOP_STREAM + std::to_string(stream) + " 0 0 plays"; };
  ExpectInOrder(r.log, {LOGLINE_KEY_STREAM_ATTACHED(1), LOGLINE_MATCH_INTRO_BEGUN, plays(kCmopFaceStream)});
  for (int32_t stream : {kCmopFaceStream, kCmopHandStreamsA[0], kCmopHandStreamsB[0]}) {
    SCOPED_TRACE(stream);
    // Both fighters, and again as a stand follows another action.
    EXPECT_GE(CountOf(r.log, plays(stream)), 4u) << r.log;
  }
  EXPECT_EQ(CountOf(r.log, LOGLINE_KEY_STREAM_BANK_ATTACHED(1)), 1u);
  EXPECT_EQ(r.log.find(LOGLINE_KEY_STREAM_NO_BANK(1)), std::string::npos);
}

// The quiet road, run once for both of its checks.
TEST_F(MatchIntroTest, UnpressedTheSoloMotionsPlayToTheirEndsAndTheStandsPlayTheirFaceAndHandStreams) {
  const RunResult r = Run(QuietRoad());
  ASSERT_EQ(r.exitCode, 0) << r.log;
  {
    SCOPED_TRACE("each solo motion to its end");
    ExpectEachSoloMotionPlaysToItsEndThenTheFightOpens(r);
  }
  {
    SCOPED_TRACE("the face and hand streams");
    ExpectTheStandsPlayTheFaceAndHandStreams(r);
  }
}

// The match's default motion table holds the stage figures' key stream:
// each figure plays it as it starts its plain action, a step on each of the
// stream's keys, and each step gives its joints the rotation and
// translation keys the data names; at its end the figure turns, mirrored.
std::string JointList(std::initializer_list<int> joints) {
  std::string out;
  for (int j : joints) out += (out.empty() ? "" : " ") + std::to_string(j);
  return out;
}

std::string AllJoints() {
  std::string out;
  for (int j = 0; j <= 20; ++j) out += (out.empty() ? "" : " ") + std::to_string(j);
  return out;
}

void ExpectTheFiguresPlayTheirKeyStream(const RunResult& r) {
  using namespace sample_data;
  const int spine = kSampleFigureStreamSpineJoint, head = kSampleFigureStreamHeadJoint;
  // Per step: the joints given a rotation key, the joints given a translation.
  const std::pair<std::string, std::string> steps[] = {{AllJoints(), "0"},
                                                       {JointList({spine, head}), "0"},
                                                       {JointList({spine, head}), "0"},
                                                       {JointList({head}), JointList({spine})},
                                                       {"none", JointList({0, spine})},
                                                       {AllJoints(), "0"},
                                                       {AllJoints(), "0"}};
  static_assert(std::size(steps) == std::size(kSampleFigureStreamStepKeys));
  std::vector<std::string> lines = {LOGLINE_KEY_STREAM_ATTACHED(0)};
  for (size_t i = 0; i < std::size(steps); ++i)
    lines.push_back(LOGLINE_MOTION_DATA_ACTION + std::to_string(kFigurePlainActionId) + LOGLINE_FRAME_NOTE +
                    std::to_string(2 * kSampleFigureStreamStepKeys[i]) + LOGLINE_MOTION_DATA_ROTATIONS +
                    steps[i].first + LOGLINE_MOTION_DATA_TRANSLATIONS + steps[i].second);
  ExpectInOrder(r.log, lines);
  // Every figure that starts the stream plays each of its steps once.
  const size_t starts = CountOf(r.log, lines[1]);
  EXPECT_GE(starts, 1u) << r.log;
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(CountOf(r.log, lines[i]), starts) << lines[i];
  // Then the stream asks for the turn, played mirrored: the key of the
  // turning joint lands on the joint of the body's other side (5 and 9 are
  // a pair of the mirror table). The plain action played again afterwards
  // stays mirrored.
  constexpr int kTurnJointOtherSide = 9;
  static_assert(kSampleFigureTurnJoint == 5);
  const std::string turn = LOGLINE_MOTION_DATA_ACTION + std::to_string(kSampleFigureTurnAction) +
                           LOGLINE_FRAME_NOTE "0, mirrored" LOGLINE_MOTION_DATA_ROTATIONS +
                           std::to_string(kTurnJointOtherSide) + LOGLINE_MOTION_DATA_TRANSLATIONS "none";
  ExpectInOrder(r.log, {lines.back(), turn,
                        LOGLINE_MOTION_DATA_ACTION + std::to_string(kFigurePlainActionId) +
                            LOGLINE_FRAME_NOTE "0, mirrored" LOGLINE_MOTION_DATA_ROTATIONS + steps[0].first});
  EXPECT_EQ(r.log.find("action " + std::to_string(kSampleFigureTurnAction) + " at frame 0:"),
            std::string::npos)
      << r.log;
}

// The stage's reaction data reaches the figures: the settings give every
// group kind 0, and the range tables answer the first fighter's actions.
// While its solo introduction motion plays, table 0 hands the groups in
// state 0 the cheer; each group takes it after its delay and its figure
// plays its plain action again from its start; the pair's motions that
// follow find the cheering groups in table 1.
std::string ReactionLine(uint32_t action, uint32_t table, int32_t state) {
  const uint32_t first = table == 0 ? kIntroSoloBase : kIntroPairBase;
  return LOGLINE_FIGURE_REACTIONS_ACTION + std::to_string(action) + LOGLINE_FIGURE_REACTIONS_IN_RANGE +
         std::to_string(first) + "-" + std::to_string(first + 1) + LOGLINE_FIGURE_REACTIONS_OF_TABLE +
         std::to_string(table) + LOGLINE_FIGURE_REACTIONS_TO_STATE(0) + std::to_string(state);
}

void ExpectTheFiguresReactThroughTheirRangeTables(const RunResult& r) {
  using namespace sample_data;
  ExpectInOrder(r.log, {LOGLINE_FIGURE_REACTIONS_LOADED, LOGLINE_FIGURE_REACTIONS_TABLE_HOLDS(0, 1),
                        LOGLINE_FIGURE_REACTIONS_TABLE_HOLDS(1, 1), LOGLINE_FIGURE_REACTIONS_TABLE_EMPTY(2),
                        LOGLINE_FIGURE_REACTIONS_TABLE_EMPTY(3), LOGLINE_FIGURE_REACTIONS_TABLE_EMPTY(4)});
  // The first update gives every group present the kind of count set 0.
  const size_t kinds = r.log.find(LOGLINE_FIGURE_REACTIONS_COUNT_SET(0));
  ASSERT_NE(kinds, std::string::npos) << r.log;
  const std::string kindList = r.log.substr(kinds, r.log.find('\n', kinds) - kinds);
  EXPECT_NE(kindList.find(" 0:0"), std::string::npos) << kindList;
  for (int32_t kind = 1; kind < 5; ++kind)
    EXPECT_EQ(kindList.find(":" + std::to_string(kind)), std::string::npos) << kindList;
  const std::string cheer = ReactionLine(kIntroSoloBase, 0, kSampleCheerState);
  const std::string taken = LOGLINE_FIGURE_REACTIONS_GROUP(0, 0) + std::to_string(kSampleCheerState);
  // (Mirrored or not: the figure's turn may have come before.)
  const std::string replay =
      LOGLINE_MOTION_DATA_ACTION + std::to_string(kFigurePlainActionId) + " at frame 0";
  ExpectInOrder(r.log, {LOGLINE_MATCH_INTRO_BEGUN, cheer, taken, replay,
                        ReactionLine(kIntroPairBase, 1, kSampleCheerToState)});
  EXPECT_EQ(CountOf(r.log, cheer), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, taken), 1u) << r.log;
}

// The quiet road, run once for the figures' checks.
TEST_F(MatchIntroTest, TheStageFiguresPlayTheirKeyStreamIntoTheirJoints) {
  const RunResult r = Run(QuietRoad());
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  {
    SCOPED_TRACE("the key stream");
    ExpectTheFiguresPlayTheirKeyStream(r);
  }
  {
    SCOPED_TRACE("the reactions");
    ExpectTheFiguresReactThroughTheirRangeTables(r);
  }
}

}  // namespace
