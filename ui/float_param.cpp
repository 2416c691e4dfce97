#include "ui/float_param.h"

#include <cmath>
#include <limits>

#include "engine/frame_timer.h"

namespace {
constexpr float kZeroTime = 0.0f;

int32_t Truncate(float value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
}  // namespace

void FloatParam::Run() { FloatParamStep(this); }

void FloatParamInitFrom(FloatParam* param, const FloatParamBlock& block) {
  param->block = block;
  param->block.current = block.start;
  param->done = 0;
  param->running = 1;
}

void FloatParamStep(FloatParam* param) {
  if (param->running == 0 || param->done != 0) return;
  FloatParamBlock& b = param->block;
  const float step = FrameTimer.frameStep;
  if (b.elapsed >= b.delay && b.duration != kZeroTime) b.current += (b.target - b.start) / b.duration * step;
  b.elapsed += step;
  if (b.elapsed >= b.delay + b.duration) {
    b.current = b.target;
    param->done = 1;
    param->running = 0;
  }
}

void ParamTable::Run() {
  for (int32_t k = 0; k < keyCount && k < kParamTableMaxKeys; ++k) EvalFloatParamKey(this, k);
}

void SetFloatParamKey(ParamTable* table, int32_t key, float start, float end, int32_t stepCount) {
  if (key < 0 || key >= kParamTableMaxKeys) return;
  ParamKey& k = table->keys[key];
  k.start = start;
  k.end = end;
  k.stepCount = stepCount;
  k.current = start;
  k.step = stepCount != 0 ? (end - start) / static_cast<float>(stepCount) : 0.0f;
  k.stateA = 0;
  k.stateB = 0;
}

void EvalFloatParamKey(ParamTable* table, int32_t key) {
  if (key < 0 || key >= kParamTableMaxKeys) return;
  ParamKey& k = table->keys[key];
  if (k.stateA >= static_cast<uint32_t>(k.stepCount > 0 ? k.stepCount : 0)) return;
  ++k.stateA;
  k.current = k.stateA == static_cast<uint32_t>(k.stepCount) ? k.end : k.current + k.step;
}

int32_t GetFloatParamKeyInt(const ParamTable* table, int32_t key) {
  if (key < 0 || key >= kParamTableMaxKeys) return 0;
  return Truncate(table->keys[key].current);
}
