/*
 * Runs a small state machine for each of an actor's four parameter rows. A visit calls Update on
 * the current object of each row, which writes the row's slot and, in the sequences, its extra
 * value too. Changes of state go through SwitchRow, which also restarts the chosen object through
 * Enter. The pulse and the two resting states stay until a caller switches them, while a sequence
 * ends by itself and picks a resting state from the actor's TaskCHP.
 */
#include "match/tasks/task_glms.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_predicates.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/fighter_params.h"
#include "render/display_timing.h"

namespace {

using namespace task_data;

Actor* ActorOfState(const GlmsStateObject* o) { return o->owner != nullptr ? o->owner->actor : nullptr; }

void WriteSlot(GlmsStateObject* o, float v) { SetFighterParamSlot(ActorOfState(o), o->row, v); }
void WriteExtra(GlmsStateObject* o, float v) { SetFighterParamExtra(ActorOfState(o), o->row, v); }

// timer += frame step; past the duration: the next phase, timer 0.
bool Advance(GlmsStateObject* o, float duration, uint32_t next) {
  // Callers write their value before calling this, so a blend never sees a timer beyond the
  // duration. The overshoot is dropped: with a duration of 0.1 and a step of 0.04 the values are
  // written at 0, 0.04 and 0.08, then 0.12 passes the limit and the next phase starts at 0, not
  // 0.02.
  o->timer = o->timer + gDisplayTiming.frameStep;
  if (!(o->timer > duration)) return false;
  o->phase = next;
  o->timer = 0.0f;
  return true;
}

// Gives a at x = 0. At x = 1 GlmsEase returns the square factor minus the cube factor, so the
// blend lands on b only while those two constants differ by one.
float Blend(float a, float b, float x) { return a + (b - a) * GlmsEase(x); }

class GlmsPulseState : public GlmsStateObject {
 public:
  using GlmsStateObject::GlmsStateObject;
  int32_t Update() override { return GlmsPulseUpdate(this); }
};
class GlmsRestState : public GlmsStateObject {
 public:
  using GlmsStateObject::GlmsStateObject;
  int32_t Update() override { return GlmsHoldTuningValue(this); }
};
class GlmsEngagedState : public GlmsStateObject {
 public:
  using GlmsStateObject::GlmsStateObject;
  int32_t Update() override { return GlmsHoldConstant(this); }
};
class GlmsSequenceState : public GlmsStateObject {
 public:
  GlmsSequenceState(TaskGLMS* owner, int32_t row, int32_t variant)
      : GlmsStateObject(owner, row), variant(variant) {}
  int32_t Update() override { return GlmsSequenceUpdate(this, variant); }
  int32_t variant;
};

// The state indexes the array unchecked, so callers must keep it within 0..4. Choosing the state
// already current still calls Enter and so restarts its timer and phase. A null object leaves the
// row selected but idle.
void SwitchRow(GlmsRow& row, uint32_t state) {
  const uint32_t old = row.currentState;
  row.currentState = state;
  row.sameStateFlag = state == old ? 1 : 0;
  if (GlmsStateObject* object = row.states[state]) object->Enter();
}

}  // namespace

float GlmsEase(float x) {
  const float x2 = x * x;
  return x2 * (kGlmsEaseSquareFactor - kGlmsEaseCubeFactor * x);
}

int32_t GlmsStateObject::Enter() {
  timer = 0.0f;
  phase = kSequenceRise;  // the pulse's kPulseRise too
  // Taken once at entry and compared only when a sequence reaches kSequenceAwaitAction, so an
  // action that changes during the rise ends that wait at once, and one that changes and comes
  // back goes unnoticed.
  if (const Actor* a = ActorOfState(this)) {
    actionSnapshot[0] = a->actionId;
    actionSnapshot[1] = a->actionSubState;
    actionSnapshot[2] = a->actionParam;
  }
  return 1;
}

TaskGLMS::TaskGLMS(Actor* owner) : TaskBase(kTagGLMS), actor(owner) {
  payload = this;
  for (int32_t r = 0; r < 4; ++r)
    for (uint32_t k = 0; k < 5; ++k) rows[r].states[k] = CreateGlmsStateObject(this, r, k);
  // Must follow the loop, since it enters the objects just made. The rows already default to state
  // 1, so this first switch sets sameStateFlag to 1.
  GlmsEnterInitialState(this);
}

TaskGLMS::~TaskGLMS() {
  for (int32_t r = 3; r >= 0; --r)
    for (GlmsStateObject*& object : rows[r].states) {
      DeleteHeapObjectAndClear(object);
    }
}

void TaskGLMS::Visit() { UpdateGlmsRows(this); }

TaskGLMS* ConstructTaskGLMS(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskGLMS(actor) : nullptr;
}

