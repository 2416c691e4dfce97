/*
 * Keeps an actor's probe and target spheres on its joints for the attack test. On construction,
 * InitActorShapeSet fills both parameter tables and BindSet turns them into shape sets with stored
 * joint pointers and private offset copies. Visit then runs UpdateActorShapeSet, which takes radii
 * from the tables, scales or zeroes them by the actor's state and places the spheres in use. The
 * update never writes to the tables, so target scaling does not build up from frame to frame. It
 * does write to the actor: shrinkCountdown and tagRefreshByte.
 */
#include "match/shapes/actor_shape_set_base.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/records/slot_records.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_entry_lookup.h"
#include "match/actors/actor.h"
#include "match/collision/shape_set.h"
#include "match/condition/task_chp.h"

namespace {

// A shape set of n elements (centre (0, 0, 0, 1), radius 0), or null when an
// allocation fails.
ShapeSet* NewShapeSet(int32_t n) {
  void* memory = AllocHeapBlock(uint32_t(sizeof(ShapeSet)), kAllocObject);
  if (memory == nullptr) return nullptr;
  auto* set = new (memory) ShapeSet();
  FloatKernelL(set);
  BuildShapeElements(set, n);
  // The set's own memory can succeed while its elements fail; the half-built set is undone here so
  // that callers only have to test for null.
  if (n > 0 && set->elements == nullptr) {
    set->~ShapeSet();
    HeapFree(memory, kAllocObject);
    return nullptr;
  }
  return set;
}

void FreeShapeSet(ShapeSet* set) {
  if (set == nullptr) return;
  FreeShapeElements(set);
  HeapFree(set, kAllocObject);
}

// The actor's joint matrix `joint`, or null outside the table.
const Matrix4* JointMatrix(const Actor* actor, int32_t joint) {
  if (actor == nullptr || joint < 0 || joint >= int32_t(kBonePointersBCount)) return nullptr;
  return actor->bonePointersB[joint];
}

void FromTemplate(ShapeParam* out, const std::array<ShapeParamData, 20>& from) {
  for (size_t i = 0; i < 20; ++i) {
    const ShapeParamData& d = from[i];
    out[i] = {
        d.joint, d.radius, {d.words[0], d.words[1]}, {d.offset[0], d.offset[1], d.offset[2], d.offset[3]}};
  }
}

// Overwrites joint, radius and offset x, y, z from one sub-entry's 16-bit values; words and
// offset.w keep what the template gave them. A null record changes nothing, which is how a sphere
// falls back to its template.
void ApplyEntry(ShapeParam* out, const SlotItemRecord* record, int32_t entry) {
  if (record == nullptr) return;
  const int16_t* v = record->subEntries[entry].values;
  out->joint = int32_t(v[0]);
  out->radius = float(v[1]) * kShapeUnitScale;
  out->offset.x = float(v[2]) * kShapeUnitScale;
  out->offset.y = float(v[3]) * kShapeUnitScale;
  out->offset.z = float(v[4]) * kShapeUnitScale;
}

// Builds one set over `count` records of params; false when it could not.
ShapeSet* BindSet(int32_t count, const ShapeParam* params, const Matrix4** joints, Vector4** offsets,
                  Vector4** block, const Actor* actor) {
  ShapeSet* set = NewShapeSet(count);
  if (set == nullptr) return nullptr;
  *block = static_cast<Vector4*>(AllocHeapBlock(uint32_t(sizeof(Vector4) * size_t(count)), kAllocArray));
  // On failure *block is null and the joint and offset tables are not touched, so the set is
  // absent as a whole rather than partly bound.
  if (*block == nullptr) {
    FreeShapeSet(set);
    return nullptr;
  }
  for (int32_t i = 0; i < count; ++i) {
    set->elements[i].size = params[i].radius;
    // The pointer is looked up once, here. Later changes inside the matrix move the sphere, but a
    // different pointer put into the actor's table would not be noticed.
    joints[i] = JointMatrix(actor, params[i].joint);
    // The sphere follows this copy, so editing params[i].offset after binding does not move it,
    // whereas the update reads radii from params again.
    offsets[i] = &(*block)[i];
    (*block)[i] = params[i].offset;
  }
  return set;
}

void ZeroRadius(ShapeSet* set, std::initializer_list<int32_t> elements) {
  if (set == nullptr) return;
  for (int32_t e : elements)
    if (e < set->elementCount) set->elements[e].size = 0.0f;
}

// Element i := offset i carried by joint i, in use (w 1.0); an element
// without a joint matrix is not used.
void PlaceElement(ShapeElement* element, const Matrix4* joint, const Vector4* offset) {
  // centre.w is the in-use mark: 0 unused, 1 in use. It is set after the transform, which writes
  // the whole centre.
  if (joint == nullptr || offset == nullptr) {
    element->centre.w = 0.0f;
    return;
  }
  TransformVectorByTransposeInto(&element->centre, *joint, *offset);
  element->centre.w = 1.0f;
}

}  // namespace

