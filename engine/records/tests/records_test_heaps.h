// Heaps for the record store's suites: three 1 MB heaps and the rest of a
// 4 MB arena, made once for the test program (and again after another
// suite's heaps were withdrawn).
#pragma once

#include "engine/core/tests/test_heaps.h"
#include "engine/records/player_record_store.h"

namespace records_test {

inline void EnsureHeaps() {
  static engine_test::SharedArenaHeaps heaps(4u << 20, 3, 1024);
  heaps.Ensure();
}

// A fresh record store, the heaps there and heap 0 current.
inline void StartFreshRecordStore() {
  CreatePlayerRecordStore();
  EnsureHeaps();
  SetThreadHeap(0);
}

}  // namespace records_test
