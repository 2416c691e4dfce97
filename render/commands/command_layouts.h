// Payload layouts of the render command records, declared once: the writers
// store through them and the replay loads through them, so a field cannot
// sit at one offset for the writer and another for the replay.
//
// Records never leave this process (render_command.h): fields keep the
// host's byte order and addresses are native 8-byte pointers, stored
// unaligned where a layout puts them. The accessors copy bytes field by
// field and never view the buffer as a struct. Offsets count bytes from the
// record start. Each layout's static_assert pins its fields in ascending
// order, none overlapping the next, inside the record's fixed extra units
// (or before the variable area of the variable types).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "render/commands/render_command.h"
#include "render/commands/render_commands.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class TextureObject;

static_assert(sizeof(void*) == 8, "the record layouts place 8-byte addresses");
static_assert(sizeof(d3d::Rect) == 16, "a scissor record carries four 32-bit edges");

// The record header's words (render_command.h) at their places.
static_assert(offsetof(RenderCommandRecord, type) == 0 && offsetof(RenderCommandRecord, reserved) == 4 &&
              offsetof(RenderCommandRecord, extraUnits) == 8 && offsetof(RenderCommandRecord, spare) == 12);

// Four floats carried inline (a shader register, an effect vector).
using RecordFloat4 = std::array<float, 4>;

// A technique name carried inline: kInlineNameBytes bytes, zero-padded. A
// name that fills the field has no terminator in the record; the loaded
// text is always terminated.
inline constexpr size_t kInlineNameBytes = 16;
struct RecordInlineName {
  char text[kInlineNameBytes + 1];
};

// Bytes a field of value type V takes in a record.
template <typename V>
constexpr size_t RecordFieldBytes() {
  if constexpr (std::is_same_v<V, uint32_t> || std::is_same_v<V, float>)
    return 4;
  else if constexpr (std::is_pointer_v<V>)
    return sizeof(V);
  else if constexpr (std::is_same_v<V, HandleRef>)
    return 4 + sizeof(void*);  // handle word, then the cached object address
  else if constexpr (std::is_same_v<V, RecordFloat4> || std::is_same_v<V, d3d::Rect>)
    return 16;
  else if constexpr (std::is_same_v<V, RecordInlineName>)
    return kInlineNameBytes;
  else
    static_assert(sizeof(V) == 0, "no record encoding for this value type");
}

// A payload field: a value of type V at a byte offset of the record.
template <typename V>
struct RecordField {
  size_t offset;
  constexpr size_t End() const { return offset + RecordFieldBytes<V>(); }
};

// The variable area of types 18, 19, 25, 26, 32 and 56: from its offset to
// the record's end, as many bytes as the record's count fields say.
struct RecordTail {
  size_t offset;
};

template <typename V>
V LoadField(const void* record, RecordField<V> field) {
  const uint8_t* p = static_cast<const uint8_t*>(record) + field.offset;
  V value;
  if constexpr (std::is_same_v<V, HandleRef>) {
    std::memcpy(&value.handle, p, 4);
    std::memcpy(&value.object, p + 4, sizeof value.object);
  } else if constexpr (std::is_same_v<V, RecordFloat4>) {
    for (size_t i = 0; i < 4; ++i) std::memcpy(&value[i], p + 4 * i, 4);
  } else if constexpr (std::is_same_v<V, d3d::Rect>) {
    std::memcpy(&value.left, p, 4);
    std::memcpy(&value.top, p + 4, 4);
    std::memcpy(&value.right, p + 8, 4);
    std::memcpy(&value.bottom, p + 12, 4);
  } else if constexpr (std::is_same_v<V, RecordInlineName>) {
    // Bounded by the field, not by a terminator.
    std::memcpy(value.text, p, kInlineNameBytes);
    value.text[kInlineNameBytes] = 0;
  } else {
    std::memcpy(&value, p, RecordFieldBytes<V>());
  }
  return value;
}

// Copies the pointer into the record's result field (the caller's
// variable, whose address the record carries).
template <typename V, typename P>
void WriteResult(const void* record, RecordField<V> field, P* value) {
  if (void* result = LoadField(record, field)) std::memcpy(result, &value, sizeof value);
}

