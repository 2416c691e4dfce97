// The 'IKTE' task: an actor's inverse-kinematics state, one chain per key
// (0..15), each with a mode word that says where its goal comes from (0
// free, 7 a limb lock of the 'CFLk' task, bit 0x40 a contact of the 'CNSP'
// task) and a blend length. Least form: the words the contact and lock tasks
// hand it, and the look-up and the requests that the 'S4AT' event operations
// make, each a virtual operation of the task that does nothing yet, with the
// two float blocks of the pose solve from a linked record. The solver, the
// chains' joints and the pose blocks belong to the inverse-kinematics tasks,
// which are not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class Actor;
class TasklMoG;

inline constexpr uint32_t kIkteChainCount = 16;
inline constexpr uint32_t kIkteTargetCount = 4;

// Block A of a pose solve: the key of the action it is solved for and the
// frame it is solved at (initialised by InitFloatBlockC).
struct FloatBlockC {
  int32_t keyId = 0;
  int32_t keySubState = 0;
  int32_t keyParam = 0;
  float frameValue = 0.0f;
};
// Block B of a pose solve: its result (initialised by InitFloatBlockB).
struct FloatBlockB {
  int32_t solved = 0;
};

class TaskIKTE : public TaskBase {
 public:
  // Tag 'IKTE', payload the task itself; every mode 0, targets (0, 0, 0, 1).
  TaskIKTE(Actor* actor, TasklMoG* lmog);

  // FloatKernelH: the set-up step for two byte operands.
  virtual void SetupStep(int32_t a, int32_t b);
  // IkteApplyBlock: takes a solved block.
  virtual void ApplyBlock(const FloatBlockB& block);
  // IkteOpponentChain: a chain toward the opponent with a blend of frames.
  virtual void OpponentChain(int32_t a, int32_t b, int32_t frames);
  // IkteTableChain: the chain of entry index of the chain table.
  virtual void TableChain(int32_t index, int32_t frames);
  // IkteSelectChain / IkteSetChainValue: selects a chain; sets four floats
  // of the selected chain to a value.
  virtual void SelectChain(int32_t mode, int32_t chain);
  virtual void SetChainValue(int32_t value);

  Actor* actor;
  TasklMoG* lmogTask;                              // the task that drives this one
  uint32_t chainMode[kIkteChainCount] = {};        // where each chain's goal comes from
  int32_t chainBlendFrames[kIkteChainCount] = {};  // the blend length of the last hand-over
  float chainBlendLength[kIkteChainCount] = {};    // the same as a float
  Vector4 targetVectors[kIkteTargetCount];
};

TaskIKTE* ConstructTaskIKTE(void* memory, Actor* actor, TasklMoG* lmog);
// The payload of the 'IKTE' task found from `list`, or null.
TaskIKTE* GetTaskIKTE(TaskBase* list);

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

// Each forwards to the task's operation; nothing for a null task.
void FloatKernelH(TaskIKTE* ikte, int32_t a, int32_t b);
void IkteApplyBlock(TaskIKTE* ikte, const FloatBlockB* block);
void IkteOpponentChain(TaskIKTE* ikte, int32_t a, int32_t b, int32_t frames);
void IkteTableChain(TaskIKTE* ikte, int32_t index, int32_t frames);
void IkteSelectChain(TaskIKTE* ikte, int32_t mode, int32_t chain);
void IkteSetChainValue(TaskIKTE* ikte, int32_t value);

// The pose solve from a linked record: block initialisers, the key of the
// action, the reading of the record's byte-coded pose data and the solve.
// The pose data and the solve are not built yet: the reading and the solve
// leave the blocks as they are.
void InitFloatBlockC(FloatBlockC* block);
void InitFloatBlockB(FloatBlockB* block);
void SetIkKeyFromAction(FloatBlockC* block, int32_t actionId, int32_t subState, int32_t param);
void ParseByteRecord(FloatBlockC* block, const uint8_t* data);
void IkSolveFromRecord(TasklMoG* linkedRecord, FloatBlockC* blockA, FloatBlockB* blockB);
