#include "engine/slots/slot_data_tables.h"

SlotDataTables* gSlotDataTables = nullptr;

const LevelModifierRecord* ClampedSearch(const SlotDataTables* tables, int32_t value) {
  if (!tables || !tables->levelModifiers || !tables->levelModifiers->rows) return nullptr;
  if (value < 0) value = 0;
  if (value > 100) value = 100;
  const auto* t = tables->levelModifiers;
  for (int32_t i = 0; i < t->count; ++i)
    if (t->rows[i].threshold >= value) return &t->rows[i];
  return nullptr;
}

const LevelRateRow* GetActorWordAEntry(const SlotDataTables* tables, int32_t index) {
  if (!tables || !tables->levelRates || !tables->levelRates->rows || tables->levelRates->count <= 0)
    return nullptr;
  // The row is kept inside the table: a number past it reads the last row.
  int32_t row = index - 1 > 0 ? index - 1 : 0;
  if (row >= tables->levelRates->count) row = tables->levelRates->count - 1;
  return &tables->levelRates->rows[row];
}

const SlotPreset* CountSelections(const SlotDataTables* tables, uint32_t key) {
  if (!tables || !tables->presets || !tables->presets->rows) return nullptr;
  for (int32_t i = 0; i < tables->presets->count; ++i)
    if (tables->presets->rows[i].key == key) return &tables->presets->rows[i];
  return nullptr;
}
