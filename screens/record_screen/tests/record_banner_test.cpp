// The record screen's banner on a 2D object of five animated elements: the
// element each mode shows, the fades the modes start, the wait for both to
// end, and no drawing without the screens' display slot.
#include "screens/record_screen/record_banner.h"

#include <gtest/gtest.h>

#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/tests/scene_tables.h"

namespace {

constexpr int kBannerTestElements = 5;
constexpr int kBannerTestNodes = 63;

struct BannerScene : draw2d_test::SceneTables {
  BannerScene() : SceneTables({.mainElements = kBannerTestElements, .nodes = kBannerTestNodes}) {}
  int32_t ShownBanner() const {
    int32_t shown = -1;
    for (int32_t e : kBannerHiddenElements) {
      if (elements[e].hidden == 0) shown = shown == -1 ? e : -2;
    }
    return shown;
  }
};

class RecordBannerTest : public ::testing::Test {
 protected:
  BannerScene scene_;
  RecordBanner banner_{&scene_.object};
};

TEST_F(RecordBannerTest, ConstructedWithoutModeAndNotDone) {
  EXPECT_EQ(banner_.mode, kRecordBannerNoMode);
  EXPECT_EQ(banner_.group, kRecordBannerJobGroup);
  // It draws from its first frame on, whatever its mode: its job runs.
  EXPECT_EQ(banner_.enabled.load(), 1u);
  EXPECT_EQ(IsRecordBannerDone(&banner_), 0);
}

TEST_F(RecordBannerTest, EachModeShowsItsElementAndStartsItsFade) {
  for (int32_t mode : {0, 1, 2}) {
    scene_.instances[BannerElementTable[mode]].finished = 1;
    banner_.fade.finished = 1;
    SetRecordBannerMode(&banner_, mode);
    EXPECT_EQ(banner_.mode, mode);
    EXPECT_EQ(scene_.ShownBanner(), BannerElementTable[mode]) << mode;
    EXPECT_EQ(scene_.instances[BannerElementTable[mode]].finished, 0) << mode;  // restarted
    // Modes 0 and 1 restart the fade; mode 2 leaves it.
    EXPECT_EQ(banner_.fade.finished, mode == 2 ? 1u : 0u) << mode;
  }
}

TEST_F(RecordBannerTest, DoneOnceTheElementAndTheFadeHaveEnded) {
  SetRecordBannerMode(&banner_, 0);
  const int32_t e = BannerElementTable[0];
  scene_.instances[e].finished = 1;
  EXPECT_EQ(IsRecordBannerDone(&banner_), 0);
  banner_.fade.finished = 1;
  EXPECT_EQ(IsRecordBannerDone(&banner_), 1);
  // Resuming follows only the element: the fade's finished word stays set.
  SetRecordBannerMode(&banner_, 2);
  EXPECT_EQ(IsRecordBannerDone(&banner_), 0);
  scene_.instances[BannerElementTable[2]].finished = 1;
  EXPECT_EQ(IsRecordBannerDone(&banner_), 1);
}

// An element whose animation the layer does not hold: only the fade is
// waited for, so the closing is never held by a missing asset.
TEST_F(RecordBannerTest, AnElementWithoutAnimationWaitsOnlyForTheFade) {
  const int32_t e = BannerElementTable[0];
  scene_.elements[e].id = 4000;  // no such animation in the object's list
  SetRecordBannerMode(&banner_, 0);
  banner_.fade.finished = 0;
  EXPECT_EQ(IsRecordBannerDone(&banner_), 0);
  banner_.fade.finished = 1;
  EXPECT_EQ(IsRecordBannerDone(&banner_), 1);
  EXPECT_EQ(banner_.missingNamed, 1);
}

TEST_F(RecordBannerTest, BadModesAndMissingSlotChangeNothing) {
  SetRecordBannerMode(&banner_, 1);
  SetRecordBannerMode(&banner_, 3);
  SetRecordBannerMode(&banner_, -1);
  EXPECT_EQ(banner_.mode, 1);
  EXPECT_EQ(scene_.ShownBanner(), BannerElementTable[1]);
  // No display slot hub: the faded node is not touched.
  banner_.fade.current = 0.5f;
  const float before = scene_.nodes[kBannerFadeNode].colourFactors[3];
  DrawRecordBanner(&banner_);
  EXPECT_EQ(scene_.nodes[kBannerFadeNode].colourFactors[3], before);
}

}  // namespace
