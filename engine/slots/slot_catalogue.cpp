/*
 * Builds the single slot catalogue from a pack of packs and answers look-ups by row, slot and item
 * id. LoadSlotCatalogue creates the object when needed, LoadCatalogueBlob empties the cells and
 * walks the outer pack, LoadCataloguePack finds cell entries by key, and the merge functions
 * append their records. The look-ups turn an id into an index in the item cell and use the same
 * index in the extra cell and the slot table, so the three lists must stay parallel. Look-ups
 * without a slot argument use the listing's slot, which BuildCatalogueListing sets.
 */
#include "engine/slots/slot_catalogue.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"

SlotCatalogue* gSlotCatalogue = nullptr;

namespace {

// Count, HeaderA and HeaderB take two bytes each, HeaderC and HeaderD one each; the items start at
// byte 8.
constexpr uint32_t kCellHeaderSize = 8;
constexpr uint32_t kExtraHeaderSize = 4;
constexpr uint32_t kMaxCellCount = 0xFFFF;

// The catalogue's memory lives on heap 0.
constexpr uint32_t kCatalogueHeap = 0;

// Answers -1 for a row or slot outside the table, which the cell getters turn into null. With
// eleven slots per row, row 1, slot 3 is cell 14.
int32_t CellIndex(int32_t row, int32_t slot) {
  if (row < 0 || row >= kSlotRows || slot < 0 || slot >= kSlotsPerRow) return -1;
  return row * kSlotsPerRow + slot;
}

const CatalogueCell* CellOf(const SlotCatalogue* c, int32_t row, int32_t slot) {
  const int32_t n = CellIndex(row, slot);
  return c && n >= 0 ? &c->Cells[n] : nullptr;
}

const CatalogueExtraCell* ExtraCellOf(const SlotCatalogue* c, int32_t row, int32_t slot) {
  const int32_t n = CellIndex(row, slot);
  return c && n >= 0 ? &c->ExtraCells[n] : nullptr;
}

// Valid only once SwapCatalogueItem has converted the item, because the id is read as big-endian.
uint16_t ItemIdOf(const uint8_t* item) { return LoadBE16(item + CatalogueItemLayout::kItemId); }

// The answer 0 means either the first item or no match; CellHasId tells the two apart. An id of -1
// compares as 4294967295, which no 16-bit item id equals.
int32_t IndexInCell(const CatalogueCell* cell, int32_t id) {
  if (!cell || !cell->Items) return 0;
  for (uint32_t k = 0; k < cell->Count; ++k)
    if (uint32_t(ItemIdOf(cell->Items + k * CatalogueItemLayout::kSize)) == uint32_t(id)) return int32_t(k);
  return 0;
}

// A reset listing has slot 0, so with nothing listed the look-ups that rely on this read slot 0.
int32_t ListedSlot(const SlotCatalogue* c) { return c ? int32_t(c->Listing.Slot) : 0; }

// The index comes from the item cell, not from the extra records, which are not searched by id. An
// id the item cell lacks gives index 0 and so the first extra record, if there is one.
const uint8_t* ExtraRecord(const SlotCatalogue* c, int32_t row, int32_t slot, int32_t id) {
  const CatalogueExtraCell* extra = ExtraCellOf(c, row, slot);
  if (!extra || !extra->Records) return nullptr;
  const uint32_t k = uint32_t(IndexInCell(CellOf(c, row, slot), id));
  // The extra list may be shorter than the item list: no record k is none.
  if (k >= extra->Count) return nullptr;
  return extra->Records + k * CatalogueExtraLayout::kSize;
}

// Needs the published tables object as well as the catalogue. The range test comes before
// SlotCellAddress so that only a row and slot inside the table reach it, and k is checked against
// the slot table's own count, which may differ from the catalogue's.
const SlotItemRecord* SlotTableRecord(const SlotCatalogue* c, int32_t row, int32_t slot, int32_t id) {
  if (!c || !gSlotDataTables || CellIndex(row, slot) < 0) return nullptr;
  const SlotCell* cell = SlotCellAddress(&gSlotDataTables->itemTable, row, slot);
  const int32_t k = IndexInCell(CellOf(c, row, slot), id);
  if (!cell || !cell->records || k >= cell->count) return nullptr;
  return &cell->records[k];
}

// Row 2 lies outside the table, so a reset listing never matches a request for a real cell. Tag is
// left alone; InitSlotCatalogue sets it separately.
void ResetListing(CatalogueListing* listing) {
  listing->Slot = 0;
  listing->Row = kCatalogueNoListingRow;
  listing->Mode = 0;
  listing->ListCount = 0;
  std::memset(listing->List, 0, sizeof(listing->List));
}

// Nulling the pointer along with the count lets a later merge start a fresh array and keeps a
// second call from freeing the block twice.
void EmptyCell(CatalogueCell* cell) {
  cell->Count = 0;
  cell->HeaderA = cell->HeaderB = 0;
  cell->HeaderC = cell->HeaderD = 0;
  if (cell->Items) HeapFree(cell->Items, kAllocArray);
  cell->Items = nullptr;
}

void EmptyExtraCell(CatalogueExtraCell* cell) {
  cell->Count = 0;
  cell->HeaderA = 0;
  if (cell->Records) HeapFree(cell->Records, kAllocArray);
  cell->Records = nullptr;
}

// Appends n records of recordSize bytes to an array of old records: a new
// array holds both, then the old one goes. Null when it cannot be had (the
// old array is untouched then).
uint8_t* GrowArray(uint8_t* old, uint32_t oldCount, const uint8_t* added, uint32_t n, uint32_t recordSize) {
  // The size fits 32 bits because MergeCellRecords caps the total first: 65,535 items of 60 bytes
  // are 3,932,100 bytes.
  auto* grown = static_cast<uint8_t*>(NewArrayBlock((oldCount + n) * recordSize));
  if (!grown) return nullptr;
  if (old && oldCount) std::memcpy(grown, old, size_t(oldCount) * recordSize);
  if (n) std::memcpy(grown + size_t(oldCount) * recordSize, added, size_t(n) * recordSize);
  if (old) HeapFree(old, kAllocArray);
  return grown;
}

// How many records an entry really holds, and whether the cell may take them.
uint32_t RecordsPresent(uint32_t announced, uint32_t size, uint32_t header, uint32_t recordSize) {
  // The division drops a partial last record: 200 bytes with an 8-byte header and 60-byte records
  // hold 3, so an announced 5 becomes 3. The size test keeps the unsigned subtraction from
  // wrapping.
  const uint32_t present = size > header ? (size - header) / recordSize : 0;
  if (announced > present) {
    EngineLog().warn("slot catalogue: an entry announces {} records but holds {}", announced, present);
    return present;
  }
  return announced;
}

// How a kind of cell is named in what the merge logs.
struct CellWords {
  const char* cell;     // "a cell"
  const char* records;  // "items", as in "a cell of 4 items"
  const char* room;     // "items", as in "no room for 6 items"
};

// Adds the records an entry (its count in its first two bytes, the records
// after its header) holds to a cell's array and count. False where the cell
// cannot take them: it keeps what it had. p is the entry past its count.
bool MergeCellRecords(uint8_t** array, uint16_t* count, const uint8_t** p, const uint8_t* data, uint32_t size,
                      uint32_t header, uint32_t recordSize, const CellWords& words) {
  uint16_t announced = 0;
  *p = ReadU16LE(&announced, data);
  const uint32_t n = RecordsPresent(announced, size, header, recordSize);
  const uint32_t old = *count;
  // The count is 16 bits: a cell that would pass it takes nothing of the entry.
  if (old + n > kMaxCellCount) {
    EngineLog().warn("slot catalogue: {} of {} {} cannot take {} more", words.cell, old, words.records, n);
    return false;
  }
  // An entry without records still counts as merged, so the caller goes on to store its header
  // values.
  if (n == 0) return true;
  uint8_t* grown = GrowArray(*array, old, data + header, n, recordSize);
  // Array and count are written only after this test, so a failed allocation leaves them in
  // agreement.
  if (!grown) {
    EngineLog().warn("slot catalogue: no room for {} {}; the cell keeps its {}", old + n, words.room, old);
    return false;
  }
  *array = grown;
  *count = uint16_t(old + n);
  return true;
}

}  // namespace

