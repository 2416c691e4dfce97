/*
 * Fills, searches and frees the six data members of the game data tables. A load first releases
 * what its member held, then copies the file's bytes into blocks of its own, so nothing points
 * into the caller's buffer afterwards. Pack files are opened, read entry by entry and released
 * within the load. Heap 0 is selected for the member's allocations and the caller's selection put
 * back. Counts are set to match the arrays actually allocated, because both the lookups and the
 * release code walk by them.
 */
#include "engine/slots/game_data_members.h"

#include <cstring>
#include <utility>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"

namespace {

// A heap-0 copy of the bytes (array kind), the caller's heap selection kept;
// null for no bytes or a heap without room.
uint8_t* CopyMemberBytes(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size == 0) return nullptr;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  auto* block = static_cast<uint8_t*>(NewArrayBlock(size));
  SetThreadHeap(saved);
  if (block != nullptr) CopyBytes(block, data, size);
  return block;
}

// Takes the pointer by reference and nulls it, so freeing twice does nothing. The array kind must
// match the NewArrayBlock that made the block.
void FreeMemberBlock(uint8_t*& block) {
  if (block != nullptr) HeapFree(block, kAllocArray);
  block = nullptr;
}

// The old block is freed before the copy, so data must not point into the member's own bytes.
void KeepMemberBytes(uint8_t*& bytes, uint32_t& size, const uint8_t* data, uint32_t dataSize) {
  FreeMemberBlock(bytes);
  bytes = CopyMemberBytes(data, dataSize);
  size = bytes != nullptr ? dataSize : 0;
}

}  // namespace

// This and the constructors below overwrite the fields without freeing anything, so they are for
// new members; a filled one must be released first or its blocks are lost.
void ClearWordPair(RecordTableSet* member) { *member = {}; }

void ConstructStageRecordBlock(StageRecordBlock* member) { *member = {}; }
void ConstructRecordGrid(RecordGrid* member) { *member = {}; }
void ConstructRecordArray(RecordArray* member, uint32_t recordBytes) { *member = {0, nullptr, recordBytes}; }
void ConstructResourcePair(ResourcePair* member) { *member = {}; }

void LoadRecordTableSet(RecordTableSet* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  ReleaseRecordTableSet(member);
  // The release keeps the count, so it is cleared here; otherwise an empty file would leave a
  // count with no entries behind it.
  member->count = 0;
  if (data == nullptr || size == 0) return;
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  const uint32_t n = pack.hasMagic != 0 ? pack.count : 1;  // a magic-less blob is one entry
  RecordTableEntry* entries = nullptr;
  // Guards the 32-bit byte size of the array: a count too large for it gets no array, and the set
  // stays empty.
  if (n != 0 && n <= UINT32_MAX / sizeof(RecordTableEntry)) {
    entries = static_cast<RecordTableEntry*>(NewArrayBlock(uint32_t(n * sizeof(RecordTableEntry))));
  }
  if (entries != nullptr) {
    // Cleared before the set takes the array, so that the release finds a null records pointer in
    // an entry that gets no records.
    for (uint32_t i = 0; i < n; ++i) entries[i] = {};
    member->entries = entries;
    member->heldEntries = n;
    member->count = n;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* src = PachEntryData(&pack, int32_t(i));
      const ByteView view{src, src != nullptr ? PachEntrySize(&pack, int32_t(i)) : 0};
      ByteReader reader(view);
      RecordTableEntry& e = entries[i];
      e.key = reader.BE32();
      e.recordCount = reader.BE32();
      if (e.recordCount == 0) continue;
      // The limit is 4294967295 / 112 = 38347922 records; one more would wrap the multiplication
      // below and allocate too small a block.
      if (e.recordCount > UINT32_MAX / kRecordTableRecordBytes) {
        e.recordCount = 0;  // its byte size does not fit: no records
        continue;
      }
      const uint32_t bytes = e.recordCount * kRecordTableRecordBytes;
      e.records = static_cast<uint8_t*>(NewArrayBlock(bytes));
      if (e.records == nullptr) {
        e.recordCount = 0;
        continue;
      }
      // Records the entry's bytes do not hold stay zero.
      std::memset(e.records, 0, bytes);
      // The file's record count may promise more than the entry holds. With 2 records (224 bytes)
      // in a 170-byte entry, 162 bytes follow the header and are copied, and the last 62 stay
      // zero.
      const size_t available =
          view.size() > kRecordTableEntryHeaderBytes ? view.size() - kRecordTableEntryHeaderBytes : 0;
      if (available != 0) {
        CopyBytes(e.records, src + kRecordTableEntryHeaderBytes, available < bytes ? available : bytes);
      }
    }
  }
  SetThreadHeap(saved);
  PachRelease(&pack);
}

