/*
 * Pins an actor's limb bones at world positions and switches the matching solver chains to and
 * from those pins. The actor's request words drive the per-frame visit: a free lock with a request
 * reads its bone from the blender's skeleton and turns its chain on, and a held lock whose request
 * is gone turns the chain off. A second task, which finds the first through the actor's task root,
 * ends all locks at once.
 */
#include "match/contacts/task_cflk.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/fighter/fighter_data.h"
#include "match/ik/task_ikte.h"
#include "match/motion/task_lmog.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

constexpr Vector4 kPinRest{kFloatZero, kFloatZero, kFloatZero, kFloatOne};

// The translation row of the bone the 'lMoG' task names for role; false
// when the task, its model or the bone is missing.
bool RoleTranslation(const TasklMoG* lmog, uint32_t role, Vector4* out) {
  if (lmog == nullptr || lmog->skeleton == nullptr || lmog->skeleton->worldMatrices == nullptr) return false;
  if (role >= uint32_t(kJointGroupSlots)) return false;
  const int32_t bone = lmog->slotSkeletonJoint[role];
  // The joint map can hold a negative index for a role without a bone, so both ends are tested
  // before the matrix array is read.
  if (bone < 0 || bone >= lmog->skeleton->BoneCount()) return false;
  const Matrix4& w = lmog->skeleton->worldMatrices[bone];
  *out = {w.at(3, 0), w.at(3, 1), w.at(3, 2), w.at(3, 3)};
  return true;
}

}  // namespace

TaskCFLk::TaskCFLk(Actor* actor, TasklMoG* lmog, TaskIKTE* ikte)
    : TaskBase(kTagCFLk), actor(actor), ikte(ikte), lmog(lmog) {
  payload = this;
  InitLimbLocks(this);
}

TaskCFLk::~TaskCFLk() = default;

void TaskCFLk::Visit() { UpdateLimbLocks(this); }

TaskCFLk* ConstructTaskCFLk(void* storage, Actor* actor, TasklMoG* lmog, TaskIKTE* ikte) {
  return storage != nullptr ? new (storage) TaskCFLk(actor, lmog, ikte) : nullptr;
}

TaskCFLk* DestroyTaskCFLk(TaskCFLk* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

// Writes the whole of each lock, since LimbLock has no initialisers of its own. The solver chains
// are left alone here, unlike in ResetLimbLocks.
void InitLimbLocks(TaskCFLk* task) {
  for (LimbLock& lock : task->locks) {
    lock.lockState = 0;
    lock.pinA = kPinRest;
    lock.pinB = kPinRest;
  }
}

void ResetLimbLocks(TaskCFLk* task) {
  for (uint32_t k = 0; k < kLimbLockCount; ++k) {
    task->locks[k].lockState = 0;
    const uint32_t key = LimbChainKeys[k];
    if (IkteChainMode(task->ikte, key) == kLimbLockChainMode) FloatKernelC(task->ikte, 0, key, 0);
  }
}

void SetLimbLockMode(TaskCFLk* task, int32_t mode) {
  if (mode == 0) ResetLimbLocks(task);
}

void UpdateLimbLocks(TaskCFLk* task) {
  Actor* a = task->actor;
  if (a == nullptr) return;
  for (uint32_t k = 0; k < kLimbLockCount; ++k) {
    LimbLock& lock = task->locks[k];
    // With sideFlag set the requests swap in pairs: locks 0, 1, 2, 3 read words 1, 0, 3, 2. The
    // chain key and the bone role still go by k.
    const uint32_t side = a->sideFlag != 0 ? (k ^ 1) : k;
    const int32_t request = a->limbLockRequest[side];
    if (lock.lockState == 1) {
      // The shift comes before the request test, so a lock released in this visit still moves once
      // more. Height stays as taken: a pin at x 4, y 2 with a lockShift.x of 0.5 becomes x 4.5, y
      // 2.
      lock.pinA.x += a->lockShift.x;
      lock.pinB.x += a->lockShift.x;
      lock.pinA.z += a->lockShift.z;
      lock.pinB.z += a->lockShift.z;
      if (request == 0) {
        lock.lockState = 0;
        FloatKernelC(task->ikte, 0, LimbChainKeys[k], 0);
      }
    } else if (lock.lockState == 0 && request != 0) {
      const uint32_t role = LimbBoneRoles[k];
      Vector4 pin;
      // Without the blender's model, or a bone for the role, there is no
      // position to hold: the lock stays free.
      if (!RoleTranslation(task->lmog, role, &pin)) continue;
      lock.pinA = pin;
      if (role == kLimbRoleWithNextA || role == kLimbRoleWithNextB) {
        Vector4 next;
        // A missing next bone does not stop the lock: pinB then keeps its earlier value and pinA
        // alone is fresh.
        if (RoleTranslation(task->lmog, role + 1, &next)) lock.pinB = next;
      }
      lock.lockState = 1;
      FloatKernelC(task->ikte, kLimbLockChainMode, LimbChainKeys[k], 0);
    }
  }
}

TaskCeFL::TaskCeFL(Actor* actor) : TaskBase(kTagCeFL), actor(actor), limbLock(nullptr) {
  payload = this;
  if (actor != nullptr) {
    // The lookup happens once, here, so the 'CFLk' task must already be on the task root; one
    // added later goes unnoticed. The pointer is borrowed, and the destructor leaves it alone.
    TaskBase* found = FindTaskByTag(&actor->taskRoot, kTagCFLk);
    limbLock = found != nullptr ? static_cast<TaskCFLk*>(found->payload) : nullptr;
  }
}

TaskCeFL::~TaskCeFL() = default;

void TaskCeFL::ClearLimbLockRequests() {
  if (actor != nullptr) {
    // Requests go to 0 before the locks are freed; a request left set would make the next
    // UpdateLimbLocks take its lock again.
    for (int32_t& request : actor->limbLockRequest) request = 0;
  }
  if (limbLock != nullptr) SetLimbLockMode(limbLock, 0);
}

TaskCeFL* ConstructTaskCeFL(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskCeFL(actor) : nullptr;
}

TaskCeFL* DestroyTaskCeFL(TaskCeFL* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void ClearLimbLockRequests(TaskCeFL* task) { task->ClearLimbLockRequests(); }
