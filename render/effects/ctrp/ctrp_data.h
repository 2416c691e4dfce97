// Values of the effect data loader that live in the game's constant data:
// the 'CTRP' format's markers and record sizes, the per-kind tables (the
// parameter signatures and the update phases), the float constants the
// element operations share, the shader names of the renderers and the
// limits this port adds. Each is chosen once here with a one-line reason;
// tests read them from this header. (effect_data.h holds the effect
// module's own values.)
//
// The angle range that brings radian angles back into range is the maths'
// one (engine/math/math_data.h: kAngleLowerBound, kAngleUpperBound,
// kAnglePeriod); it is not repeated here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>

#include "sdk/d3d/d3d_types.h"

// --- The 'CTRP' file (tag, accepted versions, markers, record sizes).
inline constexpr uint32_t kCtrpTag = 0x43545250u;  // "PRTC" in file order
inline constexpr uint32_t kCtrpVersionMin = 0x600;
inline constexpr uint32_t kCtrpVersionMax = 0x700;
inline constexpr size_t kCtrpMarkerBytes = 8;
// The three section markers: short upper-case words, each well under the
// seven characters a marker may hold.
inline constexpr char kCtrpGroupMarker[] = "GROUP";
inline constexpr char kCtrpElementMarker[] = "ELEM";
inline constexpr char kCtrpEndMarker[] = "END";
inline constexpr size_t kCtrpFileHeaderBytes = 24;
inline constexpr size_t kCtrpSizeTableBytes = 68;
inline constexpr size_t kCtrpGroupHeaderBytes = 48;
inline constexpr size_t kCtrpElementFieldBytes = 12;   // kind id, word A, word B
inline constexpr size_t kCtrpTrailerHeaderBytes = 24;  // entry count, 16 raw bytes, word
inline constexpr size_t kCtrpNameBytes = 16;
inline constexpr uint32_t kCtrpMaxGroups = 64;
inline constexpr uint32_t kCtrpMaxValues = 32;
inline constexpr uint32_t kCtrpRecordKinds = 8;
// This program's size of one record of each kind (the arena budget counts
// in these, whatever the native records take).
inline constexpr uint32_t kCtrpReaderSizes[kCtrpRecordKinds] = {288, 336, 48, 48, 144, 104, 288, 16};
inline constexpr uint32_t kCtrpFileTableBytes = kCtrpReaderSizes[0];
inline constexpr uint32_t kCtrpGroupRecordBytes = kCtrpReaderSizes[1];
inline constexpr uint32_t kCtrpElementRecordBytes = kCtrpReaderSizes[2];
inline constexpr uint32_t kCtrpItemRecordBytes = kCtrpReaderSizes[4];
inline constexpr uint32_t kCtrpTrailerRecordBytes = kCtrpReaderSizes[6];
// The per-item sizes of the seven item channels (kind 5 is their sum).
inline constexpr uint32_t kCtrpChannelCount = 7;
inline constexpr uint32_t kCtrpChannelItemBytes[kCtrpChannelCount] = {64, 16, 4, 4, 8, 4, 4};

// --- The element kinds.
inline constexpr uint32_t kCtrpKindCount = 36;
inline constexpr size_t kCtrpSignatureSlotBytes = 33;
// The parameter signatures: one letter per parameter the kind's operations
// read (f float, i signed, u unsigned or a switch, n packed name bytes,
// - not read); a kind's parameter count is the text's length rounded up to
// a multiple of 4.
inline constexpr char kCtrpParamSignatures[kCtrpKindCount][kCtrpSignatureSlotBytes] = {
    "iifffffu",      // 0 emission
    "fffuuu",        // 1 acceleration
    "uiifff",        // 2 fade
    "fufu",          // 3 emission shape
    "-----u",        // 4 motion orientation
    "ffff--uu",      // 5 spin
    "uu",            // 6 binding at an age
    "uffffffu",      // 7 move and turn
    "uuuuufff",      // 8 velocity scale
    "uuu",           // 9 loop
    "ffff",          // 10 spiral velocity
    "uuuf",          // 11 aimed velocity
    "fffff",         // 12 orbit
    "fffuufi",       // 13 scale ramp
    "uuuu",          // 14 transform follow
    "uuuuu",         // 15 binding cycle
    "ufuu",          // 16 leader follow
    "ffffu",         // 17 texture rectangle and blend
    "ffffffuu",      // 18 drift
    "uuiiiuuu",      // 19 colour ramp
    "ffffffi",       // 20 spawn velocity scatter
    "ffffffi",       // 21 orientation at spawn
    "nnnnifuiuuuu",  // 22 frame sequence
    "ffffffii",      // 23 matrix spin
    "iffi",          // 24 opacity approach
    "iiiiiiii",      // 25 random colour
    "iff",           // 26 angular velocity at an age
    "iffffif",       // 27 scale interpolation
    "iffffffii",     // 28 velocity at an age
    "ffffffu",       // 29 shape kind 7
    "uuuu",          // 30 emission period and delays
    "uff-f",         // 31 oscillation
    "ffffuf",        // 32 shape kind 8
    "iiff",          // 33 spawn velocity ramp
    "ffu",           // 34 shape kind 9
    "uuu",           // 35 view facing
};
// The highest parameter number each kind's operations read (the count must
// cover it: a file that stores more values than the count has them cut).
inline constexpr uint32_t kCtrpHighestParamRead[kCtrpKindCount] = {7, 5, 5, 3, 5, 7, 1, 7, 7, 2, 3,  3,
                                                                   4, 6, 3, 4, 3, 4, 7, 7, 6, 6, 11, 7,
                                                                   3, 7, 2, 6, 8, 6, 3, 4, 5, 3, 2,  2};

