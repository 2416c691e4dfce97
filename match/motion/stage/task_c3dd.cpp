#include "match/motion/stage/task_c3dd.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"

TaskC3DD* CurrentTaskC3DD = nullptr;

TaskC3DD::TaskC3DD() : TaskBase(FourCC("C3DD")) {
  payload = this;
  CurrentTaskC3DD = this;
}

TaskC3DD::~TaskC3DD() {
  if (CurrentTaskC3DD == this) CurrentTaskC3DD = nullptr;
  for (ElementSetRecord*& record : slots) {
    if (record != nullptr) DeleteHeapObject(record, 1);
    record = nullptr;
  }
}

TaskC3DD* DeleteTaskC3DD(TaskC3DD* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

JobHandler* DeleteTaskC3DDFromJobHandler(JobHandler* jobHandler, uint32_t flags) {
  DeleteTaskC3DD(static_cast<TaskC3DD*>(static_cast<C3ddJobPart*>(jobHandler)), flags);
  return jobHandler;
}
