/*
 * Routes drawing code's render-state calls to the context bound to the calling thread. The free
 * functions ignore the interface pointer they are given: setters go through Call, readers through
 * Read or ReadTable, and all of these look the context up again on each use. The scoped guards are
 * built on those functions: they read shadow words when made, and write them back through the
 * ordinary setters on Restore or destruction. InitRenderInterface runs first and is the one place
 * that talks to the device directly. Because a guard stores values and no context, it has to be
 * made and ended on the same thread.
 */
#include "render/context/render_interface.h"

#include <atomic>

#include "engine/core/log.h"
#include "render/context/render_context.h"
#include "render/renderer.h"

// No function here dereferences this pointer; it is only passed along, so state calls work while
// it is null. ScopedDepthOff is the one user here that tests it.
RenderInterface* gRenderInterface = nullptr;

namespace {

namespace rs = d3d::rs;

// The sampler start-up step: both volume-texture filters, then the fetch
// constant marked for upload.
void InitSampler(d3d::Device* device, uint32_t sampler) {
  device->SetSamplerMagFilterZ(sampler, 1);
  device->SetSamplerMinFilterZ(sampler, 1);
  device->MarkSamplerFetchConstantDirty(sampler);
}

// The device state the render contexts assume at start, in this order.
void SetInitialDeviceState(d3d::Device* device) {
  // These calls go straight to the device and touch no context, so no shadow word changes and
  // nothing is recorded. A value changed here has to be matched in the contexts' defaults, or the
  // change filter could drop a call the device needs.
  device->SetRenderState(rs::kAlphaBlendEnable, 1);
  device->SetRenderState(rs::kAlphaTestEnable, 1);
  device->SetRenderState(rs::kSrcBlend, 6);
  device->SetRenderState(rs::kDestBlend, 7);
  device->SetRenderState(rs::kAlphaFunc, 7);
  device->SetRenderState(rs::kAlphaRef, 1);
  device->SetMultiSampleAntiAlias(1);
  device->SetMultiSampleMask(0xFFFF);
  // The vertex samplers first; they are set again with all the others.
  for (uint32_t s = 16; s <= 19; ++s) InitSampler(device, s);
  for (uint32_t s = 0; s < 22; ++s) InitSampler(device, s);
  device->SetSeparateAlphaBlendEnable(0);
  device->SetBlendOpAlpha(0);
  device->SetHiStencilFunc(7);
  device->SetHiStencilEnable(0);
  device->SetHiStencilWriteEnable(0);
  device->SetHiStencilRef(0);
  device->SetHiZFunc(7);
  device->SetHiZEnable(0);
  device->SetHiZWriteEnable(0);
  device->SetDepthBias(0);
  device->SetSlopeScaleDepthBias(0);
  device->SetBlendFactor(0xFFFFFFFFu);
  device->SetPrimitiveResetIndex(0xFFFFFFFFu);
  device->SetRenderState(rs::kZEnable, 1);
  device->SetRenderState(rs::kZWriteEnable, 1);
  device->SetRenderState(rs::kZFunc, 3);
  device->SetSecondTargetColorWriteEnable(15);
  device->SetSrcBlendAlpha(1);
  device->SetDestBlendAlpha(0);
}

// The calling thread's context. A thread without one draws nothing; the
// first time that happens it is logged.
inline RenderContext* BoundContext() {
  RenderContext* context = CurrentRenderContext();
  if (context == nullptr) [[unlikely]] {
    // One flag is shared by all threads, so the warning appears once per run and not once per
    // thread. Relaxed order is enough because exchange lets exactly one caller see false, and no
    // other data depends on the flag.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true, std::memory_order_relaxed))
      EngineLog().warn("render interface: a thread without a render context drew; its calls record nothing");
  }
  return context;
}

// The pack A is deduced from both the operation's signature and the arguments, and the two must
// agree exactly: a plain int literal passed for a uint32_t parameter does not compile. Calling a
// virtual operation through a member pointer still dispatches to the object's own override.
template <typename... A>
inline void Call(void (RenderContext::*op)(A...), A... args) {
  if (RenderContext* c = BoundContext()) (c->*op)(args...);
}

// The 0 given without a context looks the same as a stored 0, so a caller cannot tell the two
// apart.
inline uint32_t Read(uint32_t RenderContext::*word) {
  const RenderContext* c = BoundContext();
  return c ? c->*word : 0;
}

// The array size is part of the parameter type, so only the 16-entry pixel-sampler tables fit; the
// 4-entry vertex tables would not compile here.
uint32_t ReadTable(uint32_t (RenderContext::*table)[16], uint32_t i) {
  const RenderContext* c = BoundContext();
  if (!c) return 0;
  // Mended: callers pass 0..15; a larger index would read past the table.
  if (i >= 16) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true, std::memory_order_relaxed))
      EngineLog().warn("render interface: sampler table index {} is out of range; read as 0", i);
    return 0;
  }
  return (c->*table)[i];
}

}  // namespace

