#include "render/commands/render_commands.h"

#include <cstring>

#include "render/commands/command_layouts.h"
#include "render/commands/record_slot.h"
#include "render/render_thread.h"

namespace {

using T = RenderCommandType;

// Larger variable payloads than this can never fit a frame block window.
constexpr uint64_t kMaxVariableBytes = 64u << 20;

inline RecordSlot Begin(T type, uint32_t extra) { return ReserveRecordSlot(uint32_t(type), extra); }

// A null reference is carried as handle 0 and no object.
inline HandleRef RefOrNone(const HandleRef* ref) { return ref ? *ref : HandleRef{0, nullptr}; }

void EmitConstants(T type, uint32_t start, const void* source, uint32_t count) {
  using L = CmdConstantBlockLayout;
  if (uint64_t(count) * 16 > kMaxVariableBytes) return;
  const RecordSlot r = Begin(type, count + 1);
  if (!r) return;
  StoreField(r.at, L::firstRegister, start);
  StoreField(r.at, L::count, count);
  // One register (the scalar and vector uploads) is a fixed 16-byte copy.
  if (source && count == 1)
    std::memcpy(TailBytes(r.at, L::registers), source, 16);
  else if (count && source)
    std::memcpy(TailBytes(r.at, L::registers), source, size_t(count) * 16);
  CommitRecordSlot(r);
}

void EmitRefOnly(T type, const HandleRef* ref) {
  const uint32_t extra = FixedExtraUnits(type);
  const RecordSlot r = Begin(type, extra);
  if (!r) return;
  StoreField(r.at, CmdHandleRefLayout::object, RefOrNone(ref));
  CommitRecordSlot(r);
}

template <typename V>
void EmitOneField(T type, RecordField<V> field, const std::type_identity_t<V>& value) {
  const uint32_t extra = FixedExtraUnits(type);
  const RecordSlot r = Begin(type, extra);
  if (!r) return;
  StoreField(r.at, field, value);
  CommitRecordSlot(r);
}

void EmitHeaderOnly(T type) {
  if (const RecordSlot r = Begin(type, 0)) CommitRecordSlot(r);
}

}  // namespace

void EmitRenderCmd3(void*, uint32_t state, uint32_t value) {
  using L = CmdSetRenderStateLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetRenderState);
  const RecordSlot r = Begin(T::CmdSetRenderState, extra);
  if (!r) return;
  StoreField(r.at, L::state, state);
  StoreField(r.at, L::value, value);
  CommitRecordSlot(r);
}

void EmitRenderCmd4(void*, uint32_t sampler, uint32_t state, uint32_t value) {
  using L = CmdSetSamplerStateLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetSamplerState);
  const RecordSlot r = Begin(T::CmdSetSamplerState, extra);
  if (!r) return;
  StoreField(r.at, L::sampler, sampler);
  StoreField(r.at, L::state, state);
  StoreField(r.at, L::value, value);
  CommitRecordSlot(r);
}

void EmitRenderCmd5(void*, const HandleRef* declaration) {
  EmitRefOnly(T::CmdSetVertexDeclaration, declaration);
}

void EmitRenderCmd6(void*, const HandleRef* effect, uint32_t technique, uint32_t pass, uint32_t commit) {
  using L = CmdBeginPassByIndexLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdBeginPassByIndex);
  const RecordSlot r = Begin(T::CmdBeginPassByIndex, extra);
  if (!r) return;
  StoreField(r.at, L::effect, RefOrNone(effect));
  StoreField(r.at, L::technique, technique);
  StoreField(r.at, L::commit, commit);
  StoreField(r.at, L::pass, pass);
  CommitRecordSlot(r);
}

void EmitRenderCmd8(void*, const HandleRef* effect, const char* technique, uint32_t pass, uint32_t commit) {
  using L = CmdBeginPassByNameLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdBeginPassByName);
  const RecordSlot r = Begin(T::CmdBeginPassByName, extra);
  if (!r) return;
  StoreField(r.at, L::effect, RefOrNone(effect));
  StoreField(r.at, L::commit, commit);
  StoreField(r.at, L::pass, pass);
  StoreField(r.at, L::technique, technique);
  CommitRecordSlot(r);
}

