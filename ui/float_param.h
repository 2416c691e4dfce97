// The small frame-driven objects nearly every screen embeds: a tweened float
// parameter (FloatParam), a state object that runs the handler of its state
// word each frame (StateObject) and a table of keyed float ramps
// (ParamTable). All run on the game thread, one step per frame.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "ui/front_end_helpers_data.h"

// A float that moves from its start to its target over a duration after a
// delay, both in frame-step units; block = {start, current, target,
// duration, delay, elapsed}.
class FloatParam : public FrameHandler {
 public:
  // FloatParamInit: a zero block, neither running nor done. An owner that
  // runs the parameter from its own frame run passes registerFlag 0.
  explicit FloatParam(HandlerGroup group, uint32_t registerFlag = 1);
  // FloatParamDtor.
  ~FloatParam() override;
  // One frame: while running and not done, once the delay has passed and the
  // duration is not the zero time, current += (target - start) / duration x
  // the frame step; then elapsed += the frame step; once elapsed reaches
  // delay + duration: current := target, done := 1, running := 0.
  void Run() override;

  float Current() const { return block[1]; }

  float block[6] = {};
  uint32_t done = 0;
  uint32_t running = 0;
  // The owner's gate word (20.107's forwarders test it).
  uint32_t extraWord = 0;
};

// Copies the six-word block, current := start, done 0, running 1.
void FloatParamInitFrom(FloatParam* param, const float* block);
// The same block by its fields.
struct FloatParamBlock {
  float start;
  float current;
  float target;
  float duration;
  float delay;
  float elapsed;
};
inline void FloatParamInitFrom(FloatParam* param, const FloatParamBlock& b) {
  const float block[6] = {b.start, b.current, b.target, b.duration, b.delay, b.elapsed};
  FloatParamInitFrom(param, block);
}
inline float FloatParamCurrent(const FloatParam* param) { return param->Current(); }
// One frame of the parameter, for owners that step it themselves.
inline void FloatParamStep(FloatParam* param) { param->Run(); }
// The built-in fade-in (A) and fade-out (B) templates.
void FloatParamInitA(FloatParam* param);
void FloatParamInitB(FloatParam* param);
// Clears the block and both state words; with snap set the current value is
// first set to the target, so the parameter rests there.
void ResetFloatParamKeys(FloatParam* param, uint32_t snap);

class StateObject : public FrameHandler {
 public:
  // StateObjectInit: state 0.
  explicit StateObject(HandlerGroup group);
  ~StateObject() override;
  void Run() override { ObjectFrameRun(); }
  // The object's frame run; the default is DispatchObjectState.
  virtual void ObjectFrameRun();

  // The six state handlers (operations 14..19) and the feedback operation
  // (20); the defaults do nothing.
  virtual void State0();
  virtual void State1();
  virtual void State2();
  virtual void State3();
  virtual void State4();
  virtual void State5();
  virtual void Feedback(int32_t feedbackId);

  int32_t state = 0;
  int32_t secondState = 0;
};

void DispatchObjectState(StateObject* object);
void SetObjectState0(StateObject* object);
// States 1, 3 and 4 also pass their word of the feedback id table to the
// feedback operation; state 3 sets the second state word to 1, state 4 to 0.
void SetObjectState1(StateObject* object);
void SetObjectState2(StateObject* object);
void SetObjectState3(StateObject* object);
void SetObjectState4(StateObject* object);
void SetObjectState5(StateObject* object);

// Keys that ramp a value from start to end in a number of steps.
struct ParamKey {
  float start = 0.0f;
  float end = 0.0f;
  float current = 0.0f;
  float step = 0.0f;
  int32_t stepCount = 0;
  int32_t stepsDone = 0;
  int32_t stateWord = 0;
};

class ParamTable : public FrameHandler {
 public:
  // ParamTableInit (table, group, flag): every key at 0.
  ParamTable(HandlerGroup group, uint32_t flag, uint32_t registerFlag = 1);
  ~ParamTable() override;
  void Run() override;

  ParamKey keys[front_end_helpers_data::kParamTableKeys];
  uint32_t flag;
};

// current := start, step := (end - start) / stepCount (0 steps: step 0),
// the state words cleared. A key outside the table is ignored.
void SetFloatParamKey(ParamTable* table, int32_t key, float start, float end, int32_t stepCount);
// Advances the key one step; it stops at its end.
void EvalFloatParamKey(ParamTable* table, int32_t key);
float GetFloatParamKeyFloat(const ParamTable* table, int32_t key);
// Truncated toward zero, saturated to the 32-bit range (NaN gives the
// smallest value).
int32_t GetFloatParamKeyInt(const ParamTable* table, int32_t key);

// `FloatParamArray`: ten float parameters and the count of those in use
// (the first count). FloatParamArrayInit builds the ten, the first count in
// the given frame group and the others in group 0.
inline constexpr int32_t kFloatParamArraySize = 10;
struct FloatParamArray {
  FloatParamArray(int32_t count, HandlerGroup group);
  FloatParamArray(const FloatParamArray&) = delete;
  FloatParamArray& operator=(const FloatParamArray&) = delete;

  FloatParam elements[kFloatParamArraySize];
  int32_t count;
};
// 1 when the count is 0 or less or every element in use has finished.
uint32_t AreFloatParamsFinished(const FloatParamArray* array);
inline uint32_t AreFloatParamsArmed(const FloatParamArray* array) { return AreFloatParamsFinished(array); }
