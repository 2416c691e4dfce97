/*
 * Draws each fighter alone into off-screen targets, adds a star glare and an afterimage, and
 * publishes the resulting images for the frame's composite. The constructor queues target
 * creation; the ready flag, set once the targets exist, gates both the job run and the frame run.
 * The job run works through the sets in order for each fighter: half-size image, eighth-size
 * glare, half-size composite, then a quarter-size copy that the next run reads as the afterimage.
 * RunFrame passes the composites to the auxiliary texture service. Drawing goes out as records
 * built in a per-thread scratch buffer.
 */
#include "render/services/screen_effect_service.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"
#include "render/services/aux_texture_service.h"
#include "render/services/services_data.h"
#include "sdk/d3d/d3d_device.h"

// The pointers are read without a lock while the job runs, so installing or clearing them must not
// overlap a run.
ScreenEffectPorts gScreenEffectPorts;
std::atomic<ScreenEffectService*> ScreenEffectServiceInstance{nullptr};

namespace {

constexpr uint32_t kClearCopy = 15;
constexpr uint32_t kColourResolve = 0;
constexpr uint32_t kDepthResolve = 4;
constexpr uint32_t kQuadPrimitive = 13;
// Six floats of four bytes, 6 x 4 = 24: this must change together with the vertex rows in
// DrawEffectQuad and the quad's declaration.
constexpr uint32_t kQuadStride = 24;
// Sizes the weight and offset arrays and the colour table, and is also the number of constants
// uploaded for each, so the programs' constant layout depends on it.
constexpr uint32_t kSamples = 8;

// The glare definition the first build saw: the definition is frozen there.
NamedSpacedSet gSavedGlareDefinition;
// Set by the first BuildStarGlare and not cleared here, so a service constructed later also draws
// with the definition saved then.
bool gSavedGlareGuard = false;
Vector4 gStarColourTable[3][kSamples];

Renderer* ScreenRenderer() { return gRenderer.load(); }

// One buffer per thread, because target creation and the job can emit from different threads. Each
// helper below starts again at its beginning, so nothing may be kept in it from one emit to the
// next.
alignas(16) thread_local uint8_t tScratch[128];

// A null depth leaves the depth target that is already bound in place.
void BindColourDepth(d3d::Surface* const* colour, d3d::Surface* const* depth) {
  EmitSetRenderTarget(tScratch, 0, colour);
  if (depth != nullptr) EmitSetDepthStencil(tScratch, depth);
}
void ClearTargets(float depth) { EmitClear(tScratch, 0, nullptr, kClearAllTargets, 0, depth, 0); }
void ResolveInto(uint32_t flags, d3d::Texture* texture, float depth) {
  EmitResolve(tScratch, flags, nullptr, texture, nullptr, 0, 0, nullptr, depth, 0, nullptr);
}
void Constants(uint32_t start, const void* data, uint32_t count) {
  EmitPixelFloatConstants(tScratch, start, data, count);
}
void Bind(d3d::Texture* texture, uint32_t sampler) { EmitSetTexture(tScratch, texture, sampler); }

// A guard of sampler i's address and filter, put back in that order.
ScopedRenderState SaveSampler(uint8_t i) {
  return ScopedRenderState(PixelSamplerAddressWord(i), PixelSamplerFilterWord(i));
}
void SetSampler(uint32_t i, uint32_t a, uint32_t b) {
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerAddress(ri, i, a);
  SetPixelSamplerFilter(ri, i, b);
}

d3d::Texture* NewTexture(d3d::Device* d, uint32_t w, uint32_t h, uint32_t format) {
  return d->CreateTexture(w, h, 1, 1, format, 0, 0, 0);
}
// The base is the surface's first tile in EDRAM. Colour surfaces here start at 0 and a depth
// surface starts just past its colour partner, so that the two can be bound together without
// overlapping.
d3d::Surface* NewSurface(d3d::Device* d, uint32_t w, uint32_t h, uint32_t format, uint32_t base) {
  d3d::SurfaceParameters p{};
  p.baseTile = base;
  return d->CreateSurface(w, h, format, 0, &p);
}

// One set's clear and copy-outs: its colour surface bound, cleared once and
// copied into every texture of the set (colour 0, depth 4).
void ClearSet(d3d::Surface* const* colour,
              std::initializer_list<std::pair<d3d::Texture*, uint32_t>> textures) {
  EmitSetRenderTarget(tScratch, 0, colour);
  EmitClear(tScratch, 0, nullptr, kClearCopy, 0, kEffectParamA, 0);
  for (const auto& [texture, flags] : textures) ResolveInto(flags, texture, kEffectCopyDepth);
  EmitRestoreDefaultTargets(tScratch);
  if (Renderer* r = ScreenRenderer()) r->targetRedirect = 0;
}

// The handle is emptied first, so a missing library leaves an empty handle rather than an old one.
// The name is cut to 15 characters to fit the 16-byte buffer with its terminator.
void FindHandle(HandleRef* out, const char* name) {
  *out = HandleRef{};
  ShaderLibrary* library = gShaderLibrary.load();
  if (library == nullptr) return;
  char shortName[16] = {};
  CopyStringSafeN(shortName, sizeof shortName, name, 15);
  FindEffectByName(out, library, shortName);
}

// Mended: the quad's type-5 record sets a vertex declaration, so the third
// handle is the quad vertex's declaration (found by its elements, made
// when the library has none), not an effect found by name.
void QuadDeclaration(HandleRef* out, ShaderLibrary* library) {
  // Three steps: look the declaration up, add it if the lookup resolves to no object, then look it
  // up again, since adding does not fill the handle.
  FindVertexDeclaration(out, library, kEffectQuadDeclaration);
  ResolveHandle(out);
  if (out->object != nullptr) return;
  AddVertexDeclaration(library, kEffectQuadDeclaration);
  FindVertexDeclaration(out, library, kEffectQuadDeclaration);
  ResolveHandle(out);
}

}  // namespace

