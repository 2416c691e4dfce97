/*
 * Decodes placement records from a byte view and uses one of them to position the actors of the
 * actor table. A set starts empty and is loaded once; each run then sorts the actors by roleCode,
 * puts the unlisted roles on default spots, overrides positions from the record and rebuilds the
 * 'YNav' tasks. The sort has to come first, because it fills the lists and clears the cursors that
 * the picking consumes. gPlacementSet is the shared instance, while the loading and placing
 * functions work on the set they are given.
 */
#include "match/navigation/placement_set.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/motion/float_kernels.h"
#include "match/navigation/navigation_data.h"
#include "match/tasks/task_look.h"
#include "match/ynav_manager.h"

PlacementSet* gPlacementSet = nullptr;

namespace {

// Codes without a case in the sort, such as 0 and 5, go to the otherActors list.
constexpr int32_t kRoleLead = 1;
constexpr int32_t kRoleSecond = 2;
constexpr int32_t kRoleThird = 3;
constexpr int32_t kRoleFixedSpot = 4;
constexpr int32_t kRoleControlCopy = 6;

// One wrap step of a heading, as the steering's.
float PlacementWrap(float heading) {
  if (heading > kNavWrapUpper) return heading - kNavWrapPeriod;
  if (heading < kNavWrapLower) return heading + kNavWrapPeriod;
  return heading;
}

// The actor on the spot: its place point and position, then its floor.
void PlacementPutAt(Actor* actor, float x, float y, float z) {
  // The place point takes only x and z; its own y stays as it was.
  if (actor->positionSource != nullptr) {
    actor->positionSource->x = x;
    actor->positionSource->z = z;
  }
  actor->position.x = x;
  actor->position.y = y;
  actor->position.z = z;
}

}  // namespace

PlacementSet* ConstructPlacementSet(PlacementSet* set) {
  // Overwrites the records pointer without freeing it, so a set that holds records must go through
  // FreeHeldBlock first.
  if (set != nullptr) *set = PlacementSet{};
  return set;
}

void FreeHeldBlock(PlacementSet* set) {
  if (set == nullptr) return;
  if (set->records != nullptr) HeapDelete(set->records);
  set->records = nullptr;
  // The loader tests only this count, so clearing it is what allows another load.
  set->recordCount = 0;
}

PlacementSet* CreatePlacementSet() {
  if (gPlacementSet != nullptr) return gPlacementSet;
  gPlacementSet = ConstructPlacementSet(NewHeapObject<PlacementSet>());
  return gPlacementSet;
}

void DestroyPlacementSet() {
  PlacementSet* set = gPlacementSet;
  gPlacementSet = nullptr;
  if (set == nullptr) return;
  // PlacementSet has no destructor and holds the only pointer to the records, so they are freed
  // before it.
  FreeHeldBlock(set);
  DeleteHeapObject(set, 1);
}

bool LoadPlacementRecords(PlacementSet* set, ByteView data) {
  if (set == nullptr || set->recordCount != 0) return true;
  const std::optional<uint32_t> count = data.LE32(4);
  if (!count) {
    EngineLog().warn("placement data of {} bytes has no header", data.size());
    return false;
  }
  if (*count == 0) return true;
  // The count must fit the bytes given (and an int32 count).
  const uint64_t bytes = uint64_t(*count) * kPlacementRecordBytes;
  // The 64-bit product cannot wrap: two records need 8 + 2 * 88 = 184 bytes, and a count of
  // 0xFFFFFFFF fails the int32 test instead of turning into a small size.
  if (*count > uint32_t(INT32_MAX) || !data.Has(kPlacementHeaderBytes, size_t(bytes))) {
    EngineLog().warn("placement data claims {} records but holds {} bytes", *count, data.size());
    return false;
  }
  ScopedThreadHeap heap(0);
  void* block = NewArrayBlock(uint32_t(uint64_t(*count) * sizeof(PlacementRecord)));
  if (block == nullptr) {
    EngineLog().warn("no memory for {} placement records", *count);
    return false;
  }
  auto* records = static_cast<PlacementRecord*>(block);
  for (uint32_t i = 0; i < *count; ++i) {
    // The optional can be dereferenced unchecked because the size test above covered all the
    // records.
    const ByteView r =
        *data.Sub(kPlacementHeaderBytes + size_t(i) * kPlacementRecordBytes, kPlacementRecordBytes);
    PlacementRecord* out = new (&records[i]) PlacementRecord{};
    out->recordWord = LoadLE32(r.data());
    for (int32_t k = 0; k < kPlacementEntries; ++k) {
      // Entry k starts at 4 + 12 * k, past the record word; the last one, k = 6, starts at 76 and
      // ends at 88.
      const uint8_t* e = r.data() + 4 + size_t(k) * kPlacementEntryBytes;
      PlacementEntry& entry = out->entries[k];
      entry.selector = e[0];
      entry.spare = e[1];
      entry.spareWord = int16_t(LoadLE16(e + 2));
      entry.x = int16_t(LoadLE16(e + 4));
      entry.y = int16_t(LoadLE16(e + 6));
      entry.z = int16_t(LoadLE16(e + 8));
      entry.angle = int16_t(LoadLE16(e + 10));
    }
  }
  set->records = records;
  set->recordCount = int32_t(*count);
  return true;
}