constexpr uint32_t CtrpSignatureLength(uint32_t kind) {
  uint32_t n = 0;
  while (n < kCtrpSignatureSlotBytes && kCtrpParamSignatures[kind][n] != 0) ++n;
  return n;
}
constexpr uint32_t CtrpParamCount(uint32_t kind) { return (CtrpSignatureLength(kind) + 3u) & ~3u; }
constexpr bool CtrpSignaturesCoverTheirReads() {
  for (uint32_t k = 0; k < kCtrpKindCount; ++k) {
    if (CtrpSignatureLength(k) > kCtrpMaxValues) return false;
    if (CtrpParamCount(k) < kCtrpHighestParamRead[k] + 1) return false;
  }
  return true;
}
static_assert(CtrpSignaturesCoverTheirReads(),
              "a kind's parameter count must cover what its operations read");
static_assert(CtrpParamCount(22) == 12, "the frame sequence reads parameters 8 to 11 directly");

// The state bytes each kind's operations keep per element, as they use
// them (0: none); an element's state takes them rounded up to 16 bytes.
inline constexpr uint32_t kCtrpElementStateBytes[kCtrpKindCount] = {
    0,  0,  12, 0, 0,  0, 0, 32, 0, 84, 0, 0, 64, 0,  160, 4, 4, 0,
    32, 16, 0,  0, 96, 0, 0, 0,  0, 0,  0, 0, 0,  16, 0,   0, 0, 0};
// The state size of an element of a kind: its bytes rounded up to 16; 0 for
// a kind id outside the tables.
constexpr uint32_t CtrpElementStateSize(uint32_t kind) {
  return kind < kCtrpKindCount ? (kCtrpElementStateBytes[kind] + 15u) & ~15u : 0;
}

// The item property an oscillation moves (its first parameter): the first
// three bytes of the item's colour, the opacity, the position's axes, the angle, the angular
// velocity, the scale (both axes).
enum OscillationTarget : uint32_t {
  kOscillateFirstColourByte = 0,
  kOscillateSecondColourByte = 1,
  kOscillateThirdColourByte = 2,
  kOscillateOpacity = 3,
  kOscillatePositionX = 4,
  kOscillatePositionY = 5,
  kOscillatePositionZ = 6,
  kOscillateAngle = 7,
  kOscillateAngularVelocity = 8,
  kOscillateScale = 9,
};

// The item channel a kind's elements give their group (channel 0 comes
// with draw mode 2 instead); -1 for none.
constexpr int CtrpKindChannel(uint32_t kind) {
  switch (kind) {
    case 12:
      return 1;
    case 13:
      return 2;
    case 27:
      return 4;
    case 30:
      return 5;
    case 19:
    case 25:
    case 31:
      return 6;
    default:
      return -1;
  }
}

// The update phase of each kind (1 to 4; 0 counts as 3): group settings
// first, then the emission, then the item operations, then the operations
// that place items over what the others did.
inline constexpr uint32_t kCtrpKindPhases[kCtrpKindCount] = {2, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                                                             4, 0, 4, 0, 4, 1, 0, 0, 0, 0, 0, 0,
                                                             0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 4};
inline constexpr uint32_t kCtrpDefaultPhase = 3;

