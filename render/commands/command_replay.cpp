/*
 * Replays one recorded render command at a time: ExecuteCommand picks up the current renderer and
 * its device, then hands the record to one of two switches, split at the viewport command. Each
 * case unpacks its fields with LoadField and either calls the device, effect or renderer directly
 * or passes the whole record to a Replay function. Resource pointers travel between records
 * through variables whose addresses the records carry, so a creation must be replayed before the
 * records that use its result. State kept from one record to the next here is the pixel constant
 * shadow and a count of refused records. With no renderer or device, the device calls made here
 * are skipped.
 */
#include "render/commands/command_replay.h"

#include <atomic>
#include <cstring>

#include "render/commands/command_layouts.h"
#include "render/commands/creation_replay.h"
#include "render/commands/immediate_records.h"
#include "render/commands/render_commands.h"
#include "render/commands/render_state_replay.h"
#include "render/commands/shader_constants.h"
#include "render/display/frame_surfaces.h"
#include "render/render_data.h"
#include "render/render_support.h"
#include "render/renderer.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"

namespace {

using T = RenderCommandType;

// Component shadow of the pixel stage's single-register records, render
// thread only (the vertex stage's is ConstantShadowTable).
float gPixelShadow[256][4];
// Counts records whose claimed payload is larger than the space behind them. ResetComponentShadows
// leaves it alone, so it keeps growing across resets.
std::atomic<uint64_t> gRefused{0};

void Refuse() { CountRefusedRecord(); }

// The value of a read-through variable that holds a resource pointer.
template <typename P, typename V>
P* ReadVariable(const RenderCommandRecord* r, RecordField<V> field) {
  // The record holds the address of a variable, not the resource itself, and the pointer is
  // fetched only now, at replay. A lock can therefore be recorded before the buffer exists,
  // provided the creation that fills the variable is replayed first. The variable has to outlive
  // the record.
  const void* variable = LoadField(r, field);
  // A null address yields a null resource, which the set, lock and unlock cases pass on to the
  // device; only the release case tests for it.
  if (!variable) return nullptr;
  P* value;
  std::memcpy(&value, variable, sizeof value);
  return value;
}

// A result variable is a pointer field of the object that wrote the
// record; recording threads may read it while the render thread stores
// into it (the effects' saved targets), so the store is atomic.
template <typename V, typename P>
void PublishResult(const RenderCommandRecord* r, RecordField<V> field, P* value) {
  // A null address means there is nowhere to store the value. The release store makes everything
  // written before it visible to a thread that reads the pointer with an acquire load.
  void* result = LoadField(r, field);
  if (result) std::atomic_ref<P*>(*static_cast<P**>(result)).store(value, std::memory_order_release);
}

// The object a reference in the record caches; the handle is not resolved again.
template <typename P>
P* RefObject(const RenderCommandRecord* r, RecordField<HandleRef> field) {
  // The cast is unchecked, so P must be the type that was recorded for this command. The object
  // may be null, which callers test before using it.
  return static_cast<P*>(LoadField(r, field).object);
}

// The pixel stage's single-register update; the vertex stage's is
// ReplaySetConstantX ... ReplaySetConstantXYZ.
void PixelSingleRegister(d3d::Device* device, uint32_t reg, int component, const float* values) {
  if (reg >= 256) return;  // outside the register file: nothing to shadow or set
  // The device takes whole four-float registers, so a single-component write needs the other three
  // values from somewhere. They come from this row, which keeps what earlier single-register
  // records wrote; block uploads do not touch it.
  float(&entry)[4] = gPixelShadow[reg];
  // A negative component means the whole register, and values must then point to four floats. From
  // 0 to 3 it picks one float and only values[0] is read.
  if (component < 0)
    std::memcpy(entry, values, 16);
  else
    entry[component] = values[0];
  // The shadow is updated before this test, so it stays current even when there is no device to
  // receive the register.
  if (!device) return;
  // One mask bit covers four registers, counted down from the top: registers 0 to 3 give bit 63,
  // register 10 gives bit 61 and register 255 gives bit 0.
  device->SetPixelShaderConstantF(reg, entry, 1, uint64_t(1) << (63 - reg / 4));
}

// Checks that a constant block's registers lie inside its record. One extra unit is set aside
// before the data and each register may use one of the rest, so extraUnits of 5 admits at most 4
// registers. Zero is tested first because subtracting 1 from it would wrap to a huge limit. A
// failure is counted here, so callers just return.
bool ConstantCountFits(const RenderCommandRecord* r, uint32_t count) {
  if (r->extraUnits == 0 || count > r->extraUnits - 1) {
    Refuse();
    return false;
  }
  return true;
}

}  // namespace

