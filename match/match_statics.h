// The match scene's static block, reset once at boot.
#pragma once

#include <cstdint>

struct MatchStatics {
  uint32_t ready;  // 1 once the block has been reset
};

extern MatchStatics gMatchStatics;

// Clears the block and sets its ready word to 1.
void ResetMatchStatics();
