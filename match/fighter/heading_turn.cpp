#include "match/fighter/heading_turn.h"

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/fighter/motion_object.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"

namespace {

// One correction matrix of the root joint turned through the joint frame:
// the product is taken without its translation row (and, for the second
// matrix, with a unit w) and only the three rotation rows are written back.
void TurnCorrection(Matrix4* correction, bool unitW, const Matrix4& rza, const Matrix4& ry,
                    const Matrix4& rzb) {
  Matrix4 t = *correction;
  t.at(3, 0) = 0.0f;
  t.at(3, 1) = 0.0f;
  t.at(3, 2) = 0.0f;
  if (unitW) t.at(3, 3) = 1.0f;
  SdkMatrixMultiply(&t, t, rza);
  SdkMatrixMultiply(&t, t, ry);
  SdkMatrixMultiply(&t, t, rzb);
  for (int e = 0; e < 12; ++e) correction->m[e] = t.m[e];
}

}  // namespace

void MoHoS3mwUpdate(MotionObject* object, TaskBase* searchFrom, float angle) {
  if (object == nullptr) return;
  if (object->requestFlag != 0) angle = -angle;
  const float h = object->orientation.y + angle;
  object->orientation.y = h;
  if (h > kHeadingMax) {
    object->orientation.y = h - kHeadingPeriod;
  } else if (h < kHeadingMin) {
    object->orientation.y = h + kHeadingPeriod;
  }
  Matrix4 ry;
  MatrixRotationY(&ry, -angle);
  TaskMoHo* holder = nullptr;
  TaskBase* found = FindTaskByTag(searchFrom, kTagMoHo);
  if (found != nullptr && found->payload != nullptr) {
    holder = static_cast<TaskMoHo*>(found->payload);
  } else {
    // An object without a motion holder turns its 'S3MW' task, a holder of
    // the same kind under another tag.
    found = FindTaskByTag(searchFrom, kTagS3MW);
    if (found != nullptr && found->payload != nullptr) holder = static_cast<TaskMoHo*>(found->payload);
  }
  if (holder == nullptr || holder->joints == nullptr || holder->jointCount == 0) return;
  Matrix4 rza;
  Matrix4 rzb;
  MatrixRotationZ(&rza, kJointFrameAngleA);
  MatrixRotationZ(&rzb, kJointFrameAngleB);
  MoHoJoint& j = holder->joints[0];
  TurnCorrection(&j.correctionA, false, rza, ry, rzb);
  TurnCorrection(&j.correctionB, true, rza, ry, rzb);
}
