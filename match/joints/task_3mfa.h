// The '3MFA' task (the joint elements of an actor's model). This form holds
// the tag and the model; the joint elements belong to the joint tasks, which
// are not built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class SkeletonModel;

class Task3MFA : public TaskBase {
 public:
  explicit Task3MFA(SkeletonModel* model) : TaskBase(kTag3MFA), model(model) { payload = this; }

  SkeletonModel* model;  // the actor's model
};

// The builders pass 0 for `flag`, which this form does not keep.
inline Task3MFA* ConstructTask3MFA(void* task, SkeletonModel* model, uint32_t /*flag*/) {
  return task != nullptr ? new (task) Task3MFA(model) : nullptr;
}
