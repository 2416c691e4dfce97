// Slot table packs appended to a table (the blob read as the slot data's
// pack of slot packs, then twice as one slot pack), then the evaluation
// over them: a
// catalogue names two items per cell and the game data's tables exist, so
// the evaluation reads the fuzzed records and reaches every step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_pack.h"
#include "fuzz/fuzz_heaps.h"
#include "tools/fixtures/catalogue_writer.h"

namespace {

// Item id of position k of (row, slot), as the seed writer numbers them.
uint16_t ItemId(int32_t row, int32_t slot, int32_t k) { return uint16_t(1000 * (row + 1) + 10 * slot + k); }

void InstallCatalogueAndTables() {
  const std::vector<fixtures::CatalogueCellSpec> cells =
      fixtures::CatalogueGridCells(2, [](int32_t row, int32_t slot, int32_t k) {
        fixtures::CatalogueItemSpec item;
        item.id = ItemId(row, slot, k);
        item.nameTextId = uint32_t(k);
        return item;
      });
  const std::vector<uint8_t> blob = fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells)});
  LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
  static LevelModifierRecord modifier{100, {}};
  static const SlotDataTable<LevelModifierRecord> modifiers{0, 1, &modifier};
  static const RatioBonusRowA bonusA[] = {{0, 50, 10, 1, 1, 1, 1}, {51, 100000, 20, 2, 2, 2, 2}};
  static const RatioBonusRowB bonusB[] = {{0, 50, 5, 1, 1, 10}, {51, 100000, 15, 2, 2, 20}};
  static const SlotDataTable<RatioBonusRowA> tableA{0, 2, bonusA};
  static const SlotDataTable<RatioBonusRowB> tableB{0, 2, bonusB};
  static LevelRateRow rates[4] = {};
  static const SlotDataTable<LevelRateRow> rateTable{0, 4, rates};
  static SlotDataTables data;
  data.levelModifiers = &modifiers;
  data.ratioBonusA = &tableA;
  data.ratioBonusB = &tableB;
  data.levelRates = &rateTable;
  gSlotDataTables = &data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  static const bool installed = [] {
    InstallCatalogueAndTables();
    return true;
  }();
  (void)installed;
  std::vector<uint8_t> blob(data, data + size);
  SlotTable table;
  LoadSlotTablePacks(&table, blob.data(), uint32_t(blob.size()));
  AppendSlotTablePack(&table, blob.data(), uint32_t(blob.size()));
  AppendSlotTablePack(&table, blob.data(), uint32_t(blob.size()));
  SlotEntryRecord record;
  for (int k = 0; k < 11; ++k) record.entries[k] = {0, uint16_t(k), 0, uint16_t(10 * k), 0};
  for (int32_t k = 0; k < 2; ++k) {
    SlotStatsRecord stats;
    SlotSelection selection;
    selection.ids[0] = -1;
    for (int32_t s = 1; s < kSlotsPerRow; ++s) selection.ids[s] = ItemId(0, s, k);
    RunSlotEvaluation(&table, &stats, &selection, &record, 0);
    RunSlotEvaluationAC(&table, &stats, &selection);
    DeriveSlotStatsValues(&stats);
  }
  return 0;
}
