// Engine heaps over a test arena for the text table's tests (the table is
// a heap object).
#pragma once

#include "engine/core/tests/test_heaps.h"

// One heap over the whole arena.
class TextTestHeaps : public engine_test::ArenaHeaps {
 public:
  TextTestHeaps() : ArenaHeaps(1u << 20) {}
};
