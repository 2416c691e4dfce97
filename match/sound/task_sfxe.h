// The 'SFXE' task: an actor's sound effects, driven by the cue-state
// service. The task plays nothing itself: its partner cue (which the 'S4AT'
// event operations call) and its full stop are virtual operations with empty
// bodies; the cue players are the cue-state service's.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
class MotionObject;

class TaskSFXE : public TaskBase {
 public:
  // Tag 'SFXE', payload the task itself.
  explicit TaskSFXE(Actor* actor);
  // The contact cue for the partner (SfxePartnerCue).
  virtual void PartnerCue(MotionObject* partner, int32_t option);
  // Stops every cue of the actor (the cue state's full stop).
  virtual void StopAll();

  Actor* actor;
  // The reaction-sound check (MarkActionSoundCue) sets the request and its
  // stamp when the watched actor's action is one of the reaction list's.
  uint32_t reactionRequest = 0;
  Actor* watchedActor = nullptr;
  uint32_t requestStamp = 0;
};

// The task's contact cue for the partner; nothing for a null task, a task
// without an actor or a null partner.
void SfxePartnerCue(TaskSFXE* sfxe, MotionObject* partner, int32_t option);
