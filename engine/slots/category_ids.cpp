/*
 * Maps categories to entry offsets and fighter offsets to data paths. Categories 0 to 6 are
 * computed, while higher ones are searched in a table that is empty until installed.
 */
#include "engine/slots/category_ids.h"

#include "engine/slots/fighter_data_table.h"

int32_t IsValidCategory(int32_t id) { return id >= 0 && id < kCategoryCount ? 1 : 0; }
int32_t CategoryOfId(uint32_t code) { return int32_t(code / 100); }
FighterDataTableView FighterDataTable;

int32_t CategoryEntryOffset(int32_t category, int32_t index, int32_t) {
  // Category 3 with index 2 gives (30 + 2) x 10 = 320.
  if (IsValidCategory(category) != 0) return (category * 10 + index) * 10;
  if (category < kCategoryCount || FighterDataTable.entries == nullptr) return 0;
  for (uint32_t i = 0; i < FighterDataTable.count; ++i) {
    // One-based, so that 0 can mean not found; the path lookup subtracts the one again.
    if (FighterDataTable.entries[i].category == category) return int32_t(i + 1);
  }
  return 0;
}

void RecurseCategoryScore(const FighterDataTableView* table, int32_t offset, char* buffer, uint32_t size) {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = 0;
  if (table == nullptr || table->entries == nullptr || offset <= 0 || uint32_t(offset) > table->count) return;
  const char* path = table->entries[offset - 1].path;
  if (path == nullptr) return;
  uint32_t n = 0;
  // The n + 1 keeps room for the terminator: a size of 4 copies at most three characters.
  for (; n + 1 < size && path[n] != 0; ++n) buffer[n] = path[n];
  buffer[n] = 0;
}

void InstallFighterDataTable() {
  FighterDataTable = FighterDataTableView{fighter_data::kFighterDataRows, fighter_data::kFighterCategories};
}

void UninstallFighterDataTable() { FighterDataTable = FighterDataTableView{}; }
