// The contact target task 'CNSP': up to four contacts of an actor's limbs
// with a spot on another character's body, one per contact slot 0..3.
// Least form: the fields, the look-up and the operations the 'S4AT' event
// operations call, as far as they touch the slot fields. The spot tables,
// the 'IKTE' hand-over and the contact point belong to the contact target
// task, which is not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class Actor;
struct FigureResource;

inline constexpr int32_t kContactSlotCount = 4;

class TaskCNSP : public TaskBase {
 public:
  // Tag 'CNSP', payload the task itself; every slot idle with target -1.
  explicit TaskCNSP(Actor* actor);

  Actor* actor;
  int32_t spotIndex[kContactSlotCount] = {};  // 0 = no contact
  Vector4 contactOffset[kContactSlotCount] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  const void* spotTable = nullptr;  // the actor's contact spot table; none here
  uint16_t reachBone[kContactSlotCount] = {};
  int16_t reachBaseBone[kContactSlotCount] = {};
  int16_t targetSlot[kContactSlotCount] = {-1, -1, -1, -1};  // -1: the partner is the target
};

TaskCNSP* ConstructTaskCNSP(void* storage, Actor* actor, FigureResource* figure);
// The payload of the 'CNSP' task found from `list`, or null.
TaskCNSP* GetTaskCNSP(TaskBase* list);

// Every operation below does nothing for a null task or a slot outside 0..3
// (callers pass a data byte minus 1).
// `targetSlot`[slot] = -1; with targetId -1 nothing more. Choosing a target
// among the actor's synchronised group is not built yet.
void SetContactTarget(TaskCNSP* task, int32_t slot, int32_t targetId);
// `targetSlot`[slot] = -1.
void ClearContactTarget(TaskCNSP* task, int32_t slot);
// SetContactTarget(task, slot, targetId); the contact itself needs the
// target's spot table, which is not built yet.
void StartContact(TaskCNSP* task, int32_t slot, int32_t spotIndex, const Vector4* offset, float frames,
                  int32_t targetId);
// Ends the slot's contact: `spotIndex`[slot] 0, `contactOffset`[slot]
// (0, 0, 0, 1); the chain's re-blend is not built yet.
void EndContact(TaskCNSP* task, int32_t slot, float frames);
// The channel start on the partner (`StartPartnerContact`): not built yet.
void StartCnspChannel(TaskCNSP* task, int32_t slot, int32_t spotIndex, const Vector4* offset, float frames);
