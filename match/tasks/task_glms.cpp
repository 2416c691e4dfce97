#include "match/tasks/task_glms.h"

#include <new>

#include "match/task_tags.h"

TaskGLMS::TaskGLMS(Actor* actor) : TaskBase(kTagGLMS), actor(actor) { payload = this; }

TaskGLMS* ConstructTaskGLMS(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskGLMS(actor) : nullptr;
}

TaskGLMS* GetTaskGLMS(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagGLMS);
  return found != nullptr ? static_cast<TaskGLMS*>(found->payload) : nullptr;
}

int32_t SetGLMSState(TaskGLMS* glms, int32_t state) {
  if (glms == nullptr || state < 0 || state > 4) return 0;
  if (glms->state == state) glms->retrigger = 1;
  glms->state = state;
  return 1;
}
