// Node value arrays loaded from a pack: the input is the pack (a blob
// without the pack magic is one entry with key 0). Every loaded record is
// read; a second array is merged with it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/pach.h"
#include "fuzz/fuzz_heaps.h"
#include "render/appearance/node_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  // An exact copy, so that a read past the pack shows.
  const std::vector<uint8_t> pack(data, data + size);
  PachHandle handle;
  PachAttach(&handle, pack.data(), uint32_t(pack.size()));
  NodeValueArray array;
  if (LoadNodeValueArray(&array, &handle, 0) == 0) return 0;
  float sum = 0.0f;
  for (int32_t i = 0; i < array.count; ++i) sum += GetNodeValueEntry(&array, i)->valueA;
  MergedNodeValues merged;
  NodeValueArray* const sources[8] = {&array, &array};
  MergeNodeValues(&merged, sources);
  return sum == 12345.0f ? 1 : 0;
}
