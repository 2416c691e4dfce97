// The one-shot motion task 'MotP': the front end plays a single motion on an
// actor and lets it fall back to standby afterwards. The task lives in the
// actor's motion task list and holds the actor's 'S4AT' events while it
// lives; its frame handler (group 7) ends the motion when it has run its
// course or the actor's abort word is set.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

inline constexpr HandlerGroup kOneShotFrameGroup = 7;

class MotpFramePart : public FrameHandler {
 public:
  MotpFramePart() : FrameHandler(kOneShotFrameGroup, 1) {}
};

class TaskMotP : public TaskBase, public MotpFramePart {
 public:
  // ConstructTaskMotP.
  explicit TaskMotP(Actor* actor);
  // DestroyTaskMotP: `controlWordB` = 1 and the 'S4AT' hold word given back.
  ~TaskMotP() override;
  // RunTaskMotP.
  void Run() override;

  Actor* actor;
  int32_t holdFrames;
  enum Phase : int32_t {
    kWaitingForTransition = 0,  // the one-shot motion has not reached its transition point
    kHolding = 1,               // counting the hold frames down
  };
  int32_t phase = kWaitingForTransition;
  uint32_t savedS4atHold = 2;
};

TaskMotP* ConstructTaskMotP(void* memory, Actor* actor);
TaskMotP* DeleteTaskMotP(TaskMotP* task, uint32_t flags);
// `BuildTaskS4ATSet`: a fresh task (an earlier one deleted without a reset)
// on the last heap, the 'S4AT' hold taken, `controlWordA` 0, the pose (when
// given) into the placed position, and the motion requested.
void StartOneShotMotion(Actor* actor, uint32_t request, uint32_t wordA, uint32_t wordB, const float* pose);
// The actor's task deleted, then ResetActorMotion.
void StopOneShotMotion(Actor* actor);
// Back to standby: the placed position at rest, the blender settled, the
// standby action (kStandbyActionId) requested.
void ResetActorMotion(Actor* actor);
