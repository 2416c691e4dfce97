/*
 * Keeps the work block and the globals it points to in static storage, filled by a dynamic
 * initialiser.
 */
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
  // Two clears, because the address array lies between the buffer pairs.
  std::memset(block->leadingBuffers, 0, sizeof block->leadingBuffers);
  std::memset(block->trailingBuffers, 0, sizeof block->trailingBuffers);
  // The addresses are the same three globals whichever block is passed, so blocks set up here
  // share them.
  for (int32_t i = 0; i < MotionWorkBlock::kObjectCount; ++i) block->objects[i] = &gMotionTaskGlobals[i];
}