template <typename V>
void StoreField(void* record, RecordField<V> field, const std::type_identity_t<V>& value) {
  uint8_t* p = static_cast<uint8_t*>(record) + field.offset;
  if constexpr (std::is_same_v<V, HandleRef>) {
    std::memcpy(p, &value.handle, 4);
    std::memcpy(p + 4, &value.object, sizeof value.object);
  } else if constexpr (std::is_same_v<V, RecordFloat4>) {
    for (size_t i = 0; i < 4; ++i) std::memcpy(p + 4 * i, &value[i], 4);
  } else if constexpr (std::is_same_v<V, d3d::Rect>) {
    std::memcpy(p, &value.left, 4);
    std::memcpy(p + 4, &value.top, 4);
    std::memcpy(p + 8, &value.right, 4);
    std::memcpy(p + 12, &value.bottom, 4);
  } else if constexpr (std::is_same_v<V, RecordInlineName>) {
    size_t length = 0;
    while (length < kInlineNameBytes && value.text[length]) ++length;
    std::memcpy(p, value.text, length);
    std::memset(p + length, 0, kInlineNameBytes - length);
  } else {
    std::memcpy(p, &value, RecordFieldBytes<V>());
  }
}

inline const uint8_t* TailBytes(const void* record, RecordTail tail) {
  return static_cast<const uint8_t*>(record) + tail.offset;
}
inline uint8_t* TailBytes(void* record, RecordTail tail) {
  return static_cast<uint8_t*>(record) + tail.offset;
}

// Extra units of a fixed-size type, as the catalogue (kFixedExtraUnits) gives them.
constexpr uint32_t FixedExtraUnits(RenderCommandType type) {
  return uint32_t(kFixedExtraUnits[uint32_t(type)]);
}

// True when the fields lie in ascending order from the payload start, none
// overlapping the next, and end inside the record of the type: within its
// fixed extra units, or before the variable area of a variable type.
template <typename... V>
consteval bool FieldsFit(RenderCommandType type, RecordField<V>... fields) {
  size_t at = kRenderUnitBytes;
  bool ordered = true;
  ((ordered = ordered && fields.offset >= at, at = fields.End()), ...);
  int32_t extra = kFixedExtraUnits[uint32_t(type)];
  size_t limit = extra >= 0 ? size_t(extra + 1) * kRenderUnitBytes : 2 * kRenderUnitBytes;
  return ordered && at <= limit;
}

// True when the types share one layout and so one size.
template <typename... Types>
consteval bool SameExtraUnits(RenderCommandType first, Types... others) {
  return ((kFixedExtraUnits[uint32_t(first)] == kFixedExtraUnits[uint32_t(others)]) && ...);
}

// ---------------------------------------------------------------------------
// The layouts, by type code. Types without a payload (1, 38, 54, 55, 61, 62,
// 65, 66, 67) have none.

// Type 3.
struct CmdSetRenderStateLayout {
  static constexpr RecordField<uint32_t> state{16};
  static constexpr RecordField<uint32_t> value{20};
  static_assert(FieldsFit(RenderCommandType::CmdSetRenderState, state, value));
};

// Type 4.
struct CmdSetSamplerStateLayout {
  static constexpr RecordField<uint32_t> sampler{16};
  static constexpr RecordField<uint32_t> state{20};
  static constexpr RecordField<uint32_t> value{24};
  static_assert(FieldsFit(RenderCommandType::CmdSetSamplerState, sampler, state, value));
};

// Types 5, 9 and 10: one reference (a vertex declaration entry for 5, a
// game effect for 9 and 10).
struct CmdHandleRefLayout {
  static constexpr RecordField<HandleRef> object{16};
  static_assert(FieldsFit(RenderCommandType::CmdSetVertexDeclaration, object));
  static_assert(SameExtraUnits(RenderCommandType::CmdSetVertexDeclaration, RenderCommandType::CmdEndPass,
                               RenderCommandType::CmdCommitEffect));
};