// Both fighters start with the same values. The params struct has no member initialisers, so the
// constructor relies on this call before anything can read the switches.
void InitScreenEffectParams(ScreenEffectParams* p) {
  for (EffectRecord& r : p->records) {
    for (float& v : r.drawConstantA) v = kEffectParamA;
    for (float& v : r.drawConstantB) v = kEffectParamB;
    r.glareEnabled = 1;
    r.afterimageEnabled = 1;
    r.afterimageFactor = kEffectParamC;
  }
  p->effectOn = 1;
  p->extraSourceEnabled = 0;
  p->tailValue = kEffectParamD;
  p->onePerRun = 0;
}

// Both divisions round up to whole tiles. For 640 x 360: (640 + 79) / 80 = 8 and (360 + 15) / 16 =
// 23, giving 184 tiles, which is then the base of a depth surface behind a colour surface of that
// size.
uint32_t EdramTiles(uint32_t w, uint32_t h) { return ((w + 79) / 80) * ((h + 15) / 16); }

// The instance pointer is published before the creation call is queued, because that call carries
// no pointer and finds the service through the global. Targets therefore appear some time after
// construction, and until then ready stays 0 and both runs treat the effects as off.
ScreenEffectService::ScreenEffectService(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : ServiceJobPart(jobGroup, 1), ServiceFramePart(frameGroup, 1) {
  InitScreenEffectParams(&params);
  std::memset(&glareDefinition, 0, sizeof glareDefinition);
  ClearNamedSpacedSet(&glareDefinition);
  ScreenEffectServiceInstance = this;
  if (gRenderCallQueue != nullptr) QueueRenderCall(gRenderCallQueue, &QueuedCreateScreenEffectTargets, 0);
  if (gShaderLibrary.load() != nullptr) {
    FindHandle(&shaderHandles[0], kEffectShaderA);
    FindHandle(&shaderHandles[1], kEffectShaderB);
    FillNamedSpacedSetFromDesc(&glareDefinition, &kFixedGlareDescription);
    EngineLog().debug(
        "fighter effects: the glare \"{}\" of {} streaks; the programs' effects \"{}\" {}, \"{}\" {}",
        glareDefinition.name, GlareStarLineCount(glareDefinition), kEffectShaderA,
        shaderHandles[0].object != nullptr ? "found" : "missing", kEffectShaderB,
        shaderHandles[1].object != nullptr ? "found" : "missing");
    runParity = 0;
    // With a shader library present the job starts switched off; SetScreenEffectEnabled turns it
    // on.
    static_cast<JobHandler*>(this)->enabled = 0;
    if (Renderer* r = ScreenRenderer()) SetThreadRenderWordE(r, 0);
  }
}

ScreenEffectService::~ScreenEffectService() {
  // Cleared first, so a creation call still waiting in the queue finds no service and does
  // nothing.
  ScreenEffectServiceInstance = nullptr;
  // The composite must not lay released textures over the frame.
  if (AuxTextureService* aux = gAuxTextureService.load()) *aux = AuxTextureService{};
  ReleaseScreenEffectTargets(this);
}

void ScreenEffectService::RunJob() { RunFighterEffects(this); }

// The frame run hands the fighters' effect images to the auxiliary texture
// service, on while this service draws them (its targets made, its effect
// and its job on), before the job phase in which the composite reads them.
void ScreenEffectService::RunFrame() {
  AuxTextureService* aux = gAuxTextureService.load();
  if (aux == nullptr) return;
  const bool drawing =
      ready.load() != 0 && params.effectOn != 0 && static_cast<JobHandler*>(this)->enabled.load() != 0;
  // Assigning a fresh value drops the texture pointers along with the enable switch, so no image
  // from an earlier run stays published while the effects are off.
  if (!drawing) {
    *aux = AuxTextureService{};
    return;
  }
  aux->enable = 1;
  aux->constant = Vector4{params.tailValue, 0.0f, 0.0f, 0.0f};
  // Colours take slots 0 and 1 and depths slots 2 and 3, so fighter i is found at i and i + 2.
  aux->textures[0] = fighterColourTextures[0];
  aux->textures[1] = fighterColourTextures[1];
  aux->textures[2] = fighterDepthTextures[0];
  aux->textures[3] = fighterDepthTextures[1];
}

// Builds the service in storage the caller supplies, which must have the size and alignment of
// ScreenEffectService.
ScreenEffectService* ConstructScreenEffectService(void* memory, HandlerGroup frameGroup,
                                                  HandlerGroup jobGroup) {
  return new (memory) ScreenEffectService(frameGroup, jobGroup);
}

ScreenEffectService* DeleteScreenEffectService(ScreenEffectService* s, uint32_t flags) {
  return DeleteHeapObject(s, flags);
}

// The result 2 means no record, and the setters below test for it before indexing. A port must
// return only 0, 1 or 2, since there are just two records and no other value is filtered out.
int32_t SelectEffectRecord(ScreenEffectService*, const void* actor) {
  if (actor == nullptr) return 2;
  if (gScreenEffectPorts.selectRecord == nullptr) return 0;
  return gScreenEffectPorts.selectRecord(actor);
}

// Returns 0 when the actor has no record or there is no service. An index outside 0 to 3 writes
// nothing but still returns 1. The value reaches the programs at the fighter's next drawn run, in
// pixel constant 238.
int32_t SetEffectDrawConstant(ScreenEffectService* s, const void* actor, int32_t index, double value) {
  const int32_t r = SelectEffectRecord(s, actor);
  if (r == 2 || s == nullptr) return 0;
  if (index >= 0 && index <= 3) s->params.records[r].drawConstantA[index] = float(value);
  return 1;
}

int32_t SetEffectAfterimageFactor(ScreenEffectService* s, const void* actor, double value) {
  const int32_t r = SelectEffectRecord(s, actor);
  if (r == 2 || s == nullptr) return 0;
  s->params.records[r].afterimageFactor = float(value);
  return 1;
}

void SetScreenEffectEnabled(ScreenEffectService* s, uint32_t value) {
  if (s == nullptr) return;
  static_cast<JobHandler*>(s)->enabled = value;
  if (Renderer* r = ScreenRenderer()) SetThreadRenderWordE(r, value);
}

// Looks the service up when the call runs, not when it was queued, so one destroyed in between is
// simply skipped.
void QueuedCreateScreenEffectTargets(uintptr_t) {
  if (ScreenEffectService* s = ScreenEffectServiceInstance.load()) CreateScreenEffectTargets(s);
}

// Switches the thread to the last heap while it allocates; both ways out put the caller's heap
// back. All four sets have colour surfaces at tile 0, so they share EDRAM: whatever is drawn in
// one set must be resolved to its textures before another set is drawn to.
void CreateScreenEffectTargets(ScreenEffectService* s) {
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  Renderer* r = ScreenRenderer();
  d3d::Device* d = GetGraphicsDevice(r);
  if (d == nullptr) {
    SetThreadHeap(saved);
    return;
  }
  const int32_t W = int32_t(r->targetWidth), H = int32_t(r->targetHeight);
  // Rounded down to a multiple of 8 so that the half, quarter and eighth sizes are all exact. A
  // width of 1366 becomes 1360, giving 680, 340 and 170.
  s->targetWidth = (W / 8) * 8;
  s->targetHeight = (H / 8) * 8;
  const uint32_t hw = uint32_t(s->targetWidth / 2), hh = uint32_t(s->targetHeight / 2);
  const uint32_t ew = uint32_t(s->targetWidth / 8), eh = uint32_t(s->targetHeight / 8);
  const uint32_t qw = uint32_t(s->targetWidth / 4), qh = uint32_t(s->targetHeight / 4);
  // Set A (half).
  s->halfColourTexture = NewTexture(d, hw, hh, kFormatArgb8);
  s->halfDepthTexture = NewTexture(d, hw, hh, kFormatD24S8);
  s->halfColourSurface = NewSurface(d, hw, hh, kFormatArgb8, 0);
  s->halfDepthSurface = NewSurface(d, hw, hh, kFormatD24S8, EdramTiles(hw, hh));
  ClearSet(&s->halfColourSurface,
           {{s->halfColourTexture, kColourResolve}, {s->halfDepthTexture, kDepthResolve}});
  // Set B (eighth).
  for (auto& t : s->eighthColourTextures) t = NewTexture(d, ew, eh, kFormatArgb8);
  for (auto& t : s->eighthDepthTextures) t = NewTexture(d, ew, eh, kFormatD24S8);
  s->eighthColourSurface = NewSurface(d, ew, eh, kFormatArgb8, 0);
  s->eighthDepthSurface = NewSurface(d, ew, eh, kFormatD24S8, EdramTiles(ew, eh));
  EmitSetRenderTarget(tScratch, 0, &s->eighthColourSurface);
  EmitClear(tScratch, 0, nullptr, kClearCopy, 0, kEffectParamA, 0);
  // One clear serves all eight pairs: the surface is cleared once and copied out repeatedly, so no
  // texture is sampled with undefined contents.
  for (uint32_t i = 0; i < 8; ++i) {
    ResolveInto(kColourResolve, s->eighthColourTextures[i], kEffectCopyDepth);
    ResolveInto(kDepthResolve, s->eighthDepthTextures[i], kEffectCopyDepth);
  }
  EmitRestoreDefaultTargets(tScratch);
  r->targetRedirect = 0;
  // Set C (half, the composites).
  for (uint32_t i = 0; i < 2; ++i) {
    s->fighterColourTextures[i] = NewTexture(d, hw, hh, kFormatArgb8);
    s->fighterDepthTextures[i] = NewTexture(d, hw, hh, kFormatD24S8);
  }
  s->compositeColourSurface = NewSurface(d, hw, hh, kFormatArgb8, 0);
  s->compositeDepthSurface = NewSurface(d, hw, hh, kFormatD24S8, EdramTiles(hw, hh));
  ClearSet(&s->compositeColourSurface, {{s->fighterColourTextures[0], kColourResolve},
                                        {s->fighterDepthTextures[0], kDepthResolve},
                                        {s->fighterColourTextures[1], kColourResolve},
                                        {s->fighterDepthTextures[1], kDepthResolve}});
  // Set D (quarter, colour only).
  for (auto& t : s->quarterColourTextures) t = NewTexture(d, qw, qh, kFormatArgb8);
  s->quarterColourSurface = NewSurface(d, qw, qh, kFormatArgb8, 0);
  ClearSet(&s->quarterColourSurface,
           {{s->quarterColourTextures[0], kColourResolve}, {s->quarterColourTextures[1], kColourResolve}});
  if (ShaderLibrary* library = gShaderLibrary.load()) QuadDeclaration(&s->shaderHandles[2], library);
  // The drawing uses every slot without a test: ready only when all exist.
  bool all = s->halfColourTexture && s->halfDepthTexture && s->halfColourSurface && s->halfDepthSurface &&
             s->eighthColourSurface && s->eighthDepthSurface && s->compositeColourSurface &&
             s->compositeDepthSurface && s->quarterColourSurface;
  for (uint32_t i = 0; i < 8; ++i) all = all && s->eighthColourTextures[i] && s->eighthDepthTextures[i];
  for (uint32_t i = 0; i < 2; ++i)
    all = all && s->fighterColourTextures[i] && s->fighterDepthTextures[i] && s->quarterColourTextures[i];
  if (all) {
    // Stored last, after every pointer is in place, because the job and frame runs take a nonzero
    // ready as leave to use the targets untested.
    s->ready = 1;
  } else {
    EngineLog().error("fighter effects: a target could not be created; the effects stay off");
  }
  SetThreadHeap(saved);
}

// Ready drops first so that later runs stop using the targets. The resources then go through the
// deferred queue instead of being released at once, since records already emitted may still name
// them; textures go to one list and surfaces to the other.
void ReleaseScreenEffectTargets(ScreenEffectService* s) {
  s->ready = 0;
  DeferredReleaseQueue* q = gDeferredReleaseQueue;
  if (q == nullptr) return;
  LockedAppendA(q, s->halfColourTexture);
  LockedAppendA(q, s->halfDepthTexture);
  LockedAppendB(q, s->halfColourSurface);
  LockedAppendB(q, s->halfDepthSurface);
  for (auto* t : s->eighthColourTextures) LockedAppendA(q, t);
  for (auto* t : s->eighthDepthTextures) LockedAppendA(q, t);
  LockedAppendB(q, s->eighthColourSurface);
  LockedAppendB(q, s->eighthDepthSurface);
  for (uint32_t i = 0; i < 2; ++i) {
    LockedAppendA(q, s->fighterColourTextures[i]);
    LockedAppendA(q, s->fighterDepthTextures[i]);
  }
  LockedAppendB(q, s->compositeColourSurface);
  LockedAppendB(q, s->compositeDepthSurface);
  for (auto* t : s->quarterColourTextures) LockedAppendA(q, t);
  LockedAppendB(q, s->quarterColourSurface);
}

// Draws one quad over a width x height target in pixel coordinates, which is why the viewport
// transform is off around it and on again after. Texture coordinates run from 0 to 1. The value
// feeds both depth words: callers pass 1 where depth is resolved afterwards and 0 for the
// quarter-size copy, which keeps colour only.
void DrawEffectQuad(ScreenEffectService* s, uint32_t width, uint32_t height, uint32_t value) {
  RenderInterface* ri = gRenderInterface;
  if (ri == nullptr) return;
  ScopedDepthState depth(value, value, DepthWordOrder::kEnableFirst);
  SetViewportEnable(ri, 0);
  const float W = float(width), H = float(height);
  const float v[4][6] = {{kQuadOrigin, kQuadOrigin, 1.0f, 1.0f, 0.0f, 0.0f},
                         {W - kBlend, kQuadOrigin, 1.0f, 1.0f, 1.0f, 0.0f},
                         {W - kBlend, H - kBlend, 1.0f, 1.0f, 1.0f, 1.0f},
                         {kQuadOrigin, H - kBlend, 1.0f, 1.0f, 0.0f, 1.0f}};
  EmitSetVertexDeclaration(tScratch, &s->shaderHandles[2]);
  EmitDrawInlineVertices(tScratch, kQuadPrimitive, 4, kQuadStride, v);
  SetViewportEnable(ri, 1);
}

// Without a port nothing is drawn, but the caller still resolves the cleared target, so the later
// steps work on an empty image.
void DrawFighterForEffect(ScreenEffectService*, uint32_t fighter) {
  if (gRenderInterface == nullptr) return;
  ScopedDepthState depth(1, 1, DepthWordOrder::kEnableFirst);
  if (fighter <= 1 && gScreenEffectPorts.drawFighter != nullptr) gScreenEffectPorts.drawFighter(fighter);
}

// Expects the eighth surfaces bound and the fighter's image already resolved into the half
// textures; leaves the glare in eighth texture 0. Slots 1 and 2 alternate as intermediate passes
// and slots 3 to 7 keep one finished line each, so five lines fill the eight. The colour table and
// saved definition are shared by all callers, so two threads must not run this at once.
void BuildStarGlare(ScreenEffectService* s, uint32_t srcWidth, uint32_t srcHeight) {
  if (!gSavedGlareGuard) {
    gSavedGlareGuard = true;
    gSavedGlareDefinition = s->glareDefinition;
  }
  s->glareDefinition = gSavedGlareDefinition;
  const NamedSpacedSet& g = s->glareDefinition;
  // A definition outside its ranges is clamped: at most five lines of at
  // most three passes (one at least); no lines, no glare.
  const uint32_t lines = std::min<uint32_t>(GlareStarLineCount(g), kStarLineLimit);
  if (lines == 0) return;
  const double a = std::atan(kAttenuationBase);
  const float srcW = float(srcWidth), srcH = float(srcHeight);
  Vector4 weights[kSamples] = {}, offsets[kSamples] = {};
  const Vector4 white{kWhiteLevel, kWhiteLevel, kWhiteLevel, 0.0f};
  // Row p - 1 holds the sample colours shifted towards white by p times the ratio step, then
  // scaled about white by kBlend. There are three rows, one for each pass a line may have, so
  // raising the pass limit means enlarging the table.
  for (uint32_t p = 1; p <= 3; ++p) {
    const float ratio = float(p) * kRatioStep;
    for (uint32_t k = 0; k < kSamples; ++k) {
      const Vector4& c = GlareColours(g)[k];
      Vector4& out = gStarColourTable[p - 1][k];
      for (int i = 0; i < 3; ++i) {
        const float t = c[i] + ratio * (white[i] - c[i]);
        out[i] = white[i] + kBlend * (t - white[i]);
      }
      out.w = white.w;
    }
  }
  EmitBeginPassByName(tScratch, &s->shaderHandles[0],
                      GlareAltProgram(g) != 0 ? kStarProgramNameA : kStarProgramNameB, 0, 1);
  uint32_t totalPasses = 0;
  // Uses the same clamp as the drawing loop below; the two must agree, because the total decides
  // where the results are stored.
  for (uint32_t k = 0; k < lines; ++k)
    totalPasses += uint32_t(std::clamp(GlareStarLine(g, k).passes, 1, kStarPassLimit));
  ScopedRenderState s3 = SaveSampler(3);
  ScopedRenderState s4 = SaveSampler(4);
  SetSampler(3, 2, 1);
  SetSampler(4, 2, 1);
  // Dividing by the source's width plus height ties the fall-off to the image size.
  const float baseAttenuationScale =
      float(float(a + double(kAttenuationOffset)) * kAttenuationScale) / (srcW + srcH) * kAttenuationFactor;
  const float invW = 1.0f / srcW, invH = 1.0f / srcH;
  for (uint32_t k = 0; k < lines; ++k) {
    const StarLine L = GlareStarLine(g, k);
    const int32_t passes = std::clamp(L.passes, 1, kStarPassLimit);
    const float angle = L.inclination + GlareInclination(g);
    // The division by width and height turns a length in texels into texture coordinates. A sample
    // length of 2 at an angle with sine 1 on a 160-wide source steps 2 / 160 = 0.0125 in u, so
    // sample 7 lies 0.0875 away.
    float stepU = L.sampleLength * (float(std::sin(double(angle))) * invW);
    float stepV = L.sampleLength * (float(std::cos(double(angle))) * invH);
    float attenuationScale = baseAttenuationScale;
    d3d::Texture* srcColour = s->halfColourTexture;
    d3d::Texture* srcDepth = s->halfDepthTexture;
    uint32_t ping = 1;
    for (int32_t p = 0; p < passes; ++p) {
      // Rows are taken backwards: with three passes, the first uses row 2 and the last row 0.
      const int32_t row = passes - 1 - p;
      const float level = float(p + 1);
      for (uint32_t i = 0; i < kSamples; ++i) {
        const float sf = float(i);
        // Sample 0 has exponent 0 and so a factor of 1. The level makes later passes count for
        // more: the third has three times the first's factor.
        const float lum = float(std::pow(double(L.attenuation), double(sf * attenuationScale)));
        const Vector4& c = gStarColourTable[row][i];
        Vector4& w = weights[i];
        w = Vector4{kBlend * (level * (lum * c.x)), kBlend * (level * (lum * c.y)),
                    kBlend * (level * (lum * c.z)), c.w};
        if (GlareAltProgram(g) != 0) {
          w.x *= kBlend;
          w.y *= kBlend;
          w.z *= kBlend;
        }
        offsets[i].x = sf * stepU;
        offsets[i].y = sf * stepV;
        // Written as a negated comparison so that a NaN offset is caught too. The sample keeps its
        // place in the array, but is moved to the centre and its colour weight is zeroed.
        if (!(std::fabs(offsets[i].x) < kOffsetLimit) || !(std::fabs(offsets[i].y) < kOffsetLimit)) {
          offsets[i].x = offsets[i].y = 0.0f;
          w.x *= 0.0f;
          w.y *= 0.0f;
          w.z *= 0.0f;
        }
      }
      ClearTargets(1.0f);
      Bind(srcColour, 3);
      Bind(srcDepth, 4);
      Constants(0, offsets, kSamples);
      Constants(16, weights, kSamples);
      DrawEffectQuad(s, srcWidth, srcHeight, 1);
      // With three passes, line k = 1 reads the half image and writes slot 1, reads 1 and writes
      // 2, then reads 2 and writes 3 + 1 = 4. A single pass in total goes straight to slot 0,
      // where the composite looks.
      const uint32_t slot = totalPasses == 1 ? 0 : (p == passes - 1 ? 3 + k : ping);
      ResolveInto(kColourResolve, s->eighthColourTextures[slot], 1.0f);
      ResolveInto(kDepthResolve, s->eighthDepthTextures[slot], 1.0f);
      srcColour = s->eighthColourTextures[ping];
      srcDepth = s->eighthDepthTextures[ping];
      ping = ping == 1 ? 2 : 1;
      // Each pass samples the previous pass's output, so widening the step lengthens the streak
      // without more samples per pass.
      stepU *= kPassGrowth;
      stepV *= kPassGrowth;
      attenuationScale *= kPassGrowth;
    }
  }
  s4.Restore();
  s3.Restore();
  EmitEndPass(tScratch, &s->shaderHandles[0]);
  // One pass in total means one line, already in slot 0, so there is nothing to merge.
  if (totalPasses == 1) return;
  // Averages the finished lines into slot 0. The line count picks the program's variant, starting
  // at 0 for one line; line j's colour is on sampler j and its depth on j + 8. Four lines weigh
  // 0.25 each, so adding lines does not by itself brighten the glare.
  EmitBeginPassByName(tScratch, &s->shaderHandles[1], kMergeProgramName, lines - 1, 1);
  for (uint32_t j = 0; j < lines; ++j) {
    SetSampler(j, 2, 2);
    Bind(s->eighthColourTextures[3 + j], j);
    SetSampler(j + 8, 2, 2);
    Bind(s->eighthDepthTextures[3 + j], j + 8);
    const float share = 1.0f / float(lines);
    weights[j] = Vector4{share, share, share, share};
  }
  Constants(16, weights, kSamples);
  DrawEffectQuad(s, srcWidth, srcHeight, 1);
  EmitEndPass(tScratch, &s->shaderHandles[1]);
  ResolveInto(kColourResolve, s->eighthColourTextures[0], 1.0f);
  ResolveInto(kDepthResolve, s->eighthDepthTextures[0], 1.0f);
}

// Leaves before touching any state if the effects are off or not ready, so thread word D is set to
// 1 only on the path that sets it back to 0.
void RunFighterEffects(ScreenEffectService* s) {
  Renderer* r = ScreenRenderer();
  RenderInterface* ri = gRenderInterface;
  if (s->params.effectOn == 0 || s->ready.load() == 0 || r == nullptr || ri == nullptr) return;
  SetThreadRenderWordD(r, 1);
  ScopedRenderState blending(RenderWord::kAlphaTestEnable, RenderWord::kAlphaBlendEnable,
                             RenderWord::kBlendMode);
  SetAlphaTestEnable(ri, 0);
  SetAlphaBlendEnable(ri, 0);
  SetBlendMode(ri, 0);
  const uint32_t ew = uint32_t(s->targetWidth / 8), eh = uint32_t(s->targetHeight / 8);
  for (uint32_t i = 0; i < 2; ++i) {
    // In this mode runs alternate: parity 0 draws fighter 0 and parity 1 draws fighter 1. The
    // fighter left out keeps the textures of its last run, which RunFrame goes on publishing.
    if (s->params.onePerRun != 0 && i != s->runParity) continue;
    // One copy serves the whole iteration, so the variant number and the texture bindings are
    // chosen from the same switches.
    const EffectRecord R0 = s->params.records[i];
    BindColourDepth(&s->halfColourSurface, &s->halfDepthSurface);
    ClearTargets(1.0f);
    Constants(238, R0.drawConstantA, 1);
    Constants(239, R0.drawConstantB, 1);
    DrawFighterForEffect(s, i);
    // Must come before the eighth set is cleared and drawn, since both sets' surfaces start at the
    // same tiles.
    ResolveInto(kColourResolve, s->halfColourTexture, 0.0f);
    ResolveInto(kDepthResolve, s->halfDepthTexture, 0.0f);
    BindColourDepth(&s->eighthColourSurface, &s->eighthDepthSurface);
    if (R0.glareEnabled != 0) BuildStarGlare(s, ew, eh);
    BindColourDepth(&s->compositeColourSurface, &s->compositeDepthSurface);
    ClearTargets(1.0f);
    // One bit per input: afterimage 1, glare 2, extra source 4. The defaults, with afterimage and
    // glare on, give 1 + 2 = 3.
    const uint32_t variant = (R0.afterimageEnabled != 0 ? 1 : 0) + (R0.glareEnabled != 0 ? 2 : 0) +
                             (s->params.extraSourceEnabled != 0 ? 4 : 0);
    EmitBeginPassByName(tScratch, &s->shaderHandles[0], kCompositeProgramName, variant, 1);
    ScopedRenderState s3 = SaveSampler(3);
    ScopedRenderState s4 = SaveSampler(4);
    SetSampler(3, 2, 2);
    SetSampler(4, 2, 1);
    Bind(s->halfColourTexture, 3);
    Bind(s->halfDepthTexture, 4);
    if (R0.afterimageEnabled != 0) {
      ScopedRenderState s10 = SaveSampler(10);
      SetSampler(10, 2, 2);
      // Still holds this fighter's composite from an earlier run; it is overwritten only at the
      // end of the iteration, so the reduction must stay after the composite.
      Bind(s->quarterColourTextures[i], 10);
      float vector[4] = {R0.afterimageFactor, 0.0f, 0.0f, 0.0f};
      std::memcpy(&vector[1], &R0.reserved, 4);
      Constants(33, vector, 1);
      s10.Restore();
    }
    if (R0.glareEnabled != 0) {
      ScopedRenderState s5 = SaveSampler(5);
      ScopedRenderState s6 = SaveSampler(6);
      SetSampler(5, 2, 2);
      SetSampler(6, 2, 1);
      Bind(s->eighthColourTextures[0], 5);
      Bind(s->eighthDepthTextures[0], 6);
      s6.Restore();
      s5.Restore();
    }
    if (s->params.extraSourceEnabled != 0) {
      ScopedRenderState s8 = SaveSampler(8);
      SetSampler(8, 2, 2);
      Bind(s->halfColourTexture, 8);
      s8.Restore();
    }
    DrawEffectQuad(s, uint32_t(s->targetWidth / 2), uint32_t(s->targetHeight / 2), 1);
    s4.Restore();
    s3.Restore();
    EmitEndPass(tScratch, &s->shaderHandles[0]);
    ResolveInto(kColourResolve, s->fighterColourTextures[i], 0.0f);
    ResolveInto(kDepthResolve, s->fighterDepthTextures[i], 0.0f);
    // Only the colour target changes here; the composite's depth surface stays bound, and the quad
    // below passes 0 for its depth words.
    EmitSetRenderTarget(tScratch, 0, &s->quarterColourSurface);
    if (R0.afterimageEnabled != 0) {
      EmitBeginPassByName(tScratch, &s->shaderHandles[0], kQuarterProgramName, 0, 1);
      ScopedRenderState s0 = SaveSampler(0);
      SetSampler(0, 2, 2);
      Bind(s->fighterColourTextures[i], 0);
      DrawEffectQuad(s, uint32_t(s->targetWidth / 4), uint32_t(s->targetHeight / 4), 0);
      s0.Restore();
      EmitEndPass(tScratch, &s->shaderHandles[0]);
      // The reduced copy already contains the earlier afterimage blended into the composite, so a
      // trail carries over from run to run.
      ResolveInto(kColourResolve, s->quarterColourTextures[i], 0.0f);
    }
  }
  blending.Restore();
  // The last target bound above is an off-screen one, so the back buffer has to be bound again for
  // whatever this thread draws next.
  EmitBackBufferTargets(r);
  SetThreadRenderWordD(r, 0);
  // Flips on every completed run, even when both fighters are drawn; a run that returned early
  // leaves it alone.
  s->runParity ^= 1;
}
