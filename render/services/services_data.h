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
#include "render/scene/named_spaced_set.h"
#include "sdk/d3d/d3d_types.h"

// --- Post-effect stage.
// The depth of the scaled screen quads drawn with a stage as their source:
// the near plane.
inline constexpr float kPostEffectQuadDepth = 0.0f;
// Clear flags of every target, depth and stencil.
inline constexpr uint32_t kClearAllTargets = 0x3F;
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

// The match scene's stage: its frame part runs with the scene's rendering
// services; its job after every drawing group of the scene (the effect
// sets' 38 and 39 among them) and before the render mode service's job
// ends the frame surfaces (43), so its effects see the whole 3D frame and
// the in-game screens draw over them; it lives on the general heap, which
// outlasts the match's.
inline constexpr int32_t kScenePostEffectFrameGroup = 22;
inline constexpr int32_t kScenePostEffectJobGroup = 42;
inline constexpr uint32_t kScenePostEffectHeap = 0;
// The render thread's frame calls a released stage waits through: the
// first may run before the replay of the last frame that names it, the
// second runs after that replay.
inline constexpr uint32_t kScenePostEffectRetireFrames = 2;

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

// --- The off-screen view pass service (the shadow maps) and its warp.
// The unit, zero and half constants; the unit is also the clear depth.
inline constexpr float kShadowUnit = 1.0f;
inline constexpr float kShadowZero = 0.0f;
inline constexpr float kShadowHalf = 0.5f;
// The light's offset from its focus point, in the light's view (which
// looks down its z axis): 2000 units back, so the focus lies at the middle
// of the light's depth range (the offset's length, less and plus 500).
inline constexpr float kLightOffsetZ = -2000.0f;
// The light's two angles: 60 degrees down, 30 degrees round.
inline constexpr float kLightAngleA = 1.0471976f;
inline constexpr float kLightAngleB = 0.5235988f;
// The camera's field of view and the light projection's angle: 60 degrees.
inline constexpr float kShadowProjectionAngle = 1.0471976f;
inline constexpr float kShadowPublishValue = 0.0005f;  // the passes' depth bias
inline constexpr float kShadowPassThreadValue = 1.0f;  // the pass level
inline constexpr float kShadowFarDistance = 3000.0f;
inline constexpr float kShadowNearDistance = 10.0f;  // also the side factor
inline constexpr float kShadowFocusFraction = 0.3f;
inline constexpr float kShadowFocusRatio = 0.8f;  // the focus rule's xi
inline constexpr uint32_t kShadowTargetSize = 1024;
inline constexpr int32_t kShadowFarOffset = 500;
inline constexpr int32_t kShadowNearOffset = -500;
// The row factor: the projection's second row scale and the searches' floor.
inline constexpr float kShadowRowFactor = 1.0f;
inline constexpr float kShadowSearchFloor = 0.0f;
// The trapezoid's factors: the frustum's width over its height, the axis
// points' depths in units of the near and far distances, the stretch of
// the axis and side points, and the centring of the square's y.
inline constexpr float kShadowWidthFactor = 1.7777778f;
inline constexpr float kShadowNearAxisFactor = 1.0f;
inline constexpr float kShadowFarAxisFactor = 1.0f;
inline constexpr float kShadowStretch = 1.0f;
inline constexpr float kShadowCentring = -0.5f;
// The diagram's marker half-size and axis end.
inline constexpr float kShadowMarkerHalf = 0.02f;
inline constexpr float kShadowAxisEnd = 1.0f;
// Formats and frame memory of the target sets.
inline constexpr uint32_t kFormatFloat32 = 0x2DA2ABA4;
inline constexpr uint32_t kFormatArgb8 = 0x18280186;
inline constexpr uint32_t kFormatD24S8 = 0x2D200196;
inline constexpr uint32_t kDiagramDepthBase = 832;
// The job groups the passes re-run.
inline constexpr int32_t kShadowGroupsA[4] = {3, 22, 23, 24};
inline constexpr int32_t kShadowGroupsCharactersFirst = 13;
inline constexpr int32_t kShadowGroupsCharactersLast = 19;
inline constexpr int32_t kShadowGroupStage = 25;
inline constexpr int32_t kShadowGroupOverlay = 34;
inline constexpr int32_t kRenderServiceFrameGroup = 22;
inline constexpr int32_t kRenderServiceJobGroup = 0;

