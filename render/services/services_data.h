// Values of the render services (the post-effect stage, the screen-space
// quads, the render task sync, the reserved names, the shader resource
// service, the render event set, the debug lines) that live in the game's
// constant data or are left to this port. Each is chosen once here; tests
// read them from this header.
#pragma once

#include <cstdint>
#include <numbers>

#include "engine/math/math_data.h"
#include "render/resources/render_target_set.h"
#include "sdk/d3d/d3d_types.h"

// --- Post-effect stage.
// The depth of the scaled screen quads drawn with a stage as their source:
// the near plane.
inline constexpr float kPostEffectQuadDepth = 0.0f;
// The two graphics resources the stage binds, found by their vertex
// element arrays: A, the quad vertex of the screen-space quads (position
// x, y, z, w and texture coordinates u, v: 24 bytes); B, the same with a
// colour, for the effects that tint.
inline constexpr uint32_t kDeclTypeFloat4 = 0x1A23A6;
inline constexpr uint32_t kDeclTypeFloat2 = 0x2C83A5;
inline constexpr uint32_t kDeclTypeColour = 0x182886;
inline constexpr uint8_t kDeclUsagePosition = 0;
inline constexpr uint8_t kDeclUsageTexCoord = 5;
inline constexpr uint8_t kDeclUsageColour = 10;
inline constexpr d3d::VertexElement kPostEffectResourceA[] = {
    {0, 0, kDeclTypeFloat4, 0, kDeclUsagePosition, 0, 0},
    {0, 16, kDeclTypeFloat2, 0, kDeclUsageTexCoord, 0, 0},
    {d3d::kEndStream, 0, 0, 0, 0, 0, 0},
};
inline constexpr d3d::VertexElement kPostEffectResourceB[] = {
    {0, 0, kDeclTypeFloat4, 0, kDeclUsagePosition, 0, 0},
    {0, 16, kDeclTypeFloat2, 0, kDeclUsageTexCoord, 0, 0},
    {0, 24, kDeclTypeColour, 0, kDeclUsageColour, 0, 0},
    {d3d::kEndStream, 0, 0, 0, 0, 0, 0},
};
// The stage's shader parameter: the effect of the two-texture copy pass.
inline constexpr char kPostEffectParameterName[] = "postcopy";
// The copy pass's technique and its pass (begun with its parameters committed).
inline constexpr char kCopyPassTechnique[] = "copy2";
inline constexpr uint32_t kCopyPassIndex = 0;
inline constexpr uint32_t kCopyPassCommit = 1;
// Its quad covers the viewport: texture coordinates from 0 to 1.
inline constexpr float kCopyPassUvLow = 0.0f;
inline constexpr float kCopyPassUvHigh = 1.0f;
// The renderer's texture set's textures A and B (B goes to stage 0, A to
// stage 1): the frame's full-size colour and its first quarter-size copy.
inline constexpr HandleRef RenderTargetSet::*kCopyPassTextureA = &RenderTargetSet::fullColour;
inline constexpr HandleRef RenderTargetSet::*kCopyPassTextureB = &RenderTargetSet::quarterColourA;
// Texture address mode (clamp) and filter (linear) of both copy stages.
inline constexpr uint32_t kCopyPassAddressMode = 2;
inline constexpr uint32_t kCopyPassFilter = 1;

// --- The animated-phase effect (index 8 of the stage's list).
inline constexpr char kAnimatedPhaseParameterName[] = "composite";
// Initial phases; the steps A and B per second of 60 frames; the period P
// (one turn); the initial threshold Q (one second).
inline constexpr float kAnimatedPhaseInitial = 0.0f;
inline constexpr float kAnimatedPhaseStepA = 1.0f / 60.0f;
inline constexpr float kAnimatedPhaseStepB = 1.0f / 120.0f;
inline constexpr float kAnimatedPhasePeriod = 2.0f * std::numbers::pi_v<float>;
inline constexpr float kAnimatedPhaseThresholdInitial = 1.0f;

// --- Screen-space quads.
// The half-pixel shift of the corners, the z and w of every corner, and the
// near edge of the scaled quads.
inline constexpr float kScreenQuadHalfPixel = 0.5f;
inline constexpr float kScreenQuadDepthW = 1.0f;
inline constexpr float kScaledQuadNearEdge = -0.5f;
// Render state 40: the depth test the scaled quads switch off.
inline constexpr uint32_t kScaledQuadDepthState = 40;

// --- Reserved names: three texture names the passes bind specially.
inline constexpr const char* kReservedNames[3] = {"shadow", "envmap", "capture"};

// --- Render task sync: the capture texture.
inline constexpr uint32_t kCaptureTextureLevels = 1;
inline constexpr uint32_t kCaptureTextureUsage = 1;
inline constexpr uint32_t kCaptureTextureFormat = 0x18280186;
inline constexpr uint32_t kCaptureTexturePool = 0;
inline constexpr uint32_t kCaptureTextureId = 0;
// The sync callback's wait step, in milliseconds.
inline constexpr uint32_t kRenderTaskSyncSleepMs = 1;

// The shader resource service: the shader resources' handle pool (on the
// heap current at construction, no growth step: it grows by the handle
// arrays' own step) and the name table of 128 entries.
inline constexpr uint32_t kShaderResourcePoolCapacity = 40;
inline constexpr uint32_t kShaderResourcePoolGrowth = 0;
inline constexpr uint32_t kShaderResourceTableEntries = 128;

// The render event set: eight kernel handles, closed in this order (indices
// from 0) at the video shutdown.
inline constexpr uint32_t kRenderEventSetHandles = 8;
inline constexpr uint32_t kRenderEventSetCloseOrder[kRenderEventSetHandles] = {3, 0, 4, 1, 5, 2, 6, 7};

// The debug lines: the line effect and its pass are the game's plain line
// effect; the line shader is the declaration of the line vertices (x, y, z,
// w), found by its element array like every declaration of the library.
inline constexpr char kLineEffectName[16] = "debugline";
inline constexpr char kLinePassName[16] = "line";
// Vertex-shader constant registers of the line drawing: the transposed
// transformation (four registers) and the colour.
inline constexpr uint32_t kLineMatrixRegister = 220;
inline constexpr uint32_t kLineColourRegister = 224;
// Points gathered per strip before it is written as one record.
inline constexpr uint32_t kLineScratchPoints = 32;
// Colour bytes 0..255 to the shader's 0..1.
inline constexpr float kLineColourScale = 1.0f / 255.0f;
// The depth of the debug screen rectangle: the nearest integer depth.
inline constexpr float kScreenRectDepth = 0.0f;

// --- Scene parameter tables (the six tables of the scene parameter file).
// The scale of table 1's distance words (its rows hold hundredths): 1/100.
inline constexpr float kRowScaleA = 0.01f;
// The scale of tables 0, 2, 3 and 4 (thousandths): 1/1000.
inline constexpr float kRowScaleB = 0.001f;
// The last value of table 4 and the smallest actor-spread range the view
// update blends over.
inline constexpr float kFineScale = 0.0001f;
// Three fixed view values the application writes into fields 29 to 31:
// the near, focus and far depths of the depth band before the first view
// update measures it.
inline constexpr float kViewFixedA = 0.0f;
inline constexpr float kViewFixedB = 0.5f;
inline constexpr float kViewFixedC = 1.0f;
// The key of the scene parameter file's pack in the game data.
inline constexpr uint32_t kSceneParamTableCount = 6;
inline constexpr int32_t kSceneIndexLimit = 100;
