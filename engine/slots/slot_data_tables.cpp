/*
 * Looks up rows in the game data's tables and fills the tables that arrive as big-endian bytes.
 * The look-ups answer null when the object or the table is missing, and hand out pointers into the
 * table's own storage. The loaders empty their vector before reading, so a failed load leaves an
 * empty table, not old rows. A pointer from GetGrowthRecord must therefore not be kept across
 * another LoadGrowthTable.
 */
#include "engine/slots/slot_data_tables.h"

#include <optional>

SlotDataTables* gSlotDataTables = nullptr;

const LevelModifierRecord* ClampedSearch(const SlotDataTables* tables, int32_t value) {
  if (!tables || !tables->levelModifiers || !tables->levelModifiers->rows) return nullptr;
  if (value < 0) value = 0;
  if (value > 100) value = 100;
  const auto* t = tables->levelModifiers;
  // Stored order decides, so the rows have to ascend by threshold for the closest match. With
  // thresholds 10, 20 and 30, a value of 15 gives the row of 20, while 250 is limited to 100 and
  // gives null.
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

namespace {

// The entry count of a table image, bounded by the entries present; -1 when
// the count word is missing.
int64_t BoundedCount(ByteView image, size_t entryBytes) {
  std::optional<uint32_t> count = image.BE32(0);
  if (!count) return -1;
  int64_t wanted = int32_t(*count);
  if (wanted < 0) wanted = 0;
  // The count word was read, so size() - 4 cannot wrap. An image of 30 bytes with 12-byte entries
  // holds (30 - 4) / 12 = 2 of them, so a stored count of 5 becomes 2.
  int64_t present = int64_t((image.size() - 4) / entryBytes);
  return wanted < present ? wanted : present;
}

}  // namespace

bool LoadEventScoringTable(SlotDataTables* object, ByteView image) {
  if (object == nullptr) return false;
  object->eventScoring.clear();
  int64_t count = BoundedCount(image, kEventScoringEntryBytes);
  if (count < 0) return false;
  for (int64_t i = 0; i < count; ++i) {
    size_t at = 4 + size_t(i) * kEventScoringEntryBytes;
    // The reads are dereferenced unchecked because BoundedCount has kept entry i wholly inside the
    // image.
    object->eventScoring.push_back({int16_t(*image.BE16(at)), *image.BE16(at + 2),
                                    int32_t(*image.BE32(at + 4)), int32_t(*image.BE32(at + 8))});
  }
  return true;
}

bool LoadResultScoringTable(SlotDataTables* object, ByteView image) {
  if (object == nullptr) return false;
  object->resultScoring.clear();
  int64_t count = BoundedCount(image, kResultScoringEntryBytes);
  if (count < 0) return false;
  for (int64_t i = 0; i < count; ++i) {
    size_t at = 4 + size_t(i) * kResultScoringEntryBytes;
    object->resultScoring.push_back({int16_t(*image.BE16(at)), int16_t(*image.BE16(at + 2)),
                                     int32_t(*image.BE32(at + 4)), *image.BE32(at + 8),
                                     int32_t(*image.BE32(at + 12))});
  }
  return true;
}

bool LoadGrowthTable(SlotDataTables* object, ByteView image) {
  if (object == nullptr) return false;
  object->growth.clear();
  // A remainder shorter than a record is ignored: 200 bytes give two records and leave 32 unread.
  // An empty image still answers true.
  for (size_t at = 0; image.Has(at, kGrowthRecordBytes); at += kGrowthRecordBytes) {
    GrowthRecord record{};
    for (int k = 0; k < 15; ++k) record.baseValues[k] = *image.BEFloat(at + 4 * size_t(k));
    for (int k = 0; k < 6; ++k) record.gradeBonus[k] = *image.BEFloat(at + 60 + 4 * size_t(k));
    object->growth.push_back(record);
  }
  return true;
}

const GrowthRecord* GetGrowthRecord(const SlotDataTables* object, int32_t id) {
  if (object == nullptr || object->growth.empty()) return nullptr;
  size_t index = id <= 0 ? 0 : size_t(id - 1);
  if (index >= object->growth.size()) return nullptr;
  return &object->growth[index];
}
