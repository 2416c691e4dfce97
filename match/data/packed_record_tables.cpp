/*
 * Attaches pack bytes to numbered slots and finds records in them by packed key. Attaching splits
 * the bytes into a header, copied once per kind of table, and a remainder that the slot keeps as a
 * ByteView. A walk asks the slots in ascending order, lets SearchTable halve the sorted entries of
 * each table and stops at the first hit; FillCommon then turns that hit into pointers into the
 * attached bytes. TestPackedRecord and IsBelowRecordLimit are built on the block walk.
 */
#include "match/data/packed_record_tables.h"

#include <cstring>

std::atomic<PackedRecordTables*> gPackedRecordTables{nullptr};

void ConstructPackedRecordTables(PackedRecordTables* tables) {
  if (tables == nullptr) return;
  for (uint32_t s = 0; s < kPackedTableSlots; ++s) {
    tables->blockTables[s] = ByteView();
    tables->bareTables[s] = ByteView();
  }
  std::memset(tables->sharedHeader, 0, sizeof(tables->sharedHeader));
  // A zero flag lets the next attachment of that kind lend its header.
  tables->sharedHeaderCopied = 0;
  tables->bareHeaderCopied = 0;
}

namespace {

// The first block a kind of table is given lends its header; later blocks
// keep the copy as it is.
template <size_t kHeaderBytes>
void CopyHeaderOnce(uint8_t (&header)[kHeaderBytes], uint32_t& copied, ByteView data) {
  if (copied != 0) return;
  copied = 1;
  // Reads the full header length unchecked: AttachAfterHeader and CopySharedHeaderOnce compare the
  // data's size with it first.
  std::memcpy(header, data.data(), kHeaderBytes);
}

// A block shorter than its header is not attached; otherwise its header is
// copied once and the rest becomes the slot's table.
template <size_t kHeaderBytes>
void AttachAfterHeader(ByteView (&slots)[kPackedTableSlots], uint8_t (&header)[kHeaderBytes],
                       uint32_t& copied, ByteView data, uint32_t slot) {
  // Tested before the header copy, so a rejected attachment does not use up the one copy the flag
  // allows.
  if (slot >= kPackedTableSlots || data.size() < kHeaderBytes) return;
  CopyHeaderOnce(header, copied, data);
  // Behind a 4,096-byte header, a 5,000-byte block leaves a 904-byte table; offsets inside the
  // table count from there.
  slots[slot] = data.From(kHeaderBytes);
}

}  // namespace

void AttachBlockTable(PackedRecordTables* tables, ByteView data, uint32_t slot) {
  if (tables == nullptr) return;
  AttachAfterHeader(tables->blockTables, tables->sharedHeader, tables->sharedHeaderCopied, data, slot);
}

void AttachBareTable(PackedRecordTables* tables, ByteView data, uint32_t slot) {
  if (tables == nullptr) return;
  AttachAfterHeader(tables->bareTables, tables->bareHeader, tables->bareHeaderCopied, data, slot);
}

void ClearBlockTable(PackedRecordTables* tables, uint32_t slot) {
  if (tables != nullptr && slot < kPackedTableSlots) tables->blockTables[slot] = ByteView();
}

// Takes the view as it is, with no header cut off: a block given here has to start where
// AttachBlockTable's remainder would.
void SetBlockTable(PackedRecordTables* tables, ByteView block, uint32_t slot) {
  if (tables != nullptr && slot < kPackedTableSlots) tables->blockTables[slot] = block;
}

void CopySharedHeaderOnce(PackedRecordTables* tables, ByteView data) {
  // A block shorter than the header is not copied (and leaves the flag).
  if (tables == nullptr || data.size() < kPackedSharedHeaderBytes) return;
  CopyHeaderOnce(tables->sharedHeader, tables->sharedHeaderCopied, data);
}

void ClearBareTable(PackedRecordTables* tables, uint32_t slot) {
  if (tables != nullptr && slot < kPackedTableSlots) tables->bareTables[slot] = ByteView();
}

