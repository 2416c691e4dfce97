/*
 * Maps ids to record indices and back through tables built at compile time, and answers flag, name
 * and state queries on the records those ids reach. Queries fetch the record through
 * LookupIdRecord and treat null as an ordinary case with a fixed answer, so callers may pass ids
 * that have no record. Player ids take their own paths in several queries, because their activity
 * and validity do not come from the flag bytes. The digit helpers at the end split and build
 * variant codes without touching any record.
 */
#include "engine/records/id_records.h"

#include <array>
#include <cstring>

#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/text/string_utils.h"
#include "engine/text/utf8_text.h"

namespace {

using namespace records_data;

struct IdTables {
  std::array<uint16_t, kIdCount> indexOfId{};
  std::array<uint16_t, kRecordCount> idOfIndex{};
  std::array<uint8_t, kIdCount> kindOfId{};
};

// The base set takes the indices from 0 up, although its ids follow those of the pack, whose
// indices begin at kPackFirstIndex. Ids in neither range keep kNoRecordIndex from the first loop,
// and just the base set gets kind 1. Both directions are written together so that they stay
// inverse to each other.
constexpr IdTables BuildIdTables() {
  IdTables t{};
  for (auto& v : t.indexOfId) v = uint16_t(kNoRecordIndex);
  for (int32_t id = kBaseSetFirstId; id < kIdCount; ++id) {
    uint16_t index = uint16_t(id - kBaseSetFirstId);
    t.indexOfId[size_t(id)] = index;
    t.idOfIndex[index] = uint16_t(id);
    t.kindOfId[size_t(id)] = 1;
  }
  for (int32_t id = kPackFirstId; id < kBaseSetFirstId; ++id) {
    uint16_t index = uint16_t(kPackFirstIndex + (id - kPackFirstId));
    t.indexOfId[size_t(id)] = index;
    t.idOfIndex[index] = uint16_t(id);
  }
  return t;
}

constexpr IdTables kIdTables = BuildIdTables();

// The id's record as a view, or nothing.
const uint8_t* RecordOf(int32_t id) { return LookupIdRecord(id); }

}  // namespace

uint32_t IdRecordIndex(int32_t id) {
  // The unsigned cast turns a negative id into a huge number, so one comparison rejects both ends.
  if (uint32_t(id) >= uint32_t(kIdCount)) return kNoRecordIndex;
  return kIdTables.indexOfId[size_t(id)];
}

uint32_t GetIdWordB(uint32_t recordIndex) {
  // The ordered ids are the 175 records' ids, then the player records 0..6
  // (the lists that count 182 offer players too); anything else has no id.
  if (recordIndex < uint32_t(kRecordCount)) return kIdTables.idOfIndex[recordIndex];
  // With 175 records, index 175 gives player 0 and index 181 gives player 6; 182 falls through to
  // kNoId.
  if (recordIndex < uint32_t(kRecordCount + kPlayerRecordCount)) return recordIndex - uint32_t(kRecordCount);
  return uint32_t(kNoId);
}

int32_t IsIdKindOne(int32_t id) {
  if (id < 0 || id >= kIdCount) return 0;
  return kIdTables.kindOfId[size_t(id)] == 1 ? 1 : 0;
}

uint8_t* LookupIdRecord(int32_t id) { return GetRecordById(id); }

char* GetIdRecordName(int32_t id) {
  uint8_t* record = LookupIdRecord(id);
  return record ? reinterpret_cast<char*>(record + IdRecordLayout::kName) : nullptr;
}

uint8_t* GetIdRecordSecondText(int32_t id) {
  uint8_t* record = LookupIdRecord(id);
  return record ? record + IdRecordLayout::kSecondText : nullptr;
}

int32_t GetIdRecordSmallValue(int32_t id) {
  const uint8_t* record = RecordOf(id);
  // The byte is read as signed, so 0xFF gives -1; an id without a record answers 2.
  return record ? int8_t(record[IdRecordLayout::kSmallValue]) : 2;
}

const char* RecordNameOrDefault(const uint8_t* record) {
  return record ? reinterpret_cast<const char*>(record + IdRecordLayout::kName) : kDefaultRecordName;
}

const char* ValidNameOrDefault(const char* text, uint32_t maxChars) {
  // The limit counts UTF-8 characters, not bytes, and a text that is too long is replaced whole by
  // the default name, never cut.
  if (text && uint32_t(Utf8CountChars(text)) <= maxChars) return text;
  return kDefaultRecordName;
}

