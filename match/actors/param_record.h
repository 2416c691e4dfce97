// The actor parameter record: the 80-byte record of an actor slot (the set-up
// entry, the slot entry) from which the builders, the character and the slot
// assignment take an actor's set-up, and the table of the nine records.
// The fields are those these readers use, in their order in the record;
// the defaults are those of a freshly initialised record (id 51200 = empty,
// root slot and source index 255 = none). The record's table belongs to the
// boot-created objects, which are not built yet: until then the table is
// whatever ActorSetupTable points at (null: no records).
#pragma once

#include <cstdint>

struct ParamRecord {
  uint32_t id = 51200;          // the figure id; only its low 16 bits are passed on
  int8_t rootSlotId = -1;       // the leading signed parameter: the root-slot id, negative = none
  uint8_t index = 0;            // the record's own index (the actor's `tableIndex`)
  uint8_t role = 0;             // the actor's `roleCode`; 4 gets the reduced task set
  uint8_t sourceIndex = 255;    // the alternate index; 255 = the record's own index
  uint8_t bits = 0;             // its low three bits are the actor's `slotStyle`
  uint8_t styleByte = 0;        // the style byte the slot assignment takes in play mode 6
  uint8_t jobGroupOffset = 0;   // the character's job handler runs in group 13 + this
  float floatA = 1.0f;          // handed to the actor's construction
  int32_t taskVariant = 0;      // selects the optional tasks ('CPRO', 'S4AT', the extra task)
  uint32_t heapIndex = 0;       // the heap of the actor and its tasks
  uint64_t setupWords[4] = {};  // copied into the actor with the two pairs swapped
  float floatB = 1.0f;          // handed to the actor's construction
  int8_t params[4] = {};        // parameters 0..3 (the actor's root values 0, 1, 2, 3)
};

inline constexpr int32_t kActorSetupEntries = 9;

struct ActorSetupTableRecords {
  ParamRecord entries[kActorSetupEntries];
};

// `ActorSetupTable`: null while the boot-created records do not exist.
extern ActorSetupTableRecords* ActorSetupTable;

// The address of record i of the table; null without a table or for i
// outside 0..8.
ParamRecord* GetEntry80(ActorSetupTableRecords* table, int32_t i);
