// Step sequences: set-up work run as steps, one piece per frame, on the game
// thread. A `StepSequence` is a frame handler that asks whether it is ready
// and runs the handler of its current step (0..3); a `LoadStepSequence`
// (`LoadStepSequence`) adds two stage jobs that its step handlers create on
// demand and drive one state per frame. A load sequence is also a scene job
// of the sequence part: it reports itself finished once its steps are done.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "match/motion/sequence_part.h"

class StageJob;

inline constexpr int32_t kStepsStart = 0;  // a new sequence runs RunFirstStep
inline constexpr int32_t kStepsDone = 4;   // FinishSteps: no handler runs any more

class StepSequence : public FrameHandler {
 public:
  // ConstructStepSequence: the frame handler in `group`, not stopped, step 0.
  explicit StepSequence(HandlerGroup group);
  // DeleteStepSequence's body.
  ~StepSequence() override;

  // RunStepSequence.
  void Run() override;

  virtual int32_t IsReady() { return 1; }
  virtual int32_t RunFirstStep() { return 0; }
  virtual int32_t RunSecondStep() { return 0; }
  virtual int32_t RunThirdStep() { return 0; }
  virtual int32_t RunFourthStep() { return 0; }
  virtual int32_t GetStep() { return step; }

  uint32_t stopped = 0;  // 1: the frame handler does nothing
  int32_t step = kStepsStart;
};

void RunStepSequence(StepSequence* sequence);
inline void AdvanceStep(StepSequence* sequence) { sequence->step += 1; }
inline void FinishSteps(StepSequence* sequence) { sequence->step = kStepsDone; }
StepSequence* DeleteStepSequence(StepSequence* sequence, uint32_t flags);

class LoadStepSequence : public StepSequence, public SceneJob {
 public:
  // ConstructLoadStepSequence: the step sequence, no jobs.
  explicit LoadStepSequence(HandlerGroup group);
  // DestroyLoadStepSequence: the jobs still held are deleted.
  ~LoadStepSequence() override;

  // A new job of each kind, or null (a null job skips its step).
  virtual StageJob* CreateJobA() { return nullptr; }
  virtual StageJob* CreateJobB() { return nullptr; }

  // As a scene job: finished once the steps are done.
  int32_t Step() override { return step >= kStepsDone ? kSceneJobFinished : kSceneJobPending; }

  StageJob* jobA = nullptr;
  StageJob* jobB = nullptr;
};

LoadStepSequence* DeleteLoadStepSequence(LoadStepSequence* sequence, uint32_t flags);
// The step handlers of the two jobs: 1 when they advanced the sequence.
int32_t RunJobAStep(LoadStepSequence* sequence);
int32_t RunJobBStep(LoadStepSequence* sequence);
