// Heaps for the record store's suites: three 1 MB heaps and the rest of a
// 4 MB arena, made once for the test program (and again after another
// suite's heaps were withdrawn).
#pragma once

#include "engine/core/tests/test_heaps.h"

namespace records_test {

inline void EnsureHeaps() {
  static engine_test::SharedArenaHeaps heaps(4u << 20, 3, 1024);
  heaps.Ensure();
}

}  // namespace records_test
