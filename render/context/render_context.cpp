/*
 * Keeps a shadow copy of the graphics states and writes a record for the render thread when one
 * changes. A filtered setter compares its argument with the shadow word, gives up if they are
 * equal and forceEmit is 0, stores the game's code, translates it and records the device's value.
 * Blend mode, alpha blending, alpha compare and culling also test the calling thread's lock word.
 * The shadow holds game codes, not device values, and a code without a translation is stored but
 * records nothing. ResetState and ReapplyState work on many states at once.
 */
#include "render/context/render_context.h"

#include <atomic>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "render/context/context_data.h"
#include "render/renderer.h"

namespace {

namespace rs = d3d::rs;
namespace ss = d3d::ss;

// A translation of a game value into the device's value; `valid` is false
// where the table has no entry (the call then records nothing).
struct Mapped {
  bool valid;
  uint32_t value;
};

// Alpha and stencil compare codes.
Mapped CompareMap(uint32_t code) {
  static constexpr uint32_t kTable[] = {0, 7, 1, 3, 2, 6, 4, 5};
  return code < 8 ? Mapped{true, kTable[code]} : Mapped{false, 0};
}

// The depth compare code is an enumeration of its own with a gap at 4.
Mapped DepthMap(uint32_t code) {
  // Signed so that -1 can mark the gap: code 6 gives 3, while code 4 gives no entry.
  static constexpr int32_t kTable[] = {0, 7, 6, 4, -1, 1, 3, 2, 5};
  if (code >= 9 || kTable[code] < 0) return {false, 0};
  return {true, uint32_t(kTable[code])};
}

struct BlendTriple {
  uint32_t op, source, destination;
};
// Indexed by blend mode, in the order op, source, destination. Mode 0 must agree with the three
// blend values ReplayDefaultStates sets.
constexpr BlendTriple kBlendModes[] = {{0, 6, 7}, {0, 6, 1}, {4, 6, 1}, {0, 0, 4}, {0, 9, 0}};

struct AddressPair {
  int32_t u, v;  // -1: no entry
};
// The setters test only u for -1, so an entry without a translation needs -1 in both fields.
constexpr AddressPair kVertexAddress[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {6, 6}, {-1, -1}, {-1, -1}, {2, 2}};
// Differs from the vertex table: mode 3 has no entry here, and modes 5 and 6 give U and V
// different values.
constexpr AddressPair kPixelAddress[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}, {6, 6}, {0, 1}, {1, 0}, {2, 2}};

Mapped FilterMap(uint32_t filter) {
  static constexpr uint32_t kTable[] = {2, 0, 1, 4};
  return filter < 4 ? Mapped{true, kTable[filter]} : Mapped{false, 0};
}

// The address mode that stands for "whatever comes next" after a reset is
// stored as clamp, so the shadow holds the value the device would get.
constexpr uint32_t kAddressResetMode = 7;
constexpr uint32_t kAddressStoredMode = 2;

inline void RecordRenderState(uint32_t state, uint32_t value) { EmitSetRenderState(nullptr, state, value); }
inline void RecordSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
  EmitSetSamplerState(nullptr, sampler, state, value);
}

// The calling thread's lock word: while it is set, the operations that test
// it leave everything as it is. The filtered ones test their filter first:
// an unchanged value changes nothing either way, and costs no lookup of the
// lock word.
inline bool ThreadLocked() { return GetThreadRenderWordB(gRenderer.load(std::memory_order_relaxed)) != 0; }

// A sampler or face the operation has no entry for: the call is ignored,
// and the first such call of each kind is logged.
bool Refuse(std::atomic<bool>& logged, const char* what, uint32_t value) {
  if (!logged.exchange(true, std::memory_order_relaxed))
    EngineLog().warn("render context: {} {} is out of range; the call is ignored (further ones unlogged)",
                     what, value);
  return false;
}

bool SamplerInRange(uint32_t sampler, uint32_t count) {
  // One flag serves the vertex and the pixel samplers, so the first bad index of either kind
  // silences both.
  static std::atomic<bool> logged{false};
  return sampler < count || Refuse(logged, "sampler", sampler);
}

