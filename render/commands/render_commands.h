// Writers of the render command records. Each writer reserves room in the
// calling thread's buffer, writes the record there and commits it; a record
// that does not fit is dropped (and counted). The scratch area of the
// callers is accepted and not written: records are built in place.
//
// Address kinds: bound objects must stay alive until the record has
// replayed (the next frame); read-through variables are read at replay;
// result variables are written at replay; released resources are given up.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

// The viewport of a type-33 record.
struct RecordViewport {
  uint32_t x, y, width, height;
  float minZ, maxZ;
};

// Function of a type-56 record: called on the render thread with the
// record's copy of the argument block.
using RenderCommandFunction = void (*)(const void* argumentBlock);

// Objects handed to type-34 records: their replay callback runs on the
// render thread with the record's argument and 0.
class RenderCommandCallable {
 public:
  virtual ~RenderCommandCallable() = default;
  virtual void ReplayRenderCommand(uint32_t argument, uint32_t zero) = 0;
};

void EmitSetRenderState(void* scratch, uint32_t state, uint32_t value);
void EmitSetSamplerState(void* scratch, uint32_t sampler, uint32_t state, uint32_t value);
void EmitSetVertexDeclaration(void* scratch, const HandleRef* declaration);
void EmitBeginPassByIndex(void* scratch, const HandleRef* effect, uint32_t technique, uint32_t pass,
                          uint32_t commit);
void EmitBeginPassByName(void* scratch, const HandleRef* effect, const char* technique, uint32_t pass,
                         uint32_t commit);
void EmitEndPass(void* scratch, const HandleRef* effect);
void EmitCommitEffect(void* scratch, const HandleRef* effect);
void EmitSetIndexBuffer(void* scratch, d3d::IndexBuffer* buffer);
void EmitSetStreamSource(void* scratch, uint32_t stream, d3d::VertexBuffer* buffer, uint32_t offset,
                         uint32_t stride);
void EmitDrawIndexed(void* scratch, uint32_t primitiveType, uint32_t baseVertex, uint32_t startIndex,
                     uint32_t primitiveCount);
void EmitDrawInlineVertices(void* scratch, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride,
                            const void* source);
// Commits a type-18 record without its vertices and answers where the
// caller writes exactly vertexCount x stride bytes (before the thread's
// buffer is handed over at the end of the frame's work); null when the
// record does not fit, and the caller then writes nothing.
void* ReserveInlineVertices(void* scratch, uint32_t primitiveType, uint32_t vertexCount, uint32_t stride);
void EmitVertexFloatConstants(void* scratch, uint32_t startRegister, const void* source, uint32_t count);
void EmitVertexBoolConstants(void* scratch, uint32_t startRegister, const void* source, uint32_t count);
void EmitPixelFloatConstants(void* scratch, uint32_t startRegister, const void* source, uint32_t count);
void EmitPixelBoolConstants(void* scratch, uint32_t startRegister, const void* source, uint32_t count);
void EmitSetViewport(void* scratch, const RecordViewport* viewport);
void EmitCallObject(void* scratch, const HandleRef* object, uint32_t argument);
void EmitSetTexture(void* scratch, d3d::Texture* texture, uint32_t sampler);
void EmitSetRenderTarget(void* scratch, uint32_t index, d3d::Surface* const* variable);
void EmitGetRenderTarget(void* scratch, uint32_t index, d3d::Surface** result);
void EmitRestoreDefaultTargets(void* scratch);
void EmitSetDepthStencil(void* scratch, d3d::Surface* const* variable);
void EmitGetDepthStencil(void* scratch, d3d::Surface** result);
void EmitReleaseResourceA(void* scratch, d3d::Resource* resource);
void EmitReleaseResourceB(void* scratch, d3d::Resource* resource);
// The variable holds a pointer to any resource (surface, texture, buffer).
void EmitReleaseResourceAt(void* scratch, const void* variable);
void EmitReleaseResources(void* scratch, d3d::Resource* a, d3d::Resource* b, d3d::Resource* c);
void EmitClear(void* scratch, uint32_t rectCount, const d3d::Rect* rects, uint32_t flags, uint32_t colour,
               float depth, uint32_t stencil);
void EmitResolve(void* scratch, uint32_t flags, const d3d::Rect* sourceRect, d3d::Texture* destTexture,
                 const d3d::Point* destPoint, uint32_t destLevel, uint32_t destSlice,
                 const d3d::Vector4* clearColour, float clearDepth, uint32_t clearStencil,
                 const void* parameters);
void EmitCallFunction(void* scratch, RenderCommandFunction function, const void* source, uint32_t size);
void EmitSetShaderRegisterSplit(void* scratch, uint32_t flags, uint32_t vertexCount, uint32_t pixelCount);
void EmitSetScissorRect(void* scratch, const d3d::Rect* rect);
void EmitRestoreDefaultStates(void* scratch);

// Extra units of the variable records.
inline uint32_t InlineVertexExtraUnits(uint32_t vertexCount, uint32_t stride) {
  uint64_t bytes = uint64_t(vertexCount) * stride;
  return uint32_t(1 + (bytes + 15) / 16);
}
inline uint32_t FunctionExtraUnits(uint32_t size) { return 1 + (size + 15) / 16; }
