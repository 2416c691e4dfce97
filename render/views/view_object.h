// View objects: the 2D elements that the screens, the 2D drawing layer, the
// stage and the effects draw as one textured quad. A view has a position,
// a scale, a rotation and the world matrix built from them, an RGBA colour,
// a pivot, a size in pixels, the texture coordinates of two opposite
// corners and an integer depth that follows the position's z.
//
// ViewObject is the root of the family; AlignedView adds a placement box,
// the render words of the quad emission, an alignment and an offset flag.
// The view and material classes (material.h) derive from AlignedView.
//
// A view belongs to the thread that builds and draws it; nothing here locks.
// Views are often built on the stack of a drawing routine, placed, drawn
// and destroyed within one call; the classes own no resources.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// The virtual operations in the order of the class's table: the destructor
// (ViewObjectDelete is its deleting form), SetViewPosition, ViewSetFloat,
// SetViewPositionVector (the sixth, which SetViewPositionXyz calls),
// SetViewScaleVector (the thirteenth, which SetViewScaleXyz calls),
// GetViewScaledSize (the 17th), GetViewExtents (the 18th),
// TransformViewCorners (the 20th), ForwardToSecondOperation; AlignedView
// and the materials continue the table.
class ViewObject {
 public:
  // Runs ViewObjectInit.
  ViewObject();
  // ViewObjectDestroy: the class owns nothing, so the body does nothing.
  virtual ~ViewObject();
  ViewObject(const ViewObject&) = delete;
  ViewObject& operator=(const ViewObject&) = delete;

  // position = (x, y, z, 1), the depth from z, the world matrix's last
  // row = the position.
  virtual void SetViewPosition(float x, float y, float z);
  // rotation = (x, y, z, 1), then the world matrix is rebuilt from the
  // rotation and the position.
  virtual void ViewSetFloat(float x, float y, float z);
  // The position setter that takes a vector: ViewCopyFloats.
  virtual void SetViewPositionVector(const Vector4& v);
  // scale = v.
  virtual void SetViewScaleVector(const Vector4& v);
  // (scale.x * size.x, scale.y * size.y, scale.z * size.z, 1).
  virtual Vector4 GetViewScaledSize() const;
  // The scaled size times (P, Y, Z): the half sizes with the game's factors.
  virtual Vector4 GetViewExtents() const;
  // The corners times the world matrix (followed by the parent's when there
  // is a parent), then the current display mode's offset and scale
  // (view_corners.cpp).
  virtual void TransformViewCorners(Vector4 corners[4]) const;
  // Calls the second operation of the table (SetViewPosition) with the
  // same arguments.
  virtual void ForwardToSecondOperation(float x, float y, float z);

  uint32_t reservedWords[3] = {};  // neither set nor read by the view code
  Vector4 position;
  Vector4 scale;
  int32_t colour[4];   // red, green, blue, alpha (0..255); alpha 0 is not drawn
  float pivot[2];      // fraction of the scaled size on the negative side of the origin (alignment 0)
  float auxFloats[2];  // 0, 1; not read by the view code
  Vector4 rotation;
  Matrix4 world;                 // row vectors, translation in the last row
  ViewObject* parent = nullptr;  // when set, corners also go through its world matrix (not its parent's)
  int32_t depth;                 // the position's z truncated (SetViewPosition)
  uint32_t drawWord = 1;         // not read by the view code
  uint8_t flagBytes[4] = {};     // not read by the view code
  uint32_t spareWords[4] = {};   // zero: no word of a view is left undefined
  float firstUv[2];              // texture coordinate of the quad's first corner
  float secondUv[2];             // texture coordinate of the opposite corner
  Vector4 size;                  // width and height in pixels, depth extent, w

 protected:
  // ViewObjectInit: the view object's defaults (position, scale and size
  // (0, 0, 0, 1), white, the pivot, the identity world matrix, the
  // depth from z, the two texture pairs); the constructor's work.
  void ViewObjectInit();
};

// The placement box, the render words and the alignment.
class AlignedView : public ViewObject {
 public:
  // Runs AlignedViewInit (after ViewObjectInit).
  AlignedView();
  ~AlignedView() override;

  // offset flag = value.
  virtual void SetViewOffsetFlag(uint32_t value);
  // ((min.x + max.x) * P, (min.y + max.y) * P, min.z, 1); max.z is not read.
  virtual Vector4 GetViewBoxCentre() const;
  // Corner colour i of the classes that keep corner colours (material.h);
  // the others keep no corner colours and ignore the calls.
  virtual void SetCornerColour(uint32_t i, const int32_t colour[4]);
  virtual void SetCornerColourWords(uint32_t i, int32_t r, int32_t g, int32_t b, int32_t a);
  virtual void SetCornerAlpha(uint32_t i, int32_t a);

  Vector4 boxMin;
  Vector4 boxMax;
  uint32_t blendPreset = 0;  // the blend mode the quad emission sets
  uint32_t renderWordB = 2;  // not read by the view code
  int32_t renderWordC = -1;  // not read by the view code
  uint32_t blendSwitch = 1;  // non-zero: draw with the blend preset
  int32_t alignment = 0;     // 0 around the pivot, 1 origin at the left edge, 2 at the right edge
  uint32_t offsetFlag = 0;   // non-zero: the drawing applies ApplyViewScaleOffset

 protected:
  // AlignedViewInit: the box corners (0, 0, 0, 1) and the depth from
  // z again; the render words start with the values above.
  void AlignedViewInit();
};

// Constructors on storage the caller allocated (on the current heap or the
// stack); each answers the object.
ViewObject* ViewObjectInit(void* memory);
AlignedView* AlignedViewInit(void* memory);
// The destructor body (the whole chain of the object's class).
void ViewObjectDestroy(ViewObject* view);
// The deleting destructor: the destructor, then HeapFree(view, 1) when bit
// 0 of flags is set; answers the view either way.
ViewObject* ViewObjectDelete(ViewObject* view, uint32_t flags);

// The depth of a position's z: the low 32 bits of z truncated toward zero
// to 64 bits (a NaN and values below -2^63 give 0, values from 2^63 on -1).
int32_t ViewDepthFromZ(float z);

// Position and the world matrix's last row = v (w included), the depth from
// v.z.
void ViewCopyFloats(ViewObject* view, const Vector4& v);
// (x, y, z, 1) to the view's sixth / thirteenth operation.
void SetViewPositionXyz(ViewObject* view, float x, float y, float z);
void SetViewScaleXyz(ViewObject* view, float x, float y, float z);

// The placement routines: position = p, the box around p from the view's
// extents e (GetViewExtents), depth from p.z, the world matrix's last row =
// p, and the alignment. The rotation part of the matrix stays.
//   centred: box p - e .. p + e, alignment 0;
//   left-aligned: box p .. p + e * S, alignment 1;
//   right-aligned: box (p.x - e.x * S, p.y, p.z) .. (p.x, p.y + e.y * S, p.z),
//     each with one rounding (fused), alignment 2.
void PlaceViewCentred(AlignedView* view, const Vector4& p);
void PlaceViewLeftAligned(AlignedView* view, const Vector4& p);
void PlaceViewRightAligned(AlignedView* view, const Vector4& p);
