/*
 * Loads a table of fixed-size entries from a pack and answers searches over it, each a linear scan
 * in table order. Entries stay as raw big-endian bytes, which the accessors decode at each read.
 * The list functions hand out pointers into the table, so a list must not be used after the table
 * is reloaded or destroyed. RecordDisplayUpdate turns one list item into its label.
 */
#include "engine/foundation/table_a.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/foundation_data.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table.h"

TableA* gTableA = nullptr;
// Both hooks may stay null: the availability filter then lets no entry through, and the label gets
// no flagged-action text.
uint32_t (*gIsCategoryItemAvailable)(int32_t, int32_t) = nullptr;
uint32_t (*gIsFlaggedAction27xx)(int32_t) = nullptr;

// The accessors decode by byte offset, whatever the byte order of the machine: bytes 01 2C at
// offset 0 give the id 300.
uint16_t TableAEntryId(const TableAEntry& e) { return LoadBE16(e.bytes + 0); }
uint8_t TableAEntryKeyA(const TableAEntry& e) { return e.bytes[2]; }
uint8_t TableAEntryKeyB(const TableAEntry& e) { return e.bytes[3]; }
uint8_t TableAEntryLabelFlag(const TableAEntry& e) { return e.bytes[83]; }
uint16_t TableAEntryCategory(const TableAEntry& e) { return LoadBE16(e.bytes + 94); }
uint16_t TableAEntryLookupKey(const TableAEntry& e) { return LoadBE16(e.bytes + 96); }
uint16_t TableAEntryNameTextId(const TableAEntry& e) { return LoadBE16(e.bytes + 98); }
uint16_t TableAEntryExtraWord(const TableAEntry& e) { return LoadBE16(e.bytes + 100); }
uint8_t TableAEntryListKind(const TableAEntry& e) { return e.bytes[112]; }
int32_t TableAEntryPrice(const TableAEntry& e) { return int32_t(LoadBE32(e.bytes + 108)); }

namespace {

// One id can have several entries that differ in their two keys. The one with both keys 0 is the
// base, and the list and position searches consider only that one.
bool IsBase(const TableAEntry& e) { return TableAEntryKeyA(e) == 0 && TableAEntryKeyB(e) == 0; }

void Append(TableAList* out, const TableAEntry& e) {
  // A full or null list drops the entry without a word, so callers compare the count before and
  // after to see whether it was stored.
  if (!out || out->count >= out->capacity) return;
  out->items[out->count++] = {&e, TableAEntryNameTextId(e), TableAEntryExtraWord(e)};
}

bool HasEntries() { return gTableA && gTableA->entries && gTableA->count > 0; }

const char* Text(uint32_t id) { return gTextTable ? gTextTable->GetText(id) : ""; }

}  // namespace

void CreateTableA() {
  CreateHeapSingleton(gTableA, [](void* memory) { return new (memory) TableA{0, nullptr}; });
}

void DestroyTableA() {
  // The entries are a block of their own, so they are released along with the table object.
  DestroyHeapSingleton(gTableA, [](TableA* table) { HeapDeleteArray(table->entries); });
}

// The entries are allocated on the given heap. An early return, for a missing or too short pack
// entry, leaves the table's earlier entries in place.
void LoadTableA(TableA* table, const uint8_t* blob, uint32_t blobSize, uint32_t heapIndex) {
  ScopedThreadHeap scope(heapIndex);
  PachHandle pack;
  PachOpen(&pack, blob, blobSize, 0);
  // The table is the pack's first entry, whatever its key.
  const int32_t index = 0;
  if (!PachEntryData(&pack, index)) {
    PachRelease(&pack);
    return;
  }
  // The extracted entry is a temporary: from the top of the heap, away from
  // the entries that stay.
  uint32_t fromTop = GetThreadAllocFromTop();
  SetHeapAllocMode(1);
  uint8_t* data = PachExtractEntry(&pack, index);
  // The earlier mode is put back at once, so that the lasting entries array below is allocated the
  // way the caller had chosen.
  SetHeapAllocMode(fromTop);
  ByteView view(data, data ? PachEntryUnpackedSize(&pack, index) : 0);
  if (!data || !view.Has(0, 4)) {
    HeapFree(data, kAllocPlain);
    PachRelease(&pack);
    return;
  }
  uint32_t count = LoadBE32(view.data());
  // The check for four bytes above keeps this subtraction from wrapping. The division drops an
  // incomplete last entry.
  uint32_t present = uint32_t((view.size() - 4) / kTableAEntrySize);
  if (count > present) {
    EngineLog().warn("TableA: {} entries announced, {} present", count, present);
    count = present;
  }
  // A reload replaces the entries it loaded before.
  HeapDeleteArray(table->entries);
  table->entries = count ? HeapNewArray<TableAEntry>(count) : nullptr;
  // The count follows the array: if the allocation fails the table is empty, not a count over a
  // null pointer.
  table->count = table->entries ? count : 0;
  for (uint32_t i = 0; i < table->count; ++i)
    CopyBytes(table->entries[i].bytes, view.data() + 4 + size_t(i) * kTableAEntrySize, kTableAEntrySize);
  HeapFree(data, kAllocPlain);
  PachRelease(&pack);
}