// Builds the mask of four-register groups touched by n registers starting at f, with group 0 in
// bit 63 and group 63 in bit 0. For f = 6 and n = 5 the registers are 6 to 10, so a is 1, d is 1,
// and bits 62 and 61 are set. A start at 256 or above gives an empty mask.
uint64_t FloatConstantGroupMask(uint32_t f, uint32_t n) {
  if (f >= 256) return 0;
  uint32_t a = f / 4;
  // Distance from the first group to the last, both included in the mask. The arithmetic is
  // unsigned, and the remainder keeps the result below 128.
  uint32_t d = ((f + n - 1) / 4 - a) % 128;
  // A span this long covers every group from a onwards, so the mask is filled in one step. Group 0
  // is handled apart because shifting a 64-bit value by 64 is undefined.
  if (d >= 63) return a == 0 ? ~uint64_t(0) : (uint64_t(1) << (64 - a)) - 1;
  uint64_t mask = 0;
  // The second condition stops at group 63, so a range running past register 255 is cut off there
  // and the shift count never goes negative.
  for (uint32_t k = 0; k <= d && a + k < 64; ++k) mask |= uint64_t(1) << (63 - a - k);
  return mask;
}

// Returns the live row of four floats, not a copy, so later records can change what the caller
// sees. Registers from 256 up give null.
const float* VertexComponentShadow(uint32_t reg) { return reg < 256 ? ConstantShadowTable[reg] : nullptr; }
const float* PixelComponentShadow(uint32_t reg) { return reg < 256 ? gPixelShadow[reg] : nullptr; }
// Clears the remembered values for both stages. For the pixel stage no device register is written,
// so after a reset the next single-component record sends zeros for the other three components. It
// writes gPixelShadow without a lock and so belongs on the render thread.
void ResetComponentShadows() {
  ResetConstantShadowTable();
  std::memset(gPixelShadow, 0, sizeof gPixelShadow);
}
// Relaxed order is enough because the number stands alone and no other data is published through
// it.
void CountRefusedRecord() { gRefused.fetch_add(1, std::memory_order_relaxed); }
uint64_t RefusedRecordCount() { return gRefused.load(); }

