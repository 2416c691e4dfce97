// The 'SUBM' root (an actor's sub-model set) and its entries. This form
// holds the tag, the owning actor, the entry list and the switch of an
// entry by key; making the entries from the build descriptor, following the
// actor's pose and drawing belong to the sub-model list, which is not built
// yet (a root of this form has no entries of its own).
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;
struct FigureResource;
struct ParamRecord;

struct SubModelEntry {
  int16_t key = 0;      // the entry's key (its sub-model's id)
  uint32_t shown = 1;   // non-zero: the entry is drawn
  uint32_t follow = 1;  // non-zero: the entry follows the actor's pose
};

class TaskSUBM : public TaskBase {
 public:
  explicit TaskSUBM(Actor* actor) : TaskBase(kTagSUBM), actor(actor) { payload = this; }

  uint32_t updateBones = 1;               // the follow-extra flag
  Actor* actor;                           // the owning actor
  SubModelEntry* subModels = nullptr;     // first entry (not owned by this form)
  SubModelEntry* subModelsEnd = nullptr;  // one past the last entry
};

inline TaskSUBM* ConstructTaskSUBM(void* task, const ParamRecord* /*setupEntry*/,
                                   FigureResource* /*descriptor*/, Actor* actor) {
  return task != nullptr ? new (task) TaskSUBM(actor) : nullptr;
}

// `shown` of the first entry whose key equals `key` becomes `value`; no
// match (or no root) changes nothing.
inline void SetSubModelEnabledByKey(TaskSUBM* root, int16_t key, uint32_t value) {
  if (root == nullptr) return;
  for (SubModelEntry* e = root->subModels; e != nullptr && e != root->subModelsEnd; ++e) {
    if (e->key == key) {
      e->shown = value;
      return;
    }
  }
}
