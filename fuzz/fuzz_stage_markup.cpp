// The stage tables' markup: the first byte picks the stage light table (a
// pack of the rest) or the name table (the rest as markup). Whatever the
// bytes, the records stay within their announced count, every name is
// terminated, and the tables give every byte back to the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "render/services/stage_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  const uint32_t before = FuzzHeapFreeBytes(0);
  if ((data[0] & 1) == 0) {
    LoadStageLightTable(bytes.data(), uint32_t(bytes.size()));
    StageLightTable* t = gStageLightTable;
    if (t != nullptr) {
      if (t->count < 0 || (t->count > 0 && t->records == nullptr)) __builtin_trap();
      for (int32_t i = 0; i < t->count; ++i) ApplyStageLight(t, t->records[i].key);
    }
    DestroyStageLightTable();
  } else {
    ScopedThreadHeap heap(0);
    NameTable table;
    ConstructNameTable(&table, bytes.data(), uint32_t(bytes.size()));
    for (int32_t i = 0; i < table.count; ++i)
      if (table.records[i].name[30] != 0) __builtin_trap();
    DestroyNameTable(&table);
  }
  if (FuzzHeapFreeBytes(0) != before) __builtin_trap();
  return 0;
}
