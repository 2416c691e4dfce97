// The camera manager as the match camera reads it: its table of cameras by
// key, the current camera, the override and side-check words, its view
// matrix and the depth-extra float. Building and switching cameras belong to
// the camera code of the match flow, which is not built here: this form
// holds those fields.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class CameraObject;

struct CameraManagerEntry {
  int32_t key;
  CameraObject* camera;
};

struct CameraManagerObject {
  CameraManagerEntry* entries = nullptr;  // sorted by key, ascending (signed)
  int32_t entryCount = 0;
  CameraObject* currentCamera = nullptr;
  uint32_t overrideWord = 0;   // non-zero: the match camera publishes no field of view, ropes unfaded
  uint32_t sideCheckWord = 0;  // non-zero allows the fighters' side decision
  Matrix4 viewMatrix{};
  float depthExtra = 0.0f;
};

// Null when no manager exists.
extern CameraManagerObject* CameraManager;
