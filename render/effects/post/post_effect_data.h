// Values of the post effects that live in the game's constant data: the
// shader names they bind, the technique names their records carry, their
// factors, kernels and preset tables. Each is chosen once here with a
// one-line reason; tests read them from this header.
//
// The identity's zero and one (kMatrixZero, kMatrixOne): the full screen
// is (zero, zero) to (one, one) and one is the numerator of every
// reciprocal.
#pragma once

#include <cstdint>
#include <numbers>

#include "engine/math/math_data.h"
#include "engine/math/math_types.h"

// --- Screen rectangle effects (offset, composite, filter).
// Numerator of the composite's height term: one pixel in texture units.
inline constexpr float kCompositeHeightNumerator = 1.0f;
inline constexpr char kScreenOffsetParameterName[] = "screenoffset";
inline constexpr char kScreenOffsetTechnique[] = "ScreenOffset";
inline constexpr char kScreenCompositeTechnique[] = "ScreenComposite";
inline constexpr char kScreenFilterParameterName[] = "screenfilter";
inline constexpr char kScreenFilterTechnique[] = "ScreenFilter";
// Sampler settings of the family: address mode (clamp) and filter
// (linear); the composite's stage 3 takes address 0 (wrap) and filter 2.
inline constexpr uint32_t kEffectAddressClamp = 2;
inline constexpr uint32_t kEffectAddressWrap = 0;
inline constexpr uint32_t kEffectFilterLinear = 1;
inline constexpr uint32_t kEffectFilterPoint = 2;

// --- Colour-matrix effect.
inline constexpr char kColourMatrixParameterName[] = "colourmatrix";
inline constexpr char kColourMatrixTechnique[] = "ColourMatrix";
// K0 to K7 of the colour transform: a warm sepia tone (K7, shared with
// other routines, is the blue-into-green and red-into-blue weight).
inline constexpr float kColourMatrixK[8] = {0.393f, 0.686f, 0.534f, 0.769f, 0.349f, 0.131f, 0.189f, 0.168f};

// --- Material fill effect: the third float of its material's set-up (the
// depth of the fill, the near plane).
inline constexpr float kMaterialFillDepth = 0.0f;

// --- Copy-and-filter effect.
inline constexpr char kCopyFilterParameterName[] = "copyfilter";
inline constexpr char kCopyFilterTechnique[] = "CopyFilter";
// The screen-sized textures of the copy and view effects: width, height,
// depth, levels, usage, format, pool and resource type of the creation.
inline constexpr uint32_t kEffectTextureLevels = 1;
inline constexpr uint32_t kEffectTextureUsage = 1;
inline constexpr uint32_t kEffectTexturePool = 0;
inline constexpr uint32_t kEffectTextureType = 3;
inline constexpr uint32_t kCopyFilterTextureFormat = 0x18280186;
inline constexpr uint32_t kViewMaterialTextureFormat = 0x28280186;

// --- View-material effect.
inline constexpr char kViewMaterialParameterName[] = "viewmaterial";
// K2: the factor S becomes the material's alpha word (S in [0, 1]).
inline constexpr float kViewMaterialAlphaScale = 255.0f;
// K3: the depth the material is placed at (the near plane).
inline constexpr float kViewMaterialDepth = 0.0f;
// The word after the material's M word.
inline constexpr int32_t kViewMaterialWordAfterM = -1;

