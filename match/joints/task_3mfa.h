// The '3MFA' task: joint elements of an actor. For the joints named by an
// entry of the joint element table it keeps an angle channel (three angles)
// and, for list-A elements of kind 2, a position channel, each moving from a
// start to a target over a duration, with the joint's rest transform. The
// 'CMOP' task's key streams set the targets (the key setters below); the
// task's visit (`Task3MFAUpdate`, also `Task3MFAUpdate`) moves the channels and
// writes the skeleton's current joint matrices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/joints/joint_element_data.h"
#include "match/motion/motion_clock.h"

class SkeletonModel;

// A joint element starts with a pose block: its three joint records are the
// angle and position channels' current values and elapsed times, their
// targets and durations, and a spare channel; its two rotations the
// channels' start values.
struct JointElement {
  Vector4& angleCurrent() { return pose.joints[0].rotationA; }
  const Vector4& angleCurrent() const { return pose.joints[0].rotationA; }
  Vector4& positionCurrent() { return pose.joints[0].rotationB; }
  const Vector4& positionCurrent() const { return pose.joints[0].rotationB; }
  float& angleElapsed() { return pose.joints[0].pair[0]; }
  const float& angleElapsed() const { return pose.joints[0].pair[0]; }
  float& positionElapsed() { return pose.joints[0].pair[1]; }
  const float& positionElapsed() const { return pose.joints[0].pair[1]; }
  Vector4& angleTarget() { return pose.joints[1].rotationA; }
  const Vector4& angleTarget() const { return pose.joints[1].rotationA; }
  Vector4& positionTarget() { return pose.joints[1].rotationB; }
  const Vector4& positionTarget() const { return pose.joints[1].rotationB; }
  float& angleDuration() { return pose.joints[1].pair[0]; }
  const float& angleDuration() const { return pose.joints[1].pair[0]; }
  float& positionDuration() { return pose.joints[1].pair[1]; }
  const float& positionDuration() const { return pose.joints[1].pair[1]; }
  PoseJointRecord& spareChannel() { return pose.joints[2]; }
  const PoseJointRecord& spareChannel() const { return pose.joints[2]; }
  Vector4& angleStart() { return pose.rotationC; }
  const Vector4& angleStart() const { return pose.rotationC; }
  Vector4& positionStart() { return pose.rotationD; }
  const Vector4& positionStart() const { return pose.rotationD; }
  Matrix4& matrixA() { return pose.matrixA; }
  const Matrix4& matrixA() const { return pose.matrixA; }
  Matrix4& matrixB() { return pose.matrixB; }
  const Matrix4& matrixB() const { return pose.matrixB; }

  JointPoseBlock pose;
  Matrix4 restMatrix;  // rest rotation and translation (its last row: the rest position)
  uint32_t elementWord;
  uint8_t kind;  // 2: takes position keys
};
static_assert(offsetof(JointElement, restMatrix) == sizeof(JointPoseBlock),
              "the rest matrix follows the pose block");

class Task3MFA : public TaskBase {
 public:
  // ConstructTask3MFA's steps: the lists of the table entry allocated and
  // bound (SetupTask3MFA). An entry outside the table gives empty lists.
  Task3MFA(SkeletonModel* skeleton, int32_t tableIndex);
  // Task3MFADestroy: frees the four arrays.
  ~Task3MFA() override;
  // Task3MFAReset: RestoreRestPositions.
  void Reset() override;
  // Task3MFAUpdate.
  void Visit() override;

  int32_t tableIndex;
  int32_t listACount = 0;
  int16_t* listAJoint = nullptr;
  JointElement* listAElements = nullptr;
  int32_t listBCount = 0;
  int16_t* listBJoint = nullptr;
  JointElement* listBElements = nullptr;
  int32_t jointCount = 0;
  SkeletonModel* skeleton;
  uint32_t clearWord = 0;
};

// The builders pass table entry 0.
Task3MFA* ConstructTask3MFA(void* memory, SkeletonModel* skeleton, int32_t tableIndex);
void SetupTask3MFA(Task3MFA* task);
JointElement* FindElementA(Task3MFA* task, int32_t key);
JointElement* FindElementB(Task3MFA* task, int32_t key);
void RestoreRestPositions(Task3MFA* task);
void CaptureRestPositions(Task3MFA* task);
// `Task3MFAUpdate` = `Task3MFAUpdate`.
void Task3MFAUpdate(Task3MFA* task);
// The payload of the '3MFA' task found from `anchor`, or null.
Task3MFA* GetTask3MFA(TaskBase* anchor);

// Three little-endian signed 16-bit values times the position scale into
// components 0..2 of out.
void DecodeInt16Triple(const uint8_t* source, Vector4* out);
// Bits B - N + 1 .. B of W moved so that bit B lands on bit A; shifts of 32
// or more give 0.
uint32_t ExtractBitField(uint32_t word, int32_t a, int32_t b, int32_t n);

// Key setters: (task, key id, argument bytes, duration). Each answers the
// bytes it consumes (4, 6, 3) whether or not an element took the key.
int32_t SetElementARotationKey(Task3MFA* task, int32_t id, const uint8_t* data, int32_t duration);
int32_t SetElementAPositionKey(Task3MFA* task, int32_t id, const uint8_t* data, int32_t duration);
int32_t SetElementBRotationKey(Task3MFA* task, int32_t id, const uint8_t* data, int32_t duration);
