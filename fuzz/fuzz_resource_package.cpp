// Resource packages in both forms, and registry lookups over them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/resource_package.h"
#include "tools/fixtures/pack_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint32_t mode = data[0] & 1;
  std::vector<uint8_t> body(data + 1, data + size);
  auto pack = fixtures::WriteRawPack({{1, body}});
  ResourcePackage p;
  ResourcePackageInit(&p, nullptr, 0, 1, mode);
  ResourcePackageOnData(&p, pack.data(), uint32_t(pack.size()));
  if (p.loaded) {
    for (const auto& e : p.entries) {
      if (e.offset > p.dataSize) __builtin_trap();
    }
    PackageRegistry registry;
    auto* q = new ResourcePackage;
    ResourcePackageInit(q, nullptr, 0, 1, mode);
    ResourcePackageOnData(q, pack.data(), uint32_t(pack.size()));
    registry.list.push_back(q);
    for (int32_t item = -2; item < 8; ++item) {
      RegistryFindByKey(&registry, q->packageKey, item);
      RegistryScanByKey(&registry, q->packageKey, item);
    }
  }
  return 0;
}
