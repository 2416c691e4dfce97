/*
 * Builds and destroys the stage figure and moves its pending request block into the live motion
 * fields. ApplyStageFigureRequest takes the flagged position and heading first, then the action,
 * and clears what it applied, so a second call without a new request changes nothing.
 */
#include "match/figures/task_cmad.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/fighter/action_request.h"
#include "match/fighter/fighter_data.h"
#include "match/figures/figure_data.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"

TaskCMAD::TaskCMAD(SkeletonModel* model)
    : TaskBase(kTagCMAD),
      stageFigureMark(kStageFigureMarkNone),
      pendingScalar(kFloatZero),
      pendingVector{kFloatZero, kFloatZero, kFloatZero, kFloatOne} {
  // TaskBase is the second base, so its address can differ from the figure's; the payload keeps
  // the figure's own.
  TaskBase::payload = this;
  skeletonModel = model;
  controlRecord[0] = 1;
  controlRecordB[0] = 1;
}

TaskCMAD::~TaskCMAD() = default;

TaskCMAD* ConstructTaskCMAD(void* storage, SkeletonModel* model) {
  return storage != nullptr ? new (storage) TaskCMAD(model) : nullptr;
}

TaskCMAD* DeleteTaskCMAD(TaskCMAD* figure, uint32_t flags) { return DeleteHeapObject(figure, flags); }

TaskBase* DeleteTaskCMADFromMember(TaskBase* member, uint32_t flags) {
  // The downcast steps back from the TaskBase part to the start of the figure. The pointer
  // returned afterwards is just the argument; once the figure is freed it must not be used.
  DeleteTaskCMAD(static_cast<TaskCMAD*>(member), flags);
  return member;
}

void ApplyStageFigureRequest(TaskCMAD* figure) {
  if (figure == nullptr) return;
  if (figure->pendingFlags & kFigurePendingVector) {
    figure->pendingFlags = uint16_t(figure->pendingFlags & ~kFigurePendingVector);
    figure->position = figure->pendingVector;
  }
  if (figure->pendingFlags & kFigurePendingScalar) {
    figure->pendingFlags = uint16_t(figure->pendingFlags & ~kFigurePendingScalar);
    figure->orientation.y = figure->pendingScalar;
  }
  // Position and heading are already applied here. Without an action id the other pending words
  // stay in the block.
  if (figure->pendingActionId == 0) return;
  figure->actionId = figure->pendingActionId;
  figure->actionSubState = figure->pendingSubState;
  figure->actionParam = figure->pendingParam;
  if (figure->actionWordD == 0) {
    figure->actionWordB = 0;
  } else {
    figure->actionWordC = 0;
  }
  ScaleTimeForRefreshRate(figure, figure->pendingFrames);
  // -1 is tested before the mask, which would turn it into 255. Only the low byte counts: 0x0102
  // gives 2.0.
  if (figure->motionControl != nullptr)
    figure->motionControl->timeScale =
        figure->pendingRate == -1 ? kStageFigureDefaultRate : float(uint32_t(figure->pendingRate) & 0xFF);
  figure->actionWordE = 0;
  figure->pendingActionId = 0;
  figure->pendingFrames = 0;
  figure->pendingRate = -1;
}
