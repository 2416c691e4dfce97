#include "render/commands/render_commands.h"

#include <cstring>

#include "render/render_thread.h"

namespace {

using T = RenderCommandType;

// Larger variable payloads than this can never fit a frame block window.
constexpr uint64_t kMaxVariableBytes = 64u << 20;

inline uint8_t* Begin(T type, uint32_t extra) {
  return static_cast<uint8_t*>(ReserveRecord(uint32_t(type), extra));
}

inline void StoreRef(uint8_t* r, size_t offset, const HandleRef* ref) {
  StoreRecordU32(r, offset, ref ? ref->handle : 0);
  StoreRecordPtr(r, offset + 4, ref ? ref->object : nullptr);
}

void EmitConstants(T type, uint32_t start, const void* source, uint32_t count) {
  if (uint64_t(count) * 16 > kMaxVariableBytes) return;
  uint8_t* r = Begin(type, count + 1);
  if (!r) return;
  StoreRecordU32(r, 16, start);
  StoreRecordU32(r, 20, count);
  if (count && source) std::memcpy(r + 32, source, size_t(count) * 16);
  CommitRecord(count + 1);
}

void EmitRefOnly(T type, const HandleRef* ref) {
  uint8_t* r = Begin(type, 1);
  if (!r) return;
  StoreRef(r, kRefHandle, ref);
  CommitRecord(1);
}

void EmitPointer(T type, uint32_t extra, const void* p) {
  uint8_t* r = Begin(type, extra);
  if (!r) return;
  StoreRecordPtr(r, 16, p);
  CommitRecord(extra);
}

}  // namespace

void EmitRenderCmd3(void*, uint32_t state, uint32_t value) {
  uint8_t* r = Begin(T::CmdSetRenderState, 1);
  if (!r) return;
  StoreRecordU32(r, 16, state);
  StoreRecordU32(r, 20, value);
  CommitRecord(1);
}

void EmitRenderCmd4(void*, uint32_t sampler, uint32_t state, uint32_t value) {
  uint8_t* r = Begin(T::CmdSetSamplerState, 1);
  if (!r) return;
  StoreRecordU32(r, 16, sampler);
  StoreRecordU32(r, 20, state);
  StoreRecordU32(r, 24, value);
  CommitRecord(1);
}

void EmitRenderCmd5(void*, const HandleRef* declaration) {
  EmitRefOnly(T::CmdSetVertexDeclaration, declaration);
}

void EmitRenderCmd6(void*, const HandleRef* effect, uint32_t technique, uint32_t pass, uint32_t commit) {
  uint8_t* r = Begin(T::CmdBeginPassByIndex, 2);
  if (!r) return;
  StoreRef(r, kRefHandle, effect);
  StoreRecordU32(r, 28, technique);
  StoreRecordU32(r, 32, commit);
  StoreRecordU32(r, 36, pass);
  CommitRecord(2);
}

void EmitRenderCmd8(void*, const HandleRef* effect, const char* technique, uint32_t pass, uint32_t commit) {
  uint8_t* r = Begin(T::CmdBeginPassByName, 2);
  if (!r) return;
  StoreRef(r, kRefHandle, effect);
  StoreRecordU32(r, 28, commit);
  StoreRecordU32(r, 32, pass);
  StoreRecordPtr(r, 36, technique);
  CommitRecord(2);
}

void EmitRenderCmd9(void*, const HandleRef* effect) { EmitRefOnly(T::CmdEndPass, effect); }
void EmitRenderCmd10(void*, const HandleRef* effect) { EmitRefOnly(T::CmdCommitEffect, effect); }

void EmitRenderCmd12(void*, d3d::IndexBuffer* buffer) { EmitPointer(T::CmdSetIndexBuffer, 2, buffer); }

