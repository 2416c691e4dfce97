// The actor parameter record: the 80-byte record of an actor slot (the set-up
// entry, the slot entry, `ActorParamRecord`) from which the builders, the
// character, the slot assignment and the game state's director take an
// actor's set-up, and the boot-created table of the nine records. The fields
// are those these readers use, in their order in the record; the defaults
// are those of a freshly initialised record (InitParamRecord: id 51200 =
// empty, root slot and source index 255 = none).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct ParamRecord {
  uint32_t id = 51200;        // `BuildId`: the figure id; only its low 16 bits are passed on
  int8_t rootSlotId = -1;     // `ParamIndex`: the leading signed parameter, the root-slot id, negative = none
  uint8_t index = 0;          // the record's own index (the actor's `tableIndex`)
  uint8_t role = 0;           // the actor's `roleCode`; 4 gets the reduced task set
  uint8_t sourceIndex = 255;  // the alternate index; 255 = the record's own index
  uint8_t bits = 0;           // its low three bits are the actor's `slotStyle`
  uint8_t styleByte = 0;      // the style byte the slot assignment takes in play mode 6
  uint8_t jobGroupOffset = 0;  // `SlotIndex`: the character's job handler runs in group 13 + this
  float floatA = 1.0f;         // `ScaleA`: handed to the actor's construction
  int32_t taskVariant = 0;     // selects the optional tasks ('CPRO', 'S4AT', the extra task)
  uint32_t heapIndex = 0;      // `HeapIndex`: the heap of the actor and its tasks
  // The actor's two placement vectors (the builders copy them into the
  // actor with the two swapped: `Actor::PlacementB`, then `PlacementA`).
  Vector4 placementA{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 placementB{0.0f, 0.0f, 0.0f, 1.0f};
  float floatB = 1.0f;    // `ScaleB`: handed to the actor's construction
  int8_t params[4] = {};  // parameters 0..3 (the actor's root values 0, 1, 2, 3)
  // The value the scene load director's actor rebuild hands over. The data
  // selector it reads is `rootSlotId` (255, read -1: the slot's own data).
  int32_t valueWord = 0;
  uint8_t participant = 0;  // the front end's participant byte of the side
};

// The record's defaults: the fields' initial values above, and the third
// parameter 2 (the record's trailing bytes 0, 0, 2, 0).
void InitParamRecord(ParamRecord* record);

inline constexpr int32_t kActorSetupEntries = 9;

// The short boot entry of a slot: what the bout set-up writes for the
// slot's loaders (the code, the slot and its next byte, the kind and flag
// bytes, the slot's heap and its match record).
struct ShortParamRecord {
  uint32_t codeWord = 51200;
  uint8_t slot = 0;
  uint8_t next = 0;
  uint8_t kind = 0;
  uint8_t flag = 0;
  uint32_t heapWord = 0;
  void* matchRecord = nullptr;  // the slot's match record, or null
  // The scene load director's slot refresh: `flag` is the selection flag
  // (non-zero: `valueWord` takes the selection list's value); the record
  // may own its match record (freed by ReleaseRecordBlock).
  int32_t valueWord = 0;
  uint32_t ownsMatchRecord = 0;
  uint8_t participant = 0;  // the front end's participant byte of the side
};
// When the selection flag is 0 and the record owns its match record, frees
// the record's block (array kind) and clears it.
void ReleaseRecordBlock(ShortParamRecord* record);
// The short entry's defaults (the fields' initial values).
void InitParamRecordShort(ShortParamRecord* record);
// The same, answering the record (for records constructed in an array).
inline ShortParamRecord* ConstructParamRecordShort(ShortParamRecord* record) {
  InitParamRecordShort(record);
  return record;
}

inline constexpr int32_t kShortSetupEntries = 12;

// The boot record table: the twelve short records (one per character slot
// of the scene load director), then the nine actor records (one per actor
// table entry), then two words; each record's slot index is its own index.
// Its construction also makes the shared record blocks A and B, its
// destruction releases them.
struct ParamRecordTable {
  ShortParamRecord shortEntries[kShortSetupEntries];
  ParamRecord entries[kActorSetupEntries];
  uint32_t trailingWords[2] = {};
};

// `ActorSetupTable` (`ActorParamTable`): null while the boot-created records
// do not exist.
extern ParamRecordTable* ActorSetupTable;

// ConstructParamRecordTable: the records initialised in ascending order,
// the trailing words 0, each slot index its own index, then the shared
// record blocks A and B on the current heap (null when a block's
// allocation fails). DestroyParamRecordTable releases B, then A.
ParamRecordTable* ConstructParamRecordTable(void* memory);
void DestroyParamRecordTable(ParamRecordTable* table);
// No bounds check (callers pass 0..11 and 0..8).
inline ShortParamRecord* GetShortParamRecord(ParamRecordTable* table, int32_t i) {
  return &table->shortEntries[i];
}
inline ParamRecord* GetParamRecord(ParamRecordTable* table, int32_t i) { return &table->entries[i]; }

// The address of record i of the table; null without a table or for i
// outside 0..8.
ParamRecord* FindParamRecord(ParamRecordTable* table, int32_t i);
// The address of short entry i; null without a table or for i outside 0..11.
ShortParamRecord* FindShortParamRecord(ParamRecordTable* table, int32_t i);
// Boot creator (allocate, ConstructParamRecordTable, store) and shutdown
// step (DestroyParamRecordTable, free, clear).
void CreateActorSetupTable();
void DestroyActorSetupTableSingleton();
