// The camera base class (`CameraObject`, also `CameraObject`): every camera the
// camera manager holds derives from it (the ring camera, the match camera).
// It carries the camera's view record, which the manager reads for its
// current camera, and the words by which the manager knows and switches it:
// `doneWord` (= `frozen`: 1 once the camera's event ended or was stopped),
// `activeState` (= `partCulling`, `enabled`: 0 switched off), the handle
// (kind << 16 | the manager's serial) and `cameraId` (= `kind` of the
// camera's registration; -1 while unregistered).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// The camera view record (`CallFloatInitPair` fills it).
// The motion managers read the same record (`CameraViewRecord`) by offset:
// the vectors start at 80 and the second matrix at 128, so two gaps are
// kept that nothing writes.
struct CameraViewRecord {
  Matrix4 viewMatrix;
  float fieldOfView;
  uint8_t gapA[12];
  Vector4 position;
  Vector4 secondVector;
  uint32_t words[2];
  uint8_t gapB[8];
  Matrix4 secondMatrix;
  float floats[4];
};
static_assert(sizeof(CameraViewRecord) == 208);
// Field of view of a fresh view record, in radians.
inline constexpr float kDefaultFieldOfView = 0.785398163f;

// View matrix and second matrix identity, field of view the default,
// position and second vector (0, 0, 0, 1), the words and floats 0.
void CallFloatInitPair(CameraViewRecord* view);

class CameraObject {
 public:
  // ConstructCameraObject.
  CameraObject();
  // DestroyCameraObject (the view record's destructor does nothing).
  virtual ~CameraObject();
  // Slot 0 of a view source: the director made it its current source.
  virtual void Activate();
  // The per-frame run of an enabled source (the director calls it).
  virtual void RunFrame();
  // Called by ManagerObjectStep when the camera is switched off.
  virtual void SwitchOff();
  // Called by the manager when the camera stops being its current camera.
  virtual void Release();

  CameraObject(const CameraObject&) = delete;
  CameraObject& operator=(const CameraObject&) = delete;

  CameraViewRecord viewBlock;
  uint32_t doneWord = 0;
  uint32_t activeState = 1;
  uint32_t cameraHandle = 0;
  int32_t cameraId = -1;
};
// The ring code's name of the same class.

// activeState = value; when it changed: a change from non-zero to 0 calls
// the camera's SwitchOff first, then the camera manager (when there is one)
// reselects its source. Nothing for a null camera.
void ManagerObjectStep(CameraObject* camera, uint32_t value);
// Deleting destructor: bit 0 of flags frees the camera's block.
CameraObject* DeleteCameraObject(CameraObject* camera, uint32_t flags);
