// A record locator's pack parsed over the package registry, then its
// lookups and release. Everything is made and deleted per input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/resource_package.h"
#include "engine/foundation/package_text_banks.h"
#include "engine/text/record_locator.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> blob(data, data + size);
  auto* registry = new PackageRegistry{};
  auto* banks = new PackageTextBanks{registry};
  {
    RecordLocator locator{0, "Rec", 6, 0};
    locator.registry = banks;
    locator.ParseRecordPack(blob.data(), uint32_t(blob.size()));
    for (uint32_t id : {0u, 1u, 7u, 8u, 20000u}) {
      locator.TextById(id);
      locator.FindRecord(id);
      locator.HasRecord(id);
      locator.PairById(id);
      locator.KindByteById(id);
    }
    banks->AllItemsReady();
    locator.ReleaseRecordSets();
  }
  RegistryClear(registry);
  delete banks;
  delete registry;
  return 0;
}
