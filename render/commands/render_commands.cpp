/*
 * Turns the render calls of a drawing thread into records in that thread's command buffer.
 * Fixed-size types go through EmitFixed, which stores a list of field and value pairs; variable
 * types work out their length, then copy their data in behind the fields. When a reservation
 * fails, the writer stores nothing. Three of the release writers can bypass the buffer and give
 * the resource back at once, after the render thread has stopped. Constants, vertices and function
 * arguments are copied, whereas many other pointers are stored as addresses and must stay valid
 * until replay.
 */
#include "render/commands/render_commands.h"

#include <cstring>

#include "render/commands/command_layouts.h"
#include "render/commands/record_slot.h"
#include "render/context/deferred_release_queue.h"
#include "render/render_thread.h"
#include "render/renderer.h"

namespace {

using T = RenderCommandType;

// Larger variable payloads than this can never fit a frame block window.
constexpr uint64_t kMaxVariableBytes = 64u << 20;

// The buffer position moves only in CommitRecordSlot, so a second Begin before the commit would
// get the same address and overwrite the first record.
inline RecordSlot Begin(T type, uint32_t extra) { return ReserveRecordSlot(uint32_t(type), extra); }

// Once the render thread has stopped for good (the game's shutdown ends a
// scene after it), a release record would never be replayed and its
// resource never given back: the resource is released at once instead.
bool ReleasesAreReplayed() {
  // A direct release needs both conditions: stop requested and thread no longer running. While a
  // requested stop is still being carried out, releases go on being recorded, in order with the
  // draws before them.
  const RenderThread* rt = gRenderThread.load(std::memory_order_acquire);
  return rt == nullptr || rt->stopRequested.load() == 0 || rt->running.load() != 0;
}

void ReleaseNow(d3d::Resource* resource) {
  ReleaseDeviceResource(GetGraphicsDevice(gRenderer.load()), resource);
}

// A null reference is carried as handle 0 and no object.
inline HandleRef RefOrNone(const HandleRef* ref) { return ref ? *ref : HandleRef{0, nullptr}; }

// Shared by the float and bool uploads of both stages. The record has one extra unit for the two
// fields and one 16-byte unit per register, so 4 registers give 5 extra units.
void EmitConstants(T type, uint32_t start, const void* source, uint32_t count) {
  using L = CmdConstantBlockLayout;
  // Multiplied in 64 bits and tested before count + 1 is formed, so neither can wrap. The limit
  // lets through 4194304 registers; a larger upload returns before any reservation and is not
  // counted as dropped.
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

// One field of a fixed-size record and the value it is given.
template <typename V>
struct FieldValue {
  RecordField<V> field;
  V value;
};

// std::type_identity_t keeps the value out of template deduction, so V comes from the field alone
// and the argument is converted to the field's type. Without it, a value of a slightly different
// type, such as a non-const pointer for a const one, would fail to compile.
template <typename V>
FieldValue<V> Put(RecordField<V> field, const std::type_identity_t<V>& value) {
  return {field, value};
}

// A record of a fixed-size type with the fields given (the rest of the
// record as the reservation leaves it).
template <typename... V>
void EmitFixed(T type, const FieldValue<V>&... fields) {
  // The length depends on the type, not on the fields passed, so a field added to a layout must
  // still lie within the type's fixed count. The reservation writes just the header: a field that
  // is not given keeps whatever bytes the buffer held before.
  const RecordSlot r = Begin(type, FixedExtraUnits(type));
  if (!r) return;
  (StoreField(r.at, fields.field, fields.value), ...);
  CommitRecordSlot(r);
}

void EmitRefOnly(T type, const HandleRef* ref) {
  // A null reference still produces a record, so the replay sees handle 0 instead of a gap in the
  // sequence.
  EmitFixed(type, Put(CmdHandleRefLayout::object, RefOrNone(ref)));
}

void EmitHeaderOnly(T type) {
  // With 0 extra units the commit still advances the position by one unit, the header.
  if (const RecordSlot r = Begin(type, 0)) CommitRecordSlot(r);
}

}  // namespace

void EmitSetRenderState(void*, uint32_t state, uint32_t value) {
  using L = CmdSetRenderStateLayout;
  EmitFixed(T::CmdSetRenderState, Put(L::state, state), Put(L::value, value));
}

void EmitSetSamplerState(void*, uint32_t sampler, uint32_t state, uint32_t value) {
  using L = CmdSetSamplerStateLayout;
  EmitFixed(T::CmdSetSamplerState, Put(L::sampler, sampler), Put(L::state, state), Put(L::value, value));
}

void EmitSetVertexDeclaration(void*, const HandleRef* declaration) {
  EmitRefOnly(T::CmdSetVertexDeclaration, declaration);
}

// The HandleRef itself is copied into the record, so the caller's reference may be a temporary;
// the object it refers to may not.
void EmitBeginPassByIndex(void*, const HandleRef* effect, uint32_t technique, uint32_t pass,
                          uint32_t commit) {
  using L = CmdBeginPassByIndexLayout;
  EmitFixed(T::CmdBeginPassByIndex, Put(L::effect, RefOrNone(effect)), Put(L::technique, technique),
            Put(L::commit, commit), Put(L::pass, pass));
}

// The technique name is stored as an address, not as text, so the string has to remain in place
// and unchanged until the replay.
void EmitBeginPassByName(void*, const HandleRef* effect, const char* technique, uint32_t pass,
                         uint32_t commit) {
  using L = CmdBeginPassByNameLayout;
  EmitFixed(T::CmdBeginPassByName, Put(L::effect, RefOrNone(effect)), Put(L::commit, commit),
            Put(L::pass, pass), Put(L::technique, technique));
}

void EmitEndPass(void*, const HandleRef* effect) { EmitRefOnly(T::CmdEndPass, effect); }
void EmitCommitEffect(void*, const HandleRef* effect) { EmitRefOnly(T::CmdCommitEffect, effect); }

void EmitSetIndexBuffer(void*, d3d::IndexBuffer* buffer) {
  EmitFixed(T::CmdSetIndexBuffer, Put(CmdSetIndexBufferLayout::buffer, buffer));
}

void EmitSetStreamSource(void*, uint32_t stream, d3d::VertexBuffer* buffer, uint32_t offset,
                         uint32_t stride) {
  using L = CmdSetStreamSourceLayout;
  EmitFixed(T::CmdSetStreamSource, Put(L::stream, stream), Put(L::buffer, buffer), Put(L::offset, offset),
            Put(L::stride, stride));
}

void EmitDrawIndexed(void*, uint32_t primitiveType, uint32_t baseVertex, uint32_t startIndex,
                     uint32_t primitiveCount) {
  using L = CmdDrawIndexedLayout;
  EmitFixed(T::CmdDrawIndexed, Put(L::primitiveType, primitiveType), Put(L::baseVertex, baseVertex),
            Put(L::startIndex, startIndex), Put(L::primitiveCount, primitiveCount));
}

void* ReserveInlineVertices(void*, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) {
  using L = CmdDrawInlineVerticesLayout;
  uint64_t bytes = uint64_t(vertexCount) * stride;
  if (bytes > kMaxVariableBytes) return nullptr;
  // One unit for the three fields plus the vertex bytes rounded up to whole units: 10 vertices of
  // 24 bytes are 240 bytes, 15 units, so 16 extra units. ReplayInlineVertices checks the size
  // against this same split.
  uint32_t extra = InlineVertexExtraUnits(vertexCount, stride);
  const RecordSlot r = Begin(T::CmdDrawInlineVertices, extra);
  if (!r) return nullptr;
  StoreField(r.at, L::primitiveType, primitiveType);
  StoreField(r.at, L::vertexCount, vertexCount);
  StoreField(r.at, L::stride, stride);
  // The commit only moves the position, so the address in r.at stays good for the caller. As the
  // record is already closed, the caller may emit other records before it has filled in the
  // vertices.
  CommitRecordSlot(r);
  return TailBytes(r.at, L::vertices);
}

void EmitDrawInlineVertices(void* scratch, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride,
                            const void* source) {
  void* at = ReserveInlineVertices(scratch, primitiveType, vertexCount, stride);
  // The record is committed by now and needs nothing more than its bytes. A null address means
  // that it was not written, and the source is then not read.
  if (at && source) std::memcpy(at, source, size_t(vertexCount) * stride);
}

void EmitVertexFloatConstants(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdVertexFloatConstants, start, source, count);
}
// The count is in 16-byte units here too, not in single bools: EmitConstants reads count * 16
// bytes from the source.
void EmitVertexBoolConstants(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdVertexBoolConstants, start, source, count);
}
void EmitPixelFloatConstants(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdPixelFloatConstants, start, source, count);
}
void EmitPixelBoolConstants(void*, uint32_t start, const void* source, uint32_t count) {
  EmitConstants(T::CmdPixelBoolConstants, start, source, count);
}

