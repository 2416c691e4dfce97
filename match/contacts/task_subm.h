// The 'SUBM' root: a frame handler (group 24), its task-list member (tag
// 'SUBM', payload the root) and its entry vector, one entry per sub-model
// of the actor, the first word of an entry its model. Drawing the
// sub-models belongs to the sub-model code, which is not built yet: this
// form sizes its vector from the resource record's part count and leaves
// the models empty.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;
class SkeletonModel;
struct ActorResourceRecord;
struct ParamRecord;

inline constexpr HandlerGroup kSUBMFrameGroup = 24;

// One 32-byte entry: the model, three words, the entry flag (the fifth
// word), three words.
struct SubmEntry {
  SkeletonModel* model = nullptr;
  uint32_t words[3] = {};
  uint32_t EntryFlag = 0;
  uint32_t tail[3] = {};
};

class TaskSUBM : public FrameHandler, public TaskBase {
 public:
  TaskSUBM(const ParamRecord* descriptor, const ActorResourceRecord* record, Actor* actor);
  ~TaskSUBM() override;

  Actor* actor;
  // The entry vector, by its begin and end.
  SubmEntry* EntryBegin = nullptr;
  SubmEntry* EntryEnd = nullptr;
};

TaskSUBM* ConstructTaskSUBM(void* block, const ParamRecord* descriptor, const ActorResourceRecord* record,
                            Actor* actor);
// Number of entries of the root's vector (end - begin); 0 for null.
int32_t SubmEntryCount(const TaskSUBM* root);
// EntryFlag of entry i := value (i inside the vector; others nothing).
void SetSubmEntryWord16(TaskSUBM* root, int32_t i, uint32_t value);
TaskSUBM* TaskSUBMOf(TaskBase* member);