bool FaceInRange(uint32_t face) {
  static std::atomic<bool> logged{false};
  return face == 1 || face == 2 || Refuse(logged, "stencil face", face);
}

}  // namespace

RenderContext::RenderContext() { InitRenderContextDefaults(this); }

// Fills the shadow words only and records nothing. The device may hold other values until the
// states are recorded, and a filtered setter given one of these defaults drops the call unless
// forceEmit is set.
void InitRenderContextDefaults(RenderContext* c) {
  c->alphaBlendEnable = 0;
  c->alphaTestEnable = 0;
  c->blendMode = 0;
  c->alphaFunc = 1;
  c->alphaRef = 0;
  c->stencilEnable = 0;
  c->twoSidedStencil = 0;
  c->stencilFunc[0] = c->stencilFunc[1] = 1;
  c->stencilRef = 0;
  for (auto& face : c->stencilOps)
    for (uint32_t& op : face) op = 0;
  c->depthEnable = 1;
  c->depthWrite = 1;
  c->depthFunc = 6;
  c->colorWrite = 1;
  c->colorWriteRed = c->colorWriteGreen = c->colorWriteBlue = c->colorWriteAlpha = 1;
  c->cullEnable = 0;
  c->cullMode = 2;
  c->viewportEnable = 0;
  c->scissorEnable = 0;
  c->forceEmit = 0;
  for (uint32_t& w : c->vertexSamplerAddress) w = 0;
  for (uint32_t& w : c->pixelSamplerAddress) w = 0;
  for (uint32_t& w : c->vertexSamplerFilter) w = 0;
  for (uint32_t& w : c->pixelSamplerFilter) w = 2;
  const Renderer* renderer = gRenderer.load();
  c->viewport = RecordViewport{0,
                               0,
                               renderer ? renderer->targetWidth : 0,
                               renderer ? renderer->targetHeight : 0,
                               kContextMinDepth,
                               kContextMaxDepth};
  c->splitBaseWord = 0;
  c->splitA = c->splitB = kSplitPairDefault;
}

RenderContext* ConstructRenderContext(void* memory) {
  return memory ? new (memory) RenderContext() : nullptr;
}

RenderContext* DeleteRenderContext(RenderContext* context, uint32_t flags) {
  return DeleteHeapObject(context, flags);
}

void RenderContext::SetAlphaBlendEnable(uint32_t value) {
  if (value == alphaBlendEnable && !forceEmit) return;
  // Tested before the shadow is written, so a refused call leaves no trace and the same call gets
  // through once the lock is clear.
  if (ThreadLocked()) return;
  alphaBlendEnable = value;
  RecordRenderState(rs::kAlphaBlendEnable, value);
}

void RenderContext::SetAlphaTestEnable(uint32_t value) {
  if (value == alphaTestEnable && !forceEmit) return;
  alphaTestEnable = value;
  RecordRenderState(rs::kAlphaTestEnable, value);
}

void RenderContext::SetBlendMode(uint32_t mode) {
  if (mode == blendMode && !forceEmit) return;
  if (ThreadLocked()) return;
  blendMode = mode;
  // A mode past the table stays in the shadow with nothing recorded: after mode 5 the device keeps
  // its previous blend states, and a second call with 5 ends at the filter.
  if (mode >= sizeof kBlendModes / sizeof kBlendModes[0]) return;
  const BlendTriple& t = kBlendModes[mode];
  RecordRenderState(rs::kBlendOp, t.op);
  RecordRenderState(rs::kSrcBlend, t.source);
  RecordRenderState(rs::kDestBlend, t.destination);
}

void RenderContext::SetStencilEnable(uint32_t value) {
  if (value == stencilEnable && !forceEmit) return;
  stencilEnable = value;
  RecordRenderState(rs::kStencilEnable, value);
  // Two-sided mode goes out together with the enable: with twoSidedStencil 1, switching stencil
  // off records 0 and switching it on again records 1, because the shadow word keeps the 1.
  RecordRenderState(rs::kTwoSidedStencilMode, (value != 0 && twoSidedStencil == 1) ? 1 : 0);
}

