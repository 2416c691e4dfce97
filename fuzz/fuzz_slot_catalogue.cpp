// The slot catalogue file: a blob of catalogue packs (little-endian cells of
// 60-byte items, extra cells of 40-byte records and the block) loaded into
// the catalogue, then every lookup and the listing over what was loaded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/slots/slot_catalogue.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> blob(data, data + size);
  DestroySlotCatalogueSingleton();
  LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
  SlotCatalogue* catalogue = gSlotCatalogue;
  if (!catalogue) return 0;
  for (int32_t row = -1; row <= 2; ++row) {
    for (int32_t slot = -1; slot <= 11; ++slot) {
      const uint32_t count = GetCatalogueCellCount(catalogue, row, slot);
      GetU16AtA(catalogue, row, slot);
      for (uint32_t k = 0; k < count + 1 && k < 8; ++k) {
        const int32_t id = int32_t(GetCatalogueItemId(catalogue, row, slot, int32_t(k)));
        if (const uint8_t* item = FindRecord12At(catalogue, row, slot, id)) CatalogueItemNameTextId(item);
        FindRecord12Index(catalogue, row, slot, id);
        CatalogueCellHasId(catalogue, row, slot, id);
        FindRecord12ByIndex(catalogue, row, id);
        FindCatalogueExtra(catalogue, row, id);
        FindCatalogueExtraAt(catalogue, row, slot, id);
        FindSlotTableRecord(catalogue, row, id);
        FindSlotItemAt(catalogue, row, slot, id);
      }
      for (int32_t mode = 0; mode < 3; ++mode) {
        BuildCatalogueListing(catalogue, row, slot, mode, 2);
        const uint32_t listed = GetCatalogueListCount(catalogue);
        for (uint32_t n = 0; n <= listed && n < 4; ++n) GetEntryAtA(catalogue, n);
      }
    }
  }
  uint32_t out[4];
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < int32_t(kCatalogueBlockRowWords); ++column)
      UnpackBlockWord(catalogue->Block, row, column, out);
  DestroySlotCatalogueSingleton();
  return 0;
}
