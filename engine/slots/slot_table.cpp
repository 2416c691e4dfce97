/*
 * Gives the slot code its access to table cells, item records and statistics. An item look-up
 * takes the id's position from gSlotCatalogue and uses it as an index into the cell's records, so
 * catalogue order and loaded record order must agree. Statistics are addressed by number through
 * kStatPlaces, which maps them to the four arrays of an entry. Stored records become host records
 * either field by field in ReadSlotItemRecord or by a raw copy followed by ConvertSlotItemRecord.
 */
#include "engine/slots/slot_table.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_pack.h"

namespace {

// Where statistic j lives in an entry: group (0 floatsA, 1 countsA,
// 2 floatsB, 3 countsB) and index.
struct StatPlace {
  int8_t group, index;
};
// Indexed by statistic number, which is not storage order: statistic 2 is countsA[1], while
// countsA[0] is statistic 5. Reordering the rows would change what the numbers mean to the kernel
// and the ratios.
constexpr StatPlace kStatPlaces[kSlotStatCount] = {
    {0, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
    {1, 7}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 0}, {3, 1}, {3, 2},
};

// Accepted values of IsValidSlotFieldValue, one bit per value 0..10 (bit 31:
// any value).
constexpr uint32_t Bits(std::initializer_list<int> values) {
  // Bits({1, 3}) gives 2 + 8 = 10. Values have to stay below 31, since bit 31 is the wildcard.
  uint32_t b = 0;
  for (int v : values) b |= 1u << v;
  return b;
}
constexpr uint32_t kAnyValue = 1u << 31;
constexpr uint32_t kAcceptedValues[kSlotItemFieldCount] = {
    Bits({1, 3, 4, 5, 10}),
    Bits({1, 8, 9, 10}),
    Bits({2, 8, 9, 10}),
    Bits({4, 5, 6, 7, 8, 9, 10}),
    Bits({1, 3, 4, 5, 9, 10}),
    Bits({1, 2, 8, 9, 10}),
    Bits({3, 4, 5, 6, 7, 8, 9, 10}),
    Bits({1, 2, 3, 4, 5, 6, 7}),
    Bits({1, 3, 8, 9, 10}),
    Bits({3, 8, 9, 10}),
    Bits({1, 3, 8, 9, 10}),
    Bits({1, 2, 3, 4, 5, 6, 7}),
    Bits({1, 2, 3, 4, 5, 6, 7, 9, 10}),
    Bits({8, 9, 10}),
    Bits({1, 8, 9, 10}),
    Bits({1, 10}),
    Bits({2, 9, 10}),
    Bits({8}),
    kAnyValue,
    kAnyValue,
    kAnyValue,
    Bits({10}),
    Bits({6, 7}),
    Bits({4, 5, 6, 7}),
};

int16_t HostFromLE(int16_t v) {
  if constexpr (std::endian::native == std::endian::little) return v;
  return int16_t(__builtin_bswap16(uint16_t(v)));
}
int32_t HostFromLE(int32_t v) {
  if constexpr (std::endian::native == std::endian::little) return v;
  return int32_t(__builtin_bswap32(uint32_t(v)));
}

}  // namespace

// Null for an integer statistic as well as for a number outside the table, so the result may be
// dereferenced unchecked only for a known float statistic.
float* SlotStatFloat(SlotStatsEntry* e, int32_t stat) {
  if (stat < 0 || stat >= kSlotStatCount) return nullptr;
  StatPlace p = kStatPlaces[stat];
  if (p.group == 0) return &e->floatsA[p.index];
  if (p.group == 2) return &e->floatsB[p.index];
  return nullptr;
}

int32_t* SlotStatInt(SlotStatsEntry* e, int32_t stat) {
  if (stat < 0 || stat >= kSlotStatCount) return nullptr;
  StatPlace p = kStatPlaces[stat];
  if (p.group == 1) return &e->countsA[p.index];
  if (p.group == 3) return &e->countsB[p.index];
  return nullptr;
}

SlotTable::SlotTable() {
  for (SlotCell& cell : cells) {
    cell.ownerWord = 0;
    cell.count = 0;
    // Has to be null before the table can be released, because ReleaseSlotTableRecords frees a
    // non-null pointer in cell (0, 1).
    cell.records = nullptr;
    cell.spareWord = 0;
  }
  ClearSlotTableRows(this);
}

