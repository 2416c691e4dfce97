// The motion tasks' work block: four work buffers, and between the second
// and the third the addresses of three other globals of the motion tasks.
// Set up once before the title's main; lives for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

// One of the three globals of the motion tasks whose address the block keeps.
struct MotionTaskGlobal {
  uint32_t word;
};

struct MotionWorkBlock {
  static constexpr size_t kBufferSize = 40960;
  static constexpr int32_t kObjectCount = 3;
  static constexpr int32_t kBuffersEachSide = 2;
  uint8_t leadingBuffers[kBuffersEachSide][kBufferSize];  // the two before the addresses
  MotionTaskGlobal* objects[kObjectCount];
  uint8_t trailingBuffers[kBuffersEachSide][kBufferSize];  // the two after them
};
static_assert(offsetof(MotionWorkBlock, objects) ==
              MotionWorkBlock::kBuffersEachSide * MotionWorkBlock::kBufferSize);
static_assert(offsetof(MotionWorkBlock, trailingBuffers) ==
              MotionWorkBlock::kBuffersEachSide * MotionWorkBlock::kBufferSize +
                  sizeof(MotionTaskGlobal*) * MotionWorkBlock::kObjectCount);
static_assert(sizeof(MotionWorkBlock) ==
              4 * MotionWorkBlock::kBufferSize + sizeof(MotionTaskGlobal*) * MotionWorkBlock::kObjectCount);

MotionWorkBlock* GetMotionWorkBlock();
// The three globals, in the order the block stores their addresses.
MotionTaskGlobal* GetMotionTaskGlobal(int32_t index);

// Clears the four buffers and stores the three addresses.
void InitMotionWorkBlock(MotionWorkBlock* block);
