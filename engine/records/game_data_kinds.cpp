/*
 * Tells whether a sound pack holds the kind of content its loader expects, by checking keys,
 * counts and exact entry sizes. Each public check opens the pack through OpenPack, walks the
 * entries and returns at the first mismatch with a sentence for the log. Some checks read entries
 * as stored, while others unpack them first and may treat the result as a nested pack, which must
 * itself pass PackFault before it is attached. Several also keep a running total, so that a
 * well-formed file with nothing in it is still refused.
 */
#include "engine/records/game_data_kinds.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "engine/files/pach.h"
#include "engine/foundation/action_banks.h"
#include "engine/foundation/table_a.h"
#include "engine/records/game_data_checks.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/game_data_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_tuning_data.h"
#include "engine/slots/slot_types.h"

namespace {

// A pack's entry `i` unpacked (a stored one as it is); empty when it cannot
// be had.
std::vector<uint8_t> Unpacked(const PachHandle* pack, int32_t i) {
  // A size of 0 and a failed unpack both end as an empty vector. The callers need no separate
  // error path, because their shape checks refuse empty bytes.
  const uint32_t size = PachEntryUnpackedSize(pack, i);
  std::vector<uint8_t> bytes(size);
  if (size == 0 || PachUnpackEntry(pack, bytes.data(), i, size) == 0) bytes.clear();
  return bytes;
}

// Views the entry's bytes as they are stored, without unpacking or copying, so the view is good
// only while the pack's bytes live.
ByteView EntryView(const PachHandle* pack, int32_t i) {
  return ByteView(PachEntryData(pack, i), PachEntrySize(pack, i));
}

// A pack (PackFault) read into `pack`: the fault, or an empty text.
std::string OpenPack(ByteView bytes, PachHandle* pack) {
  // The handle is attached only after the check has passed; on a fault it is left as the caller
  // had it, and must not be read.
  if (std::string fault = PackFault(bytes); !fault.empty()) return fault;
  PachAttach(pack, bytes.data(), uint32_t(bytes.size()));
  return {};
}

// An entry of a leading word, a count and that many records, no byte more.
bool CountedEntry(ByteView entry, size_t recordBytes, size_t countAt = 4) {
  const std::optional<uint32_t> count = entry.LE32(countAt);
  // With 20-byte records and the count at byte 4, a count of 3 needs 4 + 4 + 60 = 68 bytes
  // exactly. The 64-bit product keeps a huge count from wrapping to a small size that would match.
  return count && entry.size() == countAt + 4 + uint64_t(*count) * recordBytes;
}

// The shape of a table of the tables pack, by its id; 0 for an id no table
// has.
struct TableShape {
  uint32_t id;
  // kCounted has a leading word and a little-endian count, kRawCounted just a big-endian count,
  // and kSized no count at all. kBlock and kFixed are both an exact entry size, and kPresets is
  // walked item by item.
  enum Kind { kCounted, kBlock, kRawCounted, kSized, kFixed, kPresets } kind;
  size_t bytes;  // a record's (counted, raw counted, sized) or the entry's (block, fixed)
};
// GameDataTablesFault searches this list by id, and a pack key without a row here fails the whole
// file. A new table therefore needs its row before a pack may carry it.
constexpr TableShape kTableShapes[] = {
    {0, TableShape::kCounted, 20},
    {1, TableShape::kBlock, kGameDataBlockBytes},
    {2, TableShape::kBlock, kGameDataBlockBytes},
    {3, TableShape::kBlock, kGameDataBlockBytes},
    {4, TableShape::kBlock, kGameDataBlockBytes},
    {kGameDataPresetEntry, TableShape::kPresets, 0},
    {kGameDataConditionEntry, TableShape::kCounted, kConditionRecordBytes},
    {10, TableShape::kCounted, 40},
    {11, TableShape::kCounted, 80},
    {12, TableShape::kCounted, 84},
    {13, TableShape::kCounted, 24},
    {14, TableShape::kCounted, 4},
    {15, TableShape::kCounted, 24},
    {16, TableShape::kRawCounted, kGameDataRecord16Bytes},
    {17, TableShape::kCounted, 28},
    {18, TableShape::kCounted, 24},
    {19, TableShape::kSized, 16},
    {20, TableShape::kCounted, 20},
    {21, TableShape::kCounted, 12},
    {22, TableShape::kCounted, 4},
    {23, TableShape::kCounted, 8},
    {24, TableShape::kCounted, 8},
    {25, TableShape::kCounted, 8},
    {26, TableShape::kCounted, 8},
    {27, TableShape::kFixed, 72},
    {28, TableShape::kCounted, 4},
    {29, TableShape::kCounted, 8},
    {30, TableShape::kCounted, 8},
    {31, TableShape::kCounted, 4},
};

// The presets entry: its leading word and count, then each preset's key,
// its member count and its four-byte members, to the entry's end.
bool PresetsEntry(ByteView entry) {
  ByteReader r(entry);
  r.LE32();
  const uint32_t presets = r.LE32();
  for (uint32_t i = 0; r.ok() && i < presets; ++i) {
    r.LE32();
    const uint32_t members = r.LE32();
    // Dividing what remains by the member size, rather than multiplying the count, avoids
    // overflow. The test has to come before the skip, so that the reader does not run past the
    // entry.
    if (!r.ok() || members > kGameDataPresetMaxMembers ||
        r.remaining() / kGameDataPresetMemberBytes < members)
      return false;
    r.Skip(size_t(members) * kGameDataPresetMemberBytes);
  }
  // Bytes left over after the last preset are a fault as well, so the counts must account for the
  // whole entry.
  return r.ok() && r.remaining() == 0;
}

bool TableEntry(const TableShape& shape, ByteView entry) {
  switch (shape.kind) {
    case TableShape::kCounted:
      return CountedEntry(entry, shape.bytes);
    case TableShape::kBlock:
    case TableShape::kFixed:
      return entry.size() == shape.bytes;
    case TableShape::kRawCounted: {
      const std::optional<uint32_t> count = entry.BE32(0);
      // There is no leading word here: the count sits at byte 0 and the records begin at byte 4.
      return count && entry.size() == 4 + uint64_t(*count) * shape.bytes;
    }
    case TableShape::kSized:
      // Without a count to compare, whole records are all that can be tested, and an empty entry
      // passes.
      return entry.size() % shape.bytes == 0;
    case TableShape::kPresets:
      return PresetsEntry(entry);
  }
  return false;
}

// A cell of the catalogue: its 16-bit count, then its header and that many
// records, no byte more.
bool CatalogueCellEntry(ByteView entry, size_t header, size_t recordBytes, uint64_t* records) {
  const std::optional<uint16_t> count = entry.LE16(0);
  // The total grows only after the size has matched, so a refused cell adds nothing. With an
  // 8-byte header, a count of 2 needs 8 plus two records.
  if (!count || entry.size() != header + uint64_t(*count) * recordBytes) return false;
  *records += *count;
  return true;
}

bool IsCatalogueKey(uint32_t key, int32_t base) {
  // Tries each row and slot pair against the key instead of dividing it, so a key that falls in a
  // gap between the rows' slot ranges is refused.
  for (int32_t row = 0; row < kSlotRows; ++row)
    for (int32_t slot = 0; slot < kSlotsPerRow; ++slot)
      if (key == uint32_t(row * kCatalogueRowStride + base + slot)) return true;
  return false;
}

}  // namespace

