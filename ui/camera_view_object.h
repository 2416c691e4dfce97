// The front end's camera view object (`CameraViewObject`) as a camera rig
// uses it: the eye position and orientation the rig writes, the field of
// view and view matrix it reads, and its update (counted here).
#pragma once

#include "engine/math/math_types.h"

class CameraViewObject {
 public:
  CameraViewObject() {
    for (int i = 0; i < 16; ++i) view.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
  virtual ~CameraViewObject() = default;
  virtual void Update() { ++updates; }

  Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 angles{0.0f, 0.0f, 0.0f, 1.0f};
  float fieldOfView = 0.0f;  // `ProjectToScreenA` sets it
  Matrix4 view;
  int updates = 0;
};
