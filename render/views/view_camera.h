// The view camera: a sprite object (sprite_object.h) with a view matrix, a perspective
// projection, their product, a viewport and the derived axes and angles.
// Matrices are for row vectors (p x M), translation in the fourth row.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/views/sprite_object.h"

class ViewCamera : public SpriteObject {
 public:
  ViewCamera();            // ViewCameraInit
  ~ViewCamera() override;  // ViewCameraDestroy

  virtual void UpdateViewProjection();     // ViewCameraUpdateViewProjection
  virtual void GetPosition(Vector4* out);  // ViewCameraGetPosition

  Matrix4 projection;
  Matrix4 view;
  Matrix4 viewProjection;
  float quadA[4];
  int32_t viewport[4];
  int32_t wordA;
  float pairA[2];
  float nearPlane;
  float farPlane;
  float focalLength;
  float fieldOfView;
  int32_t wordB;
  float quadB[4];
  int32_t wordC;
  Matrix4 cameraWorld;
  Vector4 forward;
  Vector4 up;
  float pitch;
  float yaw;
};

ViewCamera* ViewCameraDelete(ViewCamera* camera, uint32_t flags);
void ViewCameraSetViewport(ViewCamera* camera, int32_t x, int32_t y, int32_t width, int32_t height);
void ViewCameraSetFieldOfView(ViewCamera* camera, float fieldOfView);
void BuildPerspectiveMatrix(Matrix4* out, float fieldOfView, float aspect, float nearPlane, float farPlane);
void ViewCameraUpdate(ViewCamera* camera);
void ViewCameraUpdateOrientation(ViewCamera* camera);
void ViewCameraUpdateViewProjection(ViewCamera* camera);
void ViewCameraGetPosition(Vector4* out, ViewCamera* camera);
// Projects count points to pixels of the renderer's target; a point whose
// w is 0 after the transform keeps its transformed value unprojected.
void ViewCameraProjectPoints(ViewCamera* camera, Vector4* out, const Vector4* in, int32_t count);
