// Values of the view and material layer that live in the game's constant
// data, chosen once here; tests read them from this header.
#pragma once

#include <cstdint>

#include "engine/math/math_data.h"
#include "sdk/d3d/d3d_types.h"

// The identity's one and zero (kMatrixOne, kMatrixZero) are the neutral
// scale, the w of positions and most float defaults of the views.

// P: the default pivot, the factor of the box centre and the first extent
// factor. A half: a view drawn around its pivot is centred on its origin,
// and an extent is half the scaled size.
inline constexpr float kViewPivot = 0.5f;
// Y and Z: the second and third extent factors, halves like P.
inline constexpr float kViewExtentY = 0.5f;
inline constexpr float kViewExtentZ = 0.5f;
// S: the span factor of the placement routines (two extents make the whole
// size) and the numerator of the pixel size of the quad emission (two
// clip-space units span the display).
inline constexpr float kViewSpan = 2.0f;
// Q: colour integers 0..255 to the 0..1 of a shader constant.
inline constexpr float kViewColourScale = 1.0f / 255.0f;
// D: the depth scale of the quads: integer depths 0..1024 map to the whole
// depth range (depth 0 nearest the viewer at 1.0).
inline constexpr float kViewDepthScale = 1.0f / 1024.0f;

// The techniques that the two quad bodies begin on their material's named
// binding (record 1): the plain and the corner-coloured quad.
inline constexpr char kViewQuadTechnique[] = "viewquad";
inline constexpr char kViewQuadCornerColourTechnique[] = "cornercolourquad";
// The technique a textured material begins for a run of bound-texture quads
// (TexturedMaterial::BeginDraw).
inline constexpr char kTexturedQuadTechnique[] = "texturedquad";

// The two binding names of the materials' named binding: the coloured
// quads (ShaderMaterial, CornerColourMaterial) and the textured ones (the
// four others). Looked up without regard to case.
inline constexpr char kMaterialBindingNameA[16] = "ViewQuad";
inline constexpr char kMaterialBindingNameB[16] = "TexturedQuad";

// The material shader list: the vertex declarations of the materials'
// shader binding, created by CreateMaterialShaders and found again by the
// address of their element array (the library matches declarations by
// identity, never by contents). Element type codes and usages are the
// graphics library's: float2 1, float3 2, float4 3; position 0, texture
// coordinate 5, colour 10.
namespace view_decl {
inline constexpr uint32_t kFloat2 = 1;
inline constexpr uint32_t kFloat3 = 2;
inline constexpr uint32_t kFloat4 = 3;
inline constexpr uint8_t kPosition = 0;
inline constexpr uint8_t kTexCoord = 5;
inline constexpr uint8_t kColour = 10;
inline constexpr d3d::VertexElement kEnd{d3d::kEndStream, 0, 0, 0, 0, 0, 0};
}  // namespace view_decl

// x, y, z: the plain quad (ShaderMaterial).
inline constexpr d3d::VertexElement kShaderMaterialDecl[] = {
    {0, 0, view_decl::kFloat3, 0, view_decl::kPosition, 0, 0}, view_decl::kEnd};
// x, y, z and a colour of four floats (CornerColourMaterial).
inline constexpr d3d::VertexElement kCornerColourMaterialDecl[] = {
    {0, 0, view_decl::kFloat3, 0, view_decl::kPosition, 0, 0},
    {0, 12, view_decl::kFloat4, 0, view_decl::kColour, 0, 0},
    view_decl::kEnd};
// x, y, z, u, v (TexturedMaterial).
inline constexpr d3d::VertexElement kTexturedMaterialDecl[] = {
    {0, 0, view_decl::kFloat3, 0, view_decl::kPosition, 0, 0},
    {0, 12, view_decl::kFloat2, 0, view_decl::kTexCoord, 0, 0},
    view_decl::kEnd};
// x, y, z, colour, u, v (CornerColourTexturedMaterial).
inline constexpr d3d::VertexElement kCornerColourTexturedMaterialDecl[] = {
    {0, 0, view_decl::kFloat3, 0, view_decl::kPosition, 0, 0},
    {0, 12, view_decl::kFloat4, 0, view_decl::kColour, 0, 0},
    {0, 28, view_decl::kFloat2, 0, view_decl::kTexCoord, 0, 0},
    view_decl::kEnd};
// x, y, z, u, v (FiveSlotMaterial and SixSlotMaterial): their passes draw
// 20-byte vertices, every texture at the quad's one coordinate pair, so a
// further pair would be read from the next vertex.
inline constexpr d3d::VertexElement kFiveSlotMaterialDecl[] = {
    {0, 0, view_decl::kFloat3, 0, view_decl::kPosition, 0, 0},
    {0, 12, view_decl::kFloat2, 0, view_decl::kTexCoord, 0, 0},
    view_decl::kEnd};
inline constexpr d3d::VertexElement kSixSlotMaterialDecl[] = {
    {0, 0, view_decl::kFloat3, 0, view_decl::kPosition, 0, 0},
    {0, 12, view_decl::kFloat2, 0, view_decl::kTexCoord, 0, 0},
    view_decl::kEnd};
// A transformed position of four floats: the seventh entry, which no
// material constructor uses.
inline constexpr d3d::VertexElement kScreenPositionDecl[] = {
    {0, 0, view_decl::kFloat4, 0, view_decl::kPosition, 0, 0}, view_decl::kEnd};

inline constexpr uint32_t kMaterialShaderCount = 7;
inline constexpr const d3d::VertexElement* kMaterialShaderNames[kMaterialShaderCount] = {
    kShaderMaterialDecl,   kCornerColourMaterialDecl,
    kTexturedMaterialDecl, kCornerColourTexturedMaterialDecl,
    kFiveSlotMaterialDecl, kSixSlotMaterialDecl,
    kScreenPositionDecl,
};

// The focus view camera's values: the neutral value and the point weight,
// where it stands without a current view (four hundred units behind the
// origin, looking at it), its field of view (the cameras' sixty degrees),
// the depth range it starts from and the margin it widens it by.
namespace views_data {
inline constexpr float kFocusNeutral = 0.0f;
inline constexpr float kFocusPointWeight = 1.0f;
inline constexpr float kFocusDefaultDistance = -400.0f;
inline constexpr float kFocusFieldOfView = 1.0471976f;
inline constexpr float kFocusDefaultNear = 10.0f;
inline constexpr float kFocusDefaultFar = 5000.0f;
inline constexpr float kFocusDepthMargin = 50.0f;
}  // namespace views_data