SlotTable::~SlotTable() {
  ReleaseSlotTableRecords(this);
  for (int i = kSlotCells - 1; i >= 0; --i) {
    cells[i].ownerWord = 0;
    cells[i].count = 0;
  }
}

SlotCell* SlotCellAddress(SlotTable* table, int32_t row, int32_t slot) {
  if (slot < 0 || slot >= kSlotsPerRow) return nullptr;
  return &table->cells[row * kSlotsPerRow + slot];
}

SlotItemRecord* FindSlotItemRecord(SlotTable* table, int32_t row, int32_t slot, int32_t id) {
  if (!table || slot < 0 || slot >= kSlotsPerRow) return nullptr;
  if (!gSlotCatalogue) return nullptr;
  SlotCell* cell = SlotCellAddress(table, row, slot);
  int32_t position = FindRecord12Index(gSlotCatalogue, row, slot, id);
  // The catalogue and the loaded records are separate data, so the position is checked against the
  // cell: with a count of 5, positions 0 to 4 pass and 5 gives null.
  if (position < 0 || position >= cell->count || !cell->records) return nullptr;
  return &cell->records[position];
}

int32_t SlotItemField(const SlotItemRecord& r, int32_t n) {
  switch (n) {
    case 0:
      return r.field0;
    case 1:
      return r.field1;
    case 2:
      return r.field2;
    case 3:
      return r.field3;
    case 4:
      return r.field4;
    case 5:
      return r.field5;
    case 6:
      return r.field6;
    case 7:
      return r.field7;
    case 8:
      return r.variant;
    case 9:
      return r.secondChoice;
    case 10:
      return r.kindByte;
    case 11:
      return r.rankIndex;
    case 19:
      return r.baseQuantity;
    case 20:
      return r.gradeIndex;
    case 21:
      return r.classByte;
    case 22:
      return r.templateIndex;
    case 23:
      return r.field23;
    default:
      if (n >= 12 && n <= 18) return r.capacityStats[n - 12];
      return 0;
  }
}

int32_t GetSlotItemField(SlotTable* table, int32_t row, int32_t slot, int32_t id, int32_t fieldNumber) {
  SlotItemRecord* r = FindSlotItemRecord(table, row, slot, id);
  return r ? SlotItemField(*r, fieldNumber) : 0;
}

int32_t IsValidSlotFieldValue(int32_t value, uint32_t n) {
  if (n >= uint32_t(kSlotItemFieldCount)) return 0;
  uint32_t bits = kAcceptedValues[n];
  if (bits & kAnyValue) return 1;
  // The range test comes first because shifting by a negative value or by 32 and more is
  // undefined. For field 0 the value 5 finds its bit set and gives 1, while 2 gives 0.
  return value >= 0 && value <= 10 && (bits >> value & 1) ? 1 : 0;
}

bool ReadSlotItemRecord(ByteView bytes, SlotItemRecord* out) {
  if (!bytes.Has(0, kSlotItemRecordSize)) return false;
  const uint8_t* p = bytes.data();
  SlotItemRecord& r = *out;
  // The stored order is not the field number order: field3 to field5 come before field2, whose
  // single byte sits at offset 10.
  r.field0 = int16_t(LoadLE16(p + 0));
  r.field1 = int16_t(LoadLE16(p + 2));
  r.field3 = int16_t(LoadLE16(p + 4));
  r.field4 = int16_t(LoadLE16(p + 6));
  r.field5 = int16_t(LoadLE16(p + 8));
  r.field2 = int8_t(p[10]);
  r.field6 = int8_t(p[11]);
  r.field7 = int16_t(LoadLE16(p + 12));
  r.variant = int8_t(p[14]);
  r.secondChoice = int8_t(p[15]);
  r.kindByte = int8_t(p[16]);
  r.rankIndex = p[17];
  for (int i = 0; i < 7; ++i) r.capacityStats[i] = int16_t(LoadLE16(p + 18 + 2 * i));
  r.gradeIndex = p[32];
  r.classByte = p[33];
  r.templateIndex = p[34];
  r.field23 = p[35];
  r.baseQuantity = int32_t(LoadLE32(p + 36));
  std::memcpy(r.extraBytes, p + 40, 6);
  std::memcpy(r.reservedBeforeAvailable, p + 46, 2);
  r.alwaysAvailable = p[48];
  std::memcpy(r.reservedAfterAvailable, p + 49, 3);
  for (int s = 0; s < 12; ++s) {
    // A sub-entry takes 12 bytes, five halfwords and two single bytes; the last one starts at 52 +
    // 132 = 184 and ends the record at 196.
    const uint8_t* q = p + 52 + 12 * s;
    for (int k = 0; k < 5; ++k) r.subEntries[s].values[k] = int16_t(LoadLE16(q + 2 * k));
    r.subEntries[s].bytes[0] = q[10];
    r.subEntries[s].bytes[1] = q[11];
  }
  return true;
}

