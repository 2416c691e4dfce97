#include "render/services/view_block.h"

#include <gtest/gtest.h>

#include <bit>

#include "engine/math/math_data.h"
#include "render/views/display_mode_object.h"

namespace {

TEST(CopyViewBlock, CopiesTheDisplayModeWordsAndResetsTheMode) {
  DisplayModeObject mode{{1, 2, 3, 4, 5, 6, 7, 8}};
  DisplayModeObject* previous = gDisplayModeObject;
  gDisplayModeObject = &mode;
  uint32_t block[8] = {};
  CopyViewBlock(block);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(block[i], i + 1);
  // The mode is back at its defaults: scale one, offset zero, the words 0.
  const uint32_t one = std::bit_cast<uint32_t>(kMatrixOne);
  const uint32_t zero = std::bit_cast<uint32_t>(kMatrixZero);
  const uint32_t defaults[8] = {one, one, zero, zero, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(mode.words[i], defaults[i]) << i;
  // Without the object the buffer is left as it is.
  gDisplayModeObject = nullptr;
  uint32_t untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  CopyViewBlock(untouched);
  for (uint32_t w : untouched) EXPECT_EQ(w, 9u);
  gDisplayModeObject = previous;
}

}  // namespace
