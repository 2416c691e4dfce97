// The vibration gate and the vibration requests. Controller vibration during
// a match is allowed only while the scene-wide task list (GlobalTaskList)
// holds a task tagged 'CVIB': the task carries no state, its presence is the
// switch. The scene set-up creates it right after the screen fade; deleting
// the scene's tasks removes it, and with it every further vibration.
//
// RequestActorVibration is the one entry point of gameplay (a motion event,
// the hit handling): it filters the request and hands it to VibrateActorPad,
// which starts the pattern on the actor's controller through the input
// layer's vibration player. Everything runs on the game thread.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskCVIB : public TaskBase {
 public:
  // ConstructTaskCVIB: the task-list member with tag 'CVIB', payload the
  // task itself.
  TaskCVIB();
  // The list's delete goes through DeleteTaskCVIB.
  TaskBase* DeleteMember(uint32_t flags) override;

  // Three words that nothing reads or writes (kept at 0 here).
  uint32_t unreadWords[3] = {};
};

TaskCVIB* ConstructTaskCVIB(void* memory);
// A new gate on the current heap (ConstructTaskCVIB on a fresh block); null
// when the heap has no room.
TaskCVIB* NewTaskCVIB();
// Deleting destructor (`DestroyTaskCVIB`): the member goes, bit 0 of flags
// frees it.
TaskCVIB* DeleteTaskCVIB(TaskCVIB* task, uint32_t flags);

// The title's vibration-enable word, read only by RequestActorVibration
// (events_data.h has its value; tests may change it).
extern uint32_t gVibrationEnableWord;

// Asks for vibration pattern `pattern` on the actor's controller. Any
// failed test ends the request without effect, in this order: the
// vibration-enable word is 0; no actor; the actor's IsVibrationMuted answers
// non-zero; the game statics' mode word is 2 while their suspend word is
// non-zero; the actor's `vibrationEnabled` (its vibration-enable word) is 0; the
// scene-wide task list has no 'CVIB' task, or its payload is null. Then
// VibrateActorPad(cvib, actor, pattern).
void RequestActorVibration(Actor* actor, int32_t pattern);
// The pad vibration of an actor (`StartActorVibration`, `RequestPadVibration`):
// the first argument is not read. The actor's `slotStyle` is the controller
// index; when the actor's IsVibrationMuted answers non-zero, bit 3 is set in
// it, which puts it outside the controllers 0..7. Unless the index is -1,
// StartVibrationPattern(index, pattern) of the input layer, which ignores
// indices outside 0..7.
void VibrateActorPad(TaskCVIB* cvib, Actor* actor, int32_t pattern);