void RenderContext::SetTwoSidedStencil(uint32_t value) {
  if (value == twoSidedStencil && !forceEmit) return;
  RecordRenderState(rs::kTwoSidedStencilMode, value == 1 ? 1 : 0);
  twoSidedStencil = value;
}

void RenderContext::SetStencilFunc(uint32_t face, uint32_t code) {
  // Mended: a face other than 1 or 2 would index past the two shadow words.
  if (!FaceInRange(face)) return;
  uint32_t& shadow = stencilFunc[face - 1];
  if (code == shadow && !forceEmit) return;
  shadow = code;
  const Mapped m = CompareMap(code);
  if (m.valid) RecordRenderState(face == 1 ? rs::kStencilFunc : rs::kCcwStencilFunc, m.value);
}

void RenderContext::SetStencilOps(uint32_t face, uint32_t fail, uint32_t depthFail, uint32_t pass) {
  if (!FaceInRange(face)) return;
  const uint32_t codes[3] = {fail, depthFail, pass};
  // Each operation is filtered on its own, so changing only pass from 0 to 2 writes one record. A
  // code of 8 or more is stored but not recorded.
  for (uint32_t k = 0; k < 3; ++k) {
    uint32_t& shadow = stencilOps[face - 1][k];
    if (codes[k] == shadow && !forceEmit) continue;
    shadow = codes[k];
    if (codes[k] < kStencilOpValueCount)
      RecordRenderState(kStencilOpStates[face - 1][k], kStencilOpValues[codes[k]]);
  }
}

void RenderContext::SetStencilRef(uint32_t value) {
  stencilRef = value;
  RecordRenderState(rs::kStencilRef, value);
  RecordRenderState(rs::kCcwStencilRef, value);
}

void RenderContext::SetColorWrite(uint32_t on) {
  if (on == colorWrite && !forceEmit) return;
  colorWrite = on;
  RecordRenderState(rs::kColorWriteEnable, on != 0 ? 15 : 0);
}

// Red, green and blue count only while the all-channel switch is on; alpha
// counts on its own.
void RenderContext::RecordColorWriteMask() {
  // With red off and the rest on, the mask is 2 + 4 + 8 = 14; with colorWrite off and alpha on it
  // is 8.
  uint32_t mask = 0;
  if (colorWrite && colorWriteRed) mask |= 1;
  if (colorWrite && colorWriteGreen) mask |= 2;
  if (colorWrite && colorWriteBlue) mask |= 4;
  if (colorWriteAlpha) mask |= 8;
  RecordRenderState(rs::kColorWriteEnable, mask);
}

void RenderContext::SetColorWriteRed(uint32_t on) {
  if (on == colorWriteRed && !forceEmit) return;
  colorWriteRed = on;
  RecordColorWriteMask();
}

void RenderContext::SetColorWriteGreen(uint32_t on) {
  if (on == colorWriteGreen && !forceEmit) return;
  colorWriteGreen = on;
  RecordColorWriteMask();
}

void RenderContext::SetColorWriteBlue(uint32_t on) {
  if (on == colorWriteBlue && !forceEmit) return;
  colorWriteBlue = on;
  RecordColorWriteMask();
}

void RenderContext::SetColorWriteAlpha(uint32_t on) {
  if (on == colorWriteAlpha && !forceEmit) return;
  colorWriteAlpha = on;
  RecordColorWriteMask();
}

void RenderContext::SetDepthWrite(uint32_t value) {
  if (value == depthWrite && !forceEmit) return;
  depthWrite = value;
  RecordRenderState(rs::kZWriteEnable, value);
}

void RenderContext::SetDepthEnable(uint32_t value) {
  if (value == depthEnable && !forceEmit) return;
  depthEnable = value;
  RecordRenderState(rs::kZEnable, value);
}

void RenderContext::SetDepthFunc(uint32_t code) {
  if (code == depthFunc && !forceEmit) return;
  depthFunc = code;
  const Mapped m = DepthMap(code);
  if (m.valid) RecordRenderState(rs::kZFunc, m.value);
}

void RenderContext::SetAlphaRef(uint32_t value) {
  if (value == alphaRef && !forceEmit) return;
  alphaRef = value;
  RecordRenderState(rs::kAlphaRef, value);
}

