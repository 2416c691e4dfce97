// The player record store for the fuzz targets of the record tables: made
// once per process, on top of the engine heaps.
#pragma once

#include "engine/records/player_record_store.h"
#include "fuzz/fuzz_heaps.h"

inline void FuzzEnsureRecordStore() {
  FuzzEnsureHeaps();
  static const bool store = [] {
    CreatePlayerRecordStore();
    return true;
  }();
  (void)store;
}
