// The base of every camera the camera manager holds (`CameraBase`): the view
// record the manager reads for its current camera, and the words through
// which the manager identifies and switches cameras. This is the part the
// ring camera builds on; the manager's switching belongs to the camera code
// of the motion side.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// The camera's output.
struct CameraViewRecord {
  Matrix4 viewMatrix;
  float fieldOfView;
  Vector4 eye;  // `position`
  Vector4 direction;
  uint32_t words[2];
  Matrix4 secondMatrix;
  float tail[4];
};

inline constexpr float kCameraDefaultFov = 1.0471976f;  // 60 degrees

class CameraObject {
 public:
  // ConstructCameraObject: the view record's defaults (identity matrices,
  // the default field of view, eye and direction (0, 0, 0, 1)), `doneWord` 0,
  // `activeState` 1, `cameraHandle` 0, `cameraId` -1.
  CameraObject();
  virtual ~CameraObject() = default;

  CameraObject(const CameraObject&) = delete;
  CameraObject& operator=(const CameraObject&) = delete;

  CameraViewRecord viewBlock;
  uint32_t doneWord = 0;     // `frozen`: non-zero stops the camera's update
  uint32_t activeState = 1;  // `partCulling` for the ring camera: 0 = switched off
  uint32_t cameraHandle = 0;
  int32_t cameraId = -1;  // `kind`: the id the manager holds the camera under
};
using CameraBase = CameraObject;