// Builds the object in the caller's block, which must be large enough, suitably aligned and
// outlive every use of the global pointer. A null block returns null and leaves the global pointer
// as it was. Without a device the object is still published and only the device set-up is skipped.
RenderInterface* InitRenderInterface(void* block, Renderer* renderer) {
  if (block == nullptr) return nullptr;
  auto* ri = new (block) RenderInterface{renderer};
  gRenderInterface = ri;
  if (d3d::Device* device = GetGraphicsDevice(renderer)) SetInitialDeviceState(device);
  return ri;
}

void SetAlphaBlendEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetAlphaBlendEnable, v); }
void SetAlphaTestEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetAlphaTestEnable, v); }
void SetBlendMode(RenderInterface*, uint32_t mode) { Call(&RenderContext::SetBlendMode, mode); }
void SetStencilEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetStencilEnable, v); }
void SetTwoSidedStencil(RenderInterface*, uint32_t v) { Call(&RenderContext::SetTwoSidedStencil, v); }
void SetStencilFunc(RenderInterface*, uint32_t face, uint32_t code) {
  Call(&RenderContext::SetStencilFunc, face, code);
}
void SetStencilOps(RenderInterface*, uint32_t face, uint32_t fail, uint32_t depthFail, uint32_t pass) {
  Call(&RenderContext::SetStencilOps, face, fail, depthFail, pass);
}
void SetStencilRef(RenderInterface*, uint32_t v) { Call(&RenderContext::SetStencilRef, v); }
void SetColorWrite(RenderInterface*, uint32_t on) { Call(&RenderContext::SetColorWrite, on); }
void SetColorWriteAlpha(RenderInterface*, uint32_t on) { Call(&RenderContext::SetColorWriteAlpha, on); }
void SetDepthWrite(RenderInterface*, uint32_t v) { Call(&RenderContext::SetDepthWrite, v); }
void SetDepthEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetDepthEnable, v); }
void SetDepthFunc(RenderInterface*, uint32_t code) { Call(&RenderContext::SetDepthFunc, code); }
void SetAlphaRef(RenderInterface*, uint32_t v) { Call(&RenderContext::SetAlphaRef, v); }
void SetAlphaFunc(RenderInterface*, uint32_t code) { Call(&RenderContext::SetAlphaFunc, code); }
void SetCullEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetCullEnable, v); }
void SetCullMode(RenderInterface*, uint32_t mode) { Call(&RenderContext::SetCullMode, mode); }
void SetViewportEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetViewportEnable, v); }
void SetScissorEnable(RenderInterface*, uint32_t v) { Call(&RenderContext::SetScissorEnable, v); }
void SetPixelSamplerAddress(RenderInterface*, uint32_t sampler, uint32_t mode) {
  Call(&RenderContext::SetPixelSamplerAddress, sampler, mode);
}
void SetPixelSamplerFilter(RenderInterface*, uint32_t sampler, uint32_t filter) {
  Call(&RenderContext::SetPixelSamplerFilter, sampler, filter);
}
// With no arguments the pack is empty, and Call runs the operation without parameters.
void ResetRenderState(RenderInterface*) { Call(&RenderContext::ResetState); }

