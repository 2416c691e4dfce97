#include "match/motion/task_moho.h"

#include <new>

#include "engine/foundation/heap_new.h"
#include "match/task_tags.h"

TaskMoHo::TaskMoHo(TaskBase* root, int32_t count, uint32_t f)
    : TaskBase(kTagMoHo), entryCount(count), flag(f) {
  payload = this;
  TaskBase* mctl = FindTaskByTag(root, kTagMCTL);
  TaskBase* cmmd = FindTaskByTag(root, kTagCMMD);
  controlLink = mctl ? static_cast<TaskMCTL*>(mctl->payload) : nullptr;
  commandLink = cmmd ? static_cast<TaskCMMD*>(cmmd->payload) : nullptr;
  if (count > 0) {
    entryBuffer = HeapNewArray<MoHoEntry>(uint32_t(count));
    workArray = HeapNewArray<MoHoEntry>(uint32_t(count));
  }
}

TaskMoHo::~TaskMoHo() {
  HeapDeleteArray(workArray);
  HeapDeleteArray(entryBuffer);
}

TaskMoHo* ConstructTaskMoHo(void* block, TaskBase* root, int32_t entryCount, uint32_t flag) {
  return block ? new (block) TaskMoHo(root, entryCount, flag) : nullptr;
}
