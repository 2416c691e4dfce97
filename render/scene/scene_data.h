// Values of the scene helpers (vertex packing, the named spaced set) that
// live in the game's constant data. Each is chosen once here; tests read
// them from this header. The general constants C0 (one) and C1 (zero) are
// kMatrixOne and kMatrixZero of engine/math/math_data.h.
#pragma once

#include <cstdint>
#include <numbers>

// The packing constant of PackVector32, four 32-bit lanes. It packs a
// normal as signed fields of 10 (x), 11 (y) and 11 (z) bits, low to high:
//   lane x: the float 1023.0, scale of y and z; its low five bits (0) shift x
//   lane y: mask of the x bits (0x3FF) above 8 bits, shift of y (10)
//   lane z: mask of the x and y bits (0x1FFFFF) above 8 bits, shift of z (21)
//   lane w: the float 511.0, scale of x
inline constexpr uint32_t kVertexPackingConstant[4] = {0x447FC000u, 0x0003FF0Au, 0x1FFFFF15u, 0x43FF8000u};

// The named spaced set: entry i's spaced value is i * B * (A / count),
// spreading the values over A * B -- here the angles of up to eight glare
// streaks over a full turn.
inline constexpr float kSpacedSetSpanA = std::numbers::pi_v<float>;  // a half turn
inline constexpr float kSpacedSetSpanB = 2.0f;
// Capacity of its entry table: a larger count is cut to it.
inline constexpr uint32_t kNamedSpacedSetEntries = 8;
// The six constants of its fixed table: colour weights of the eight
// streaks, warm and cool tints between 0.2 and 0.9. The half tint is also
// the default pivot of a view object (its centre); the faint, full and low
// tints are three of the scene effect settings' constants.
inline constexpr float kSpacedSetTintHalf = 0.5f;
inline constexpr float kSpacedSetTintBright = 0.8f;
inline constexpr float kSpacedSetTintLow = 0.3f;
inline constexpr float kSpacedSetTintMid = 0.6f;
inline constexpr float kSpacedSetTintFaint = 0.2f;
inline constexpr float kSpacedSetTintFull = 0.9f;

// --- The render view state and its per-thread view records.
// Floats 4 and 5 of the view state: the near and far planes of the light
// view the shadow passes draw from.
inline constexpr float kRenderViewLightNear = 1.0f;
inline constexpr float kRenderViewLightFar = 10000.0f;
// Floats E and F of the view state, the defaults of every record's floatA
// and floatB: the pass scalars of a record that no pass has written (a
// neutral scale and a zero bias).
inline constexpr float kRenderViewFloatE = 1.0f;
inline constexpr float kRenderViewFloatF = 0.0f;
// Record count of the boot's view state: the game thread and job worker 1
// (job worker 0 runs inline on the game thread).
inline constexpr uint32_t kRenderViewRecordCount = 2;

// --- The light parameter block: an ambient colour, a key light direction,
// a rim light's strength and falloff.
inline constexpr float kLightAmbientRed = 0.25f;
inline constexpr float kLightAmbientGreen = 0.25f;
inline constexpr float kLightAmbientBlue = 0.3f;
inline constexpr float kLightKeyDirectionX = 0.0f;
inline constexpr float kLightKeyDirectionY = -0.70710677f;
inline constexpr float kLightKeyDirectionZ = 0.70710677f;
inline constexpr float kLightRimStrength = 0.5f;
inline constexpr float kLightRimFalloff = 2.0f;

// --- The scene effect settings' constants, each one value wherever it
// stands in the block. The E weight and the composite pair are the named
// spaced set's faint, full and low tints.
inline constexpr float kSceneEffectStrength = 1.0f;       // an overall effect strength
inline constexpr float kSceneEffectBlend = 0.5f;          // its blend
inline constexpr float kSceneEffectGroupHead = 1.0f;      // head of each of the three eight-float groups
inline constexpr float kSceneEffectGroupMidpoint = 0.5f;  // group midpoint
inline constexpr float kSceneEffectGroupRange = 2.0f;     // group range
inline constexpr float kSceneEffectToneA = 0.8f;          // three tone scalars
inline constexpr float kSceneEffectToneB = 0.6f;
inline constexpr float kSceneEffectToneC = 1.5f;
inline constexpr float kSceneEffectWeightE = kSpacedSetTintFaint;
inline constexpr float kSceneEffectFalloff = 4.0f;  // a falloff
inline constexpr float kSceneEffectBlendA = 0.75f;  // two blend scalars
inline constexpr float kSceneEffectBlendB = 0.25f;
inline constexpr float kSceneEffectCompositeA = kSpacedSetTintFull;
inline constexpr float kSceneEffectCompositeB = kSpacedSetTintLow;
// The centred effect group's colour: white.
inline constexpr int32_t kCentredEffectColour = 255;
// Its sub-step word as the settings start: the extra step on.
inline constexpr int32_t kCentredEffectExtraStep = 1;

// --- Render nodes. The float LoadData writes into the eighth word of every
// 80-byte element of a loaded node: the entry's blend weight, full.
inline constexpr float kRenderNodeEntryWeight = 1.0f;
// The first float of a render node record: the node's draw scale.
inline constexpr float kRenderNodeRecordScale = 1.0f;
