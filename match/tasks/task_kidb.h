// The 'KidB' task, one of the small per-actor tasks (match/tasks/actor_frame_step.h
// gives their operations).
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

class TaskKidB : public TaskBase {
 public:
  // Payload the task itself.
  explicit TaskKidB(Actor* actor) : TaskBase(kTagKidB), actor(actor) { payload = this; }
  // The visit: ActorTaskReactionStep, once for each action the actor is
  // given. The task's list runs every frame, and a variant it picks starts
  // a camera event: picking again on every frame would restart the event
  // from its opening each time, so its timed blocks would never come.
  void Visit() override;

  Actor* actor;  // the owning actor
  // The action key the reaction last ran for, and whether a request since
  // then asks for it again (the same action given anew).
  int32_t reactedKey[3] = {0, 0, 0};
  uint32_t reactionPending = 1;
};

// Marks a new request of the actor's action: the next visit reacts to it
// even when its key equals the last one. Nothing without the task.
void ArmActorReaction(Actor* actor);

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskKidB* ConstructTaskKidB(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskKidB(actor) : nullptr;
}
