/*
 * Moves float values over frame time and runs the state handlers of front end objects. A
 * FloatParam goes once from start to target after a delay and then marks itself finished, while
 * the keys of a ParamTable swing between start and target and count their round trips. Both read
 * the global frame step on each update, so their durations and steps are in its unit. A
 * StateObject has no timing here: the setters store a state, and the next frame's dispatch calls
 * the one handler that belongs to it.
 */
#include "screens/float_param.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "render/display_timing.h"
#include "ui/input/feedback_table.h"

namespace fh = front_end_helpers_data;

namespace {

// The frame step of the current frame.
float FrameStepNow() { return gDisplayTiming.frameStep; }

// The order of the six floats is the one CopyFloatParamBlock writes, so a copied block can be
// loaded again.
FloatParamDescriptor DescriptorOf(const float* block) {
  return FloatParamDescriptor{block[0], block[1], block[2], block[3], block[4], block[5]};
}

}  // namespace

FloatParam::FloatParam(HandlerGroup group, uint32_t registerFlag) : FrameHandler(group, registerFlag) {}

FloatParam::~FloatParam() = default;

void FloatParam::Run() { UpdateFloatParam(this); }

// With start 0, target 1, duration 10, delay 2 and a step of 1, the updates at elapsed 0 and 1
// only count time. The ten from 2 to 11 add 0.1 each, and the last brings elapsed to 12, the
// limit.
void UpdateFloatParam(FloatParam* param) {
  if (param == nullptr || param->active == 0 || param->finished != 0) return;
  const float dt = FrameStepNow();
  // The movement test reads the elapsed time before this frame's step; an
  // unordered comparison counts as not greater.
  if (!(param->delay > param->elapsed) && !(param->duration == fh::kZeroTime)) {
    const float diff = param->target - param->start;
    const float rate = diff / param->duration;
    param->current = std::fma(rate, dt, param->current);
  }
  param->elapsed = param->elapsed + dt;
  const float limit = param->duration + param->delay;
  // Written as a negated test so that a NaN time ends the movement instead of running for ever.
  // Setting the target exactly removes the rounding error of the summed steps.
  if (!(limit > param->elapsed)) {
    param->current = param->target;
    param->finished = 1;
    param->active = 0;
  }
}

void FloatParamInitFrom(FloatParam* param, const FloatParamDescriptor* d) {
  if (param == nullptr || d == nullptr) return;
  param->start = d->start;
  param->current = d->current;
  param->target = d->target;
  param->duration = d->duration;
  param->delay = d->delay;
  param->elapsed = d->elapsed;
  // Overrides the current value just copied: the movement begins at start whatever the descriptor
  // says. The elapsed time is kept, so a value above 0 shortens the delay or the run.
  param->current = param->start;
  param->active = 1;
  param->finished = 0;
}

void FloatParamInitFrom(FloatParam* param, const float* block) {
  if (block == nullptr) return;
  const FloatParamDescriptor d = DescriptorOf(block);
  FloatParamInitFrom(param, &d);
}

// Writes six floats, 24 bytes, and leaves out the active and finished marks; loading the block
// again starts the movement anew.
void CopyFloatParamBlock(const FloatParam* param, float* block) {
  if (param == nullptr || block == nullptr) return;
  const float values[6] = {param->start,    param->current, param->target,
                           param->duration, param->delay,   param->elapsed};
  std::memcpy(block, values, sizeof values);
}

void FloatParamInitA(FloatParam* param) { FloatParamInitFrom(param, fh::kFadeInTemplate); }

void FloatParamInitB(FloatParam* param) { FloatParamInitFrom(param, fh::kFadeOutTemplate); }

void ClearFloatParam(FloatParam* param, uint32_t keepTarget) {
  if (param == nullptr) return;
  // Saved first because the next line zeroes the target too. With keepTarget set, the value rests
  // at its old target while everything else is 0.
  const float target = param->target;
  param->start = param->current = param->target = param->duration = param->delay = param->elapsed = 0.0f;
  if (keepTarget != 0) param->current = target;
  // A cleared value is not a finished one, so AreFloatParamsFinished returns 0 while such an
  // element is within its count.
  param->finished = 0;
  param->active = 0;
}