ActorShapeSetBase::ActorShapeSetBase(Actor* actor) : TaskCATA(actor) { InitActorShapeSet(this, actor); }

// The offset tables point into the two blocks, so they are dead once these are freed. The set
// pointers are nulled because the base destructor still runs after this body.
ActorShapeSetBase::~ActorShapeSetBase() {
  if (probeOffsetBlock != nullptr) HeapFree(probeOffsetBlock, kAllocArray);
  probeOffsetBlock = nullptr;
  if (targetOffsetBlock != nullptr) HeapFree(targetOffsetBlock, kAllocArray);
  targetOffsetBlock = nullptr;
  FreeShapeSet(attackShapes);
  attackShapes = nullptr;
  FreeShapeSet(hurtShapes);
  hurtShapes = nullptr;
}

void ActorShapeSetBase::Visit() { UpdateActorShapeSet(this); }

ActorShapeSetBase* InitActorShapeSet(ActorShapeSetBase* set, Actor* actor) {
  // The order matters: ActorShapeSetCore reads set->actor, and BindSet copies radii, joints and
  // offsets out of the tables that ActorShapeSetCore fills.
  set->actor = actor;
  ActorShapeSetCore(set);
  set->probeMask = 0;
  set->reserved = 0;
  set->attackShapes = BindSet(kProbeSphereCount, set->probeParams, set->probeJoints, set->probeOffsets,
                              &set->probeOffsetBlock, actor);
  set->hurtShapes = BindSet(kTargetSphereCount, set->targetParams, set->targetJoints, set->targetOffsets,
                            &set->targetOffsetBlock, actor);
  ClearCataContacts(set);
  return set;
}

ActorShapeSetBase* DeleteActorShapeSetBase(ActorShapeSetBase* set, uint32_t flags) {
  return DeleteHeapObject(set, flags);
}

const SlotItemRecord* ActorSlotItemRecord(Actor* actor, int32_t slot) {
  SlotEntryTableEntry entry;
  if (actor == nullptr || gSlotDataTables == nullptr || !ReadActorTableEntry(actor->tableIndex, &entry))
    return nullptr;
  return FindSlotItemForEntry(&gSlotDataTables->itemTable, &entry, slot);
}

void ActorShapeSetCore(ActorShapeSetBase* set) {
  // Indexed by slot number, so index 0 stays null and unused.
  const SlotItemRecord* records[8] = {};
  for (int32_t slot : {3, 1, 4, 5, 6, 7, 2}) records[slot] = ActorSlotItemRecord(set->actor, slot);
  // Templates go in first and items overwrite them, so a repeated call gives the same tables for
  // the same items.
  FromTemplate(set->probeParams, kProbeShapeTemplate);
  FromTemplate(set->targetParams, kTargetShapeTemplate);
  // Row i feeds sphere 4 + i of both tables. Row 5 is {6, 0, 4, 6}: probe 9 comes from slot 6
  // sub-entry 0, target 9 from slot 4 sub-entry 6. Sphere 19 stays on its template.
  for (int32_t i = 0; i < kShapeItemSources; ++i) {
    const ShapeItemSource& r = kShapeItemSourceTable[i];
    ApplyEntry(&set->probeParams[kFirstItemSphere + i], records[r.probeSlot], r.probeEntry);
    ApplyEntry(&set->targetParams[kFirstItemSphere + i], records[r.targetSlot], r.targetEntry);
  }
}

