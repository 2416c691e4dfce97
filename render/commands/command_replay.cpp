#include "render/commands/command_replay.h"

#include <atomic>
#include <cstring>

#include "engine/core/thread_heap.h"
#include "render/resources/effect_technique.h"
#include "render/resources/graphics_object.h"
#include "render/commands/render_commands.h"
#include "render/render_data.h"
#include "render/render_support.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"

namespace {

using T = RenderCommandType;

// Component shadows of the single-register records, render thread only.
float gVertexShadow[256][4];
float gPixelShadow[256][4];
std::atomic<uint64_t> gRefused{0};

inline uint32_t PayloadBytes(const RenderCommandRecord* r) { return r->extraUnits * kRenderUnitBytes; }

void Refuse() { gRefused.fetch_add(1, std::memory_order_relaxed); }

template <typename P>
P* Ptr(const RenderCommandRecord* r, size_t offset) {
  return RecordPtr<P>(r, offset);
}

// The value of a read-through variable that holds a resource pointer.
template <typename P>
P* ReadVariable(const RenderCommandRecord* r, size_t offset) {
  const void* variable = Ptr<const void>(r, offset);
  if (!variable) return nullptr;
  P* value;
  std::memcpy(&value, variable, sizeof value);
  return value;
}

template <typename P>
void WriteResult(const RenderCommandRecord* r, size_t offset, P* value) {
  void* result = Ptr<void>(r, offset);
  if (result) std::memcpy(result, &value, sizeof value);
}

void SingleRegister(d3d::Device* device, bool pixel, uint32_t reg, int component, const float* values) {
  if (reg >= 256) return;  // outside the register file: nothing to shadow or set
  float(&entry)[4] = pixel ? gPixelShadow[reg] : gVertexShadow[reg];
  if (component < 0)
    std::memcpy(entry, values, 16);
  else
    entry[component] = values[0];
  if (!device) return;
  uint64_t mask = uint64_t(1) << (63 - reg / 4);
  if (pixel)
    device->SetPixelShaderConstantF(reg, entry, 1, mask);
  else
    device->SetVertexShaderConstantF(reg, entry, 1, mask);
}

bool ConstantCountFits(const RenderCommandRecord* r, uint32_t count) {
  if (r->extraUnits == 0 || count > r->extraUnits - 1) {
    Refuse();
    return false;
  }
  return true;
}

void ReplayDefaultStates(d3d::Device* device) {
  namespace rs = d3d::rs;
  device->SetRenderState(rs::kBlendOp, 0);
  device->SetRenderState(rs::kSrcBlend, 6);
  device->SetRenderState(rs::kDestBlend, 7);
  device->SetRenderState(rs::kAlphaBlendEnable, 1);
  device->SetRenderState(rs::kAlphaTestEnable, 1);
  device->SetRenderState(rs::kAlphaFunc, 6);
  device->SetRenderState(rs::kAlphaRef, 1);
  device->SetRenderState(rs::kCullMode, 6);
  device->SetRenderState(rs::kZFunc, 3);
  device->SetRenderState(rs::kZWriteEnable, 1);
  device->SetRenderState(rs::kZEnable, 1);
}

GameEffect* EffectAt(const RenderCommandRecord* r, size_t offset) { return Ptr<GameEffect>(r, offset); }

}  // namespace

uint64_t FloatConstantGroupMask(uint32_t f, uint32_t n) {
  if (f >= 256) return 0;
  uint32_t a = f / 4;
  uint32_t d = ((f + n - 1) / 4 - a) % 128;
  if (d >= 63) return a == 0 ? ~uint64_t(0) : (uint64_t(1) << (64 - a)) - 1;
  uint64_t mask = 0;
  for (uint32_t k = 0; k <= d && a + k < 64; ++k) mask |= uint64_t(1) << (63 - a - k);
  return mask;
}

const float* VertexComponentShadow(uint32_t reg) { return reg < 256 ? gVertexShadow[reg] : nullptr; }
const float* PixelComponentShadow(uint32_t reg) { return reg < 256 ? gPixelShadow[reg] : nullptr; }
void ResetComponentShadows() {
  std::memset(gVertexShadow, 0, sizeof gVertexShadow);
  std::memset(gPixelShadow, 0, sizeof gPixelShadow);
}
uint64_t RefusedRecordCount() { return gRefused.load(); }

