// The actor placement set (`PlacementSet`): the placement records loaded
// once from the game data, and the placement run that sorts the nine actors
// of the actor table by role, puts some on fixed or default spots, places
// the rest from one record's seven entries and gives every actor a fresh
// 'YNav' task. One set lives from the boot to the shutdown. Game thread.
#pragma once

#include <cstdint>

#include "base/blob.h"

class Actor;

inline constexpr int32_t kPlacementEntries = 7;
inline constexpr int32_t kPlacementActors = 9;
// The data's layout: a word not interpreted, the count (little-endian),
// then the 88-byte records.
inline constexpr uint32_t kPlacementHeaderBytes = 8;
inline constexpr uint32_t kPlacementRecordBytes = 88;
inline constexpr uint32_t kPlacementEntryBytes = 12;

struct PlacementEntry {
  uint8_t selector = 0;  // which actor the entry places (PickPlacementActor)
  uint8_t spare = 0;
  int16_t spareWord = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  int16_t angle = 0;
};

struct PlacementRecord {
  uint32_t recordWord = 0;
  PlacementEntry entries[kPlacementEntries];
};

struct PlacementSet {
  int32_t recordCount = 0;
  PlacementRecord* records = nullptr;  // an array allocation of heap 0
  Actor* otherActors[kPlacementActors] = {};
  Actor* role2Actors[kPlacementActors] = {};
  Actor* role3Actors[kPlacementActors] = {};
  Actor* lead = nullptr;
  int32_t otherCount = 0;
  int32_t role2Count = 0;
  int32_t role3Count = 0;
  int32_t otherCursor = 0;
  int32_t role2Cursor = 0;
  int32_t role3Cursor = 0;
};

// The boot's set; null until the boot makes it.
extern PlacementSet* gPlacementSet;

// `ConstructPlacementSet`: every field zero.
PlacementSet* ConstructPlacementSet(PlacementSet* set);
// `FreeHeldBlock`: the records freed, the count 0.
void FreeHeldBlock(PlacementSet* set);
// The boot's set made (once) and released.
PlacementSet* CreatePlacementSet();
void DestroyPlacementSet();

// `LoadPlacementRecords`: the records of the data into the set, once (a set
// that holds records keeps them). False, with a log line, for data shorter
// than its header or than the records its count claims; true otherwise (a
// count of 0 loads nothing).
bool LoadPlacementRecords(PlacementSet* set, ByteView data);

void SortPlacementActors(PlacementSet* set);
void PlaceDefaultActors(PlacementSet* set);
// The actor entry k (0..6) with the selector places, or null.
Actor* PickPlacementActor(PlacementSet* set, uint8_t selector, int32_t k);
// `ApplyPlacementRecord`: the placement run. Without that record (none
// loaded, or the index out of range) only the sort, the default spots and
// the 'YNav' rebuild run.
void ApplyPlacementRecord(PlacementSet* set, int32_t recordIndex);