void EmitRenderCmd14(void*, uint32_t stream, d3d::VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
  uint8_t* r = Begin(T::CmdSetStreamSource, 2);
  if (!r) return;
  StoreRecordU32(r, 16, stream);
  StoreRecordPtr(r, 20, buffer);
  StoreRecordU32(r, 28, offset);
  StoreRecordU32(r, 32, stride);
  CommitRecord(2);
}

void EmitRenderCmd15(void*, uint32_t primitiveType, uint32_t baseVertex, uint32_t startIndex,
                     uint32_t primitiveCount) {
  uint8_t* r = Begin(T::CmdDrawIndexed, 1);
  if (!r) return;
  StoreRecordU32(r, 16, primitiveType);
  StoreRecordU32(r, 20, baseVertex);
  StoreRecordU32(r, 24, startIndex);
  StoreRecordU32(r, 28, primitiveCount);
  CommitRecord(1);
}

void* ReserveInlineVertices(void*, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) {
  uint64_t bytes = uint64_t(vertexCount) * stride;
  if (bytes > kMaxVariableBytes) return nullptr;
  uint32_t extra = InlineVertexExtraUnits(vertexCount, stride);
  uint8_t* r = Begin(T::CmdDrawInlineVertices, extra);
  if (!r) return nullptr;
  StoreRecordU32(r, 16, primitiveType);
  StoreRecordU32(r, 20, vertexCount);
  StoreRecordU32(r, 24, stride);
  CommitRecord(extra);
  return r + 32;
}

void EmitRenderCmd18(void* scratch, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride,
                     const void* source) {
  void* at = ReserveInlineVertices(scratch, primitiveType, vertexCount, stride);
  if (at && source) std::memcpy(at, source, size_t(vertexCount) * stride);
}

void EmitRenderCmd19(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdVertexFloatConstants, start, source, count);
}
void EmitRenderCmd25(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdVertexBoolConstants, start, source, count);
}
void EmitRenderCmd26(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdPixelFloatConstants, start, source, count);
}
void EmitRenderCmd32(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdPixelBoolConstants, start, source, count);
}

void EmitRenderCmd33(void*, const RecordViewport* viewport) {
  if (!viewport) return;
  uint8_t* r = Begin(T::CmdSetViewport, 2);
  if (!r) return;
  StoreRecordU32(r, 16, viewport->x);
  StoreRecordU32(r, 20, viewport->y);
  StoreRecordU32(r, 24, viewport->width);
  StoreRecordU32(r, 28, viewport->height);
  StoreRecordF32(r, 32, viewport->minZ);
  StoreRecordF32(r, 36, viewport->maxZ);
  CommitRecord(2);
}

void EmitRenderCmd34(void*, const HandleRef* object, uint32_t argument) {
  uint8_t* r = Begin(T::CmdCallObject, 1);
  if (!r) return;
  StoreRef(r, kRefHandle, object);
  StoreRecordU32(r, 28, argument);
  CommitRecord(1);
}

void EmitRenderCmd35(void*, d3d::Texture* texture, uint32_t sampler) {
  uint8_t* r = Begin(T::CmdSetTexture, 1);
  if (!r) return;
  StoreRecordPtr(r, 16, texture);
  StoreRecordU32(r, 24, sampler);
  CommitRecord(1);
}

void EmitRenderCmd36(void*, uint32_t index, d3d::Surface* const* variable) {
  uint8_t* r = Begin(T::CmdSetRenderTarget, 1);
  if (!r) return;
  StoreRecordU32(r, 16, index);
  StoreRecordPtr(r, 20, variable);
  CommitRecord(1);
}

void EmitRenderCmd37(void*, uint32_t index, d3d::Surface** result) {
  uint8_t* r = Begin(T::CmdGetRenderTarget, 1);
  if (!r) return;
  StoreRecordU32(r, 16, index);
  StoreRecordPtr(r, 20, result);
  CommitRecord(1);
}

void EmitRenderCmd38(void*) {
  if (Begin(T::CmdRestoreDefaultTargets, 0)) CommitRecord(0);
}

