/*
 * Checks how a view block is built from a configuration number and the video settings, and how the
 * result reaches the display-mode object. InitViewParams fills the block and installs it in the
 * object behind gDisplayModeObject, which the fixture points at its own mode_. The enable words
 * mean different things on the two sides: 0 in the block, while the object's are set to 1 to mark
 * a change.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/services/render_mode_ports.h"
#include "render/views/display_mode_object.h"
#include "screens/services/service_data.h"
#include "screens/services/service_scratch.h"

namespace {

namespace vb = view_block_data;

class ViewBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the init replaces it. TearDown must put it back because mode_ ends with the
    // fixture.
    saved_ = gDisplayModeObject;
    DisplayModeInit(&mode_);
    gVideoSettings.videoMode = 0;
    gVideoSettings.videoOption = 0;
  }
  void TearDown() override {
    gVideoSettings.videoMode = 0;
    gVideoSettings.videoOption = 0;
    gDisplayModeObject = saved_;
  }
  DisplayMode mode_{};
  DisplayMode* saved_ = nullptr;
};

TEST_F(ViewBlockTest, TheFirstConfigurationReachesTheDisplayModeMarkedChanged) {
  ViewBlock block;
  // A nonzero fill, so the zero enable words below must have been written.
  std::memset(&block, 0xAB, sizeof(block));
  InitViewParams(&block, 1);
  EXPECT_EQ(block.a0, vb::kD2);
  EXPECT_EQ(block.a1, vb::kD2);
  EXPECT_EQ(block.b0, vb::kD1);
  EXPECT_EQ(block.b1, vb::kD1);
  EXPECT_EQ(block.scaleEnable, 0u);
  EXPECT_EQ(block.halfSize, 0u);
  EXPECT_EQ(block.offsetEnable, 0u);
  EXPECT_EQ(block.kind, 1u);
  // The display-mode object holds the same pairs and kind, its change words 1.
  EXPECT_EQ(mode_.scale[0], vb::kD2);
  EXPECT_EQ(mode_.scale[1], vb::kD2);
  EXPECT_EQ(mode_.offset[0], vb::kD1);
  EXPECT_EQ(mode_.offset[1], vb::kD1);
  EXPECT_EQ(mode_.scaleEnable, 1u);
  EXPECT_EQ(mode_.halfSize, 1u);
  EXPECT_EQ(mode_.offsetEnable, 1u);
  EXPECT_EQ(mode_.displayParameter, 1u);
}

TEST_F(ViewBlockTest, TheSecondConfigurationDiffersInTheLetterboxedModeOnlyInTheSecondValues) {
  struct Case {
    uint32_t videoMode;
    float a1, b1;
  };
  // Modes 0 and 2 give the same values, and the wide mode changes only a1 and b1.
  const Case cases[] = {{0, vb::kE1, vb::kE3}, {2, vb::kE1, vb::kE3}, {vb::kWideVideoMode, vb::kE4, vb::kE5}};
  gVideoSettings.videoOption = 1;
  for (const Case& c : cases) {
    gVideoSettings.videoMode = c.videoMode;
    ViewBlock block{};
    InitViewParams(&block, 3);
    EXPECT_EQ(block.a0, vb::kE0) << c.videoMode;
    EXPECT_EQ(block.a1, c.a1) << c.videoMode;
    EXPECT_EQ(block.b0, vb::kE2) << c.videoMode;
    EXPECT_EQ(block.b1, c.b1) << c.videoMode;
    EXPECT_EQ(block.kind, 3u);
    EXPECT_EQ(mode_.scale[1], c.a1) << c.videoMode;
    EXPECT_EQ(mode_.offset[1], c.b1) << c.videoMode;
    EXPECT_EQ(mode_.displayParameter, 3u);
  }
  // If these constants were equal, the table above could not tell the modes apart.
  EXPECT_NE(vb::kE4, vb::kE1);
  EXPECT_NE(vb::kE5, vb::kE3);
}

TEST_F(ViewBlockTest, ClearLeavesAllBytesZeroAndASavedBlockRestoresTheMode) {
  ViewBlock block;
  std::memset(&block, 0x5A, sizeof(block));
  ClearViewBlock(&block);
  const ViewBlock zero{};
  EXPECT_EQ(std::memcmp(&block, &zero, sizeof(block)), 0);
  ClearViewBlock(nullptr);
  InitViewParams(nullptr, 1);  // nothing built, nothing installed
  // An install would have set this word to 1.
  EXPECT_EQ(mode_.scaleEnable, 0u);

  // A screen's pass: save, install, restore.
  const DisplayMode before = mode_;
  // Eight words are the 32 bytes copied. The comparison covers the whole object, so it also shows
  // that the install changed nothing outside them.
  uint32_t saved[8];
  Copy32Bytes(saved, &mode_);
  InitViewParams(&block, 1);
  Copy32Bytes(&mode_, saved);
  EXPECT_EQ(std::memcmp(&mode_, &before, sizeof(DisplayMode)), 0);

  // Without a display-mode object the block is still built.
  gDisplayModeObject = nullptr;
  InitViewParams(&block, 1);
  EXPECT_EQ(block.kind, 1u);
}

}  // namespace
