#include "match/contacts/task_subm.h"

#include <new>

#include "engine/foundation/heap_new.h"
#include "match/actors/resource_record.h"
#include "match/task_tags.h"

TaskSUBM::TaskSUBM(const ParamRecord*, const ActorResourceRecord* record, Actor* a)
    : FrameHandler(kSUBMFrameGroup, 1), TaskBase(kTagSUBM), actor(a) {
  payload = this;
  const int32_t count = record && record->PartCount > 0 ? record->PartCount : 0;
  if (count > 0) {
    EntryBegin = HeapNewArray<SubmEntry>(uint32_t(count));
    EntryEnd = EntryBegin ? EntryBegin + count : nullptr;
  }
}

TaskSUBM::~TaskSUBM() { HeapDeleteArray(EntryBegin); }

TaskSUBM* ConstructTaskSUBM(void* block, const ParamRecord* descriptor, const ActorResourceRecord* record,
                            Actor* actor) {
  return block ? new (block) TaskSUBM(descriptor, record, actor) : nullptr;
}

int32_t SubmEntryCount(const TaskSUBM* root) {
  return root && root->EntryBegin ? int32_t(root->EntryEnd - root->EntryBegin) : 0;
}

void SetSubmEntryWord16(TaskSUBM* root, int32_t i, uint32_t value) {
  if (i >= 0 && i < SubmEntryCount(root)) root->EntryBegin[i].EntryFlag = value;
}

TaskSUBM* TaskSUBMOf(TaskBase* member) { return member ? static_cast<TaskSUBM*>(member->payload) : nullptr; }