uint32_t AlphaBlendEnable(RenderInterface*) { return Read(&RenderContext::alphaBlendEnable); }
uint32_t AlphaTestEnable(RenderInterface*) { return Read(&RenderContext::alphaTestEnable); }
uint32_t BlendMode(RenderInterface*) { return Read(&RenderContext::blendMode); }
uint32_t AlphaFunc(RenderInterface*) { return Read(&RenderContext::alphaFunc); }
uint32_t AlphaRef(RenderInterface*) { return Read(&RenderContext::alphaRef); }
uint32_t StencilEnable(RenderInterface*) { return Read(&RenderContext::stencilEnable); }
uint32_t DepthEnable(RenderInterface*) { return Read(&RenderContext::depthEnable); }
uint32_t DepthWrite(RenderInterface*) { return Read(&RenderContext::depthWrite); }
uint32_t DepthFunc(RenderInterface*) { return Read(&RenderContext::depthFunc); }
uint32_t ColorWrite(RenderInterface*) { return Read(&RenderContext::colorWrite); }
uint32_t ColorWriteAlpha(RenderInterface*) { return Read(&RenderContext::colorWriteAlpha); }
uint32_t CullEnable(RenderInterface*) { return Read(&RenderContext::cullEnable); }
uint32_t CullMode(RenderInterface*) { return Read(&RenderContext::cullMode); }

namespace {

// Maps a guarded word to its reader. The switch has no default, so a compiler can warn when a new
// RenderWord lacks a case; the final 0 serves values outside the enumeration. A new word needs a
// case here and in WriteWord, or a guard would save it without putting it back.
uint32_t ReadWord(const GuardedWord& w) {
  RenderInterface* ri = gRenderInterface;
  switch (w.word) {
    case RenderWord::kAlphaBlendEnable:
      return AlphaBlendEnable(ri);
    case RenderWord::kAlphaTestEnable:
      return AlphaTestEnable(ri);
    case RenderWord::kBlendMode:
      return BlendMode(ri);
    case RenderWord::kAlphaFunc:
      return AlphaFunc(ri);
    case RenderWord::kAlphaRef:
      return AlphaRef(ri);
    case RenderWord::kStencilEnable:
      return StencilEnable(ri);
    case RenderWord::kDepthEnable:
      return DepthEnable(ri);
    case RenderWord::kDepthWrite:
      return DepthWrite(ri);
    case RenderWord::kDepthFunc:
      return DepthFunc(ri);
    case RenderWord::kColorWrite:
      return ColorWrite(ri);
    case RenderWord::kColorWriteAlpha:
      return ColorWriteAlpha(ri);
    case RenderWord::kCullEnable:
      return CullEnable(ri);
    case RenderWord::kCullMode:
      return CullMode(ri);
    case RenderWord::kPixelSamplerAddress:
      return PixelSamplerAddress(ri, w.sampler);
    case RenderWord::kPixelSamplerFilter:
      return PixelSamplerFilter(ri, w.sampler);
  }
  return 0;
}

// Counterpart of ReadWord. Going through the public setters means a put-back also updates the
// shadow word and is subject to the context's own filtering.
void WriteWord(const GuardedWord& w, uint32_t value) {
  RenderInterface* ri = gRenderInterface;
  switch (w.word) {
    case RenderWord::kAlphaBlendEnable:
      return SetAlphaBlendEnable(ri, value);
    case RenderWord::kAlphaTestEnable:
      return SetAlphaTestEnable(ri, value);
    case RenderWord::kBlendMode:
      return SetBlendMode(ri, value);
    case RenderWord::kAlphaFunc:
      return SetAlphaFunc(ri, value);
    case RenderWord::kAlphaRef:
      return SetAlphaRef(ri, value);
    case RenderWord::kStencilEnable:
      return SetStencilEnable(ri, value);
    case RenderWord::kDepthEnable:
      return SetDepthEnable(ri, value);
    case RenderWord::kDepthWrite:
      return SetDepthWrite(ri, value);
    case RenderWord::kDepthFunc:
      return SetDepthFunc(ri, value);
    case RenderWord::kColorWrite:
      return SetColorWrite(ri, value);
    case RenderWord::kColorWriteAlpha:
      return SetColorWriteAlpha(ri, value);
    case RenderWord::kCullEnable:
      return SetCullEnable(ri, value);
    case RenderWord::kCullMode:
      return SetCullMode(ri, value);
    case RenderWord::kPixelSamplerAddress:
      return SetPixelSamplerAddress(ri, w.sampler, value);
    case RenderWord::kPixelSamplerFilter:
      return SetPixelSamplerFilter(ri, w.sampler, value);
  }
}

}  // namespace

// The constructor must set count_ before calling this, since the loop covers only the first count_
// entries.
void ScopedRenderState::Save() {
  for (size_t i = 0; i < count_; ++i) saved_[i] = ReadWord(words_[i]);
}

