/*
 * Turns an actor's body facing and bends one joint of its skeleton toward the opponent. Each visit
 * LookUpdate first steps the facing, then tests whether the actor is engaged, works out a target
 * yaw and pitch, moves the current angles toward them and multiplies the result into the joint's
 * matrix. The angles in current persist between frames, with yaw in x and pitch in y, and
 * lookCounter counts the engaged frames. The motion and command tasks are found once, in the
 * constructor.
 */
#include "match/tasks/task_look.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/camera/ring_camera.h"
#include "match/fighter/action_predicates.h"
#include "match/flow_statics.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_moho.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/task_pdst.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"

namespace {

using namespace task_data;

// Corrects by a single turn, so the input must lie within one turn of the allowed range.
float WrapFacing(float a) {
  if (a > kLookUpperWrap) return a - kLookFullTurn;
  if (a < kLookLowerWrap) return a + kLookFullTurn;
  return a;
}

float LookAbs(float v) { return v < 0.0f ? -v : v; }

Vector3 PlacementTranslation(const Matrix4* m) {
  return m != nullptr ? Vector3{m->at(3, 0), m->at(3, 1), m->at(3, 2)} : Vector3{0.0f, 0.0f, 0.0f};
}

float HeightOf(const Actor* a) { return a->heightReference != nullptr ? a->heightReference[1] : 0.0f; }

// The frame time factor: the frame step as a share of a 60th of a second.
float FrameTimeFactor() { return gDisplayTiming.frameStep * 60.0f; }

// A nonzero facingDriveWord blocks all turning here. With facingModeWord set the actor follows
// wantedFacing, and a waiting facingRequest is kept for later; otherwise the request is served.
void TurnFacing(TaskLOOK* t) {
  Actor* a = t->actor;
  if (a->facingDriveWord != 0) return;
  if (a->facingModeWord != 0) {
    if (a->opponent != nullptr) {
      const float rate = GetActorWordB(a) != 0 ? 0.0f : kLookFacingFollowRate;
      TurnAngleToward(&a->facingAngle, a->wantedFacing, FrameTimeFactor() * rate);
    }
    return;
  }
  if (t->facingRequest == -1) return;
  // The request is an integer count of kLookFacingUnit, and -1 means there is none.
  const float wanted = WrapFacing(float(t->facingRequest) * kLookFacingUnit);
  const float gap = AngleDistance(&a->facingAngle, wanted);
  float copy = a->facingAngle;
  // These steps apply per visit and are not scaled by the frame time, unlike the follow rate
  // above.
  TurnAngleToward(&copy, wanted, gap > kLookFacingGap ? kLookFastFacingStep : kLookSlowFacingStep);
  SetActorFacing(a, copy);
  // The request ends once the facing is within kLookTargetStep, and the small remaining gap is
  // left.
  if (AngleDistance(&copy, wanted) < kLookTargetStep) t->facingRequest = -1;
}

bool Engaged(const TaskLOOK* t) {
  const Actor* a = t->actor;
  const Actor* o = a->opponent;
  if (o == nullptr || a->engagedBlocker != 0) return false;
  if (ConditionWord(a, 1) == 3 || ConditionWord(o, 1) == 3) return false;
  if (const_cast<Actor*>(a)->IsComputerActor() != 0 && a->tableIndex == o->tableIndex) return false;
  return GetActorWordB(a) != 0 || GetActorWordA(a) != 0 || a->secondEngagedWord != 0;
}

float ZoneClamp(float y) {
  if (y < kLookOuterLow) return kLookYawMin;
  if (y > kLookOuterHigh) return kLookYawMax;
  if (y > kLookInnerHigh) return kLookInnerHigh;
  if (y < kLookInnerLow) return kLookInnerLow;
  if (y > kLookYawMax) return kLookYawMax;
  if (y < kLookYawMin) return kLookYawMin;
  return y;
}

}  // namespace

TaskLOOK::TaskLOOK(Actor* owner) : TaskBase(kTagLOOK), actor(owner) {
  payload = this;
  SkeletonModel* model = owner != nullptr ? owner->skeletonModel : nullptr;
  // An index of -1 makes ApplyLookRotation turn the model's root matrix instead of a bone.
  jointIndex = model != nullptr ? model->FindBoneByName(kLookJointName) : -1;
  // The motion task must already be linked under taskRoot: a null stored here makes LookUpdate
  // return at once on each visit, before even the facing is turned.
  motionHolder = owner != nullptr ? PayloadOf<TaskMoHo>(&owner->taskRoot, kTagMoHo) : nullptr;
  commandTask = owner != nullptr ? PayloadOf<TaskCMMD>(&owner->taskRoot, kTagCMMD) : nullptr;
}

void TaskLOOK::Visit() { LookUpdate(this); }

void TaskLOOK::EngagementStart() { ResetLookPose(this); }

// Clears the current angles but not the target, and restarts the count behind the opening delay in
// LookUpdate.
void ResetLookPose(TaskLOOK* task) {
  if (task->motionHolder != nullptr) MatrixIdentity(&task->motionHolder->secondJointMatrix);
  task->current = {0.0f, 0.0f, 0.0f, 1.0f};
  task->lookCounter = 0;
}

void ActivateTaskLOOK(TaskLOOK* task) {
  task->pitchFollowWord = 0;
  task->holdWord = 0;
  task->active = GameModeWord == 5 ? 0 : 1;
}

void SetActorFacing(Actor* actor, float angle) {
  actor->facingAngle = angle;
  actor->facingAngle = WrapFacing(actor->facingAngle);
}

