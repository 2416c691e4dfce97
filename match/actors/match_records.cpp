/*
 * Builds an id's data file name from its hundreds and remainder, putting another record's hundreds
 * in their place when that alternate is available. WriteName, HighPart and AlternateAvailable call
 * one another, so alternates can chain, and the depth passed along ends a chain that loops.
 */
#include "match/actors/match_records.h"

#include "engine/files/file_system.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/text/string_utils.h"
#include "match/record_file_data.h"

namespace {

constexpr uint32_t kNameBufferSize = 64;

bool AlternateAvailable(uint32_t alt, int depth);

uint32_t HighPart(uint32_t id, int depth) {
  uint32_t high = id / 100;
  uint32_t low = id % 100;
  if (id >= match_data::kAlternateIdLimit) return high;
  const uint8_t* record = LookupIdRecord(int32_t(high));
  if (!record || record[IdRecordLayout::kAlternateId] == 0) return high;
  // If record 12 names alternate 60, id 1234 tries 6034: only the hundreds change, the remainder
  // stays.
  uint32_t alternate = record[IdRecordLayout::kAlternateId];
  return AlternateAvailable(alternate * 100 + low, depth + 1) ? alternate : high;
}

void WriteName(char* out, uint32_t outSize, uint32_t id, int depth) {
  FormatString(out, outSize, match_data::kIdFileNameFormat, HighPart(id, depth), id % 100);
}

bool AlternateAvailable(uint32_t alt, int depth) {
  if (alt < 5000) return IsPlayerRecordActive(int32_t(alt / 100)) != 0;
  // Alternate records may name each other; a chain this deep is a loop.
  if (depth > match_data::kMaxAlternateDepth) return false;
  char name[kNameBufferSize] = {};
  // This may resolve a further alternate, so the file looked up can carry other hundreds than alt.
  WriteName(name, sizeof name, alt, depth);
  return LookupFileByName(name, nullptr) != 0;
}

}  // namespace

void BuildIdFileName(const void*, char* out, uint32_t outSize, uint32_t id) {
  if (!out || outSize == 0) return;
  WriteName(out, outSize, id, 0);
}

void NoOpCallback() {}

void NoOpCallback(JobWorker*) {}
