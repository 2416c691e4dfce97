// The 'GLMS' task: an actor's four parameter rows in the rendering
// service's fighter block (fighter_params.h). Each row owns five state
// objects (state 0..4), exactly one of them current; every frame the
// current object of each row computes and writes the row's value. The
// kinds: 0 the pulse, 1 and 2 the resting values V1 and V2, 3 and 4 the two
// one-shot sequences (rise, hold, fall, wait for the actor's action to
// change, fade the extra parameter) that return the row to rest.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
class TaskGLMS;

class GlmsStateObject {
 public:
  GlmsStateObject(TaskGLMS* owner, int32_t row) : owner(owner), row(row) {}
  virtual ~GlmsStateObject() = default;
  // `EnterGlmsState`: timer 0, the first phase, the actor's action key kept. 1.
  int32_t Enter();
  // The per-frame update of the kind.
  virtual int32_t Update() = 0;

  TaskGLMS* owner;
  int32_t row;
  float timer = 0.0f;
  // The pulse's phases (it goes back and forth) and the sequence's.
  enum PulsePhase : uint32_t {
    kPulseRise = 0,
    kPulseFall = 1,
  };
  enum SequencePhase : uint32_t {
    kSequenceRise = 0,
    kSequenceHold = 1,
    kSequenceFall = 2,
    kSequenceAwaitAction = 3,  // until the actor's action changes
    kSequenceFade = 4,         // the extra value fades, then the rest state
    kSequenceDone = 5,
  };
  uint32_t phase = kSequenceRise;
  int32_t actionSnapshot[3] = {};
};

// Row 0's two words are also the task's state word and retrigger word for
// the sound code (match/sound/actor_sound_table.cpp), which clears the
// same-state flag after reading it.
struct GlmsRow {
  uint32_t currentState = 1;
  uint32_t sameStateFlag = 0;  // 1 when the last switch chose the state already current
  GlmsStateObject* states[5] = {};
};

class TaskGLMS : public TaskBase {
 public:
  // ConstructTaskGLMS: every row in state 1, its five state objects made
  // row by row, state ascending, then the initial state entered.
  explicit TaskGLMS(Actor* actor);
  // DestroyTaskGLMS: the state objects deleted, rows 3 down to 0.
  ~TaskGLMS() override;
  // The per-frame pass over the rows (`UpdateGlmsRows`).
  void Visit() override;

  Actor* actor;  // the owning actor
  GlmsRow rows[4];
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
TaskGLMS* ConstructTaskGLMS(void* task, Actor* actor);
TaskGLMS* DeleteTaskGLMS(TaskGLMS* task, uint32_t flags);
// The payload of the 'GLMS' task found from list, or null.
TaskGLMS* GetTaskGLMS(TaskBase* list);
// The factory: kind 0..4 on the current heap; null for another kind or a
// heap without room.
GlmsStateObject* CreateGlmsStateObject(TaskGLMS* owner, int32_t row, uint32_t kind);
void GlmsEnterInitialState(TaskGLMS* task);
// `SetGLMSState` (`SetGLMSState`, `ForwardToAfA`): every row to the
// state; 1, or 0 (nothing changes) for a state outside 0..4 or a null task.
int32_t SetGLMSState(TaskGLMS* task, int32_t state);
// One row; 0 for a row outside 0..3 or a state outside 0..4.
int32_t SetGLMSRowState(TaskGLMS* task, int32_t row, int32_t state);
void UpdateGlmsRows(TaskGLMS* task);
// The row back to rest: state 2 while the actor's condition is exhausted,
// else 1.
void ReselectGlmsRestState(GlmsStateObject* object);

// The five updates.
int32_t GlmsHoldTuningValue(GlmsStateObject* object);
int32_t GlmsHoldConstant(GlmsStateObject* object);
int32_t GlmsPulseUpdate(GlmsStateObject* object);
int32_t GlmsSequenceUpdate(GlmsStateObject* object, int32_t variant);
// The ease of the timed states: x^2 (c2 - c1 x).
float GlmsEase(float x);