void LoadStageRecordBlock(StageRecordBlock* member, const uint8_t* data, uint32_t size) {
  if (member != nullptr) KeepMemberBytes(member->bytes, member->size, data, size);
}

int32_t LoadRecordGrid(RecordGrid* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return 1;
  ClearRecordGrid(member);
  if (data == nullptr || size == 0) return 1;
  const uint32_t saved = GetThreadHeap();
  // LoadGridCell allocates on whatever heap is selected, so heap 0 stays selected across all four
  // cells.
  SetThreadHeap(0);
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  for (uint32_t row = 0; row < 2; ++row) {
    for (uint32_t column = 0; column < 2; ++column) {
      const uint16_t key = kGridKeyTable[row][column];
      const int32_t index = PachFindEntry(&pack, key);
      // The cell was emptied by ClearRecordGrid above, so skipping it leaves count 0 and no
      // entries.
      if (index < 0 || PachEntryUnpackedSize(&pack, index) == 0) continue;
      PachHandle nested;
      PachOpenEntryAsPack(&nested, &pack, key);
      LoadGridCell(member, &nested, row, column);
      PachRelease(&nested);
      EngineLog().debug(LOGLINE_RECORD_GRID_CELL_HOLDS({}, {}, {}), row, column,
                        member->counts[row * 2 + column]);
    }
  }
  PachRelease(&pack);
  SetThreadHeap(saved);
  return 1;
}

// Allocates on the caller's selected heap and does not free what the cell held, so the caller
// selects the heap and clears the cell first. Everything is copied out of the nested pack, which
// may be released afterwards.
void LoadGridCell(RecordGrid* member, const PachHandle* nested, uint32_t row, uint32_t column) {
  if (member == nullptr || nested == nullptr || row > 1 || column > 1) return;
  const uint32_t cell = row * 2 + column;
  // The nested pack's last entry is not a grid entry.
  const uint32_t n = nested->hasMagic != 0 && nested->count > 0 ? nested->count - 1 : 0;
  member->counts[cell] = 0;
  if (n == 0 || n > UINT32_MAX / sizeof(GridEntry)) return;
  auto* entries = static_cast<GridEntry*>(NewArrayBlock(uint32_t(n * sizeof(GridEntry))));
  if (entries == nullptr) return;
  for (uint32_t k = 0; k < n; ++k) {
    const uint8_t* d = PachEntryData(nested, int32_t(k));
    const ByteView view{d, d != nullptr ? PachEntrySize(nested, int32_t(k)) : 0};
    ByteReader header(view);
    GridEntry& e = entries[k];
    // Header bytes 02 01 2C 01 give 2 records, flag 1 and value 0x012C = 300, so a block of 2 * 68
    // = 136 bytes follows.
    e.recordCount = header.U8();
    e.flag = header.U8();
    e.value = header.LE16();
    // The array is not cleared as a whole, so this null is what an entry without records, or with
    // a failed allocation, keeps for the release.
    e.records = nullptr;
    if (e.recordCount == 0) continue;
    const uint32_t bytes = uint32_t(e.recordCount) * kGridRecordBytes;
    e.records = static_cast<uint8_t*>(NewArrayBlock(bytes));
    if (e.records == nullptr) {
      e.recordCount = 0;
      continue;
    }
    std::memset(e.records, 0, bytes);
    // Records the entry's bytes do not hold stay zero.
    const size_t available = view.size() > kGridEntryHeaderBytes ? view.size() - kGridEntryHeaderBytes : 0;
    if (available != 0)
      CopyBytes(e.records, d + kGridEntryHeaderBytes, available < bytes ? available : bytes);
    // Runs after the copy and over zero-filled records too, where swapping changes nothing.
    for (uint32_t r = 0; r < e.recordCount; ++r) ConvertGridRecord(e.records + r * kGridRecordBytes);
  }
  // The cell gets its array and count together, once all entries are filled; on the early returns
  // the count is 0.
  member->entries[cell] = entries;
  member->counts[cell] = n;
}

