#include "match/fighter/heading_turn.h"

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/fighter/motion_object.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"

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
  Matrix4 t = j.correctionA;
  t.at(3, 0) = 0.0f;
  t.at(3, 1) = 0.0f;
  t.at(3, 2) = 0.0f;
  SdkMatrixMultiply(&t, t, rza);
  SdkMatrixMultiply(&t, t, ry);
  SdkMatrixMultiply(&t, t, rzb);
  for (int e = 0; e < 12; ++e) j.correctionA.m[e] = t.m[e];
  Matrix4 u = j.correctionB;
  u.at(3, 0) = 0.0f;
  u.at(3, 1) = 0.0f;
  u.at(3, 2) = 0.0f;
  u.at(3, 3) = 1.0f;
  SdkMatrixMultiply(&u, u, rza);
  SdkMatrixMultiply(&u, u, ry);
  SdkMatrixMultiply(&u, u, rzb);
  for (int e = 0; e < 12; ++e) j.correctionB.m[e] = u.m[e];
}
