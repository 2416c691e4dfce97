/*
 * Steps float tweens, state objects and keyed ramps. A FloatParam is loaded by one of the init
 * functions, advanced by Run, and stops itself with done set, which AreFloatParamsFinished polls.
 * A StateObject runs the handler its state word selects, and the SetObjectState functions change
 * that word. A ParamTable has an empty Run, so its keys move only when EvalFloatParamKey is
 * called.
 */
#include "ui/float_param.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "render/display_timing.h"

FloatParam::FloatParam(HandlerGroup group, uint32_t registerFlag) : FrameHandler(group, registerFlag) {}

FloatParam::~FloatParam() = default;

void FloatParam::Run() {
  if (running == 0 || done != 0) return;
  const float step = gDisplayTiming.frameStep;
  float& start = block[0];
  float& current = block[1];
  const float target = block[2];
  const float duration = block[3];
  const float delay = block[4];
  float& elapsed = block[5];
  // elapsed is tested before it advances: with delay 2, duration 15 and step 1, frames one and two
  // leave current alone and frames three to seventeen move it. The zero test prevents a division
  // by zero.
  if (elapsed >= delay && duration != front_end_helpers_data::kZeroTime)
    current += (target - start) / duration * step;
  elapsed += step;
  if (elapsed >= delay + duration) {
    // Lands exactly on the target, as the summed steps can miss it: with duration 15 and step 2,
    // the eighth frame has added 16/15 of the distance.
    current = target;
    done = 1;
    running = 0;
  }
}

void FloatParamInitFrom(FloatParam* param, const float* block) {
  if (param == nullptr || block == nullptr) return;
  // elapsed comes from the block too, so a non-zero value there uses up part of the delay or
  // duration.
  std::memcpy(param->block, block, sizeof param->block);
  param->block[1] = param->block[0];
  param->done = 0;
  param->running = 1;
}

void FloatParamInitA(FloatParam* param) {
  FloatParamInitFrom(param, front_end_helpers_data::kFadeInTemplate);
}

void FloatParamInitB(FloatParam* param) {
  FloatParamInitFrom(param, front_end_helpers_data::kFadeOutTemplate);
}

void ResetFloatParamKeys(FloatParam* param, uint32_t snap) {
  if (param == nullptr) return;
  // Read before the block is cleared. With done and running both 0 the parameter holds this value
  // until an init function starts it, and AreFloatParamsFinished counts it as unfinished.
  const float rest = snap != 0 ? param->block[2] : param->block[1];
  std::memset(param->block, 0, sizeof param->block);
  param->block[1] = rest;
  param->block[2] = rest;
  param->done = 0;
  param->running = 0;
}

StateObject::StateObject(HandlerGroup group) : FrameHandler(group) {}
StateObject::~StateObject() = default;
void StateObject::ObjectFrameRun() { DispatchObjectState(this); }
void StateObject::State0() {}
void StateObject::State1() {}
void StateObject::State2() {}
void StateObject::State3() {}
void StateObject::State4() {}
void StateObject::State5() {}
void StateObject::Feedback(int32_t) {}

void DispatchObjectState(StateObject* object) {
  if (object == nullptr) return;
  // A state outside 0 to 5 runs nothing. The word is read once, so a change made by a handler
  // takes effect at the next dispatch.
  switch (object->state) {
    case 0:
      object->State0();
      break;
    case 1:
      object->State1();
      break;
    case 2:
      object->State2();
      break;
    case 3:
      object->State3();
      break;
    case 4:
      object->State4();
      break;
    case 5:
      object->State5();
      break;
    default:
      break;
  }
}

void SetObjectState0(StateObject* object) { object->state = 0; }

void SetObjectState1(StateObject* object) {
  object->state = 1;
  object->Feedback(front_end_helpers_data::kFeedbackIdTable[front_end_helpers_data::kFeedbackWordState1]);
}

