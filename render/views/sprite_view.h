// The sprite view: the textured material through which an image list draws
// its pictures and nine-slice pieces. Its width and
// height are the view's size x and y, its normalised rectangle the two
// texture coordinate pairs. The three position operations place the view
// centred (A), by its right edge (B) or by its left edge (C); Draw runs the
// textured pass job.
#pragma once

#include "engine/math/math_types.h"
#include "render/render_passes.h"
#include "render/views/material.h"
#include "render/views/view_object.h"

class SpriteView : public TexturedMaterial {
 public:
  virtual void Draw() { RunRenderPassJobB(this); }
  virtual void SetPositionA(const Vector4* point) { PlaceViewCentred(this, *point); }
  virtual void SetPositionB(const Vector4* point) { PlaceViewRightAligned(this, *point); }
  virtual void SetPositionC(const Vector4* point) { PlaceViewLeftAligned(this, *point); }
};

// The view through which colour quads are drawn: a shader material with
// the same three position operations. Drawn with RunRenderPassJobA.
class ColourQuadView : public ShaderMaterial {
 public:
  virtual void SetPositionA(const Vector4* point) { PlaceViewCentred(this, *point); }
  virtual void SetPositionB(const Vector4* point) { PlaceViewRightAligned(this, *point); }
  virtual void SetPositionC(const Vector4* point) { PlaceViewLeftAligned(this, *point); }
};
