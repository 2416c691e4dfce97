// The six member objects of the game data tables, each filled from a file of
// its own by its load callback: the record table set, the stage code's
// record block (its file's bytes, kept on heap 0), the record grid, two
// record arrays (member 4's 12-byte pair-key records, which the 'CHPA' task
// searches, and member 5's wide records) and the resource pair.
#pragma once

#include <cstdint>

// Member 1 (`RecordTableSet`): one entry per entry of the 'PACH' pack (a blob
// without the magic is one entry). An entry's bytes: its key and record count
// (big-endian 32-bit each), then the count's 112-byte records, kept unchanged.
struct RecordTableEntry {
  uint32_t key;
  uint32_t recordCount;
  uint8_t* records;  // recordCount * 112 bytes on heap 0, or null
};
struct RecordTableSet {
  uint32_t count;
  RecordTableEntry* entries;
  uint32_t heldEntries;  // entries of the array, which the release frees
};
inline constexpr uint32_t kRecordTableRecordBytes = 112;
inline constexpr uint32_t kRecordTableEntryHeaderBytes = 8;

// Member 2: the stage code's record block (kept bytes).
struct StageRecordBlock {
  uint8_t* bytes;
  uint32_t size;
};

// Member 3 (`RecordGrid`): rule data in two rows of two cells, cell number
// row * 2 + column. Each cell is an owned array of entries; each entry owns
// its run of 68-byte grid records (16-bit fields big-endian in memory).
struct GridEntry {
  uint8_t recordCount;
  uint8_t flag;
  uint16_t value;    // converted from little-endian
  uint8_t* records;  // recordCount * 68 bytes, or null
};
inline constexpr uint32_t kGridCells = 4;
inline constexpr uint32_t kGridRecordBytes = 68;
inline constexpr uint32_t kGridEntryHeaderBytes = 4;
// The 16-bit fields of a grid record, stored little-endian.
inline constexpr uint32_t kGridRecordHalfOffsets[] = {0, 8, 10, 12, 44, 46, 48, 50};
// The nested-pack key of each cell (row 0 columns 0 and 1, then row 1): the
// game data brings its own keys, which are not given; ours number the cells
// in order, as the project's writer lays them out.
inline constexpr uint16_t kGridKeyTable[2][2] = {{0, 1}, {2, 3}};
struct RecordGrid {
  uint32_t counts[kGridCells];
  GridEntry* entries[kGridCells];
};

// Members 4 and 5 (`RecordArray`, one class): an owned array of records of
// `recordBytes` bytes each. Member 4 holds the 12-byte `PairKeyRecord`s
// (byte 0 key A, byte 1 key B), member 5 the `WideRecord`s.
struct RecordArray {
  uint32_t count;
  uint8_t* records;  // one heap-0 array allocation, or null
  uint32_t recordBytes;
};
inline constexpr uint32_t kPairKeyRecordBytes = 12;
// A wide record: 64 16-bit words, then one 32-bit word; little-endian in the
// pack, big-endian in memory.
inline constexpr uint32_t kWideRecordBytes = 132;
inline constexpr uint32_t kWideRecordHalfWords = 64;
inline constexpr uint32_t kWideRecordTailOffset = 128;

// Member 6 (`ResourcePair`): two graphics resources built from keys 0 and 1
// of the rule set's pack, the first and second shared objects that each
// actor's model receives. The resources are the renderer's: the engine holds
// them as `ResourcePairObject`s, made by the creator the render side
// installs and destroyed through their deleting destructors.
class ResourcePairObject {
 public:
  virtual ~ResourcePairObject() = default;
};
struct ResourcePair {
  ResourcePairObject* first;
  ResourcePairObject* second;
};
// The render side's creator: a resource from one pack entry's resource set
// (data null when the pack has no such key), made with the creation flag
// (1 for the second resource); null when the set is empty or nothing could
// be allocated. Null until installed: the slots then stay empty.
using ResourcePairCreator = ResourcePairObject* (*)(const uint8_t* data, uint32_t size, uint32_t flag);
extern ResourcePairCreator gResourcePairCreator;
inline constexpr uint32_t kResourcePairKeys = 2;

