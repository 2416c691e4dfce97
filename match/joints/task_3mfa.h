// The '3MFA' task of an actor, built over its render node. Its work belongs
// to the joint tasks, which are not built yet: this form is the list member
// the builders add, with the node it was built over.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class SkeletonModel;

class Task3MFA : public TaskBase {
 public:
  Task3MFA(SkeletonModel* node, uint32_t mode);

  SkeletonModel* node;
  uint32_t mode;
};

Task3MFA* ConstructTask3MFA(void* block, SkeletonModel* node, uint32_t mode);