void EmitSetViewport(void*, const RecordViewport* viewport) {
  using L = CmdSetViewportLayout;
  if (!viewport) return;
  // The six values are copied, so the caller's viewport can change straight after the call. They
  // take 24 bytes, within the type's two extra units.
  EmitFixed(T::CmdSetViewport, Put(L::x, viewport->x), Put(L::y, viewport->y), Put(L::width, viewport->width),
            Put(L::height, viewport->height), Put(L::minZ, viewport->minZ), Put(L::maxZ, viewport->maxZ));
}

void EmitCallObject(void*, const HandleRef* object, uint32_t argument) {
  using L = CmdCallObjectLayout;
  EmitFixed(T::CmdCallObject, Put(L::object, RefOrNone(object)), Put(L::argument, argument));
}

void EmitSetTexture(void*, d3d::Texture* texture, uint32_t sampler) {
  using L = CmdSetTextureLayout;
  EmitFixed(T::CmdSetTexture, Put(L::texture, texture), Put(L::sampler, sampler));
}

// Stores the address of the variable, not the surface in it. A surface that an earlier
// EmitGetRenderTarget record puts there during replay can therefore be bound by this one.
void EmitSetRenderTarget(void*, uint32_t index, d3d::Surface* const* variable) {
  using L = CmdSetRenderTargetLayout;
  EmitFixed(T::CmdSetRenderTarget, Put(L::index, index), Put(L::variable, variable));
}