// --- The screen effect service (the fighters' glare and afterimage).
// The parameter constants: the draw constants' default (first), the second
// draw constant, the afterimage factor (third: a quarter, so a trail fades
// within a few frames), the tail value (fourth).
inline constexpr float kEffectParamA = 1.0f;
inline constexpr float kEffectParamB = 0.0f;
inline constexpr float kEffectParamC = 0.25f;
inline constexpr float kEffectParamD = 1.0f;
// The copy-out depth and the quad's origin and inset (half a texel).
inline constexpr float kEffectCopyDepth = 1.0f;
inline constexpr float kQuadOrigin = 0.0f;
inline constexpr float kBlend = 0.5f;
// Shader names of the service (16 characters at most): the effect of the
// star, composite and quarter programs and the merge's effect.
inline constexpr const char* kEffectShaderA = "fx_glare";
inline constexpr const char* kEffectShaderB = "fx_merge";
// The quad's shader resource is its vertex declaration (x, y, z, w, then
// u, v: 24 bytes), the one the post-effect stage's screen quads use.
inline constexpr const d3d::VertexElement* kEffectQuadDeclaration = kPostEffectResourceA;
inline constexpr const char* kCompositeProgramName = "composite";
inline constexpr const char* kQuarterProgramName = "quarter";
inline constexpr const char* kStarProgramNameA = "star_a";
inline constexpr const char* kStarProgramNameB = "star_b";
inline constexpr const char* kMergeProgramName = "merge";
// The star glare's constants: the white the colour table blends towards
// (a little below full, so a glare does not burn to white), the three rows'
// blend step (a third: row 3 is the white itself), the attenuation's terms
// (the scale is one at the eighth-size targets of a 1280 x 720 display,
// 160 + 90 texels), the reach's growth per pass (the eight samples of a
// pass cover eight steps of the last) and the offset beyond which a sample
// would fall off the image.
inline constexpr float kWhiteLevel = 0.6f;
inline constexpr float kRatioStep = 1.0f / 3.0f;
inline constexpr double kAttenuationBase = std::numbers::pi / 8.0;
inline constexpr float kAttenuationOffset = 0.1f;
inline constexpr float kAttenuationScale = 250.0f;
inline constexpr float kAttenuationFactor = 1.2f;
inline constexpr float kPassGrowth = 8.0f;
inline constexpr float kOffsetLimit = 0.9f;
// The glare's star lines: the definition's ranges (five lines, three
// passes each at most).
inline constexpr uint32_t kStarLineLimit = 5;
inline constexpr int32_t kStarPassLimit = 3;
// The fixed glare description the service configures its definition from:
// a diagonal cross of four streaks of one pass each (its eight samples one
// eighth-size texel apart: a halo some sixty pixels round the fighter;
// each further pass stretches a streak eightfold, across the whole frame),
// a gentle fall-off, the plain star program. The streaks' inclinations are
// the set's spaced values and the sample colours its fixed table, so the
// description holds neither.
inline constexpr char kGlareName[] = "cross";
inline constexpr uint32_t kGlareStarLines = 4;
inline constexpr int32_t kGlarePasses = 1;
inline constexpr float kGlareSampleLength = 1.0f;
inline constexpr float kGlareAttenuation = 0.9f;
inline constexpr float kGlareInclination = std::numbers::pi_v<float> / 4.0f;
inline constexpr uint32_t kGlareWord = 0;
inline constexpr uint32_t kGlareAltProgram = 0;
// The fill's ignored float.
inline constexpr float kGlareUnread = 0.0f;
inline constexpr NamedSpacedSetDesc kFixedGlareDescription = {
    kGlareName,         kGlareStarLines,   uint32_t(kGlarePasses),
    kGlareSampleLength, kGlareAttenuation, kGlareUnread,
    kGlareInclination,  kGlareWord,        kGlareAltProgram,
};

// --- The stage tables read from markup: the stage light table and the
// stage's name table. Their element names, count attributes and the end
// tags' names (the record element's name itself).
inline constexpr const char* kStageLightRootName = "lights";
inline constexpr const char* kStageLightCountName = "count";
inline constexpr const char* kStageLightFieldNames[6] = {"key",     "apply",   "follow",
                                                         "angle_a", "angle_b", "level"};
inline constexpr uint32_t kStageLightFieldWords[6] = {0, 1, 2, 3, 6, 9};
inline constexpr const char* kNameTableRootName = "names";
inline constexpr const char* kNameTableCountName = "count";
inline constexpr const char* kNameTableNameField = "name";
inline constexpr const char* kNameTableValueField = "value";
// The angles are written in thousandths of a radian, the level in
// thousandths.
inline constexpr float kStageAngleScale = 0.001f;
inline constexpr float kStageLevelScale = 0.001f;
inline constexpr uint16_t kStageLightEntryKey = 0;
// The game data's stage light pack, read whole at boot (a path in the game
// data folder, chosen beside the game data tables' files).
inline constexpr char kStageLightFile[] = "data/stage_lights.pac";

// --- The renderer's start-up pack (from the boot file).
// The boot pack's two entries the renderer takes at start-up: the first is
// extracted into a block of its own, of the second only the unpacked size
// is kept. Keys chosen beside the resource table's entry (6005).
inline constexpr uint16_t kRendererPackFirstEntryKey = 6001;
inline constexpr uint16_t kRendererPackSecondEntryKey = 6002;