void SetObjectState2(StateObject* object) { object->state = 2; }

void SetObjectState3(StateObject* object) {
  object->state = 3;
  object->secondState = 1;
  object->Feedback(front_end_helpers_data::kFeedbackIdTable[front_end_helpers_data::kFeedbackWordState3]);
}

void SetObjectState4(StateObject* object) {
  object->state = 4;
  object->secondState = 0;
  object->Feedback(front_end_helpers_data::kFeedbackIdTable[front_end_helpers_data::kFeedbackWordState4]);
}

void SetObjectState5(StateObject* object) { object->state = 5; }

ParamTable::ParamTable(HandlerGroup group, uint32_t flag, uint32_t registerFlag)
    : FrameHandler(group, registerFlag), flag(flag) {}
ParamTable::~ParamTable() = default;
void ParamTable::Run() {}

namespace {

bool KeyInTable(int32_t key) { return key >= 0 && key < front_end_helpers_data::kParamTableKeys; }

}  // namespace

void SetFloatParamKey(ParamTable* table, int32_t key, float start, float end, int32_t stepCount) {
  if (table == nullptr || !KeyInTable(key)) return;
  ParamKey& k = table->keys[key];
  k.start = start;
  k.end = end;
  k.current = start;
  k.stepCount = stepCount;
  // From 0 to 1 in 4 steps gives 0.25. A stepCount of 0 skips the division, and the first
  // EvalFloatParamKey then jumps to end.
  k.step = stepCount != 0 ? (end - start) / float(stepCount) : 0.0f;
  k.stepsDone = 0;
  k.stateWord = 0;
}

void EvalFloatParamKey(ParamTable* table, int32_t key) {
  if (table == nullptr || !KeyInTable(key)) return;
  ParamKey& k = table->keys[key];
  if (k.stepsDone >= k.stepCount) {
    k.current = k.end;
    return;
  }
  ++k.stepsDone;
  k.current = k.stepsDone >= k.stepCount ? k.end : k.current + k.step;
}

float GetFloatParamKeyFloat(const ParamTable* table, int32_t key) {
  return table != nullptr && KeyInTable(key) ? table->keys[key].current : 0.0f;
}

int32_t GetFloatParamKeyInt(const ParamTable* table, int32_t key) {
  const float v = GetFloatParamKeyFloat(table, key);
  // Converting NaN or an out-of-range float to int32_t is undefined, so those cases are caught
  // first. The upper bound is 2^31 because the largest int32_t has no exact float form.
  if (std::isnan(v) || v <= float(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return int32_t(v);
}

namespace {

// With count 2, elements 0 and 1 get the given group and elements 2 to 9 get group 0.
HandlerGroup ElementGroup(int32_t i, int32_t count, HandlerGroup group) { return i < count ? group : 0; }

}  // namespace

FloatParamArray::FloatParamArray(int32_t n, HandlerGroup g)
    : elements{FloatParam(ElementGroup(0, n, g)), FloatParam(ElementGroup(1, n, g)),
               FloatParam(ElementGroup(2, n, g)), FloatParam(ElementGroup(3, n, g)),
               FloatParam(ElementGroup(4, n, g)), FloatParam(ElementGroup(5, n, g)),
               FloatParam(ElementGroup(6, n, g)), FloatParam(ElementGroup(7, n, g)),
               FloatParam(ElementGroup(8, n, g)), FloatParam(ElementGroup(9, n, g))},
      count(n) {}

uint32_t AreFloatParamsFinished(const FloatParamArray* array) {
  if (array == nullptr || array->count <= 0) return 1;
  // count is stored as given, so it is capped to the ten elements before indexing.
  const int32_t n = array->count < kFloatParamArraySize ? array->count : kFloatParamArraySize;
  for (int32_t i = 0; i < n; ++i) {
    if (array->elements[i].done == 0) return 0;
  }
  return 1;
}