// Checks the tables that are present, each by its key; a table missing from the pack is not
// reported. Sizes are those of the stored bytes, as the entries are not unpacked here.
std::string GameDataTablesFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  if (pack.count == 0) return "it holds no table";
  for (uint32_t i = 0; i < pack.count; ++i) {
    const uint32_t key = PachEntryKey(&pack, int32_t(i));
    const TableShape* shape = nullptr;
    for (const TableShape& s : kTableShapes)
      if (s.id == key) shape = &s;
    if (shape == nullptr)
      return fmt::format("its entry {} has key {}, which no table of the pack has", i, key);
    if (!TableEntry(*shape, EntryView(&pack, int32_t(i))))
      return fmt::format("its table {} ({} bytes) is not of the table's shape", key,
                         PachEntrySize(&pack, int32_t(i)));
  }
  return {};
}

std::string RecordGridFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  for (uint32_t i = 0; i < pack.count; ++i) {
    const uint32_t key = PachEntryKey(&pack, int32_t(i));
    if (key >= kGridCells)
      return fmt::format("its entry {} has key {}, which is no cell of the grid", i, key);
    const std::vector<uint8_t> cell = Unpacked(&pack, int32_t(i));
    PachHandle nested;
    // A cell that could not be unpacked arrives here empty, and PackFault refuses it with the same
    // message as a cell of the wrong kind.
    if (!PackFault(ByteView(cell.data(), cell.size())).empty())
      return fmt::format("its cell {} is not a pack of grid entries", key);
    // The loop below compares k + 1 with the count, so a nested pack of 0 or 1 entries has no grid
    // entry to check and no unsigned subtraction can wrap.
    PachAttach(&nested, cell.data(), uint32_t(cell.size()));
    // The cell's last entry closes it: it is no grid entry.
    for (uint32_t k = 0; k + 1 < nested.count; ++k) {
      const ByteView entry = EntryView(&nested, int32_t(k));
      const std::optional<uint8_t> records = entry.U8(0);
      // The record count is a single byte at the start of the entry, so an entry holds at most 255
      // records after its header.
      if (!records || entry.size() != kGridEntryHeaderBytes + uint64_t(*records) * kGridRecordBytes)
        return fmt::format("its cell {} entry {} is not a grid entry", key, k);
    }
  }
  return {};
}

