// The stage load sequence: a load sequence that runs the stage's two jobs,
// keeps the shared stage holder alive and waits for it, then hands the
// sequence part the factory of the sequence that follows. Its life brackets
// the holder, the stage's group-15 task (outside game mode 6) and a few
// global words that other modules read.
#pragma once

#include <cstdint>

#include "match/motion/sequence_part.h"
#include "match/stage/step_sequence.h"

class MatchFlowMachine;

// The game mode in which the group-15 task is neither made nor deleted.
inline constexpr uint32_t kStageModeWithoutDeferredCue = 6;
inline constexpr uint32_t kStageTimerLoading = 600;
inline constexpr uint32_t kStageTimerAfter = 240;

// The global words of the stage load (`stageTimerA`/`B` are the view
// bounds, `ViewBounds`).
extern uint32_t sequenceMarkA;
extern uint32_t sequenceMarkB;
extern uint32_t stageSequenceActive;
extern uint32_t stageTimerA;
extern uint32_t stageTimerB;

class JobFactory {
 public:
  virtual ~JobFactory() = default;
  virtual StageJob* Create() = 0;
};
class JobAFactory final : public JobFactory {
 public:
  StageJob* Create() override;  // CreateSmallJob
};
class JobBFactory final : public JobFactory {
 public:
  StageJob* Create() override;  // CreateLargeJob
};
// The factory the sequence part starts next: a new stage sequence in the
// given group.
class NextSequenceFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t group) override;
};
JobFactory* DeleteJobFactory(JobFactory* factory, uint32_t flags);

class StageLoadSequence : public LoadStepSequence {
 public:
  // ConstructStageLoadSequence.
  explicit StageLoadSequence(HandlerGroup group);
  // DestroyStageLoadSequence.
  ~StageLoadSequence() override;

  StageJob* CreateJobA() override;
  StageJob* CreateJobB() override;
  // The steps: job A (the bout's set-up), the holder wait, job B (the
  // bout's release), the hand-over.
  int32_t RunFirstStep() override;
  int32_t RunSecondStep() override;
  int32_t RunThirdStep() override;
  int32_t RunFourthStep() override;

  JobFactory* jobAFactory = nullptr;
  JobFactory* jobBFactory = nullptr;
  MatchFlowMachine* holder = nullptr;  // the shared stage holder
};

StageLoadSequence* ConstructStageLoadSequence(void* memory, HandlerGroup group);
StageLoadSequence* DeleteStageLoadSequence(StageLoadSequence* sequence, uint32_t flags);
// A new holder in `stageHolder` (null when the allocation fails).
void CreateStageHolder();
// The holder's update (the match flow's frame); AdvanceStep once it is done. 1.
int32_t WaitForHolder(StageLoadSequence* sequence);
// On heap 0: a NextSequenceFactory handed to the current sequence part,
// AdvanceStep. 1.
int32_t QueueNextSequence(StageLoadSequence* sequence);
// 2 when sequenceMarkA is 1, 1 when it is 2, else 0.
int32_t TestGlobalA();
