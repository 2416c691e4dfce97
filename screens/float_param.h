// The small frame-driven objects nearly every screen embeds: the float
// parameter (a tween from a start to a target value over a duration after a
// delay) and its array of ten, the parameter table (keys that swing between
// two values for ever and count their round trips) and the state object (a
// state number 0..5 with one handler per state). All are frame handlers of
// the game thread, advancing once per frame by the frame step.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/front_end_helpers_data.h"

// The six floats of a tween as owners hand them over.
struct FloatParamDescriptor {
  float start;
  float current;
  float target;
  float duration;
  float delay;
  float elapsed;
};

class FloatParam : public FrameHandler {
 public:
  // FloatParamInit: all six floats 0, neither running nor finished. An owner
  // that runs the parameter from its own frame run passes registerFlag 0.
  explicit FloatParam(HandlerGroup group = 0, uint32_t registerFlag = 1);
  // FloatParamDtor.
  ~FloatParam() override;
  // UpdateFloatParam.
  void Run() override;

  float Current() const { return current; }

  float start = 0.0f;
  float current = 0.0f;
  float target = 0.0f;
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  uint32_t finished = 0;
  uint32_t active = 0;
};

// Starts a tween from the descriptor: current = start (whatever the
// descriptor's current says), active 1, finished 0.
void FloatParamInitFrom(FloatParam* param, const FloatParamDescriptor* descriptor);
inline void FloatParamInitFrom(FloatParam* param, const FloatParamDescriptor& descriptor) {
  FloatParamInitFrom(param, &descriptor);
}
// The same from the six floats in descriptor order.
void FloatParamInitFrom(FloatParam* param, const float* block);
// The six floats of a tween, in descriptor order.
void CopyFloatParamBlock(const FloatParam* param, float* block);
// Presets A and B.
void FloatParamInitA(FloatParam* param);
void FloatParamInitB(FloatParam* param);
// Stops the tween: all six floats 0, then with keepTarget current = the
// target it had; finished 0, active 0.
void ClearFloatParam(FloatParam* param, uint32_t keepTarget);
void UpdateFloatParam(FloatParam* param);
inline float FloatParamCurrent(const FloatParam* param) { return param->Current(); }

inline constexpr int32_t kFloatParamArraySize = 10;

struct FloatParamArray {
  // FloatParamArrayInit: ten elements in group 0, the first `count` moved
  // to `group` in ascending order.
  FloatParamArray(int32_t count, HandlerGroup group);
  // FloatParamArrayDtor: element 9 first (the array's reverse order).
  ~FloatParamArray() = default;

  FloatParam elements[kFloatParamArraySize];
  int32_t count;
};

// The element operations; an index outside 0..9 is ignored.
void SetFloatParamElement(FloatParamArray* array, int32_t index, const FloatParamDescriptor* descriptor);
void ClearFloatParamElement(FloatParamArray* array, int32_t index, uint32_t keepTarget);
// 1 when count <= 0 or every element below count (at most 10) has finished.
int32_t AreFloatParamsFinished(const FloatParamArray* array);
inline int32_t AreFloatParamsArmed(const FloatParamArray* array) { return AreFloatParamsFinished(array); }

// One key of a parameter table.
struct FloatParamKey {
  float start;
  float target;
  float current;
  float step;
  int32_t frames;
  int32_t cycles;
  int32_t direction;  // 0 toward target, 1 back toward start
};

// Room for the keys of every table the game embeds.
inline constexpr int32_t kParamTableMaxKeys = 8;

class ParamTable : public FrameHandler {
 public:
  // ParamTableInit (table, count, group): every key the default swing. A
  // count above the room kept is cut to it; 0 or less initialises no key.
  ParamTable(HandlerGroup group, int32_t count, uint32_t registerFlag = 1);
  // ParamTableDtor.
  ~ParamTable() override;
  // UpdateParamTable.
  void Run() override;

  int32_t count;
  FloatParamKey keys[kParamTableMaxKeys];
};

void UpdateParamTable(ParamTable* table);
// Configures key index: start, target, current = start, frames, cycles 0,
// forward, step = (target - start) / frames. frames 0 would give an endless
// or undefined step: the key then rests at start (step 0).
void SetFloatParamKey(ParamTable* table, int32_t index, float start, float target, int32_t frames);
// The same with the given current value.
void SetFloatParamKeyAt(ParamTable* table, int32_t index, float start, float target, int32_t frames,
                        float current);
// Places the key just before its target (one lead of steps), not below
// start; cycles 0, forward.
void EvalFloatParamKey(ParamTable* table, int32_t index);
float GetFloatParamKeyFloat(const ParamTable* table, int32_t index);
// Truncated toward zero, saturated (NaN gives the smallest value).
int32_t GetFloatParamKeyInt(const ParamTable* table, int32_t index);
int32_t GetFloatParamKeyCycles(const ParamTable* table, int32_t index);

class StateObject : public FrameHandler {
 public:
  // StateObjectInit: state 0, stateFlag 0, stateWord 1.
  explicit StateObject(HandlerGroup group);
  ~StateObject() override;
  void Run() override { ObjectFrameRun(); }
  // The object's frame run; the default is DispatchObjectState.
  virtual void ObjectFrameRun();

  // The six state handlers and the feedback operation; the defaults do
  // nothing.
  virtual void OnIdleState() {}
  virtual void OnOpeningState() {}
  virtual void OnActiveState() {}
  virtual void OnClosingConfirmedState() {}
  virtual void OnClosingDismissedState() {}
  virtual void OnClosedState() {}
  virtual void OnStateFeedback(int32_t /*feedbackId*/) {}

  // The object's states (`state`), one handler each.
  enum State : int32_t {
    kObjectIdle = 0,
    kObjectOpening = 1,
    kObjectActive = 2,
    kObjectClosingConfirmed = 3,
    kObjectClosingDismissed = 4,
    kObjectClosed = 5,
  };
  int32_t state = kObjectIdle;
  int32_t stateFlag = 0;
  int32_t stateWord = 1;
};

// Calls the handler of the current state (0..5); another state: nothing.
void DispatchObjectState(StateObject* object);
void SetObjectIdle(StateObject* object);
// States 1, 3 and 4 store the state and then pass their word of the
// feedback id table (5, 6, 6) to the feedback operation; state 3 sets
// stateFlag, state 4 clears it.
void SetObjectOpening(StateObject* object);
void SetObjectActive(StateObject* object);
void SetObjectClosingConfirmed(StateObject* object);
void SetObjectClosingDismissed(StateObject* object);
void SetObjectClosed(StateObject* object);
int32_t IsObjectActive(const StateObject* object);
int32_t IsObjectClosed(const StateObject* object);
int32_t GetStateFlag(const StateObject* object);
int32_t IsStateFlagClear(const StateObject* object);
