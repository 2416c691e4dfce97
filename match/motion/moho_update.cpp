// The motion holder's per-frame update. (The on-the-spot turn of its root
// joint, MoHoS3mwUpdate, is the fighter's: match/fighter/heading_turn.h.)
#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/fighter/action_request.h"
#include "match/fighter/motion_object.h"
#include "match/motion/joint_rotation.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"

// The top bit of the 16-bit action number is masked off before the range test, whose two ends both
// count as paused. Without a control or an actor, motion runs on.
bool IsMotionPaused(const TaskMCTL* motionControl) {
  if (motionControl == nullptr || motionControl->actor == nullptr) return false;
  const MotionObject* actor = motionControl->actor;
  const int32_t id = int32_t(actor->actionId) & 0x7FFF;
  return actor->motionMode == 0 && id >= kMotionPauseFirst && id <= kMotionPauseLast;
}

float HandOverLimit(float duration) { return duration == 1.0f ? kEndLimit : duration; }

// Finishes the current key and installs the pending one. The evaluation at weight 0 leaves the old
// key as the shown rotation, which the preparation then takes as its start, so it must come before
// the key is replaced.
void HandOverJointRotation(TaskMoHo* task, int32_t joint) {
  if (task == nullptr || task->joints == nullptr || joint < 0 || joint >= task->jointCount) return;
  MoHoJoint& j = task->joints[joint];
  Matrix4* out = &task->poseBuffer[joint < int32_t(kPoseBufferMatrices) ? joint : 0];
  const float limit = HandOverLimit(j.rotationDuration);
  const float phase = j.rotationPhase;
  j.rotationPhase = j.rotationDuration - kFixedStep;
  EvaluateJoint(task, &j, joint, out, 0.0f);
  // Carries the overshoot into the new key: phase 5.5 against a limit of 5 starts it at 0.5. The
  // limit was taken from the old duration, which is replaced next.
  j.rotationPhase = phase - limit;
  j.rotationDuration = j.pendingRotationDuration;
  j.rotationKey = j.pendingRotationKey;
  PrepareJointRotationKey(&j);
  j.pendingRotationDuration = 0.0f;
}

void HandOverJointTranslation(MoHoJoint* joint, float horizontalScale) {
  if (joint == nullptr) return;
  MoHoJoint& j = *joint;
  j.translationPhase = j.translationPhase - HandOverLimit(j.translationDuration);
  // The old target becomes the start of the new move, so it is copied before the pending target
  // overwrites it.
  j.translationPrevious = j.translationTarget;
  j.translationCurrent = j.translationTarget;
  j.translationTarget = j.pendingTranslationTarget;
  j.translationDuration = j.pendingTranslationDuration;
  j.pendingTranslationDuration = 0.0f;
  StartJointTranslation(&j, horizontalScale);
}