namespace {

// Searches one table whose entry count lies at entriesAt: the index of the
// key, or -1. Entries that do not fit the bytes are not counted.
int32_t SearchTable(ByteView table, size_t entriesAt, uint32_t key, uint32_t* countOut) {
  const auto count = table.BE32(entriesAt);
  // Leaving here when the count word cannot be read also keeps the subtraction below from
  // wrapping.
  if (!count) return -1;
  const size_t room = (table.size() - entriesAt - 4) / kPackedEntryBytes;
  // A count of 4 with 74 bytes behind it gives room for 2 whole entries, so n is 2 and the search
  // stays inside the bytes.
  const uint32_t n = *count < room ? *count : uint32_t(room);
  *countOut = n;
  if (n == 0) return -1;
  const uint8_t* first = table.data() + entriesAt + 4;
  // Keys ascend, so one outside the first and last entry is ruled out without a search; n is at
  // least 1 here.
  if (key < LoadBE32(first) || key > LoadBE32(first + size_t(n - 1) * kPackedEntryBytes)) return -1;
  int32_t low = 0;
  int32_t high = int32_t(n) - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const uint32_t k = LoadBE32(first + size_t(middle) * kPackedEntryBytes);
    if (k == key) return middle;
    if (key < k) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}

void FillCommon(PackedRecordView* view, ByteView table, size_t entriesAt, uint32_t n, int32_t index) {
  view->entryCount = uint16_t(n);
  view->entryIndex = uint16_t(index);
  view->entries = table.data() + entriesAt + 4;
  view->entry = view->entries + size_t(index) * kPackedEntryBytes;
  view->entriesEnd = view->entries + size_t(n) * kPackedEntryBytes;
  view->tableEnd = table.end();
  // The payload offset in entry bytes 4..7 counts from the end of the entries, not from the
  // table's start. It is compared with the bytes left before it is added; an offset equal to them
  // gives a pointer to tableEnd, with nothing to read there.
  const uint32_t offset = LoadBE32(view->entry + 4);
  view->payload = offset <= size_t(table.end() - view->entriesEnd) ? view->entriesEnd + offset : nullptr;
}

}  // namespace

uintptr_t PackedRecordWalk(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second,
                           PackedRecordView* view) {
  if (tables == nullptr) return 0;
  const uint32_t key = PackedKey(id, first, second);
  for (uint32_t s = 0; s < kPackedTableSlots; ++s) {
    const ByteView block = tables->blockTables[s];
    const auto offset = block.BE16(0);
    const auto g = block.BE16(2);
    // A block starts with two 16-bit values, the offset of its entry table and the number of
    // 4-byte header words. A cleared slot has neither and is passed over.
    if (!offset || !g) continue;
    uint32_t n = 0;
    const int32_t index = SearchTable(block, *offset, key, &n);
    if (index < 0) continue;
    if (view != nullptr) {
      *view = PackedRecordView{};
      FillCommon(view, block, *offset, n, index);
      view->headerWordCount = *g;
      view->headerWords = block.data() + 4;
      const uint8_t headerIndex = view->entry[10];
      const size_t dataArea = 4 + size_t(*g) * 4;
      // The index must lie below the declared count and its word inside the bytes; otherwise
      // headerFirstHalf stays 0 and entryData null.
      if (headerIndex < *g && block.Has(4 + size_t(headerIndex) * 4, 4)) {
        const uint8_t* word = block.data() + 4 + size_t(headerIndex) * 4;
        view->headerFirstHalf = LoadBE16(word);
        // The word's second half counts 4-byte units from the end of the header words: with 3
        // header words the data area starts at byte 16, and a half of 2 leads to byte 24.
        const size_t at = dataArea + size_t(LoadBE16(word + 2)) * 4;
        view->entryData = at <= block.size() ? block.data() + at : nullptr;
      }
    }
    // The address of the table's entry count.
    return uintptr_t(block.data() + *offset);
  }
  return 0;
}

uintptr_t BareRecordWalk(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second,
                         PackedRecordView* view) {
  if (tables == nullptr) return 0;
  const uint32_t key = PackedKey(id, first, second);
  for (uint32_t s = 0; s < kPackedTableSlots; ++s) {
    const ByteView bare = tables->bareTables[s];
    uint32_t n = 0;
    // A bare table begins with its entry count, hence offset 0; it has no header words, so those
    // fields of the view keep their defaults.
    const int32_t index = SearchTable(bare, 0, key, &n);
    if (index < 0) continue;
    if (view != nullptr) {
      *view = PackedRecordView{};
      FillCommon(view, bare, 0, n, index);
    }
    return uintptr_t(bare.data());
  }
  return 0;
}

int32_t TestPackedRecord(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second) {
  return PackedRecordWalk(tables, id, first, second, nullptr) != 0 ? 1 : 0;
}

int32_t IsBelowRecordLimit(const PackedRecordTables* tables, uint32_t id, uint32_t first, uint32_t second,
                           int32_t value) {
  PackedRecordView view;
  if (PackedRecordWalk(tables, id, first, second, &view) == 0) return 0;
  // The limit is widened to a signed int before comparing, so -1 is below a limit of 0. With a
  // limit of 5, value 4 answers 1 and value 5 answers 0.
  return value < int32_t(LoadBE16(view.entry + 8)) ? 1 : 0;
}
