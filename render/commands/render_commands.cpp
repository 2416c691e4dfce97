#include "render/commands/render_commands.h"

#include <cstring>

#include "render/commands/command_layouts.h"
#include "render/render_thread.h"

namespace {

using T = RenderCommandType;

// Larger variable payloads than this can never fit a frame block window.
constexpr uint64_t kMaxVariableBytes = 64u << 20;

inline uint8_t* Begin(T type, uint32_t extra) {
  return static_cast<uint8_t*>(ReserveRecord(uint32_t(type), extra));
}

// A null reference is carried as handle 0 and no object.
inline HandleRef RefOrNone(const HandleRef* ref) { return ref ? *ref : HandleRef{0, nullptr}; }

void EmitConstants(T type, uint32_t start, const void* source, uint32_t count) {
  using L = CmdConstantBlockLayout;
  if (uint64_t(count) * 16 > kMaxVariableBytes) return;
  uint8_t* r = Begin(type, count + 1);
  if (!r) return;
  StoreField(r, L::firstRegister, start);
  StoreField(r, L::count, count);
  if (count && source) std::memcpy(TailBytes(r, L::registers), source, size_t(count) * 16);
  CommitRecord(count + 1);
}

void EmitRefOnly(T type, const HandleRef* ref) {
  const uint32_t extra = FixedExtraUnits(type);
  uint8_t* r = Begin(type, extra);
  if (!r) return;
  StoreField(r, CmdHandleRefLayout::object, RefOrNone(ref));
  CommitRecord(extra);
}

template <typename V>
void EmitOneField(T type, RecordField<V> field, const std::type_identity_t<V>& value) {
  const uint32_t extra = FixedExtraUnits(type);
  uint8_t* r = Begin(type, extra);
  if (!r) return;
  StoreField(r, field, value);
  CommitRecord(extra);
}

void EmitHeaderOnly(T type) {
  if (Begin(type, 0)) CommitRecord(0);
}

}  // namespace

void EmitRenderCmd3(void*, uint32_t state, uint32_t value) {
  using L = CmdSetRenderStateLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetRenderState);
  uint8_t* r = Begin(T::CmdSetRenderState, extra);
  if (!r) return;
  StoreField(r, L::state, state);
  StoreField(r, L::value, value);
  CommitRecord(extra);
}

void EmitRenderCmd4(void*, uint32_t sampler, uint32_t state, uint32_t value) {
  using L = CmdSetSamplerStateLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetSamplerState);
  uint8_t* r = Begin(T::CmdSetSamplerState, extra);
  if (!r) return;
  StoreField(r, L::sampler, sampler);
  StoreField(r, L::state, state);
  StoreField(r, L::value, value);
  CommitRecord(extra);
}

void EmitRenderCmd5(void*, const HandleRef* declaration) {
  EmitRefOnly(T::CmdSetVertexDeclaration, declaration);
}

void EmitRenderCmd6(void*, const HandleRef* effect, uint32_t technique, uint32_t pass, uint32_t commit) {
  using L = CmdBeginPassByIndexLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdBeginPassByIndex);
  uint8_t* r = Begin(T::CmdBeginPassByIndex, extra);
  if (!r) return;
  StoreField(r, L::effect, RefOrNone(effect));
  StoreField(r, L::technique, technique);
  StoreField(r, L::commit, commit);
  StoreField(r, L::pass, pass);
  CommitRecord(extra);
}

void EmitRenderCmd8(void*, const HandleRef* effect, const char* technique, uint32_t pass, uint32_t commit) {
  using L = CmdBeginPassByNameLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdBeginPassByName);
  uint8_t* r = Begin(T::CmdBeginPassByName, extra);
  if (!r) return;
  StoreField(r, L::effect, RefOrNone(effect));
  StoreField(r, L::commit, commit);
  StoreField(r, L::pass, pass);
  StoreField(r, L::technique, technique);
  CommitRecord(extra);
}

void EmitRenderCmd9(void*, const HandleRef* effect) { EmitRefOnly(T::CmdEndPass, effect); }
void EmitRenderCmd10(void*, const HandleRef* effect) { EmitRefOnly(T::CmdCommitEffect, effect); }

