// Two small per-actor tasks of the arena: 'YNav', which owns the actor's
// navigation object and forwards two task operations to it, and 'DmyP',
// which holds the actor's pad word at a fixed side word for a number of
// frames (the pad task's word, match/pad/task_gpad.h). Game thread.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/navigation/ynav_navigator.h"

class Actor;

// The actor's navigation object is the navigator (match/navigation/).

// Tests make their own navigation object for an actor through this; null:
// the navigator is made on the current heap.
inline YNavNavigator* (*gMakeNavigationObject)(Actor* actor) = nullptr;

class TaskYNav : public TaskBase {
 public:
  // ConstructTaskYNav: the navigation object made from the actor (null
  // when its allocation fails).
  explicit TaskYNav(Actor* actor);
  ~TaskYNav() override;
  // The two forwarders: nothing without a navigator.
  void Restart() override;  // ResetYNavNavigator
  void Visit() override;    // UpdateYNavNavigator with the task

  Actor* actor;
  YNavNavigator* navObject = nullptr;
};

TaskYNav* ConstructTaskYNav(void* task, Actor* actor);

class DmyPFramePart : public FrameHandler {
 public:
  DmyPFramePart();
  void Run() override;  // UpdateTaskDmyP
};

class TaskDmyP : public TaskBase, public DmyPFramePart {
 public:
  // ConstructTaskDmyP: lives the display rate minus 12 frames; marks the
  // owner (`markerActive` 1).
  explicit TaskDmyP(Actor* owner);
  ~TaskDmyP() override;  // `markerActive` 0

  Actor* owner;
  // The owner's character part, which outlives its actor part: a mark
  // deleted with the character's tree (a fight closed while it showed)
  // reads there whether the actor part is gone.
  Character* ownerCharacter;
  uint32_t markFlag = 1;
  int32_t framesLeft;
};

void UpdateTaskDmyP(TaskDmyP* task);
