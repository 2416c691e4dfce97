// Heaps for the record store's suites: three 1 MB heaps and the rest of a
// 4 MB arena, made once for the test program.
#pragma once

#include "engine/core/tests/test_heaps.h"

namespace records_test {

inline void EnsureHeaps() { static engine_test::ArenaHeaps heaps(4u << 20, 3, 1024); }

}  // namespace records_test
