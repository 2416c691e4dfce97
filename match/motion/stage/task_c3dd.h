// The stage display base task 'C3DD' (`StageFigureManager`): a task-list
// member, a job handler (its drawing) and a frame handler (its update), and
// the 52 element-set records it owns, one per figure slot. Its placement,
// instance groups, drawing and update belong to the stage display, which is
// not built yet; this form holds the records and the teardown.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/motion/element_set_record.h"

inline constexpr int32_t kStageDisplaySlots = 52;
inline constexpr HandlerGroup kStageDisplayFrameGroup = 15;
inline constexpr HandlerGroup kStageDisplayJobGroup = 26;

inline constexpr int32_t kStagePrimarySlots = 20;

class C3ddJobPart : public JobHandler {
 public:
  C3ddJobPart() : JobHandler(kStageDisplayJobGroup) {}
};
class C3ddFramePart : public FrameHandler {
 public:
  C3ddFramePart() : FrameHandler(kStageDisplayFrameGroup) {}
};

class TaskC3DD : public TaskBase, public C3ddJobPart, public C3ddFramePart {
 public:
  // Tag 'C3DD', payload the task; CurrentTaskC3DD = the task.
  TaskC3DD();
  // `StageFigureManagerDtor` / DestroyTaskC3DD: CurrentTaskC3DD cleared,
  // each slot's record deleted and cleared, then the frame handler, the job
  // handler and the member.
  ~TaskC3DD() override;

  ElementSetRecord* slots[kStageDisplaySlots] = {};  // one instance group per figure slot
};

// The current stage display task, null while none exists.
extern TaskC3DD* CurrentTaskC3DD;
// `DeleteStageFigureManager`: the destructor, then bit 0 frees the task;
// the job-handler part's entry steps back to the whole task.
TaskC3DD* DeleteTaskC3DD(TaskC3DD* task, uint32_t flags);
JobHandler* DeleteTaskC3DDFromJobHandler(JobHandler* jobHandler, uint32_t flags);