ScopedRenderState::~ScopedRenderState() { Restore(); }

// The match uses word and sampler but not onlyWhenOn, so Saved(RenderWord::kCullEnable) also finds
// an entry made with PutBackWhenOn. A result of 0 can mean a saved 0 or a word not held.
uint32_t ScopedRenderState::Saved(GuardedWord word) const {
  for (size_t i = 0; i < count_; ++i)
    if (words_[i].word == word.word && words_[i].sampler == word.sampler) return saved_[i];
  return 0;
}

void ScopedRenderState::Restore() {
  // Keep sets the same flag, so after either Keep or Restore the destructor writes nothing.
  if (restored_) return;
  restored_ = true;
  // For an onlyWhenOn word, a saved 1 is written back while a saved 0 is skipped, leaving whatever
  // the draw last set. Such an entry therefore suits a draw that only ever turns the switch off.
  for (size_t i = 0; i < count_; ++i)
    if (!words_[i].onlyWhenOn || saved_[i] != 0) WriteWord(words_[i], saved_[i]);
}

// Both words are read in the initialiser list, before Set overwrites them in the body. With both
// words at 1, ScopedDepthState(0, 0) sets write 0 then enable 0, and on leaving write 1 then
// enable 1.
ScopedDepthState::ScopedDepthState(uint32_t write, uint32_t enable, DepthWordOrder order)
    : savedWrite_(DepthWrite(gRenderInterface)), savedEnable_(DepthEnable(gRenderInterface)), order_(order) {
  Set(write, enable);
}

ScopedDepthState::~ScopedDepthState() { Restore(); }

void ScopedDepthState::Restore() {
  if (restored_) return;
  restored_ = true;
  Set(savedWrite_, savedEnable_);
}

// Serves both entry and restore, so the put-back follows the same order as the change and is not
// reversed.
void ScopedDepthState::Set(uint32_t write, uint32_t enable) const {
  RenderInterface* ri = gRenderInterface;
  if (order_ == DepthWordOrder::kWriteFirst) {
    SetDepthWrite(ri, write);
    SetDepthEnable(ri, enable);
  } else {
    SetDepthEnable(ri, enable);
    SetDepthWrite(ri, write);
  }
}

ScopedDepthOff::ScopedDepthOff() {
  // The guard is built in place because it cannot be copied. The pointer is tested only here: once
  // made, the guard restores even if the pointer changes later, and an empty optional does nothing
  // on destruction.
  if (gRenderInterface != nullptr) guard_.emplace(0, 0);
}

// The old value is read in the initialiser list, ahead of the setter in the body; reading it
// afterwards would save the new value.
ScopedDepthEnable::ScopedDepthEnable(uint32_t enable) : savedEnable_(DepthEnable(gRenderInterface)) {
  SetDepthEnable(gRenderInterface, enable);
}

ScopedDepthEnable::~ScopedDepthEnable() { Restore(); }

void ScopedDepthEnable::Restore() {
  if (restored_) return;
  restored_ = true;
  SetDepthEnable(gRenderInterface, savedEnable_);
}

uint32_t PixelSamplerFilter(RenderInterface*, uint32_t i) {
  return ReadTable(&RenderContext::pixelSamplerFilter, i);
}
uint32_t PixelSamplerAddress(RenderInterface*, uint32_t i) {
  return ReadTable(&RenderContext::pixelSamplerAddress, i);
}

void RenderContextScissorRect(RenderInterface*, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (RenderContext* c = BoundContext()) c->RecordScissorRect(left, top, right, bottom);
}

void RenderContextResetSplit(RenderInterface*) {
  if (RenderContext* c = BoundContext()) c->ResetSplitPair();
}

void RenderContextRawState(RenderInterface*, uint32_t state, uint32_t value) {
  if (RenderContext* c = BoundContext()) c->RecordRawState(state, value);
}

void SetRenderSplitPair(RenderInterface*, uint32_t first, uint32_t second) {
  if (RenderContext* c = BoundContext()) c->SetSplitPair(first, second);
}

// Without a bound context neither location is written, so callers should give both a value
// beforehand.
void GetRenderSplitPair(RenderInterface*, uint32_t* first, uint32_t* second) {
  if (RenderContext* c = BoundContext()) c->GetSplitPair(first, second);
}