void EmitRenderCmd9(void*, const HandleRef* effect) { EmitRefOnly(T::CmdEndPass, effect); }
void EmitRenderCmd10(void*, const HandleRef* effect) { EmitRefOnly(T::CmdCommitEffect, effect); }

void EmitRenderCmd12(void*, d3d::IndexBuffer* buffer) {
  EmitOneField(T::CmdSetIndexBuffer, CmdSetIndexBufferLayout::buffer, buffer);
}

void EmitRenderCmd14(void*, uint32_t stream, d3d::VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
  using L = CmdSetStreamSourceLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetStreamSource);
  const RecordSlot r = Begin(T::CmdSetStreamSource, extra);
  if (!r) return;
  StoreField(r.at, L::stream, stream);
  StoreField(r.at, L::buffer, buffer);
  StoreField(r.at, L::offset, offset);
  StoreField(r.at, L::stride, stride);
  CommitRecordSlot(r);
}

void EmitRenderCmd15(void*, uint32_t primitiveType, uint32_t baseVertex, uint32_t startIndex,
                     uint32_t primitiveCount) {
  using L = CmdDrawIndexedLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdDrawIndexed);
  const RecordSlot r = Begin(T::CmdDrawIndexed, extra);
  if (!r) return;
  StoreField(r.at, L::primitiveType, primitiveType);
  StoreField(r.at, L::baseVertex, baseVertex);
  StoreField(r.at, L::startIndex, startIndex);
  StoreField(r.at, L::primitiveCount, primitiveCount);
  CommitRecordSlot(r);
}

void* ReserveRenderCmd18(void*, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) {
  using L = CmdDrawInlineVerticesLayout;
  uint64_t bytes = uint64_t(vertexCount) * stride;
  if (bytes > kMaxVariableBytes) return nullptr;
  uint32_t extra = InlineVertexExtraUnits(vertexCount, stride);
  const RecordSlot r = Begin(T::CmdDrawInlineVertices, extra);
  if (!r) return nullptr;
  StoreField(r.at, L::primitiveType, primitiveType);
  StoreField(r.at, L::vertexCount, vertexCount);
  StoreField(r.at, L::stride, stride);
  CommitRecordSlot(r);
  return TailBytes(r.at, L::vertices);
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
  const RecordSlot r = Begin(T::CmdSetViewport, extra);
  if (!r) return;
  StoreField(r.at, L::x, viewport->x);
  StoreField(r.at, L::y, viewport->y);
  StoreField(r.at, L::width, viewport->width);
  StoreField(r.at, L::height, viewport->height);
  StoreField(r.at, L::minZ, viewport->minZ);
  StoreField(r.at, L::maxZ, viewport->maxZ);
  CommitRecordSlot(r);
}

void EmitRenderCmd34(void*, const HandleRef* object, uint32_t argument) {
  using L = CmdCallObjectLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdCallObject);
  const RecordSlot r = Begin(T::CmdCallObject, extra);
  if (!r) return;
  StoreField(r.at, L::object, RefOrNone(object));
  StoreField(r.at, L::argument, argument);
  CommitRecordSlot(r);
}

void EmitRenderCmd35(void*, d3d::Texture* texture, uint32_t sampler) {
  using L = CmdSetTextureLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetTexture);
  const RecordSlot r = Begin(T::CmdSetTexture, extra);
  if (!r) return;
  StoreField(r.at, L::texture, texture);
  StoreField(r.at, L::sampler, sampler);
  CommitRecordSlot(r);
}

void EmitRenderCmd36(void*, uint32_t index, d3d::Surface* const* variable) {
  using L = CmdSetRenderTargetLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetRenderTarget);
  const RecordSlot r = Begin(T::CmdSetRenderTarget, extra);
  if (!r) return;
  StoreField(r.at, L::index, index);
  StoreField(r.at, L::variable, variable);
  CommitRecordSlot(r);
}

