// The slot catalogue: the game's table of selectable items, two rows of
// eleven slots. Each of the 22 cells holds a list of 60-byte catalogue items
// keyed by a 16-bit item id, a parallel list of 40-byte extra records and a
// few header values; the catalogue also carries a block of 60 words that the
// front-end screens read as three rows of twenty, and a cached listing of
// one cell. There is one catalogue in the program (gSlotCatalogue, also the
// game-state object the title's shutdown releases); the game state answers
// it through GetStateGlobalA while its singleton is ready.
//
// The catalogue data is a pack of packs (LoadSlotCatalogue below). Its items
// are kept as big-endian byte images (CatalogueItemLayout): the loader
// converts the file's little-endian fields as it copies them. Extra records
// and block words are kept as the bytes of the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_image.h"
#include "engine/slots/slot_types.h"

struct CatalogueItemLayout {
  static constexpr size_t kSize = 60;
  static constexpr size_t kLeadBytes = 0;        // 12 bytes, kept as stored
  static constexpr size_t kItemId = 12;          // u16, the key of all look-ups
  static constexpr size_t kSevenHalfwords = 14;  // seven u16
  static constexpr size_t kWords14Count = 7;
  static constexpr size_t kPartFlag = 41;        // byte: the item shows an extra part
  static constexpr size_t kGroupFlag = 42;       // byte: 0 makes a replaced entry's code group go
  static constexpr size_t kHidden = 43;          // byte: 1 hides the item from listings other than mode 2
  static constexpr size_t kTailBlock = 44;       // the item's tail values (u8, u8, u16, u16, u16)
  static constexpr size_t kThreeHalfwords = 46;  // three u16
  static constexpr size_t kWords46Count = 3;
  static constexpr size_t kNameTextId = 52;     // u32: the text id of the item's name
  static constexpr size_t kHmclTarget = 56;     // u32: the caption text id the item lists show
  static constexpr size_t kSlotBlockSize = 40;  // the leading bytes an item record copies
  static constexpr uint8_t kHiddenMark = 1;
};
using CatalogueItemRef = RecordRef<CatalogueItemLayout::kSize>;

struct CatalogueExtraLayout {
  static constexpr size_t kSize = 40;
  static constexpr size_t kPartNumbers = 2;  // 4 x u8: the item's 1-based part numbers (0: none)
  // Of a skinned item (row 0): bit k flattens its skin's base range k, bit 4
  // the indices after the last range, instead of tinting them.
  static constexpr size_t kRecolourMethods = 7;
  // Bit 5 of the same byte: the item's parts on a fighter in a match shift
  // hue, saturation and value by its colour instead of taking it.
  static constexpr uint8_t kRecolourShiftBit = 0x20;
  // Of a skin layer's item (row 1): how the layer combines with the skin's
  // base, kLayerRuleMultiply or kLayerRuleReplace; any other value skips it.
  static constexpr size_t kLayerRule = 1;
  static constexpr uint8_t kLayerRuleMultiply = 1;
  static constexpr uint8_t kLayerRuleReplace = 2;
};

struct CatalogueCell {
  uint16_t Count;  // number of items
  uint16_t HeaderA;
  uint16_t HeaderB;
  uint8_t HeaderC;
  uint8_t HeaderD;
  uint8_t* Items;  // Count x 60 bytes (an array block, kind 2), or null
};

struct CatalogueExtraCell {
  uint16_t Count;
  uint16_t HeaderA;
  uint8_t* Records;  // Count x 40 bytes (an array block, kind 2), or null
};

struct CatalogueListingEntry {
  uint32_t itemIndex;  // index of the item in its cell
  uint32_t itemId;
};

inline constexpr uint32_t kCatalogueListingCapacity = 768;
inline constexpr uint32_t kCatalogueNoListingRow = 2;
// The listing mode that lists hidden items too.
inline constexpr int32_t kCatalogueListAllMode = 2;

struct CatalogueListing {
  uint32_t Row;  // kCatalogueNoListingRow: no listing
  uint32_t Slot;
  uint32_t Mode;
  uint32_t Tag;
  uint32_t ListCount;
  CatalogueListingEntry List[kCatalogueListingCapacity];
};

// The block: 60 words, addressed as three rows of twenty; kept as bytes.
inline constexpr uint32_t kCatalogueBlockWords = 60;
inline constexpr uint32_t kCatalogueBlockRowWords = 20;

struct SlotCatalogue {
  uint32_t Loaded;                  // 1 once a blob has been loaded
  uint8_t* AuxBlock;                // freed by the release; never set here
  CatalogueCell Cells[kSlotCells];  // row-major: row x 11 + slot
  CatalogueExtraCell ExtraCells[kSlotCells];
  CatalogueListing Listing;
  uint8_t Block[4 * kCatalogueBlockWords];
};

// Null while no catalogue exists.
extern SlotCatalogue* gSlotCatalogue;