void SetRecordName(uint8_t* record, const char* text) {
  if (!record || !text) return;
  char* name = reinterpret_cast<char*>(record + IdRecordLayout::kName);
  // Clearing the whole field first leaves no tail of a longer old name behind the new one.
  std::memset(name, 0, IdRecordLayout::kNameSize);
  CopyStringSafe(name, int32_t(IdRecordLayout::kNameSize),
                 ValidNameOrDefault(text, IdRecordLayout::kNameMaxChars));
}

int32_t TestIdRecordByteA(int32_t id) {
  if (id < 0 || id >= kIdCount) return 0;
  const uint8_t* record = RecordOf(id);
  return record && record[IdRecordLayout::kPackByte] != 0 ? 1 : 0;
}

int32_t TestRecordByteA(int32_t id) {
  const uint8_t* record = RecordOf(id);
  return record && record[IdRecordLayout::kFlagC] != 0 ? 1 : 0;
}

int32_t IsBaseSetIdRecord(int32_t id) {
  // A base set id whose record is absent still answers 1, since the pack byte test gives 0 for it.
  return id >= kBaseSetFirstId && id < kIdCount && TestIdRecordByteA(id) == 0 ? 1 : 0;
}

// Codes: 3 for a player id, 1 for the base set range, 2 for a record with its pack byte set, 0 for
// the rest. The pack byte is tested last and overrides 1 and 3.
int32_t IdKindCode(int32_t id) {
  int32_t answer = id >= kBaseSetFirstId && id < kIdCount ? 1 : 0;
  if (id < 0) return answer;
  if (id < kPlayerRecordCount) answer = 3;
  if (id >= kIdCount) return answer;
  const uint8_t* record = RecordOf(id);
  if (record && record[IdRecordLayout::kPackByte] != 0) return 2;
  return answer;
}

int32_t TestIdRecordState(int32_t id) {
  const uint8_t* record = RecordOf(id);
  if (record) {
    bool baseSet = id >= kBaseSetFirstId && id < kIdCount;
    bool fromPack = id >= 0 && id < kIdCount && record[IdRecordLayout::kPackByte] != 0;
    bool flagC = record[IdRecordLayout::kFlagC] != 0;
    // The state byte counts only for a base set id, a record with the pack byte or one with flag
    // C. Other ids go on to the player test below, even when they have a record.
    if (baseSet || fromPack || flagC) return record[IdRecordLayout::kState] == 1 ? 1 : 0;
  }
  if (IsValidCategory(id)) return IsPlayerRecordActive(id);
  return 0;
}

int32_t TestIdRecordByteB(int32_t id) {
  if (id >= kIdCount) return 0;
  // Player categories answer 1 before any record is read.
  if (IsValidCategory(id)) return 1;
  const uint8_t* record = RecordOf(id);
  return record && record[IdRecordLayout::kFlagB] != 0 ? 1 : 0;
}

// Drops the variant and final digits: code 12013 asks about id 120.
int32_t CheckIdByHundreds(uint32_t code) { return TestIdRecordByteB(int32_t(code / 100)); }

int32_t IdRecordsShareFieldA(int32_t a, int32_t b) {
  const uint8_t* ra = RecordOf(a);
  const uint8_t* rb = RecordOf(b);
  if (!ra || !rb) return 0;
  return int16_t(LoadBE16(ra + IdRecordLayout::kGroup)) == int16_t(LoadBE16(rb + IdRecordLayout::kGroup)) ? 1
                                                                                                          : 0;
}

int32_t IsPlayerRecordCode(uint32_t code) { return code < records_data::kPlayerRecordCodeLimit ? 1 : 0; }
// For code 12013 the remainder is 13 and the tens digit 1.
uint32_t TensDigit(uint32_t code) { return (code % 100) / 10; }
uint32_t OnesDigit(uint32_t value) { return value % 10; }
// Inverse of the digit split: (120, 1, 3) gives 12013. Nothing limits the parts, so a b of 10 or
// more carries into the hundreds.
uint32_t ComposeDigits(uint32_t a, uint32_t b, uint32_t c) { return a * 100u + b * 10u + c; }
int32_t IsExcludedChoiceId(int32_t id) { return id == 120 ? 1 : 0; }

// The two flags add independently, giving 125, 132, 175 or 182.
int32_t PickIdByFlags(int32_t a, int32_t b) {
  int32_t id = 125;
  if (a != 0) id += 7;
  if (b != 0) id += 50;
  return id;
}

int32_t ExtraSlotIdFor(uint32_t, int32_t) { return kNoId; }