// --- Sample-offset tables: the x offsets of the 4 x 4 grid (k3 also the
// row centre) and of the 2 x 2 grid, in texels, around the sample point.
inline constexpr float kSampleOffsets4x4[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
inline constexpr float kSampleOffsets2x2[2] = {-0.5f, 0.5f};  // k1 and k2 of the 4 x 4 grid

// --- Effect presets. Table A: name, values 0 to 4, the view entry j of
// table B, values 5 to 9. Values 0 and 1 switch the bloom blur on, 4 the
// streaks, 5 is the streaks' angle offset, 6 their colour blend.
struct EffectPresetA {
  const char* name;
  float leadingValues[5];
  int32_t viewEntry;
  float trailingValues[5];
};
// Table B: a streak description for the view block: name, direction count,
// passes per direction, length, attenuation, base angle, a spread factor,
// the colour row key and a spare word.
struct EffectPresetB {
  const char* name;
  int32_t directionCount;
  int32_t passCount;
  float length;
  float attenuation;
  float baseAngle;
  float spread;
  int32_t colourKey;
  int32_t spare;
};
inline constexpr EffectPresetA kEffectPresetTableA[] = {
    {"plain", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {"soft glow", {1.0f, 0.5f, 0.5f, 0.5f, 0.0f}, 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {"cross star", {1.0f, 1.0f, 0.5f, 0.5f, 1.0f}, 1, {0.0f, 0.25f, 0.0f, 0.0f, 0.0f}},
    {"snow cross", {1.0f, 1.0f, 0.75f, 0.5f, 1.0f}, 2, {0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
    // Preset 4, which the scene post-process effect loads: blur and streaks on.
    {"scene bloom", {1.0f, 1.0f, 0.6f, 0.5f, 1.0f}, 1, {0.0f, 0.3f, 0.0f, 0.0f, 0.0f}},
};
inline constexpr EffectPresetB kEffectPresetTableB[] = {
    {"none", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0},
    {"four point", 4, 3, 1.0f, 0.9f, std::numbers::pi_v<float> / 4.0f, 1.0f, 0, 0},
    {"six point", 6, 2, 0.8f, 0.85f, 0.0f, 1.0f, 1, 0},
};
inline constexpr uint32_t kScenePostProcessPreset = 4;
// The view block's streak colours by colour key: row k gives the eight
// sample colours of every streak (r, g, b, a), from white to a warm tint.
inline constexpr uint32_t kStreakColourKeys = 2;
inline constexpr float kStreakColourRows[kStreakColourKeys][8][4] = {
    {{1.0f, 1.0f, 1.0f, 1.0f},
     {1.0f, 0.95f, 0.9f, 1.0f},
     {1.0f, 0.9f, 0.8f, 1.0f},
     {0.9f, 0.8f, 0.7f, 1.0f},
     {0.8f, 0.7f, 0.6f, 1.0f},
     {0.7f, 0.6f, 0.5f, 1.0f},
     {0.6f, 0.5f, 0.4f, 1.0f},
     {0.5f, 0.4f, 0.3f, 1.0f}},
    {{0.8f, 0.9f, 1.0f, 1.0f},
     {0.7f, 0.8f, 1.0f, 1.0f},
     {0.6f, 0.7f, 1.0f, 1.0f},
     {0.5f, 0.6f, 0.9f, 1.0f},
     {0.4f, 0.5f, 0.8f, 1.0f},
     {0.3f, 0.4f, 0.7f, 1.0f},
     {0.2f, 0.3f, 0.6f, 1.0f},
     {0.1f, 0.2f, 0.5f, 1.0f}},
};

// --- Scene blur effect.
inline constexpr char kSceneBlurDownsampleName[] = "blurdownsample";
inline constexpr char kSceneBlurBlurName[] = "blurgauss";
inline constexpr char kSceneBlurDownsampleTechnique[] = "Downsample";
inline constexpr char kSceneBlurGaussianTechnique[] = "Gaussian";
inline constexpr char kSceneBlurBoxHorizontal[] = "BoxH";
inline constexpr char kSceneBlurBoxVertical[] = "BoxV";
inline constexpr char kSceneBlurTentHorizontal[] = "TentH";
inline constexpr char kSceneBlurTentVertical[] = "TentV";
// K1: the left taps of the 2 x 2 downsample lie one texel to the left.
inline constexpr float kSceneBlurTapX = -1.0f;
// K2: the downsample's row spacing and the Gaussian's tap bound (2 gives
// the 13-tap diamond).
inline constexpr float kSceneBlurTapBound = 2.0f;
// K3: the exponent factor (a Gaussian of one texel's deviation), K4 the
// normalising double (2 pi), V the weight vector.
inline constexpr float kSceneBlurExponent = -0.5f;
inline constexpr double kSceneBlurNormaliser = 2.0 * std::numbers::pi;
inline constexpr Vector4 kSceneBlurWeight = {1.0f, 1.0f, 1.0f, 1.0f};
// The blur's tables hold 16 registers each: the tap count never passes it.
inline constexpr uint32_t kKernelRegisters = 16;
// The quarter-size target: 8 bits a channel.
inline constexpr uint32_t kEffectTargetFormat = 0x18280186;

// --- Screen filter effect: nothing beyond its names above.

// --- Gaussian blur kernels of the bloom chain.
inline constexpr float kKernelBound = 2.0f;      // K2: 13 taps in 2D; the 1D exponent's sigma factor
inline constexpr float kKernelExponent = -0.5f;  // Ke
inline constexpr double kKernelNormaliser = 2.0 * std::numbers::pi;          // Kd
inline constexpr Vector4 kKernelWeight = {1.0f, 1.0f, 1.0f, 1.0f};           // V
inline constexpr float kKernelSigmaRoot = 2.0f * std::numbers::pi_v<float>;  // K3: 2 pi, the normal density
inline constexpr float kKernelCentre = 0.0f;                                 // Kc
inline constexpr Vector4 kKernelCentreOffset = {0.0f, 0.0f, 0.0f, 0.0f};     // V0

// --- Scene post-process effect: its four shader names (N4 also the
// composite's) and the chain's formats.
inline constexpr char kBloomDownsampleName[] = "bloomdownsample";  // N1
inline constexpr char kBloomBlurName[] = "bloomblur";              // N2
inline constexpr char kBloomMeasureName[] = "bloommeasure";        // N3
inline constexpr char kBloomAdaptName[] = "bloomadapt";            // N4
inline constexpr uint32_t kBloomColourFormat = 0x18280186;
inline constexpr uint32_t kBloomFloatFormat = 0x2DA2ABA4;
inline constexpr uint32_t kBloomMeasureSize = 64;
inline constexpr uint32_t kBloomAdaptSize = 16;
inline constexpr uint32_t kBloomExtraTextures = 12;
// The chain works on a screen reduced to a multiple of this, at an eighth.
inline constexpr uint32_t kBloomReduction = 8;

// --- Brightness measure: the 3 x 3 tap grid (KA, KB: one texel of the
// 64 x 64 target), the corner fractions of the 16 x 16 and 4 x 4 results,
// the techniques.
inline constexpr float kMeasureTapA = -1.0f / 64.0f;
inline constexpr float kMeasureTapB = 1.0f / 64.0f;
inline constexpr float kMeasureCorner16 = 16.0f / 64.0f;
inline constexpr float kMeasureCorner4 = 4.0f / 64.0f;
inline constexpr char kMeasureLogTechnique[] = "MeasureLog";
inline constexpr char kMeasureAverageTechnique[] = "MeasureAverage";
inline constexpr char kMeasureFinalTechnique[] = "MeasureFinal";
inline constexpr uint32_t kMeasureSteps = 4;
inline constexpr uint32_t kMeasureViewports[kMeasureSteps] = {64, 16, 4, 1};

// --- Bloom streaks.
inline constexpr Vector4 kStreakBaseColour = {1.0f, 1.0f, 1.0f, 1.0f};  // V0
inline constexpr float kStreakRowStep = 0.25f;                          // KS: rows blend in quarters
inline constexpr double kStreakAngleArgument = 1.0;                     // KAT: atan gives a quarter pi
inline constexpr float kStreakStepP = 0.0f;                             // KP
inline constexpr float kStreakStepQ = 640.0f;                           // KQ: the first step near one texel
inline constexpr float kStreakStepR = 1.0f;                             // KR
inline constexpr float kStreakGrowth = 4.0f;        // KG: each pass reaches four times as far
inline constexpr float kStreakWeight = 0.25f;       // KH
inline constexpr float kStreakSampleBound = 0.95f;  // KB: samples stay inside the texture
inline constexpr char kStreakTechnique[] = "Streak";
inline constexpr char kStreakCombineTechnique[] = "StreakCombine";
// Preset data may ask for more: the direction textures are extraTextures 4
// to 11 and the colour table has three rows.
inline constexpr uint32_t kStreakMaxDirections = 8;
inline constexpr uint32_t kStreakMaxPasses = 3;
inline constexpr uint32_t kStreakSamples = 8;
// Render states 72 and 76 (source and destination blend) of the streaks
// and of the chain's end.
inline constexpr uint32_t kBlendSourceState = 72;
inline constexpr uint32_t kBlendDestState = 76;

// --- Bloom chain.
inline constexpr float kAdaptRate = 0.02f;             // Kr: about a second to settle at 60 frames
inline constexpr float kBloomBlurSigma = 3.0f;         // Kσ
inline constexpr float kBloomBlurGain = kKernelBound;  // K2, passed as the 1D gain
inline constexpr char kAdaptTechnique[] = "Adapt";
inline constexpr char kBloomDownsampleTechnique[] = "BrightPass";
inline constexpr char kBloomBlur2DTechnique[] = "Blur2D";
inline constexpr char kBloomBlur1DTechnique[] = "Blur1D";
inline constexpr uint32_t kBloomEndSourceBlend = 6;
inline constexpr uint32_t kBloomEndDestBlend = 7;

// --- Composite: register 33's value and the technique.
inline constexpr float kCompositeAdaptValue = 0.5f;  // K33
inline constexpr char kCompositeTechnique[] = "Composite";
