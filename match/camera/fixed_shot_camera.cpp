#include "match/camera/fixed_shot_camera.h"

#include <bit>

FixedShotCamera* FixedShotCameraInstance = nullptr;

void FixedShotCamera::StartEvent(void*, const int32_t*, const float*, int32_t, int32_t) {}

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
  c->shotOrientation = {c->shotValues[4], c->shotValues[3], 0.0f, 1.0f};
  c->shotArgument = parameter;
  c->shotFlagA = 1;
  c->shotTargetB = c->shotTargetA = std::bit_cast<uint32_t>(c->shotValues[1]);
  c->shotPositive = count > 0 ? 1 : 0;
  c->doneWord = 0;
}

void StartFixedCameraShot(void* object, const int32_t* record, const float* values, int32_t count,
                          int32_t parameter) {
  if (FixedShotCameraInstance != nullptr)
    FixedShotStart(FixedShotCameraInstance, object, record, values, count, parameter);
}
