// The sample's stage light table as the game takes it: the boot reads the
// game data's stage light pack through the console's game-data root, and
// the stage update applies the record of the match's key to the shadow
// maps' light; without the file no table is made and the light keeps its
// own angles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/services_data.h"
#include "render/services/stage_tables.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xfile.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

class SampleStageLightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fixtures::MakeTempGameRoot(
        std::string("stage_lights_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        fixtures::GameRootLayout::kGameOnly);
    GetGameStatics()->SetU32(GameStaticsLayout::kStageKeyWord, uint32_t(sample_data::kSampleStageLightKey));
  }
  void TearDown() override {
    DestroyStageLightTable();
    fs::remove_all(folder_);
  }
  fs::path folder_;
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 1, 2048};
};

TEST_F(SampleStageLightsTest, TheBootLoadsTheSampleTableAndTheStageUpdateTurnsTheShadowLight) {
  std::string error;
  ASSERT_TRUE(sample_data::WriteArenaSample(folder_, error)) << error;
  ASSERT_EQ(LoadStageLightData(), 1u);
  ASSERT_NE(gStageLightTable, nullptr);
  EXPECT_EQ(gStageLightTable->count, 1);
  OffscreenViewPass light;
  light.optionFlags = 0;
  ApplyCurrentStageLight();
  EXPECT_EQ(light.lightAngles[0], float(sample_data::kSampleStageLightAngleA) * kStageAngleScale);
  EXPECT_EQ(light.lightAngles[1], float(sample_data::kSampleStageLightAngleB) * kStageAngleScale);
  EXPECT_EQ(light.passThreadValue, float(sample_data::kSampleStageLightLevel) * kStageLevelScale);
  EXPECT_EQ(light.optionFlags & 1u, 1u);  // the sample's light follows the camera
  EXPECT_EQ(light.externalMode, 0u);
}

TEST_F(SampleStageLightsTest, WithoutTheFileNoTableIsMadeAndTheLightKeepsItsAngles) {
  EXPECT_EQ(LoadStageLightData(), 0u);
  EXPECT_EQ(gStageLightTable, nullptr);
  OffscreenViewPass light;
  ApplyCurrentStageLight();
  EXPECT_EQ(light.lightAngles[0], kLightAngleA);
  EXPECT_EQ(light.lightAngles[1], kLightAngleB);
  EXPECT_EQ(light.externalMode, 1u);
}

}  // namespace
