/*
 * Turns device calls into records that outlive them and into readable text. Append copies a call's
 * arguments and bytes into a RecordedCall and adds it to the list; Snapshot, Take, Clear and Size
 * work on that same list from whichever thread asks. One mutex guards the list, so the recorded
 * order is the order in which Append calls obtain it. ToString prints a record using the names
 * from OpName.
 */
#include "sdk/d3d/trace.h"

#include <cstdio>
#include <iterator>

namespace d3d {

// Returns string literals, so the result stays valid for the whole run and needs no freeing. The
// switch has no default, which lets a compiler with enum warnings on point out an Op that has no
// name yet.
const char* OpName(Op op) {
  switch (op) {
    case Op::AcquireThreadOwnership:
      return "AcquireThreadOwnership";
    case Op::ReleaseThreadOwnership:
      return "ReleaseThreadOwnership";
    case Op::Reset:
      return "Reset";
    case Op::CreateSurface:
      return "CreateSurface";
    case Op::SetRenderTarget:
      return "SetRenderTarget";
    case Op::GetRenderTarget:
      return "GetRenderTarget";
    case Op::SetDepthStencilSurface:
      return "SetDepthStencilSurface";
    case Op::GetDepthStencilSurface:
      return "GetDepthStencilSurface";
    case Op::DetachTargets:
      return "DetachTargets";
    case Op::Clear:
      return "Clear";
    case Op::Resolve:
      return "Resolve";
    case Op::Present:
      return "Present";
    case Op::SetPresentInterval:
      return "SetPresentInterval";
    case Op::SetShaderGPRAllocation:
      return "SetShaderGPRAllocation";
    case Op::SetRenderState:
      return "SetRenderState";
    case Op::SetSamplerState:
      return "SetSamplerState";
    case Op::CreateVertexDeclaration:
      return "CreateVertexDeclaration";
    case Op::SetVertexDeclaration:
      return "SetVertexDeclaration";
    case Op::SetIndices:
      return "SetIndices";
    case Op::SetStreamSource:
      return "SetStreamSource";
    case Op::DrawIndexedPrimitive:
      return "DrawIndexedPrimitive";
    case Op::BeginVertices:
      return "BeginVertices";
    case Op::EndVertices:
      return "EndVertices";
    case Op::SetViewport:
      return "SetViewport";
    case Op::SetScissorRect:
      return "SetScissorRect";
    case Op::SetTexture:
      return "SetTexture";
    case Op::SetVertexShaderConstantF:
      return "SetVertexShaderConstantF";
    case Op::SetPixelShaderConstantF:
      return "SetPixelShaderConstantF";
    case Op::SetVertexShaderConstantB:
      return "SetVertexShaderConstantB";
    case Op::SetPixelShaderConstantB:
      return "SetPixelShaderConstantB";
    case Op::CreateVertexBuffer:
      return "CreateVertexBuffer";
    case Op::CreateIndexBuffer:
      return "CreateIndexBuffer";
    case Op::CreateTexture:
      return "CreateTexture";
    case Op::LockVertexBuffer:
      return "LockVertexBuffer";
    case Op::LockIndexBuffer:
      return "LockIndexBuffer";
    case Op::UnlockVertexBuffer:
      return "UnlockVertexBuffer";
    case Op::UnlockIndexBuffer:
      return "UnlockIndexBuffer";
    case Op::Release:
      return "Release";
    case Op::CreateShader:
      return "CreateShader";
    case Op::SetVertexShader:
      return "SetVertexShader";
    case Op::SetPixelShader:
      return "SetPixelShader";
    case Op::CopyFrontBuffer:
      return "CopyFrontBuffer";
    case Op::PersistDisplay:
      return "PersistDisplay";
    case Op::CreateCubeTexture:
      return "CreateCubeTexture";
    case Op::CreateVolumeTexture:
      return "CreateVolumeTexture";
    case Op::LockRect:
      return "LockRect";
    case Op::UnlockRect:
      return "UnlockRect";
    case Op::LockCubeRect:
      return "LockCubeRect";
    case Op::UnlockCubeRect:
      return "UnlockCubeRect";
    case Op::LockBox:
      return "LockBox";
    case Op::UnlockBox:
      return "UnlockBox";
    case Op::BlockUntilNotBusy:
      return "BlockUntilNotBusy";
    case Op::SetDeviceSetting:
      return "SetDeviceSetting";
    case Op::MarkSamplerFetchConstantDirty:
      return "MarkSamplerFetchConstantDirty";
    case Op::UnsetAll:
      return "UnsetAll";
    case Op::BeginTiling:
      return "BeginTiling";
    case Op::SetPredication:
      return "SetPredication";
    case Op::EndTiling:
      return "EndTiling";
    case Op::Swap:
      return "Swap";
    case Op::SetGammaRamp:
      return "SetGammaRamp";
    case Op::GetHalfPixelOffset:
      return "GetHalfPixelOffset";
    case Op::SetHalfPixelOffset:
      return "SetHalfPixelOffset";
    case Op::GetViewport:
      return "GetViewport";
    case Op::GetRenderState:
      return "GetRenderState";
  }
  // Reached only by a value that matches no case above, so callers get a printable string and
  // never null.
  return "?";
}

// Arguments print as hexadecimal, floats as their bit patterns, and data only as its size: Clear
// with arguments 1 and 255 and 3 data bytes gives "Clear(0x1, 0xff, <3 bytes>)".
std::string RecordedCall::ToString() const {
  std::string s = OpName(op);
  s += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    // The longest piece is ", 0x" with 16 digits and the terminator, 21 characters, so a full
    // 64-bit argument is not cut short.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s0x%llx", i ? ", " : "", static_cast<unsigned long long>(args[i]));
    s += buf;
  }
  if (!data.empty()) s += ", <" + std::to_string(data.size()) + " bytes>";
  s += ')';
  return s;
}

void MemoryTraceSink::Append(const TraceCall& call) {
  RecordedCall rec;
  rec.op = call.op;
  // argCount can hold up to 255 but args has kMaxTraceArgs entries; the clamp keeps the copy
  // inside the array.
  size_t n = call.argCount < kMaxTraceArgs ? call.argCount : kMaxTraceArgs;
  rec.args.assign(call.args, call.args + n);
  // The caller's bytes are valid only during this call, so they are copied now. A null pointer or
  // a zero size leaves the record's data empty.
  if (call.data && call.dataSize) {
    const auto* p = static_cast<const uint8_t*>(call.data);
    rec.data.assign(p, p + call.dataSize);
  }
  // The record is built before the lock is taken, so other threads wait only for the push and not
  // for the copying.
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(rec));
}

// Copies the whole list under the lock; calls that arrive afterwards do not appear in the result.
std::vector<RecordedCall> MemoryTraceSink::Snapshot() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<RecordedCall> MemoryTraceSink::Take() {
  std::lock_guard lock(mutex_);
  std::vector<RecordedCall> out;
  // The swap exchanges buffers without copying records, and doing it under the lock means a call
  // lands either in this result or in the next one, never in both.
  out.swap(calls_);
  return out;
}

void MemoryTraceSink::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

size_t MemoryTraceSink::Size() const {
  // The count may be out of date once the lock is released; take a Snapshot when the count and the
  // calls must agree.
  std::lock_guard lock(mutex_);
  return calls_.size();
}

}  // namespace d3d