void ReloadTableA(const uint8_t* blob, uint32_t blobSize) {
  if (gTableA) LoadTableA(gTableA, blob, blobSize, 0);
}

void IgnoreDataCallback(const uint8_t*, uint32_t) {}

// Needs an exact match of id and both keys; the destination is written only when 1 is returned.
int32_t CopyTableAEntryIdAB(uint16_t id, uint8_t keyA, uint8_t keyB, TableAEntry* destination) {
  if (!HasEntries()) return 0;
  for (uint32_t i = 0; i < gTableA->count; ++i) {
    const TableAEntry& e = gTableA->entries[i];
    if (TableAEntryId(e) == id && TableAEntryKeyA(e) == keyA && TableAEntryKeyB(e) == keyB) {
      *destination = e;
      return 1;
    }
  }
  return 0;
}

// Ignores the second key, so among several entries with this id and first key the earliest in the
// table wins.
int32_t CopyTableAEntryIdA(uint16_t id, uint8_t keyA, TableAEntry* destination) {
  if (!HasEntries()) return 0;
  for (uint32_t i = 0; i < gTableA->count; ++i) {
    const TableAEntry& e = gTableA->entries[i];
    if (TableAEntryId(e) == id && TableAEntryKeyA(e) == keyA) {
      *destination = e;
      return 1;
    }
  }
  return 0;
}

// Lists the base entries of a category in table order. Kind 1 is left out whatever the flags; bit
// 2 also leaves out kind 2, and bit 1 keeps only what the availability hook accepts. Flags of 3
// apply both filters.
int32_t ForEachTableAEntry(TableAList* out, uint32_t, uint16_t category, uint32_t flags) {
  if (!HasEntries()) return 0;
  int32_t appended = 0;
  for (uint32_t i = 0; i < gTableA->count; ++i) {
    const TableAEntry& e = gTableA->entries[i];
    if (!IsBase(e) || TableAEntryCategory(e) != category) continue;
    uint8_t kind = TableAEntryListKind(e);
    if (kind == 1) continue;
    if ((flags & 2) && kind == 2) continue;
    if ((flags & 1) && !(gIsCategoryItemAvailable && gIsCategoryItemAvailable(category, TableAEntryId(e))))
      continue;
    uint32_t before = out ? out->count : 0;
    Append(out, e);
    // The result counts entries really stored: with room for 2 and 5 matches it is 2, and with a
    // null list it is 0.
    if (out && out->count > before) ++appended;
  }
  return appended;
}

int32_t CollectTableAEntriesById(TableAList* out, const uint16_t* ids, uint32_t idCount) {
  if (!HasEntries() || !ids) return 0;
  int32_t appended = 0;
  // The output follows the order of the ids, not of the table. An id without a base entry is
  // skipped, and an id given twice is appended twice.
  for (uint32_t k = 0; k < idCount; ++k) {
    for (uint32_t i = 0; i < gTableA->count; ++i) {
      const TableAEntry& e = gTableA->entries[i];
      if (IsBase(e) && TableAEntryId(e) == ids[k]) {
        uint32_t before = out ? out->count : 0;
        Append(out, e);
        if (out && out->count > before) ++appended;
        break;
      }
    }
  }
  return appended;
}

// Counts base entries of each list kind, so the position can differ from the place in a
// ForEachTableAEntry list. With ids 10, 11 and 12 in a category and 11 of kind 1, id 12 has
// position 2 here but place 1 in that list.
int32_t TableAIndexInCategory(uint16_t category, uint16_t id) {
  if (!HasEntries()) return -1;
  int32_t position = 0;
  for (uint32_t i = 0; i < gTableA->count; ++i) {
    const TableAEntry& e = gTableA->entries[i];
    if (!IsBase(e) || TableAEntryCategory(e) != category) continue;
    if (TableAEntryId(e) == id) return position;
    ++position;
  }
  return -1;
}

// Answers the id of the first base entry that matches; 0 means none was found.
uint16_t FindTableAIdByLookupKey(uint16_t category, uint16_t lookupKey) {
  if (!HasEntries()) return 0;
  for (uint32_t i = 0; i < gTableA->count; ++i) {
    const TableAEntry& e = gTableA->entries[i];
    if (IsBase(e) && TableAEntryCategory(e) == category && TableAEntryLookupKey(e) == lookupKey)
      return TableAEntryId(e);
  }
  return 0;
}

void RecordDisplayUpdate(const TableAListItem* item, char* destination, uint32_t size) {
  if (!destination || !item || !item->entry) return;
  const TableAEntry& e = *item->entry;
  FormatString(destination, size, kTableALabelFormat, Text(TableAEntryNameTextId(e)));
  // Both additions can apply to one label. The flagged-action text is added first, so the
  // label-flag text is then combined with that result.
  if (gIsFlaggedAction27xx && gIsFlaggedAction27xx(TableAEntryId(e)))
    FormatString(destination, size, kTableAAppendFormat, Text(kTableAFlaggedActionTextId), destination);
  if (TableAEntryLabelFlag(e))
    FormatString(destination, size, kTableAAppendFormat, Text(kTableALabelFlagTextId), destination);
}
