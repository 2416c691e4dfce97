// Two shared objects of the stage's tasks that the stage load sequence
// brackets. The group-15 task is the deferred cue task (`Group15Task`):
// it requests cue 100092 a given number of frames after it was armed, then
// reports itself done; the fade code waits for its done word. The second
// shared object is the session watch (match/arena/bout/session_watcher.h).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Group15Task : public FrameHandler, public TaskBase {
 public:
  // ConstructDeferredCueTask: frame group 15, an untagged member standing
  // for the task, mode 1, done 1 (idle), countdown 0, phase word 2.
  Group15Task();
  ~Group15Task() override;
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

extern Group15Task* gGroup15Task;
inline Group15Task*& DeferredCueInstance = gGroup15Task;

// `EnsureGroup15Task`: on the last heap; nothing when it exists (null
// when the allocation fails).
void EnsureGroup15Task();
// `DeleteGroup15Task`.
void DeleteGroup15Task();

// Global B := 0, then the countdown, mode 1, done 0.
void ArmDeferredCue(Group15Task* task, int32_t frames);
void DeferredCueUpdate(Group15Task* task);
