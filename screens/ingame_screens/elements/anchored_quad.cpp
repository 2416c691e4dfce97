/*
 * Keeps a textured rectangle's size, anchor and colour, and draws it as one quad. The placement
 * methods scale the half-extent, write the position and box corners and then sync the values
 * derived from the position. Drawing takes a separate path: it builds fresh corners around the
 * origin from the unscaled half-extent and lets the transform apply scale and placement. A
 * resolved texture sets the half-extent, so texture set-up has to come before a placement that
 * depends on the image size.
 */
#include "screens/ingame_screens/elements/anchored_quad.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/passes/screen_passes.h"
#include "render/views/display_mode_object.h"
#include "render/views/screen_view.h"
#include "screens/ingame_screens/screens_data.h"

namespace sd = screens_data;

AnchoredQuad::AnchoredQuad() { ConstructAnchoredQuad(this); }

AnchoredQuad::~AnchoredQuad() { DestroyAnchoredQuad(this); }

AnchoredQuad* ConstructAnchoredQuad(AnchoredQuad* item) {
  item->halfExtent = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  item->anchorMode = 0;
  item->refreshFlag = 1;
  item->attachmentWord = 0;
  item->cornerOffsetFlag = 0;
  for (int32_t& c : item->colour) c = sd::kItemStartColour;
  for (int k = 0; k < 4; ++k) {
    item->cornerOffsets[k] = Vector4{sd::kCornerOffsetRows[k][0], sd::kCornerOffsetRows[k][1],
                                     sd::kCornerOffsetRows[k][2], sd::kCornerOffsetRows[k][3]};
  }
  return item;
}

void DestroyAnchoredQuad(AnchoredQuad*) {}

AnchoredQuad* DeleteAnchoredQuad(AnchoredQuad* item, uint32_t flags) { return DeleteHeapObject(item, flags); }

Vector4 AnchoredQuad::GetHalfExtent() const { return halfExtent; }

Vector4 AnchoredQuad::GetHalfExtentTimesWeights() const {
  return Vector4{sd::kHalfExtentWeights[0] * halfExtent.x, sd::kHalfExtentWeights[1] * halfExtent.y,
                 sd::kHalfExtentWeights[2] * halfExtent.z, sd::kUnitConstant};
}

namespace {

// Asks through the virtual query, so an override of GetHalfExtent changes placement and drawing
// alike. The w component passes through unscaled.
Vector4 Scaled(const AnchoredQuad* item) {
  const Vector4 s = item->GetHalfExtent();
  return Vector4{s.x * item->scale.x, s.y * item->scale.y, s.z * item->scale.z, s.w};
}

void Sync(AnchoredQuad* item) { ViewCopyFloats(item, item->position); }

}  // namespace

// With half-extent x 10, scale x 2 and p.x 100, s.x is 20 and the box runs from 80 to 120.
void AnchoredQuad::PlaceCentred(const Vector4& p) {
  anchorMode = 0;
  const Vector4 s = Scaled(this);
  position = p;
  boxMin = Vector4{p.x - s.x, p.y - s.y, p.z - s.z, p.w};
  boxMax = Vector4{p.x + s.x, p.y + s.y, p.z + s.z, p.w};
  Sync(this);
}

void AnchoredQuad::PlaceFromNearCorner(const Vector4& p) {
  anchorMode = 1;
  const Vector4 s = Scaled(this);
  const float c = sd::kCornerFactor;
  position = Vector4{p.x + s.x, p.y + s.y, p.z + s.z, p.w};
  boxMin = p;
  boxMax = Vector4{p.x + c * s.x, p.y + c * s.y, p.z + c * s.z, p.w};
  Sync(this);
}

// The virtual partial form does the shared work, so overriding it changes this placement too.
void AnchoredQuad::PlaceFromFarCorner(const Vector4& p) {
  anchorMode = 2;
  PlaceFromFarCornerKeepY(p);
  // The full form also writes position y.
  position.y = p.y + Scaled(this).y;
  // The partial form synced while position y still held its old value, so the new y needs a second
  // sync.
  Sync(this);
}

// Position y and w and the w of both corners keep their earlier values.
void AnchoredQuad::PlaceFromFarCornerKeepY(const Vector4& p) {
  const Vector4 s = Scaled(this);
  const float c = sd::kCornerFactor;
  position.x = p.x - s.x;
  position.z = p.z;
  boxMin.x = p.x - c * s.x;
  boxMin.y = p.y;
  boxMin.z = p.z;
  boxMax.x = p.x;
  boxMax.y = p.y + c * s.y;
  boxMax.z = p.z;
  Sync(this);
}

// The box spans x and z and is flat in y; of the position only x is written.
void AnchoredQuad::PlaceRowFromNearCorner(const Vector4& p) {
  const Vector4 s = Scaled(this);
  const float c = sd::kCornerFactor;
  position.x = p.x + s.x;
  boxMin = p;
  boxMax = Vector4{p.x + c * s.x, p.y, p.z + c * s.z, p.w};
  Sync(this);
}

