// The stage module's jobs and holder as the stage load sequence drives them:
// multi-state jobs (seven states, or five), stepped one state per frame, and
// the shared stage holder. The work of each state is the job's RunState; the
// jobs made here have none of their own, so every state completes at once,
// and the holder is done after its first update.
#pragma once

#include <cstdint>

inline constexpr int32_t kSevenStateDone = 7;
inline constexpr int32_t kFiveStateDone = 5;

class StageJob {
 public:
  virtual ~StageJob() = default;
  // The work of one state; 1 when the state is complete.
  virtual int32_t RunState(int32_t /*state*/) { return 1; }

  int32_t state = 0;
};

// Deleting destructor: bit 0 of flags frees the block.
StageJob* DeleteStageJob(StageJob* job, uint32_t flags);
// 1 at the done state; otherwise the current state's work, and the next
// state when it completed; 0.
int32_t StepSevenStateJob(StageJob* job);
int32_t StepFiveStateJob(StageJob* job);
// A new job of each kind on the calling thread's heap, or null.
StageJob* CreateSmallJob();
StageJob* CreateLargeJob();

// The shared stage holder (`FrontEndHost`, `FrontEndLinkHolder`).
class StageHolder {
 public:
  virtual ~StageHolder() = default;
  virtual void Start(int32_t argument) { started = argument; }
  virtual void Update() { updates += 1; }
  virtual int32_t IsDone() { return updates > 0 ? 1 : 0; }

  void* heldObject = nullptr;
  int32_t started = 0;
  int32_t updates = 0;
};

extern StageHolder* stageHolder;
StageHolder* DeleteStageHolder(StageHolder* holder, uint32_t flags);