// The mirror of ReadSlotItemRecord: an offset changed in one must change in the other, or records
// no longer survive a round trip.
void WriteSlotItemRecord(const SlotItemRecord& r, uint8_t out[kSlotItemRecordSize]) {
  uint8_t* p = out;
  StoreLE16(p + 0, uint16_t(r.field0));
  StoreLE16(p + 2, uint16_t(r.field1));
  StoreLE16(p + 4, uint16_t(r.field3));
  StoreLE16(p + 6, uint16_t(r.field4));
  StoreLE16(p + 8, uint16_t(r.field5));
  p[10] = uint8_t(r.field2);
  p[11] = uint8_t(r.field6);
  StoreLE16(p + 12, uint16_t(r.field7));
  p[14] = uint8_t(r.variant);
  p[15] = uint8_t(r.secondChoice);
  p[16] = uint8_t(r.kindByte);
  p[17] = r.rankIndex;
  for (int i = 0; i < 7; ++i) StoreLE16(p + 18 + 2 * i, uint16_t(r.capacityStats[i]));
  p[32] = r.gradeIndex;
  p[33] = r.classByte;
  p[34] = r.templateIndex;
  p[35] = r.field23;
  StoreLE32(p + 36, uint32_t(r.baseQuantity));
  std::memcpy(p + 40, r.extraBytes, 6);
  std::memcpy(p + 46, r.reservedBeforeAvailable, 2);
  p[48] = r.alwaysAvailable;
  std::memcpy(p + 49, r.reservedAfterAvailable, 3);
  for (int s = 0; s < 12; ++s) {
    uint8_t* q = p + 52 + 12 * s;
    for (int k = 0; k < 5; ++k) StoreLE16(q + 2 * k, uint16_t(r.subEntries[s].values[k]));
    q[10] = r.subEntries[s].bytes[0];
    q[11] = r.subEntries[s].bytes[1];
  }
}

void SwapSlotItemWord(int32_t* word) { *word = HostFromLE(*word); }

// Meant for a record copied byte for byte. One from ReadSlotItemRecord is already in host order,
// and on a big-endian host this would swap it back. Single-byte fields have no byte order and are
// left out.
void ConvertSlotItemRecord(SlotItemRecord* r) {
  auto h16 = [](int16_t& v) { v = HostFromLE(v); };
  h16(r->field0);
  h16(r->field1);
  h16(r->field3);
  h16(r->field4);
  h16(r->field5);
  h16(r->field7);
  for (int16_t& v : r->capacityStats) h16(v);
  SwapSlotItemWord(&r->baseQuantity);
  for (SlotItemSubEntry& s : r->subEntries)
    for (int16_t& v : s.values) h16(v);
}

void ClearSlotTableRows(SlotTable* table) {
  for (int row = 0; row < kSlotRows; ++row)
    for (int slot = 0; slot < kSlotsPerRow; ++slot) {
      SlotCell* c = &table->cells[row * kSlotsPerRow + slot];
      c->ownerWord = 0;
      c->count = 0;
    }
}

void ClearSlotStatsEntry(SlotStatsEntry* e) {
  for (float& f : e->floatsA) f = 0.0f;
  for (int32_t& v : e->countsA) v = 0;
  for (float& f : e->floatsB) f = 0.0f;
  for (int32_t& v : e->countsB) v = 0;
}

