/*
 * Shows one point from a fixed distance for a set number of frames, aimed by the yaw and pitch
 * among the shot's values. StartFixedCameraShot reaches the camera through
 * FixedShotCameraInstance, and FixedShotStart copies the values and sets shotFlagA. RunFrame
 * builds the view from those copies, while StepFixedShot counts frames until it sets doneWord,
 * which the next start clears.
 */
#include "match/camera/fixed_shot_camera.h"

#include <bit>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/camera/match_camera_data.h"
#include "match/camera/ring_camera.h"
#include "match/ring_data.h"

FixedShotCamera* FixedShotCameraInstance = nullptr;

FixedShotCamera::FixedShotCamera() { FixedShotCameraInstance = this; }

FixedShotCamera::~FixedShotCamera() {
  // A camera constructed later may have taken the pointer over, so it is cleared only by its
  // current holder.
  if (FixedShotCameraInstance == this) FixedShotCameraInstance = nullptr;
}

// The shot's clock starts again with each shot.
void FixedShotCamera::StartEvent(void*, const int32_t*, const float*, int32_t, int32_t) { shotFrames = 0; }

void FixedShotCamera::RunFrame() {
  if (shotFlagA == 0) return;
  // The point looked at, the view turned from the shot's corner by the
  // record's yaw and pitch, and the eye drawn back along the view.
  const Vector4 centre{shotPosition.x, shotPosition.y + kFixedShotCentreHeight, shotPosition.z, 1.0f};
  Matrix4 turn;
  MatrixRotationYX(
      &turn, Vector4{kFixedShotPitch + shotOrientation.y, kFixedShotYaw + shotOrientation.x, 0.0f, 1.0f});
  Vector4 direction;
  // The direction is turned before the centre goes into row 3, so it cannot pick up that
  // translation.
  TransformVectorByTransposeInto(
      &direction, turn,
      Vector4{kCamOrbitDirection[0], kCamOrbitDirection[1], kCamOrbitDirection[2], kCamOrbitDirection[3]});
  turn.at(3, 0) = turn.at(3, 0) + centre.x;
  turn.at(3, 1) = turn.at(3, 1) + centre.y;
  turn.at(3, 2) = turn.at(3, 2) + centre.z;
  Vector4 eye;
  TransformVectorByTransposeInto(&eye, turn, Vector4{0.0f, 0.0f, -kFixedShotDistance, 1.0f});
  BuildLookToViewMatrix(&viewBlock.viewMatrix, eye, direction,
                        Vector4{kCamUp[0], kCamUp[1], kCamUp[2], kCamUp[3]});
  viewBlock.fieldOfView = kFixedShotFieldOfView;
  viewBlock.position = eye;
  viewBlock.secondVector = direction;
}

void StepFixedShot(FixedShotCamera* camera) {
  if (camera == nullptr || camera->shotFlagA == 0 || camera->doneWord != 0) return;
  camera->shotFrames += 1;
  // The count starts at 0, so the shot is done on step number kFixedShotFrames, and further steps
  // return early.
  if (camera->shotFrames >= kFixedShotFrames) camera->doneWord = 1;
}

void FixedShotStart(FixedShotCamera* c, void* object, const int32_t* record, const float* values,
                    int32_t count, int32_t parameter) {
  if (c == nullptr || record == nullptr || values == nullptr) return;
  c->StartEvent(object, record, values, count, parameter);
  c->shotKey = record[0];
  c->shotKeyB = record[1];
  c->shotCount = float(count);
  c->shotWeightA = c->shotWeightB = 1.0f;
  c->shotZeroA = c->shotZeroB = 0.0f;
  c->shotKeyC = record[2];
  c->shotSource = object;
  for (int i = 0; i < 5; ++i) c->shotValues[i] = values[i];
  c->shotFlagB = 1;
  c->shotPosition = {c->shotValues[0], c->shotValues[1], c->shotValues[2], 1.0f};
  // The two angles swap places: value 4 goes to x, which RunFrame adds to the yaw, and value 3 to
  // y, which it adds to the pitch.
  c->shotOrientation = {c->shotValues[4], c->shotValues[3], 0.0f, 1.0f};
  c->shotArgument = parameter;
  c->shotFlagA = 1;
  // Takes the bit pattern of the height, so 1.0f gives 0x3F800000 and not 1.
  c->shotTargetB = c->shotTargetA = std::bit_cast<uint32_t>(c->shotValues[1]);
  c->shotPositive = count > 0 ? 1 : 0;
  c->doneWord = 0;
}

void StartFixedCameraShot(void* object, const int32_t* record, const float* values, int32_t count,
                          int32_t parameter) {
  if (FixedShotCameraInstance != nullptr)
    FixedShotStart(FixedShotCameraInstance, object, record, values, count, parameter);
}
