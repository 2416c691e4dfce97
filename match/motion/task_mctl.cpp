#include "match/motion/task_mctl.h"

#include <new>

#include "match/actors/actor.h"
#include "match/fighter/action_request.h"
#include "match/task_tags.h"

TaskMCTL::TaskMCTL(Actor* actor, TaskCMMD* boneMap) : TaskBase(kTagMCTL), boneMap(boneMap), actor(actor) {
  payload = this;
  if (actor != nullptr) {
    actionIdRef = &actor->actionId;
    subStateRef = &actor->actionSubState;
    paramRef = &actor->actionParam;
    framesRef = &actor->requestTime;
    framesCopyRef = &actor->requestTimeCopy;
  }
}

TaskMCTL* ConstructTaskMCTL(void* storage, Actor* actor, TaskCMMD* boneMap) {
  return storage != nullptr ? new (storage) TaskMCTL(actor, boneMap) : nullptr;
}

TaskMCTL* GetTaskMCTL(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagMCTL);
  return found != nullptr ? static_cast<TaskMCTL*>(found->payload) : nullptr;
}

void MctlRequestAction(TaskMCTL* task, uint32_t requestWord, int32_t subState, int32_t param,
                       int32_t frames) {
  if (task == nullptr) return;
  task->requestState = 2;
  task->rampFactor = 0.0f;
  if (task->actor != nullptr) {
    PostMotionRequest(task->actor, requestWord, subState, param, float(frames));
    return;
  }
  if (task->actionIdRef != nullptr) *task->actionIdRef = int32_t(requestWord);
  if (task->subStateRef != nullptr) *task->subStateRef = subState;
  if (task->paramRef != nullptr) *task->paramRef = param;
  if (task->framesRef != nullptr) *task->framesRef = float(frames);
  if (task->framesCopyRef != nullptr) *task->framesCopyRef = float(frames);
}

void SetMctlTime(TaskMCTL* task, int32_t value) {
  if (task != nullptr && task->framesRef != nullptr) *task->framesRef = float(value);
}

void StoreWordAt76(TaskMCTL* task, const ActionRecord* entry) {
  if (task != nullptr) task->auxWordA = entry;
}

void MotionRequestFromTable(TaskMCTL* task, uint32_t id, int32_t a, int32_t b, int32_t c) {
  if (task == nullptr || task->actor == nullptr) return;
  PostMotionRequest(task->actor, id, a, b, float(c));
}
