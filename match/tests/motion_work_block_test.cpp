/*
 * Checks the motion work block twice: the shared one from GetMotionWorkBlock, which must already
 * be filled when main starts, and a heap copy that InitMotionWorkBlock fills here. Both compare
 * the stored object addresses with GetMotionTaskGlobal, so block and lookup must agree index by
 * index.
 */
#include "match/motion_work_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST(MotionWorkBlock, IsReadyBeforeMain) {
  const MotionWorkBlock* block = GetMotionWorkBlock();
  for (int32_t i = 0; i < MotionWorkBlock::kObjectCount; ++i)
    EXPECT_EQ(block->objects[i], GetMotionTaskGlobal(i));
  EXPECT_TRUE(AllZero(block->leadingBuffers[0], MotionWorkBlock::kBufferSize));
  EXPECT_TRUE(AllZero(block->trailingBuffers[1], MotionWorkBlock::kBufferSize));
}

TEST(MotionWorkBlock, InitClearsTheFourBuffersAndStoresTheThreeAddresses) {
  auto block = std::make_unique<MotionWorkBlock>();
  // The nonzero fill makes the zero checks below prove that the init itself wrote the buffers.
  std::memset(block.get(), 0x77, sizeof(MotionWorkBlock));
  InitMotionWorkBlock(block.get());
  EXPECT_TRUE(AllZero(block->leadingBuffers[0], MotionWorkBlock::kBufferSize));
  EXPECT_TRUE(AllZero(block->leadingBuffers[1], MotionWorkBlock::kBufferSize));
  EXPECT_TRUE(AllZero(block->trailingBuffers[0], MotionWorkBlock::kBufferSize));
  EXPECT_TRUE(AllZero(block->trailingBuffers[1], MotionWorkBlock::kBufferSize));
  for (int32_t i = 0; i < MotionWorkBlock::kObjectCount; ++i) {
    ASSERT_NE(block->objects[i], nullptr);
    EXPECT_EQ(block->objects[i], GetMotionTaskGlobal(i));
  }
  EXPECT_NE(block->objects[0], block->objects[1]);
  EXPECT_NE(block->objects[1], block->objects[2]);
  // One below and one past the valid indices both give null.
  EXPECT_EQ(GetMotionTaskGlobal(-1), nullptr);
  EXPECT_EQ(GetMotionTaskGlobal(MotionWorkBlock::kObjectCount), nullptr);
  InitMotionWorkBlock(nullptr);
}

}  // namespace