// The result is not filled in when this returns; the variable has to outlive the replay that
// writes it.
void EmitGetRenderTarget(void*, uint32_t index, d3d::Surface** result) {
  using L = CmdGetRenderTargetLayout;
  EmitFixed(T::CmdGetRenderTarget, Put(L::index, index), Put(L::result, result));
}

void EmitRestoreDefaultTargets(void*) { EmitHeaderOnly(T::CmdRestoreDefaultTargets); }

void EmitSetDepthStencil(void*, d3d::Surface* const* variable) {
  EmitFixed(T::CmdSetDepthStencil, Put(CmdSetDepthStencilLayout::variable, variable));
}
void EmitGetDepthStencil(void*, d3d::Surface** result) {
  EmitFixed(T::CmdGetDepthStencil, Put(CmdGetDepthStencilLayout::result, result));
}
void EmitReleaseResourceA(void*, d3d::Resource* resource) {
  if (!ReleasesAreReplayed()) return ReleaseNow(resource);
  EmitFixed(T::CmdReleaseResourceA, Put(CmdReleaseResourceLayout::resource, resource));
}
void EmitReleaseResourceB(void*, d3d::Resource* resource) {
  if (!ReleasesAreReplayed()) return ReleaseNow(resource);
  EmitFixed(T::CmdReleaseResourceB, Put(CmdReleaseResourceLayout::resource, resource));
}
// The resource released is the one the variable holds at replay, so changing the variable after
// this call changes what is released.
void EmitReleaseResourceAt(void*, const void* variable) {
  EmitFixed(T::CmdReleaseResourceAt, Put(CmdReleaseResourceAtLayout::variable, variable));
}