// The count is stored as given, even above the room in elements, so each loop over it has to bound
// it again.
FloatParamArray::FloatParamArray(int32_t count, HandlerGroup group) : count(count) {
  for (int32_t i = 0; i < count && i < kFloatParamArraySize; ++i) SetFrameGroup(&elements[i], group);
}

void SetFloatParamElement(FloatParamArray* array, int32_t index, const FloatParamDescriptor* descriptor) {
  if (array == nullptr || index < 0 || index >= kFloatParamArraySize) return;
  FloatParamInitFrom(&array->elements[index], descriptor);
}

void ClearFloatParamElement(FloatParamArray* array, int32_t index, uint32_t keepTarget) {
  if (array == nullptr || index < 0 || index >= kFloatParamArraySize) return;
  ClearFloatParam(&array->elements[index], keepTarget);
}

// A null or empty array counts as finished, so a caller waiting on it is not held up.
int32_t AreFloatParamsFinished(const FloatParamArray* array) {
  if (array == nullptr || array->count <= 0) return 1;
  // A count above the ten elements is bounded to them.
  const int32_t n = array->count < kFloatParamArraySize ? array->count : kFloatParamArraySize;
  for (int32_t i = 0; i < n; ++i)
    if (array->elements[i].finished == 0) return 0;
  return 1;
}

ParamTable::ParamTable(HandlerGroup group, int32_t count, uint32_t registerFlag)
    : FrameHandler(group, registerFlag), count(count < kParamTableMaxKeys ? count : kParamTableMaxKeys) {
  // Fills the whole room, not just count keys, because KeyAt accepts each index below the maximum.
  // A key at or past count can be set and read but is not stepped.
  for (FloatParamKey& k : keys)
    k = FloatParamKey{fh::kParamKeyStart,
                      fh::kParamKeyTarget,
                      fh::kParamKeyStart,
                      fh::kParamKeyStep,
                      fh::kParamKeyFrames,
                      0,
                      0};
}

ParamTable::~ParamTable() = default;

void ParamTable::Run() { UpdateParamTable(this); }

// From 0 to 10 in 5 frames gives a step of 2: at a frame step of 1 the key reads 2, 4, 6, 8, 10,
// turns, and is back at 0 after ten updates with one cycle counted. The end tests take the target
// to lie above the start.
void UpdateParamTable(ParamTable* table) {
  if (table == nullptr) return;
  for (int32_t index = 0; index < table->count && index < kParamTableMaxKeys; ++index) {
    FloatParamKey& k = table->keys[index];
    const float dt = FrameStepNow();
    if (k.direction == 0) {
      k.current = std::fma(k.step, dt, k.current);
      if (!(k.target > k.current)) {
        k.current = k.target;
        k.direction = 1;
      }
    } else {
      // Equals current - step x dt, with a single rounding like the rising branch.
      k.current = -std::fma(k.step, dt, -k.current);
      if (!(k.current > k.start)) {
        k.current = k.start;
        k.direction = 0;
        k.cycles += 1;
      }
    }
  }
}

namespace {

FloatParamKey* KeyAt(ParamTable* table, int32_t index) {
  // Indexes come from the owners' code: kept inside the room.
  return table != nullptr && index >= 0 && index < kParamTableMaxKeys ? &table->keys[index] : nullptr;
}

const FloatParamKey* KeyAt(const ParamTable* table, int32_t index) {
  return table != nullptr && index >= 0 && index < kParamTableMaxKeys ? &table->keys[index] : nullptr;
}

}  // namespace

void SetFloatParamKeyAt(ParamTable* table, int32_t index, float start, float target, int32_t frames,
                        float current) {
  FloatParamKey* k = KeyAt(table, index);
  if (k == nullptr) return;
  k->start = start;
  k->target = target;
  k->current = current;
  k->frames = frames;
  k->cycles = 0;
  k->direction = 0;
  const float diff = target - start;
  // The change per unit of frame step: 0 to 1 over 4 frames gives 0.25. Zero frames give a step of
  // 0 and avoid the division.
  k->step = frames != 0 ? diff / float(frames) : 0.0f;
}

