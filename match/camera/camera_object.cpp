#include "match/camera/camera_object.h"

#include "engine/math/matrix.h"

CameraObject::CameraObject() {
  MatrixIdentity(&viewBlock.viewMatrix);
  viewBlock.fieldOfView = kCameraDefaultFov;
  viewBlock.eye = {0.0f, 0.0f, 0.0f, 1.0f};
  viewBlock.direction = {0.0f, 0.0f, 0.0f, 1.0f};
  viewBlock.words[0] = viewBlock.words[1] = 0;
  MatrixIdentity(&viewBlock.secondMatrix);
  for (float& f : viewBlock.tail) f = 0.0f;
}
