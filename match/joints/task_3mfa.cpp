#include "match/joints/task_3mfa.h"

#include <new>

#include "match/task_tags.h"

Task3MFA::Task3MFA(SkeletonModel* n, uint32_t m) : TaskBase(kTag3MFA), node(n), mode(m) { payload = this; }

Task3MFA* ConstructTask3MFA(void* block, SkeletonModel* node, uint32_t mode) {
  return block ? new (block) Task3MFA(node, mode) : nullptr;
}
