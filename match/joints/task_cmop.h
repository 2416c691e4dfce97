// The 'CMOP' task: plays byte-coded key streams onto the joints of the
// actor's '3MFA' task, four tracks of one stream each. Least form: the
// fields, the stream start (CmopParamRun) and the entry selection that the
// 'S4AT' event operations call. The per-frame update, the key operations and
// the '3MFA' side belong to the joint tasks, which are not built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

inline constexpr int32_t kCmopTrackCount = 4;

class TaskCMOP : public TaskBase {
 public:
  // ConstructTaskCMOP and SetupTaskCMOP: tag 'CMOP', payload the task
  // itself, the set-up values of every field.
  explicit TaskCMOP(TaskBase* anchor);

  TaskBase* taskListAnchor;  // the actor's task list
  void* task3MFA = nullptr;  // the actor's '3MFA' task; none here
  int32_t streamId[kCmopTrackCount] = {};
  int32_t streamSubA[kCmopTrackCount] = {};
  int32_t streamSubB[kCmopTrackCount] = {};
  float cursor[kCmopTrackCount] = {};
  int32_t runArg[kCmopTrackCount] = {-1, -1, -1, -1};
  int32_t maskLow = -1;
  int32_t maskHigh = -1;
  int32_t mode = 0;
  uint32_t byteKeysEnabled = 1;
  int32_t trackEnabled[kCmopTrackCount] = {1, 1, 1, 1};
  const void* cachedRecord[kCmopTrackCount] = {};
  uint32_t evenStepEnabled = 1;
  uint32_t oddStepEnabled = 1;
  float delayTimer[kCmopTrackCount] = {};  // per-track delay in frames
  int32_t wakeFlag[kCmopTrackCount] = {};  // per-track run-once request
};

TaskCMOP* ConstructTaskCMOP(void* memory, TaskBase* anchor);

// Starts a stream on a track: track 4 is taken as track 0, track 3 and
// tracks outside 0..4 are ignored, as is a disabled track; then the track's
// stream key = (id, subA, subB), its cursor zero, its `runArg` = runArg and
// its cached record none. (Putting the '3MFA' joints back at rest is not
// built yet.) Nothing for a null task.
void CmopParamRun(TaskCMOP* task, int32_t track, int32_t id, int32_t runArg, int32_t subA, int32_t subB);
// Stores the entry number in the task and applies it: not built yet.
void SelectCmopEntry(TaskCMOP* task, int32_t entry);
