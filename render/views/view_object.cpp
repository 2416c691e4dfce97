/*
 * Keeps the state of a 2D view consistent while it is placed, scaled and turned. The position is
 * held three times, as the vector, as the last row of the world matrix and as the integer depth,
 * and the position setters and placement routines write all three together. The placement routines
 * also record a box and the alignment from which the corners are later built.
 */
#include "render/views/view_object.h"

#include <cmath>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "render/views/views_data.h"

namespace {

// The translation row of a row-vector world matrix.
void SetMatrixTranslation(Matrix4* m, const Vector4& v) {
  m->at(3, 0) = v.x;
  m->at(3, 1) = v.y;
  m->at(3, 2) = v.z;
  m->at(3, 3) = v.w;
}

// What the three placement routines share: position, depth, matrix row.
void PlaceAt(AlignedView* view, const Vector4& p) {
  // These three must change together: the corners take their place from the matrix row and their z
  // from the depth word.
  view->position = p;
  view->depth = ViewDepthFromZ(p.z);
  SetMatrixTranslation(&view->world, p);
}

}  // namespace

// 3.9 gives 3 and -1.5 gives -1. Only the low 32 bits are kept, so 4294967296.0 gives 0.
int32_t ViewDepthFromZ(float z) { return int32_t(uint32_t(uint64_t(TruncateSaturating64(z)))); }

ViewObject::ViewObject() { ViewObjectInit(); }

void ViewObject::ViewObjectInit() {
  position = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
  scale = Vector4{kMatrixOne, kMatrixOne, kMatrixOne, kMatrixOne};
  for (int32_t& c : colour) c = 255;
  pivot[0] = pivot[1] = kViewPivot;
  auxFloats[0] = kMatrixZero;
  auxFloats[1] = kMatrixOne;
  rotation = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
  MatrixIdentity(&world);
  // Reads position, so it must follow that assignment.
  depth = ViewDepthFromZ(position.z);
  firstUv[0] = firstUv[1] = kMatrixZero;
  secondUv[0] = secondUv[1] = kMatrixOne;
  size = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
}

ViewObject::~ViewObject() = default;

void ViewObject::SetViewPosition(float x, float y, float z) {
  position = Vector4{x, y, z, kMatrixOne};
  depth = ViewDepthFromZ(z);
  SetMatrixTranslation(&world, position);
}

// Rebuilds the whole matrix from the stored position and the new rotation. Scale is not part of
// it; it enters through GetViewScaledSize when the corners are built.
void ViewObject::ViewSetFloat(float x, float y, float z) {
  rotation = Vector4{x, y, z, kMatrixOne};
  MatrixFromRotationAndPosition(&world, position, rotation);
}

void ViewObject::SetViewPositionVector(const Vector4& v) { ViewCopyFloats(this, v); }

// Neither the placement box nor the matrix follows a new scale: set scale and size first, then
// place the view.
void ViewObject::SetViewScaleVector(const Vector4& v) { scale = v; }

Vector4 ViewObject::GetViewScaledSize() const {
  return Vector4{scale.x * size.x, scale.y * size.y, scale.z * size.z, kMatrixOne};
}

// Uses the constant kViewPivot and not the view's pivot field, so a changed pivot moves the drawn
// corners but not the box.
Vector4 ViewObject::GetViewExtents() const {
  const float w = scale.x * size.x;
  const float h = scale.y * size.y;
  const float d = scale.z * size.z;
  return Vector4{w * kViewPivot, h * kViewExtentY, d * kViewExtentZ, kMatrixOne};
}

// A virtual call: a derived class that overrides SetViewPosition receives it.
void ViewObject::ForwardToSecondOperation(float x, float y, float z) { SetViewPosition(x, y, z); }

AlignedView::AlignedView() { AlignedViewInit(); }

void AlignedView::AlignedViewInit() {
  boxMin = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
  boxMax = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
  depth = ViewDepthFromZ(position.z);
}

AlignedView::~AlignedView() = default;

void AlignedView::SetViewOffsetFlag(uint32_t value) { offsetFlag = value; }

Vector4 AlignedView::GetViewBoxCentre() const {
  return Vector4{(boxMin.x + boxMax.x) * kViewPivot, (boxMin.y + boxMax.y) * kViewPivot, boxMin.z,
                 kMatrixOne};
}

void AlignedView::SetCornerColour(uint32_t, const int32_t*) {}
void AlignedView::SetCornerColourWords(uint32_t, int32_t, int32_t, int32_t, int32_t) {}
void AlignedView::SetCornerAlpha(uint32_t, int32_t) {}

// The memory must be large enough and aligned for the class. The caller still owns it after
// ViewObjectDestroy.
ViewObject* ViewObjectInit(void* memory) { return new (memory) ViewObject(); }
AlignedView* AlignedViewInit(void* memory) { return new (memory) AlignedView(); }

void ViewObjectDestroy(ViewObject* view) { view->~ViewObject(); }

ViewObject* ViewObjectDelete(ViewObject* view, uint32_t flags) { return DeleteHeapObject(view, flags); }

void ViewCopyFloats(ViewObject* view, const Vector4& v) {
  view->position = v;
  SetMatrixTranslation(&view->world, v);
  view->depth = ViewDepthFromZ(v.z);
}

// Goes through the virtual setter, so overrides apply, whereas ViewCopyFloats writes the fields
// directly.
void SetViewPositionXyz(ViewObject* view, float x, float y, float z) {
  view->SetViewPositionVector(Vector4{x, y, z, kMatrixOne});
}

void SetViewScaleXyz(ViewObject* view, float x, float y, float z) {
  view->SetViewScaleVector(Vector4{x, y, z, kMatrixOne});
}

// With p = (100, 50) and extents (20, 10) the box runs from (80, 40) to (120, 60). Alignment 0
// makes BuildViewCorners use the pivot form.
void PlaceViewCentred(AlignedView* view, const Vector4& p) {
  const Vector4 e = view->GetViewExtents();
  PlaceAt(view, p);
  view->boxMin = Vector4{p.x - e.x, p.y - e.y, p.z - e.z, p.w};
  view->boxMax = Vector4{p.x + e.x, p.y + e.y, p.z + e.z, p.w};
  view->alignment = 0;
}

void PlaceViewLeftAligned(AlignedView* view, const Vector4& p) {
  const Vector4 e = view->GetViewExtents();
  PlaceAt(view, p);
  view->boxMin = p;
  view->boxMax = Vector4{p.x + e.x * kViewSpan, p.y + e.y * kViewSpan, p.z + e.z * kViewSpan, p.w};
  view->alignment = 1;
}

// The box grows from p towards lower x but higher y, and has no thickness in z. The w of both box
// corners is left as it was.
void PlaceViewRightAligned(AlignedView* view, const Vector4& p) {
  const Vector4 e = view->GetViewExtents();
  PlaceAt(view, p);
  view->boxMin.x = std::fma(-e.x, kViewSpan, p.x);
  view->boxMin.y = p.y;
  view->boxMin.z = p.z;
  view->boxMax.x = p.x;
  view->boxMax.y = std::fma(e.y, kViewSpan, p.y);
  view->boxMax.z = p.z;
  view->alignment = 2;
}
