// Resource-set blobs (graphics resource sets, the effect archive's entry):
// the entry table and every entry's name and data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/resources/graphics_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> blob(data, data + size);
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, blob.data(), uint32_t(blob.size()));
  int32_t n = GraphicsResourceSetCount(&set);
  for (int32_t i = -1; i <= n; ++i) {
    const ResourceSetEntry* entry = GraphicsResourceEntry(&set, i);
    const uint8_t* bytes = GraphicsResourceEntryData(&set, i);
    uint32_t length = GraphicsResourceEntrySize(&set, i);
    if (!entry) continue;
    // Every entry's data lies inside the blob.
    if (bytes && (bytes < blob.data() || length > size_t(blob.data() + blob.size() - bytes)))
      __builtin_trap();
    char name[17] = {};
    std::memcpy(name, entry->name, 16);
  }
  GraphicsResourceSetRelease(&set);
  return 0;
}
