// Resource packages in both forms, and registry lookups over them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/files/resource_package.h"
#include "fuzz/fuzz_heaps.h"
#include "tools/fixtures/pack_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzEnsureHeaps();
  // Packages allocate on their heap: the last one has the most room.
  const int32_t heap = int32_t(LastHeapIndex());
  uint32_t mode = data[0] & 1;
  std::vector<uint8_t> body(data + 1, data + size);
  auto pack = fixtures::WriteRawPack({{1, body}});
  ResourcePackage p;
  ResourcePackageInit(&p, nullptr, heap, 1, mode);
  ResourcePackageOnData(&p, pack.data(), uint32_t(pack.size()));
  if (p.loaded) {
    // Every item lies inside the data, and read as a text it ends there.
    for (uint32_t i = 0; i < p.entryCount; ++i) {
      const PackageEntry& e = p.entries[i];
      if (e.offset > p.dataSize) __builtin_trap();
      if (mode == 0 &&
          (e.length > p.dataSize - e.offset || !std::memchr(p.data + e.offset, 0, p.dataSize - e.offset)))
        __builtin_trap();
    }
    PackageRegistry registry;
    ResourcePackage* q = CreateResourcePackage(nullptr, heap, 1, mode);
    if (!q) return 0;
    ResourcePackageOnData(q, pack.data(), uint32_t(pack.size()));
    RegistryAppendPackage(&registry, q);
    for (int32_t item = -2; item < 8; ++item) {
      if (const uint8_t* text = RegistryFindByKey(&registry, q->packageKey, item))
        if (std::strlen(reinterpret_cast<const char*>(text)) > q->dataSize) __builtin_trap();
      RegistryScanByKey(&registry, q->packageKey, item);
    }
  }
  return 0;
}
