// The hit blend task 'CDmR': a landed hit (re)starts it on the actor that
// was hit. It plays a motion chosen by kind and column on layer 5 of the
// actor's 'lMoG' task, drives that task's parameter slot 4 from 1 toward 0
// by a fixed step each frame, gives the opponent's scorecard one event, and
// ends itself when the blend reaches 0, leaving the slot at 0. One per
// actor, in the actor's second task list, on the last heap. Game thread.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/motion/motion_records.h"

class Actor;
class Character;

class TaskCDmR : public TaskBase {
 public:
  // ConstructTaskCDmR.
  explicit TaskCDmR(Actor* actor);
  // The body of DeleteTaskCDmR: the parameter slot's position and target 0.
  ~TaskCDmR() override;
  // The per-frame operation: CDmRUpdate (may delete the task).
  void Visit() override;
  // A list that deletes its members deletes the task with DeleteTaskCDmR.
  TaskBase* DeleteMember(uint32_t flags) override;

  Actor* actor;
  FloatParamRecord blendBlock;  // word 0 the position, word 9 (`rate`) the target
  float position = 0.0f;
  float step = 0.0f;
  uint16_t motionId = 0;
  int32_t layerIndex;
  int32_t slotIndex;
  // The actor's character part: the task may be deleted with the actor's
  // task lists after the actor's own part is gone.
  Character* actorCharacter;
};

TaskCDmR* ConstructTaskCDmR(void* object, Actor* actor);
// Deleting destructor: bit 0 of flags frees the task.
TaskCDmR* DeleteTaskCDmR(TaskCDmR* task, uint32_t flags);
// `ApplyCDmR`: finds or makes the actor's task (last heap) and restarts it.
// Nothing for a null actor or a failed allocation.
void ApplyCDmR(Actor* actor, int32_t kind, int32_t column);
// `SetCDmRBlend`: position 1, the step, the block of the kind, the slot, the
// layer motion of (kind, column), the opponent's judge event.
void SetCDmRBlend(TaskCDmR* task, int32_t kind, int32_t column);
// `CDmRUpdate`.
void CDmRUpdate(TaskCDmR* task);
// The motion of (kind, column), 0 outside the table.
uint16_t CDmRMotion(int32_t kind, int32_t column);
