#include "match/condition/hit_data.h"

#include <cstring>

#include "base/blob.h"
#include "engine/foundation/table_a.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"

namespace {

// One copy per actor slot: a fighter's blow is registered while its action
// lasts, and the condition keeps its own copy of each hit.
HitRecord gActorHitData[kActorTableSize];

constexpr uint32_t kDamageWordOffsets[] = {kHitTotalDamage,  kHitCeilingDamage, HitPartDamage(0),
                                           HitPartDamage(2), HitPartDamage(3),  HitPartDamage(4)};

}  // namespace

HitRecord HitRecordFromMoveEntry(const TableAEntry& entry) {
  static_assert(sizeof(HitRecord) == sizeof(TableAEntry), "the hit record is a move-table entry");
  HitRecord hit;
  std::memcpy(hit.bytes, entry.bytes, sizeof hit.bytes);
  for (uint32_t offset : kDamageWordOffsets) SetHitRecordWord(&hit, offset, LoadBE16(entry.bytes + offset));
  return hit;
}

const HitRecord* RefreshActorHitData(Actor* actor) {
  if (actor == nullptr || actor->slotIndex < 0 || actor->slotIndex >= kActorTableSize) return nullptr;
  const uint16_t id = uint16_t(int32_t(actor->actionId));
  TableAEntry entry;
  // The action's own variant, else the move's base entry.
  if (CopyTableAEntryIdAB(id, uint8_t(int32_t(actor->actionSubState)), uint8_t(int32_t(actor->actionParam)),
                          &entry) == 0 &&
      CopyTableAEntryIdAB(id, 0, 0, &entry) == 0)
    return nullptr;
  HitRecord& kept = gActorHitData[actor->slotIndex];
  kept = HitRecordFromMoveEntry(entry);
  actor->hitRecord = &kept;
  return &kept;
}