// Type 6. The commit flag comes before the pass index, unlike the writer's
// argument order.
struct CmdBeginPassByIndexLayout {
  static constexpr RecordField<HandleRef> effect{16};
  static constexpr RecordField<uint32_t> technique{28};
  static constexpr RecordField<uint32_t> commit{32};
  static constexpr RecordField<uint32_t> pass{36};
  static_assert(FieldsFit(RenderCommandType::CmdBeginPassByIndex, effect, technique, commit, pass));
};

// Type 7.
struct CmdBeginPassByInlineNameLayout {
  static constexpr RecordField<RecordInlineName> technique{16};
  static constexpr RecordField<HandleRef> effect{32};
  static constexpr RecordField<uint32_t> commit{44};
  static constexpr RecordField<uint32_t> pass{48};
  static_assert(FieldsFit(RenderCommandType::CmdBeginPassByInlineName, technique, effect, commit, pass));
};

// Type 8. Commit, pass and name, unlike the writer's argument order.
struct CmdBeginPassByNameLayout {
  static constexpr RecordField<HandleRef> effect{16};
  static constexpr RecordField<uint32_t> commit{28};
  static constexpr RecordField<uint32_t> pass{32};
  static constexpr RecordField<const char*> technique{36};
  static_assert(FieldsFit(RenderCommandType::CmdBeginPassByName, effect, commit, pass, technique));
};

// Type 11.
struct CmdSetEffectVectorLayout {
  static constexpr RecordField<HandleRef> effect{16};
  static constexpr RecordField<const char*> name{28};
  static constexpr RecordField<RecordFloat4> value{48};
  static_assert(FieldsFit(RenderCommandType::CmdSetEffectVector, effect, name, value));
};

// Type 12.
struct CmdSetIndexBufferLayout {
  static constexpr RecordField<d3d::IndexBuffer*> buffer{16};
  static_assert(FieldsFit(RenderCommandType::CmdSetIndexBuffer, buffer));
};

// Type 14.
struct CmdSetStreamSourceLayout {
  static constexpr RecordField<uint32_t> stream{16};
  static constexpr RecordField<d3d::VertexBuffer*> buffer{20};
  static constexpr RecordField<uint32_t> offset{28};
  static constexpr RecordField<uint32_t> stride{32};
  static_assert(FieldsFit(RenderCommandType::CmdSetStreamSource, stream, buffer, offset, stride));
};

// Type 15.
struct CmdDrawIndexedLayout {
  static constexpr RecordField<uint32_t> primitiveType{16};
  static constexpr RecordField<uint32_t> baseVertex{20};
  static constexpr RecordField<uint32_t> startIndex{24};
  static constexpr RecordField<uint32_t> primitiveCount{28};
  static_assert(FieldsFit(RenderCommandType::CmdDrawIndexed, primitiveType, baseVertex, startIndex,
                          primitiveCount));
};

// Type 18: vertexCount × stride vertex bytes in the variable area.
struct CmdDrawInlineVerticesLayout {
  static constexpr RecordField<uint32_t> primitiveType{16};
  static constexpr RecordField<uint32_t> vertexCount{20};
  static constexpr RecordField<uint32_t> stride{24};
  static constexpr RecordTail vertices{32};
  static_assert(FieldsFit(RenderCommandType::CmdDrawInlineVertices, primitiveType, vertexCount, stride));
};

// Types 19, 25, 26 and 32: count 16-byte registers in the variable area.
struct CmdConstantBlockLayout {
  static constexpr RecordField<uint32_t> firstRegister{16};
  static constexpr RecordField<uint32_t> count{20};
  static constexpr RecordTail registers{32};
  static_assert(FieldsFit(RenderCommandType::CmdVertexFloatConstants, firstRegister, count));
  static_assert(SameExtraUnits(RenderCommandType::CmdVertexFloatConstants,
                               RenderCommandType::CmdVertexBoolConstants,
                               RenderCommandType::CmdPixelFloatConstants,
                               RenderCommandType::CmdPixelBoolConstants));
};