void ExecuteCommand(const RenderCommandRecord* r) {
  if (r->type > 66) return;
  Renderer* renderer = gRenderer.load(std::memory_order_relaxed);
  d3d::Device* device = renderer ? renderer->device : nullptr;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(r);
  switch (T(r->type)) {
    case T::CmdBeginFrameTargets:
      if (renderer) BeginFrameTargets(renderer);
      return;
    case T::CmdSetRenderState:
      if (device) device->SetRenderState(RecordU32(r, 16), RecordU32(r, 20));
      return;
    case T::CmdSetSamplerState:
      if (device) device->SetSamplerState(RecordU32(r, 16), RecordU32(r, 20), RecordU32(r, 24));
      return;
    case T::CmdSetVertexDeclaration: {
      auto* entry = Ptr<VertexDeclarationEntry>(r, kRefObject);
      if (device && entry) device->SetVertexDeclaration(entry->declaration);
      return;
    }
    case T::CmdBeginPassByIndex:
      if (GameEffect* e = EffectAt(r, kRefObject))
        BeginEffectPassByIndex(e, RecordU32(r, 28), RecordU32(r, 36), RecordU32(r, 32));
      return;
    case T::CmdBeginPassByInlineName: {
      // The name bytes inside the record itself, bounded to 15 characters.
      char name[16];
      std::memcpy(name, bytes + 16, 16);
      name[15] = 0;
      if (GameEffect* e = EffectAt(r, 36)) BeginEffectPassByName(e, name, RecordU32(r, 48), RecordU32(r, 44));
      return;
    }
    case T::CmdBeginPassByName:
      if (GameEffect* e = EffectAt(r, kRefObject)) {
        const char* name = Ptr<const char>(r, 36);
        if (name) BeginEffectPassByName(e, name, RecordU32(r, 32), RecordU32(r, 28));
      }
      return;
    case T::CmdEndPass:
      if (GameEffect* e = EffectAt(r, kRefObject)) EndEffectPass(e);
      return;
    case T::CmdCommitEffect:
      if (GameEffect* e = EffectAt(r, kRefObject)) fx::EffectCommit(e->effect);
      return;
    case T::CmdSetEffectVector:
      if (GameEffect* e = EffectAt(r, kRefObject)) {
        const char* name = Ptr<const char>(r, 28);
        float value[4];
        std::memcpy(value, bytes + 48, 16);
        if (name) SetEffectVector(e, name, value);
      }
      return;
    case T::CmdSetIndexBuffer:
      if (device) device->SetIndices(Ptr<d3d::IndexBuffer>(r, 16));
      return;
    case T::CmdSetStreamSource: {
      uint32_t stream = RecordU32(r, 16);
      uint64_t mask = stream <= 95 ? uint64_t(1) << (31 - (95 - stream) / 3) : 0;
      if (device)
        device->SetStreamSource(stream, Ptr<d3d::VertexBuffer>(r, 20), RecordU32(r, 28), RecordU32(r, 32),
                                mask);
      return;
    }
    case T::CmdDrawIndexed: {
      uint32_t type = RecordU32(r, 16);
      PrimitiveIndexRule rule = type < 14 ? kPrimitiveIndexTable[type] : PrimitiveIndexRule{0, 0};
      uint32_t count = RecordU32(r, 28) * rule.perPrimitive + rule.extra;  // wraps as signed 32-bit would
      if (device) device->DrawIndexedPrimitive(type, int32_t(RecordU32(r, 20)), RecordU32(r, 24), count);
      return;
    }
    case T::CmdDrawInlineVertices: {
      int64_t size = int64_t(int32_t(RecordU32(r, 20))) * int64_t(int32_t(RecordU32(r, 24)));
      if (size < 0 || r->extraUnits == 0 || uint64_t(size) > uint64_t(r->extraUnits - 1) * 16) {
        Refuse();
        return;
      }
      if (!device) return;
      void* space = device->BeginVertices(RecordU32(r, 16), RecordU32(r, 20), RecordU32(r, 24));
      if (space && size) std::memcpy(space, bytes + 32, size_t(size));
      device->EndVertices();
      return;
    }
    case T::CmdVertexFloatConstants:
    case T::CmdPixelFloatConstants: {
      uint32_t first = RecordU32(r, 16), n = RecordU32(r, 20);
      if (!ConstantCountFits(r, n) || !device) return;
      const float* data = reinterpret_cast<const float*>(bytes + 32);
      uint64_t mask = FloatConstantGroupMask(first, n);
      if (T(r->type) == T::CmdVertexFloatConstants)
        device->SetVertexShaderConstantF(first, data, n, mask);
      else
        device->SetPixelShaderConstantF(first, data, n, mask);
      return;
    }
    case T::CmdVertexBoolConstants:
    case T::CmdPixelBoolConstants: {
      uint32_t first = RecordU32(r, 16), n = RecordU32(r, 20);
      if (!ConstantCountFits(r, n) || !device) return;
      const uint32_t* data = reinterpret_cast<const uint32_t*>(bytes + 32);
      if (T(r->type) == T::CmdVertexBoolConstants)
        device->SetVertexShaderConstantB(first, data, n);
      else
        device->SetPixelShaderConstantB(first, data, n);
      return;
    }
    case T::CmdVertexConstantX:
    case T::CmdVertexConstantY:
    case T::CmdVertexConstantZ:
    case T::CmdVertexConstantW: {
      float v = RecordF32(r, 32);
      SingleRegister(device, false, RecordU32(r, 16), int(r->type - 20), &v);
      return;
    }
    case T::CmdVertexConstant:
    case T::CmdPixelConstant: {
      float v[4];
      std::memcpy(v, bytes + 32, 16);
      SingleRegister(device, T(r->type) == T::CmdPixelConstant, RecordU32(r, 16), -1, v);
      return;
    }
    case T::CmdPixelConstantX:
    case T::CmdPixelConstantY:
    case T::CmdPixelConstantZ:
    case T::CmdPixelConstantW: {
      float v = RecordF32(r, 32);
      SingleRegister(device, true, RecordU32(r, 16), int(r->type - 27), &v);
      return;
    }
    case T::CmdSetViewport: {
      d3d::Viewport vp{float(RecordU32(r, 16)), float(RecordU32(r, 20)), float(RecordU32(r, 24)),
                       float(RecordU32(r, 28)), RecordF32(r, 32),        RecordF32(r, 36)};
      if (device) device->SetViewport(&vp);
      return;
    }
    case T::CmdCallObject:
      if (auto* object = Ptr<RenderCommandCallable>(r, kRefObject))
        object->ReplayRenderCommand(RecordU32(r, 28), 0);
      return;
    case T::CmdSetTexture: {
      uint32_t sampler = RecordU32(r, 24);
      uint64_t mask = sampler < 32 ? uint64_t(1) << (31 - sampler) : 0;
      if (device) device->SetTexture(sampler, Ptr<d3d::Texture>(r, 16), mask);
      return;
    }
    case T::CmdSetRenderTarget:
      if (device) device->SetRenderTarget(RecordU32(r, 16), ReadVariable<d3d::Surface>(r, 20));
      return;
    case T::CmdGetRenderTarget:
      if (device) WriteResult(r, 20, device->GetRenderTarget(RecordU32(r, 16)));
      return;
    case T::CmdRestoreDefaultTargets:
      if (device && renderer) {
        device->SetRenderTarget(0, renderer->colourSurface);
        device->SetDepthStencilSurface(renderer->depthSurface);
        renderer->targetRedirect = 0;
      }
      return;
    case T::CmdSetDepthStencil:
      if (device) device->SetDepthStencilSurface(ReadVariable<d3d::Surface>(r, 16));
      return;
    case T::CmdGetDepthStencil:
      if (device) WriteResult(r, 16, device->GetDepthStencilSurface());
      return;
    case T::CmdCreateIndexBuffer:
      if (device)
        WriteResult(r, 28,
                    device->CreateIndexBuffer(RecordU32(r, 16), RecordU32(r, 20), RecordU32(r, 24), 0));
      return;
    case T::CmdCreateVertexBuffer:
      if (device) WriteResult(r, 24, device->CreateVertexBuffer(RecordU32(r, 16), RecordU32(r, 20), 0));
      return;
    case T::CmdReleaseResourceA:
    case T::CmdReleaseResourceB:
      if (auto* res = Ptr<d3d::Resource>(r, 16); res && device) device->Release(res);
      return;
    case T::CmdLockVertexBuffer:
      if (device)
        WriteResult(r, 24, device->LockVertexBuffer(ReadVariable<d3d::VertexBuffer>(r, 16), 0, 0, 0));
      return;
    case T::CmdLockIndexBuffer:
      if (device)
        WriteResult(r, 24,
                    device->LockIndexBuffer(ReadVariable<d3d::IndexBuffer>(r, 16), 0, RecordU32(r, 32), 0));
      return;
    case T::CmdUnlockVertexBuffer:
      if (device) device->UnlockVertexBuffer(ReadVariable<d3d::VertexBuffer>(r, 16));
      return;
    case T::CmdUnlockIndexBuffer:
      if (device) device->UnlockIndexBuffer(ReadVariable<d3d::IndexBuffer>(r, 16));
      return;
    case T::CmdReleaseResourceAt:
      if (auto* res = ReadVariable<d3d::Resource>(r, 16); res && device) device->Release(res);
      return;
    case T::CmdCreateTargetTextures: {
      if (!device) return;
      ScopedThreadHeap heap(RecordU32(r, 64));
      WriteResult(
          r, 40,
          device->CreateTexture(RecordU32(r, 16), RecordU32(r, 20), 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0));
      uint32_t w = RecordU32(r, 24), h = RecordU32(r, 28), format0 = RecordU32(r, 32);
      d3d::SurfaceParameters first{0, 0, 0};
      WriteResult(r, 48, device->CreateSurface(w, h, format0, 0, &first));
      uint32_t k = ((format0 & 0x3F) == 21 || (format0 & 0x3F) == 32 || (format0 & 0x3F) == 37) ? 8 : 4;
      d3d::SurfaceParameters second{((w + 79) / 80) * ((h + 15) / 16) * k / 4, 0, 0};
      WriteResult(r, 56, device->CreateSurface(w, h, RecordU32(r, 36), 0, &second));
      return;
    }
    case T::CmdReleaseResources:
      if (!device) return;
      for (size_t offset : {size_t(24), size_t(32), size_t(16)})
        if (auto* res = Ptr<d3d::Resource>(r, offset)) device->Release(res);
      return;
    case T::CmdClear:
      if (device)
        device->Clear(RecordU32(r, 16), Ptr<const d3d::Rect>(r, 20), RecordU32(r, 28), RecordU32(r, 32),
                      RecordF32(r, 36), RecordU32(r, 40), 0);
      return;
    case T::CmdResolve:
      if (device)
        device->Resolve(RecordU32(r, 16), Ptr<const d3d::Rect>(r, 20), Ptr<d3d::Texture>(r, 28),
                        Ptr<const d3d::Point>(r, 36), RecordU32(r, 44), RecordU32(r, 48),
                        Ptr<const d3d::Vector4>(r, 52), RecordF32(r, 60), RecordU32(r, 64),
                        Ptr<const void>(r, 68));
      return;
    case T::CmdNop54:
    case T::CmdNop55:
      return;
    case T::CmdCallFunction: {
      uint32_t size = RecordU32(r, 24);
      if (r->extraUnits == 0 || uint64_t(size) > uint64_t(r->extraUnits - 1) * 16) {
        Refuse();
        return;
      }
      auto function = reinterpret_cast<RenderCommandFunction>(Ptr<void>(r, 16));
      if (function) function(bytes + 32);
      return;
    }
    case T::CmdCreateTexture: {
      if (!device) return;
      ScopedThreadHeap heap(RecordU32(r, 44));
      WriteResult(r, 36,
                  device->CreateTexture(RecordU32(r, 16), RecordU32(r, 20), 1, RecordU32(r, 24),
                                        RecordU32(r, 28), RecordU32(r, 32), 0, 3));
      return;
    }
    case T::CmdCreateTargetItem: {
      RenderItem* item = AllocRenderItem();
      WriteResult(r, 36, item);
      if (!item) return;
      uint32_t savedMode = GetGlobalRenderMode();
      SetGlobalRenderMode(RecordU32(r, 24));
      const uint32_t description[6] = {0, RecordU32(r, 16), RecordU32(r, 20), RecordU32(r, 32),
                                       0, RecordU32(r, 28)};
      item->MakeRenderTarget(description, RecordU32(r, 28), RecordU32(r, 32));
      SetGlobalRenderMode(savedMode);
      return;
    }
    case T::CmdSetShaderRegisterSplit:
      if (device) device->SetShaderGPRAllocation(RecordU32(r, 16), RecordU32(r, 20), RecordU32(r, 24));
      return;
    case T::CmdBeginDisplayTargets:
      if (renderer) RendererBeginDisplayTargets(renderer);
      return;
    case T::CmdEndDisplayTargets:
      if (renderer && renderer->displayObjectEnabled && renderer->displayObject &&
          renderer->displayObject->active)
        EndDisplayTargets(renderer->displayObject);
      return;
    case T::CmdSetDisplayArguments:
      if (renderer) {
        renderer->displayArguments[0] = RecordU32(r, 16);
        renderer->displayArguments[1] = RecordU32(r, 20);
      }
      return;
    case T::CmdSetScissorRect: {
      d3d::Rect rect;
      std::memcpy(&rect, bytes + 16, sizeof rect);
      if (device) device->SetScissorRect(&rect);
      return;
    }
    case T::CmdRestoreDefaultStates:
      if (device) ReplayDefaultStates(device);
      return;
    default:
      return;  // 0, 2, 13, 16, 17, 59, 66: nothing
  }
}