// Works in two passes: the first advances each boned joint's phases and evaluates its rotation
// into the pose buffer, the second writes the poses to the bones, after which the root gets its
// adjusted height. A paused motion returns before anything changes, so one-time requests such as
// the snap stay set until it resumes.
void UpdateTaskMoHo(TaskMoHo* task) {
  if (task == nullptr) return;
  TaskMCTL* control = task->motionControl;
  if (IsMotionPaused(control)) return;
  const float timeScale = control != nullptr ? control->timeScale : 1.0f;
  const float horizontalScale = control != nullptr ? control->horizontalScale : 0.0f;
  const bool fiftyHz = IsFiftyHertzDisplay();

  for (int32_t i = 0; i < task->jointCount; ++i) {
    MoHoJoint& j = task->joints[i];
    Matrix4* out = &task->poseBuffer[i < int32_t(kPoseBufferMatrices) ? i : 0];
    if (JointBoneIndex(task, i) == -1) continue;

    j.rotationPhase = std::fma(timeScale * FrameTimeScale(), phaseRate, j.rotationPhase);
    if (fiftyHz) j.rotationPhase = SnapMotionPhase(j.rotationPhase);

    // Handing over before the evaluation lets this frame already show the new key at the carried
    // phase.
    if (fiftyHz && j.rotationPhase >= HandOverLimit(j.rotationDuration) && j.pendingRotationDuration != 0.0f)
      HandOverJointRotation(task, i);

    if (task->suspendOutput == 0) {
      float ratio = 0.0f;
      // Phase 2 of 8 gives ratio 0.25, so the start is passed on with weight 0.75. A zero duration
      // keeps ratio 0, which shows the start.
      if (j.rotationDuration != 0.0f) ratio = std::fmin(j.rotationPhase / j.rotationDuration, 1.0f);
      // A duration of 1 is a step, not a blend: the start is held until the phase reaches 1.
      if (j.rotationDuration == 1.0f && ratio < 1.0f) ratio = 0.0f;
      if (task->snapToTarget != 0) ratio = 1.0f;
      if (task->finishRotation != 0) j.rotationPhase = j.rotationDuration;
      EvaluateJoint(task, &j, i, out, 1.0f - ratio);
    }

    if (i != 0 && j.translationDuration == 0.0f) continue;
    if (task->blendTranslation == 0 || task->snapToTarget != 0) j.translationPhase = 0.0f;
    j.translationPhase = AdvanceMotionPhase(j.translationPhase, timeScale);

    if (fiftyHz && j.translationPhase >= HandOverLimit(j.translationDuration) &&
        j.pendingTranslationDuration != 0.0f)
      HandOverJointTranslation(&j, horizontalScale);

    float t = j.translationPhase;
    if (j.translationDuration == 1.0f && j.translationPhase < 1.0f) t = 0.0f;
    // The strict test also keeps a root with zero duration away from the division, since a phase
    // of zero or more then goes straight to the target.
    if (j.translationDuration > j.translationPhase) {
      Vec4Lerp(&j.translationCurrent, j.translationTarget, j.translationPrevious, t / j.translationDuration);
    } else {
      j.translationCurrent = j.translationTarget;
    }
    if (task->blendTranslation == 0 || task->snapToTarget != 0) {
      j.translationCurrent = j.translationTarget;
      j.translationPrevious = j.translationTarget;
    }
  }

  // Both requests last one update and are cleared only after the loop, because every joint in it
  // has to see them. This happens even when output is suspended.
  task->snapToTarget = 0;
  task->finishRotation = 0;
  // The joint count test also protects the reads of joint 0 below.
  if (task->suspendOutput != 0 || task->jointCount == 0) return;

  for (int32_t i = 0; i < task->jointCount; ++i) {
    MoHoJoint& j = task->joints[i];
    // A joint without a bone was not evaluated this frame: its pose slot
    // holds nothing of this frame, so it writes nothing.
    if (JointBoneIndex(task, i) == -1 || j.boneMatrix == nullptr) continue;
    Matrix4* slot = &task->poseBuffer[i < int32_t(kPoseBufferMatrices) ? i : 0];
    // The first pass rewrote this slot in the same update, so the default rotation does not build
    // up from frame to frame.
    if (i < kMoHoJointCount) SdkMatrixMultiply(slot, *slot, task->defaultRotation[i]);
    // Twelve elements are the three rotation rows; a joint without a translation of its own keeps
    // the bone's existing offset.
    for (int e = 0; e < 12; ++e) j.boneMatrix->m[e] = slot->m[e];
    if (i == 0 || j.translationDuration != 0.0f) {
      j.boneMatrix->at(3, 0) = j.translationCurrent.x;
      j.boneMatrix->at(3, 1) = j.translationCurrent.y;
      j.boneMatrix->at(3, 2) = j.translationCurrent.z;
      j.boneMatrix->at(3, 3) = 1.0f;
    }
  }

  const Vector4 p = task->joints[0].translationCurrent;
  // This replaces the unadjusted height the loop wrote for the root, so it has to follow the loop.
  // The joint's own translation stays unadjusted for later blending.
  const float h = AdjustRootHeight(control, p.y);
  if (Matrix4* root = task->joints[0].boneMatrix) {
    root->at(3, 0) = p.x;
    root->at(3, 1) = h;
    root->at(3, 2) = p.z;
    root->at(3, 3) = 1.0f;
  }

  if (task->placeModelRoot != 0 && control != nullptr && control->actor != nullptr) {
    const Vector4 pose[2] = {control->actor->orientation, control->actor->position};
    PlaceModelRoot(task->command, pose);
  }
}