void LoadPairKeyRecords(RecordArray* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  DestroyRecordArray(member);
  member->recordBytes = kPairKeyRecordBytes;
  // The division drops a partial record: 30 bytes give 2 records, 24 bytes are copied and 6 left
  // out. Fewer than 12 bytes give a size of 0, so no block and count 0.
  const uint32_t count = size / kPairKeyRecordBytes;
  member->records = CopyMemberBytes(data, count * kPairKeyRecordBytes);
  member->count = member->records != nullptr ? count : 0;
}

void LoadWideRecords(RecordArray* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  DestroyRecordArray(member);
  member->recordBytes = kWideRecordBytes;
  if (data == nullptr || size == 0) return;
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  // A count whose byte size does not fit in 32 bits gets no array.
  const uint32_t count = pack.hasMagic != 0 ? pack.count : 1;  // a magic-less blob is one entry
  if (count != 0 && count <= UINT32_MAX / kWideRecordBytes) {
    const uint32_t saved = GetThreadHeap();
    SetThreadHeap(0);
    auto* records = static_cast<uint8_t*>(NewArrayBlock(count * kWideRecordBytes));
    SetThreadHeap(saved);
    if (records != nullptr) {
      // An entry of the wrong size is skipped below but keeps its zeroed place, so record i still
      // belongs to pack entry i.
      std::memset(records, 0, size_t(count) * kWideRecordBytes);
      for (uint32_t i = 0; i < count; ++i) {
        uint8_t* record = records + size_t(i) * kWideRecordBytes;
        const uint8_t* entry = PachEntryData(&pack, int32_t(i));
        if (entry == nullptr || PachEntrySize(&pack, int32_t(i)) != kWideRecordBytes) continue;
        CopyBytes(record, entry, kWideRecordBytes);
        ConvertWideRecord(record);
      }
      member->records = records;
      member->count = count;
    }
  }
  PachRelease(&pack);
}

// Read at each load only: installing a creator later does not fill a pair that is already loaded.
ResourcePairCreator gResourcePairCreator = nullptr;

void LoadResourcePair(ResourcePair* member, const uint8_t* data, uint32_t size) {
  if (member == nullptr) return;
  ReleaseResourcePair(member);
  ScopedThreadHeap heap(0);
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  // The key doubles as the slot index: key 0 fills first with flag 0, key 1 fills second with flag
  // 1.
  ResourcePairObject** slots[kResourcePairKeys] = {&member->first, &member->second};
  for (uint32_t i = 0; i < kResourcePairKeys; ++i) {
    const int32_t e = PachFindEntry(&pack, i);
    const uint8_t* entry = e != -1 ? PachEntryData(&pack, e) : nullptr;
    const uint32_t entrySize = entry != nullptr ? PachEntrySize(&pack, e) : 0;
    // The creator is called for a missing key as well, with null and size 0. Without a creator
    // both slots keep the null that the release gave them.
    if (gResourcePairCreator != nullptr) *slots[i] = gResourcePairCreator(entry, entrySize, i == 1 ? 1 : 0);
  }
  PachRelease(&pack);
}

void ReleaseResourcePair(ResourcePair* member) {
  if (member == nullptr) return;
  for (ResourcePairObject** held : {&member->first, &member->second}) {
    if (*held != nullptr) DeleteHeapObject(*held, 1);  // each through its deleting destructor
    *held = nullptr;
  }
}

