// Values of the render passes that live in the game's constant data: float
// constants, names, technique names, the passes' own shader programs and
// the vertex-declaration tables of the model render node. Each is chosen
// once here with its reason; tests read them from this header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "engine/math/math_data.h"
#include "render/views/views_data.h"
#include "sdk/d3d/d3d_types.h"

// --- Limits of the data the passes accept.

// Bones per batch the stack palettes of the batch passes hold (three
// registers a bone); a larger count is cut to it.
inline constexpr int32_t kMaxPaletteBones = 20;
// Bones the skinned batch draw of a render node holds (252 registers).
inline constexpr int32_t kMaxSkinnedBatchBones = 84;
// Variant payloads (vertex declarations) of a render node: five base and
// five morph variants.
inline constexpr uint32_t kVariantHandleCount = 10;
inline constexpr uint32_t kVariantUpperOffset = 5;
// Shared parameter entries of a render node (positions 106 to 155).
inline constexpr uint32_t kParameterEntryCount = 50;
inline constexpr uint32_t kFirstParameterPosition = 106;
// The material bytes a render node keeps, one per material index (0..51,
// 100..151).
inline constexpr int32_t kRenderNodeMaterialBytes = 152;
// Strip indices of one batch: the index count is kept in 16 bits.
inline constexpr uint32_t kMaxBatchIndices = 0xFFFF;
// The restart index between two strips of a batch's index buffer.
inline constexpr uint16_t kStripRestartIndex = 0xFFFF;
// A value record's value data follows five leading words.
inline constexpr uint32_t kValueRecordDataOffset = 20;

// --- The unit, second and third float constants of the node set-up.
inline constexpr float kNodeUnitFloat = kMatrixOne;  // the default scale, the start of phases and steps
// A batch's phase starts at zero ...
inline constexpr float kBatchPhaseStart = 0.0f;
// ... and, once its material resolves, wraps at one: a phase is a fraction
// of a cycle.
inline constexpr float kBatchPhasePeriod = 1.0f;
// The fill of a widened scalar and of the variant flag vectors: the
// identity's off-diagonal value.
inline constexpr float kParameterFill = kMatrixZero;

// --- Vertex formats of the model render node.

// The format words of the skinned formats: no blend data, then one to four
// influences (the blend bits 0x6, 0x8, 0xA, 0xC); the set-up adds 0x1050
// and 0x100.
inline constexpr uint32_t kFormatWordTable[5] = {0x0, 0x6, 0x8, 0xA, 0xC};
inline constexpr uint32_t kUnskinnedFormatWord = 0x52;
inline constexpr uint32_t kSkinnedFormatBits = 0x1050;
inline constexpr uint32_t kTexCoordPairBit = 0x100;
// Stream stride of a morph target: one 12-byte MorphDelta per vertex.
inline constexpr uint32_t kMorphDeltaBytes = 12;
// A model vertex of the model data: position, normal, one further word.
inline constexpr uint32_t kModelVertexBytes = 28;

// Element type codes of our vertex declarations (the graphics library's).
namespace pass_decl {
inline constexpr uint32_t kFloat4 = view_decl::kFloat4;
inline constexpr uint32_t kFourUnsignedBytes = 0x1A;  // the index bytes
inline constexpr uint32_t kDec3N = 0x2A;              // the packed normal word
inline constexpr uint32_t kColour = 0x86;             // the seventh vertex word
inline constexpr uint32_t kHalf2 = 0x2C;              // two half floats
inline constexpr uint32_t kHalf4 = 0x60;              // four half floats (morph position)
inline constexpr uint8_t kBlendWeight = 1;
inline constexpr uint8_t kBlendIndices = 2;
inline constexpr uint8_t kNormal = 3;
}  // namespace pass_decl

