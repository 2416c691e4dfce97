// The bout outcome task: once a frame, while the game runs in mode 1, it
// watches the two fighters (actor table slots 0 and 1) for the conditions
// that end the bout early (a finishing condition, the tally limit), puts a
// fighter left spent down (match/arena/bout/knock_down.h), counts
// while a fighter stays in the counted actions (a count starts on 2050,
// 2051 and 2089 and goes on while the action is 2080, or 2050/2051 with
// second state 7), notices the time-up, and writes the round-end code with
// the winner and loser slots into the game statics. One instance per match
// scene (`BoutOutcomeInstance`); frame group 15.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class BoutOutcomeTask : public SerialHandler, public FrameHandler, public TaskBase {
 public:
  // ConstructBoutOutcomeTask: the three bases (frame group 15), cleared
  // state, the frame constants; publishes itself.
  BoutOutcomeTask();
  // BoutOutcomeTaskDtor: clears the global.
  ~BoutOutcomeTask() override;
  void Run() override;  // BoutOutcomeUpdate
  // Visits the members linked after the task's own member.
  void Visit() override;

  enum State : int32_t {
    kWatchState = 0,     // the fighters watched for an outcome
    kEarlyEndState = 1,  // the finish after an early end
    kCountEndState = 2,  // the finish after a count
    kCountingState = 3,
  };
  int32_t state = kWatchState;
  int32_t stateFrames = 0;
  int32_t count = 0;
  int32_t previousCount = 0;
  int32_t countedSlot = 0;
  int32_t frameFlag = 0;
  int32_t delayCountdown = 0;
  int32_t cueCountdown = 0;
  int32_t countOffsetFrames = 0;
  int32_t framesPerCount = 1;
};

extern BoutOutcomeTask* BoutOutcomeInstance;
// The scene countdown (decremented while positive; its end sets the scene
// float).
extern int32_t SceneCountdownWord;
extern float SceneFloat;

// Allocates (current heap, kind 1) and constructs the task; null when the
// allocation fails (the instance then stays as it was).
BoutOutcomeTask* CreateBoutOutcomeTask();
void ResetBoutOutcomeTask(BoutOutcomeTask* task);
void DestroyBoutOutcomeTask();
BoutOutcomeTask* DeleteBoutOutcomeTask(BoutOutcomeTask* task, uint32_t flags);
// The count of the instance; 0 without one.
int32_t GetBoutCountValue();
void BoutOutcomeUpdate(BoutOutcomeTask* task);

// The steps of the update.
int32_t CheckRoundTimeUp(BoutOutcomeTask* task);
int32_t NoFighterInHoldState();
void ResetFightersAtRoundEnd();
void WatchFightersForOutcome(BoutOutcomeTask* task);
void FinishAfterEarlyEnd(BoutOutcomeTask* task);
void FinishAfterCount(BoutOutcomeTask* task);
void RunCount(BoutOutcomeTask* task);
