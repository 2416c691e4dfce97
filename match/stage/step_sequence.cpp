/*
 * Runs a sequence of up to four steps, at most one handler per run, and drives the two optional
 * jobs of a load sequence. A handler moves the sequence on by changing its step number; the runner
 * ignores its return value. A job is created on the first run of its step, stepped once per run
 * and deleted when it is found done.
 */
#include "match/stage/step_sequence.h"

#include "engine/core/heap_object.h"
#include "match/arena/stage/stage_jobs.h"

StepSequence::StepSequence(HandlerGroup group) : FrameHandler(group, 1) {}

StepSequence::~StepSequence() = default;

void StepSequence::Run() { RunStepSequence(this); }

void RunStepSequence(StepSequence* sequence) {
  if (sequence->stopped == 1) return;
  if (sequence->IsReady() == 0) return;
  // The chain ends after one handler, so a step reached during this run waits for the next one.
  if (sequence->GetStep() == 0) {
    sequence->RunFirstStep();
  } else if (sequence->GetStep() == 1) {
    sequence->RunSecondStep();
  } else if (sequence->GetStep() == 2) {
    sequence->RunThirdStep();
  } else if (sequence->GetStep() == 3) {
    sequence->RunFourthStep();
  }
}

StepSequence* DeleteStepSequence(StepSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

LoadStepSequence::LoadStepSequence(HandlerGroup group) : StepSequence(group) {}

LoadStepSequence::~LoadStepSequence() {
  if (jobA != nullptr) DeleteStageJob(jobA, 1);
  jobA = nullptr;
  if (jobB != nullptr) DeleteStageJob(jobB, 1);
  jobB = nullptr;
}

LoadStepSequence* DeleteLoadStepSequence(LoadStepSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

namespace {

// Done is tested before the job is stepped, so a job that finishes on its third stepJob call is
// deleted on the fourth run, which also advances the sequence. The creator is a pointer to a
// virtual method, so a derived class's override is the one called.
int32_t RunJobStep(LoadStepSequence* sequence, StageJob** job, StageJob* (LoadStepSequence::*create)(),
                   int32_t doneState, int32_t (*stepJob)(StageJob*)) {
  if (*job == nullptr) {
    *job = (sequence->*create)();
    if (*job == nullptr) {
      AdvanceStep(sequence);
      return 1;
    }
    stepJob(*job);
    return 0;
  }
  if ((*job)->state == doneState) {
    DeleteStageJob(*job, 1);
    *job = nullptr;
    AdvanceStep(sequence);
    return 1;
  }
  stepJob(*job);
  return 0;
}

}  // namespace

int32_t RunJobAStep(LoadStepSequence* sequence) {
  return RunJobStep(sequence, &sequence->jobA, &LoadStepSequence::CreateJobA, kSevenStateDone,
                    &StepSevenStateJob);
}

int32_t RunJobBStep(LoadStepSequence* sequence) {
  return RunJobStep(sequence, &sequence->jobB, &LoadStepSequence::CreateJobB, kFiveStateDone,
                    &StepFiveStateJob);
}
