// The motion clock: the game-wide motion pace, advancing a motion clock or
// phase with the display-rate snapping of the motion code, and the small
// pose and link utilities of the motion-control module.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/events/s4at_event_runner.h"

class MotionObject;
class TaskMCTL;
class TaskSARA;

// `phaseRate` (`MotionTimeFactor`), the game-wide float motion pace that
// every per-frame motion advance multiplies in, is the event runner's
// (match/events/s4at_event_runner.h): it holds kPhaseRateUnit except while
// a motion event sets it for a number of frames.
// The time one frame advances (`FrameTimeScale`): the display timing
// block's frame step.
float FrameTimeScale();

// A joint phase on the 50 Hz grid: trunc(phase x kPhaseSnapScale +
// kPhaseSnapStep) x kPhaseSnapStep (truncation saturating), the grid of the
// motion clock, so that snapped phases keep the display's pace.
float SnapMotionPhase(float phase);
// phase = fma(frameStep x phaseRate, timeScale, phase), snapped on a 50 Hz
// display. Answers the new phase.
float AdvanceMotionPhase(float phase, float timeScale);
// clock = fma(FrameTimeScale x phaseRate, rate, clock); on a 50 Hz display
// clock = float(trunc(clock x kSnapScale + kClockSnapStep)) x kClockSnapStep.
void AdvanceMotionClock(float* clock, float rate);
// The owner's motion time (through the task's reference) = float(frames);
// nothing without the task or the reference.
void SetMotionTimeFromInt(TaskMCTL* motionControl, int32_t frames);
// Re-bases a figure's first motion point record on its owner's ground
// position: the owner's placed x and z (`position`) become its ground
// point's (`positionSource`); the record's origin x and z (the rest
// translation of joint 0) move to 0, its far point and anchor with them;
// unless height is kNoHeight the placed height becomes height and the
// record's origin y becomes (ground y - height) / `scaleA`, the far point
// and anchor following. Nothing for a null task.
void FloatKernelQ(TaskSARA* sara, float height);

// Three joint records {rotationA, rotationB, pair}, two rotations and two
// matrices, as InitPoseBlock fills them.
struct PoseJointRecord {
  Vector4 rotationA;
  Vector4 rotationB;
  float pair[2];
};
struct JointPoseBlock {
  PoseJointRecord joints[3];
  Vector4 rotationC;
  Vector4 rotationD;
  Matrix4 matrixA;
  Matrix4 matrixB;
};
// Every rotation (0, 0, 0, 1), every pair (0, 0), both matrices identity.
void InitPoseBlock(JointPoseBlock* block);

// SpliceLinkChains and HasAnyLink are JoinSyncGroups and HasSyncLink of
// the 'SYNC' groups (match/fighter/task_sync.h).

// The object's word `hundredths` divided by 100 (signed, toward zero).
inline int32_t HundredthsToWhole(int32_t hundredths) { return hundredths / 100; }

// `StoreWordAtH` / `StoreWordAtD`: one store each into the object's word
// `setterWordA` / `setterWordD` (the callers' objects name those words so);
// `StoreWordAtD` also answers the value.
template <typename T>
void StoreWordAtH(T* object, uint32_t value) {
  object->setterWordA = value;
}
template <typename T>
uint32_t StoreWordAtD(T* object, uint32_t value) {
  object->setterWordD = value;
  return value;
}