// Compares the stored size of each entry with the record size, without unpacking. A pack with no
// entries passes.
std::string WideRecordsFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  for (uint32_t i = 0; i < pack.count; ++i)
    if (PachEntrySize(&pack, int32_t(i)) != kWideRecordBytes)
      return fmt::format("its entry {} holds {} bytes, not a {}-byte record", i,
                         PachEntrySize(&pack, int32_t(i)), kWideRecordBytes);
  return {};
}

std::string ResourcePairFault(ByteView bytes) {
  // A graphics resource set: its entry count, and at byte 12 where its
  // table of 32-byte entries begins, the table inside the set.
  constexpr uint32_t kSetTableWord = 12;
  constexpr uint64_t kSetEntryBytes = 32;
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  for (uint32_t i = 0; i < pack.count; ++i) {
    const uint32_t key = PachEntryKey(&pack, int32_t(i));
    if (key >= kResourcePairKeys)
      return fmt::format("its entry {} has key {}, which is none of the pair's", i, key);
    const std::vector<uint8_t> set = Unpacked(&pack, int32_t(i));
    const ByteView view(set.data(), set.size());
    const std::optional<uint32_t> count = view.LE32(0);
    const std::optional<uint32_t> table = view.LE32(kSetTableWord);
    // The table offset is tested against the size first, so the subtraction cannot go below zero.
    // In a 100-byte set with its table at byte 16, 84 bytes remain, which is room for 2 entries of
    // 32 bytes; a count of 3 is refused.
    if (!count || !table || *count == 0 || *table > view.size() ||
        (view.size() - *table) / kSetEntryBytes < *count)
      return fmt::format("its resource {} is not a graphics resource set", key);
  }
  return {};
}

std::string SlotCatalogueFault(ByteView bytes) {
  constexpr size_t kCellHeader = 8, kExtraHeader = 4;
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  uint64_t items = 0;
  for (uint32_t i = 0; i < pack.count; ++i) {
    const std::vector<uint8_t> inner = Unpacked(&pack, int32_t(i));
    if (!PackFault(ByteView(inner.data(), inner.size())).empty())
      return fmt::format("its entry {} is not a pack of catalogue cells", i);
    PachHandle cells;
    PachAttach(&cells, inner.data(), uint32_t(inner.size()));
    for (uint32_t k = 0; k < cells.count; ++k) {
      const uint32_t key = PachEntryKey(&cells, int32_t(k));
      const ByteView entry = EntryView(&cells, int32_t(k));
      // Extra cells count into this throwaway total, so a catalogue with extras but no items still
      // fails at the end.
      uint64_t extras = 0;
      // The key decides which shape applies: an item cell, an extra cell, or the block, which is
      // accepted by its key alone whatever its size.
      const bool fits = IsCatalogueKey(key, kCatalogueCellKeyBase)
                            ? CatalogueCellEntry(entry, kCellHeader, CatalogueItemLayout::kSize, &items)
                        : IsCatalogueKey(key, kCatalogueExtraKeyBase)
                            ? CatalogueCellEntry(entry, kExtraHeader, CatalogueExtraLayout::kSize, &extras)
                            : key == kCatalogueBlockKey;
      if (!fits)
        return fmt::format("its entry {} holds key {}, which is no catalogue cell of its shape", i, key);
    }
  }
  if (items == 0) return "its cells hold no item";
  return {};
}

