// Two small stage tables read from markup in the game's packs: the stage
// light table (records keyed by a 32-bit key with two shadow-light angles,
// a light level and two switches, applied to the off-screen view pass
// service), and a name table (short names with a one-byte value). Records
// are numbered by their order in the file; a record element past the count
// its root announced is ignored, a name is cut to 30 characters, a count
// that is missing, negative or cannot be allocated gives no records.
#pragma once

#include <atomic>
#include <cstdint>

struct StageLightRecord {
  int32_t key;
  int32_t applyToService;
  int32_t followCamera;
  int32_t angleA;
  int32_t unreadAfterAngleA[2];
  int32_t angleB;
  int32_t unreadAfterAngleB[2];
  int32_t level;
  int32_t unreadAfterLevel[2];
};
static_assert(sizeof(StageLightRecord) == 12 * 4);

struct StageLightTable {
  StageLightRecord* records = nullptr;
  int32_t count = 0;
  int32_t lookupWord = -1;
  int32_t currentIndex = -1;
  float angleA;
  float angleB;
  float level;
  float spareValue;
  int32_t spareWord = 0;
  std::atomic<int32_t> loaded{0};  // set by the loader's thread, read by the stage update
  int32_t entryKey = 0;
  int32_t followWord = 1;
  StageLightTable();
};

struct NameRecord {
  char name[31];
  uint8_t value;
};
static_assert(sizeof(NameRecord) == 32);

// The stage's name table: a count and its records (an array block).
struct NameTable {
  int32_t count = 0;
  NameRecord* records = nullptr;
};

extern StageLightTable* gStageLightTable;

// The loader callback: makes the table on heap 0 (once) and parses the
// pack's markup entry into it.
void LoadStageLightTable(const uint8_t* blob, uint32_t size);
// The boot's load: the game data's stage light pack (kStageLightFile) read
// whole and handed to LoadStageLightTable. 1 when the file was read; 0
// (named in a warning, no table made) without it.
uint32_t LoadStageLightData();
void DestroyStageLightTable();
int32_t FindStageLightRecord(const StageLightTable* table, int32_t key);
void ApplyStageLight(StageLightTable* table, int32_t key);
// The stage update's step: the record of the match's stage light key (the
// game statics' stage key word) applied, while the table exists.
void ApplyCurrentStageLight();
// Parses the name table's markup (the buffer of pack entry 50010) into the
// table on the current heap.
void ConstructNameTable(NameTable* table, const uint8_t* blob, uint32_t size);
void DestroyNameTable(NameTable* table);
