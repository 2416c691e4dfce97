// Render command records: the typed records that drawing threads write into
// their command buffers and the render thread replays one frame later.
//
// A record is a whole number of 16-byte units: a header of four u32 words
// (type, reserved 0, extra units, spare) and `extra units` payload units.
// Records live only in this process's command memory, so words are native
// and addresses are native pointers (8 bytes, stored unaligned where the
// layout puts them). Each type's payload layout is declared once, in
// command_layouts.h, for both the writers and the replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

enum class RenderCommandType : uint32_t {
  CmdBeginFrameTargets = 1,
  CmdSetRenderState = 3,
  CmdSetSamplerState = 4,
  CmdSetVertexDeclaration = 5,
  CmdBeginPassByIndex = 6,
  CmdBeginPassByInlineName = 7,
  CmdBeginPassByName = 8,
  CmdEndPass = 9,
  CmdCommitEffect = 10,
  CmdSetEffectVector = 11,
  CmdSetIndexBuffer = 12,
  CmdSetStreamSource = 14,
  CmdDrawIndexed = 15,
  CmdDrawInlineVertices = 18,
  CmdVertexFloatConstants = 19,
  CmdVertexConstantX = 20,
  CmdVertexConstantY = 21,
  CmdVertexConstantZ = 22,
  CmdVertexConstantW = 23,
  CmdVertexConstant = 24,
  CmdVertexBoolConstants = 25,
  CmdPixelFloatConstants = 26,
  CmdPixelConstantX = 27,
  CmdPixelConstantY = 28,
  CmdPixelConstantZ = 29,
  CmdPixelConstantW = 30,
  CmdPixelConstant = 31,
  CmdPixelBoolConstants = 32,
  CmdSetViewport = 33,
  CmdCallObject = 34,
  CmdSetTexture = 35,
  CmdSetRenderTarget = 36,
  CmdGetRenderTarget = 37,
  CmdRestoreDefaultTargets = 38,
  CmdSetDepthStencil = 39,
  CmdGetDepthStencil = 40,
  CmdCreateIndexBuffer = 41,
  CmdCreateVertexBuffer = 42,
  CmdReleaseResourceA = 43,
  CmdReleaseResourceB = 44,
  CmdLockVertexBuffer = 45,
  CmdLockIndexBuffer = 46,
  CmdUnlockVertexBuffer = 47,
  CmdUnlockIndexBuffer = 48,
  CmdReleaseResourceAt = 49,
  CmdCreateTargetTextures = 50,
  CmdReleaseResources = 51,
  CmdClear = 52,
  CmdResolve = 53,
  CmdNopA = 54,
  CmdNopB = 55,
  CmdCallFunction = 56,
  CmdCreateTexture = 57,
  CmdCreateTargetItem = 58,
  CmdSetShaderRegisterSplit = 60,
  CmdBeginDisplayTargets = 61,
  CmdEndDisplayTargets = 62,
  CmdSetDisplayArguments = 63,
  CmdSetScissorRect = 64,
  CmdRestoreDefaultStates = 65,
  CmdBufferEnd = 66,
  CmdFrameEnd = 67,
};

inline constexpr uint32_t kRenderUnitBytes = 16;
inline constexpr uint32_t kHighestRenderCommand = 67;

// The record header.
struct RenderCommandRecord {
  uint32_t type;
  uint32_t reserved;
  uint32_t extraUnits;
  uint32_t spare;
};
static_assert(sizeof(RenderCommandRecord) == kRenderUnitBytes);

inline constexpr uint32_t RecordUnits(const RenderCommandRecord& h) { return h.extraUnits + 1; }

// Fixed extra-unit counts of the types with a fixed size (0 for the types
// that have neither writer nor replay, -1 for the variable types 18, 19, 25,
// 26, 32 and 56). For the types without a writer, and where a payload
// carries native addresses, the count is the least number of units that
// holds what the replay reads (the single-component types read +32, so 2).
inline constexpr int32_t kFixedExtraUnits[kHighestRenderCommand + 1] = {
    0, 0, 0,  1, 1, 1,  2,  3, 2,  1,   // 0-9
    1, 3, 2,  0, 2, 1,  0,  0, -1, -1,  // 10-19
    2, 2, 2,  2, 2, -1, -1, 2, 2,  2,   // 20-29
    2, 2, -1, 2, 1, 1,  1,  1, 0,  1,   // 30-39
    1, 2, 1,  2, 2, 1,  2,  1, 1,  1,   // 40-49
    4, 2, 2,  4, 0, 0,  -1, 2, 2,  0,   // 50-59
    1, 0, 0,  1, 1, 0,  1,  0,          // 60-67
};

// Raw word access at byte offsets of a record (unaligned-safe), for records
// built by hand; the writers and the replay go through command_layouts.h.
inline uint32_t RecordU32(const void* record, size_t offset) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 4);
  return v;
}
inline float RecordF32(const void* record, size_t offset) {
  float v;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 4);
  return v;
}
template <typename T = void>
inline T* RecordPtr(const void* record, size_t offset) {
  T* v;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
  return v;
}
inline void StoreRecordU32(void* record, size_t offset, uint32_t v) {
  std::memcpy(static_cast<uint8_t*>(record) + offset, &v, 4);
}
inline void StoreRecordF32(void* record, size_t offset, float v) {
  std::memcpy(static_cast<uint8_t*>(record) + offset, &v, 4);
}
template <typename T>
inline void StoreRecordPtr(void* record, size_t offset, T* v) {
  std::memcpy(static_cast<uint8_t*>(record) + offset, &v, sizeof v);
}
