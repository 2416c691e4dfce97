// The 'CCBO' task: an actor's pad commands inside a timing window of its
// current action. A request (RequestCcboCommand) records the actor's action
// and opens the window its action record gives (start and end frame); each
// frame the task compares the actor's motion time with the window, scans
// the command table of the game data (match/task_data.h) for a row whose
// pad predicate holds and starts the row's follow-up action through the
// actor's motion decision.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"

class Actor;
class TaskgPAD;
struct TableAEntry;

class TaskCCBO : public TaskBase {
 public:
  // ConstructTaskCCBO: tag 'CCBO' (payload the task), the actor's pad task
  // (the 'gPAD' payload found from its task root; none without an actor),
  // the idle values.
  explicit TaskCCBO(Actor* actor);
  // TaskCCBOUpdate.
  void Visit() override;

  Actor* actor;
  TaskgPAD* padTask;
  // Any other value: over.
  enum State : uint32_t {
    kCcboIdle = 0,
    kCcboWindowOpen = 1,  // a follow-up's window is open
  };
  uint32_t state = kCcboIdle;
  uint32_t recordedAction = 0;
  int32_t startFrame = 0;
  int32_t endFrame = 0;
  int32_t leadFrames = 0;
  uint32_t requestCode = 0;
  uint32_t nextCode;
};

inline TaskCCBO* ConstructTaskCCBO(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCCBO(actor) : nullptr;
}
// The payload of the actor's 'CCBO' task (its second list), or null.
TaskCCBO* GetTaskCCBO(Actor* actor);

// `TestThroughA` / `TestThroughAIdOnly`: the action record lookups (1 when
// a record was found and copied, else 0).
int32_t TestThroughA(int32_t actionId, int32_t stateByte, int32_t thirdByte, TableAEntry* out);
int32_t TestThroughAIdOnly(int32_t actionId, TableAEntry* out);
// The start and end frames of an action record (16-bit fields at bytes 36
// and 34, as stored).
int32_t ActionRecordStartFrame(const TableAEntry& record);
int32_t ActionRecordEndFrame(const TableAEntry& record);

// `ResetTaskCCBO`: next code 28, state 0, the window words and the request
// code 0.
void ResetTaskCCBO(TaskCCBO* task);
// `RequestCcboCommand`: opens a window for the actor's current action (1),
// or 0 while one is open or when the action has no record (the state and
// the code then stay set, and the next update closes it).
int32_t RequestCcboCommand(TaskCCBO* task, uint32_t code);
int32_t CcboStartReached(const TaskCCBO* task);
int32_t CcboEndReached(const TaskCCBO* task);
int32_t CcboRequestOver(const TaskCCBO* task);
// 1 when the actor's own 'CCBO' window is open on its current action.
int32_t ActorInCcboAction(const TaskCCBO* ignored, Actor* actor);
void CcboArmNextCode(TaskCCBO* task, uint32_t code);
// The follow-up: once the start frame is reached and the step value's record
// exists, the window moves to the follow-up's frames and, while the window
// is open, the actor's motion decision posts it.
void StartCcboCommand(TaskCCBO* task, int32_t stepValue, int32_t keyA, int32_t keyB);
void TaskCCBOUpdate(TaskCCBO* task);
// The actor's motion time as a whole frame (truncated, saturating).
int32_t ActorMotionFrame(const Actor* actor);