void LoadSlotCatalogue(const uint8_t* blob, uint32_t size) {
  // Set before the creation so that the catalogue object itself is also allocated on heap 0.
  ScopedThreadHeap heap(kCatalogueHeap);
  if (!gSlotCatalogue) CreateSlotCatalogue();
  // Tested again because creation can fail and leave the global null.
  if (gSlotCatalogue) LoadCatalogueBlob(gSlotCatalogue, blob, size);
}

// Meant for a null global: the pointer is overwritten without releasing a catalogue it may hold.
void CreateSlotCatalogue() {
  void* memory = AllocHeapBlock(uint32_t(sizeof(SlotCatalogue)), kAllocObject);
  if (!memory) {
    gSlotCatalogue = nullptr;
    return;
  }
  auto* cat = static_cast<SlotCatalogue*>(memory);
  InitSlotCatalogue(cat);
  gSlotCatalogue = cat;
}

// Treats the object as raw memory: pointers are overwritten, not freed, so a catalogue that holds
// arrays has to go through ReleaseSlotCatalogue first.
void InitSlotCatalogue(SlotCatalogue* cat) {
  if (!cat) return;
  cat->Loaded = 0;
  cat->AuxBlock = nullptr;
  for (CatalogueCell& cell : cat->Cells) cell = CatalogueCell{0, 0, 0, 0, 0, nullptr};
  for (CatalogueExtraCell& cell : cat->ExtraCells) cell = CatalogueExtraCell{0, 0, nullptr};
  ResetListing(&cat->Listing);
  cat->Listing.Tag = 0;
  std::memset(cat->Block, 0, sizeof(cat->Block));
}

