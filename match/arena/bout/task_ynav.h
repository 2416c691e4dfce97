// Two small per-actor tasks of the arena: 'YNav', which owns the actor's
// navigation object and forwards two task operations to it, and 'DmyP',
// which holds the actor's pad word at a fixed side word for a number of
// frames (the pad task's word, match/pad/task_gpad.h). Game thread.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

// The actor's navigation object (the arena managers' class); its steps.
class NavigationObject {
 public:
  explicit NavigationObject(Actor* actor) : actor(actor) {}
  virtual ~NavigationObject() = default;
  virtual void NavStep() {}
  virtual void NavStepWithTask(TaskBase* task) { (void)task; }
  Actor* actor;
};

// Makes the navigation object for an actor on the current heap; installed by
// the arena managers, null until then (the plain object is made).
inline NavigationObject* (*gMakeNavigationObject)(Actor* actor) = nullptr;

class TaskYNav : public TaskBase {
 public:
  // ConstructTaskYNav: the navigation object made from the actor (null
  // when its allocation fails).
  explicit TaskYNav(Actor* actor);
  ~TaskYNav() override;
  // The two forwarders: nothing without a navigation object.
  void Restart() override;  // NavStep
  void Visit() override;    // NavStepWithTask

  Actor* actor;
  NavigationObject* navObject = nullptr;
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
  uint32_t markFlag = 1;
  int32_t framesLeft;
};

void UpdateTaskDmyP(TaskDmyP* task);
