/*
 * Works out one numbered value for an id or for a record held by the caller, and writes such
 * values as text. Both query paths gather slot entries and a selection, run the slot evaluation
 * into a cleared stats block and let ValueOfKey pick the result; without the slot data tables they
 * answer the default value. The text functions compute the value once and hand it on both as a
 * double and as a saturated integer. Two further helpers choose a variant code by which files
 * exist, and test a pair of numbers through an installed query function.
 */
#include "engine/records/id_queries.h"

#include <cmath>
#include <cstring>

#include "engine/files/file_system.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/records_data.h"
#include "engine/records/slot_records.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_sources.h"
#include "engine/slots/slot_table.h"
#include "engine/text/integer_text.h"
#include "engine/text/measure_text.h"
#include "engine/text/string_utils.h"

namespace {

constexpr uint32_t kNameBufferSize = 64;
constexpr int32_t kNoCase = -1;
// The statistic (case of the summary block) behind each key; keys 10 and 11
// are computed otherwise.
constexpr int32_t kKeyCases[kQueryKeyCount] = {0, 1, 3, 4, 8, 9, 10, 6, 2, 5, kNoCase, kNoCase, 18, 19};
// Denominator of the three-field height text (quarters of an inch).
constexpr int32_t kHeightFractionDenominator = 4;

double DefaultValue() { return double(records_data::kQueryDefaultValue); }

SlotSelection EmptySelection() {
  SlotSelection s;
  for (int32_t& id : s.ids) id = -1;
  return s;
}

bool VariantExists(uint32_t code) {
  // Without the match module's file names no variant has a file.
  VariantFileNameHook fileName = GetVariantFileNameHook();
  if (!fileName) return false;
  char name[kNameBufferSize] = {};
  fileName(name, sizeof name, code);
  return LookupFileByName(name, nullptr) != 0;
}

int32_t FormatKeyText(char* buffer, uint32_t size, int32_t style, const char* integerFormat,
                      const char* decimalFormat, int32_t intValue, double value) {
  if (style == kQueryStyleDecimal) return FormatString(buffer, size, decimalFormat, value);
  return FormatString(buffer, size, integerFormat, intValue);
}

}  // namespace

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. Converting an out-of-range double to
// int32_t is undefined in C++, hence the limits are tested first. NaN fails both comparisons and
// needs its own test.
int32_t SaturateQueryValue(double value) {
  if (std::isnan(value)) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value < -2147483648.0) return INT32_MIN;
  return int32_t(value);
}

double ValueOfKey(const uint8_t* record, SlotStatsRecord* stats, int32_t key) {
  if (key < 0 || key >= kQueryKeyCount) return DefaultValue();
  // The height comes from the record alone, so it is answered before the stats are required.
  if (key == kQueryKeyHeight) {
    // Ids without a record have no height to read.
    if (!record) return DefaultValue();
    // The stored field is big-endian and signed; without the int16_t step a negative value would
    // read as a large positive one.
    float height = float(int16_t(LoadBE16(record + IdRecordLayout::kScaledValue)));
    return double(height * records_data::kHeightValueFactor);
  }
  if (!stats) return DefaultValue();
  if (key == kQueryKeyDerived) return double(float(DeriveSlotStatsValues(stats)));
  // Keys marked kNoCase must have been answered before this lookup, as -1 is not a case to
  // evaluate.
  return double(SlotSwitchValue(&stats->entries[kSlotTotalEntry], kKeyCases[key]));
}

double QueryIdValue(int32_t id, int32_t key) {
  if (!gSlotDataTables) return DefaultValue();
  // Slot entries are read only for a player category with a record. Other ids are evaluated with
  // null entries, and their height comes from the id record instead.
  const uint8_t* player = IsValidCategory(id) ? GetPlayerRecord(id) : nullptr;
  SlotEntryRecord entries{};
  if (player) entries = ReadRecordSlotEntries(player);
  SlotSelection selection = EmptySelection();
  CollectRecordSlotValues(&selection, id);
  SlotStatsRecord stats;
  // The stats block is declared without initial values, so it has to be cleared before the
  // evaluation.
  ClearSlotStatsRecords(&stats);
  RunSlotEvaluation(&gSlotDataTables->itemTable, &stats, &selection, player ? &entries : nullptr, id);
  return ValueOfKey(player ? player : GetRecordById(id), &stats, key);
}

// Unlike QueryIdValue, the selection is built from the given record's own entries, so a record
// that differs from the stored one for that id gives its own values.
double QueryRecordValue(const uint8_t* record, int32_t id, int32_t key) {
  if (!gSlotDataTables) return DefaultValue();
  SlotEntryRecord entries{};
  if (record) entries = ReadRecordSlotEntries(record);
  SlotSelection selection = EmptySelection();
  CollectPlayerSlotValues(&gSlotDataTables->itemTable, &selection, record ? &entries : nullptr);
  SlotStatsRecord stats;
  ClearSlotStatsRecords(&stats);
  RunSlotEvaluation(&gSlotDataTables->itemTable, &stats, &selection, record ? &entries : nullptr, id);
  return ValueOfKey(record, &stats, key);
}

int32_t QueryIdValueAsInt(int32_t id, int32_t key) { return SaturateQueryValue(QueryIdValue(id, key)); }

int32_t QueryRecordValueAsInt(const uint8_t* record, int32_t id, int32_t key) {
  return SaturateQueryValue(QueryRecordValue(record, id, key));
}