void LoadCatalogueBlob(SlotCatalogue* cat, const uint8_t* blob, uint32_t size) {
  if (!cat) return;
  // Emptied once, before the loop: a new blob replaces the old contents, while several packs
  // within one blob add to the same cells in entry order.
  for (CatalogueCell& cell : cat->Cells) EmptyCell(&cell);
  for (CatalogueExtraCell& cell : cat->ExtraCells) EmptyExtraCell(&cell);
  PachHandle handle;
  PachOpen(&handle, blob, size, 0);
  // With neither the magic nor a blob there are no entries, and Loaded still becomes 1 over empty
  // cells.
  const int32_t entries = handle.hasMagic ? int32_t(handle.count) : (blob ? 1 : 0);
  for (int32_t k = 0; k < entries; ++k)
    LoadCataloguePack(cat, PachEntryData(&handle, k), PachEntrySize(&handle, k));
  cat->Loaded = 1;
  PachRelease(&handle);
}

void LoadCataloguePack(SlotCatalogue* cat, const uint8_t* data, uint32_t size) {
  if (!cat || !data) return;
  ScopedThreadHeap heap(kCatalogueHeap);
  PachHandle handle;
  PachOpen(&handle, data, size, 0);
  for (int32_t row = 0; row < kSlotRows; ++row) {
    for (int32_t slot = 0; slot < kSlotsPerRow; ++slot) {
      // The slot is added last, so the eleven cells of a row have consecutive keys. The extra
      // cells follow the same scheme from their own base.
      const uint32_t key = uint32_t(row * kCatalogueRowStride + kCatalogueCellKeyBase + slot);
      const int32_t index = PachFindEntry(&handle, key);
      // A pack need not hold every cell; an absent key leaves that cell with what earlier packs
      // gave it.
      if (index < 0) continue;
      if (const uint8_t* entry = PachEntryData(&handle, index))
        MergeCatalogueCell(&cat->Cells[CellIndex(row, slot)], entry, PachEntrySize(&handle, index));
    }
    for (int32_t slot = 0; slot < kSlotsPerRow; ++slot) {
      const uint32_t key = uint32_t(row * kCatalogueRowStride + kCatalogueExtraKeyBase + slot);
      const int32_t index = PachFindEntry(&handle, key);
      if (index < 0) continue;
      if (const uint8_t* entry = PachEntryData(&handle, index))
        MergeCatalogueExtraCell(&cat->ExtraCells[CellIndex(row, slot)], entry, PachEntrySize(&handle, index));
    }
  }
  // Unlike the cells, the block does not accumulate: each pack that has one replaces the whole
  // block.
  const int32_t block = PachFindEntry(&handle, kCatalogueBlockKey);
  if (block >= 0) {
    if (const uint8_t* entry = PachEntryData(&handle, block))
      LoadCatalogueBlock(cat->Block, entry, PachEntrySize(&handle, block));
  }
  PachRelease(&handle);
}

