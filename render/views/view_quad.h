// Quad emission of the views: what a drawn view records into the calling
// thread's command stream once its corners are computed (view_corners.h).
//
// EmitViewQuad (a ShaderMaterial, one colour) and EmitViewQuadCornerColours
// (a CornerColourMaterial, a colour per corner) set the blend and cull
// state through the render interface, then record: the named binding's
// pass begun by name (8), the pixel size (19, register 0), the colour (19,
// register 1), the shader binding as the vertex declaration (5), the four
// vertices as one quad (18) and the pass ended (9). The quad depth is
// 1 - corner 0's z x D, clamped to 0..1 (a NaN passes); the vertices go
// once around the rectangle: corners 0, 2, 3, 1. A binding that does not
// resolve ends the body before the first record; the blend words it set and
// a cull switch it cleared then stay.
//
// DrawBoundTextureQuad draws a textured view's bound texture: the texture
// on sampler 0 (34), the colour (19, register 1) and the quad with texture
// coordinates (18); nothing when the texture does not resolve.
//
// All run on the recording thread and take no lock; the handle refreshes
// write the views' resolved words.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class ShaderMaterial;
class CornerColourMaterial;
class TexturedView;

// Vertex sizes: x, y, z; x, y, z and a colour of four floats; x, y, z, u, v.
inline constexpr uint32_t kViewQuadStride = 12;
inline constexpr uint32_t kViewQuadCornerColourStride = 28;
inline constexpr uint32_t kBoundTextureQuadStride = 20;

void EmitViewQuad(ShaderMaterial* view, const Vector4 corners[4], const int32_t colour[4]);
void EmitViewQuadCornerColours(CornerColourMaterial* view, const Vector4 corners[4], const int32_t colour[4]);
void DrawBoundTextureQuad(TexturedView* view, const Vector4 corners[4], const int32_t colour[4]);