void ClearSlotStatsRecord(SlotStatsRecord* r) {
  for (SlotStatsEntry& e : r->entries) ClearSlotStatsEntry(&e);
  r->sumA = 0;
  r->sumB = 0;
  r->rateStat2 = r->rateSumA = r->rateSumB = r->rateSumPair = 0.0f;
  r->rateStat8 = r->rateStat9 = r->rateStat10 = 0.0f;
  r->levelStat5 = 0;
  r->levelStat8 = 0;
}

void ClearSlotStatsRecords(SlotStatsRecord* r) {
  for (SlotStatsEntry& e : r->entries) ClearSlotStatsEntry(&e);
  ClearSlotStatsRecord(r);
}

// Integers are added as unsigned because signed overflow is undefined in C++: 2147483647 + 1 wraps
// to -2147483648. The total keeps what it held, so it must be cleared before the first entry.
void AccumulateSlotStats(SlotStatsEntry* total, const SlotStatsEntry& e) {
  for (int i = 0; i < 4; ++i) total->floatsA[i] = total->floatsA[i] + e.floatsA[i];
  for (int i = 0; i < 8; ++i)
    total->countsA[i] = int32_t(uint32_t(total->countsA[i]) + uint32_t(e.countsA[i]));
  for (int i = 0; i < 7; ++i) total->floatsB[i] = total->floatsB[i] + e.floatsB[i];
  for (int i = 0; i < 3; ++i)
    total->countsB[i] = int32_t(uint32_t(total->countsB[i]) + uint32_t(e.countsB[i]));
}

// A number belongs to at most one accessor, so the order of the two tries does not matter. A float
// holds 24 significant bits, so large integers are rounded: 999999900 comes back as 999999872.
float SlotSwitchValue(SlotStatsEntry* e, int32_t stat) {
  if (float* f = SlotStatFloat(e, stat)) return *f;
  if (int32_t* i = SlotStatInt(e, stat)) return float(*i);
  return 0.0f;
}

float SlotStatsRatioA(SlotStatsRecord* r) {
  SlotStatsEntry& t = r->entries[kSlotTotalEntry];
  // Statistics 16 and 18 are both floats, so neither pointer is null. A zero or negative divisor
  // gives 0 without dividing; 30 over 60 gives 0.5.
  float den = *SlotStatFloat(&t, 16);
  return den > 0.0f ? *SlotStatFloat(&t, 18) / den : 0.0f;
}

float SlotStatsRatioB(SlotStatsRecord* r) {
  SlotStatsEntry& t = r->entries[kSlotTotalEntry];
  float den = *SlotStatFloat(&t, 13);
  return den > 0.0f ? *SlotStatFloat(&t, 12) / den : 0.0f;
}

namespace {
int32_t SumOverSlots(const SlotStatsRecord* r, std::initializer_list<int> slots) {
  uint32_t sum = 0;
  // countsA[2] is the place of statistic 6 in kStatPlaces and is read directly, so moving that
  // statistic means changing this line too.
  for (int s : slots) sum += uint32_t(r->entries[s].countsA[2]);
  return int32_t(sum);
}
}  // namespace

// Slots 3, 8, 9 and 10 count in both sums; 4 and 6 belong to this one, 5 and 7 to the other.
int32_t SumSlotStat6A(const SlotStatsRecord* r) { return SumOverSlots(r, {3, 4, 6, 8, 9, 10}); }
int32_t SumSlotStat6B(const SlotStatsRecord* r) { return SumOverSlots(r, {3, 5, 7, 8, 9, 10}); }

// Index 10 is shared by the numbers out of range: 10 gives 9, while 0 and 11 give 10.
int32_t SlotNumberToIndex(int32_t n) { return n >= 1 && n <= 10 ? n - 1 : 10; }
int32_t PositionToIndex16(int32_t n) { return n >= 1 && n <= 16 ? n - 1 : 16; }
// Position 1 gives 30238 and 16 gives 30253; the range test keeps other numbers from reaching
// neighbouring ids.
int32_t PositionTextId(int32_t n) { return n >= 1 && n <= 16 ? 30237 + n : 99999; }