// The bytes 34 12 store 0x1234. Answering the advanced pointer lets header fields be read one
// after another.
const uint8_t* ReadU16LE(uint16_t* field, const uint8_t* data) {
  *field = LoadLE16(data);
  return data + 2;
}

void MergeCatalogueCell(CatalogueCell* cell, const uint8_t* data, uint32_t size) {
  if (!cell || !data || size < kCellHeaderSize) return;
  ScopedThreadHeap heap(kCatalogueHeap);
  // Taken before the merge raises Count. Only the items from this index on are still
  // little-endian; swapping an earlier one again would undo its conversion.
  const uint32_t old = cell->Count;
  const uint8_t* p = nullptr;
  if (!MergeCellRecords(&cell->Items, &cell->Count, &p, data, size, kCellHeaderSize,
                        CatalogueItemLayout::kSize, {"a cell", "items", "items"}))
    return;
  for (uint32_t k = old; k < cell->Count; ++k)
    SwapCatalogueItem(cell->Items + k * CatalogueItemLayout::kSize);
  // Here p stands at byte 2, just past the count, so these reads cover bytes 2 to 7. They run only
  // after a successful merge, and the latest entry's values replace the earlier ones.
  p = ReadU16LE(&cell->HeaderA, p);
  p = ReadU16LE(&cell->HeaderB, p);
  cell->HeaderC = p[0];
  cell->HeaderD = p[1];
}

// Works like MergeCatalogueCell but without a conversion step, so the records stay in file order.
// The 4-byte header is the count followed by HeaderA.
void MergeCatalogueExtraCell(CatalogueExtraCell* cell, const uint8_t* data, uint32_t size) {
  if (!cell || !data || size < kExtraHeaderSize) return;
  ScopedThreadHeap heap(kCatalogueHeap);
  const uint8_t* p = nullptr;
  if (!MergeCellRecords(&cell->Records, &cell->Count, &p, data, size, kExtraHeaderSize,
                        CatalogueExtraLayout::kSize, {"an extra cell", "records", "extra records"}))
    return;
  ReadU16LE(&cell->HeaderA, p);
}

// Converts in place by reversing each field's bytes, so it must run exactly once per item; a
// second run restores the file's order.
void SwapCatalogueItem(uint8_t* item) {
  if (!item) return;
  auto swap16 = [&](size_t off) { StoreBE16(item + off, LoadLE16(item + off)); };
  auto swap32 = [&](size_t off) { StoreBE32(item + off, LoadLE32(item + off)); };
  // The extra step covers the id itself: eight halfwords, at offsets 12, 14 and so on up to 26.
  for (size_t i = 0; i < CatalogueItemLayout::kWords14Count + 1; ++i)
    swap16(CatalogueItemLayout::kItemId + 2 * i);
  for (size_t i = 0; i < CatalogueItemLayout::kWords46Count; ++i)
    swap16(CatalogueItemLayout::kThreeHalfwords + 2 * i);
  swap32(CatalogueItemLayout::kNameTextId);
  swap32(CatalogueItemLayout::kHmclTarget);
}

