// The online layer's records of a user that the front end fills and hands
// over: the full user record (18 entries, the gamer name, the XUID, the
// answered and available words and the ranking value), the short entry
// record (six entries) and the online record with its statistics array.
#pragma once

#include <cstdint>

inline constexpr int32_t kUserRecordEntryCount = 18;
inline constexpr int32_t kUserRecordNameBytes = 16;
inline constexpr int32_t kEntryRecordEntryCount = 6;
inline constexpr int32_t kOnlineRecordStatCount = 5;

// The record a player list entry wraps: `id` -1 marks an empty record.
inline constexpr int32_t kNoOnlineRecordId = -1;
struct OnlineUserRecord {
  int32_t id = kNoOnlineRecordId;
  int32_t entries[kUserRecordEntryCount];
  char name[kUserRecordNameBytes];
  uint64_t xuid;
  int32_t answered;
  int32_t available;
  float ranking;
  // The second and third floats (one default pattern for both).
  float floatB;
  float floatC;
};

struct OnlineEntryRecord {
  int32_t entries[kEntryRecordEntryCount];
};

// A player row: `stats` is its 20-byte block (a member's block A or B),
// `id` its 64-bit user id, `score` the row record's first 64-bit word and
// `valueA` its second.
struct OnlineRecord {
  int32_t header[2];
  int32_t stats[kOnlineRecordStatCount];
  uint64_t score;
  uint64_t id;
  // The player's name from the per-user online table (16 bytes, not
  // terminated when all are used).
  char name[16];
  uint64_t valueA;
};

// A value pair with a 64-bit id: the source of the id-record request.
struct IdValueRecord {
  uint32_t word = 0;
  uint32_t firstValue = 0;
  uint32_t secondValue = 0;
  uint64_t id64 = 0;
};
inline void IdValueRecordCtor(IdValueRecord* record) { *record = IdValueRecord{}; }
inline void ResetIdValueRecord(IdValueRecord* record) {
  record->firstValue = 0;
  record->secondValue = 0;
  record->id64 = 0;
}

// A player's standing in a finished session: entry 0 the standing value,
// entry 1 the player slot, and the player's 64-bit id.
struct StandingRecord {
  int32_t entries[2];
  uint64_t playerId;
};
inline constexpr int32_t kStandingRecordEntryCount = 2;

// Zero-fills the record, then the online layer's default words; the id
// marks it empty.
void ResetRecordFromDefaults(OnlineUserRecord* record);
// 1 when the record's id is not -1.
int32_t IsOnlineEntryRecordValid(const OnlineUserRecord* record);
inline const char* GetOnlineEntryRecordName(const OnlineUserRecord* record) { return record->name; }
// Entry n; an entry outside the record is not written (and reads 0).
void SetRecordEntry(OnlineUserRecord* record, int32_t n, int32_t value);
int32_t GetRecordEntry(const OnlineUserRecord* record, int32_t n);
// Clears the name, then copies at most 16 bytes of the text.
void SetRecordName(OnlineUserRecord* record, const char* text);
void InitOnlineEntryRecord(OnlineEntryRecord* record);
void SetRecordEntry(OnlineEntryRecord* record, int32_t n, int32_t value);
int32_t GetRecordEntry(const OnlineEntryRecord* record, int32_t n);
// An empty online record (statistics and 64-bit words 0).
void OnlineRecordCtor(OnlineRecord* record);
void ResetOnlineRecord(OnlineRecord* record);
// Statistics entry n (0..4); outside: not written, reads 0.
int32_t GetRecordStatistic(const OnlineRecord* record, int32_t n);
void SetRecordStatistic(OnlineRecord* record, int32_t n, int32_t value);
// Entries 0..4 (the score and the four counts) 0; the player fields stay.
void ClearRecordCounts(OnlineRecord* record);
// A standing record with every field 0; cleared the same way.
void ConstructStandingRecord(StandingRecord* record);
void ClearStandingRecord(StandingRecord* record);
// Entry n (0..1); outside: not written, reads 0.
int32_t GetRecordStatistic(const StandingRecord* record, int32_t n);
void SetRecordStatistic(StandingRecord* record, int32_t n, int32_t value);
// The session settings' accessors: the name (zero-filled, then copied only
// when it fits with its terminator), the name's address, the 64-bit value,
// and setting word i.
void SetSetupName(OnlineUserRecord* record, const char* text);
inline char* GetSetupNameField(OnlineUserRecord* record) { return record->name; }
inline uint64_t GetSetupValue64(const OnlineUserRecord* record) { return record->xuid; }
inline void SetSetupSetting(OnlineUserRecord* record, int32_t n, int32_t value) {
  SetRecordEntry(record, n, value);
}
inline void SetSetupSetting(OnlineEntryRecord* record, int32_t n, int32_t value) {
  SetRecordEntry(record, n, value);
}
// The online record's 20-byte block.
void CopyBlockToOnlineRecord(OnlineRecord* record, const void* source);
void CopyBlockFromOnlineRecord(const OnlineRecord* record, void* destination);
// 1 unless the word is all ones.
inline uint32_t IsWordSet(const int32_t* word) { return *word != -1 ? 1 : 0; }
inline uint64_t OnlineRecordXuid(const OnlineUserRecord* record) { return record->xuid; }
