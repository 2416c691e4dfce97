/*
 * SetActorAction does the work behind the post and request functions, which fill in its arguments
 * or, for the 'lMoG' request, clear two timers afterwards. It writes the object's action fields
 * first and then looks up the motion entry, because the lookup reads the id and both parameter
 * words back from the object. McTlRequest is the narrower path: it replaces the sub-state alone
 * and refreshes the same entry. The time helpers share one display test, but a request rounds its
 * time while ScaleTimeForRefreshRate multiplies it.
 */
#include "match/fighter/action_request.h"

#include "engine/foundation/action_banks.h"
#include "engine/math/saturating_truncate.h"
#include "match/fighter/character.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "render/display_timing.h"

namespace {

// The key is narrowed to 16, 8 and 8 bits, so a sub-state of 256 looks up the same entry as 0, and
// -1 looks up 255.
const ActionRecord* CachedEntryOf(const MotionObject* object) {
  return GetCachedEntry(uint16_t(int32_t(object->actionId)), uint8_t(int32_t(object->actionSubState)),
                        uint8_t(int32_t(object->actionParam)));
}

// On a 50 Hz display a time becomes a whole number of frame steps.
float RoundTimeForRefreshRate(float time) {
  if (!IsFiftyHertzDisplay()) return time;
  const float step = gDisplayTiming.frameStep;
  const float q = time / step;
  const float s = q + kFrameRoundingBias;
  const int32_t n = TruncateSaturating(s);
  // With a step of 1.2 and n = 8, the time becomes 9.6.
  return float(n) * step;
}

}  // namespace

bool IsFiftyHertzDisplay() {
  const uint32_t rate = gDisplayTiming.frameRate;
  return rate == 50 || rate == 25;
}

void SetActorAction(MotionObject* object, uint32_t requestWord, int32_t subState, int32_t param, float time,
                    ActionNotify notify) {
  if (object == nullptr) return;
  // The old triple has to be read before the fields are overwritten. Repeating the current action
  // makes the previous triple equal to the current one.
  const int32_t oldId = object->actionId;
  const int32_t oldSubState = object->actionSubState;
  const int32_t oldParam = object->actionParam;
  // A request word of 0x8834 gives id 0x0834, which is 2100, and sets the mirror flag below.
  object->actionId = int32_t(requestWord & kActionIdMask);
  object->actionWordA = 0;
  object->previousActionId = oldId;
  object->previousSubState = oldSubState;
  object->previousParam = oldParam;
  object->requestFlag = (requestWord & kActionMirrorBit) != 0 ? 1 : 0;
  object->actionSubState = subState;
  object->actionParam = param;
  TaskMCTL* control = object->motionControl;
  if (control != nullptr) control->motionProgress = 0;
  object->actionWordB = 0;
  object->actionWordC = 0;
  object->actionWordD = 0;
  object->requestTime = RoundTimeForRefreshRate(time);
  // This must follow the writes of the id, sub-state and parameter, or the entry would be that of
  // the old action.
  if (control != nullptr) control->auxWordA = CachedEntryOf(object);
  // The handler sees the new action and its entry, but `actionWordE` and `requestTimeCopy` still
  // hold their old values. `motionMode` is read after it returns.
  if (notify != ActionNotify::kSilent) object->OnActionRequested();
  if (object->motionMode == 0) {
    // The 'lMoG' task is a member of the object's task tree, as the 'MCTL'
    // task is; it hears the request with the time as it was given.
    TaskBase* found = FindTaskByTag(control, kTaglMoG);
    if (found != nullptr && found->payload != nullptr) {
      IkSolveStep(static_cast<TasklMoG*>(found->payload), requestWord & 0xFFFF, uint32_t(subState) & 0xFF,
                  uint32_t(param) & 0xFF, time);
    }
  }
  object->actionWordE = 0;
  // Copied last, so a change that the handler made to `requestTime` reaches the copy too.
  object->requestTimeCopy = object->requestTime;
}

void PostMotionRequest(MotionObject* object, uint32_t requestWord, int32_t subState, int32_t param,
                       float time) {
  SetActorAction(object, requestWord, subState, param, time, ActionNotify::kNotify);
}

void PostMotionRequestReset(MotionObject* object, uint32_t requestWord) {
  SetActorAction(object, requestWord, 0, 0, kFloatZero, ActionNotify::kNotify);
}

void RequestLMoGMotion(Character* object, uint32_t requestWord, int32_t subState, int32_t param,
                       ActionNotify notify, float time) {
  if (object == nullptr) return;
  SetActorAction(object, requestWord, subState, param, time, notify);
  // Only an actor without a cached 'lMoG' link looks its task up and
  // resets it; with a link the timers stay as they are.
  if (object->taskLinks[kTaskLinklMoG] != nullptr) return;
  TaskBase* found = FindTaskByTag(&object->taskRoot, kTaglMoG);
  if (found == nullptr || found->payload == nullptr) return;
  auto* lmog = static_cast<TasklMoG*>(found->payload);
  // The timers are cleared after SetActorAction, so these zeros replace whatever the solve step
  // left in them.
  lmog->requestTimerA = kFloatZero;
  lmog->requestTimerB = kFloatZero;
}

void SetRequestTime(MotionObject* object, float time) {
  if (object == nullptr) return;
  object->requestTime = time;
  object->requestTimeCopy = time;
}

float ScaleTimeForRefreshRate(MotionObject* object, int32_t frames) {
  float t = float(frames);
  if (IsFiftyHertzDisplay()) t = t * kRefreshTimeScale;
  // A null object only skips the store; the caller still gets the converted time.
  if (object != nullptr) {
    object->requestTime = t;
    object->requestTimeCopy = t;
  }
  return t;
}

void McTlRequest(Character* object, int32_t subState, int32_t /*debugFlag*/) {
  if (object == nullptr) return;
  TaskMCTL* control = GetTaskMCTL(&object->taskRoot);
  // Zero frames stay zero at either rate, so this call just clears both request times.
  ScaleTimeForRefreshRate(object, 0);
  object->actionSubState = subState;
  TaskBase* satk = FindTaskByTag(object->taskListC, kTagSATK);
  if (satk != nullptr && satk->payload != nullptr) satk->Visit();
  // Looked up after the 'SATK' visit, so the entry matches the action fields as that visit leaves
  // them.
  if (control != nullptr) control->auxWordA = CachedEntryOf(object);
}