// Loading (heap 0 is the calling thread's heap for the call's duration).
// `size` is the blob's size: a blob without the 'PACH' magic is one entry of
// that many bytes. The catalogue is created when the global is null.
void LoadSlotCatalogue(const uint8_t* blob, uint32_t size);
// Allocates a catalogue (kind 1), initialises it and stores it in the
// global (null when the heap is full).
void CreateSlotCatalogue();
void InitSlotCatalogue(SlotCatalogue* cat);
// Empties every cell and extra cell, then merges each entry of the blob;
// Loaded := 1.
void LoadCatalogueBlob(SlotCatalogue* cat, const uint8_t* blob, uint32_t size);
// One entry of the blob: a pack of cells, extra cells and the block.
void LoadCataloguePack(SlotCatalogue* cat, const uint8_t* data, uint32_t size);
// Appends one cell entry's items (converted) or one extra-cell entry's
// records. An entry smaller than its header announces adds only what it
// holds; a cell never grows past 65,535 items; the old items stay when the
// new array cannot be allocated. Null data or a short header: nothing.
void MergeCatalogueCell(CatalogueCell* cell, const uint8_t* data, uint32_t size);
void MergeCatalogueExtraCell(CatalogueExtraCell* cell, const uint8_t* data, uint32_t size);
// The 60 block words, column by column (word 6c + b goes to row b / 2,
// column (b mod 2) x 10 + c); an entry shorter than 240 bytes fills what it
// holds. Null data does nothing.
void LoadCatalogueBlock(uint8_t* block, const uint8_t* data, uint32_t size);
// Converts the u16 fields at 12..26 and 46..50 and the u32 fields at 52
// and 56 of a stored item from little-endian to the record's big-endian.
void SwapCatalogueItem(uint8_t* item);
// Stores the little-endian u16 at data into the field; answers data + 2.
const uint8_t* ReadU16LE(uint16_t* field, const uint8_t* data);
// Frees the aux block and every cell's array (extra cells, then cells, last
// to first) and resets the listing (its tag is kept); Loaded and the block
// stay.
void ReleaseSlotCatalogue(SlotCatalogue* cat);
// The shutdown step: release, free the object, clear the global.
void DestroySlotCatalogueSingleton();

// Look-ups. A cell is (row 0..1, slot 0..10); the listed slot is the
// listing's Slot. Ids compare as unsigned 32-bit values with the 16-bit
// item id. A missing catalogue or a cell outside the table finds nothing.
//
// The first item with the id, or the cell's first item when none has it;
// null when the cell has no items.
const uint8_t* FindCatalogueItemInCell(const CatalogueCell* cell, int32_t id);
int32_t CellHasId(const CatalogueCell* cell, int32_t id);
const uint8_t* FindRecord12ByIndex(const SlotCatalogue* catalogue, int32_t row, int32_t id);
const uint8_t* FindRecord12At(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id);
// Index of the first item with the id; 0 when none has it or the cell has
// no items.
int32_t FindRecord12Index(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id);
int32_t CatalogueCellHasId(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id);
// Item id of item k; 0 when the cell has no item k.
uint32_t GetCatalogueItemId(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t k);
// Number of items of cell (row, slot); 0 without one.
uint32_t GetCatalogueCellCount(const SlotCatalogue* catalogue, int32_t row, int32_t slot);
// The extra cell's Count.
uint32_t GetU16AtA(const SlotCatalogue* catalogue, int32_t row, int32_t slot);
// The 32-bit name text id of an item.
uint32_t CatalogueItemNameTextId(const uint8_t* item);
// Extra record k (k = the index of the first item with the id in the item
// cell) of extra cell (row, listed slot) or (row, slot); null when the extra
// cell has no record k.
const uint8_t* FindCatalogueExtra(const SlotCatalogue* catalogue, int32_t row, int32_t id);
const uint8_t* FindCatalogueExtraAt(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id);
// The slot table's record k of cell (row, listed slot) or (row, slot) of
// the slot-table holder's item table; null when that cell has no record k.
const SlotItemRecord* FindSlotTableRecord(const SlotCatalogue* catalogue, int32_t row, int32_t id);
const SlotItemRecord* FindSlotItemAt(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id);

// The listing: the items of cell (row, slot) in order, hidden ones only in
// mode 2, at most 768 of them; kept as it is when the key (row, slot, mode,
// tag) is unchanged. An empty cell leaves no listing (Row 2).
void BuildCatalogueListing(SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t mode, int32_t tag);
// Number of listed entries (ListCount); 0 without a catalogue.
uint32_t GetCatalogueListCount(const SlotCatalogue* catalogue);
// Item id of list entry n; 0 without a listing or past its end.
uint32_t GetEntryAtA(const SlotCatalogue* catalogue, uint32_t n);

// The block read as rows of twenty words.
uint8_t* AdvanceWords(uint8_t* base, int32_t row, int32_t column);
// The four bytes b0 b1 b2 b3 of word (row, column) as they lie: out = b1,
// b2, b3, b0.
void UnpackBlockWord(const uint8_t* base, int32_t row, int32_t column, uint32_t out[4]);
