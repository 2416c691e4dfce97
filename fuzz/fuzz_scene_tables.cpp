// The scene parameter tables: whatever the pack's bytes, loading keeps only
// tables whose rows fit their blocks, and applying every scene index reads
// nothing outside them; releasing them gives every byte back to the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/game_root.h"
#include "fuzz/fuzz_heaps.h"
#include "render/services/scene_param_tables.h"
#include "render/views/view_param_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint32_t before = FuzzHeapFreeBytes(0);
  ViewParamBlock view;
  gViewParamBlock = &view;
  CreateSceneParamTables();
  LoadSceneParamTables(bytes.data(), uint32_t(bytes.size()));
  for (int32_t index : {-1, 0, 1, 50, 99, 100}) {
    GetGameStatics()->SetS32(GameStaticsLayout::kSceneIndex, index);
    ApplySceneParameters();
  }
  DestroySceneParamTables();
  gViewParamBlock = nullptr;
  if (FuzzHeapFreeBytes(0) != before) __builtin_trap();
  return 0;
}
