/*
 * Rebuilds a slot table's record block from pack data. LoadSlotTablePacks empties the table and
 * feeds the entries of an outer pack one by one to AppendSlotTablePack, which counts old and new
 * records, moves the old ones through a scratch copy and lays out a fresh block cell by cell. The
 * cells only borrow places in that block, so a completed append makes record pointers taken
 * earlier stale.
 */
#include "engine/slots/slot_pack.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"

namespace {

inline constexpr uint32_t kScratchHeap = 47;
inline constexpr uint32_t kRecordHeap = 0;

// The records an entry adds: its header count limited to the records its
// bytes hold (a count beyond them, or negative, is not trusted).
int32_t UsableRecordCount(const PachHandle* pack, int32_t row, int32_t slot, const uint8_t** records) {
  uint32_t key = uint16_t(row * kSlotPackKeyStride + slot);
  int32_t index = PachFindEntry(pack, key);
  if (index < 0) return 0;
  const uint8_t* data = PachEntryData(pack, index);
  uint32_t size = PachEntrySize(pack, index);
  if (!data || size < 8 || (size - 8) % kSlotItemRecordSize != 0) return 0;
  int32_t n = int32_t(LoadLE32(data + 4));
  // Eight header bytes come before the records: a 596-byte entry holds (596 - 8) / 196 = 3, so a
  // header count of 5 gives 3 and -1 gives 0.
  int32_t fits = int32_t((size - 8) / kSlotItemRecordSize);
  if (n < 0) n = 0;
  if (n > fits) n = fits;
  *records = data + 8;
  return n;
}

SlotCell* Cell(SlotTable* t, int32_t row, int32_t slot) { return &t->cells[row * kSlotsPerRow + slot]; }

}  // namespace

void ReleaseSlotTableRecords(SlotTable* table) {
  ClearSlotTableRows(table);
  // Clearing the rows leaves the records pointers alone, so the block can still be found here.
  // Another cell's pointer could lie in the middle of the block and must not be freed.
  SlotItemRecord* block = Cell(table, 0, 1)->records;
  if (block) HeapFree(block, kAllocArray);
  for (SlotCell& cell : table->cells) cell.records = nullptr;
}

void AppendSlotTablePack(SlotTable* table, const uint8_t* data, uint32_t size) {
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  uint64_t oldCount = 0;
  for (int32_t row = 0; row < kSlotRows; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) oldCount += uint32_t(Cell(table, row, slot)->count);
  if (!pack.hasMagic || pack.count != kSlotPackEntryCount) {
    PachRelease(&pack);
    return;
  }
  // The sum is 64-bit so that the size test below sees the true product; at 196 bytes a record,
  // 10,956,549 records still pass.
  uint64_t newCount = oldCount;
  for (int32_t row = 0; row < kSlotRows; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) {
      // This pass only counts; the filling loop calls the same function, so both agree on how many
      // records the block must hold.
      const uint8_t* records = nullptr;
      newCount += uint32_t(UsableRecordCount(&pack, row, slot, &records));
    }
  uint64_t newBytes = newCount * kSlotItemRecordSize;
  if (newCount == 0 || newBytes > 0x7FFFFFFFu) {
    PachRelease(&pack);
    return;
  }
  uint64_t oldBytes = oldCount * kSlotItemRecordSize;

  SlotItemRecord* scratch = nullptr;
  if (oldBytes > 0) {
    ScopedThreadHeap scope(kScratchHeap);
    SetHeapAllocMode(1);
    scratch = static_cast<SlotItemRecord*>(NewArrayBlock(uint32_t(oldBytes)));
    SlotItemRecord* old = Cell(table, 0, 1)->records;
    if (!scratch) {
      // Without room for the copy the table keeps what it has.
      PachRelease(&pack);
      return;
    }
    if (old) {
      std::memcpy(scratch, old, size_t(oldBytes));
      // Freed before the larger block is requested, so the record heap need not hold both at once.
      HeapFree(old, kAllocArray);
    }
  }
  SlotItemRecord* block;
  {
    ScopedThreadHeap scope(kRecordHeap);
    block = static_cast<SlotItemRecord*>(NewArrayBlock(uint32_t(newBytes)));
    if (block) FillBytes(block, 0, size_t(newBytes));
  }
  if (!block) {
    // The old records are gone with their block: leave the table empty.
    if (scratch) HeapFree(scratch, kAllocArray);
    for (SlotCell& cell : table->cells) {
      cell.count = 0;
      cell.records = nullptr;
    }
    PachRelease(&pack);
    return;
  }
  SlotItemRecord* src = scratch;
  SlotItemRecord* dst = block;
  for (int32_t row = 0; row < kSlotRows; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) {
      SlotCell* cell = Cell(table, row, slot);
      // An empty cell gets a pointer too. If cell (0, 1) keeps 2 records and gains 3, dst has
      // moved by 5 and cell (0, 2) starts at record 5.
      cell->records = dst;
      if (cell->count > 0) {
        // The pointers step by SlotItemRecord while the sizes count 196 bytes, so the struct must
        // stay exactly that large.
        std::memcpy(dst, src, size_t(cell->count) * kSlotItemRecordSize);
        dst += cell->count;
        src += cell->count;
      }
      const uint8_t* records = nullptr;
      int32_t n = UsableRecordCount(&pack, row, slot, &records);
      for (int32_t i = 0; i < n; ++i)
        ReadSlotItemRecord(ByteView(records + size_t(i) * kSlotItemRecordSize, kSlotItemRecordSize), dst++);
      // Raised only now, because the copy above needs the old count.
      cell->count += n;
    }
  if (scratch) HeapFree(scratch, kAllocArray);
  PachRelease(&pack);
}

void LoadSlotTablePacks(SlotTable* table, const uint8_t* data, uint32_t size) {
  if (!table) return;
  ReleaseSlotTableRecords(table);
  if (!data) return;
  PachHandle outer;
  PachOpen(&outer, data, size, 0);
  if (outer.hasMagic) {
    for (uint32_t i = 0; i < outer.count; ++i) {
      const uint8_t* entry = PachEntryData(&outer, int32_t(i));
      if (entry) AppendSlotTablePack(table, entry, PachEntrySize(&outer, int32_t(i)));
    }
  }
  PachRelease(&outer);
}

void LoadSlotItemTable(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables) LoadSlotTablePacks(&gSlotDataTables->itemTable, data, size);
}
