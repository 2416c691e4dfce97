// The fixed-shot camera that the match control starts before it makes
// camera 1 current: the shot fields FixedShotStart writes and the event
// start at the place the match camera has StartCameraEvent, which starts
// the shot's clock. The arena registers one under the intro's id
// (kFixedShotCameraId, switched off) with the match's cameras; its frame
// looks at shotPosition from the shot's corner of the ring
// (match_camera_data.h), turned by shotOrientation (yaw, pitch). The match
// is held while the shot shows, so the camera manager runs it once as the
// shot starts and the view stays; the match control counts the shot's
// frames (StepFixedShot), and after kFixedShotFrames its doneWord is 1.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/camera/camera_object.h"

class FixedShotCamera : public CameraObject {
 public:
  // The camera FixedShotCameraInstance holds, until it goes.
  FixedShotCamera();
  ~FixedShotCamera() override;
  // The shot's view, once a shot was started.
  void RunFrame() override;
  virtual void StartEvent(void* object, const int32_t* record, const float* values, int32_t count,
                          int32_t parameter);

  float shotWeightA = 0.0f;
  float shotWeightB = 0.0f;
  float shotZeroA = 0.0f;
  float shotZeroB = 0.0f;
  int32_t shotKey = 0;
  int32_t shotKeyB = 0;
  int32_t shotKeyC = 0;
  float shotCount = 0.0f;
  uint32_t shotTargetA = 0;
  uint32_t shotTargetB = 0;
  Vector4 shotOrientation{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 shotPosition{0.0f, 0.0f, 0.0f, 1.0f};
  void* shotSource = nullptr;
  int32_t shotArgument = 0;
  uint32_t shotFlagA = 0;
  uint32_t shotFlagB = 0;
  float shotValues[5] = {};
  uint32_t shotPositive = 0;
  int32_t shotFrames = 0;
};

// Null while there is none.
extern FixedShotCamera* FixedShotCameraInstance;

// The camera's event start, then its shot from the record (three words), the
// five values, the count and the parameter; doneWord = 0.
void FixedShotStart(FixedShotCamera* camera, void* object, const int32_t* record, const float* values,
                    int32_t count, int32_t parameter);
// One frame of a started shot: doneWord = 1 once it has held
// kFixedShotFrames frames. Nothing for a null camera or a shot not started.
void StepFixedShot(FixedShotCamera* camera);
// FixedShotStart on FixedShotCameraInstance; nothing without one.
void StartFixedCameraShot(void* object, const int32_t* record, const float* values, int32_t count,
                          int32_t parameter);
