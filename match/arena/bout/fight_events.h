// Fight events: what the two fighters are doing, turned into event codes of
// the match event statistics, and the 'Mspt' watcher task that raises an
// event when an opponent's action that began in its window has ended. Game
// thread only.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

// Raises the codes of the fixed decision list for the actor's current
// action and its opponent's; nothing without statistics or an opponent.
void ClassifyFightEvents(Actor* actor);
// Bout end: raises 21 for each fighter (table entries 0 and 1) that never
// raised code 1.
void MarkFightersNeverExhausted();

// The watcher: a member of its actor's second task list (`auxTaskList`),
// visited each frame by the list's head.
class TaskMspt : public TaskBase {
 public:
  // ConstructTaskMspt: countdown half the display rate, nothing held.
  TaskMspt(Actor* actor, int32_t mode);
  // TaskMsptStep; may delete the task.
  void Visit() override;

  Actor* watchedActor;
  int32_t countdown;
  int32_t heldAction = 0;
  int32_t watchMode;
};

TaskMspt* ConstructTaskMspt(void* storage, Actor* actor, int32_t mode);
// One frame of the watcher; the task deletes itself when its window ends.
void TaskMsptStep(TaskMspt* task);
// Start a watcher for the actor when its opponent is within the creation
// range: mode 1 (A, after action 2020) and mode 0 (B, after event 15). The
// actor's old watcher goes first; the new one is made on the last heap.
void CreateTaskMsptA(Actor* actor);
void CreateTaskMsptB(Actor* actor);