// The base declarations: position, the blend data of 0 to 4 influences,
// the packed normal, the seventh word and one texture pair (the formats of
// kFormatWordTable; two to four influences share a layout, each format has
// its own array, since declarations are found by the array's identity). The
// morph declarations add one stream of half position deltas and packed
// normal deltas.
namespace pass_decl_tables {
using d3d::VertexElement;
using namespace pass_decl;
inline constexpr VertexElement kEnd = view_decl::kEnd;
// Blend elements of a format: none; the index bytes of one influence; the
// weights (three floats, the last weight implied) and index bytes of two
// to four.
constexpr size_t BlendElementCount(uint32_t influences) {
  return influences == 0 ? 0 : influences == 1 ? 1 : 2;
}
constexpr size_t DeclarationLength(uint32_t influences, bool morph) {
  return 1 + BlendElementCount(influences) + 3 + (morph ? 2 : 0) + 1;
}
template <uint32_t kInfluences, bool kMorph>
constexpr auto MakeDeclaration() {
  std::array<VertexElement, DeclarationLength(kInfluences, kMorph)> d{};
  size_t n = 0;
  d[n++] = {0, 0, kFloat4, 0, view_decl::kPosition, 0, 0};
  uint16_t at = 16;
  if (kInfluences >= 2) {
    d[n++] = {0, at, kFloat4, 0, kBlendWeight, 0, 0};
    at += 12;
  }
  if (kInfluences >= 1) {
    d[n++] = {0, at, kFourUnsignedBytes, 0, kBlendIndices, 0, 0};
    at += 4;
  }
  d[n++] = {0, at, kDec3N, 0, kNormal, 0, 0};
  d[n++] = {0, uint16_t(at + 4), kColour, 0, view_decl::kColour, 0, 0};
  d[n++] = {0, uint16_t(at + 8), kHalf2, 0, view_decl::kTexCoord, 0, 0};
  if (kMorph) {
    d[n++] = {1, 0, kHalf4, 0, view_decl::kPosition, 1, 0};
    d[n++] = {1, 8, kDec3N, 0, kNormal, 1, 0};
  }
  d[n] = kEnd;
  return d;
}
inline constexpr auto kBase0 = MakeDeclaration<0, false>();
inline constexpr auto kBase1 = MakeDeclaration<1, false>();
inline constexpr auto kBase2 = MakeDeclaration<2, false>();
inline constexpr auto kBase3 = MakeDeclaration<3, false>();
inline constexpr auto kBase4 = MakeDeclaration<4, false>();
inline constexpr auto kMorph0 = MakeDeclaration<0, true>();
inline constexpr auto kMorph1 = MakeDeclaration<1, true>();
inline constexpr auto kMorph2 = MakeDeclaration<2, true>();
inline constexpr auto kMorph3 = MakeDeclaration<3, true>();
inline constexpr auto kMorph4 = MakeDeclaration<4, true>();
}  // namespace pass_decl_tables

// ShaderRecordA and ShaderRecordB: the base and morph declaration of each
// format, matched by the identity of the element array.
inline constexpr const d3d::VertexElement* kShaderRecordA[5] = {
    pass_decl_tables::kBase0.data(), pass_decl_tables::kBase1.data(), pass_decl_tables::kBase2.data(),
    pass_decl_tables::kBase3.data(), pass_decl_tables::kBase4.data()};
inline constexpr const d3d::VertexElement* kShaderRecordB[5] = {
    pass_decl_tables::kMorph0.data(), pass_decl_tables::kMorph1.data(), pass_decl_tables::kMorph2.data(),
    pass_decl_tables::kMorph3.data(), pass_decl_tables::kMorph4.data()};
// Entry k of the variant handles takes pair kShaderOrderTable[k]: variant
// code k draws with the declaration of format k.
inline constexpr uint32_t kShaderOrderTable[5] = {0, 1, 2, 3, 4};

// --- Names of the node set-up (16-byte keys, at most 15 characters).