std::string SlotItemsFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  uint64_t records = 0;
  for (uint32_t i = 0; i < pack.count; ++i) {
    const std::vector<uint8_t> inner = Unpacked(&pack, int32_t(i));
    PachHandle cells;
    // The comma expression attaches the inner pack only once PackFault has passed, and then tests
    // its cell count. Swapping the two sides would attach unchecked bytes.
    if (!PackFault(ByteView(inner.data(), inner.size())).empty() ||
        (PachAttach(&cells, inner.data(), uint32_t(inner.size())), cells.count != kSlotPackEntryCount))
      return fmt::format("its entry {} is not a slot pack of {} cells", i, kSlotPackEntryCount);
    for (uint32_t k = 0; k < cells.count; ++k) {
      const uint32_t key = PachEntryKey(&cells, int32_t(k));
      // The key packs row and slot together, with the slot as the remainder. A key above INT32_MAX
      // turns negative, and its remainder is then zero or negative, so the slot < 1 test below
      // refuses it.
      const int32_t row = int32_t(key) / kSlotPackKeyStride, slot = int32_t(key) % kSlotPackKeyStride;
      const ByteView entry = EntryView(&cells, int32_t(k));
      if (row >= kSlotRows || slot < 1 || slot > 10 || !CountedEntry(entry, kSlotItemRecordSize))
        return fmt::format("its entry {} cell {} is not a slot cell of {}-byte records", i, key,
                           kSlotItemRecordSize);
      // CountedEntry has already read this count, so the fallback of 0 is not reached here.
      records += entry.LE32(4).value_or(0);
    }
  }
  if (records == 0) return "its cells hold no record";
  return {};
}

std::string MoveTableFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  if (pack.count == 0) return "it holds no move table";
  // Only the first entry is examined; further entries have passed PackFault but their content is
  // not looked at.
  const std::vector<uint8_t> table = Unpacked(&pack, 0);
  const ByteView view(table.data(), table.size());
  const std::optional<uint32_t> count = view.BE32(0);
  // With 116-byte moves, a count of 2 needs 4 + 232 = 236 bytes. The count is big-endian here,
  // unlike the little-endian counts of most tables above.
  if (!count || *count == 0 || view.size() != 4 + uint64_t(*count) * kTableAEntrySize)
    return fmt::format("its first entry ({} bytes) is not a table of {}-byte moves", view.size(),
                       kTableAEntrySize);
  return {};
}

std::string ActionBanksFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  for (uint32_t i = 0; i < pack.count; ++i) {
    const std::vector<uint8_t> bank = Unpacked(&pack, int32_t(i));
    const ByteView view(bank.data(), bank.size());
    const std::optional<uint32_t> recordSize = view.LE32(0);
    const std::optional<uint32_t> records = view.LE32(4);
    // This bound must come before the loop: it proves that the records lie inside the bank, so a
    // wild count can neither read outside it nor keep the loop running.
    bool fits = recordSize == kActionRecordSize && records &&
                view.Has(kActionBankHeaderSize, uint64_t(*records) * kActionRecordSize);
    uint64_t events = 0;
    for (uint32_t r = 0; fits && r < *records; ++r)
      events += view.U8(kActionBankHeaderSize + r * kActionRecordSize + 10).value_or(0);
    // Byte 10 of each record counts its events, and the events follow the records. Two records
    // with 3 and 1 events need the header, 32 bytes of records and 4 events, with nothing after
    // them.
    if (fits)
      fits = view.size() ==
             kActionBankHeaderSize + uint64_t(*records) * kActionRecordSize + events * kActionEventSize;
    if (!fits) return fmt::format("its entry {} ({} bytes) is not an action bank", i, view.size());
  }
  return {};
}

std::string FighterPartsFault(ByteView bytes) {
  PachHandle pack;
  if (std::string fault = OpenPack(bytes, &pack); !fault.empty()) return fault;
  if (pack.count == 0) return "it holds no part";
  for (uint32_t i = 0; i < pack.count; ++i) {
    const std::vector<uint8_t> part = Unpacked(&pack, int32_t(i));
    // Each part is unpacked and loaded on trial, so this check costs a full load and free per
    // part. A failed unpack gives empty bytes, which NodeDataFault refuses.
    if (!NodeDataFault(ByteView(part.data(), part.size())).empty())
      return fmt::format("its part {} (key {}) is not a node data file", i, PachEntryKey(&pack, int32_t(i)));
  }
  return {};
}
