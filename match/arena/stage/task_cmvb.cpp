/*
 * Steps a value over a number of frames and pushes it to the scene object manager's current
 * object. Starting stores the run and pushes once; each visit then uses up one frame, moving the
 * value in the first half and holding it in the second. The target id remembers which object was
 * last seen, so a change of object is noticed.
 */
#include "match/arena/stage/task_cmvb.h"

#include "match/arena/arena_data.h"
#include "match/arena/stage/task_gstg.h"
#include "match/task_tags.h"
#include "match/tasks/scene_object_manager.h"

TaskCMVB::TaskCMVB() : TaskBase(kTagCMVB) {
  payload = this;
  TaskCMVB::Restart();
}

void TaskCMVB::Restart() {
  cmvbValue = kCmvbResetValue;
  cmvbStep = kCmvbResetValue;
  cmvbRemaining = 0;
  cmvbTargetId = -1;
  cmvbHalf = 0;
}

int32_t StartTaskCMVB(TaskCMVB* task, uint32_t hold, int32_t frames, float value) {
  SceneObjectManager* manager = gSceneObjectManager;
  if (task == nullptr || manager == nullptr) return 0;
  task->cmvbValue = value;
  task->cmvbHold = hold;
  task->cmvbRemaining = frames;
  task->cmvbHalf = frames / 2;
  // A count of 0 or 1 has no first half: its step is never used, and is 0
  // here instead of a division by zero.
  task->cmvbStep = task->cmvbHalf != 0 ? (kCmvbStepScale * value) / float(task->cmvbHalf) : 0.0f;
  SceneObject* current = manager->currentObject;
  task->cmvbTargetId = current != nullptr ? current->id : -1;
  // The run is already set up here, so visits still count down and can push to an object that
  // becomes current later.
  if (current == nullptr) return 0;
  current->SetValue(value, hold);
  return 1;
}

void TaskCMVB::Visit() {
  if (cmvbRemaining == 0) return;
  int32_t n = --cmvbRemaining;
  SceneObjectManager* manager = gSceneObjectManager;
  if (manager == nullptr) return;
  SceneObject* current = manager->currentObject;
  int32_t k = current != nullptr ? current->id : -1;
  // With 10 frames the half is 5: counts 9 to 6 each take off one step, and 5 to 0 keep the value.
  if (n > cmvbHalf) {
    cmvbValue = cmvbValue - cmvbStep;
  } else if (k == cmvbTargetId) {
    return;
  }
  cmvbTargetId = k;
  if (current == nullptr) return;
  if (n == 0) {
    current->SetValue(kCmvbResetValue, 0);
    cmvbTargetId = -1;
  } else if (cmvbHold == 0) {
    current->SetValue(cmvbValue, 0);
  }
}

void StartStageCMVB(uint32_t hold, int32_t frames, float value) {
  TaskgSTG* stage = ArenaObject.load();
  if (stage == nullptr) return;
  TaskBase* member = FindTaskByTag(stage, kTagCMVB);
  if (member == nullptr || member->payload == nullptr) return;
  StartTaskCMVB(static_cast<TaskCMVB*>(member->payload), hold, frames, value);
}