void LoadCatalogueBlock(uint8_t* block, const uint8_t* data, uint32_t size) {
  if (!block || !data) return;
  // Cleared first so that a short entry leaves zeros rather than words of an earlier load.
  std::memset(block, 0, 4 * kCatalogueBlockWords);
  // Only whole words count: 10 bytes give 2 words, and anything past 240 bytes is ignored.
  const uint32_t words = size / 4 < kCatalogueBlockWords ? size / 4 : kCatalogueBlockWords;
  for (uint32_t w = 0; w < words; ++w) {
    // Word 15 has c = 2 and b = 3, so it goes to row 1, column 12, which is byte 128 of the block.
    const uint32_t c = w / 6, b = w % 6;
    const uint32_t row = b / 2, column = (b % 2) * 10 + c;
    std::memcpy(block + 4 * (row * kCatalogueBlockRowWords + column), data + 4 * w, 4);
  }
}

// Frees what the catalogue owns but not the object itself. The pointers end up null, so a repeated
// call finds nothing to free.
void ReleaseSlotCatalogue(SlotCatalogue* cat) {
  if (!cat) return;
  if (cat->AuxBlock) HeapFree(cat->AuxBlock, kAllocPlain);
  cat->AuxBlock = nullptr;
  ResetListing(&cat->Listing);
  for (int32_t n = kSlotCells - 1; n >= 0; --n) EmptyExtraCell(&cat->ExtraCells[n]);
  for (int32_t n = kSlotCells - 1; n >= 0; --n) EmptyCell(&cat->Cells[n]);
}

void DestroySlotCatalogueSingleton() {
  if (SlotCatalogue* cat = gSlotCatalogue) {
    // The arrays go first, while the object that holds their pointers still exists.
    ReleaseSlotCatalogue(cat);
    HeapFree(cat, kAllocObject);
  }
  gSlotCatalogue = nullptr;
}

// An unknown id yields the first item, so a non-null answer does not prove that the id is present;
// CellHasId does.
const uint8_t* FindCatalogueItemInCell(const CatalogueCell* cell, int32_t id) {
  if (!cell || !cell->Items || cell->Count == 0) return nullptr;
  return cell->Items + size_t(IndexInCell(cell, id)) * CatalogueItemLayout::kSize;
}

int32_t CellHasId(const CatalogueCell* cell, int32_t id) {
  if (!cell || !cell->Items) return 0;
  for (uint32_t k = 0; k < cell->Count; ++k)
    if (uint32_t(ItemIdOf(cell->Items + k * CatalogueItemLayout::kSize)) == uint32_t(id)) return 1;
  return 0;
}

const uint8_t* FindRecord12ByIndex(const SlotCatalogue* catalogue, int32_t row, int32_t id) {
  return FindCatalogueItemInCell(CellOf(catalogue, row, ListedSlot(catalogue)), id);
}

const uint8_t* FindRecord12At(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id) {
  return FindCatalogueItemInCell(CellOf(catalogue, row, slot), id);
}

int32_t FindRecord12Index(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id) {
  return IndexInCell(CellOf(catalogue, row, slot), id);
}

int32_t CatalogueCellHasId(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id) {
  return CellHasId(CellOf(catalogue, row, slot), id);
}

uint32_t GetCatalogueItemId(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t k) {
  const CatalogueCell* cell = CellOf(catalogue, row, slot);
  // The sign test comes before the cast, which would turn a negative k into a large index.
  if (!cell || !cell->Items || k < 0 || uint32_t(k) >= cell->Count) return 0;
  return ItemIdOf(cell->Items + size_t(k) * CatalogueItemLayout::kSize);
}

uint32_t GetCatalogueCellCount(const SlotCatalogue* catalogue, int32_t row, int32_t slot) {
  const CatalogueCell* cell = CellOf(catalogue, row, slot);
  return cell && cell->Items ? cell->Count : 0;
}

