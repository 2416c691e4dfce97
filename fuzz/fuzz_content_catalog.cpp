// Content catalogs ('DLCC') as a package carries them: parsed into a
// catalog, its text records searched and its name set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "screens/services/tasks/content_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  // The image is exactly the input's bytes: a read past them is a fault.
  std::vector<uint8_t> image(data, data + size);
  auto catalog = std::make_unique<ContentCatalog>();
  if (ParseContentCatalog(catalog.get(), image.data(), static_cast<int32_t>(image.size())) != 0) {
    for (int32_t key : {0, 1, -1})
      for (int32_t selector : {0, 1}) FindCatalogTextRecord(catalog.get(), selector, key);
    if (catalog->items != nullptr && catalog->itemCount != 0) {
      GetCatalogItemValue(&catalog->items[catalog->itemCount - 1], 1);
    }
  }
  SetCatalogName(catalog.get(), "fuzz");
  return 0;
}