const Matrix4* GetActorJointMatrix(Actor* actor, int32_t slot) {
  if (actor == nullptr) return nullptr;
  const TaskCMMD* cmmd = PayloadOf<TaskCMMD>(&actor->taskRoot, kTagCMMD);
  const int32_t index = GetBoneIndex(cmmd, slot);
  if (cmmd == nullptr || cmmd->model == nullptr || index < 0 || cmmd->model->worldMatrices == nullptr)
    return nullptr;
  return &cmmd->model->worldMatrices[index];
}

// Multiplies in place, so calling it twice on the same pose would turn the joint twice.
void ApplyLookRotation(TaskLOOK* task) {
  // A task whose actor had no command task reaches no model.
  SkeletonModel* model = task->commandTask != nullptr ? task->commandTask->model : nullptr;
  if (model == nullptr) return;
  Matrix4 r;
  MatrixIdentity(&r);
  MatrixRotationYX(&r, {task->current.x, task->current.y, 0.0f, 1.0f});
  Matrix4* joint = task->jointIndex == -1 ? &model->rootMatrix
                   : model->localMatrices != nullptr && task->jointIndex < model->BoneCount()
                       ? &model->localMatrices[task->jointIndex]
                       : nullptr;
  if (joint == nullptr) return;
  SdkMatrixMultiply(joint, r, *joint);
  if (task->motionHolder != nullptr && task->motionHolder->refreshWord != 0) model->PostPoseUpdate();
}

void LookEaseToRest(TaskLOOK* task) {
  float yaw = task->current.x;
  TurnAngleToward(&yaw, 0.0f, kLookRestReturnStep);
  // Target and current move together, so a later engagement under holdWord starts from the eased
  // angle and not from an old target.
  task->current.x = task->target.x = yaw;
  float pitch = task->current.y;
  TurnAngleToward(&pitch, 0.0f, kLookRestReturnStep);
  task->current.y = task->target.y = pitch;
  ApplyLookRotation(task);
}

void LookUpdate(TaskLOOK* t) {
  if (t->motionHolder == nullptr || t->actor == nullptr) return;
  Actor* a = t->actor;
  // Runs before the engagement test, so the body also turns while the look is at rest.
  TurnFacing(t);
  if (!Engaged(t)) {
    // With holdWord set the look eases back over several frames and lookCounter is kept; without
    // it the pose snaps to rest.
    if (t->holdWord != 0) {
      LookEaseToRest(t);
      return;
    }
    MatrixIdentity(&t->motionHolder->secondJointMatrix);
    t->current = {0.0f, 0.0f, 0.0f, 1.0f};
    t->lookCounter = 0;
    return;
  }
  t->lookCounter += 1;
  // While GetActorWordA is nonzero the first five engaged frames apply no look and the sixth is
  // the first to do so. An actor engaged through another word starts at once.
  if (t->lookCounter <= 5 && GetActorWordA(a) != 0) return;
  Actor* o = a->opponent;
  float p = std::atan2(HeightOf(o) - HeightOf(a), a->horizontalReference);
  if (t->holdWord != 0) {
    const Vector3 own = PlacementTranslation(a->firstPlacement);
    const Vector3 other = PlacementTranslation(o->firstPlacement);
    p = std::atan2(other.y - own.y, DistanceXZ(own, other));
  }
  if (t->pitchFollowWord != 0) {
    if (p > kLookPitchMax)
      p = kLookPitchMax;
    else if (p < kLookYawMin)
      p = kLookYawMin;
  }
  Matrix4 m;
  if (a->secondPlacement != nullptr)
    FloatKernelM(&m, *a->secondPlacement);
  else
    MatrixIdentity(&m);
  const Matrix4* head = GetActorJointMatrix(o, kLookOpponentJointSlot);
  Vector4 v = head != nullptr ? Vector4{head->at(3, 0), head->at(3, 1), head->at(3, 2), head->at(3, 3)}
                              : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  TransformVectorByTranspose(&v, m);
  const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
  // A zero vector cannot be normalized, so a fixed direction replaces it; the angle below is then
  // atan2(0, -1), half a turn, before ZoneClamp limits it.
  if (lengthSquared != 0.0f)
    Vec3Normalize(&v);
  else
    v = {0.0f, 0.0f, 1.0f, 1.0f};
  // Zero when the vector points along -z; y = 1 with z = -1 gives an eighth of a turn.
  float y = ZoneClamp(std::atan2(v.y, -v.z));
  if (t->holdWord != 0) {
    float copy = t->target.x;
    // Under holdWord the target itself moves by at most one small step per frame from its previous
    // value, which smooths sudden jumps between the zones.
    TurnAngleToward(&copy, y, kLookTargetStep);
    y = copy;
  }
  t->target.x = y;
  p = t->pitchFollowWord == 0 ? 0.0f : (LookAbs(y) > kLookYawForFixedPitch ? kLookFixedPitch : p);
  t->target.y = p;
  // In other modes the target is still updated, but the current yaw stays where it is.
  if (GameModeWord == 1) {
    float step;
    if (t->holdWord != 0) {
      step = FrameTimeFactor() * kLookHoldYawRate;
    } else {
      const float err = LookAbs(y - t->current.x);
      // A far yaw turns at a constant rate, a near one in proportion to the error, so it slows as
      // it arrives. The time factor is 1 for a step of 1/60 second and 2 for 1/30.
      step = err > kLookSlowFacingStep ? FrameTimeFactor() * kLookFarYawRate
                                       : FrameTimeFactor() * err * kLookProportionalYawRate;
    }
    TurnAngleToward(&t->current.x, y, step);
  }
  // Pitch differences up to the threshold are left alone, so the joint does not chase tiny
  // changes.
  if (LookAbs(t->target.y - t->current.y) > kLookPitchThreshold)
    TurnAngleToward(&t->current.y, t->target.y, FrameTimeFactor() * kLookPitchRate);
  ApplyLookRotation(t);
}