int32_t ActorShapeSetClearContacts(ActorShapeSetBase* set) { return ClearCataContacts(set); }

// Undoes last frame's scaling and zeroing. It has to run before AdjustTargetRadii, which
// multiplies the radii in place.
void ShapeSetCopyFloats(ActorShapeSetBase* set) {
  ShapeSet* target = set->hurtShapes;
  if (target == nullptr) return;
  for (int32_t i = 0; i < kTargetSphereCount; ++i) target->elements[i].size = set->targetParams[i].radius;
}

// A side word of 3 switches off four elements: their bits leave the probe mask and their radii
// become 0 in both sets. The result is the mask of probes still allowed.
uint32_t ApplySideStateMask(ActorShapeSetBase* set, uint32_t mask) {
  const Actor* actor = set->actor;
  if (actor == nullptr) return mask;
  if (actor->sideStateWordA == 3) {
    mask &= ~((1u << 2) | (1u << 7) | (1u << 8) | (1u << 9));
    ZeroRadius(set->attackShapes, {2, 7, 8, 9});
    ZeroRadius(set->hurtShapes, {2, 7, 8, 9});
  }
  if (actor->sideStateWordB == 3) {
    mask &= ~((1u << 3) | (1u << 10) | (1u << 11) | (1u << 12));
    ZeroRadius(set->attackShapes, {3, 10, 11, 12});
    ZeroRadius(set->hurtShapes, {3, 10, 11, 12});
  }
  return mask;
}

