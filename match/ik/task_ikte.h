// The 'IKTE' task: the inverse-kinematics state of one actor (its limb
// chains and their blends). Least form: the look-up and the requests that
// the 'S4AT' event operations make, each a virtual operation of the task
// that does nothing yet, and the two float blocks of the pose solve from a
// linked record. The solver, the chains and the pose blocks belong to the
// inverse-kinematics tasks, which are not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
class TasklMoG;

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
  // Tag 'IKTE', payload the task itself.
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
  TasklMoG* lmogTask;
};

TaskIKTE* ConstructTaskIKTE(void* memory, Actor* actor, TasklMoG* lmog);
// The payload of the 'IKTE' task found from `list`, or null.
TaskIKTE* GetTaskIKTE(TaskBase* list);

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
