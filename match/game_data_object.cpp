/*
 * Turns big-endian table images into the vectors of the game data object and answers lookups by
 * index. Given an object, a loader clears its vector before it reads, so a failed load leaves an
 * empty table and not the previous one. The two scoring loaders take their length from
 * BoundedCount, which lets them dereference their reads unchecked; the growth loader runs until no
 * whole record is left.
 */
#include "match/game_data_object.h"

GameDataObject* gGameDataObject = nullptr;

namespace {

// The entry count of a table image, bounded by the entries present; -1 when
// the count word is missing.
int64_t BoundedCount(ByteView image, size_t entryBytes) {
  std::optional<uint32_t> count = image.BE32(0);
  if (!count) return -1;
  int64_t wanted = int32_t(*count);
  if (wanted < 0) wanted = 0;
  // The count word was read, so the size is at least 4 and the subtraction can't wrap. The
  // division drops a partial last entry: 30 bytes with 12-byte entries hold 2.
  int64_t present = int64_t((image.size() - 4) / entryBytes);
  return wanted < present ? wanted : present;
}

}  // namespace

bool LoadEventScoringTable(GameDataObject* object, ByteView image) {
  if (object == nullptr) return false;
  object->eventScoring.clear();
  int64_t count = BoundedCount(image, kEventScoringEntryBytes);
  if (count < 0) return false;
  for (int64_t i = 0; i < count; ++i) {
    size_t at = 4 + size_t(i) * kEventScoringEntryBytes;
    object->eventScoring.push_back({int16_t(*image.BE16(at)), *image.BE16(at + 2),
                                    int32_t(*image.BE32(at + 4)), int32_t(*image.BE32(at + 8))});
  }
  return true;
}

bool LoadResultScoringTable(GameDataObject* object, ByteView image) {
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

bool LoadGrowthTable(GameDataObject* object, ByteView image) {
  if (object == nullptr) return false;
  object->growth.clear();
  // A tail shorter than a record is ignored: 200 bytes give two records and leave 32 unread. An
  // empty image still succeeds.
  for (size_t at = 0; image.Has(at, kGrowthRecordBytes); at += kGrowthRecordBytes) {
    GrowthRecord record{};
    for (int k = 0; k < 15; ++k) record.baseValues[k] = *image.BEFloat(at + 4 * size_t(k));
    for (int k = 0; k < 6; ++k) record.gradeBonus[k] = *image.BEFloat(at + 60 + 4 * size_t(k));
    object->growth.push_back(record);
  }
  return true;
}

const GrowthRecord* GetGrowthRecord(const GameDataObject* object, int32_t id) {
  if (object == nullptr || object->growth.empty()) return nullptr;
  size_t index = id <= 0 ? 0 : size_t(id - 1);
  if (index >= object->growth.size()) return nullptr;
  // Points into the vector, so loading the table again invalidates it.
  return &object->growth[index];
}

BlendTableHolder* gBlendTableHolder = nullptr;

const BlendEntry* GetBlendEntry(const BlendTableHolder* holder, int32_t i) {
  if (holder == nullptr || holder->entries == nullptr || i < 0 || i >= holder->count) return nullptr;
  return holder->entries[i];
}