// The material whose shader table names the fifty shared parameters: one
// of the renderer's shader names, so that its own table serves them.
inline constexpr char kSharedMaterialName[] = "fighterskin";
// The shared parameter names by position 106 + n; "" leaves a position
// unbound. Each is a parameter of the shared material's tables.
inline constexpr const char* kSharedParameterNames[kParameterEntryCount] = {
    "lightColour",     // 106 state block B
    "lightDirection",  // 107 state block A
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "viewMatrix",     // 117 the view's second matrix
    "worldViewProj",  // 118 the thread's matrix block
    "texMatrix0",     // 119 settings block A
    "shadowMatrix",   // 120 the render settings matrix
    "texMatrix1",     // 121 block A x T
    "eyePosition",    // 122 the view vector
    "",
    "shadowBias",    // 124 constant block
    "shadowScale",   // 125 constant block
    "boneMatrices",  // 126 bone palette, node matrix
    "timeParams",    // 127 thread float A
    "useSkinning",   // 128 variant flag 1
    "useFog",        // 129 variant flag 2
    "useLighting",   // 130 variant flag 3
    "useTexMatrix",  // 131 variant flag 4
    "",
    "",
    "",
    "",
    "",
    "shadowFade",   // 137 constant block
    "depthParams",  // 138 state vector C
    "fogRange",     // 139 state vector D
    "uvScroll",     // 140 float setting C
    "windParams",   // 141 float setting D, first shader float
    "waveParams",   // 142 float setting E, second shader float
    "texMatrix2",   // 143 settings block C
    "",
    "toneCurve",  // 145 the twelve sample offsets
    "",
    "",
    "",
    "",
    "",
    "",
    "materialAlpha",  // 152 batch float
    "alphaTest",      // 153 float setting
    "worldMatrix",    // 154 pass value A (the node matrix)
    "cameraRange",    // 155 constant block
};
// The six fixed names, looked up in this order into modelFixedHandle,
// programHandleA, programHandleC, programHandleB, skinnedHandle and
// fixedPassHandle.
inline constexpr const char* kFixedHandleNames[6] = {"modelfixed",    "modelprogramA", "modelprogramC",
                                                     "modelprogramB", "modelskinned",  "modelfixedpass"};
// Alias pairs of morphing materials: a material of two or more streams is
// drawn with the morph effect of its name.
struct MaterialAlias {
  const char* from;
  const char* to;
};
inline constexpr MaterialAlias kMaterialAliasTable[3] = {
    {"face", "facemorph"}, {"mouth", "mouthmorph"}, {"eyes", "eyesmorph"}};
// Variant suffixes of a material name, in lookup order.
inline constexpr char kMaterialSuffixLM[] = "LM";
inline constexpr char kMaterialSuffixCC[] = "CC";
inline constexpr char kMaterialSuffixC[] = "C";
inline constexpr char kMaterialSuffixHQ[] = "HQ";
// The parameter kind of a batch parameter record that stands for a texture
// the node binds itself (a kind-7 entry at slot 0 when the table lacks it).
inline constexpr uint16_t kTextureParameterRecordKind = 15;

// --- The batch passes.

// Parameter names the passes upload themselves; a batch's named parameter
// of one of these names is skipped by the full passes and is the only one
// the fixed-pass list uploads.
inline constexpr const char* kReservedParameterNames[5] = {"highlightColour", "highlightParams",
                                                           "highlightPower", "materialAlpha", "alphaTest"};
