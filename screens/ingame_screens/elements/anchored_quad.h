// The anchored quad (`AnchoredQuad`): the coloured, textured rectangle of
// the in-game screens, a 2D material item (the textured material of the
// render layer) that knows its half-extent, its scale and one of three
// anchor modes, keeps the two opposite corners of its rectangle up to date,
// can shift each of its four drawn corners by a fixed offset and draws
// itself as one quad in its colour.
//
// Fields of the base it uses: the position (x, y, z, w; the centre in every
// anchor mode), the scale, the colour (128 each at construction; alpha 0
// draws nothing), the world matrix (its last row the position), the parent
// item, the layer (`depth`: position z truncated), the texture rectangle
// (`firstUv`, `secondUv`: u0, v0, u1, v1) and the rectangle's corners
// (`boxMin`, `boxMax`). The half-extent is its own field: the texture set-up
// (SetUpQuadView) makes it half the texture's image size.
//
// Placement (p a point, S the half-extent query's answer, s = S x scale, c
// the corner factor):
//   PlaceCentred(p)          mode 0: position p, corners p - s .. p + s;
//   PlaceFromNearCorner(p)   mode 1: position p + s, corners p .. p + c s;
//   PlaceFromFarCorner(p)    mode 2: position (p.x - s.x, p.y + s.y, p.z),
//                            corners (p.x - c s.x, p.y) .. (p.x, p.y + c s.y);
//   PlaceFromFarCornerKeepY, PlaceRowFromNearCorner: partial forms that keep
//                            the mode (and position y);
//   RefreshCorners           the corners again from the stored position.
// Each full placement ends by copying the position into the world matrix's
// last row and the layer from z.
//
// The draw builds the four corners around the position from the scaled
// half-extent (the corner fields do not take part), adds the corner
// offsets when switched on, transforms them (the item's own scale, its
// world matrix, the parent's, the current display mode) and emits one quad
// through the blur filter pass in the item's colour.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"
#include "render/views/material.h"
#include "screens/ingame_screens/elements/layout_points.h"

class AnchoredQuad : public TexturedMaterial {
 public:
  // The textured material, then ConstructAnchoredQuad.
  AnchoredQuad();
  // DestroyAnchoredQuad.
  ~AnchoredQuad() override;

  // The half-extent query: the half-extent as it is.
  virtual Vector4 GetHalfExtent() const;
  // (K0 x half-extent x, K1 x y, K2 x z, unit): the weighted form.
  Vector4 GetHalfExtentTimesWeights() const;
  virtual void PlaceCentred(const Vector4& p);
  virtual void PlaceFromNearCorner(const Vector4& p);
  virtual void PlaceFromFarCorner(const Vector4& p);
  virtual void PlaceFromFarCornerKeepY(const Vector4& p);
  virtual void PlaceRowFromNearCorner(const Vector4& p);
  void PlaceCentredXyz(float x, float y, float z);
  void PlaceFromNearCornerXyz(float x, float y, float z);
  void PlaceFromFarCornerXyz(float x, float y, float z);
  virtual void RefreshCorners();
  // Four vertices transformed in place: the item's scale about its origin,
  // then its world matrix (and its parent's), then the display mode.
  virtual void TransformCorners(Vector4 corners[4]) const;
  virtual void SetColourRgbFrom(const int32_t* rgb);
  virtual void SetColourRgbaFrom(const int32_t* rgba);
  // DrawQuad; DrawItemA and DrawItemB are the two draw operations the
  // screens call (both draw the quad).
  virtual void DrawQuad();
  void DrawItemA() { DrawQuad(); }
  void DrawItemB() { DrawQuad(); }

  Vector4 halfExtent{0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t anchorMode = 0;  // 0 centred, 1 from the near corner, 2 from the far corner
  uint32_t refreshFlag = 1;
  uint32_t attachmentWord = 0;
  uint32_t cornerOffsetFlag = 0;
  Vector4 cornerOffsets[4];

  // Names of older code: the colour setters and the two draws.
  void SetColour(const int32_t* rgba) { SetColourRgbaFrom(rgba); }
  void SetTint(const int32_t* rgb) { SetColourRgbFrom(rgb); }
  void SetAlpha(int32_t alpha) { colour[3] = alpha; }
  void Draw() { DrawQuad(); }
  void DrawVariant() { DrawQuad(); }
};

// The constructor's set-up on the built material: anchor mode 0, refresh
// flag 1, attachment word 0, corner-offset flag 0, colour 128 each, the
// corner-offset table copied, half-extent zero. Answers the item.
AnchoredQuad* ConstructAnchoredQuad(AnchoredQuad* item);
// The destructor's body, which the destructor runs: the quad holds nothing
// of its own to release; the material item's destructor follows it.
void DestroyAnchoredQuad(AnchoredQuad* item);
// The deleting destructor: bit 0 of flags frees the item. Answers it.
AnchoredQuad* DeleteAnchoredQuad(AnchoredQuad* item, uint32_t flags);

// Red, green and blue (alpha kept), as three words (also called
// SetColourRgb).
void SetColourRgb(AnchoredQuad* item, int32_t r, int32_t g, int32_t b);
// The integer alpha of the material item.
inline void SetItemAlpha(AnchoredQuad* item, int32_t alpha) { item->colour[3] = alpha; }

// The texture set-up of a quad: the view key stored and the texture
// rectangle's far corner from the texture (ScreenViewSetup); when the key
// resolves, the half-extent becomes half the texture's image size.
void SetUpQuadView(AnchoredQuad* item, HandleRef key);

// A point as a vector (z, w as the point has them).
inline Vector4 PointVector(const LayoutPoint& p) { return Vector4{p.x, p.y, p.z, p.w}; }