// The record blocks go before the array that holds their pointers. The walk uses heldEntries, not
// count, and sets it to 0 so that a second release finds nothing.
void ReleaseRecordTableSet(RecordTableSet* member) {
  if (member->entries != nullptr) {
    for (uint32_t i = member->heldEntries; i > 0; --i) FreeMemberBlock(member->entries[i - 1].records);
    HeapFree(member->entries, kAllocArray);
  }
  member->entries = nullptr;
  member->heldEntries = 0;
}

void DestroyStageRecordBlock(StageRecordBlock* member) {
  FreeMemberBlock(member->bytes);
  member->size = 0;
}

// The count bounds the walk over a cell's entries, so it must equal the array's length and is
// zeroed only after the records are freed.
void ClearRecordGrid(RecordGrid* member) {
  for (uint32_t cell = 0; cell < kGridCells; ++cell) {
    if (GridEntry* entries = member->entries[cell]) {
      for (uint32_t k = 0; k < member->counts[cell]; ++k) FreeMemberBlock(entries[k].records);
      HeapFree(entries, kAllocArray);
    }
    member->entries[cell] = nullptr;
    member->counts[cell] = 0;
  }
}

// The record size is kept, so the emptied array still knows its layout; each load sets it again.
void DestroyRecordArray(RecordArray* member) {
  FreeMemberBlock(member->records);
  member->count = 0;
}

const uint8_t* FindPairKeyRecord(const RecordArray* member, uint8_t keyA, uint8_t keyB) {
  // Both key bytes are read from each record, so a record size below 2 finds nothing.
  if (member == nullptr || member->records == nullptr || member->recordBytes < 2) return nullptr;
  for (uint32_t i = 0; i < member->count; ++i) {
    const uint8_t* record = member->records + size_t(i) * member->recordBytes;
    if (record[0] == keyA && record[1] == keyB) return record;
  }
  return nullptr;
}

const uint8_t* GetWideRecord(const RecordArray* member, uint32_t index) {
  if (member == nullptr || member->records == nullptr || index >= member->count) return nullptr;
  // Widened before multiplying; index 2 of 132-byte records starts at byte 264.
  return member->records + size_t(index) * member->recordBytes;
}

// The 64 words cover bytes 0 to 127 and the tail bytes 128 to 131, so the whole record is
// converted. A second call would undo the first, so each record is converted exactly once after
// its copy.
void ConvertWideRecord(uint8_t* record) {
  for (uint32_t w = 0; w < kWideRecordHalfWords; ++w) std::swap(record[2 * w], record[2 * w + 1]);
  std::swap(record[kWideRecordTailOffset], record[kWideRecordTailOffset + 3]);
  std::swap(record[kWideRecordTailOffset + 1], record[kWideRecordTailOffset + 2]);
}

// Swaps only the listed offsets, so 34 12 at offset 8 becomes 12 34 while the bytes between the
// fields stay as stored. As above, a second call would undo it.
void ConvertGridRecord(uint8_t* record) {
  for (uint32_t offset : kGridRecordHalfOffsets) std::swap(record[offset], record[offset + 1]);
}

uint32_t GetGridCount(const RecordGrid* member, uint32_t row, uint32_t column) {
  if (member == nullptr || row > 1 || column > 1) return 0;
  return member->counts[row * 2 + column];
}

const GridEntry* GetGridEntry(const RecordGrid* member, uint32_t row, uint32_t column, uint32_t k) {
  // GetGridCount gives 0 for a null member or a bad row or column, so this one test also guards
  // the member access below.
  if (k >= GetGridCount(member, row, column)) return nullptr;
  const GridEntry* entries = member->entries[row * 2 + column];
  return entries != nullptr ? entries + k : nullptr;
}

const GridEntry* FindGridEntryById(const RecordGrid* member, int16_t value, uint32_t row, uint32_t column) {
  const uint32_t count = GetGridCount(member, row, column);
  for (uint32_t k = 0; k < count; ++k) {
    const GridEntry* e = GetGridEntry(member, row, column, k);
    // Compared as signed: a stored 65535 matches -1. With duplicate values the lowest k wins.
    if (e != nullptr && int16_t(e->value) == value) return e;
  }
  return nullptr;
}
