// Builders of a slot selection (an item id per slot) from the sources the
// game keeps: a game-state group, a record's slot entries and a preset of
// the game data. A builder writes only the slots its source names.
#pragma once

#include <cstdint>

#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_types.h"

// A game-state group as the builders read it: up to 11 member records,
// each with its item id first and its slot number in its third byte.
struct SlotMemberRecord {
  uint16_t itemId;
  uint8_t slot;
  uint8_t spare;
};
struct SlotMemberGroup {
  const SlotMemberRecord* members[11];
};

// The first member of the group whose record carries slot k; null when
// none does.
const SlotMemberRecord* StateArrayQueryA(const SlotMemberGroup* group, int32_t k);

// Word k (1..10) = the id of the group's first member with slot k; a slot
// no member holds keeps its word. Word 0 is never written. Returns 1.
int32_t CollectSlotValues(SlotSelection* selection, const SlotMemberGroup* group);
// Words 1..10 = the item ids of the record's slot entries (word 0
// untouched). Returns 1.
int32_t CollectPlayerSlotValues(const void* ignored, SlotSelection* out, const SlotEntryRecord* record);
// Words named by the preset's members (slots 0..10; later members win);
// 0 and nothing written when there is no such preset.
int32_t CollectPresetSlotValues(SlotSelection* selection, uint32_t presetKey);
