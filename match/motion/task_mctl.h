// The motion-control task 'MCTL': the link between an actor's current action
// and its motion machinery. This is the part the action requests, the motion
// object and the 'S4AT' event operations use: the actor, its bone map, the
// references into the actor's action words, the request state words and the
// direct request. The root-height scaling and the task's other fields,
// constructors and operations belong to the motion control, which is not
// built yet.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "engine/core/task_list.h"
#include "engine/foundation/action_banks.h"

class Actor;
class TaskCMMD;

class TaskMCTL : public TaskBase {
 public:
  // Tag 'MCTL', payload the task itself; the references point into the
  // actor's action words (null without an actor).
  TaskMCTL(Actor* actor, TaskCMMD* boneMap);

  // Cleared by every action request (the word before the height scale).
  int32_t motionProgress = 0;
  // The motion entry of the current action (`motionEntry`,
  // `referenceEntry`): the cached entry of the action's three words, or null.
  const ActionRecord* auxWordA = nullptr;
  TaskCMMD* boneMap;  // the actor's bone map (`commandTask`)
  Actor* actor;       // the actor this task drives (`owner`); may be null
  // The actor's `actionId`, `actionSubState`, `actionParam`, `requestTime`
  // and `requestTimeCopy`, so that an action can be written without the
  // actor's layout.
  RelaxedAtomic<int32_t>* actionIdRef = nullptr;
  RelaxedAtomic<int32_t>* subStateRef = nullptr;
  RelaxedAtomic<int32_t>* paramRef = nullptr;
  float* framesRef = nullptr;
  float* framesCopyRef = nullptr;
  uint8_t requestState = 2;  // 2 after every direct request; selects the height ramp row
  float rampFactor = 0.0f;   // cleared by every direct request
};

// The third constructor: the actor and its bone map given directly.
TaskMCTL* ConstructTaskMCTL(void* storage, Actor* actor, TaskCMMD* boneMap);
// The payload of the 'MCTL' task found from `list` by tag, or null.
TaskMCTL* GetTaskMCTL(TaskBase* list);

// The direct request: nothing for a null task. `requestState` 2 and
// `rampFactor` 0; then with an actor PostMotionRequest(actor, requestWord,
// subState, param, frames as a float), without one the request is written
// through the references (requestWord, subState, param, and frames as a
// float into both time words), without notification.
void MctlRequestAction(TaskMCTL* task, uint32_t requestWord, int32_t subState, int32_t param, int32_t frames);
// The actor's motion time (`framesRef`) = value as a float; nothing for a
// null task.
void SetMctlTime(TaskMCTL* task, int32_t value);
// The motion entry (`auxWordA`) = entry; nothing for a null task.
void StoreWordAt76(TaskMCTL* task, const ActionRecord* entry);
// Builds the owner's motion request for motion `id` (bit 15 the mirrored
// variant) and the three arguments and submits it with PostMotionRequest.
// The motion tables are not built yet: the request is the id with a and b
// as its parameter words and c as its time. Nothing for a null task or a
// task without an actor.
void MotionRequestFromTable(TaskMCTL* task, uint32_t id, int32_t a, int32_t b, int32_t c);