void SortPlacementActors(PlacementSet* set) {
  if (set == nullptr) return;
  // The records are carried over the reset. Lists, counts and cursors go back to zero, so a
  // repeated run does not append to the previous one.
  const int32_t recordCount = set->recordCount;
  PlacementRecord* records = set->records;
  *set = PlacementSet{};
  set->recordCount = recordCount;
  set->records = records;
  int32_t fixedRow = 0;
  for (int32_t slot = 0; slot < kPlacementActors; ++slot) {
    Actor* actor = GetActorTableEntry(slot);
    if (actor == nullptr) continue;
    switch (actor->roleCode) {
      case kRoleLead:
        actor->rolePlacedFlag = 1;
        set->lead = actor;
        break;
      case kRoleSecond:
        // No list can overflow: each of the nine slots adds its actor to at most one list.
        set->role2Actors[set->role2Count++] = actor;
        break;
      case kRoleThird:
        set->role3Actors[set->role3Count++] = actor;
        break;
      case kRoleFixedSpot: {
        // Rows are handed out in slot order: the first role-4 actor takes row 0, the next one row
        // 1.
        const PlacementSpot& spot = kPlacementFixedSpots[fixedRow++];
        PlacementPutAt(actor, spot.x, spot.y, spot.z);
        SetActorFacing(actor, spot.heading);
        actor->heightMode = 1;
        actor->rolePlacedFlag = 1;
        SetPlacementWord(&actor->savedStatusRecord, 1);
        SetPlacementWord(&actor->statusRecord, 1);
        // The embedded record's hold word (the spare record has none of its own).
        actor->recordR1Word = 1;
        break;
      }
      case kRoleControlCopy:
        SetPlacementWord(&actor->savedStatusRecord, 1);
        SetControlCopyMark(&actor->savedStatusRecord, 1);
        StoreWordAtD(&actor->savedStatusRecord, 1);
        SetBodyPresent(&actor->savedStatusRecord, 0);
        // The copy comes after the marks are set in the saved record; made earlier, it would leave
        // them out of the live one.
        actor->statusRecord = actor->savedStatusRecord;
        actor->rolePlacedFlag = 1;
        break;
      default:
        set->otherActors[set->otherCount++] = actor;
        break;
    }
  }
}

void PlaceDefaultActors(PlacementSet* set) {
  if (set == nullptr) return;
  for (int32_t i = 0; i < set->otherCount; ++i) {
    Actor* actor = set->otherActors[i];
    const PlacementSpot& spot = kPlacementDefaultSpots[i];
    PlacementPutAt(actor, spot.x, spot.y, spot.z);
    // Runs after x and z are stored, and its result replaces the spot's y.
    actor->position.y = SelectActorFloatByPosition(actor);
    actor->facingAngle = PlacementWrap(spot.heading);
  }
}

Actor* PickPlacementActor(PlacementSet* set, uint8_t selector, int32_t k) {
  if (set == nullptr) return nullptr;
  switch (selector) {
    case 1:
    case 4:
      // An exhausted list gives null (its entries past the count are clear).
      if (set->otherCursor >= kPlacementActors) return nullptr;
      return set->otherActors[set->otherCursor++];
    case 2: {
      // The cursor counts the selector 1 and 4 entries already taken, so d is the entry's place
      // after them. With selectors 1, 1, 2, 2 the last two have k = 2 and 3, giving d = 0 and 1
      // and thus sides 0 and 1.
      const int32_t d = k - set->otherCursor;
      if (d < 0) return nullptr;
      for (int32_t i = 0; i < set->role2Count; ++i) {
        Actor* actor = set->role2Actors[i];
        // Nothing is consumed here, so d = 0 and d = 2 find the same actor and the later entry's
        // position stands.
        if (actor != nullptr && actor->sideWord == uint32_t(d % 2)) return actor;
      }
      return nullptr;
    }
    case 3:
      if (set->role3Cursor >= kPlacementActors) return nullptr;
      return set->role3Actors[set->role3Cursor++];
    case 6:
      return set->lead;
    default:
      return nullptr;
  }
}

void ApplyPlacementRecord(PlacementSet* set, int32_t recordIndex) {
  if (set == nullptr) return;
  SortPlacementActors(set);
  // Defaults go in before the record, so an actor the record picks is moved off its default spot.
  PlaceDefaultActors(set);
  // A record that is not there places nobody beyond the defaults.
  if (set->records != nullptr && recordIndex >= 0 && recordIndex < set->recordCount) {
    const PlacementRecord& record = set->records[recordIndex];
    for (int32_t k = 0; k < kPlacementEntries; ++k) {
      const PlacementEntry& entry = record.entries[k];
      Actor* actor = PickPlacementActor(set, entry.selector, k);
      if (actor == nullptr) continue;
      const float x = float(entry.x) * kPlacementPositionScale;
      const float y = float(entry.y) * kPlacementPositionScale;
      const float z = float(entry.z) * kPlacementPositionScale;
      PlacementPutAt(actor, x, y, z);
      actor->position.y = SelectActorFloatByPosition(actor);
      const float scaled = float(entry.angle) * kPlacementPositionScale;
      actor->facingAngle = PlacementWrap(scaled * kPlacementAngleScale);
      // Both indices are derived from the position, so they follow its last change.
      actor->quadrantIndex = uint8_t(QuadrantOfPoint(actor->position));
      actor->sideIndex = uint8_t(DominantAxisOfPoint(actor->position));
    }
  }
  // Covers the whole table, including actors that no entry placed, and runs once the positions are
  // final.
  for (int32_t slot = 0; slot < kPlacementActors; ++slot)
    if (Actor* actor = GetActorTableEntry(slot)) RebuildYNav(actor);
}