namespace {

// The commands before the viewport: frame and pass control, the device
// states, the draws and the shader constants.
void ExecuteDrawCommand(const RenderCommandRecord* r, Renderer* renderer, d3d::Device* device) {
  switch (T(r->type)) {
    case T::CmdBeginFrameTargets:
      if (renderer) BeginFrameTargets(renderer);
      return;
    case T::CmdSetRenderState:
      ReplayRenderState(r);
      return;
    case T::CmdSetSamplerState:
      ReplaySamplerState(r);
      return;
    case T::CmdSetVertexDeclaration: {
      auto* entry = RefObject<VertexDeclarationEntry>(r, CmdHandleRefLayout::object);
      // A null entry leaves the declaration that was set before in place.
      if (device && entry) device->SetVertexDeclaration(entry->declaration);
      return;
    }
    case T::CmdBeginPassByIndex: {
      using L = CmdBeginPassByIndexLayout;
      if (GameEffect* e = RefObject<GameEffect>(r, L::effect))
        BeginEffectPassByIndex(e, LoadField(r, L::technique), LoadField(r, L::pass), LoadField(r, L::commit));
      return;
    }
    case T::CmdBeginPassByInlineName: {
      using L = CmdBeginPassByInlineNameLayout;
      // Read bounded by the 16-byte field: a name that fills it keeps all
      // 16 characters and needs no terminator in the record.
      const RecordInlineName name = LoadField(r, L::technique);
      if (GameEffect* e = RefObject<GameEffect>(r, L::effect))
        BeginEffectPassByName(e, name.text, LoadField(r, L::pass), LoadField(r, L::commit));
      return;
    }
    case T::CmdBeginPassByName: {
      using L = CmdBeginPassByNameLayout;
      if (GameEffect* e = RefObject<GameEffect>(r, L::effect)) {
        const char* name = LoadField(r, L::technique);
        if (name) BeginEffectPassByName(e, name, LoadField(r, L::pass), LoadField(r, L::commit));
      }
      return;
    }
    case T::CmdEndPass:
      if (GameEffect* e = RefObject<GameEffect>(r, CmdHandleRefLayout::object)) EndEffectPass(e);
      return;
    case T::CmdCommitEffect:
      if (GameEffect* e = RefObject<GameEffect>(r, CmdHandleRefLayout::object)) fx::EffectCommit(e->effect);
      return;
    case T::CmdSetEffectVector: {
      using L = CmdSetEffectVectorLayout;
      if (GameEffect* e = RefObject<GameEffect>(r, L::effect)) {
        const char* name = LoadField(r, L::name);
        const RecordFloat4 value = LoadField(r, L::value);
        if (name) SetEffectVector(e, name, value.data());
      }
      return;
    }
    case T::CmdSetIndexBuffer:
      if (device) device->SetIndices(LoadField(r, CmdSetIndexBufferLayout::buffer));
      return;
    case T::CmdSetStreamSource: {
      using L = CmdSetStreamSourceLayout;
      uint32_t stream = LoadField(r, L::stream);
      // Three neighbouring streams share a mask bit: 93 to 95 give bit 31, 90 to 92 give bit 30,
      // and 0 to 2 give bit 0. The limit of 95 keeps the unsigned subtraction from wrapping; a
      // higher stream still reaches the device, with an empty mask.
      uint64_t mask = stream <= 95 ? uint64_t(1) << (31 - (95 - stream) / 3) : 0;
      if (device)
        device->SetStreamSource(stream, LoadField(r, L::buffer), LoadField(r, L::offset),
                                LoadField(r, L::stride), mask);
      return;
    }
    case T::CmdDrawIndexed: {
      using L = CmdDrawIndexedLayout;
      uint32_t type = LoadField(r, L::primitiveType);
      // Turns a primitive count into an index count. A rule with perPrimitive 1 and extra 2 makes
      // 12 indices of 10 primitives. Types from 14 up lie outside the table and get a zero rule,
      // so the draw is issued with a count of 0.
      PrimitiveIndexRule rule = type < 14 ? kPrimitiveIndexTable[type] : PrimitiveIndexRule{0, 0};
      // wraps as signed 32-bit would
      uint32_t count = LoadField(r, L::primitiveCount) * rule.perPrimitive + rule.extra;
      if (device)
        device->DrawIndexedPrimitive(type, int32_t(LoadField(r, L::baseVertex)), LoadField(r, L::startIndex),
                                     count);
      return;
    }
    case T::CmdDrawInlineVertices:
      ReplayInlineVertices(r);
      return;
    case T::CmdVertexFloatConstants:
      ReplaySetFloatConstants(r);
      return;
    case T::CmdPixelFloatConstants: {
      using L = CmdConstantBlockLayout;
      uint32_t first = LoadField(r, L::firstRegister), n = LoadField(r, L::count);
      // The size is tested before the device, so an oversized block is counted as refused even
      // when there is no device.
      if (!ConstantCountFits(r, n) || !device) return;
      const float* data = reinterpret_cast<const float*>(TailBytes(r, L::registers));
      device->SetPixelShaderConstantF(first, data, n, FloatConstantGroupMask(first, n));
      return;
    }
    case T::CmdVertexBoolConstants:
      ReplaySetBoolConstants(r);
      return;
    case T::CmdPixelBoolConstants: {
      using L = CmdConstantBlockLayout;
      uint32_t first = LoadField(r, L::firstRegister), n = LoadField(r, L::count);
      // Uses the same limit of one unit per register as the float block, although the values are
      // read as 32-bit integers.
      if (!ConstantCountFits(r, n) || !device) return;
      device->SetPixelShaderConstantB(first, reinterpret_cast<const uint32_t*>(TailBytes(r, L::registers)),
                                      n);
      return;
    }
    case T::CmdVertexConstantX:
      ReplaySetConstantX(r);
      return;
    case T::CmdVertexConstantY:
      ReplaySetConstantY(r);
      return;
    case T::CmdVertexConstantZ:
      ReplaySetConstantZ(r);
      return;
    case T::CmdVertexConstantW:
      ReplaySetConstantW(r);
      return;
    case T::CmdVertexConstant:
      ReplaySetConstantXYZ(r);
      return;
    case T::CmdPixelConstant: {
      const RecordFloat4 v = LoadField(r, CmdConstantRegisterLayout::value);
      PixelSingleRegister(device, LoadField(r, CmdConstantRegisterLayout::reg), -1, v.data());
      return;
    }
    case T::CmdPixelConstantX:
    case T::CmdPixelConstantY:
    case T::CmdPixelConstantZ:
    case T::CmdPixelConstantW: {
      using L = CmdConstantComponentLayout;
      float v = LoadField(r, L::value);
      // The component is computed from the type number, so the X, Y, Z and W commands must stay
      // numbered 27 to 30 in that order. A lower number would turn negative, which selects the
      // whole-register path and would read four floats from the single v.
      PixelSingleRegister(device, LoadField(r, L::reg), int(r->type - 27), &v);
      return;
    }
    default:
      return;  // 0, 2, 13, 16, 17: nothing
  }
}

// The viewport and the commands after it: targets, resources, clears and
// resolves, calls and the display.
void ExecuteTargetCommand(const RenderCommandRecord* r, Renderer* renderer, d3d::Device* device) {
  switch (T(r->type)) {
    case T::CmdSetViewport: {
      using L = CmdSetViewportLayout;
      // Position and size are converted to float here, while the depth range is passed on as
      // loaded.
      d3d::Viewport vp{float(LoadField(r, L::x)),     float(LoadField(r, L::y)),
                       float(LoadField(r, L::width)), float(LoadField(r, L::height)),
                       LoadField(r, L::minZ),         LoadField(r, L::maxZ)};
      if (device) device->SetViewport(&vp);
      return;
    }
    case T::CmdCallObject: {
      using L = CmdCallObjectLayout;
      if (auto* object = RefObject<RenderCommandCallable>(r, L::object))
        object->ReplayRenderCommand(LoadField(r, L::argument), 0);
      return;
    }
    case T::CmdSetTexture: {
      using L = CmdSetTextureLayout;
      uint32_t sampler = LoadField(r, L::sampler);
      // Sampler 0 maps to bit 31 and sampler 31 to bit 0. Higher samplers are still passed on,
      // with an empty mask that also avoids an oversized shift.
      uint64_t mask = sampler < 32 ? uint64_t(1) << (31 - sampler) : 0;
      if (device) device->SetTexture(sampler, LoadField(r, L::texture), mask);
      return;
    }
    case T::CmdSetRenderTarget: {
      using L = CmdSetRenderTargetLayout;
      // The surface is read from its variable at replay, so this can bind a target that an earlier
      // CmdGetRenderTarget saved there. A null variable passes a null surface.
      if (device) device->SetRenderTarget(LoadField(r, L::index), ReadVariable<d3d::Surface>(r, L::variable));
      return;
    }
    case T::CmdGetRenderTarget: {
      using L = CmdGetRenderTargetLayout;
      // Without a device nothing is published, and the variable keeps its previous value.
      if (device) PublishResult(r, L::result, device->GetRenderTarget(LoadField(r, L::index)));
      return;
    }
    case T::CmdRestoreDefaultTargets:
      // Puts back the renderer's own colour surface in slot 0 and its depth surface, and clears
      // the redirect along with them. Other target slots are not touched.
      if (device && renderer) {
        device->SetRenderTarget(0, renderer->colourSurface);
        device->SetDepthStencilSurface(renderer->depthSurface);
        renderer->targetRedirect = 0;
      }
      return;
    case T::CmdSetDepthStencil:
      if (device)
        device->SetDepthStencilSurface(ReadVariable<d3d::Surface>(r, CmdSetDepthStencilLayout::variable));
      return;
    case T::CmdGetDepthStencil:
      if (device) PublishResult(r, CmdGetDepthStencilLayout::result, device->GetDepthStencilSurface());
      return;
    case T::CmdCreateIndexBuffer: {
      using L = CmdCreateIndexBufferLayout;
      // The new buffer reaches later lock, unlock and release records only through the result
      // variable, so those records must name the same variable.
      if (device)
        PublishResult(r, L::result,
                      device->CreateIndexBuffer(LoadField(r, L::length), LoadField(r, L::usage),
                                                LoadField(r, L::format), 0));
      return;
    }
    case T::CmdCreateVertexBuffer: {
      using L = CmdCreateVertexBufferLayout;
      if (device)
        PublishResult(r, L::result,
                      device->CreateVertexBuffer(LoadField(r, L::length), LoadField(r, L::usage), 0));
      return;
    }
    case T::CmdReleaseResourceA:
    case T::CmdReleaseResourceB:
      // Here the record carries the resource pointer itself, fixed when it was recorded;
      // CmdReleaseResourceAt reads it through a variable at replay instead.
      if (auto* res = LoadField(r, CmdReleaseResourceLayout::resource); res && device) device->Release(res);
      return;
    case T::CmdLockVertexBuffer: {
      using L = CmdLockVertexBufferLayout;
      if (device)
        PublishResult(r, L::result,
                      device->LockVertexBuffer(ReadVariable<d3d::VertexBuffer>(r, L::variable), 0, 0, 0));
      return;
    }
    case T::CmdLockIndexBuffer: {
      using L = CmdLockIndexBufferLayout;
      if (device)
        PublishResult(r, L::result,
                      device->LockIndexBuffer(ReadVariable<d3d::IndexBuffer>(r, L::variable), 0,
                                              LoadField(r, L::size), 0));
      return;
    }
    case T::CmdUnlockVertexBuffer:
      if (device)
        device->UnlockVertexBuffer(ReadVariable<d3d::VertexBuffer>(r, CmdUnlockVertexBufferLayout::variable));
      return;
    case T::CmdUnlockIndexBuffer:
      if (device)
        device->UnlockIndexBuffer(ReadVariable<d3d::IndexBuffer>(r, CmdUnlockIndexBufferLayout::variable));
      return;
    case T::CmdReleaseResourceAt:
      if (auto* res = ReadVariable<d3d::Resource>(r, CmdReleaseResourceAtLayout::variable); res && device)
        device->Release(res);
      return;
    case T::CmdCreateTargetTextures:
      ReplayCreateTargetTextures(r);
      return;
    case T::CmdReleaseResources:
      ReplayReleaseResources(r);
      return;
    case T::CmdClear: {
      using L = CmdClearLayout;
      if (device)
        device->Clear(LoadField(r, L::rectCount), LoadField(r, L::rects), LoadField(r, L::flags),
                      LoadField(r, L::colour), LoadField(r, L::depth), LoadField(r, L::stencil), 0);
      return;
    }
    case T::CmdResolve: {
      using L = CmdResolveLayout;
      if (device)
        device->Resolve(LoadField(r, L::flags), LoadField(r, L::sourceRect), LoadField(r, L::destTexture),
                        LoadField(r, L::destPoint), LoadField(r, L::destLevel), LoadField(r, L::destSlice),
                        LoadField(r, L::clearColour), LoadField(r, L::clearDepth),
                        LoadField(r, L::clearStencil), LoadField(r, L::parameters));
      return;
    }
    case T::CmdNopA:
    case T::CmdNopB:
      return;
    case T::CmdCallFunction: {
      using L = CmdCallFunctionLayout;
      uint32_t size = LoadField(r, L::size);
      // The argument block must fit in the units after the first, at 16 bytes each: extraUnits of
      // 3 allows up to 32 bytes. The product is formed in 64 bits so that it cannot wrap and let a
      // large size through. The function receives only the block's address, not its size.
      if (r->extraUnits == 0 || uint64_t(size) > uint64_t(r->extraUnits - 1) * 16) {
        Refuse();
        return;
      }
      if (RenderCommandFunction function = LoadField(r, L::function))
        function(TailBytes(r, L::argumentBlock));
      return;
    }
    case T::CmdCreateTexture:
      ReplayCreateTexture(r);
      return;
    case T::CmdCreateTargetItem:
      ReplayCreateTargetItem(r);
      return;
    case T::CmdSetShaderRegisterSplit: {
      using L = CmdSetShaderRegisterSplitLayout;
      if (device)
        device->SetShaderGPRAllocation(LoadField(r, L::flags), LoadField(r, L::vertexCount),
                                       LoadField(r, L::pixelCount));
      return;
    }
    case T::CmdBeginDisplayTargets:
      if (renderer) RendererBeginDisplayTargets(renderer);
      return;
    case T::CmdEndDisplayTargets:
      // The frame surfaces are active between their begin and their end.
      if (renderer && renderer->displayObjectEnabled && renderer->displayObject &&
          renderer->displayObject->frameBegun && !renderer->displayObject->frameEnded)
        EndFrameSurfaces(renderer->displayObject);
      return;
    case T::CmdSetDisplayArguments:
      if (renderer) {
        renderer->displayArguments[0] = LoadField(r, CmdSetDisplayArgumentsLayout::first);
        renderer->displayArguments[1] = LoadField(r, CmdSetDisplayArgumentsLayout::second);
      }
      return;
    case T::CmdSetScissorRect: {
      // The device takes a pointer, so the rectangle is first copied out of the record into a
      // local.
      d3d::Rect rect = LoadField(r, CmdSetScissorRectLayout::rect);
      if (device) device->SetScissorRect(&rect);
      return;
    }
    case T::CmdRestoreDefaultStates:
      ReplayDefaultStates(r);
      return;
    default:
      return;  // 59, 66: nothing
  }
}

}  // namespace

// Entry point for replaying one record. Types above 66 are ignored without being counted as
// refused. The renderer is loaded once, so the whole command works with the same one, and a
// non-null device implies a non-null renderer.
void ExecuteCommand(const RenderCommandRecord* r) {
  if (r->type > 66) return;
  Renderer* renderer = gRenderer.load(std::memory_order_relaxed);
  d3d::Device* device = renderer ? renderer->device : nullptr;
  // The split relies on the numbering of the command types: each type below CmdSetViewport must
  // have its case in the first switch and the others in the second. A case placed in the wrong
  // switch would never run, and its records would fall silently into the default.
  if (r->type < uint32_t(T::CmdSetViewport))
    ExecuteDrawCommand(r, renderer, device);
  else
    ExecuteTargetCommand(r, renderer, device);
}
