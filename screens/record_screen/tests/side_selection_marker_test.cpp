// The record screen's side selection marker on a 2D object of sixty
// animated elements: what each state shows and hides, the restarted
// animation, the feedback cues and the wait for the animation's end.
#include "screens/record_screen/side_selection_marker.h"

#include <gtest/gtest.h>

#include <vector>

#include "match/fighter/facade_cues.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/tests/scene_tables.h"

namespace {

constexpr int kElements = 60;

struct MarkerScene : draw2d_test::SceneTables {
  MarkerScene() : SceneTables({.mainElements = kElements}) {}
  // The side's shown marker elements.
  std::vector<int32_t> Shown(int32_t side) const {
    std::vector<int32_t> shown;
    for (int32_t element : SideMarkerElementTable[side]) {
      if (element >= 0 && elements[element].hidden == 0) shown.push_back(element);
    }
    return shown;
  }
};

class SideSelectionMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearFacadeRecords(); }
  MarkerScene scene_;
  SideSelectionMarker marker_{&scene_.object};
};

TEST_F(SideSelectionMarkerTest, ConstructionHidesEveryMarker) {
  EXPECT_EQ(marker_.state[0], 0);
  EXPECT_EQ(marker_.state[1], 0);
  EXPECT_TRUE(scene_.Shown(0).empty());
  EXPECT_TRUE(scene_.Shown(1).empty());
  EXPECT_EQ(scene_.elements[53].hidden, 0u);  // not a marker
}

TEST_F(SideSelectionMarkerTest, EachStateShowsOneColumnWithItsCue) {
  struct Case {
    int32_t side, state, cueFlag;
    std::vector<int32_t> shown;
    std::vector<uint16_t> cues;
  };
  const Case cases[] = {
      {0, 0, 0, {54}, {kSideMarkerQuietCue}},
      {0, 1, 1, {55}, {kSideMarkerCue}},
      {1, 2, 0, {59}, {kSideMarkerQuietCue}},
      {1, 3, 1, {}, {}},
  };
  for (const Case& k : cases) {
    ClearFacadeRecords();
    SetSideMarkerState(&marker_, k.side, k.state, k.cueFlag);
    EXPECT_EQ(marker_.state[k.side], k.state);
    EXPECT_EQ(scene_.Shown(k.side), k.shown) << k.side << " " << k.state;
    EXPECT_EQ(RecordedFacadeCues(), k.cues) << k.side << " " << k.state;
  }
  // The other side is never touched.
  EXPECT_EQ(scene_.Shown(0), (std::vector<int32_t>{55}));
}

TEST_F(SideSelectionMarkerTest, DoneOnceTheShownAnimationHasFinished) {
  SetSideMarkerState(&marker_, 0, 1, 1);
  scene_.instances[55].finished = 1;
  EXPECT_EQ(IsSideMarkerDone(&marker_, 0), 1);
  // Setting the state again restarts the animation.
  SetSideMarkerState(&marker_, 0, 1, 0);
  EXPECT_EQ(scene_.instances[55].finished, 0);
  EXPECT_EQ(IsSideMarkerDone(&marker_, 0), 0);
  // A marker element whose animation is missing has nothing to wait for: it
  // counts as done, and is named once; a side without an element is not.
  scene_.elements[57].id = 4000;
  SetSideMarkerState(&marker_, 1, 0, 0);
  EXPECT_EQ(IsSideMarkerDone(&marker_, 1), 1);
  EXPECT_EQ(marker_.missingNamed, 1);
  SetSideMarkerState(&marker_, 1, 3, 0);
  EXPECT_EQ(IsSideMarkerDone(&marker_, 1), 0);
}

TEST_F(SideSelectionMarkerTest, BadSidesAndStatesChangeNothing) {
  SetSideMarkerState(&marker_, 0, 2, 0);
  ClearFacadeRecords();
  for (auto [side, state] : {std::pair{2, 0}, std::pair{-1, 1}, std::pair{0, 4}, std::pair{0, -1}}) {
    SetSideMarkerState(&marker_, side, state, 1);
    EXPECT_EQ(IsSideMarkerDone(&marker_, side), 0);
  }
  EXPECT_EQ(marker_.state[0], 2);
  EXPECT_EQ(scene_.Shown(0), (std::vector<int32_t>{56}));
  EXPECT_TRUE(RecordedFacadeCues().empty());
  DrawSideSelectionMarker(nullptr);
}

}  // namespace
