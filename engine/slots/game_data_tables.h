// The game data tables object (`SlotDataTables`, the code's SlotDataTables):
// its construction, reset and destruction, the loader of the game data pack
// and the member load callbacks, and the small table queries.
//
// The game data pack is a 'PACH' pack keyed by 16-bit entry ids. Entries
// read field by field are little-endian; the blocks of entries 1-4, the
// whole of entry 16 and the 64-byte tail of entry 27 are kept as stored
// (most significant byte first). Per id:
//   0        counted: leading word, count, count x {word, float, word, float, float}
//   1..4     raw block: 400 bytes each
//   10..15   counted: 40-, 80-, 84-, 24-, 4- and 24-byte records (entry 15 gets
//            a seventh word in memory, the fifth, kept 0)
//   16       raw counted: big-endian count, count x 12 bytes
//   17, 18   counted: seven and six words
//   19       sized: no header, 16-byte records (the entry's size / 16)
//   20..26   counted: 20, 12, 4, 8, 8, 8 and 8 bytes
//   27       fixed: two words, then 64 bytes
//   28       counted: one word
//   29, 30   counted: the two halves of the pair table (word pairs)
//   31       counted: one float
//   5        the slot presets (slot_data.h): leading word, count, then per
//            preset its key, member count and 4-byte members
//   6        the fighters' condition records (slot_data_tables.h): leading
//            word, count, count x 484-byte records
// Ids 7-9 and above 31 are not read.
//
// Every count, block and fixed entry is bounded by the bytes the entry
// holds: a count beyond them keeps the whole records present (a negative
// count is none), a block or fixed entry shorter than its size is left out
// (zero block, no block 27), and a table whose allocation fails is empty.
// The pack bytes stay the caller's.
#pragma once

#include <cstdint>

#include "engine/slots/slot_data_tables.h"

struct PachHandle;

// `ConstructGameDataTables`: every table pointer null, the members
// constructed, the blocks zero. Answers the object.
SlotDataTables* ConstructGameDataTables(SlotDataTables* tables);
// `ResetGameDataTables`: the blocks zeroed; the tables freed from 31 down
// to 0, each pointer nulled; the readers' views cleared. Members untouched.
void ResetGameDataTables(SlotDataTables* tables);
// `DestroyGameDataTables`: the destructor body: reset, then members 6 to 1.
void DestroyGameDataTables(SlotDataTables* tables);

// The boot's pair: the object allocated on heap 0 (the caller's heap kept),
// constructed and published in gSlotDataTables (null when heap 0 has no
// room); its destruction, the block freed and the global cleared.
SlotDataTables* CreateGameDataTables();
void DeleteGameDataTables();

// `LoadGameDataTables`: the pack's load callback: resets the published
// object and fills its tables from the pack (allocated on heap 0; the
// calling thread's heap is restored). Nothing without the object.
void LoadGameDataTables(const uint8_t* data, uint32_t size);
// The same on a given object.
void LoadGameDataTablesInto(SlotDataTables* tables, const uint8_t* data, uint32_t size);

// The member files' load callbacks, one per file of
// game_data_files::kMemberFiles (each on the published object; nothing
// without it), and their empty companion.
void LoadRecordTablesFile(const uint8_t* data, uint32_t size);
void LoadStageRecordsFile(const uint8_t* data, uint32_t size);
void LoadRecordGridFile(const uint8_t* data, uint32_t size);
void LoadPairKeyRecordsFile(const uint8_t* data, uint32_t size);
void LoadWideRecordsFile(const uint8_t* data, uint32_t size);
void LoadResourcePairFile(const uint8_t* data, uint32_t size);
void DataMemberIdleCallback(const uint8_t* data, uint32_t size);

// The seven load callbacks of the tables object by data file (the names of
// game_data_files.h), each with its empty companion, for the data-file loader.
struct GameDataFileCallback {
  const char* fileName;
  void (*load)(const uint8_t* data, uint32_t size);
  void (*companion)(const uint8_t* data, uint32_t size);
};
extern const GameDataFileCallback kGameDataFileCallbacks[7];

// The table queries. `GetTable10Record` is GetActorWordAEntry,
// `GetTable12Record` GetGrowthRecord and `FindTable11Record` ClampedSearch
// (slot_data_tables.h).
//
// `ScaleByDivisorTable`: (a / v) x (a + b) with v the float of row a / 500 of
// table 31 (row 0 for a below -499, at most the last row), truncated to an
// integer with saturation; 0 when table 31 is absent or empty.
int32_t ScaleByDivisorTable(const SlotDataTables* tables, int32_t a, int32_t b);
// The stored size of the pack's entry with the key; 0 when absent.
uint32_t PachEntrySizeByKey(const PachHandle* pack, uint32_t key);
inline constexpr int32_t GameDataConstantGroup() { return 24; }
// Value B (the signed 16 bits at byte 8) of record `code` of table 16 of
// the published object, sign-extended; 0 for a code the table does not hold.
int32_t GetCodeRecordValueB(int32_t code);
// Value A (byte 2) of record `code` of table 16; 0 when the table lacks it.
int32_t GetCodeRecordValueA(const SlotDataTables* tables, int32_t code);