TaskGLMS* DeleteTaskGLMS(TaskGLMS* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskGLMS* GetTaskGLMS(TaskBase* list) {
  return list != nullptr ? PayloadOf<TaskGLMS>(list, kTagGLMS) : nullptr;
}

GlmsStateObject* CreateGlmsStateObject(TaskGLMS* owner, int32_t row, uint32_t kind) {
  switch (kind) {
    case 0:
      return NewHeapObject<GlmsPulseState>(owner, row);
    case 1:
      return NewHeapObject<GlmsRestState>(owner, row);
    case 2:
      return NewHeapObject<GlmsEngagedState>(owner, row);
    case 3:
      return NewHeapObject<GlmsSequenceState>(owner, row, 0);
    case 4:
      return NewHeapObject<GlmsSequenceState>(owner, row, 1);
    default:
      return nullptr;
  }
}

void GlmsEnterInitialState(TaskGLMS* task) {
  for (GlmsRow& row : task->rows) SwitchRow(row, 1);
}

int32_t SetGLMSState(TaskGLMS* task, int32_t state) {
  if (task == nullptr || state < 0 || state > 4) return 0;
  for (GlmsRow& row : task->rows) SwitchRow(row, uint32_t(state));
  return 1;
}

int32_t SetGLMSRowState(TaskGLMS* task, int32_t row, int32_t state) {
  if (task == nullptr || row < 0 || row > 3 || state < 0 || state > 4) return 0;
  SwitchRow(task->rows[row], uint32_t(state));
  return 1;
}

void UpdateGlmsRows(TaskGLMS* task) {
  // A sequence may switch its own row during this call; the newly chosen object then gets its
  // first Update on the next visit.
  for (GlmsRow& row : task->rows)
    if (GlmsStateObject* object = row.states[row.currentState]) object->Update();
}

void ReselectGlmsRestState(GlmsStateObject* object) {
  const Actor* a = ActorOfState(object);
  const auto* chp = a != nullptr ? static_cast<const TaskCHP*>(a->taskLinks[kTaskLinkCHP]) : nullptr;
  // Without an actor or a TaskCHP the row counts as not exhausted and goes to state 1.
  const uint32_t selector = chp != nullptr ? chp->exhausted : 0;
  if (object->row < 0 || object->row > 3 || object->owner == nullptr) return;
  SwitchRow(object->owner->rows[object->row], selector != 0 ? 2 : 1);
}

// Like GlmsHoldConstant, this rewrites the slot on each visit but leaves the extra value as it was
// last written.
int32_t GlmsHoldTuningValue(GlmsStateObject* object) {
  return SetFighterParamSlot(ActorOfState(object), object->row, kGlmsPlainLevel);
}

int32_t GlmsHoldConstant(GlmsStateObject* object) {
  return SetFighterParamSlot(ActorOfState(object), object->row, kGlmsEngagedLevel);
}

// Swings from B to A and back to B without end; no branch here leaves the state.
int32_t GlmsPulseUpdate(GlmsStateObject* o) {
  if (o->phase == GlmsStateObject::kPulseRise) {
    WriteSlot(o, Blend(kGlmsPulseB, kGlmsPulseA, o->timer / kGlmsPulseRiseTime));
    Advance(o, kGlmsPulseRiseTime, GlmsStateObject::kPulseFall);
  } else if (o->phase == GlmsStateObject::kPulseFall) {
    WriteSlot(o, Blend(kGlmsPulseA, kGlmsPulseB, o->timer / kGlmsPulseFallTime));
    Advance(o, kGlmsPulseFallTime, GlmsStateObject::kPulseRise);
  }
  return 1;
}

int32_t GlmsSequenceUpdate(GlmsStateObject* o, int32_t variant) {
  const GlmsSequenceSet& c = kGlmsSequences[variant == 0 ? 0 : 1];
  Actor* a = ActorOfState(o);
  float peak = c.peak;
  float extra = c.extra;
  // Looked up afresh on each update. A null actor gets category 0 and so the ordinary peak and
  // extra.
  const int32_t category = a != nullptr ? CategoryOfId(a->kindId) : 0;
  if (category == 100 || category == 110) {
    peak = c.altPeak;
    extra = c.altExtra;
  }
  switch (o->phase) {
    case GlmsStateObject::kSequenceRise:
      WriteSlot(o, Blend(c.base, peak, o->timer / c.rise));
      WriteExtra(o, extra);
      Advance(o, c.rise, GlmsStateObject::kSequenceHold);
      break;
    // Writes nothing, so the slot keeps the last value of the rise, which may fall just short of
    // the peak. The fall then starts from the peak itself, because its timer is 0.
    case GlmsStateObject::kSequenceHold:
      Advance(o, c.hold, GlmsStateObject::kSequenceFall);
      break;
    case GlmsStateObject::kSequenceFall:
      WriteSlot(o, Blend(peak, c.base, o->timer / c.fall));
      WriteExtra(o, extra);
      Advance(o, c.fall, GlmsStateObject::kSequenceAwaitAction);
      break;
    case GlmsStateObject::kSequenceAwaitAction:
      WriteExtra(o, extra);
      // Waits without a time limit while the action key matches the snapshot and GetActorWordA is
      // zero. A null actor moves on at once.
      if (a != nullptr && int32_t(a->actionId) == o->actionSnapshot[0] &&
          int32_t(a->actionSubState) == o->actionSnapshot[1] &&
          int32_t(a->actionParam) == o->actionSnapshot[2] && GetActorWordA(a) == 0)
        break;
      o->phase = GlmsStateObject::kSequenceFade;
      o->timer = 0.0f;
      break;
    case GlmsStateObject::kSequenceFade:
      WriteExtra(o, Blend(extra, c.extraTarget, o->timer / c.fade));
      // Stepped by hand rather than through Advance, because the end of the fade also has to write
      // closing values and leave the state.
      o->timer = o->timer + gDisplayTiming.frameStep;
      if (o->timer > c.fade) {
        o->phase = GlmsStateObject::kSequenceDone;
        // Stands only until the resting state chosen below writes its own level on the next visit.
        WriteSlot(o, 1.0f);
        WriteExtra(o, kGlmsRestValue);
        ReselectGlmsRestState(o);
      }
      break;
    default:
      break;
  }
  return 1;
}
