// The stage's objects tested against the view through the program: the
// sample stage's back wall is named after a part of the stage's two node
// trees, so each tree links it to that part, and each frame the wall is
// drawn only while its part's box lies in the view the stage's frame took.
// Left alone, the title goes on to the automatic match: its introduction
// looks at the ring from the front, the wall behind the camera; the fight's
// camera, from the fighters' side, has it in view.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log_lines.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/road_file_checks.h"
#include "shell/tests/scripted_roads.h"

namespace {

using process_support::CountOf;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class StagePartsViewTest : public process_support::GameRunFixture {
 protected:
  StagePartsViewTest() : GameRunFixture("stage_parts_view") {}
};

TEST_F(StagePartsViewTest, TheBackWallIsLeftOutWhileItsPartIsOutOfTheView) {
  const RunResult r = RunScript(scripted_roads::StagePartsViewScript(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // One link in each of the two trees, through the wall's one part below
  // the tree's root.
  EXPECT_EQ(CountOf(r.log, LOGLINE_STAGE_SEEN_THROUGH(wall, 1)), 2) << r.log;
  const size_t introduction = r.log.find(LOGLINE_MATCH_FLOW_STEP(6, 7));
  const size_t fight = r.log.find(LOGLINE_MATCH_FLOW_STEP(8, 9));
  ASSERT_NE(introduction, std::string::npos) << r.log;
  ASSERT_NE(fight, std::string::npos) << r.log;
  // The first word of the wall's view comes with the introduction: out of
  // it, and it stays out until the fight.
  const size_t first = r.log.find(LOGLINE_STAGE_OBJECT(1));
  ASSERT_NE(first, std::string::npos) << r.log;
  const std::string leaves = LOGLINE_STAGE_OBJECT_LEAVES(1) "\n";
  EXPECT_EQ(r.log.compare(first, leaves.size(), leaves), 0) << r.log.substr(first, 80);
  EXPECT_GT(first, introduction);
  EXPECT_EQ(r.log.find(LOGLINE_STAGE_OBJECT_COMES(1)),
            r.log.find(LOGLINE_STAGE_OBJECT(1) LOGLINE_STAGE_VIEW_COMES, fight))
      << r.log;
  // In the fight the wall is drawn.
  EXPECT_NE(r.log.find(LOGLINE_STAGE_OBJECT_COMES(1), fight), std::string::npos) << r.log;
  // The road file's run, made here for the road test.
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "stage_parts_view",
                                                  scripted_roads::StagePartsViewScript());
}

}  // namespace
