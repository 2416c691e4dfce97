/*
 * Each visit turns the wanted look angles into a target, moves the current yaw and pitch toward it
 * by at most the turn speed, and writes half of them into two joint matrices of the motion holder.
 * Without an opponent or tracking only the wanted angles change, to zero; the rest of the path
 * stays the same. The visit can end with the task deleting itself or with a visit to the
 * opponent's task.
 */
#include "match/task_lfac.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/motion/task_moho.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

using namespace task_data;

// Corrects by one turn only, so the input must lie within three half turns of zero. A difference
// of 4.0 becomes about -2.28, which the caller clamps to -1.22; unwrapped it would clamp to 1.22,
// the wrong side.
float WrapLookAngle(float a) {
  if (a > kLookUpperWrap) return a - kLookFullTurn;
  if (a < kLookLowerWrap) return a + kLookFullTurn;
  return a;
}

float Clamp(float v, float lo, float hi) {
  if (v > hi) return hi;
  if (v < lo) return lo;
  return v;
}

int32_t IndexOf(const Actor* actor) { return actor != nullptr ? actor->tableIndex : -1; }

Vector3 Translation(const Matrix4* m) {
  return m != nullptr ? Vector3{m->at(3, 0), m->at(3, 1), m->at(3, 2)} : Vector3{0.0f, 0.0f, 0.0f};
}

}  // namespace

TaskLFAC::TaskLFAC(Actor* owner, float speed)
    : TaskBase(kTagLFAC), FrameHandler(11, 1), actor(owner), turnSpeed(speed) {
  payload = static_cast<TaskBase*>(this);
  SkeletonModel* model = owner != nullptr ? owner->skeletonModel : nullptr;
  jointIndex = model != nullptr ? model->FindBoneByName(kLookJointName) : -1;
  motionHolder = owner != nullptr ? PayloadOf<TaskMoHo>(&owner->taskRoot, kTagMoHo) : nullptr;
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_LOOK_TASK_MADE, IndexOf(owner));
}

void TaskLFAC::Visit() { LfacUpdate(this); }

TaskLFAC* CreateTaskLFAC(Actor* actor, float turnSpeed) { return NewHeapObject<TaskLFAC>(actor, turnSpeed); }

TaskLFAC* DeleteTaskLFAC(TaskLFAC* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void LfacUpdate(TaskLFAC* task) {
  Actor* actor = task->actor;
  Actor* opponent = actor != nullptr ? actor->opponent : nullptr;
  float wantedYaw = 0.0f, wantedPitch = 0.0f;
  const bool tracking = opponent != nullptr && task->trackingWord != 0;
  if (tracking) {
    const Vector3 own = Translation(actor->secondPlacement);
    const Vector3 other = Translation(opponent->secondPlacement);
    wantedYaw = WrapLookAngle(actor->referenceYaw - actor->facingAngle);
    wantedPitch = std::atan2(other.y - own.y, DistanceXZ(own, other));
    wantedYaw = Clamp(wantedYaw, kLookYawMin, kLookYawMax);
    wantedPitch = Clamp(wantedPitch, kLookPitchMin, kLookPitchMax);
  }
  // A held target creeps: from 0 toward a wanted 0.3 it takes about six visits. Otherwise the
  // target jumps and only turnSpeed limits the motion.
  if (task->holdWord != 0) {
    float yaw = task->target.x, pitch = task->target.y;
    TurnAngleToward(&yaw, wantedYaw, kLookTargetStep);
    TurnAngleToward(&pitch, wantedPitch, kLookTargetStep);
    wantedYaw = yaw;
    wantedPitch = pitch;
  }
  task->target.x = wantedYaw;
  task->target.y = wantedPitch;
  const float yawError = std::fabs(task->target.x - task->current.x);
  const float pitchError = std::fabs(task->target.y - task->current.y);
  if (task->yawFollowWord != 0) {
    if (task->turnSpeed < yawError)
      TurnAngleToward(&task->current.x, task->target.x, task->turnSpeed);
    else
      task->current.x = task->target.x;
  }
  // Within one step the target is copied, so the pitch lands on it exactly; the removal test's
  // comparison with 0.0f relies on that.
  if (task->turnSpeed < pitchError)
    TurnAngleToward(&task->current.y, task->target.y, task->turnSpeed);
  else
    task->current.y = task->target.y;
  // A task whose actor has no motion holder writes no joint.
  if (TaskMoHo* holder = task->motionHolder) {
    const Vector4 angles{kLookJointShare * -task->current.x, kLookJointShare * task->current.y, 0.0f, 1.0f};
    MatrixRotationYX(&holder->secondJointMatrix, angles);
    MatrixRotationYX(&holder->firstJointMatrix, angles);
  }
  if (!tracking && task->current.y == 0.0f && task->holdWord == 0) {
    EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_LOOK_TASK_REMOVED, IndexOf(actor));
    // The task must not be touched after this call, hence the return.
    DeleteTaskLFAC(task, 1);
    return;
  }
  opponent = actor != nullptr ? actor->opponent : nullptr;
  // When two opponents name each other, only the one with the higher index calls across, so the
  // visits cannot recurse without end.
  if (opponent != nullptr && actor->tableIndex > actor->opponentSlot) {
    auto* partner = PayloadOf<TaskLFAC>(&opponent->taskRoot, kTagLFAC);
    if (partner == nullptr && opponent->motionTaskList != nullptr)
      partner = PayloadOf<TaskLFAC>(opponent->motionTaskList, kTagLFAC);
    if (partner != nullptr && partner != task) partner->Visit();
  }
}