// Types 20 to 23 and 27 to 30: one component of a register.
struct CmdConstantComponentLayout {
  static constexpr RecordField<uint32_t> reg{16};
  static constexpr RecordField<float> value{32};
  static_assert(FieldsFit(RenderCommandType::CmdVertexConstantX, reg, value));
  static_assert(SameExtraUnits(RenderCommandType::CmdVertexConstantX, RenderCommandType::CmdVertexConstantY,
                               RenderCommandType::CmdVertexConstantZ, RenderCommandType::CmdVertexConstantW,
                               RenderCommandType::CmdPixelConstantX, RenderCommandType::CmdPixelConstantY,
                               RenderCommandType::CmdPixelConstantZ, RenderCommandType::CmdPixelConstantW));
};

// Type 24: x, y and z of a vertex register; the word at +44 is not read.
struct CmdVertexConstantXYZLayout {
  static constexpr RecordField<uint32_t> reg{16};
  static constexpr RecordField<float> x{32};
  static constexpr RecordField<float> y{36};
  static constexpr RecordField<float> z{40};
  static_assert(FieldsFit(RenderCommandType::CmdVertexConstant, reg, x, y, z));
};

// Type 31 (and the four floats type 24 carries): a whole register.
struct CmdConstantRegisterLayout {
  static constexpr RecordField<uint32_t> reg{16};
  static constexpr RecordField<RecordFloat4> value{32};
  static_assert(FieldsFit(RenderCommandType::CmdVertexConstant, reg, value));
  static_assert(SameExtraUnits(RenderCommandType::CmdVertexConstant, RenderCommandType::CmdPixelConstant));
};

// Type 33.
struct CmdSetViewportLayout {
  static constexpr RecordField<uint32_t> x{16};
  static constexpr RecordField<uint32_t> y{20};
  static constexpr RecordField<uint32_t> width{24};
  static constexpr RecordField<uint32_t> height{28};
  static constexpr RecordField<float> minZ{32};
  static constexpr RecordField<float> maxZ{36};
  static_assert(FieldsFit(RenderCommandType::CmdSetViewport, x, y, width, height, minZ, maxZ));
};

// Type 34: the reference's object is a RenderCommandCallable.
struct CmdCallObjectLayout {
  static constexpr RecordField<HandleRef> object{16};
  static constexpr RecordField<uint32_t> argument{28};
  static_assert(FieldsFit(RenderCommandType::CmdCallObject, object, argument));
};

// Type 35.
struct CmdSetTextureLayout {
  static constexpr RecordField<d3d::Texture*> texture{16};
  static constexpr RecordField<uint32_t> sampler{24};
  static_assert(FieldsFit(RenderCommandType::CmdSetTexture, texture, sampler));
};

// Type 36: the surface is read from the variable at replay.
struct CmdSetRenderTargetLayout {
  static constexpr RecordField<uint32_t> index{16};
  static constexpr RecordField<d3d::Surface* const*> variable{20};
  static_assert(FieldsFit(RenderCommandType::CmdSetRenderTarget, index, variable));
};

// Type 37: the replay stores the surface in the result variable.
struct CmdGetRenderTargetLayout {
  static constexpr RecordField<uint32_t> index{16};
  static constexpr RecordField<d3d::Surface**> result{20};
  static_assert(FieldsFit(RenderCommandType::CmdGetRenderTarget, index, result));
};

// Type 39.
struct CmdSetDepthStencilLayout {
  static constexpr RecordField<d3d::Surface* const*> variable{16};
  static_assert(FieldsFit(RenderCommandType::CmdSetDepthStencil, variable));
};

// Type 40.
struct CmdGetDepthStencilLayout {
  static constexpr RecordField<d3d::Surface**> result{16};
  static_assert(FieldsFit(RenderCommandType::CmdGetDepthStencil, result));
};

// Type 41.
struct CmdCreateIndexBufferLayout {
  static constexpr RecordField<uint32_t> length{16};
  static constexpr RecordField<uint32_t> usage{20};
  static constexpr RecordField<uint32_t> format{24};
  static constexpr RecordField<d3d::IndexBuffer**> result{28};
  static_assert(FieldsFit(RenderCommandType::CmdCreateIndexBuffer, length, usage, format, result));
};

// Type 42.
struct CmdCreateVertexBufferLayout {
  static constexpr RecordField<uint32_t> length{16};
  static constexpr RecordField<uint32_t> usage{20};
  static constexpr RecordField<d3d::VertexBuffer**> result{24};
  static_assert(FieldsFit(RenderCommandType::CmdCreateVertexBuffer, length, usage, result));
};

