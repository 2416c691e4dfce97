/*
 * Ties an actor's limbs to spots on another character. Starting a contact checks the target's spot
 * table, records spot and offset in the slot, and marks the solver chain of the same number;
 * ending it clears the slot and the mark. While a contact lasts, GetContactPoint resolves the
 * target afresh on each call, builds the spot's frame from the target's current pose and converts
 * the result into a position for the limb's base. The slot arrays are the state shared between
 * these steps.
 */
#include "match/contacts/task_cnsp.h"

#include <new>
#include <span>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/saturating_truncate.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/task_sync.h"
#include "match/ik/task_ikte.h"
#include "match/motion/task_cmmd.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

// The w of 1 makes this a point, so a matrix's translation row applies to it.
constexpr Vector4 kIdleOffset{kFloatZero, kFloatZero, kFloatZero, kFloatOne};
// Lies outside kChainModeMask, so a start can add it and EndContact can strip it without losing
// the low mode bits: 3 becomes 0x43 and then 3 again.
constexpr uint32_t kContactChainBit = 0x40;
constexpr uint32_t kChainModeMask = 0xF;
// Members of a synchronised group looked at (a group is a handful of
// fighters); the scan keeps one place for its closing null.
constexpr size_t kGroupScanSize = 16;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < int32_t(kContactSlotCount); }

// The sign is tested before the cast to unsigned, where -1 would turn into 4294967295.
bool IsSpot(const TaskCNSP* t, int32_t spotIndex) {
  return t->spotTable != nullptr && spotIndex >= 0 && uint32_t(spotIndex) < t->spotCount;
}

// Gives null for a null pointer as well as for a motion object that is not an Actor, so callers
// need one test.
Actor* AsActor(MotionObject* object) { return dynamic_cast<Actor*>(object); }

// The partner stands in when the slot's index is outside the actor table or its entry is empty. An
// entry that exists but has no 'CNSP' task gives null, with no fall back to the partner.
TaskCNSP* TargetTaskOf(const TaskCNSP* task, int32_t slot) {
  const int32_t index = task->targetSlot[slot];
  if (index >= 0 && index < kActorTableSize) {
    if (Actor* target = GetActorTableEntry(index)) return GetTaskCNSP(&target->taskRoot);
  }
  if (task->actor == nullptr) return nullptr;
  Actor* partner = AsActor(task->actor->partner);
  return partner != nullptr ? GetTaskCNSP(&partner->taskRoot) : nullptr;
}

Vector4 BoneTranslation(SkeletonModel* m, int32_t bone, bool* found) {
  *found = m != nullptr && m->worldMatrices != nullptr && bone >= 0 && bone < m->BoneCount();
  if (!*found) return kIdleOffset;
  const Matrix4& w = m->worldMatrices[bone];
  return {w.at(3, 0), w.at(3, 1), w.at(3, 2), w.at(3, 3)};
}

}  // namespace

TaskCNSP::TaskCNSP(Actor* actor, const ContactSpotHolder* spots) : TaskBase(kTagCNSP), actor(actor) {
  payload = this;
  for (int32_t& s : spotIndex) s = 0;
  SkeletonModel* model = actor != nullptr ? actor->skeletonModel : nullptr;
  for (uint32_t slot = 0; slot < kContactSlotCount; ++slot) {
    const int32_t a = model != nullptr ? model->FindBoneByName(ReachBoneNames[slot]) : -1;
    // A missing bone, -1, is stored here as 65535 and read back as 65535, which BoneTranslation
    // refuses for a model with fewer bones. The base bone is signed and stays -1.
    reachBone[slot] = uint16_t(a);
    const int32_t b = model != nullptr ? model->FindBoneByName(ReachBaseBoneNames[slot]) : -1;
    reachBaseBone[slot] = int16_t(b);
  }
  for (uint32_t slot = 0; slot < kContactSlotCount; ++slot) {
    contactOffset[slot] = kIdleOffset;
    targetSlot[slot] = -1;
  }
  spotTable = nullptr;
  spotCount = 0;
  if (spots != nullptr && spots->spots != nullptr) {
    // The table is borrowed from the holder, so the spots must outlive their use through this
    // task. Pointer and count are taken together, as IsSpot needs both.
    spotTable = spots->spots;
    spotCount = spots->count;
  }
}

TaskCNSP::~TaskCNSP() = default;

// The previous values, blend values and channelActive also keep their contents; the current spot,
// offset and target are what gets cleared.
void TaskCNSP::ResetContactSlots() {
  for (uint32_t slot = 0; slot < kContactSlotCount; ++slot) {
    spotIndex[slot] = 0;
    contactOffset[slot] = kIdleOffset;
    targetSlot[slot] = -1;
  }
}

TaskCNSP* ConstructTaskCNSP(void* storage, Actor* actor, const ContactSpotHolder* spots) {
  return storage != nullptr ? new (storage) TaskCNSP(actor, spots) : nullptr;
}

