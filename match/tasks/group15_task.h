// Two shared objects of the stage's tasks that the stage load sequence
// brackets. The deferred cue task (`DeferredCueTask`, a frame handler of
// group 15) requests cue 100092 a given number of frames after it was armed, then
// reports itself done; the fade code waits for its done word. The second
// shared object is the session watch (match/arena/bout/session_watcher.h).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class DeferredCueTask : public FrameHandler, public TaskBase {
 public:
  // ConstructDeferredCueTask: frame group 15, an untagged member standing
  // for the task, mode 1, done 1 (idle), countdown 0, phase word 2.
  DeferredCueTask();
  ~DeferredCueTask() override;
  void Run() override;  // DeferredCueUpdate

  // 0 lets the countdown run too; any other mode finishes at once, and the
  // held mode is looked at again while its phase word is not 2.
  static constexpr int32_t kCountdownMode = 1;
  static constexpr int32_t kHeldMode = 2;
  int32_t mode = kCountdownMode;
  int32_t done = 1;
  int32_t countdown = 0;
  int32_t phaseWord = 2;
};

extern DeferredCueTask* gDeferredCueTask;
inline DeferredCueTask*& DeferredCueInstance = gDeferredCueTask;

// On the last heap; nothing when it exists (null when the allocation
// fails).
void CreateDeferredCueTask();
void DestroyDeferredCueTask();

// Global B := 0, then the countdown, mode 1, done 0.
void ArmDeferredCue(DeferredCueTask* task, int32_t frames);
void DeferredCueUpdate(DeferredCueTask* task);