// Types 43 and 44: the resource is given up.
struct CmdReleaseResourceLayout {
  static constexpr RecordField<d3d::Resource*> resource{16};
  static_assert(FieldsFit(RenderCommandType::CmdReleaseResourceA, resource));
  static_assert(SameExtraUnits(RenderCommandType::CmdReleaseResourceA,
                               RenderCommandType::CmdReleaseResourceB));
};

// Type 45.
struct CmdLockVertexBufferLayout {
  static constexpr RecordField<d3d::VertexBuffer* const*> variable{16};
  static constexpr RecordField<void**> result{24};
  static_assert(FieldsFit(RenderCommandType::CmdLockVertexBuffer, variable, result));
};

// Type 46.
struct CmdLockIndexBufferLayout {
  static constexpr RecordField<d3d::IndexBuffer* const*> variable{16};
  static constexpr RecordField<void**> result{24};
  static constexpr RecordField<uint32_t> size{32};
  static_assert(FieldsFit(RenderCommandType::CmdLockIndexBuffer, variable, result, size));
};

// Type 47.
struct CmdUnlockVertexBufferLayout {
  static constexpr RecordField<d3d::VertexBuffer* const*> variable{16};
  static_assert(FieldsFit(RenderCommandType::CmdUnlockVertexBuffer, variable));
};

// Type 48.
struct CmdUnlockIndexBufferLayout {
  static constexpr RecordField<d3d::IndexBuffer* const*> variable{16};
  static_assert(FieldsFit(RenderCommandType::CmdUnlockIndexBuffer, variable));
};

// Type 49: the variable holds a pointer to any resource.
struct CmdReleaseResourceAtLayout {
  static constexpr RecordField<const void*> variable{16};
  static_assert(FieldsFit(RenderCommandType::CmdReleaseResourceAt, variable));
};

// Type 50: a texture and two render-target surfaces, the second placed
// after the first in frame memory.
struct CmdCreateTargetTexturesLayout {
  static constexpr RecordField<uint32_t> textureWidth{16};
  static constexpr RecordField<uint32_t> textureHeight{20};
  static constexpr RecordField<uint32_t> surfaceWidth{24};
  static constexpr RecordField<uint32_t> surfaceHeight{28};
  static constexpr RecordField<uint32_t> firstFormat{32};
  static constexpr RecordField<uint32_t> secondFormat{36};
  static constexpr RecordField<d3d::Texture**> textureResult{40};
  static constexpr RecordField<d3d::Surface**> firstResult{48};
  static constexpr RecordField<d3d::Surface**> secondResult{56};
  static constexpr RecordField<uint32_t> heapCategory{64};
  static_assert(FieldsFit(RenderCommandType::CmdCreateTargetTextures, textureWidth, textureHeight,
                          surfaceWidth, surfaceHeight, firstFormat, secondFormat, textureResult, firstResult,
                          secondResult, heapCategory));
};

// Type 51.
struct CmdReleaseResourcesLayout {
  static constexpr RecordField<d3d::Resource*> first{16};
  static constexpr RecordField<d3d::Resource*> second{24};
  static constexpr RecordField<d3d::Resource*> third{32};
  static_assert(FieldsFit(RenderCommandType::CmdReleaseResources, first, second, third));
};

// Type 52.
struct CmdClearLayout {
  static constexpr RecordField<uint32_t> rectCount{16};
  static constexpr RecordField<const d3d::Rect*> rects{20};
  static constexpr RecordField<uint32_t> flags{28};
  static constexpr RecordField<uint32_t> colour{32};
  static constexpr RecordField<float> depth{36};
  static constexpr RecordField<uint32_t> stencil{40};
  static_assert(FieldsFit(RenderCommandType::CmdClear, rectCount, rects, flags, colour, depth, stencil));
};

