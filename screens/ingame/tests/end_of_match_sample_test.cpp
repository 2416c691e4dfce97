// The sample game data's end-of-match screens: the in-game flow's shared
// pack set is in the disc index under the name the flow loads it by, and the
// screens' scene (display slot 11) has every layer and animation the winner,
// judging, statistics and results screens draw, and the winner screen runs
// on it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/heap_indices.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/winner_screen.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/scene_elements.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/element_services.h"
#include "ui/object2d/object2d_services.h"

namespace {

class EndOfMatchSampleTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    sample_.emplace("end_of_match_sample");
    ASSERT_TRUE(sample_->written()) << sample_->error();
  }
  void TearDown() override {
    ManagerFixture::TearDown();
    sample_.reset();
  }

  static void PumpFileRequests() {
    for (int i = 0; i < 1000 && FileRequestsPending(); ++i) FileRequestServicePump();
  }

  std::optional<sample_data::MountedSample> sample_;
};

TEST_F(EndOfMatchSampleTest, TheInGameFlowsSharedResourceIsInTheDiscIndex) {
  EXPECT_EQ(LookupFileByName(kFlowSharedResourceName, nullptr), 1) << kFlowSharedResourceName;
}

TEST_F(EndOfMatchSampleTest, TheEndOfMatchScreensSceneHasEveryScreensLayersAndAnimations) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  ASSERT_NE(hub, nullptr);
  // Slot 10 by the bout set-up's loader, slot 11 as the flow opens it for a
  // match; a second opening while it is open loads nothing again.
  LoadChoiceSlotScene(hub);
  OpenEndOfMatchScene();
  Object2D* opened = GetDisplaySlotObject(hub, 11);
  OpenEndOfMatchScene();
  EXPECT_EQ(GetDisplaySlotObject(hub, 11), opened);
  BuildEndOfMatchScene();  // still loading: nothing built yet
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->builtFlag, 0u);
  for (int i = 0; i < 10 && (IsDisplaySlotReady(hub, 10) == 0 || IsDisplaySlotReady(hub, 11) == 0); ++i)
    PumpFileRequests();
  ASSERT_EQ(IsDisplaySlotReady(hub, 10), 1);
  Object2D* choice = GetDisplaySlotObject(hub, 10);
  Build2DObjectFromResource(choice, 0, 0);
  EXPECT_EQ(choice->builtFlag, 1u);
  ASSERT_EQ(IsDisplaySlotReady(hub, 11), 1);
  BuildEndOfMatchScene();
  Object2D* scene = GetDisplaySlotObject(hub, 11);
  EXPECT_EQ(scene->builtFlag, 1u);
  for (const int32_t node : {28, 29, 37, 38, 39}) {
    ASSERT_LT(node, scene->nodeCount);
    EXPECT_EQ(scene->nodeTable[node].kind, kScene2DNodeLayer) << node;
  }
  EXPECT_GE(scene->elementCount, 220);
  for (const int32_t element : {7, 12, 18, 213, 214}) {
    SCOPED_TRACE(element);
    EXPECT_NE(LookupKeyedRecord(scene, element), nullptr);
  }
  EXPECT_EQ(LookupKeyedRecord(scene, 215), nullptr);

  // The winner screen runs on it: the first side's variant shown, its intro
  // playing, and drawn through its own layer while it fades out.
  WinnerScreen winner(0, 0);
  ASSERT_EQ(winner.sceneObject, scene);
  EXPECT_EQ(scene->elementTable[kWinnerSideElements[0]].hidden, 0u);
  EXPECT_EQ(scene->elementTable[kWinnerSideElements[1]].hidden, 1u);
  EXPECT_EQ(scene->elementTable[kWinnerIntroElement].hidden, 0u);
  EXPECT_EQ(scene->elementTable[kWinnerReplayElement].hidden, 1u);
  winner.Update();
  EXPECT_EQ(winner.step, 0);
  MoveWinnerScreenOn(&winner);
  EXPECT_EQ(winner.step, 1);
  winner.fade.current = 1.0f;
  winner.Draw();
  EXPECT_EQ(winner.draws, 1u);
  EXPECT_EQ(winner.drawLevel, 1.0f * kFlowColourScale);
}

}  // namespace