void EmitRenderCmd12(void*, d3d::IndexBuffer* buffer) {
  EmitOneField(T::CmdSetIndexBuffer, CmdSetIndexBufferLayout::buffer, buffer);
}

void EmitRenderCmd14(void*, uint32_t stream, d3d::VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
  using L = CmdSetStreamSourceLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetStreamSource);
  uint8_t* r = Begin(T::CmdSetStreamSource, extra);
  if (!r) return;
  StoreField(r, L::stream, stream);
  StoreField(r, L::buffer, buffer);
  StoreField(r, L::offset, offset);
  StoreField(r, L::stride, stride);
  CommitRecord(extra);
}

void EmitRenderCmd15(void*, uint32_t primitiveType, uint32_t baseVertex, uint32_t startIndex,
                     uint32_t primitiveCount) {
  using L = CmdDrawIndexedLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdDrawIndexed);
  uint8_t* r = Begin(T::CmdDrawIndexed, extra);
  if (!r) return;
  StoreField(r, L::primitiveType, primitiveType);
  StoreField(r, L::baseVertex, baseVertex);
  StoreField(r, L::startIndex, startIndex);
  StoreField(r, L::primitiveCount, primitiveCount);
  CommitRecord(extra);
}

void* ReserveRenderCmd18(void*, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) {
  using L = CmdDrawInlineVerticesLayout;
  uint64_t bytes = uint64_t(vertexCount) * stride;
  if (bytes > kMaxVariableBytes) return nullptr;
  uint32_t extra = InlineVertexExtraUnits(vertexCount, stride);
  uint8_t* r = Begin(T::CmdDrawInlineVertices, extra);
  if (!r) return nullptr;
  StoreField(r, L::primitiveType, primitiveType);
  StoreField(r, L::vertexCount, vertexCount);
  StoreField(r, L::stride, stride);
  CommitRecord(extra);
  return TailBytes(r, L::vertices);
}

void EmitRenderCmd18(void* scratch, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride,
                     const void* source) {
  void* at = ReserveRenderCmd18(scratch, primitiveType, vertexCount, stride);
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
  using L = CmdSetViewportLayout;
  if (!viewport) return;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetViewport);
  uint8_t* r = Begin(T::CmdSetViewport, extra);
  if (!r) return;
  StoreField(r, L::x, viewport->x);
  StoreField(r, L::y, viewport->y);
  StoreField(r, L::width, viewport->width);
  StoreField(r, L::height, viewport->height);
  StoreField(r, L::minZ, viewport->minZ);
  StoreField(r, L::maxZ, viewport->maxZ);
  CommitRecord(extra);
}

void EmitRenderCmd34(void*, const HandleRef* object, uint32_t argument) {
  using L = CmdCallObjectLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdCallObject);
  uint8_t* r = Begin(T::CmdCallObject, extra);
  if (!r) return;
  StoreField(r, L::object, RefOrNone(object));
  StoreField(r, L::argument, argument);
  CommitRecord(extra);
}

void EmitRenderCmd35(void*, d3d::Texture* texture, uint32_t sampler) {
  using L = CmdSetTextureLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetTexture);
  uint8_t* r = Begin(T::CmdSetTexture, extra);
  if (!r) return;
  StoreField(r, L::texture, texture);
  StoreField(r, L::sampler, sampler);
  CommitRecord(extra);
}

void EmitRenderCmd36(void*, uint32_t index, d3d::Surface* const* variable) {
  using L = CmdSetRenderTargetLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetRenderTarget);
  uint8_t* r = Begin(T::CmdSetRenderTarget, extra);
  if (!r) return;
  StoreField(r, L::index, index);
  StoreField(r, L::variable, variable);
  CommitRecord(extra);
}

void EmitRenderCmd37(void*, uint32_t index, d3d::Surface** result) {
  using L = CmdGetRenderTargetLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdGetRenderTarget);
  uint8_t* r = Begin(T::CmdGetRenderTarget, extra);
  if (!r) return;
  StoreField(r, L::index, index);
  StoreField(r, L::result, result);
  CommitRecord(extra);
}

void EmitRenderCmd38(void*) { EmitHeaderOnly(T::CmdRestoreDefaultTargets); }

