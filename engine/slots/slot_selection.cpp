#include "engine/slots/slot_selection.h"

#include "engine/slots/slot_data_tables.h"

const SlotMemberRecord* StateArrayQueryA(const SlotMemberGroup* group, int32_t k) {
  if (!group) return nullptr;
  for (const SlotMemberRecord* m : group->members)
    if (m && m->slot == k) return m;
  return nullptr;
}

int32_t CollectSlotValues(SlotSelection* selection, const SlotMemberGroup* group) {
  for (int32_t k = 1; k <= 10; ++k) {
    // A slot that no member holds has no answer: its word keeps the
    // caller's empty marker.
    if (const SlotMemberRecord* m = StateArrayQueryA(group, k)) selection->ids[k] = m->itemId;
  }
  return 1;
}

int32_t CollectPlayerSlotValues(const void*, SlotSelection* out, const SlotEntryRecord* record) {
  // The item id of each slot entry, as the evaluation compares it: the
  // plain 16-bit id (a word holding id << 16 would match no catalogue id).
  for (int32_t slot = 1; slot <= 10; ++slot) out->ids[slot] = record ? record->entries[slot].itemId : 0;
  return 1;
}

int32_t CollectPresetSlotValues(SlotSelection* selection, uint32_t presetKey) {
  const SlotPreset* preset = CountSelections(gSlotDataTables, presetKey);
  if (!preset) return 0;
  for (uint32_t i = 0; i < preset->count && preset->members; ++i) {
    const SlotPresetMember& m = preset->members[i];
    if (m.slot <= 10) selection->ids[m.slot] = m.itemId;
  }
  return 1;
}
