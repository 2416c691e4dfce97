/*
 * Fills a display mode with eight distinct values, makes it the current one and checks that
 * CopyViewBlock writes them out in member order, then puts the mode back to its defaults. With no
 * current mode, the call must not write to the buffer. The mode is a local variable, so the global
 * pointer is restored at the end of the test.
 */
#include "render/services/view_block.h"

#include <gtest/gtest.h>

#include <bit>

#include "render/views/display_mode_object.h"
#include "render/views/views_data.h"

namespace {

TEST(CopyViewBlock, CopiesTheDisplayModeWordsAndResetsTheMode) {
  DisplayMode mode{{1.5f, 2.5f}, {3.5f, 4.5f}, 5, 6, 7, 8};
  DisplayMode* previous = gDisplayModeObject;
  gDisplayModeObject = &mode;
  uint32_t block[8] = {};
  CopyViewBlock(block);
  // The block holds plain 32-bit words, so the four floats are expected as their bit patterns, not
  // as converted integers.
  const uint32_t copied[8] = {std::bit_cast<uint32_t>(1.5f),
                              std::bit_cast<uint32_t>(2.5f),
                              std::bit_cast<uint32_t>(3.5f),
                              std::bit_cast<uint32_t>(4.5f),
                              5,
                              6,
                              7,
                              8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], copied[i]) << i;
  // The mode is back at its defaults: scale C0, offset C1, the four words 0.
  EXPECT_EQ(mode.scale[0], kMatrixOne);
  EXPECT_EQ(mode.scale[1], kMatrixOne);
  EXPECT_EQ(mode.offset[0], kMatrixZero);
  EXPECT_EQ(mode.offset[1], kMatrixZero);
  EXPECT_EQ(mode.scaleEnable, 0u);
  EXPECT_EQ(mode.halfSize, 0u);
  EXPECT_EQ(mode.offsetEnable, 0u);
  EXPECT_EQ(mode.displayParameter, 0u);
  // Without the object the buffer is left as it is.
  gDisplayModeObject = nullptr;
  uint32_t untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  CopyViewBlock(untouched);
  for (uint32_t w : untouched) EXPECT_EQ(w, 9u);
  gDisplayModeObject = previous;
}

}  // namespace