// --- Float constants of the element operations.
// Parameter angles are degrees.
inline constexpr float kCtrpAngleScale = std::numbers::pi_v<float> / 180.0f;
// The mirror factor flips a sign: the anchors' far side, the other half of
// a line, a falling slope made rising.
inline constexpr float kCtrpMirrorFactor = -1.0f;
// Half a step: added before a truncation (rounding) and the centre of a
// unit range.
inline constexpr float kCtrpCentring = 0.5f;
inline constexpr float kCtrpColumnCentring = 0.5f;
// Turns a unit draw into a signed one (2u - 1); also the third selector of
// the ring of slots.
inline constexpr float kCtrpSignedStretch = 2.0f;
// The unit draw's 24 bits into [0, 1) and the seeded draw's centred 24 bits
// into [-1, 1] (both applied in double precision).
inline constexpr double kCtrpUnitScale = 1.0 / 16777216.0;
inline constexpr double kCtrpCentredScale = 1.0 / 8388607.0;
// A colour byte's range into [0, 1].
inline constexpr float kCtrpByteScale = 1.0f / 255.0f;
// The fade's full value: the opacity byte's largest.
inline constexpr float kCtrpOpacityCeiling = 255.0f;
// Integer factor parameters count hundredths.
inline constexpr float kCtrpFactorScale = 0.01f;
// The drift covers a tenth of the remaining distance per frame.
inline constexpr float kCtrpDriftEasing = 0.1f;
// A tiny shear that keeps a degenerate snapshot matrix apart from the identity.
inline constexpr float kCtrpFollowGuard = 1.0e-6f;
// The orbit's swing angle is reduced by whole turns of the parameter unit.
inline constexpr float kCtrpFullTurn = 360.0f;
// The parameter unit's own range (degrees), one turn wide.
inline constexpr float kCtrpParamLowerBound = -180.0f;
inline constexpr float kCtrpParamUpperBound = 180.0f;
inline constexpr float kCtrpParamPeriod = 360.0f;
// The spin sequence's 15-bit values into [0, 1].
inline constexpr float kCtrpSequenceScale = 1.0f / 32767.0f;
// A scale target of exactly zero would flatten the item's matrix.
inline constexpr float kCtrpZeroSubstitute = 1.0e-3f;
// The start value of the loader's shared random word.
inline constexpr uint32_t kCtrpGlobalRandomSeed = 12345u;
// ResetEffectElement's seed multiplier: the element's offset in its file
// data plus this base, never a host address (the image's code base).
inline constexpr uint32_t kCtrpElementSeedBase = 0x82080000u;

// --- Renderers and drawing.
// The user word reaches the shader in hundredths.
inline constexpr float kCtrpUserWordScale = 0.01f;
// The fourth word of the shared vector block's second vector.
inline constexpr float kCtrpBlockConstant = 1.0f;
// The quad corners lie in the item's plane.
inline constexpr float kCtrpTemplateDepth = 0.0f;
// The ring set-up's view bounds, used until the stage's are installed.
inline constexpr int32_t kCtrpDefaultViewBound = 600;
// The most vertices one batch record holds (a whole number of quads, 72 KB
// of vertex data, well inside a worker's command buffer); a longer run goes
// into several records.
inline constexpr uint32_t kCtrpBatchMaxVertices = 6 * 512;
// Shader constant registers and record codes of the drawing.
inline constexpr uint32_t kCtrpUserWordRegister = 200;
inline constexpr uint32_t kCtrpViewMatrixRegister = 54;
inline constexpr uint32_t kCtrpWorldViewRegister = 203;
inline constexpr uint32_t kCtrpWorldRegister = 228;
inline constexpr uint32_t kCtrpPrimitiveTriangleList = 4;
inline constexpr uint32_t kCtrpPrimitiveTriangleStrip = 6;
inline constexpr uint32_t kCtrpVertexStride = 24;
// SetPixelSamplerAddress's value for blend codes 0 to 3.
inline constexpr uint32_t kCtrpBlendValues[4] = {2, 5, 6, 1};
// The render-context states the drawing sets (Op27 (0, 2); Op17 while the
// keep-state word is 0).
inline constexpr uint32_t kCtrpSamplerFilter = 2;
inline constexpr uint32_t kCtrpForcedDepthFunc = 1;

// The game effect the renderers bind their texture through, found by name.
inline constexpr char kCtrpTextureParameterName[] = "particle";
// The two shared shaders are vertex declarations, found by the address of
// their element arrays: the quads' 24-byte vertex (position, colour,
// texture coordinates) and a textured point without colour.
namespace ctrp_decl {
inline constexpr uint32_t kFloat2 = 1;
inline constexpr uint32_t kFloat3 = 2;
// The console's colour element: one word 0xAARRGGBB (the quads' colour).
inline constexpr uint32_t kColour = 0x182886;
inline constexpr uint8_t kPosition = 0;
inline constexpr uint8_t kTexCoord = 5;
inline constexpr uint8_t kColourUsage = 10;
inline constexpr d3d::VertexElement kEnd{d3d::kEndStream, 0, 0, 0, 0, 0, 0};
}  // namespace ctrp_decl
inline constexpr d3d::VertexElement kCtrpQuadShader[] = {
    {0, 0, ctrp_decl::kFloat3, 0, ctrp_decl::kPosition, 0, 0},
    {0, 12, ctrp_decl::kColour, 0, ctrp_decl::kColourUsage, 0, 0},
    {0, 16, ctrp_decl::kFloat2, 0, ctrp_decl::kTexCoord, 0, 0},
    ctrp_decl::kEnd};
inline constexpr d3d::VertexElement kCtrpPointShader[] = {
    {0, 0, ctrp_decl::kFloat3, 0, ctrp_decl::kPosition, 0, 0},
    {0, 12, ctrp_decl::kFloat2, 0, ctrp_decl::kTexCoord, 0, 0},
    ctrp_decl::kEnd};
