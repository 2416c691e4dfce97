/*
 * Routes a numeric id to bank keys and asks the registry for the entry. RangeOf sorts the id,
 * KeyOfRange names the single bank of an upper range, and low ids try keys 3 to 5 in turn. GetText
 * and PairOrDefault build on FindTextEntry and add a last try and a default; the 16-bit and
 * attribute look-ups repeat the routing with their own registry calls.
 */
#include "engine/text/text_table.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table_data.h"

TextTable* gTextTable = nullptr;

namespace {

// Shared by all misses of GetText16 and refilled on each, so the pointer handed out does not
// belong to one id.
uint16_t gTextFallback16[2];

enum class IdRange { kLow, kFirstBand, kSecondBand, kTopBand };

// Tested from the top down, so each test needs only its lower bound: 25033 fails the first, passes
// the second and ends at key 2.
IdRange RangeOf(uint32_t id) {
  if (id >= 30000) return IdRange::kTopBand;
  if (id >= 25000) return IdRange::kSecondBand;
  if (id >= 20000) return IdRange::kFirstBand;
  return IdRange::kLow;
}

// A low id would fall into the default case and get key 0, so callers deal with kLow before
// asking.
int32_t KeyOfRange(const TextTable& t, IdRange r) {
  switch (r) {
    case IdRange::kTopBand:
      return t.SlotKey(1);
    case IdRange::kSecondBand:
      return t.SlotKey(2);
    default:
      return t.SlotKey(0);
  }
}

}  // namespace

TextTable::TextTable(uint32_t heap, const char* tableName, uint32_t keyCount, uint32_t kept)
    : RecordLocator(heap, tableName, static_cast<int32_t>(keyCount), kept) {
  gTextTable = this;
}

TextTable::~TextTable() {
  // The test keeps the pointer intact when it already names another table.
  if (gTextTable == this) gTextTable = nullptr;
}

// An upper id has one bank and no second try. For a low id the first hit wins: a text held under
// keys 4 and 5 comes from key 4.
const char* TextTable::FindTextEntry(uint32_t id) {
  if (!registry) return nullptr;
  IdRange r = RangeOf(id);
  if (r != IdRange::kLow) return registry->FindByKey(KeyOfRange(*this, r), id);
  for (int k = 3; k <= 5; ++k) {
    if (SlotKey(k) == kNoTextBank) continue;
    if (const char* text = registry->FindByKey(SlotKey(k), id)) return text;
  }
  return nullptr;
}

const char* TextTable::GetText(uint32_t id) {
  const char* text = FindTextEntry(id);
  // FindTextEntry also answers null without a registry, hence the second registry test here.
  if (!text && registry && RangeOf(id) == IdRange::kLow) text = registry->FindByKey(SlotKey(0), id);
  if (text) return text;
  FormatString(DefaultTextBuffer, sizeof(DefaultTextBuffer), "%s", kTextFallbackText);
  return DefaultTextBuffer;
}

const void* TextTable::PairOrDefault(uint32_t id) {
  const char* record = FindTextEntry(id);
  if (!record && registry && RangeOf(id) == IdRange::kLow) record = registry->FindByKey(SlotKey(0), id);
  if (record) return record;
  DefaultPairRecord[0] = 32;
  DefaultPairRecord[1] = 0;
  return DefaultPairRecord;
}

const uint16_t* TextTable::GetText16(uint32_t id) {
  const uint16_t* text = nullptr;
  if (registry) {
    IdRange r = RangeOf(id);
    if (r != IdRange::kLow) {
      text = registry->FindByKey16(KeyOfRange(*this, r), id);
    } else {
      for (int k = 3; k <= 5 && !text; ++k)
        if (SlotKey(k) != kNoTextBank) text = registry->FindByKey16(SlotKey(k), id);
      if (!text) text = registry->FindByKey16(SlotKey(0), id);
    }
  }
  if (text) return text;
  gTextFallback16[0] = 0x0020;
  gTextFallback16[1] = 0;
  return gTextFallback16;
}

uint8_t TextTable::ScanTextAttribute(uint32_t id) {
  if (!registry) return kNoTextAttribute;
  IdRange r = RangeOf(id);
  if (r != IdRange::kLow) return registry->ScanByKey(KeyOfRange(*this, r), id);
  // 255 doubles as the miss value, so an entry with that attribute lets the scan go on to the next
  // bank.
  for (int k = 3; k <= 5; ++k) {
    if (SlotKey(k) == kNoTextBank) continue;
    uint8_t v = registry->ScanByKey(SlotKey(k), id);
    if (v != kNoTextAttribute) return v;
  }
  return kNoTextAttribute;
}

// Upper ids are settled before the registry test, so they can answer 1 while the registry is null.
uint32_t TextTable::HasText(uint32_t id) {
  IdRange r = RangeOf(id);
  // For the upper ranges only the bank's presence counts; no look-up is made.
  if (r != IdRange::kLow) return KeyOfRange(*this, r) != kNoTextBank ? 1 : 0;
  if (!registry) return 0;
  for (int k = 3; k <= 5; ++k) {
    if (SlotKey(k) == kNoTextBank) continue;
    if (registry->FindByKey(SlotKey(k), id)) return 1;
    if (registry->FindByKey(SlotKey(0), id)) return 1;
  }
  return 0;
}

void CreateTextTable() {
  CreateHeapSingleton(gTextTable, [](void* memory) {
    return new (memory)
        TextTable(kTextTableHeapIndex, kTextTableName, kTextTableBankKeyCount, kTextTableKeptNumber);
  });
}

void DestroyTextTable() {
  // The object was built with placement new, so its destructor is called explicitly.
  DestroyHeapSingleton(gTextTable, [](TextTable* table) { table->~TextTable(); });
}