void AnchoredQuad::PlaceCentredXyz(float x, float y, float z) {
  PlaceCentred(Vector4{x, y, z, sd::kUnitConstant});
}
void AnchoredQuad::PlaceFromNearCornerXyz(float x, float y, float z) {
  PlaceFromNearCorner(Vector4{x, y, z, sd::kUnitConstant});
}
void AnchoredQuad::PlaceFromFarCornerXyz(float x, float y, float z) {
  PlaceFromFarCorner(Vector4{x, y, z, sd::kUnitConstant});
}

void AnchoredQuad::RefreshCorners() {
  const Vector4 s = Scaled(this);
  const Vector4& P = position;
  const float c = sd::kCornerFactor;
  if (anchorMode == 1) {
    boxMin = P;
    boxMax = Vector4{P.x + c * s.x, P.y + c * s.y, P.z + c * s.z, P.w};
  } else if (anchorMode == 2) {
    boxMin.x = P.x - c * s.x;
    boxMin.y = P.y;
    boxMax.x = P.x;
    boxMax.y = P.y + c * s.y;
  } else {
    boxMin = Vector4{P.x - s.x, P.y - s.y, P.z - s.z, P.w};
    boxMax = Vector4{P.x + s.x, P.y + s.y, P.z + s.z, P.w};
  }
  // DrawQuad reads this depth for its corners, so a z written directly to the position takes
  // effect there through this refresh.
  depth = ViewDepthFromZ(P.z);
}

void AnchoredQuad::TransformCorners(Vector4 corners[4]) const {
  Matrix4 scaling;
  MatrixScaling(&scaling, Vector3{scale.x, scale.y, scale.z});
  // The scale acts about the item's own origin, before its placement.
  Matrix4 world = this->world;
  // One parent level is applied, using the matrix the parent currently stores; nothing here walks
  // further up.
  if (parent != nullptr) SdkMatrixMultiply(&world, this->world, parent->world);
  Matrix4 m;
  // Scaling is the left factor, so it acts before the world matrix; swapping the two would scale
  // the placement offset as well.
  SdkMatrixMultiply(&m, scaling, world);
  for (int i = 0; i < 4; ++i) {
    Vector4& v = corners[i];
    TransformVectorByTransposeInto(&v, m, v);
    const DisplayMode* mode = gDisplayModeObject;
    if (mode == nullptr) continue;
    // The offset comes before the scale: x 10 with offset 5 and scale 2 gives 30, not 25. Each
    // step runs only when its flag is exactly 1.
    if (mode->offsetEnable == 1) {
      v.x += mode->offset[0];
      v.y += mode->offset[1];
    }
    if (mode->scaleEnable == 1) {
      v.x *= mode->scale[0];
      v.y *= mode->scale[1];
    }
  }
}

void AnchoredQuad::SetColourRgbFrom(const int32_t* rgb) {
  for (int i = 0; i < 3; ++i) colour[i] = rgb[i];
}

void AnchoredQuad::SetColourRgbaFrom(const int32_t* rgba) {
  for (int i = 0; i < 4; ++i) colour[i] = rgba[i];
}

void SetColourRgb(AnchoredQuad* item, int32_t r, int32_t g, int32_t b) {
  item->colour[0] = r;
  item->colour[1] = g;
  item->colour[2] = b;
}

void AnchoredQuad::DrawQuad() {
  // Alpha 0 returns before the refresh, so the box and depth keep their old values while the quad
  // is invisible.
  if (colour[3] == 0) return;
  if (refreshFlag != 0) RefreshCorners();
  // The corners around the item's origin from its half-extent (the scale
  // is the transform's), each at the layer's depth.
  const Vector4 S = GetHalfExtent();
  const float z = static_cast<float>(depth);
  // The order is left before right, and within each side negative y before positive; cornerOffsets
  // uses the same indices.
  Vector4 corners[4] = {{-S.x, -S.y, z, sd::kUnitConstant},
                        {-S.x, S.y, z, sd::kUnitConstant},
                        {S.x, -S.y, z, sd::kUnitConstant},
                        {S.x, S.y, z, sd::kUnitConstant}};
  // Offsets are added before the transform, so the item's scale enlarges them: an offset of 3 at
  // scale 2 becomes 6.
  if (cornerOffsetFlag != 0) {
    for (int k = 0; k < 4; ++k) {
      corners[k].x += cornerOffsets[k].x;
      corners[k].y += cornerOffsets[k].y;
    }
  }
  const float z0 = corners[0].z;
  TransformCorners(corners);
  // The first corner gets its untransformed depth back; the other three keep the z the transform
  // gave them.
  corners[0].z = z0;
  RenderBlurFilterPass(this, corners, colour);
}

void SetUpQuadView(AnchoredQuad* item, HandleRef key) {
  if (item == nullptr) return;
  ScreenViewSetup(item, key);
  HandleRef copy = key;
  // An unresolved key leaves the previous half-extent in place, although the view set-up has
  // already run.
  if (GetRendererArrayEntry(&copy) == nullptr) return;
  // A 128 by 64 image gives a half-extent of 64 by 32; z and w are untouched.
  item->halfExtent.x = item->size.x * sd::kHalfImageFactor;
  item->halfExtent.y = item->size.y * sd::kHalfImageFactor;
}
