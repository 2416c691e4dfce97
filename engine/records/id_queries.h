// Value queries on an id's record and the resolver of variant codes.
//
// A query evaluates the fighter's slot values with the slot library and
// answers one of fourteen keys as a double, as a saturated 32-bit integer
// or as text. Records are byte images in the player-record layout (an id
// record at +0, eleven slot entries at +640); ids 7 and up reach their
// 420-byte id record, which only key 11 reads.
#pragma once

#include <cstdint>

struct SlotStatsRecord;

inline constexpr int32_t kQueryKeyCount = 14;
inline constexpr int32_t kQueryKeyDerived = 10;
inline constexpr int32_t kQueryKeyHeight = 11;
inline constexpr int32_t kQueryKeyPercent = 12;
inline constexpr int32_t kQueryKeyPrice = 13;
// Text styles: 1 a decimal number from the double, 0 the integer.
inline constexpr int32_t kQueryStyleInteger = 0;
inline constexpr int32_t kQueryStyleDecimal = 1;
// The record locator's text shown for a record of kind 1 under key 13
// (through the locator's hook, record_store_ports.h; empty without one).
inline constexpr uint32_t kQueryKindOneTextId = 20034;

double QueryIdValue(int32_t id, int32_t key);
int32_t QueryIdValueAsInt(int32_t id, int32_t key);
int32_t QueryIdValueText(int32_t id, int32_t key, char* buffer, uint32_t bufferSize);
int32_t QueryIdValueTextInt(int32_t id, int32_t key, char* buffer, uint32_t bufferSize);

double QueryRecordValue(const uint8_t* record, int32_t id, int32_t key);
int32_t QueryRecordValueAsInt(const uint8_t* record, int32_t id, int32_t key);
// The front end's name: a record's value k for the record word (its id).
int32_t QueryRecordValueText(const uint8_t* record, int32_t id, int32_t key, char* buffer,
                             uint32_t bufferSize);
int32_t QueryRecordValueTextInt(const uint8_t* record, int32_t id, int32_t key, char* buffer,
                                uint32_t bufferSize);

// The key's value from an evaluated statistics record (keys 0..10, 12, 13)
// or from the record (key 11).
double ValueOfKey(const uint8_t* record, SlotStatsRecord* stats, int32_t key);
// Writes the text of a value; 1, or 0 (nothing written) for a null buffer.
int32_t FormatQueryValue(int32_t intValue, int32_t id, const uint8_t* record, int32_t key, char* buffer,
                         uint32_t bufferSize, int32_t style, double value);
// Toward zero; NaN and values below the range give INT32_MIN, values of
// 2147483647 and above give INT32_MAX.
int32_t SaturateQueryValue(double value);

// The variant code of an id whose data file exists: id x 100 + variant x 10
// + a final digit, falling back to variant 0 of the same id. The file names
// come from the match module's hook (record_store_ports.h); without it no
// file exists and the answer is id x 100 + variant x 10 for a player id,
// else id x 100.
uint32_t ResolveVariantCode(int32_t id, int32_t variant, int32_t flag);

// The keyed record service's answer for a pair (first, second): its key is
// (first + 20) x 100,000 + second. The game keeps no such records: the
// boot installs a query that answers 0 for every key (null: the same).
using KeyedRecordQueryFn = int32_t (*)(int32_t key);
void SetKeyedRecordQuery(KeyedRecordQueryFn query);
int32_t PairKeyedTest(int32_t first, int32_t second);
