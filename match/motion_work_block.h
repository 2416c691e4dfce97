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
  uint8_t buffer0[kBufferSize];
  uint8_t buffer1[kBufferSize];
  MotionTaskGlobal* objects[kObjectCount];
  uint8_t buffer2[kBufferSize];
  uint8_t buffer3[kBufferSize];
};

MotionWorkBlock* GetMotionWorkBlock();
// The three globals, in the order the block stores their addresses.
MotionTaskGlobal* GetMotionTaskGlobal(int32_t index);

// Clears the four buffers and stores the three addresses.
void InitMotionWorkBlock(MotionWorkBlock* block);