void RenderContext::SetAlphaFunc(uint32_t code) {
  if (code == alphaFunc && !forceEmit) return;
  if (ThreadLocked()) return;
  alphaFunc = code;
  const Mapped m = CompareMap(code);
  if (m.valid) RecordRenderState(rs::kAlphaFunc, m.value);
}

namespace {
uint32_t CullValue(const RenderContext* c) {
  // Mode 1 gives 2 and every other mode 6. While culling is off the value is 0, but a mode set
  // then stays in cullMode and takes effect at the next enable.
  if (c->cullEnable == 0) return 0;
  return c->cullMode == 1 ? 2 : 6;
}
}  // namespace

// The cull operations have the lock but no filter: state 56 comes from both
// words and is recorded on every call.
void RenderContext::SetCullEnable(uint32_t value) {
  if (ThreadLocked()) return;
  cullEnable = value;
  RecordRenderState(rs::kCullMode, CullValue(this));
}

void RenderContext::SetCullMode(uint32_t mode) {
  if (ThreadLocked()) return;
  cullMode = mode;
  RecordRenderState(rs::kCullMode, CullValue(this));
}

void RenderContext::SetViewportEnable(uint32_t value) {
  viewportEnable = value;
  RecordRenderState(rs::kViewportEnable, value);
}

void RenderContext::SetScissorEnable(uint32_t value) {
  scissorEnable = value;
  RecordRenderState(rs::kScissorTestEnable, value);
}

void RenderContext::SetVertexSamplerAddress(uint32_t sampler, uint32_t mode) {
  // Mended: only the four vertex samplers have shadow words.
  if (!SamplerInRange(sampler, 4)) return;
  // Done before the filter: 7 and 2 count as one mode, so asking for 7 while the shadow holds 2
  // records nothing.
  if (mode == kAddressResetMode) mode = kAddressStoredMode;
  uint32_t& shadow = vertexSamplerAddress[sampler];
  if (mode == shadow && !forceEmit) return;
  shadow = mode;
  if (mode >= 8 || kVertexAddress[mode].u < 0) return;
  // The device numbers vertex samplers after the 16 pixel ones, so vertex sampler 3 is 19. Mode 4
  // records 6 for both directions.
  RecordSamplerState(16 + sampler, ss::kAddressU, uint32_t(kVertexAddress[mode].u));
  RecordSamplerState(16 + sampler, ss::kAddressV, uint32_t(kVertexAddress[mode].v));
}

void RenderContext::SetPixelSamplerAddress(uint32_t sampler, uint32_t mode) {
  if (!SamplerInRange(sampler, 16)) return;
  if (mode == kAddressResetMode) mode = kAddressStoredMode;
  uint32_t& shadow = pixelSamplerAddress[sampler];
  if (mode == shadow && !forceEmit) return;
  shadow = mode;
  if (mode >= 8 || kPixelAddress[mode].u < 0) return;
  RecordSamplerState(sampler, ss::kAddressU, uint32_t(kPixelAddress[mode].u));
  RecordSamplerState(sampler, ss::kAddressV, uint32_t(kPixelAddress[mode].v));
}

void RenderContext::SetVertexSamplerFilter(uint32_t sampler, uint32_t filter) {
  if (!SamplerInRange(sampler, 4)) return;
  uint32_t& shadow = vertexSamplerFilter[sampler];
  if (filter == shadow && !forceEmit) return;
  shadow = filter;
  const Mapped m = FilterMap(filter);
  if (!m.valid) return;
  // One code drives all three filter states: filter 3 records 4 for each of them.
  for (uint32_t state : {ss::kMagFilter, ss::kMinFilter, ss::kMipFilter})
    RecordSamplerState(16 + sampler, state, m.value);
}

void RenderContext::SetPixelSamplerFilter(uint32_t sampler, uint32_t filter) {
  if (!SamplerInRange(sampler, 16)) return;
  uint32_t& shadow = pixelSamplerFilter[sampler];
  if (filter == shadow && !forceEmit) return;
  shadow = filter;
  const Mapped m = FilterMap(filter);
  if (!m.valid) return;
  for (uint32_t state : {ss::kMagFilter, ss::kMinFilter, ss::kMipFilter})
    RecordSamplerState(sampler, state, m.value);
}

