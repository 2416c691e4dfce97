// The stage module's jobs and holder as the stage load sequence drives them:
// multi-state jobs (seven states, or five), stepped one state per frame, and
// the shared stage holder. The work of each state is the job's RunState: the
// seven-state job is the bout's set-up and the five-state job its release,
// state n being step n + 1 of their step objects.
#pragma once

#include <cstdint>

#include "match/arena/bout/bout_steps.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/bout/step_objects.h"

inline constexpr int32_t kSevenStateDone = 7;
inline constexpr int32_t kFiveStateDone = 5;

class StageJob {
 public:
  virtual ~StageJob() = default;
  // The work of one state; 1 when the state is complete.
  virtual int32_t RunState(int32_t /*state*/) { return 1; }

  // The states run from the first to the job's done state, one a step.
  static constexpr int32_t kFirstState = 0;
  int32_t state = kFirstState;
};

// Deleting destructor: bit 0 of flags frees the block.
StageJob* DeleteStageJob(StageJob* job, uint32_t flags);
// 1 at the done state; otherwise the current state's work, and the next
// state when it completed; 0.
int32_t StepSevenStateJob(StageJob* job);
int32_t StepFiveStateJob(StageJob* job);
// A job whose states are the steps of a step object it holds.
template <typename Steps>
class StepObjectJob final : public StageJob {
 public:
  int32_t RunState(int32_t state) override {
    steps.stepIndex = state;
    return RunStepObject(&steps);
  }
  Steps steps;

 private:
  static int32_t RunStepObject(SevenStepObject* object) { return RunSevenSteps(object); }
  static int32_t RunStepObject(FiveStepObject* object) { return RunFiveSteps(object); }
};
using BoutSetupJob = StepObjectJob<BoutSetupSteps>;
using BoutReleaseJob = StepObjectJob<BoutReleaseSteps>;

// A new job of each kind on the calling thread's heap, or null: the bout's
// set-up and its release.
StageJob* CreateSmallJob();
StageJob* CreateLargeJob();

// The shared stage holder is the match flow runner: `stageHolder` is the
// runner's global, its held object the current step. Its start with 1 is
// the change to kind 1, its update the runner's update, and it is done once
// the runner is idle.
inline MatchFlowMachine*& stageHolder = gMatchFlowMachine;
// The runner's deleting destructor (its current step's clean-up runs).
MatchFlowMachine* DeleteStageHolder(MatchFlowMachine* holder, uint32_t flags);