int32_t QueryIdValueText(int32_t id, int32_t key, char* buffer, uint32_t bufferSize) {
  double value = QueryIdValue(id, key);
  // The null record makes the price branch look up the id's own record; the record variants below
  // pass theirs and are judged by its kind byte.
  return FormatQueryValue(SaturateQueryValue(value), id, nullptr, key, buffer, bufferSize, kQueryStyleDecimal,
                          value);
}

int32_t QueryIdValueTextInt(int32_t id, int32_t key, char* buffer, uint32_t bufferSize) {
  double value = QueryIdValue(id, key);
  return FormatQueryValue(SaturateQueryValue(value), id, nullptr, key, buffer, bufferSize, kQueryStyleInteger,
                          value);
}

int32_t QueryRecordValueText(const uint8_t* record, int32_t id, int32_t key, char* buffer,
                             uint32_t bufferSize) {
  double value = QueryRecordValue(record, id, key);
  return FormatQueryValue(SaturateQueryValue(value), id, record, key, buffer, bufferSize, kQueryStyleDecimal,
                          value);
}

int32_t QueryRecordValueTextInt(const uint8_t* record, int32_t id, int32_t key, char* buffer,
                                uint32_t bufferSize) {
  double value = QueryRecordValue(record, id, key);
  return FormatQueryValue(SaturateQueryValue(value), id, record, key, buffer, bufferSize, kQueryStyleInteger,
                          value);
}

int32_t FormatQueryValue(int32_t intValue, int32_t id, const uint8_t* record, int32_t key, char* buffer,
                         uint32_t bufferSize, int32_t style, double value) {
  if (!buffer) return 0;
  // Clearing first means that a branch which writes nothing leaves an empty text. The result is
  // still 1 in that case; 0 means no buffer was given.
  std::memset(buffer, 0, bufferSize);
  if (key == kQueryKeyHeight) {
    if (IsValidCategory(id)) {
      FormatMeasureText(buffer, bufferSize, float(double(records_data::kHeightTextFactor) * value));
    } else if (const uint8_t* own = GetRecordById(id)) {
      // These ids show their three stored display fields, so the computed value plays no part in
      // their text.
      FormatWholePartFraction(buffer, bufferSize, own[IdRecordLayout::kFirstDisplayField],
                              own[IdRecordLayout::kSecondDisplayField],
                              own[IdRecordLayout::kThirdDisplayField], kHeightFractionDenominator);
    }
  } else if (key == kQueryKeyPercent) {
    FormatKeyText(buffer, bufferSize, style, records_data::kQueryFormatBInteger,
                  records_data::kQueryFormatBDecimal, intValue, value);
  } else if (key == kQueryKeyPrice) {
    const uint8_t* source = record ? record : GetRecordById(id);
    // With no record at all the kind counts as 0 and the plain number is written. A kind other
    // than 0 or 1 leaves the text empty.
    uint8_t kind = source ? source[IdRecordLayout::kKind] : 0;
    if (kind == 0) {
      FormatInteger(buffer, bufferSize, intValue, 1, 0);
    } else if (kind == 1) {
      // Without a record locator the buffer stays empty.
      RecordLocatorTextHook locatorText = GetRecordLocatorTextHook();
      if (const char* text = locatorText ? locatorText(kQueryKindOneTextId) : nullptr)
        FormatString(buffer, bufferSize, records_data::kQueryFormatD, text);
    }
  } else {
    FormatKeyText(buffer, bufferSize, style, records_data::kQueryFormatAInteger,
                  records_data::kQueryFormatADecimal, intValue, value);
  }
  return 1;
}

uint32_t ResolveVariantCode(int32_t id, int32_t variant, int32_t flag) {
  // Id 12 with variant 3 gives 1230. With the flag set 1232 is tried, otherwise 1236 and then
  // 1235, and after those 1230 itself.
  uint32_t c = (uint32_t(id) * 10u + uint32_t(variant)) * 10u;
  if (IsValidCategory(id)) return c;
  if (flag) {
    if (VariantExists(c + 2)) return c + 2;
  } else {
    if (VariantExists(c + 6)) return c + 6;
    if (VariantExists(c + 5)) return c + 5;
  }
  // Variant 0 is the last resort and is returned without a file test, so a returned code does not
  // prove that its file exists. This also ends the recursion after one step.
  if (variant == 0) return c;
  if (VariantExists(c)) return c;
  // Starts again with variant 0: for id 12 the suffixes are now tried on 1200, which is also the
  // final answer if none has a file.
  return ResolveVariantCode(id, 0, flag);
}

namespace {
KeyedRecordQueryFn gKeyedRecordQuery = nullptr;
}  // namespace

// Passing null removes the query, after which PairKeyedTest answers 0.
void SetKeyedRecordQuery(KeyedRecordQueryFn query) { gKeyedRecordQuery = query; }

int32_t PairKeyedTest(int32_t first, int32_t second) {
  if (gKeyedRecordQuery == nullptr) return 0;
  // Both numbers share one key: 3 and 7 give 23 * 100000 + 7 = 2300007. A second number of 100000
  // or more would run into the first one's digits.
  const int64_t key = (int64_t(first) + 20) * 100000 + second;
  return gKeyedRecordQuery(int32_t(key)) != 0 ? 1 : 0;
}