void EmitReleaseResources(void*, d3d::Resource* a, d3d::Resource* b, d3d::Resource* c) {
  if (!ReleasesAreReplayed()) {
    // In the order the replay releases them.
    for (d3d::Resource* resource : {b, c, a}) ReleaseNow(resource);
    return;
  }
  using L = CmdReleaseResourcesLayout;
  // The fields keep the argument order; the order b, c, a comes from the loop in
  // ReplayReleaseResources.
  EmitFixed(T::CmdReleaseResources, Put(L::first, a), Put(L::second, b), Put(L::third, c));
}

// The rectangles are stored by address, unlike the one in EmitSetScissorRect, so the array must
// stay unchanged until the replay.
void EmitClear(void*, uint32_t rectCount, const d3d::Rect* rects, uint32_t flags, uint32_t colour,
               float depth, uint32_t stencil) {
  using L = CmdClearLayout;
  EmitFixed(T::CmdClear, Put(L::rectCount, rectCount), Put(L::rects, rects), Put(L::flags, flags),
            Put(L::colour, colour), Put(L::depth, depth), Put(L::stencil, stencil));
}

// The source rectangle, destination point, clear colour and parameters are all stored as
// addresses, so none of them may be a local of a caller that returns before the replay.
void EmitResolve(void*, uint32_t flags, const d3d::Rect* sourceRect, d3d::Texture* destTexture,
                 const d3d::Point* destPoint, uint32_t destLevel, uint32_t destSlice,
                 const d3d::Vector4* clearColour, float clearDepth, uint32_t clearStencil,
                 const void* parameters) {
  using L = CmdResolveLayout;
  EmitFixed(T::CmdResolve, Put(L::flags, flags), Put(L::sourceRect, sourceRect),
            Put(L::destTexture, destTexture), Put(L::destPoint, destPoint), Put(L::destLevel, destLevel),
            Put(L::destSlice, destSlice), Put(L::clearColour, clearColour), Put(L::clearDepth, clearDepth),
            Put(L::clearStencil, clearStencil), Put(L::parameters, parameters));
}

void EmitCallFunction(void*, RenderCommandFunction function, const void* source, uint32_t size) {
  using L = CmdCallFunctionLayout;
  // Tested first because FunctionExtraUnits adds 15 in 32 bits, which would wrap for a size near
  // the top of the range. A size of 20 gives 3 extra units: one for the fields and two for the
  // argument bytes.
  if (size > kMaxVariableBytes) return;
  uint32_t extra = FunctionExtraUnits(size);
  const RecordSlot r = Begin(T::CmdCallFunction, extra);
  if (!r) return;
  StoreField(r.at, L::function, function);
  StoreField(r.at, L::size, size);
  // The block is copied byte for byte, so it may live on the caller's stack, but anything it
  // points to must last until the call is replayed.
  if (size && source) std::memcpy(TailBytes(r.at, L::argumentBlock), source, size);
  CommitRecordSlot(r);
}

void EmitSetShaderRegisterSplit(void*, uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) {
  using L = CmdSetShaderRegisterSplitLayout;
  EmitFixed(T::CmdSetShaderRegisterSplit, Put(L::flags, flags), Put(L::vertexCount, vertexCount),
            Put(L::pixelCount, pixelCount));
}

void EmitSetScissorRect(void*, const d3d::Rect* rect) {
  if (!rect) return;
  // The rectangle is copied into the record, so the pointer is not needed after the return.
  EmitFixed(T::CmdSetScissorRect, Put(CmdSetScissorRectLayout::rect, *rect));
}

void EmitRestoreDefaultStates(void*) { EmitHeaderOnly(T::CmdRestoreDefaultStates); }