void AdjustTargetRadii(ActorShapeSetBase* set) {
  Actor* actor = set->actor;
  ShapeSet* target = set->hurtShapes;
  if (actor == nullptr || target == nullptr || actor->shrinkStateWord == 0) return;
  const auto* chp = static_cast<const TaskCHP*>(actor->taskLinks[kTaskLinkCHP]);
  // Without a condition the level is 0; the level tables are read within
  // their bounds.
  int32_t level = chp != nullptr ? int32_t(chp->dataWordA) : 0;
  // Level 7 zeroes 8, 9, 11 and 12; level 5 zeroes only 9 and 12; level 3 zeroes none. The scaling
  // below multiplies, so a zeroed radius stays zero.
  if (level > 6) {
    ZeroRadius(target, {8, 9, 11, 12});
  } else if (level > 3) {
    ZeroRadius(target, {9, 12});
  }
  // Each update uses up one count, and the scaling is skipped meanwhile. Targets 2, 3 and 13 to 18
  // keep their radii.
  if (actor->shrinkCountdown != 0) {
    ZeroRadius(target, {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    actor->shrinkCountdown -= 1;
    return;
  }
  const int32_t last = int32_t(sizeof kLevelScaleTableA / sizeof kLevelScaleTableA[0]) - 1;
  const int32_t row = level < 0 ? 0 : (level > last ? last : level);
  const float s = actor->shrinkFactor;
  ShapeElement* e = target->elements;
  // With a factor of 0 these nine keep their radii, while 5 and 6 below are multiplied to 0.
  if (s > 0.0f) {
    for (int32_t i : {0, 1, 4, 7, 8, 9, 10, 11, 12}) e[i].size = e[i].size * kLevelScaleTableA[row] * s;
  }
  for (int32_t i : {5, 6}) e[i].size = e[i].size * kLevelScaleTableB[row] * s;
  const uint32_t patterns = sizeof kShrinkPatterns / sizeof kShrinkPatterns[0];
  if (actor->shrinkPatternIndex >= patterns) return;
  for (int32_t j = 0; j < 8; ++j) {
    const int32_t element = kShrinkPatterns[actor->shrinkPatternIndex][j];
    // -1 ends a pattern shorter than eight entries.
    if (element == -1) break;
    // A pattern names target elements only.
    if (element < 0 || element >= kTargetSphereCount) continue;
    e[element].size = e[element].size * kPatternShrinkFactor;
  }
}

void UpdateActorShapeSet(ActorShapeSetBase* set) {
  if (set == nullptr) return;
  Actor* actor = set->actor;
  ShapeSet* probe = set->attackShapes;
  ShapeSet* target = set->hurtShapes;
  if (actor == nullptr || probe == nullptr || target == nullptr) return;
  // Probes 0, 1, 7, 10 and 19 are not restored here, so a radius that ApplySideStateMask zeroed on
  // 7 or 10 stays 0 after the side state ends.
  for (int32_t i : {2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18})
    probe->elements[i].size = set->probeParams[i].radius;
  uint32_t mask = 0;
  // The element flags are the action's window flags (the motion opens and
  // closes them at the move's frames).
  const uint32_t elementFlags = actor->stateRecord.windowFlags;
  // Bit j of mask stands for probe j, set when the probe's part mask shares at least one bit with
  // the window flags.
  if (elementFlags != 0) {
    for (int32_t j = 0; j < kProbeSphereCount; ++j)
      if ((kPartMaskTableA[size_t(j)] & elementFlags) != 0) mask |= 1u << j;
  }
  // sizeValues[0..3] belong to probes 9, 12, 14 and 17. A value of 200 doubles the table radius;
  // one whose factor falls below kMinSizeFactor, such as 0, leaves it as it is.
  const int32_t sizeBits[4] = {9, 12, 14, 17};
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t bit = sizeBits[k];
    if ((mask & (1u << bit)) == 0) continue;
    float factor = float(actor->sizeValues[k]) * kShapeUnitScale;
    if (factor < kMinSizeFactor) factor = 1.0f;
    probe->elements[bit].size = set->probeParams[bit].radius * factor;
  }
  ShapeSetCopyFloats(set);
  AdjustTargetRadii(set);
  // Runs after ShapeSetCopyFloats, which would bring the zeroed target radii back, and before the
  // test for an empty mask, so switching off the last probe also turns probing off.
  mask = ApplySideStateMask(set, mask);
  if (mask == 0) {
    // Probing is off: no bounding sphere, and the attack test is told so.
    probe->boundRadius = 0.0f;
    probe->strength = 0.0f;
    // Contacts are emptied only on a frame without probes; while at least one is in use the list
    // carries over between updates.
    ClearCataContacts(set);
  } else {
    for (int32_t i = 0; i < kProbeSphereCount; ++i) {
      if ((mask & (1u << i)) != 0) {
        PlaceElement(&probe->elements[i], set->probeJoints[i], set->probeOffsets[i]);
      } else {
        probe->elements[i].centre.w = 0.0f;
      }
    }
    FloatKernelU(probe);
    probe->strength = 1.0f;
  }
  // targetKeepWord overrides targetOffWord. When the targets are off only the bounding radius is
  // cleared: centres and tag flags keep their last values.
  if (actor->targetOffWord != 0 && actor->targetKeepWord == 0) {
    target->boundRadius = 0.0f;
  } else {
    for (int32_t i = 0; i < kTargetSphereCount; ++i)
      PlaceElement(&target->elements[i], set->targetJoints[i], set->targetOffsets[i]);
    if (actor->tagRefreshByte != 0) {
      actor->tagRefreshByte = 0;
      for (int32_t i = 0; i < kTargetSphereCount; ++i) {
        actor->tagRefreshByte = 1;
        const uint32_t bit = kElementTagBits[i];
        // A tag bit of 32 or more counts as not set, which also keeps the shift within range. With
        // tagBitByte 0x02, the elements whose tag bit is 1 (2 and 3) get flag 8; other flag bits
        // are left alone.
        const bool tagBitSet = bit < 32 && ((uint32_t(actor->tagBitByte) >> bit) & 1u) != 0;
        if (tagBitSet) {
          target->elements[i].flags |= 8u;
        } else {
          target->elements[i].flags &= ~8u;
        }
      }
    }
    FloatKernelU(target);
  }
  // Stored after the side states are applied. A set bit does not prove the sphere is placed: a
  // probe without a joint matrix keeps its bit but has centre.w 0.
  set->probeMask = mask;
}