void EmitRenderCmd37(void*, uint32_t index, d3d::Surface** result) {
  using L = CmdGetRenderTargetLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdGetRenderTarget);
  const RecordSlot r = Begin(T::CmdGetRenderTarget, extra);
  if (!r) return;
  StoreField(r.at, L::index, index);
  StoreField(r.at, L::result, result);
  CommitRecordSlot(r);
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
  const RecordSlot r = Begin(T::CmdReleaseResources, extra);
  if (!r) return;
  StoreField(r.at, L::first, a);
  StoreField(r.at, L::second, b);
  StoreField(r.at, L::third, c);
  CommitRecordSlot(r);
}

void EmitRenderCmd52(void*, uint32_t rectCount, const d3d::Rect* rects, uint32_t flags, uint32_t colour,
                     float depth, uint32_t stencil) {
  using L = CmdClearLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdClear);
  const RecordSlot r = Begin(T::CmdClear, extra);
  if (!r) return;
  StoreField(r.at, L::rectCount, rectCount);
  StoreField(r.at, L::rects, rects);
  StoreField(r.at, L::flags, flags);
  StoreField(r.at, L::colour, colour);
  StoreField(r.at, L::depth, depth);
  StoreField(r.at, L::stencil, stencil);
  CommitRecordSlot(r);
}

void EmitRenderCmd53(void*, uint32_t flags, const d3d::Rect* sourceRect, d3d::Texture* destTexture,
                     const d3d::Point* destPoint, uint32_t destLevel, uint32_t destSlice,
                     const d3d::Vector4* clearColour, float clearDepth, uint32_t clearStencil,
                     const void* parameters) {
  using L = CmdResolveLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdResolve);
  const RecordSlot r = Begin(T::CmdResolve, extra);
  if (!r) return;
  StoreField(r.at, L::flags, flags);
  StoreField(r.at, L::sourceRect, sourceRect);
  StoreField(r.at, L::destTexture, destTexture);
  StoreField(r.at, L::destPoint, destPoint);
  StoreField(r.at, L::destLevel, destLevel);
  StoreField(r.at, L::destSlice, destSlice);
  StoreField(r.at, L::clearColour, clearColour);
  StoreField(r.at, L::clearDepth, clearDepth);
  StoreField(r.at, L::clearStencil, clearStencil);
  StoreField(r.at, L::parameters, parameters);
  CommitRecordSlot(r);
}

void EmitRenderCmd56(void*, RenderCommandFunction function, const void* source, uint32_t size) {
  using L = CmdCallFunctionLayout;
  if (size > kMaxVariableBytes) return;
  uint32_t extra = FunctionExtraUnits(size);
  const RecordSlot r = Begin(T::CmdCallFunction, extra);
  if (!r) return;
  StoreField(r.at, L::function, function);
  StoreField(r.at, L::size, size);
  if (size && source) std::memcpy(TailBytes(r.at, L::argumentBlock), source, size);
  CommitRecordSlot(r);
}

void EmitRenderCmd60(void*, uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) {
  using L = CmdSetShaderRegisterSplitLayout;
  constexpr uint32_t extra = FixedExtraUnits(T::CmdSetShaderRegisterSplit);
  const RecordSlot r = Begin(T::CmdSetShaderRegisterSplit, extra);
  if (!r) return;
  StoreField(r.at, L::flags, flags);
  StoreField(r.at, L::vertexCount, vertexCount);
  StoreField(r.at, L::pixelCount, pixelCount);
  CommitRecordSlot(r);
}

void EmitRenderCmd64(void*, const d3d::Rect* rect) {
  if (!rect) return;
  EmitOneField(T::CmdSetScissorRect, CmdSetScissorRectLayout::rect, *rect);
}

void EmitRenderCmd65(void*) { EmitHeaderOnly(T::CmdRestoreDefaultStates); }
