// The 'CCAL' task: once per frame (frame group 7) it copies the actor's
// motion-state vector into the actor's snapshot and has the actor's
// state-flag word rebuilt, while the actor is ready and the match is not
// held in its sub-state; in an online match (the game root part's forcing
// word) it always does.
#pragma once

#include <new>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

inline constexpr HandlerGroup kCcalFrameGroup = 7;

class TaskCCAL : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskCCAL: tag 'CCAL', payload the task; frame handler group 7,
  // enabled.
  explicit TaskCCAL(Actor* actor);
  // CcalFrameUpdate.
  void Run() override;

  Actor* actor;  // the owning actor
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskCCAL* ConstructTaskCCAL(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCCAL(actor) : nullptr;
}
// The frame handler's callback; nothing for null.
void CcalFrameUpdate(TaskCCAL* task);
