// Action requests: the one operation that changes what a motion object (a
// fighter, a figure) is doing, its thin entry points, the two setters of the
// request time and the motion-control request.
//
// A request word carries the action id in bits 0..14 and the mirror flag in
// bit 15 (played with left and right exchanged); bits 16..31 are ignored.
// Two parameter words and a time (60 Hz ticks) go with it.
#pragma once

#include <cstdint>

class Character;
class MotionObject;

inline constexpr uint32_t kActionIdMask = 0x7FFF;
inline constexpr uint32_t kActionMirrorBit = 0x8000;

// Whether a request tells the object (its OnActionRequested). A type of its
// own: SetActorAction takes (time, notify) and RequestLMoGMotion (notify,
// time), so a swapped pair does not compile.
enum class ActionNotify : uint32_t { kSilent = 0, kNotify = 1 };

// Makes the request the object's current action, in this order: the old
// triple becomes the previous triple; `actionId` = requestWord & 0x7FFF;
// `actionWordA` 0; `requestFlag` = bit 15; `actionSubState`, `actionParam`
// = the parameter words; the 'MCTL' task's `motionProgress` 0; action words
// B-D 0; on a 50 or 25 Hz display the time is rounded to a whole number of
// frame steps; `requestTime` = time; the 'MCTL' task's motion entry = the
// cached entry of the new triple (null when none); OnActionRequested when
// notify is set; while `motionMode` is 0 the 'lMoG' task found from the
// 'MCTL' task gets IkSolveStep(requestWord & 0xFFFF, subState & 0xFF,
// param & 0xFF, the time as given, unrounded); `actionWordE` 0;
// `requestTimeCopy` = `requestTime`. Without a 'MCTL' task the action
// fields are still written. No lock: one thread at a time changes an
// object's action.
void SetActorAction(MotionObject* object, uint32_t requestWord, int32_t subState, int32_t param, float time,
                    ActionNotify notify);
// SetActorAction with notification: the form most callers use.
void PostMotionRequest(MotionObject* object, uint32_t requestWord, int32_t subState, int32_t param,
                       float time);
// SetActorAction(object, requestWord, 0, 0, kFloatZero) with notification.
void PostMotionRequestReset(MotionObject* object, uint32_t requestWord);
// SetActorAction with the same arguments; then, only while the object has
// no cached 'lMoG' link (`taskLinks` entry 7 null), the two request timers
// of the 'lMoG' task found on `taskRoot` become kFloatZero, whatever
// `motionMode` is. With a cached link nothing more happens.
void RequestLMoGMotion(Character* object, uint32_t requestWord, int32_t subState, int32_t param,
                       ActionNotify notify, float time);
// `requestTime` = `requestTimeCopy` = time, not rounded.
void SetRequestTime(MotionObject* object, float time);
// t = frames as a float, times kRefreshTimeScale on a 50 or 25 Hz display;
// both request times = t; answers t.
float ScaleTimeForRefreshRate(MotionObject* object, int32_t frames);
// The motion-control request: both request times 0, `actionSubState` =
// subState (the id, the parameter and the previous triple stay), one visit
// of the 'SATK' task of `taskListC`, then the 'MCTL' task's motion entry =
// the cached entry of the action. debugFlag only fed a diagnostic hook that
// does nothing.
void McTlRequest(Character* object, int32_t subState, int32_t debugFlag);

// True on a display that runs at 50 Hz (refresh rate 50 or 25).
bool IsFiftyHertzDisplay();
