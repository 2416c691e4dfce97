// The rope-hold task 'gRAT': ties a fighter's body to the ring's ropes. It
// holds six rope-hold slots, one for each of six body points (slots 0/1 and
// 2/3 are left/right pairs). Script events of the running action set a
// slot to a rope level, or free it; every frame the task takes the world
// position of each held body point from the actor's skeleton, expresses it
// in the frame of the nearest ring side and makes that rope give way at the
// point. Made on demand, once per actor, in its motion task list.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/motion/motion_data.h"

class Actor;
class TaskROPE;

inline constexpr uint8_t kRopeHoldFree = 0xFF;
inline constexpr uint8_t kRopeHoldByHeight = 3;   // the level is chosen from the point's height
inline constexpr int32_t kRopeHoldFreeBase = 10;  // slots 10..15 free slots 0..5

class TaskgRAT : public TaskBase {
 public:
  // ConstructTaskgRAT: tag 'gRAT', payload the task; every slot free; the
  // body point of each slot from the actor's skeleton (-1 without one); the
  // ring's 'ROPE' task, or none.
  explicit TaskgRAT(Actor* actor);
  // TaskgRATUpdate.
  void Visit() override;

  Actor* actor;
  uint8_t hold[kRopeHoldSlots] = {kRopeHoldFree, kRopeHoldFree, kRopeHoldFree,
                                  kRopeHoldFree, kRopeHoldFree, kRopeHoldFree};
  TaskROPE* rope = nullptr;
  int32_t bodyPoint[kRopeHoldSlots] = {-1, -1, -1, -1, -1, -1};
  int32_t savedAction = 0;  // the action the slots were set for
};

TaskgRAT* ConstructTaskgRAT(void* memory, Actor* actor);

// Where a held point's contact goes (rope, side code, rope level, along,
// height above the rope, depth): the rope's PlaceRopeContactPoint. A recorder
// may stand in to see the contacts the holds make.
using RopeContactSink = void (*)(TaskROPE* rope, int32_t side, int32_t level, float along, float height,
                                 float depth);
extern RopeContactSink gRopeContactSink;
// `SetRopeHoldSlot`: finds the actor's 'gRAT' task or makes one on the last
// heap and adds it to the actor's motion task list; slot 0..5: hold = the
// low byte of value and savedAction = the actor's action; slot 10..15:
// hold[slot - 10] freed. Nothing for a null actor, an actor without a
// motion task list, a failed allocation, or another slot (slots come from
// script bytes).
void SetGratEntry(Actor* actor, int32_t value, int32_t slot);
// The per-frame update: nothing without a rope, or in game mode 1 before the
// match's first frame; all slots freed when the action changed; then each
// held point pushes its rope.
void TaskgRATUpdate(TaskgRAT* task);
