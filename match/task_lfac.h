// The 'LFAC' task: an actor's look-at. While the actor has an opponent and
// the tracking word is set, it turns two joints of the actor's motion
// holder ('MoHo') so that the head follows the opponent; with tracking off
// it brings them back to rest and, at rest, removes itself. The look
// command of the scene scripts creates it on demand and steers its turn
// speed, its tracking word and the actor's opponent.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class Actor;
class TaskMoHo;

class TaskLFAC : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskLFAC: tag 'LFAC' (payload the task), frame group 11, both
  // angle records (0, 0, 0, 1), the joint index from the model, the actor's
  // 'MoHo' payload, the turn speed, tracking 1.
  TaskLFAC(Actor* actor, float turnSpeed);
  // The visit: LfacUpdate.
  void Visit() override;
  // The frame handler's own run does nothing (the work is the visit).
  void Run() override {}

  uint32_t holdWord = 0;  // non-zero: targets move by a step and the task never removes itself
  Vector4 current{0.0f, 0.0f, 0.0f, 1.0f};  // yaw, pitch, 0, 1
  Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
  Actor* actor;
  int32_t jointIndex = -1;
  TaskMoHo* motionHolder = nullptr;
  float turnSpeed;
  uint32_t trackingWord = 1;   // non-zero: look at the opponent; 0: return to rest
  uint32_t yawFollowWord = 0;  // non-zero lets the current yaw follow its target
};

// Allocates (kind 1, current heap) and constructs the task; null when the
// allocation fails. The caller appends it to the actor's list.
TaskLFAC* CreateTaskLFAC(Actor* actor, float turnSpeed);
TaskLFAC* DeleteTaskLFAC(TaskLFAC* task, uint32_t flags);
// One frame (see the file comment); may delete the task.
void LfacUpdate(TaskLFAC* task);
