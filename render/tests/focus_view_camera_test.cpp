// The focus view camera: its start without and with a current view, its
// view matrix, the thread's current view and the depth range it widens.
#include "render/views/focus_view_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/renderer.h"
#include "render/tests/render_test_support.h"
#include "render/views/depth_range_object.h"
#include "render/views/views_data.h"

namespace {

namespace vd = views_data;

class FocusViewCameraTest : public RenderWorld {};

TEST_F(FocusViewCameraTest, WithoutACurrentViewItStandsAtTheDefaultDistance) {
  SetThreadViewMatrix(renderer, nullptr);
  FocusViewCamera camera;
  EXPECT_EQ(camera.position.x, vd::kFocusNeutral);
  EXPECT_EQ(camera.position.z, vd::kFocusDefaultDistance);
  EXPECT_EQ(camera.orientationAngles.y, vd::kFocusNeutral);
  EXPECT_EQ(camera.savedState[2], vd::kFocusDefaultDistance);
  // Applied once: the current view, and the eye's row of the view matrix
  // moves the eye to the origin.
  EXPECT_EQ(GetThreadRenderWordA(renderer), &camera);
  Vector4 eye{camera.position.x, camera.position.y, camera.position.z, 1.0f};
  TransformVectorByTranspose(&eye, camera.view);
  EXPECT_NEAR(eye.z, 0.0f, 1e-3f);
}

TEST_F(FocusViewCameraTest, StartsFromTheCurrentViewsForwardAxis) {
  ViewCamera current;
  // A world matrix whose forward row is (x, y, z) and a position.
  MatrixIdentity(&current.worldMatrix);
  const Vector4 forward{0.6f, -0.28f, 0.75f, 0.0f};
  current.worldMatrix.at(2, 0) = forward.x;
  current.worldMatrix.at(2, 1) = forward.y;
  current.worldMatrix.at(2, 2) = forward.z;
  current.localMatrix.at(3, 0) = 5.0f;
  current.localMatrix.at(3, 2) = -7.0f;
  SetThreadViewMatrix(renderer, &current);
  FocusViewCamera camera;
  const float h = std::sqrt(std::fma(forward.x, forward.x, forward.z * forward.z));
  EXPECT_EQ(camera.orientationAngles.x, -std::atan2(forward.y, h));
  EXPECT_EQ(camera.orientationAngles.y, std::atan2(forward.x, forward.z));
  EXPECT_EQ(camera.orientationAngles.z, vd::kFocusNeutral);
  EXPECT_EQ(camera.position.x, 5.0f);
  EXPECT_EQ(camera.position.z, -7.0f);
  EXPECT_EQ(GetThreadRenderWordA(renderer), &camera);
}

TEST_F(FocusViewCameraTest, TheFocusWidensTheDepthRange) {
  SetThreadViewMatrix(renderer, nullptr);
  OffscreenViewPass range;
  gDepthRangeObject = &range;
  FocusViewCamera camera;
  camera.position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  static_cast<JobHandler&>(range).enabled = 1;
  const float untouched = range.farDistance;
  ApplyFocusViewCamera(&camera);  // no focus: the range is left
  EXPECT_EQ(range.farDistance, untouched);
  Vector3 at{0.0f, 0.0f, 0.0f};
  FocusTarget focus{&at};
  camera.focusObject = &focus;
  struct Case {
    float z;
    float nearBound, farBound;
  };
  for (const Case c :
       {Case{-20.0f, vd::kFocusDefaultNear, vd::kFocusDefaultFar},  // behind the camera
        Case{100.0f, vd::kFocusDefaultNear, vd::kFocusDefaultFar}, Case{4.0f, 4.0f, vd::kFocusDefaultFar},
        Case{9000.0f, vd::kFocusDefaultNear, 9000.0f}}) {
    at.z = c.z;
    ApplyFocusViewCamera(&camera);
    EXPECT_EQ(range.nearDistance, c.nearBound - vd::kFocusDepthMargin) << c.z;
    EXPECT_EQ(range.farDistance, c.farBound + vd::kFocusDepthMargin) << c.z;
  }
  static_cast<JobHandler&>(range).enabled = 0;
  range.farDistance = 1.0f;
  ApplyFocusViewCamera(&camera);
  EXPECT_EQ(range.farDistance, 1.0f);
  gDepthRangeObject = nullptr;
}

}  // namespace