void EmitRenderCmd39(void*, d3d::Surface* const* variable) {
  EmitOneField(T::CmdSetDepthStencil, CmdSetDepthStencilLayout::variable, variable);
}
void EmitRenderCmd40(void*, d3d::Surface** result) {
  EmitOneField(T::CmdGetDepthStencil, CmdGetDepthStencilLayout::result, result);
}
void EmitRenderCmd43(void*, d3d::Resource* resource) {
  EmitOneField(T::CmdReleaseResourceA, CmdReleaseResourceLayout::resource, resource);
}
void EmitRenderCmd44(void*, d3d::Resource* resource) {
  EmitOneField(T::CmdReleaseResourceB, CmdReleaseResourceLayout::resource, resource);
}
void EmitRenderCmd49(void*, const void* variable) {
  EmitOneField(T::CmdReleaseResourceAt, CmdReleaseResourceAtLayout::variable, variable);
}

void EmitRenderCmd51(void*, d3d::Resource* a, d3d::Resource* b, d3d::Resource* c) {
  using L = CmdReleaseResourcesLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdReleaseResources);
  uint8_t* r = Begin(T::CmdReleaseResources, extra);
  if (!r) return;
  StoreField(r, L::first, a);
  StoreField(r, L::second, b);
  StoreField(r, L::third, c);
  CommitRecord(extra);
}

void EmitRenderCmd52(void*, uint32_t rectCount, const d3d::Rect* rects, uint32_t flags, uint32_t colour,
                     float depth, uint32_t stencil) {
  using L = CmdClearLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdClear);
  uint8_t* r = Begin(T::CmdClear, extra);
  if (!r) return;
  StoreField(r, L::rectCount, rectCount);
  StoreField(r, L::rects, rects);
  StoreField(r, L::flags, flags);
  StoreField(r, L::colour, colour);
  StoreField(r, L::depth, depth);
  StoreField(r, L::stencil, stencil);
  CommitRecord(extra);
}

void EmitRenderCmd53(void*, uint32_t flags, const d3d::Rect* sourceRect, d3d::Texture* destTexture,
                     const d3d::Point* destPoint, uint32_t destLevel, uint32_t destSlice,
                     const d3d::Vector4* clearColour, float clearDepth, uint32_t clearStencil,
                     const void* parameters) {
  using L = CmdResolveLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdResolve);
  uint8_t* r = Begin(T::CmdResolve, extra);
  if (!r) return;
  StoreField(r, L::flags, flags);
  StoreField(r, L::sourceRect, sourceRect);
  StoreField(r, L::destTexture, destTexture);
  StoreField(r, L::destPoint, destPoint);
  StoreField(r, L::destLevel, destLevel);
  StoreField(r, L::destSlice, destSlice);
  StoreField(r, L::clearColour, clearColour);
  StoreField(r, L::clearDepth, clearDepth);
  StoreField(r, L::clearStencil, clearStencil);
  StoreField(r, L::parameters, parameters);
  CommitRecord(extra);
}

void EmitRenderCmd56(void*, RenderCommandFunction function, const void* source, uint32_t size) {
  using L = CmdCallFunctionLayout;
  if (size > kMaxVariableBytes) return;
  uint32_t extra = FunctionExtraUnits(size);
  uint8_t* r = Begin(T::CmdCallFunction, extra);
  if (!r) return;
  StoreField(r, L::function, function);
  StoreField(r, L::size, size);
  if (size && source) std::memcpy(TailBytes(r, L::argumentBlock), source, size);
  CommitRecord(extra);
}

void EmitRenderCmd60(void*, uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) {
  using L = CmdSetShaderRegisterSplitLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetShaderRegisterSplit);
  uint8_t* r = Begin(T::CmdSetShaderRegisterSplit, extra);
  if (!r) return;
  StoreField(r, L::flags, flags);
  StoreField(r, L::vertexCount, vertexCount);
  StoreField(r, L::pixelCount, pixelCount);
  CommitRecord(extra);
}

void EmitRenderCmd64(void*, const d3d::Rect* rect) {
  if (!rect) return;
  EmitOneField(T::CmdSetScissorRect, CmdSetScissorRectLayout::rect, *rect);
}

void EmitRenderCmd65(void*) { EmitHeaderOnly(T::CmdRestoreDefaultStates); }
