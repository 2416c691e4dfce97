// Values of the stage display's drawing that live in the title's read-only
// data: the names of its graphics resource and shader parameters, its two
// vertex programs, the pass blocks of the point passes, the constant rows
// and the frame of the group records' projection. Each is chosen here
// once, with its reason; tests read them from this header.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

// Name 0 is the display's graphics resource, names 1..9 the shader
// parameters of the nine constant blocks (16 characters each, zero-padded):
// lighting, colour, fade and eye parameters of the crowd shader's table,
// which the stage figures share with the crowd.
inline constexpr int32_t kDisplayShaderParamNameCount = 10;
inline constexpr int32_t kDisplayShaderParamCount = 9;
inline constexpr char DisplayShaderParamNames[kDisplayShaderParamNameCount][16] = {
    "stgfigure",    "specularParams", "lightDirection", "rimParams",   "lightColour",
    "lightAmbient", "materialColour", "flashParams",    "pulseParams", "eyePosition"};
// The shader whose parameter table the figure data's parameter handle
// names (its object is this 16-byte name).
inline constexpr char kStageDisplayShaderName[16] = "crowd";

// The two vertex programs (found in the shader library by these element
// arrays): program 0 draws the far figures' quad (a position of four
// floats: 16 bytes), program 1 the skinned near meshes (position, normal
// and texture coordinates: 28 bytes, the mesh buffers' vertex size).
inline constexpr uint32_t kStageDeclFloat4 = 0x1A23A6;
inline constexpr uint32_t kStageDeclFloat3 = 0x2A23B9;
inline constexpr uint32_t kStageDeclFloat2 = 0x2C83A5;
inline constexpr d3d::VertexElement kFarPassProgramElements[] = {
    {0, 0, kStageDeclFloat4, 0, 0, 0, 0},
    {d3d::kEndStream, 0, 0, 0, 0, 0, 0},
};
inline constexpr d3d::VertexElement kNearPassProgramElements[] = {
    {0, 0, kStageDeclFloat3, 0, 0, 0, 0},
    {0, 12, kStageDeclFloat2, 0, 5, 0, 0},
    {0, 20, kStageDeclFloat2, 0, 3, 0, 0},
    {d3d::kEndStream, 0, 0, 0, 0, 0, 0},
};
inline constexpr uint32_t kFarQuadVertexSize = 16;
inline constexpr uint32_t kNearMeshVertexSize = 28;

// Shader registers of the draw run: the thread's matrix block (4 rows), the
// unit row written twice, and the three rows of each placed instance.
inline constexpr uint32_t kStageMatrixRegister = 54;
inline constexpr uint32_t kStageMatrixRows = 4;
inline constexpr uint32_t kStageUnitRegister = 190;
inline constexpr uint32_t kInstanceRegister = 74;
inline constexpr uint32_t kInstanceRows = 3;
// The instance draws: a triangle strip (6); the far quad's two triangles.
inline constexpr uint32_t kStripPrimitive = 6;
inline constexpr uint32_t kFarQuadPrimitives = 2;

// Render states of the draw run (cull on, blend mode 0, no blending or
// alpha test, alpha reference 192 with function 5, greater-or-equal) and
// of the point passes (blending and alpha test on).
inline constexpr uint32_t kDrawCullEnable = 1;
inline constexpr uint32_t kDrawBlendMode = 0;
inline constexpr uint32_t kDrawAlphaRef = 192;
inline constexpr uint32_t kDrawAlphaFunc = 5;
// Codes of the call records: the group's resource, the renderer array
// entry, the 'SPDS' map (sampler 13, clamp address, linear filter) and the
// named resource.
inline constexpr uint32_t kGroupResourceCode = 0;
inline constexpr uint32_t kArrayHandleCode = 2;
inline constexpr uint32_t kSpotMapCode = 13;
inline constexpr uint32_t kSpotMapSampler = 13;
inline constexpr uint32_t kSpotMapSamplerMode = 2;
inline constexpr uint32_t kNamedResourceCode = 16;

// Parameter 1's rows: the figure lighting constants (diffuse scale, wrap,
// specular power, fog start) as four rows; parameters 7 and 8 start with
// the two fade factors C_A and C_B.
inline constexpr int32_t kDisplayConstRows = 4;
inline constexpr Vector4 DISPLAY_CONST_BLOCK[kDisplayConstRows] = {{1.0f, 1.0f, 1.0f, 1.0f},
                                                                   {0.5f, 0.5f, 0.5f, 0.0f},
                                                                   {16.0f, 0.0f, 0.0f, 0.0f},
                                                                   {2000.0f, 8000.0f, 0.0f, 1.0f}};
inline constexpr float kFadeFactorA = 0.75f;
inline constexpr float kFadeFactorB = 0.25f;

// The pass blocks of the type-8 records: the effect (by its name in the
// shader library), its technique and pass. A is taken while the spot map is
// not drawn, B while it is. Both passes draw with the stage figures' own
// effect: its near technique takes the skinned meshes' positions, its far
// one the figure quad's, each placed by the instance rows and projected by
// the thread's matrix block.
inline constexpr char kStageFigureEffectName[16] = "stagefigures";
struct StagePassBlock {
  const char* effect;
  const char* technique;
  uint32_t pass;
};
inline constexpr StagePassBlock kNearPassBlockA{kStageFigureEffectName, "fignear", 0};
inline constexpr StagePassBlock kNearPassBlockB{kStageFigureEffectName, "fignear", 1};
inline constexpr StagePassBlock kFarPassBlockA{kStageFigureEffectName, "figfar", 0};
inline constexpr StagePassBlock kFarPassBlockB{kStageFigureEffectName, "figfar", 1};

// The group records' projection: A lifts the frame (y scale C_mirror,
// translation y = height x lift, z = depth offset), B scales it into the
// unit square (1 / (scale x width), 1 / (scale x height), depth scale).
// The frame is the far figures' 64 x 128 card at unit scale.
inline constexpr float kGroupFrameWidth = 64.0f;
inline constexpr float kGroupFrameHeight = 128.0f;
inline constexpr float kGroupFrameScale = 1.0f;
inline constexpr float kGroupLiftFactor = 0.5f;
inline constexpr float kGroupDepthOffset = 0.0f;
inline constexpr float kGroupDepthScale = 1.0f;
// The boot registry's draw material of the stage figures: its index is the
// display's list cookie, applied before the constants (id 20 follows the
// ring's and ropes' ids in the registry).
inline constexpr uint32_t kStageDisplayMaterialId = 20;
// The pair words of a fresh group record.
inline constexpr uint32_t kGroupPairInitial = 64;
