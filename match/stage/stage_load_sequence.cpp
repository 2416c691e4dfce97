#include "match/stage/stage_load_sequence.h"

#include <new>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/arena/bout/session_outcome_watcher.h"
#include "match/arena/stage/stage_jobs.h"
#include "match/arena/stage/stage_release.h"
#include "match/cmif/task_cmwo.h"
#include "match/flow_statics.h"
#include "match/steps/match_flow_runner.h"
#include "match/tasks/group15_task.h"
#include "runtime/xapi/xtest_events.h"

uint32_t sequenceMarkA = 0;
uint32_t sequenceMarkB = 0;
uint32_t stageSequenceActive = 0;
uint32_t stageTimerA = 0;
uint32_t stageTimerB = 0;

namespace {

// The stage module's follow-up sequence: its steps belong to the stage code,
// which has none to run, so they are done at once.
class NextStageSequence final : public LoadStepSequence {
 public:
  using LoadStepSequence::LoadStepSequence;
  int32_t RunFirstStep() override {
    FinishSteps(this);
    return 1;
  }
};

}  // namespace

StageJob* JobAFactory::Create() { return CreateSmallJob(); }
StageJob* JobBFactory::Create() { return CreateLargeJob(); }
SceneJob* NextSequenceFactory::Create(int32_t group) { return NewHeapObject<NextStageSequence>(group); }

JobFactory* DeleteJobFactory(JobFactory* factory, uint32_t flags) { return DeleteHeapObject(factory, flags); }

void CreateStageHolder() { CreateMatchFlowRunner(); }

StageLoadSequence::StageLoadSequence(HandlerGroup group) : LoadStepSequence(group) {
  if (stageHolder == nullptr) CreateStageHolder();
  holder = stageHolder;
  if (holder != nullptr) holder->SetFlowState(1);
  RestartSceneStoreBuild();
  jobAFactory = NewHeapObject<JobAFactory>();
  jobBFactory = NewHeapObject<JobBFactory>();
  if (GameModeWord != kStageModeWithoutDeferredCue) CreateDeferredCueTask();
  // The bout's outcome is watched for as long as the stage is loaded.
  if (BoutOutcomeInstance == nullptr) CreateBoutOutcomeTask();
  sequenceMarkA = 0;
  sequenceMarkB = 0;
  stageSequenceActive = 1;
  stageTimerA = kStageTimerLoading;
  stageTimerB = kStageTimerLoading;
  CreateTaskCMWO();
}

StageLoadSequence::~StageLoadSequence() {
  stageTimerA = kStageTimerLoading;
  stageTimerB = kStageTimerAfter;
  // The holder is shared through the global: it is deleted only while the
  // global still holds it, so a second sequence never frees it again.
  // The global goes first, so a step's clean-up never reaches a holder that
  // is being deleted.
  DestroyMatchFlowRunner();
  holder = nullptr;
  if (GameModeWord != kStageModeWithoutDeferredCue) DestroyDeferredCueTask();
  DestroyBoutOutcomeTask();
  DestroySessionWatch();
  if (jobAFactory != nullptr) DeleteJobFactory(jobAFactory, 1);
  jobAFactory = nullptr;
  if (jobBFactory != nullptr) DeleteJobFactory(jobBFactory, 1);
  jobBFactory = nullptr;
}

StageJob* StageLoadSequence::CreateJobA() { return jobAFactory != nullptr ? jobAFactory->Create() : nullptr; }
StageJob* StageLoadSequence::CreateJobB() { return jobBFactory != nullptr ? jobBFactory->Create() : nullptr; }
// The bout is set up (job A) before the match flow runs and released (job
// B) once it is idle, then the follow-up sequence is queued.
int32_t StageLoadSequence::RunFirstStep() { return RunJobAStep(this); }
int32_t StageLoadSequence::RunSecondStep() { return WaitForHolder(this); }
int32_t StageLoadSequence::RunThirdStep() { return RunJobBStep(this); }
int32_t StageLoadSequence::RunFourthStep() { return QueueNextSequence(this); }

StageLoadSequence* ConstructStageLoadSequence(void* memory, HandlerGroup group) {
  return memory != nullptr ? new (memory) StageLoadSequence(group) : nullptr;
}

StageLoadSequence* DeleteStageLoadSequence(StageLoadSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

int32_t WaitForHolder(StageLoadSequence* sequence) {
  if (sequence->holder == nullptr) return 1;
  const int32_t before = CurrentFlowStateId(sequence->holder);
  sequence->holder->UpdateFlowMachine();
  // Each step of the match's course is named once, as it begins.
  const int32_t after = CurrentFlowStateId(sequence->holder);
  if (after != before)
    EngineLog().info(LOGLINE_MATCH_FLOW_STEP({}, {}) "{}", before, after, ScriptFrameNote());
  if (after != before && after == kFightFlowStateId)
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kFightBegun);
  if (sequence->holder->IsFlowMachineIdle() != 0) AdvanceStep(sequence);
  return 1;
}

int32_t QueueNextSequence(StageLoadSequence* sequence) {
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(0);
  NextSequenceFactory* factory = NewHeapObject<NextSequenceFactory>();
  // Without a sequence part nobody would take the factory.
  if (CurrentSequencePart != nullptr) {
    SetPendingFactory(CurrentSequencePart, factory);
  } else if (factory != nullptr) {
    DeleteHeapObject(factory, 1);
  }
  AdvanceStep(sequence);
  SetThreadHeap(previous);
  return 1;
}

int32_t TestGlobalA() {
  if (sequenceMarkA == 1) return 2;
  if (sequenceMarkA == 2) return 1;
  return 0;
}
