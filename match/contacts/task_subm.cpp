#include "match/contacts/task_subm.h"

#include "match/task_tags.h"

namespace {

SubModelEntry* FindEntry(TaskSUBM* root, uint32_t key) {
  if (root == nullptr) return nullptr;
  for (SubModelEntry* e = root->begin; e != nullptr && e < root->end; ++e)
    if (uint32_t(e->key) == key) return e;
  return nullptr;
}

}  // namespace

TaskSUBM::TaskSUBM(Actor* actor) : TaskBase(kTagSUBM), actor(actor) { payload = this; }

void SetSubModelFollowById(TaskSUBM* root, uint32_t key, int32_t value) {
  if (SubModelEntry* e = FindEntry(root, key)) e->follow = value;
}

void SetSubModelEnabledByKey(TaskSUBM* root, uint32_t key, int32_t value) {
  if (SubModelEntry* e = FindEntry(root, key)) e->shown = value;
}
