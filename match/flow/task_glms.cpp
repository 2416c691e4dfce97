/*
 * Builds a fighter's hit logic task in storage the caller supplies, finds it again by tag and
 * stores its state.
 */
#include "match/flow/task_glms.h"

#include <new>

#include "match/task_tags.h"

// GetTaskGLMS casts the payload straight back, so it must be this task's own pointer.
TaskGLMS::TaskGLMS(Actor* actor) : TaskBase(kTagGLMS), actor(actor) { payload = this; }

TaskGLMS* ConstructTaskGLMS(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskGLMS(actor) : nullptr;
}

TaskGLMS* GetTaskGLMS(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagGLMS);
  return found != nullptr ? static_cast<TaskGLMS*>(found->payload) : nullptr;
}

void SetGlmsState(TaskGLMS* glms, int32_t state) {
  if (glms != nullptr) glms->state = state;
}
