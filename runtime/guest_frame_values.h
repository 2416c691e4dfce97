// What the values recorded in a guest frame mean to the GPU plug-in: the
// render and sampler states it draws with and their values, vertex element
// types, index formats and texture formats. The numbers are those the
// renderer records (render/context, render/passes, render/services); each
// is chosen once here.
#pragma once

#include <cstdint>

namespace zorn::guest {

// Render states (the byte offsets the device takes). The Direct3D stand-in
// takes its render-state identifiers from here too (d3d::rs).
inline namespace render_states {
inline constexpr uint32_t kZEnable = 40;
inline constexpr uint32_t kZFunc = 44;
inline constexpr uint32_t kZWriteEnable = 48;
inline constexpr uint32_t kFillMode = 52;
inline constexpr uint32_t kCullMode = 56;
inline constexpr uint32_t kAlphaBlendEnable = 60;
inline constexpr uint32_t kSrcBlend = 72;
inline constexpr uint32_t kDestBlend = 76;
inline constexpr uint32_t kBlendOp = 80;
inline constexpr uint32_t kAlphaTestEnable = 96;
inline constexpr uint32_t kAlphaRef = 100;
inline constexpr uint32_t kAlphaFunc = 104;
inline constexpr uint32_t kStencilEnable = 108;
inline constexpr uint32_t kTwoSidedStencilMode = 112;
inline constexpr uint32_t kStencilFail = 116;
inline constexpr uint32_t kStencilZFail = 120;
inline constexpr uint32_t kStencilPass = 124;
inline constexpr uint32_t kStencilFunc = 128;
inline constexpr uint32_t kStencilRef = 132;
inline constexpr uint32_t kStencilMask = 136;
inline constexpr uint32_t kStencilWriteMask = 140;
inline constexpr uint32_t kCcwStencilFail = 144;
inline constexpr uint32_t kCcwStencilZFail = 148;
inline constexpr uint32_t kCcwStencilPass = 152;
inline constexpr uint32_t kCcwStencilFunc = 156;
inline constexpr uint32_t kCcwStencilRef = 160;
inline constexpr uint32_t kScissorTestEnable = 200;
inline constexpr uint32_t kColorWriteEnable = 212;
inline constexpr uint32_t kViewportEnable = 304;
}  // namespace render_states
inline constexpr uint32_t kRenderStateCount = 256;  // identifiers / 4

// Compare functions 0-7, as OpenGL orders them from GL_NEVER.
inline constexpr uint32_t kCompareNever = 0, kCompareLess = 1, kCompareEqual = 2, kCompareLessEqual = 3,
                          kCompareGreater = 4, kCompareNotEqual = 5, kCompareGreaterEqual = 6,
                          kCompareAlways = 7;
// Blend factors and operations.
inline constexpr uint32_t kBlendZero = 0, kBlendOne = 1, kBlendSrcColor = 4, kBlendSrcAlpha = 6,
                          kBlendInvSrcAlpha = 7, kBlendInvDestColor = 9;
inline constexpr uint32_t kBlendOpAdd = 0, kBlendOpRevSubtract = 4;
// Stencil operations (the device's own order: keep, zero, replace,
// increment and decrement saturating, invert, increment and decrement wrapping).
inline constexpr uint32_t kStencilKeep = 0, kStencilZero = 1, kStencilReplace = 2, kStencilIncrSat = 3,
                          kStencilDecrSat = 4, kStencilInvert = 5, kStencilIncr = 6, kStencilDecr = 7;
// Cull modes: which faces, as they wind on screen, are not drawn.
inline constexpr uint32_t kCullNone = 0, kCullClockwise = 2, kCullCounterClockwise = 6;
// Fill mode 37 (the value the overlay sets in state 52) draws the outlines.
inline constexpr uint32_t kFillSolid = 0, kFillPoint = 1, kFillWireframe = 37;

// Sampler states and their values. Filters are the values the render
// context records for the game's filters 1 (linear) and 2 (point).
inline constexpr uint32_t kAddressU = 0, kAddressV = 4, kMagFilter = 16, kMinFilter = 20, kMipFilter = 24;
inline constexpr uint32_t kSamplerStateCount = 32;  // identifiers / 4
inline constexpr uint32_t kSamplersDrawn = 20;      // samplers s0-s19
inline constexpr uint32_t kAddressWrap = 0, kAddressMirror = 1, kAddressClamp = 2, kAddressMirrorOnce = 3,
                          kAddressBorder = 6;
inline constexpr uint32_t kFilterLinear = 0, kFilterPoint = 1, kFilterNone = 2, kFilterAnisotropic = 4;

// Clear flags and resolve sources.
inline constexpr uint32_t kClearFirstTarget = 0x01, kClearAllTargets = 0x0F, kClearDepth = 0x10,
                          kClearStencil = 0x20;
inline constexpr uint32_t kResolveColour = 0, kResolveDepth = 4, kResolveDepthAlso = 20;

// Primitive types.
inline constexpr uint32_t kPrimitiveLineList = 2, kPrimitiveLineStrip = 3, kPrimitiveTriangleList = 4,
                          kPrimitiveTriangleFan = 5, kPrimitiveTriangleStrip = 6, kPrimitiveQuadList = 13;
// The device setting that holds the index restarting a strip (the
// stand-in's numbering), its value until the game sets it (the start-up
// settings' value), and the bits of it that 16-bit indices compare with.
inline constexpr uint32_t kSettingPrimitiveResetIndex = 14;
inline constexpr uint32_t kResetIndexUnset = 0xFFFFFFFFu;
inline constexpr uint32_t kResetIndexMask16 = 0xFFFF;
// Index formats meaning 16-bit indices (both numberings the renderer uses).
inline constexpr uint32_t kIndex16A = 1, kIndex16B = 0x1A;

// Vertex element types, in both numberings the renderer records.
inline constexpr uint32_t kElementFloat2 = 1, kElementFloat3 = 2, kElementFloat4 = 3;
inline constexpr uint32_t kElementFloat2B = 0x2C83A5, kElementFloat3B = 0x2A23B9, kElementFloat4B = 0x1A23A6;
inline constexpr uint32_t kElementColour = 0x86, kElementColourB = 0x182886;  // words 0xAARRGGBB
inline constexpr uint32_t kElementUnsignedBytes = 0x1A;
// Signed x (10 bits, scale 511), y and z (11 bits, scale 1023), low to high.
inline constexpr uint32_t kElementPackedNormal = 0x2A;
inline constexpr uint32_t kElementHalf2 = 0x2C, kElementHalf4 = 0x60;
// Element usages; each usage and index has one attribute location.
inline constexpr uint8_t kUsagePosition = 0, kUsageBlendWeight = 1, kUsageBlendIndices = 2, kUsageNormal = 3,
                         kUsageTexCoord = 5, kUsageTangent = 6, kUsageBinormal = 7, kUsageColour = 10;
inline constexpr uint32_t kMaxStreamsDrawn = 2;

// Texture and surface formats, by their low six bits.
inline constexpr uint32_t kFormatKindMask = 0x3F;
inline constexpr uint32_t kFormatKindArgb8 = 6;  // words 0xAARRGGBB
inline constexpr uint32_t kFormatKindDxt1 = 18;  // S3TC DXT1
inline constexpr uint32_t kFormatKindDxt5 = 20;  // S3TC DXT5
inline constexpr uint32_t kFormatKindDepth24S8 = 22;
inline constexpr uint32_t kFormatKindFloat16x4 = 36;  // the bloom targets: four half floats

// Constant store: float vectors 0-255 vertex, 256-511 pixel; boolean bits likewise.
inline constexpr uint32_t kFloatStoreCount = 512;
inline constexpr uint32_t kBoolStoreWords = 16;

}  // namespace zorn::guest

namespace zorn {

// Resource kinds; the Direct3D stand-in numbers its resources by these
// (d3d::ResourceKind).
enum class GuestResourceKind : uint32_t {
  Surface,
  Texture,
  VertexBuffer,
  IndexBuffer,
  VertexDeclaration,
  Shader,
  CubeTexture,
  VolumeTexture,
};

}  // namespace zorn