void RenderContext::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minDepth,
                                float maxDepth) {
  // The rectangle is kept in the context; the record written is the enable state, repeated with
  // its present value. This relies on SetViewportEnable having no filter.
  viewport = RecordViewport{x, y, width, height, minDepth, maxDepth};
  SetViewportEnable(viewportEnable);
}

// Hands shadow values back to their own setters, where a filter finds them unchanged and drops
// them unless the caller has set forceEmit. The cull and stencil reference setters have no filter
// and need no forceEmit. A set thread lock still holds back blending, alpha compare and culling,
// whatever forceEmit says.
void RenderContext::ReapplyState() {
  SetBlendMode(blendMode);
  SetAlphaBlendEnable(alphaBlendEnable);
  SetAlphaFunc(alphaFunc);
  SetAlphaTestEnable(alphaTestEnable);
  SetAlphaRef(alphaRef);
  SetCullMode(cullMode);
  if (cullEnable == 0) SetCullEnable(0);
  SetStencilEnable(stencilEnable);
  SetTwoSidedStencil(twoSidedStencil);
  SetStencilRef(stencilRef);
  SetDepthEnable(depthEnable);
  SetDepthFunc(depthFunc);
  SetDepthWrite(depthWrite);
  SetColorWrite(colorWrite);
  for (uint32_t s = 0; s < 16; ++s) {
    // After ResetState the address word is 7, which the setter turns into 2 and so records even
    // without forceEmit. The filter word 6 has no translation and records nothing.
    SetPixelSamplerAddress(s, pixelSamplerAddress[s]);
    SetPixelSamplerFilter(s, pixelSamplerFilter[s]);
  }
  for (uint32_t s = 0; s < 4; ++s) {
    SetVertexSamplerAddress(s, vertexSamplerAddress[s]);
    SetVertexSamplerFilter(s, vertexSamplerFilter[s]);
  }
}

// Writes the shadow words directly, past filters and thread lock, and lets one record set the
// device. The codes must translate to what ReplayDefaultStates sets: cullMode 2 with culling on
// gives 6, depthFunc 6 gives 3.
void RenderContext::ResetState() {
  blendMode = 0;
  alphaBlendEnable = 1;
  alphaTestEnable = 1;
  alphaFunc = 5;
  alphaRef = 1;
  cullEnable = 1;
  cullMode = 2;
  depthFunc = 6;
  depthWrite = 1;
  depthEnable = 1;
  // The address setters never store 7, so the first address call after a reset differs from the
  // shadow and gets through the filter.
  for (uint32_t& w : vertexSamplerAddress) w = kAddressResetMode;
  for (uint32_t& w : pixelSamplerAddress) w = kAddressResetMode;
  // 6 lies outside the four filter codes, so the next valid filter is recorded, whichever it is.
  for (uint32_t& w : vertexSamplerFilter) w = 6;
  for (uint32_t& w : pixelSamplerFilter) w = 6;
  EmitRestoreDefaultStates(nullptr);
}

// Leaves the shadow words alone. If this changes a state they cover, a later filtered call with
// the shadow's value is dropped as unchanged, unless forceEmit is set.
void RenderContext::RecordRawState(uint32_t state, uint32_t value) { RecordRenderState(state, value); }

void RenderContext::RecordScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const d3d::Rect rect{left, top, right, bottom};
  EmitSetScissorRect(nullptr, &rect);
}

void RenderContext::SetSplitPair(uint32_t first, uint32_t second) {
  splitA = first;
  splitB = second;
  EmitSetShaderRegisterSplit(nullptr, 0, first, second);
}

void RenderContext::GetSplitPair(uint32_t* first, uint32_t* second) const {
  if (first) *first = splitA;
  if (second) *second = splitB;
}

// Changes the stored pair only; unlike SetSplitPair it records nothing.
void RenderContext::ResetSplitPair() { splitA = splitB = kSplitPairDefault; }