// Type 53.
struct CmdResolveLayout {
  static constexpr RecordField<uint32_t> flags{16};
  static constexpr RecordField<const d3d::Rect*> sourceRect{20};
  static constexpr RecordField<d3d::Texture*> destTexture{28};
  static constexpr RecordField<const d3d::Point*> destPoint{36};
  static constexpr RecordField<uint32_t> destLevel{44};
  static constexpr RecordField<uint32_t> destSlice{48};
  static constexpr RecordField<const d3d::Vector4*> clearColour{52};
  static constexpr RecordField<float> clearDepth{60};
  static constexpr RecordField<uint32_t> clearStencil{64};
  static constexpr RecordField<const void*> parameters{68};
  static_assert(FieldsFit(RenderCommandType::CmdResolve, flags, sourceRect, destTexture, destPoint, destLevel,
                          destSlice, clearColour, clearDepth, clearStencil, parameters));
};

// Type 56: size argument bytes in the variable area.
struct CmdCallFunctionLayout {
  static constexpr RecordField<RenderCommandFunction> function{16};
  static constexpr RecordField<uint32_t> size{24};
  static constexpr RecordTail argumentBlock{32};
  static_assert(FieldsFit(RenderCommandType::CmdCallFunction, function, size));
};

// Type 57: a texture of width x height with the level count, usage and
// format, made on the heap category; the created texture goes to result.
struct CmdCreateTextureLayout {
  static constexpr RecordField<uint32_t> width{16};
  static constexpr RecordField<uint32_t> height{20};
  static constexpr RecordField<uint32_t> levels{24};
  static constexpr RecordField<uint32_t> usage{28};
  static constexpr RecordField<uint32_t> format{32};
  static constexpr RecordField<d3d::Texture**> result{36};
  static constexpr RecordField<uint32_t> heapCategory{44};
  static_assert(FieldsFit(RenderCommandType::CmdCreateTexture, width, height, levels, usage, format, result,
                          heapCategory));
};

// Type 58: a texture object holding an empty texture of width x height with
// the level count, usage and format; the object goes to result.
struct CmdCreateTargetItemLayout {
  static constexpr RecordField<uint32_t> width{16};
  static constexpr RecordField<uint32_t> height{20};
  static constexpr RecordField<uint32_t> levels{24};
  static constexpr RecordField<uint32_t> usage{28};
  static constexpr RecordField<uint32_t> format{32};
  static constexpr RecordField<TextureObject**> result{36};
  static_assert(FieldsFit(RenderCommandType::CmdCreateTargetItem, width, height, levels, usage, format,
                          result));
};

// Type 60.
struct CmdSetShaderRegisterSplitLayout {
  static constexpr RecordField<uint32_t> flags{16};
  static constexpr RecordField<uint32_t> vertexCount{20};
  static constexpr RecordField<uint32_t> pixelCount{24};
  static_assert(FieldsFit(RenderCommandType::CmdSetShaderRegisterSplit, flags, vertexCount, pixelCount));
};

// Type 63.
struct CmdSetDisplayArgumentsLayout {
  static constexpr RecordField<uint32_t> first{16};
  static constexpr RecordField<uint32_t> second{20};
  static_assert(FieldsFit(RenderCommandType::CmdSetDisplayArguments, first, second));
};

// Type 64.
struct CmdSetScissorRectLayout {
  static constexpr RecordField<d3d::Rect> rect{16};
  static_assert(FieldsFit(RenderCommandType::CmdSetScissorRect, rect));
};

// Types 52 and 53 as the screen passes write them: the rectangle (and the
// resolve's point) carried in units after the fixed payload, the pointer
// fields aimed at the copies, so that the record does not name the
// writer's stack. The replay reads the fixed fields as above.
struct CmdClearCarriedLayout {
  static constexpr uint32_t kExtraUnits = 3;
  static constexpr RecordField<d3d::Rect> rect{48};
  static_assert(CmdClearLayout::stencil.End() <= 48 && 48 + 16 <= (kExtraUnits + 1) * kRenderUnitBytes);
};
struct CmdResolveCarriedLayout {
  static constexpr uint32_t kExtraUnits = 6;
  static constexpr RecordField<d3d::Rect> rect{80};
  static constexpr RecordField<uint32_t> pointX{96};
  static constexpr RecordField<uint32_t> pointY{100};
  static_assert(CmdResolveLayout::parameters.End() <= 80 && 104 <= (kExtraUnits + 1) * kRenderUnitBytes);
};
