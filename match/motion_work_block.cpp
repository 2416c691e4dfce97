#include "match/motion_work_block.h"

#include <cstring>

namespace {

MotionWorkBlock gMotionWorkBlock;
MotionTaskGlobal gMotionTaskGlobals[MotionWorkBlock::kObjectCount];

// The start-up table: the block is ready before main, on the start-up thread.
const bool kMotionWorkBlockReady = (InitMotionWorkBlock(&gMotionWorkBlock), true);

}  // namespace

MotionWorkBlock* GetMotionWorkBlock() { return &gMotionWorkBlock; }

MotionTaskGlobal* GetMotionTaskGlobal(int32_t index) {
  if (index < 0 || index >= MotionWorkBlock::kObjectCount) return nullptr;
  return &gMotionTaskGlobals[index];
}

void InitMotionWorkBlock(MotionWorkBlock* block) {
  if (!block) return;
  std::memset(block->buffer0, 0, sizeof block->buffer0);
  std::memset(block->buffer1, 0, sizeof block->buffer1);
  std::memset(block->buffer2, 0, sizeof block->buffer2);
  std::memset(block->buffer3, 0, sizeof block->buffer3);
  for (int32_t i = 0; i < MotionWorkBlock::kObjectCount; ++i) block->objects[i] = &gMotionTaskGlobals[i];
}