void EmitRenderCmd39(void*, d3d::Surface* const* variable) {
  EmitPointer(T::CmdSetDepthStencil, 1, variable);
}
void EmitRenderCmd40(void*, d3d::Surface** result) { EmitPointer(T::CmdGetDepthStencil, 1, result); }
void EmitRenderCmd43(void*, d3d::Resource* resource) { EmitPointer(T::CmdReleaseResourceA, 2, resource); }
void EmitRenderCmd44(void*, d3d::Resource* resource) { EmitPointer(T::CmdReleaseResourceB, 2, resource); }
void EmitRenderCmd49(void*, const void* variable) { EmitPointer(T::CmdReleaseResourceAt, 1, variable); }

void EmitRenderCmd51(void*, d3d::Resource* a, d3d::Resource* b, d3d::Resource* c) {
  uint8_t* r = Begin(T::CmdReleaseResources, 2);
  if (!r) return;
  StoreRecordPtr(r, 16, a);
  StoreRecordPtr(r, 24, b);
  StoreRecordPtr(r, 32, c);
  CommitRecord(2);
}

void EmitRenderCmd52(void*, uint32_t rectCount, const d3d::Rect* rects, uint32_t flags, uint32_t colour,
                     float depth, uint32_t stencil) {
  uint8_t* r = Begin(T::CmdClear, 2);
  if (!r) return;
  StoreRecordU32(r, 16, rectCount);
  StoreRecordPtr(r, 20, rects);
  StoreRecordU32(r, 28, flags);
  StoreRecordU32(r, 32, colour);
  StoreRecordF32(r, 36, depth);
  StoreRecordU32(r, 40, stencil);
  CommitRecord(2);
}

void EmitRenderCmd53(void*, uint32_t flags, const d3d::Rect* sourceRect, d3d::Texture* destTexture,
                     const d3d::Point* destPoint, uint32_t destLevel, uint32_t destSlice,
                     const d3d::Vector4* clearColour, float clearDepth, uint32_t clearStencil,
                     const void* parameters) {
  uint8_t* r = Begin(T::CmdResolve, 4);
  if (!r) return;
  StoreRecordU32(r, 16, flags);
  StoreRecordPtr(r, 20, sourceRect);
  StoreRecordPtr(r, 28, destTexture);
  StoreRecordPtr(r, 36, destPoint);
  StoreRecordU32(r, 44, destLevel);
  StoreRecordU32(r, 48, destSlice);
  StoreRecordPtr(r, 52, clearColour);
  StoreRecordF32(r, 60, clearDepth);
  StoreRecordU32(r, 64, clearStencil);
  StoreRecordPtr(r, 68, parameters);
  CommitRecord(4);
}

void EmitRenderCmd56(void*, RenderCommandFunction function, const void* source, uint32_t size) {
  if (size > kMaxVariableBytes) return;
  uint32_t extra = FunctionExtraUnits(size);
  uint8_t* r = Begin(T::CmdCallFunction, extra);
  if (!r) return;
  StoreRecordPtr(r, 16, reinterpret_cast<void*>(function));
  StoreRecordU32(r, 24, size);
  if (size && source) std::memcpy(r + 32, source, size);
  CommitRecord(extra);
}

void EmitRenderCmd60(void*, uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) {
  uint8_t* r = Begin(T::CmdSetShaderRegisterSplit, 1);
  if (!r) return;
  StoreRecordU32(r, 16, flags);
  StoreRecordU32(r, 20, vertexCount);
  StoreRecordU32(r, 24, pixelCount);
  CommitRecord(1);
}

void EmitRenderCmd64(void*, const d3d::Rect* rect) {
  if (!rect) return;
  uint8_t* r = Begin(T::CmdSetScissorRect, 1);
  if (!r) return;
  std::memcpy(r + 16, rect, sizeof(d3d::Rect));
  CommitRecord(1);
}

void EmitRenderCmd65(void*) {
  if (Begin(T::CmdRestoreDefaultStates, 0)) CommitRecord(0);
}