TaskCNSP* DestroyTaskCNSP(TaskCNSP* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskCNSP* GetTaskCNSP(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCNSP);
  return found != nullptr ? static_cast<TaskCNSP*>(found->payload) : nullptr;
}

void SetContactTarget(TaskCNSP* task, int32_t slot, int32_t targetId) {
  if (!IsSlot(slot)) return;
  // Clearing first means that every early exit below, and a search without a match, leaves the
  // slot without a chosen target.
  task->targetSlot[slot] = -1;
  if (targetId == -1 || task->actor == nullptr) return;
  TaskBase* syncMember = FindTaskByTag(&task->actor->taskRoot, kTagSYNC);
  TaskSYNC* sync = syncMember != nullptr ? static_cast<TaskSYNC*>(syncMember->payload) : nullptr;
  TaskSYNC* members[kGroupScanSize] = {};
  const int32_t count = CollectSyncGroup(sync, std::span<TaskSYNC*>(members));
  for (int32_t i = 0; i < count; ++i) {
    TaskSYNC* member = members[i];
    if (member == nullptr || member->actor == nullptr || member->actor->actionParam != targetId) continue;
    // The search for 'CHAR' starts from the matching sync member itself, so it covers that
    // member's list and not the list of the task's own actor.
    TaskBase* character = FindTaskByTag(member, kTagCHAR);
    Actor* target = character != nullptr ? ActorOf(character) : nullptr;
    if (target != nullptr) task->targetSlot[slot] = int16_t(target->tableIndex);
    // The first member with the id ends the search even if it has no 'CHAR' task; the slot then
    // stays at -1 and later members are not tried.
    return;
  }
}

void ClearContactTarget(TaskCNSP* task, int32_t slot) {
  if (IsSlot(slot)) task->targetSlot[slot] = -1;
}

void StartContact(TaskCNSP* task, int32_t slot, int32_t spotIndex, const Vector4* offsetPtr, float frames,
                  int32_t targetId) {
  if (!IsSlot(slot)) return;
  // The target is chosen before the other checks, so a start refused further down has still
  // changed targetSlot.
  SetContactTarget(task, slot, targetId);
  if (task->targetSlot[slot] == -1) return;
  Actor* target = GetActorTableEntry(task->targetSlot[slot]);
  TaskCNSP* targetTask = target != nullptr ? GetTaskCNSP(&target->taskRoot) : nullptr;
  // The spot index is checked against the spots the target loaded.
  if (targetTask == nullptr || !IsSpot(targetTask, spotIndex)) return;
  if (targetTask->spotTable[spotIndex].spotUsable == -1) return;
  // The actor needs no null test here: SetContactTarget leaves -1 for a null actor, and that has
  // already returned.
  TaskIKTE* ikte = GetTaskIKTE(&task->actor->taskRoot);
  if (ikte == nullptr || offsetPtr == nullptr) return;  // no chain to hand over: no contact
  // Slot values are written once all checks have passed, so a refused start keeps the running
  // contact's spot and offset.
  task->spotIndex[slot] = spotIndex;
  task->contactOffset[slot] = *offsetPtr;
  StartChainBlend(ikte, uint32_t(slot), TruncateSaturating(frames),
                  IkteChainMode(ikte, uint32_t(slot)) | kContactChainBit);
}

void StartCnspChannel(TaskCNSP* task, int32_t slot, int32_t spotIndex, const Vector4* offsetPtr,
                      float frames) {
  if (!IsSlot(slot) || task->actor == nullptr || offsetPtr == nullptr) return;
  Actor* linked = AsActor(task->actor->partner);
  if (linked == nullptr) return;
  TaskCNSP* source = GetTaskCNSP(&linked->taskRoot);
  if (source == nullptr || !IsSpot(source, spotIndex)) return;
  if (source->spotTable[spotIndex].spotUsable == -1) return;
  TaskIKTE* ikte = GetTaskIKTE(&task->actor->taskRoot);
  if (ikte == nullptr) return;  // no chain to hand over: no contact
  // The current values move to the previous ones before being overwritten; in the other order both
  // sets would hold the new contact. Just one earlier start is remembered.
  task->previousSpotIndex[slot] = task->spotIndex[slot];
  task->previousOffset[slot] = task->contactOffset[slot];
  task->spotIndex[slot] = spotIndex;
  task->previousDuration[slot] = task->duration[slot];
  task->previousRampB[slot] = task->rampB[slot];
  task->previousRampA[slot] = task->rampA[slot];
  task->contactOffset[slot] = *offsetPtr;
  task->rampA[slot] = kFloatZero;
  task->duration[slot] = frames;
  task->channelActive[slot] = 1;
  task->rampB[slot] = kFloatZero;
  StartChainBlend(ikte, uint32_t(slot), TruncateSaturating(frames),
                  IkteChainMode(ikte, uint32_t(slot)) | kContactChainBit);
}

