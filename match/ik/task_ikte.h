// The 'IKTE' task: an actor's inverse-kinematics solver, one chain per key
// (0..15), each with a mode word that says where its goal comes from (0
// free, 7 a limb lock of the 'CFLk' task, bit 0x40 a contact of the 'CNSP'
// task) and a blend length. The solve itself and the goal records belong to
// the solver, which is not built yet; this form keeps the words the contact
// and lock tasks hand it.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class Actor;
class TasklMoG;

inline constexpr uint32_t kIkteChainCount = 16;
inline constexpr uint32_t kIkteTargetCount = 4;

class TaskIKTE : public TaskBase {
 public:
  // Tag 'IKTE', payload the task; every mode 0, targets (0, 0, 0, 1).
  TaskIKTE(Actor* actor, TasklMoG* lmog);

  Actor* actor;
  TasklMoG* lmog;
  uint32_t chainMode[kIkteChainCount] = {};        // where each chain's goal comes from
  int32_t chainBlendFrames[kIkteChainCount] = {};  // the blend length of the last hand-over
  float chainBlendLength[kIkteChainCount] = {};    // the same as a float
  Vector4 targetVectors[kIkteTargetCount];
};

TaskIKTE* ConstructTaskIKTE(void* storage, Actor* actor, TasklMoG* lmog);
// Hands chain key to a new goal source: blend length frames, mode word mode
// (re-seeding the goal from the pose belongs to the solve). A key outside
// 0..15 changes nothing.
void SetIkChainBlend(TaskIKTE* ikte, uint32_t key, int32_t frames, uint32_t mode);
// Stores mode as chain key's mode word (flag: 0 from every caller).
void FloatKernelC(TaskIKTE* ikte, uint32_t mode, uint32_t key, int32_t flag);
// Chain key's mode word; 0 outside 0..15.
uint32_t IkteChainMode(const TaskIKTE* ikte, uint32_t key);
// Every target vector back to (0, 0, 0, 1).
void ResetIkteTargets(TaskIKTE* ikte);
