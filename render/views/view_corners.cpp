/*
 * Works out where the four corners of a view's quad land. ComputeViewCorners runs the steps in
 * order: corners from the scaled size and alignment, then the world matrix and display mode, then
 * the optional scale offset. The corners are changed in place, so each step relies on the one
 * before it.
 */
#include "render/views/view_corners.h"

#include "engine/math/matrix.h"
#include "render/views/display_mode_object.h"
#include "render/views/view_object.h"
#include "render/views/views_data.h"

namespace {

// The depth word read as unsigned: -1 is 4294967295, whose nearest float is
// 2^32.
float CornerDepth(const ViewObject* view) { return float(uint32_t(view->depth)); }

}  // namespace

void BuildViewCorners(const AlignedView* view, Vector4 corners[4]) {
  if (view->alignment != 1 && view->alignment != 2) {
    BuildViewCornersPivot(view, corners);
    return;
  }
  const Vector4 s = view->GetViewScaledSize();
  const float w = s.x;
  const float h = s.y;
  const float d = CornerDepth(view);
  if (view->alignment == 1) {
    corners[0] = Vector4{kMatrixZero, kMatrixZero, d, kMatrixOne};
    corners[1] = Vector4{kMatrixZero, h, d, kMatrixOne};
    corners[2] = Vector4{w, kMatrixZero, d, kMatrixOne};
    corners[3] = Vector4{w, h, d, kMatrixOne};
  } else {
    corners[0] = Vector4{-w, kMatrixZero, d, kMatrixOne};
    corners[1] = Vector4{-w, h, d, kMatrixOne};
    corners[2] = Vector4{kMatrixZero, kMatrixZero, d, kMatrixOne};
    corners[3] = Vector4{kMatrixZero, h, d, kMatrixOne};
  }
}

void BuildViewCornersPivot(const ViewObject* view, Vector4 corners[4]) {
  const Vector4 s = view->GetViewScaledSize();
  const float w = s.x;
  const float h = s.y;
  const float d = CornerDepth(view);
  const float a = view->pivot[0] * w;
  const float b = view->pivot[1] * h;
  corners[0] = Vector4{-a, -b, d, kMatrixOne};
  corners[1] = Vector4{-a, h - b, d, kMatrixOne};
  corners[2] = Vector4{w - a, -b, d, kMatrixOne};
  corners[3] = Vector4{w - a, h - b, d, kMatrixOne};
}

void ViewObject::TransformViewCorners(Vector4 corners[4]) const {
  Matrix4 m;
  if (parent != nullptr) {
    const Matrix4 parentWorld = parent->world;
    SdkMatrixMultiply(&m, world, parentWorld);
  } else {
    m = world;
  }
  for (int i = 0; i < 4; ++i) {
    Vector4& c = corners[i];
    TransformVectorByTransposeInto(&c, m, c);
    // Read for every corner, as the display set-up may change it between
    // two draws. Without a current display mode both switches count as 0:
    // the corners stay as transformed.
    const DisplayMode* mode = gDisplayModeObject;
    if (mode == nullptr) continue;
    // The offset goes in before the scale and is therefore scaled too: x = 100 with offset 10 and
    // scale 0.5 gives 55. Only the exact value 1 turns a switch on.
    if (mode->offsetEnable == 1) {
      c.x += mode->offset[0];
      c.y += mode->offset[1];
    }
    if (mode->scaleEnable == 1) {
      c.x *= mode->scale[0];
      c.y *= mode->scale[1];
    }
  }
}

void ApplyViewScaleOffset(const AlignedView* view, Vector4 corners[4]) {
  if (view->alignment == 0) return;
  // Moves a scaled view to the far end of its unscaled area. With width 100 and scale 0.5,
  // alignment 1 spans 0..50 and moves by 50 to 50..100; alignment 2 spans -50..0 and moves by -50
  // to -100..-50.
  const float sx = view->alignment == 1 ? kMatrixOne - view->scale.x : view->scale.x - kMatrixOne;
  const float dx = view->size.x * sx;
  const float dy = view->size.y * (kMatrixOne - view->scale.y);
  for (int i = 0; i < 4; ++i) {
    corners[i].x += dx;
    corners[i].y += dy;
  }
}

void ComputeViewCorners(const AlignedView* view, Vector4 corners[4]) {
  BuildViewCorners(view, corners);
  // Corner 0's z supplies the depth of the whole quad. The world matrix also carries the
  // position's z, so without this a view at z = 5 with no rotation would come out at 10.
  const float z0 = corners[0].z;
  view->TransformViewCorners(corners);
  corners[0].z = z0;
  if (view->offsetFlag != 0) ApplyViewScaleOffset(view, corners);
}
