/*
 * Checks that CopyViewBlock copies the eight 32-bit words of the global display mode object and
 * writes nothing when that object is null.
 */
#include "match/view_block.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/views/display_mode_object.h"

namespace {

TEST(CopyViewBlock, CopiesTheDisplayModeWords) {
  DisplayModeObject mode{{1.5f, 2.5f}, {3.5f, 4.5f}, 5, 6, 7, 8};
  DisplayModeObject* previous = gDisplayModeObject;
  gDisplayModeObject = &mode;
  uint32_t block[8] = {};
  CopyViewBlock(block);
  EXPECT_EQ(std::memcmp(block, &mode, sizeof block), 0);
  // Without the object the buffer is left as it is.
  gDisplayModeObject = nullptr;
  uint32_t untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  CopyViewBlock(untouched);
  for (uint32_t w : untouched) EXPECT_EQ(w, 9u);
  // The global outlives this test, so its earlier value is put back.
  gDisplayModeObject = previous;
}

}  // namespace
