// The focus view camera (`FocusViewCamera`): a view camera placed by a
// position and two sets of rotation angles (radians, the angle-matrix
// convention: with zero roll +z turns to (sin yaw cos pitch, -sin pitch,
// cos yaw cos pitch)). Applying it rebuilds its view matrix, sets its field
// of view, recomputes the derived matrices, makes it the calling thread's
// current view and widens the scene's depth range so that an optional
// focus point stays inside it. Made while another view is current, it
// starts from that view's position and the pitch and yaw of its forward
// axis. The motion code embeds one and constructs it in place.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/views/view_camera.h"

// What the camera keeps inside the depth range: a world position.
struct FocusTarget {
  const Vector3* worldPosition = nullptr;
};

class FocusViewCamera : public ViewCamera {
 public:
  // Construction applies the camera once.
  FocusViewCamera();
  ~FocusViewCamera() override;

  Vector4 position;           // w kept; the point weight is used in its place
  Vector4 orientationAngles;  // pitch, yaw, roll, unused
  Vector4 offsetAngles;       // pitch, yaw, roll, unused
  float savedState[12];       // the three vectors at construction
  const FocusTarget* focusObject = nullptr;
};
// The motion code's name for it.

void ApplyFocusViewCamera(FocusViewCamera* camera);
void UpdateFocusDepthRange(FocusViewCamera* camera);
