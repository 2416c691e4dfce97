// Animated parameters of the front end's helpers: a FloatParam moves its
// current value from start to target over a duration after a delay, one
// frame step at a time; a ParamTable ramps keys from start to end over a
// number of steps. Least form: what the in-game flow's panels use.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

// {start, current, target, duration, delay, elapsed}.
struct FloatParamBlock {
  float start;
  float current;
  float target;
  float duration;
  float delay;
  float elapsed;
};

class FloatParam : public FrameHandler {
 public:
  // FloatParamInit: a zero block, not running.
  explicit FloatParam(int32_t group = 0) : FrameHandler(group) {}
  void Run() override;

  FloatParamBlock block = {};
  uint32_t done = 0;
  uint32_t running = 0;
};

// Copies the block, current := start, done 0, running 1.
void FloatParamInitFrom(FloatParam* param, const FloatParamBlock& block);
// One frame: while running and not done, moves current by the frame step.
void FloatParamStep(FloatParam* param);
inline float FloatParamCurrent(const FloatParam* param) { return param->block.current; }

struct ParamKey {
  float start;
  float end;
  float current;
  float step;
  int32_t stepCount;
  uint32_t stateA;
  uint32_t stateB;
};

inline constexpr int32_t kParamTableMaxKeys = 4;

class ParamTable : public FrameHandler {
 public:
  ParamTable(int32_t keyCount, int32_t group) : FrameHandler(group), keyCount(keyCount) {}
  void Run() override;

  int32_t keyCount;
  ParamKey keys[kParamTableMaxKeys] = {};
};

// start, end, step count; current := start, step := (end - start) / count.
void SetFloatParamKey(ParamTable* table, int32_t key, float start, float end, int32_t stepCount);
// Advances the key one step, stopping at its end.
void EvalFloatParamKey(ParamTable* table, int32_t key);
// The key's current value truncated toward zero, clamped to 32 bits.
int32_t GetFloatParamKeyInt(const ParamTable* table, int32_t key);
