// The stage module's jobs and holder as the stage load sequence drives them:
// multi-state jobs (seven states, or five), stepped one state per frame, and
// the shared stage holder. The work of each state is the job's RunState; the
// jobs made here have none of their own, so every state completes at once.
#pragma once

#include <cstdint>

#include "match/arena/bout/match_flow_machine.h"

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

// The shared stage holder is the match flow runner: `stageHolder` is the
// runner's global, its held object the current step. Its start with 1 is
// the change to kind 1, its update the runner's update, and it is done once
// the runner is idle.
using StageHolder = MatchFlowMachine;
inline MatchFlowMachine*& stageHolder = gMatchFlowMachine;
// The runner's deleting destructor (its current step's clean-up runs).
StageHolder* DeleteStageHolder(StageHolder* holder, uint32_t flags);