void SetFloatParamKey(ParamTable* table, int32_t index, float start, float target, int32_t frames) {
  SetFloatParamKeyAt(table, index, start, target, frames, start);
}

void EvalFloatParamKey(ParamTable* table, int32_t index) {
  FloatParamKey* k = KeyAt(table, index);
  if (k == nullptr) return;
  // Places the key kParamKeyLead steps before its target, but not below its start, and rising, so
  // that it soon reaches the target and turns.
  float v = std::fma(-k->step, fh::kParamKeyLead, k->target);
  if (v < k->start) v = k->start;
  k->current = v;
  k->cycles = 0;
  k->direction = 0;
}

float GetFloatParamKeyFloat(const ParamTable* table, int32_t index) {
  const FloatParamKey* k = KeyAt(table, index);
  return k != nullptr ? k->current : 0.0f;
}

int32_t GetFloatParamKeyInt(const ParamTable* table, int32_t index) {
  const float v = GetFloatParamKeyFloat(table, index);
  // Converting a float outside the int range is undefined in C++, so the ends are cut off first.
  // The upper test uses 2^31 because the largest int has no exact float. In range the fraction is
  // dropped: -1.9 gives -1.
  if (std::isnan(v) || v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return int32_t(v);
}

int32_t GetFloatParamKeyCycles(const ParamTable* table, int32_t index) {
  const FloatParamKey* k = KeyAt(table, index);
  return k != nullptr ? k->cycles : 0;
}

StateObject::StateObject(HandlerGroup group) : FrameHandler(group) {}
StateObject::~StateObject() = default;
void StateObject::ObjectFrameRun() { DispatchObjectState(this); }

void DispatchObjectState(StateObject* object) {
  if (object == nullptr) return;
  // The state is read once, so a handler that changes it takes effect at the next dispatch; an
  // unknown state does nothing.
  switch (object->state) {
    case StateObject::kObjectIdle:
      object->OnIdleState();
      break;
    case StateObject::kObjectOpening:
      object->OnOpeningState();
      break;
    case StateObject::kObjectActive:
      object->OnActiveState();
      break;
    case StateObject::kObjectClosingConfirmed:
      object->OnClosingConfirmedState();
      break;
    case StateObject::kObjectClosingDismissed:
      object->OnClosingDismissedState();
      break;
    case StateObject::kObjectClosed:
      object->OnClosedState();
      break;
    default:
      break;
  }
}

void SetObjectIdle(StateObject* object) { object->state = StateObject::kObjectIdle; }

// The setters need a valid object, unlike the null-checked readers below. The state is stored
// before the feedback call, so an override already sees the new one.
void SetObjectOpening(StateObject* object) {
  object->state = StateObject::kObjectOpening;
  object->OnStateFeedback(FeedbackIdTable[fh::kFeedbackWordOpening]);
}

void SetObjectActive(StateObject* object) { object->state = StateObject::kObjectActive; }

void SetObjectClosingConfirmed(StateObject* object) {
  object->state = StateObject::kObjectClosingConfirmed;
  // SetObjectClosed leaves this flag alone, so after the close it still tells a confirmed end, 1,
  // from a dismissed one, 0.
  object->stateFlag = 1;
  object->OnStateFeedback(FeedbackIdTable[fh::kFeedbackWordClosingConfirmed]);
}

void SetObjectClosingDismissed(StateObject* object) {
  object->state = StateObject::kObjectClosingDismissed;
  object->stateFlag = 0;
  object->OnStateFeedback(FeedbackIdTable[fh::kFeedbackWordClosingDismissed]);
}

void SetObjectClosed(StateObject* object) { object->state = StateObject::kObjectClosed; }

int32_t IsObjectActive(const StateObject* object) {
  return object != nullptr && object->state == StateObject::kObjectActive ? 1 : 0;
}
int32_t IsObjectClosed(const StateObject* object) {
  return object != nullptr && object->state == StateObject::kObjectClosed ? 1 : 0;
}
int32_t GetStateFlag(const StateObject* object) { return object != nullptr ? object->stateFlag : 0; }
// Not the plain opposite of GetStateFlag: for a null object both return 0.
int32_t IsStateFlagClear(const StateObject* object) {
  return object != nullptr && object->stateFlag == 0 ? 1 : 0;
}