void ClearWordPair(RecordTableSet* member);  // member 1's constructor
void ConstructStageRecordBlock(StageRecordBlock* member);
void ConstructRecordGrid(RecordGrid* member);
// Empty: count 0, no records; `recordBytes` is the size of the member's records.
void ConstructRecordArray(RecordArray* member, uint32_t recordBytes);
void ConstructResourcePair(ResourcePair* member);

// The loaders: each replaces its member's contents with the file's bytes
// (copied on heap 0; the caller keeps its buffer). A failed copy leaves the
// member empty.
// Member 1: records an entry's bytes do not hold read as zero; an entry whose
// records cannot be allocated has none (count 0), and a failed entry array
// leaves the set empty.
void LoadRecordTableSet(RecordTableSet* member, const uint8_t* data, uint32_t size);
void LoadStageRecordBlock(StageRecordBlock* member, const uint8_t* data, uint32_t size);
// Member 3: each cell from the nested pack its key names (a missing key or an
// empty entry leaves the cell empty); always 1. A nested pack of n entries
// gives n - 1 grid entries (its last is not loaded; a blob without the magic
// gives none). Records past an entry's bytes read as zero; a failed
// allocation leaves its cell (or its entry's records) empty.
int32_t LoadRecordGrid(RecordGrid* member, const uint8_t* data, uint32_t size);
struct PachHandle;
void LoadGridCell(RecordGrid* member, const PachHandle* nested, uint32_t row, uint32_t column);
// Member 4: whole 12-byte records only; a partial record at the end is left out.
void LoadPairKeyRecords(RecordArray* member, const uint8_t* data, uint32_t size);
// Member 5: one wide record per entry of the 'PACH' pack blob (a blob without
// the magic is one entry), each converted to big-endian. Only entries of
// exactly 132 bytes are copied; a record of any other entry stays zero. A
// pack without entries or a failed allocation leaves the member empty.
void LoadWideRecords(RecordArray* member, const uint8_t* data, uint32_t size);
// `LoadResourcePair`: both resources released, then each made from its key
// of the pack on heap 0 (the caller's heap restored).
void LoadResourcePair(ResourcePair* member, const uint8_t* data, uint32_t size);
// `ReleaseResourcePair` (= `DestroyResourcePair`): each present resource
// deleted, its slot null.
void ReleaseResourcePair(ResourcePair* member);

// The destructor bodies (the objects themselves are not freed; the resource
// pair's is ReleaseResourcePair). The record table set's release frees its
// entries and keeps its count.
void ReleaseRecordTableSet(RecordTableSet* member);
void DestroyStageRecordBlock(StageRecordBlock* member);
void ClearRecordGrid(RecordGrid* member);
void DestroyRecordArray(RecordArray* member);

// The first 12-byte record of member 4 whose byte 0 is key A and byte 1 key
// B; null when none (or for a null member).
const uint8_t* FindPairKeyRecord(const RecordArray* member, uint8_t keyA, uint8_t keyB);

// Record index of member 5, or null for an index at or past the count.
const uint8_t* GetWideRecord(const RecordArray* member, uint32_t index);
// Reverses, in place, the byte order of a wide record's 64 16-bit words and
// of its closing 32-bit word.
void ConvertWideRecord(uint8_t* record);

// Reverses, in place, the byte order of a grid record's 16-bit fields.
void ConvertGridRecord(uint8_t* record);
// The cell's entry count; 0 for a row or column outside 0..1.
uint32_t GetGridCount(const RecordGrid* member, uint32_t row, uint32_t column);
// Entry k of the cell, or null at or past its count.
const GridEntry* GetGridEntry(const RecordGrid* member, uint32_t row, uint32_t column, uint32_t k);
// The cell's first entry whose value equals `value` (as signed 16-bit), or
// null; rows and columns outside 0..1 match no cell.
const GridEntry* FindGridEntryById(const RecordGrid* member, int16_t value, uint32_t row, uint32_t column);
