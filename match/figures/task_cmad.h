// A stage figure ('CMAD'): a motion object with a task tagged 'CMAD' and a
// small request block. Code that drives a figure writes a motion request
// into its block (ApplyFigureActionRequest); once per frame, under the
// figure set's lock, the latch (LatchFigureStates) moves the pending request
// into the figure's action words.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/fighter/motion_object.h"

class SkeletonModel;

// `pendingFlags` bits.
inline constexpr uint16_t kFigurePendingVector = 1;
inline constexpr uint16_t kFigurePendingScalar = 2;

class TaskCMAD : public MotionObject, public TaskBase {
 public:
  // ConstructTaskCMAD: the motion object, the member tagged 'CMAD' (payload
  // the figure), the defaults below, the model, and 1 in the first words of
  // both control records.
  explicit TaskCMAD(SkeletonModel* model);
  ~TaskCMAD() override;

  int32_t lastActionId = 0;  // `currentActionWord`: the action after the last latch
  int32_t lastSubState = 0;
  int32_t lastParam = 0;
  uint32_t spareWords[3] = {};
  // `actionRequest`: the pending request (action id 0 = none).
  int32_t pendingActionId = 0;
  int32_t pendingSubState = 0;
  int32_t pendingParam = 0;
  int32_t pendingFrames = 0;
  int32_t pendingRate = -1;  // the play rate in the low byte; -1 = the default rate
  uint16_t stageFigureMark;
  uint16_t pendingFlags = 0;
  float pendingScalar;  // heading to apply
  uint32_t moreWords[3] = {};
  Vector4 pendingVector;  // position to apply
  // Set by the stage's figure builder: the primary slot, the figure's
  // number (0..51) and its built flag.
  int32_t figureIndex = -1;
  int32_t figureNumber = -1;
  uint8_t figureFlag = 0;
};

TaskCMAD* ConstructTaskCMAD(void* storage, SkeletonModel* model);
// Deleting destructor; bit 0 frees the figure. The member part's entry steps
// back to the whole figure.
TaskCMAD* DeleteTaskCMAD(TaskCMAD* figure, uint32_t flags);
TaskBase* DeleteTaskCMADFromMember(TaskBase* member, uint32_t flags);
// The figure's motion latch: a pending vector and heading are applied; a
// pending request (id not 0) becomes the figure's action (the pair word
// `actionWordD` selects cleared, the time from the frames at the display's
// rate, the 'MCTL' play rate from the request's rate), then the block is
// emptied.
void ApplyStageFigureRequest(TaskCMAD* figure);
