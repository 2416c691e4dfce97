// The shape-set layer of an actor's 'CATA' task: the actor's probe spheres
// (20) and target spheres (19) on its joints. The set-up fills the two
// parameter tables from the templates and the character's slot items, builds
// both shape sets and binds each sphere to its joint's matrix and to its own
// copy of the offset; the per-frame update places the spheres in use at
// their joints and sizes them by the fighter's state and condition. The
// probe set is the 'CATA' task's attack set (`attackShapes`), the target set
// its hurt set (`hurtShapes`), which the attack test ('ACTL') reads.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/condition_data.h"
#include "match/fighter/task_cata.h"

class Actor;
struct SlotItemRecord;

// The item record the actor's character holds in a slot:
// `FindSlotItemForEntry` on the game data's slot-item table for the actor's
// entry of the actor record table, whose slot entries name the items. The
// actor's bodies are made while it is built, before the slot manager writes
// its slot index: the entry is the one its build index (`tableIndex`) names,
// the index its parameter task's entry comes from too. A slot the entry names
// no item in resolves, as every item look-up does, to the slot's first
// record (its default item). No actor, no entry (an index outside the
// table), no tables or an empty cell: null.
const SlotItemRecord* ActorSlotItemRecord(Actor* actor, int32_t slot);

// Where spheres 4..18 of the two tables come from: record i of each reads
// the item of a slot and one of its sub-entries (0..3 the probe spheres,
// 4..7 the target spheres).
struct ShapeItemSource {
  int32_t probeSlot, probeEntry, targetSlot, targetEntry;
};
inline constexpr int32_t kShapeItemSources = 15;
inline constexpr int32_t kFirstItemSphere = 4;
inline constexpr ShapeItemSource kShapeItemSourceTable[kShapeItemSources] = {
    {3, 0, 3, 4}, {1, 0, 1, 4}, {1, 1, 1, 5}, {4, 0, 4, 4}, {4, 1, 4, 5},
    {6, 0, 4, 6}, {5, 0, 5, 4}, {5, 1, 5, 5}, {7, 0, 5, 6}, {1, 2, 1, 6},
    {2, 0, 2, 4}, {2, 1, 2, 5}, {1, 3, 1, 7}, {2, 2, 2, 6}, {2, 3, 2, 7},
};

// One sphere's description (as stored in the two tables).
struct ShapeParam {
  int32_t joint;  // index into the actor's joint-matrix table
  float radius;
  uint32_t words[2];  // carried from the template
  Vector4 offset;     // centre in the joint's frame
};

class ActorShapeSetBase : public TaskCATA {
 public:
  // The 'CATA' base for the actor, then InitActorShapeSet.
  explicit ActorShapeSetBase(Actor* actor);
  // DestroyActorShapeSetBase: the offset blocks and the two sets released.
  ~ActorShapeSetBase() override;

  // UpdateActorShapeSet (the actor's task dispatch).
  void Visit() override;

  ShapeSet* probeShapes() const { return attackShapes; }
  ShapeSet* targetShapes() const { return hurtShapes; }

  const Matrix4* probeJoints[kProbeSphereCount] = {};
  Vector4* probeOffsets[kProbeSphereCount] = {};
  const Matrix4* targetJoints[kProbeSphereCount] = {};
  Vector4* targetOffsets[kProbeSphereCount] = {};
  Actor* actor;  // the actor again, the owner of the joint table
  uint32_t probeMask = 0;
  Vector4* probeOffsetBlock = nullptr;
  Vector4* targetOffsetBlock = nullptr;
  uint32_t reserved = 0;
  ShapeParam probeParams[kProbeSphereCount];
  ShapeParam targetParams[kProbeSphereCount];  // entries 0..18 used
};

// The constructor's work after the 'CATA' base: `actor`, the tables
// (ActorShapeSetCore), the two shape sets and their bindings, an empty
// contact list. A failed allocation leaves that set absent (the attack test
// skips it). Returns the set.
ActorShapeSetBase* InitActorShapeSet(ActorShapeSetBase* set, Actor* actor);
// Deleting destructor: bit 0 of flags frees the block.
ActorShapeSetBase* DeleteActorShapeSetBase(ActorShapeSetBase* set, uint32_t flags);

// Fills probeParams and targetParams: the templates, then records 4..18
// from the sphere entries of the items the actor's character holds in slots
// 1..7. A slot without an item record keeps the template's spheres.
void ActorShapeSetCore(ActorShapeSetBase* set);
// The per-frame placement and sizing; nothing for null.
void UpdateActorShapeSet(ActorShapeSetBase* set);
void AdjustTargetRadii(ActorShapeSetBase* set);
uint32_t ApplySideStateMask(ActorShapeSetBase* set, uint32_t mask);
// ClearCataContacts on the set.
int32_t ActorShapeSetClearContacts(ActorShapeSetBase* set);
// Element i of the target set takes the radius of targetParams[i], i 0..18.
void ShapeSetCopyFloats(ActorShapeSetBase* set);
