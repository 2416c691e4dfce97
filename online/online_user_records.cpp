/*
 * Fills, clears and reads the plain records that describe users, player rows and standings.
 * Indexed access is range-checked: a write outside the array is dropped and a read gives 0, which
 * looks the same as a stored 0. The overloads differ on null, since only the standing record's
 * accessors accept it.
 */
#include "online/online_user_records.h"

#include <cstring>

#include "online/online_data.h"

void ResetRecordFromDefaults(OnlineUserRecord* record) {
  *record = OnlineUserRecord{};
  // Must follow the zero fill above, which would otherwise wipe the default entries.
  std::memcpy(record->entries, kUserRecordDefaultEntries, sizeof(record->entries));
  record->id = kNoOnlineRecordId;
  record->ranking = kSetupFloatDefaultA;
  record->floatB = kSetupFloatDefaultB;
  record->floatC = kSetupFloatDefaultB;
}

void SetSetupName(OnlineUserRecord* record, const char* text) {
  std::memset(record->name, 0, sizeof(record->name));
  // All or nothing: 15 characters fit with their terminator, while a text of 16 or more leaves the
  // name empty.
  if (text != nullptr && std::strlen(text) < sizeof(record->name)) std::strcpy(record->name, text);
}

void CopyBlockToOnlineRecord(OnlineRecord* record, const void* source) {
  // Copies the whole 20-byte block of five 32-bit values, so the source must have that many
  // readable bytes.
  std::memcpy(record->stats, source, sizeof(record->stats));
}

void CopyBlockFromOnlineRecord(const OnlineRecord* record, void* destination) {
  std::memcpy(destination, record->stats, sizeof(record->stats));
}

int32_t IsOnlineEntryRecordValid(const OnlineUserRecord* record) {
  // Only -1 marks an empty record; an id of 0 counts as valid.
  return record != nullptr && record->id != kNoOnlineRecordId ? 1 : 0;
}

void SetRecordEntry(OnlineUserRecord* record, int32_t n, int32_t value) {
  if (n >= 0 && n < kUserRecordEntryCount) record->entries[n] = value;
}

int32_t GetRecordEntry(const OnlineUserRecord* record, int32_t n) {
  return n >= 0 && n < kUserRecordEntryCount ? record->entries[n] : 0;
}

void SetRecordName(OnlineUserRecord* record, const char* text) {
  std::memset(record->name, 0, sizeof(record->name));
  if (text == nullptr) return;
  // Unlike SetSetupName, this cuts a long text at 16 bytes. A name that fills all 16 has no
  // terminator, so readers must bound their length.
  for (int32_t i = 0; i < kUserRecordNameBytes && text[i] != '\0'; ++i) record->name[i] = text[i];
}

void InitOnlineEntryRecord(OnlineEntryRecord* record) { std::memset(record, 0, sizeof(*record)); }

void SetRecordEntry(OnlineEntryRecord* record, int32_t n, int32_t value) {
  if (n >= 0 && n < kEntryRecordEntryCount) record->entries[n] = value;
}

int32_t GetRecordEntry(const OnlineEntryRecord* record, int32_t n) {
  return n >= 0 && n < kEntryRecordEntryCount ? record->entries[n] : 0;
}

// Clears the name and ids too, whereas ClearRecordCounts touches only the statistics.
void OnlineRecordCtor(OnlineRecord* record) { std::memset(record, 0, sizeof(*record)); }

void ResetOnlineRecord(OnlineRecord* record) { OnlineRecordCtor(record); }

int32_t GetRecordStatistic(const OnlineRecord* record, int32_t n) {
  return n >= 0 && n < kOnlineRecordStatCount ? record->stats[n] : 0;
}

void SetRecordStatistic(OnlineRecord* record, int32_t n, int32_t value) {
  if (n >= 0 && n < kOnlineRecordStatCount) record->stats[n] = value;
}

void ClearRecordCounts(OnlineRecord* record) {
  if (record == nullptr) return;
  for (int32_t& entry : record->stats) entry = 0;
}

void ConstructStandingRecord(StandingRecord* record) {
  // Value-initialization zeroes both entries and the player id, since the struct has no default
  // member values.
  if (record != nullptr) *record = StandingRecord{};
}

void ClearStandingRecord(StandingRecord* record) { ConstructStandingRecord(record); }

int32_t GetRecordStatistic(const StandingRecord* record, int32_t n) {
  return record != nullptr && n >= 0 && n < kStandingRecordEntryCount ? record->entries[n] : 0;
}

void SetRecordStatistic(StandingRecord* record, int32_t n, int32_t value) {
  if (record != nullptr && n >= 0 && n < kStandingRecordEntryCount) record->entries[n] = value;
}
