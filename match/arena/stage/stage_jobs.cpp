/*
 * Advances multi-state jobs by at most one state per call, and creates and deletes them and the
 * flow runner.
 */
#include "match/arena/stage/stage_jobs.h"

#include "engine/core/heap_object.h"

StageJob* DeleteStageJob(StageJob* job, uint32_t flags) { return DeleteHeapObject(job, flags); }

namespace {

int32_t StepJob(StageJob* job, int32_t done) {
  if (job->state == done) return 1;
  // A state is repeated until it returns 1. The call that completes the last one still returns 0;
  // the next returns 1.
  if (job->state >= 0 && job->state < done && job->RunState(job->state) == 1) job->state += 1;
  return 0;
}

}  // namespace

int32_t StepSevenStateJob(StageJob* job) { return StepJob(job, kSevenStateDone); }
int32_t StepFiveStateJob(StageJob* job) { return StepJob(job, kFiveStateDone); }

StageJob* CreateSmallJob() { return NewHeapObject<BoutSetupJob>(); }
StageJob* CreateLargeJob() { return NewHeapObject<BoutReleaseJob>(); }

MatchFlowMachine* DeleteStageHolder(MatchFlowMachine* holder, uint32_t flags) {
  DestroyMatchFlowMachine(holder, flags);
  return holder;
}
