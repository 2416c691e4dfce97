// The shape definitions of an actor's 'REFL' collision body: which joint
// each of its fourteen shapes follows, its size and its offset from the
// joint, filled once from the item records the actor holds in six slots;
// and the shift of a whole shape set by a vector.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/slots/slot_types.h"
#include "match/collision/shape_set.h"

class Actor;
class TaskREFL;

// One entry of the body's element table (ReflElementEntry): the element
// follows the actor's node matrix `jointSlot` (bonePointersA), with the
// radius, the local offset (a row vector, w 1.0), the off switch (0: the
// element is active) and the flag word the pose update copies (bit 0x4
// cleared).
struct ReflShapeDef {
  int32_t jointSlot;
  float shapeSize;
  uint32_t templateWordsA[2];
  float localOffset[4];
  uint32_t offSwitch;
  uint32_t flagWord;
  uint32_t templateWordsB[2];
};
static_assert(sizeof(ReflShapeDef) == 48);
inline constexpr int32_t kReflShapeDefs = 14;
// The four item shapes are the record's last four 12-byte sub-entries
// (bytes 148..195): joint slot, size, offset x, y, z and a value not read.
inline constexpr uint32_t kItemShapesAt = 148;
inline constexpr uint32_t kItemShapeBytes = 12;
inline constexpr int32_t kFirstItemShapeEntry = 8;
static_assert(offsetof(SlotItemRecord, subEntries) + kFirstItemShapeEntry * sizeof(SlotItemSubEntry) ==
              kItemShapesAt);
static_assert(sizeof(SlotItemSubEntry) == kItemShapeBytes);

// The definitions before they are filled (joint slot -1, size 0, offsets 0).
extern const ReflShapeDef kReflShapeDefTemplate[kReflShapeDefs];

// The item record the actor holds in a slot, or null; the boot installs
// `FindSlotItemForEntry` on the game's slot-item table. The record is in
// the program's order (the slot-table loader converted it from the pack).
using ReflItemRecordHook = const SlotItemRecord* (*)(Actor* actor, int32_t slot);
extern ReflItemRecordHook gReflItemRecordHook;

// The template over the fourteen definitions, then definitions 0..12 from
// the item shapes of slots 3, 1, 4, 5, 6 and 7 (a missing item keeps the
// template's values for its definitions). Answers how many definitions
// came from item records (the set-up's log line names it).
int32_t FillReflShapeDefs(ReflShapeDef defs[kReflShapeDefs], Actor* owner);
// The set's centre and each of its elements moved by d.
void ShiftShapeSet(ShapeSet* set, const float d[3]);
