// Engine heaps 0..47 over a test arena, for the foundation tests.
#pragma once

#include "engine/core/tests/test_heaps.h"

// 48 heaps of 64 KB each (the last one takes the rest of the arena).
class FoundationTestHeaps : public engine_test::ArenaHeaps {
 public:
  FoundationTestHeaps() : ArenaHeaps(8u << 20, 47, 64) {}
};