// Reads the count of the extra cell, which can differ from the item count of the same row and
// slot.
uint32_t GetU16AtA(const SlotCatalogue* catalogue, int32_t row, int32_t slot) {
  const CatalogueExtraCell* cell = ExtraCellOf(catalogue, row, slot);
  return cell ? cell->Count : 0;
}

// Reads big-endian, so the item must come from a merged cell and not straight from the file.
uint32_t CatalogueItemNameTextId(const uint8_t* item) {
  return item ? LoadBE32(item + CatalogueItemLayout::kNameTextId) : 0;
}

const uint8_t* FindCatalogueExtra(const SlotCatalogue* catalogue, int32_t row, int32_t id) {
  return ExtraRecord(catalogue, row, ListedSlot(catalogue), id);
}

const uint8_t* FindCatalogueExtraAt(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id) {
  return ExtraRecord(catalogue, row, slot, id);
}

// The id is resolved in the catalogue's cell first; the resulting index then selects the record in
// the slot table.
const SlotItemRecord* FindSlotTableRecord(const SlotCatalogue* catalogue, int32_t row, int32_t id) {
  return SlotTableRecord(catalogue, row, ListedSlot(catalogue), id);
}

const SlotItemRecord* FindSlotItemAt(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id) {
  return SlotTableRecord(catalogue, row, slot, id);
}

void BuildCatalogueListing(SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t mode, int32_t tag) {
  if (!catalogue) return;
  CatalogueListing& l = catalogue->Listing;
  // The key alone decides whether the list is rebuilt; the cell's contents are not compared.
  if (l.Row == uint32_t(row) && l.Slot == uint32_t(slot) && l.Mode == uint32_t(mode) &&
      l.Tag == uint32_t(tag))
    return;
  // Reset before the cell is checked, so a missing or empty cell leaves an empty listing at slot 0
  // with the previous tag.
  ResetListing(&l);
  const CatalogueCell* cell = CellOf(catalogue, row, slot);
  if (!cell || cell->Count == 0 || !cell->Items) return;
  l.Row = uint32_t(row);
  l.Slot = uint32_t(slot);
  l.Mode = uint32_t(mode);
  l.Tag = uint32_t(tag);
  for (uint32_t k = 0; k < cell->Count; ++k) {
    const uint8_t* item = cell->Items + k * CatalogueItemLayout::kSize;
    if (mode != kCatalogueListAllMode &&
        item[CatalogueItemLayout::kHidden] == CatalogueItemLayout::kHiddenMark)
      continue;
    // The list holds 768 entries: a longer cell lists its first 768.
    if (l.ListCount == kCatalogueListingCapacity) break;
    // The index stored is the position in the cell, not in the list: if item 0 is hidden and
    // skipped, list entry 0 holds index 1.
    l.List[l.ListCount++] = {k, ItemIdOf(item)};
  }
}

uint32_t GetCatalogueListCount(const SlotCatalogue* catalogue) {
  return catalogue ? catalogue->Listing.ListCount : 0;
}

// Here n is a position in the listing, which differs from the cell index once a hidden item has
// been skipped.
uint32_t GetEntryAtA(const SlotCatalogue* catalogue, uint32_t n) {
  if (!catalogue || catalogue->Listing.ListCount == 0 || n >= catalogue->Listing.ListCount) return 0;
  return catalogue->Listing.List[n].itemId;
}

// Does no range check: the caller keeps row within 0..2 and column within 0..19. Row 1, column 12
// is byte 128.
uint8_t* AdvanceWords(uint8_t* base, int32_t row, int32_t column) {
  return base + 4 * (int32_t(kCatalogueBlockRowWords) * row + column);
}

// Stored bytes 1, 2, 3, 4 come out as 2, 3, 4, 1. Going byte by byte makes the result independent
// of the machine's byte order.
void UnpackBlockWord(const uint8_t* base, int32_t row, int32_t column, uint32_t out[4]) {
  const uint8_t* w = base + 4 * (int32_t(kCatalogueBlockRowWords) * row + column);
  out[0] = w[1];
  out[1] = w[2];
  out[2] = w[3];
  out[3] = w[0];
}
