#include "match/motion/shared_frame.h"

std::atomic<int32_t> MatchFrameCounter{0};

int32_t GetSharedFrameCount() { return MatchFrameCounter.load(std::memory_order_relaxed); }