void EndContact(TaskCNSP* task, int32_t slot, float frames) {
  if (!IsSlot(slot)) return;
  // The slot goes idle even when there is no 'IKTE' task to re-blend. targetSlot is kept, so the
  // choice of target outlasts the contact.
  task->spotIndex[slot] = 0;
  task->contactOffset[slot] = kIdleOffset;
  TaskIKTE* ikte = task->actor != nullptr ? GetTaskIKTE(&task->actor->taskRoot) : nullptr;
  if (ikte == nullptr) return;
  StartChainBlend(ikte, uint32_t(slot), TruncateSaturating(frames),
                  IkteChainMode(ikte, uint32_t(slot)) & kChainModeMask);
}

int32_t ResetIkAndContacts(Actor* actor) {
  if (actor == nullptr) return 0;
  // Targets are reset before the contacts end, so the mode that EndContact reads and masks is the
  // one left by the reset. Either task may be missing, and the result is still 1.
  if (TaskIKTE* ikte = GetTaskIKTE(&actor->taskRoot)) ResetIkteTargets(ikte);
  if (TaskCNSP* cnsp = GetTaskCNSP(&actor->taskRoot)) {
    for (int32_t slot = 0; slot < int32_t(kContactSlotCount); ++slot) EndContact(cnsp, slot, kFloatZero);
  }
  return 1;
}

void GetSpotMatrix(const TaskCNSP*, Matrix4* out, const TaskCNSP* targetTask, int32_t spotIndex) {
  MatrixIdentity(out);
  if (targetTask == nullptr || !IsSpot(targetTask, spotIndex)) return;
  const ContactSpot& spot = targetTask->spotTable[spotIndex];
  // Read as unsigned, a negative bone slot other than -1 becomes large, -2 giving 65534, so the
  // single upper bound test below covers both ends.
  const uint32_t slot = spot.boneSlot == -1 ? kBoneMapSlotNone : uint32_t(uint16_t(spot.boneSlot));
  const float scale = targetTask->actor != nullptr ? targetTask->actor->bodyScale : kFloatOne;
  Matrix4 t;
  MatrixIdentity(&t);
  // The offset grows with the target's body: 2 units at a bodyScale of 1.5 land 3 units from the
  // bone. The w is not a length and stays unscaled.
  t.at(3, 0) = spot.spotOffset.x * scale;
  t.at(3, 1) = spot.spotOffset.y * scale;
  t.at(3, 2) = spot.spotOffset.z * scale;
  t.at(3, 3) = spot.spotOffset.w;
  *out = t;
  TaskBase* found = FindTaskByTag(const_cast<TaskCNSP*>(targetTask), kTagCMMD);
  TaskCMMD* cmmd = found != nullptr ? static_cast<TaskCMMD*>(found->payload) : nullptr;
  if (cmmd == nullptr || cmmd->model == nullptr || slot >= kBoneMapSlots) return;
  SkeletonModel* model = cmmd->model;
  const int32_t bone = cmmd->boneIndex[slot];
  // The root matrix is the default, replaced when the mapped bone exists in the model and world
  // matrices are present.
  const Matrix4* b = &model->rootMatrix;
  if (bone >= 0 && bone < model->BoneCount() && model->worldMatrices != nullptr)
    b = &model->worldMatrices[bone];
  // Translations sit in row 3, so the spot's offset is the left factor: it is applied in the
  // bone's frame and then carried by the bone.
  SdkMatrixMultiply(out, t, *b);
}

void GetContactPoint(Vector4* out, const TaskCNSP* task, int32_t slot) {
  *out = kIdleOffset;
  if (!IsSlot(slot) || task->actor == nullptr) return;
  const TaskCNSP* target = TargetTaskOf(task, slot);
  // Spot 0 marks an idle slot, which is why EndContact and ResetContactSlots write 0 there.
  if (target == nullptr || task->spotIndex[slot] == 0 || target->spotTable == nullptr) return;
  Matrix4 m;
  GetSpotMatrix(task, &m, target, task->spotIndex[slot]);
  Vector4 p;
  TransformVectorByTransposeInto(&p, m, task->contactOffset[slot]);
  SkeletonModel* model = task->actor->skeletonModel;
  bool haveReach = false;
  bool haveBase = false;
  const Vector4 r = BoneTranslation(model, int32_t(task->reachBone[slot]), &haveReach);
  const Vector4 b = BoneTranslation(model, task->reachBaseBone[slot], &haveBase);
  // The solver's goal is for the base, so the current base-to-end vector is taken off. With the
  // contact at x 10, the end bone at 7 and the base at 5, the result is 10 - (7 - 5) = 8.
  if (haveReach && haveBase) {
    out->x = p.x - (r.x - b.x);
    out->y = p.y - (r.y - b.y);
    out->z = p.z - (r.z - b.z);
  } else {
    // A limb the model lacks has no reach to take off.
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
  }
  out->w = p.w;
}
