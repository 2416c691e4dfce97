// The limb locks: the 'CFLk' task keeps four locks for its actor. While a
// lock is held its limb's bone (and for two limbs the bone after it) stays
// where it was when the lock was taken, moved only by the actor's lock
// shift; the 'IKTE' solver takes those held positions as the goal of the
// limb's chain (mode word 7). A lock is taken when its request word in the
// actor is set and released when the request goes. The 'CeFL' task clears
// the four requests and releases every lock.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/match_scene_data.h"

class Actor;
class TaskIKTE;
class TasklMoG;

inline constexpr uint32_t kLimbLockChainMode = 7;   // the chain mode of a held lock
inline constexpr uint32_t kLimbRoleWithNextA = 27;  // roles whose lock also holds the next role's bone
inline constexpr uint32_t kLimbRoleWithNextB = 31;

struct LimbLock {
  int32_t lockState;         // 0 free, 1 held
  alignas(16) Vector4 pinA;  // the held position of the limb's bone
  alignas(16) Vector4 pinB;  // the held position of the bone after it
};

class TaskCFLk : public TaskBase {
 public:
  // ConstructTaskCFLk: tag 'CFLk' (payload the task), the actor, its 'IKTE'
  // and 'lMoG' tasks, then InitLimbLocks.
  TaskCFLk(Actor* actor, TasklMoG* lmog, TaskIKTE* ikte);
  ~TaskCFLk() override;
  // UpdateLimbLocks: the task is an active member of the actor's task root,
  // visited every frame.
  void Visit() override;

  Actor* actor;
  TaskIKTE* ikte;
  TasklMoG* lmog;
  LimbLock locks[kLimbLockCount];
};

class TaskCeFL : public TaskBase {
 public:
  // ConstructTaskCeFL: tag 'CeFL' (payload the task), the actor, and the
  // actor's 'CFLk' task found on its task root (none without).
  explicit TaskCeFL(Actor* actor);
  ~TaskCeFL() override;
  // The actor's four request words 0, then SetLimbLockMode(0) on the 'CFLk'
  // task when there is one.
  virtual void ClearLimbLockRequests();

  Actor* actor;
  TaskCFLk* limbLock;
};

TaskCFLk* ConstructTaskCFLk(void* storage, Actor* actor, TasklMoG* lmog, TaskIKTE* ikte);
// Deleting destructor: bit 0 of flags frees the task.
TaskCFLk* DestroyTaskCFLk(TaskCFLk* task, uint32_t flags);
// Every lock free with both pins (0, 0, 0, 1).
void InitLimbLocks(TaskCFLk* task);
// Every lock free; a chain whose mode word is exactly 7 gets mode 0 (even
// when its lock was already free), other modes stay.
void ResetLimbLocks(TaskCFLk* task);
// Mode 0: ResetLimbLocks; any other mode changes nothing.
void SetLimbLockMode(TaskCFLk* task, int32_t mode);
// Lock k follows request k (k ^ 1 when the actor's `sideFlag` is set): a
// held lock moves by the lock shift's x and z, and is released (chain mode
// 0) when its request is 0; a free lock with a request takes its bone's
// position (and for roles 27 and 31 the next role's bone into pinB) from
// the 'lMoG' model and is held (chain mode 7). Without an 'lMoG' model, or a
// bone for the role, the lock is not taken.
void UpdateLimbLocks(TaskCFLk* task);
TaskCeFL* ConstructTaskCeFL(void* storage, Actor* actor);
TaskCeFL* DestroyTaskCeFL(TaskCeFL* task, uint32_t flags);
void ClearLimbLockRequests(TaskCeFL* task);