// The entries of registers 189, 190 and 191 that the overlay, the own-key
// pass and the shared step fill on first use.
inline constexpr char kFixedRegisterNameA[] = "highlightColour";
inline constexpr char kFixedRegisterNameB[] = "highlightParams";
inline constexpr char kFixedRegisterNameC[] = "highlightPower";
inline constexpr uint16_t kFixedRegisterA = 189;
inline constexpr uint16_t kFixedRegisterB = 190;
inline constexpr uint16_t kFixedRegisterC = 191;
// The value of registers 189 and 190: one, then zeros.
inline constexpr float kOneVector[4] = {1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr float kOneScalar = 1.0f;
// Overlay colour: record colours are 0..1 already; the overlay is opaque.
inline constexpr float kOverlayColourScale = 1.0f;
inline constexpr float kOverlayAlpha = 1.0f;
// Render state 52 (the overlay blend) and the value the overlay sets.
inline constexpr uint32_t kOverlayRenderState = 52;
inline constexpr uint32_t kOverlayRenderStateValue = 37;
// Objects drawn at a float setting below this are invisible (a fade
// factor below a thousandth).
inline constexpr float kVisibilityThreshold = 0.001f;
// The pass drivers skip a pass whose value B is below this.
inline constexpr float kSkipThreshold = 0.001f;
// Register 54: the view products of the second draw.
inline constexpr uint32_t kSecondDrawRegister = 54;
// The row scale of the second view product: a mirror in x.
inline constexpr float kSecondDrawRowScale = -1.0f;
// Registers 200 and 193 of the thread-dependent state and the constants of
// register 200 (c2, c2, c1, c0): a half-texel offset and scale.
inline constexpr uint32_t kThreadStateRegisterA = 200;
inline constexpr uint32_t kThreadStateRegisterB = 193;
inline constexpr float kThreadStateW = 1.0f;
inline constexpr float kThreadStateZ = 0.5f;
inline constexpr float kThreadStateXY = 0.5f;
// The skinned-mesh pass's register 200: the thread state's values.
inline constexpr float kSkinnedStateW = kThreadStateW;
inline constexpr float kSkinnedStateZ = kThreadStateZ;
inline constexpr float kSkinnedStateXY = kThreadStateXY;
// Texture slots of the thread state and the settings texture.
inline constexpr uint32_t kSettingsTextureSlot = 12;
inline constexpr uint32_t kThreadTextureSlotA = 13;
inline constexpr uint32_t kThreadTextureSlotB = 14;
// Registers of the thread vectors.
inline constexpr uint32_t kThreadVectorRegisterA = 194;
inline constexpr uint32_t kThreadVectorRegisterB = 195;
inline constexpr uint32_t kThreadVectorRegisterC = 196;
// The four constant blocks of the thread state (positions 155, 137, 124,
// 125): the first words are fixed, the rest zero.
inline constexpr float kCameraRangeBlock[4] = {100.0f, 0.0f, 0.0f, 0.0f};
inline constexpr float kShadowFadeBlock[4] = {0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr float kShadowBiasBlock[4] = {0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr float kShadowScaleBlock[4] = {1.0f, 0.0f, 0.0f, 0.0f};
// The render-settings step: the fallback scale for a zero divisor, the
// texture-space constants s and t (clip space to texture space) and the
// twelve sample offsets (a ring of twelve taps at one texel).
inline constexpr float kSampleFallbackScale = 1.0f / 1280.0f;
inline constexpr float kTextureSpaceS = 0.5f;
inline constexpr float kTextureSpaceT = -0.5f;
inline constexpr float kSampleOffsetX[12] = {1.0f,  0.866f,  0.5f,  0.0f, -0.5f, -0.866f,
                                             -1.0f, -0.866f, -0.5f, 0.0f, 0.5f,  0.866f};
inline constexpr float kSampleOffsetY[12] = {0.0f, 0.5f,  0.866f,  1.0f,  0.866f,  0.5f,
                                             0.0f, -0.5f, -0.866f, -1.0f, -0.866f, -0.5f};

// --- Technique names (the descriptors, fixed pass names and shader
// references of the passes). Records of type 8 carry their address.
inline constexpr char kContextScopedTechnique[] = "contextscoped";
inline constexpr char kFixedPassName[] = "fixedpass";
inline constexpr char kReducedTechniqueName[] = "reduced";
inline constexpr char kScreenRectTechnique[] = "screenrect";
inline constexpr char kCombineTechnique[] = "combine4";
inline constexpr char kEffectPlainTechnique[] = "effectplain";
inline constexpr char kEffectOffsetTechnique[] = "effectoffset";
// The blur pass's shader reference by feature mask 0 to 5.
inline constexpr const char* kBlurTechniques[6] = {"blurplain",    "blurpair",      "bluraxis",
                                                   "bluraxispair", "blurdirection", "blurdirectionpair"};
// The blur filter pass's descriptors D0 to D5.
inline constexpr const char* kFilterTechniques[6] = {"filterplain",      "filteroffset", "filteraxis",
                                                     "filteraxisoffset", "filterdir",    "filterdiroffset"};

// --- Screen passes. O and U the identity's values; S two clip units per
// screen (texel size numerator, tap spacing of a bilinear pair, the weight
// of a side tap standing for both sides); B a radius unit of one texel; C
// sigma as half the width; E the Gaussian's -1/2; A a byte of angle as a
// 256th of a turn; K colour bytes to 0..1; Z integer depths 0..1024 to 0..1.
inline constexpr float kPassO = kMatrixZero;
inline constexpr float kPassU = kMatrixOne;
inline constexpr float kPassS = kViewSpan;
inline constexpr float kPassB = 1.0f;
inline constexpr float kPassC = 0.5f;
inline constexpr float kPassE = -0.5f;
inline constexpr float kPassA = 2.0f * std::numbers::pi_v<float> / 256.0f;
inline constexpr float kPassK = kViewColourScale;
inline constexpr float kPassZ = kViewDepthScale;
// The blur filter pass's constants, the screen rectangle's and the effect
// begin's offset scale and texel constant: the same roles.
inline constexpr float kFilterRadiusUnit = kPassB;
inline constexpr float kFilterSigmaPerRadius = kPassC;
inline constexpr float kFilterGaussianExponent = kPassE;
inline constexpr float kFilterClipSpan = kPassS;
inline constexpr float kFilterAngleUnit = kPassA;
inline constexpr float kFilterColourScale = kPassK;
inline constexpr float kFilterDepthScale = kPassZ;
inline constexpr float kScreenRectClipSpan = kPassS;
inline constexpr float kScreenRectColourScale = kPassK;
inline constexpr float kScreenRectDepthScale = kPassZ;
inline constexpr float kEffectOffsetScale = kPassB;
inline constexpr float kEffectTexelConstant = kPassS;
// Vertex strides of the screen quads.
inline constexpr uint32_t kBlurQuadStride = 36;
inline constexpr uint32_t kScreenQuadStride = 20;
// The two-stage rectangle: the image size plus a border, rounded up.
inline constexpr int32_t kStageRectBorder = 16;
inline constexpr int32_t kStageRectAlign = 8;

// --- Our shader programs: the twelve effects CreatePassShaders builds, in
// this order, each with its techniques (two passes each, the second for a
// two-stage draw) and the shader codes of its passes.
struct PassShaderProgram {
  const char* name;
  const char* const* techniques;
  uint32_t techniqueCount;
  uint32_t vertexCode;
  uint32_t pixelCode;
};
namespace pass_programs {
inline constexpr const char* kModel[] = {"model0", "model1", "model2", "model3"};
inline constexpr const char* kScreenRect[] = {kScreenRectTechnique};
inline constexpr const char* kCombine[] = {kCombineTechnique};
inline constexpr const char* kEffect[] = {kEffectPlainTechnique, kEffectOffsetTechnique};
inline constexpr const char* kScoped[] = {kContextScopedTechnique};
inline constexpr const char* kFixed[] = {kFixedPassName};
inline constexpr const char* kReduced[] = {kReducedTechniqueName};
inline constexpr const char* kQuad[] = {kViewQuadTechnique, kViewQuadCornerColourTechnique};
}  // namespace pass_programs
inline constexpr uint32_t kPassShaderCount = 12;
inline constexpr PassShaderProgram kPassShaderPrograms[kPassShaderCount] = {
    {"passblur", kBlurTechniques, 6, 0x50420001, 0x50420002},
    {"passfilter", kFilterTechniques, 6, 0x50460001, 0x50460002},
    {"passcombine", pass_programs::kCombine, 1, 0x50430001, 0x50430002},
    {"passscreenrect", pass_programs::kScreenRect, 1, 0x50530001, 0x50530002},
    {"passeffect", pass_programs::kEffect, 2, 0x50450001, 0x50450002},
    {"passscoped", pass_programs::kScoped, 1, 0x50500001, 0x50500002},
    {"passfixed", pass_programs::kFixed, 1, 0x50580001, 0x50580002},
    {"passreduced", pass_programs::kReduced, 1, 0x50520001, 0x50520002},
    {"passmodel", pass_programs::kModel, 4, 0x504D0001, 0x504D0002},
    {"passmorph", pass_programs::kModel, 4, 0x504D0011, 0x504D0012},
    {"passshadow", pass_programs::kReduced, 1, 0x50570001, 0x50570002},
    {"passquad", pass_programs::kQuad, 2, 0x50510001, 0x50510002},
};
inline constexpr uint32_t kPassesPerTechnique = 4;
