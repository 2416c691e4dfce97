/*
 * Keeps a set of offscreen pictures and records the commands that draw them. ReserveTargets sizes
 * four parallel arrays, SetTargetSource fills an entry and makes its resources, and Run then walks
 * the entries, drawing and resolving one after another. Run changes the thread's render state and
 * the bound targets as it goes, so it saves them first and puts them back at the end. An entry
 * counts as empty while its source is null, which the create, release and draw steps all test.
 */
#include "match/arena/stage/part_registry.h"

#include <atomic>
#include <cstring>

#include "engine/boot/boot_data.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "match/arena/arena_data.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/services/services_data.h"
#include "sdk/d3d/d3d_device.h"

OffscreenTargetSet* gPartRegistry = nullptr;

namespace {

constexpr uint32_t kClearAll = 0x3F;
// Shared by all entries and frames, so the warning in Run appears once, not every frame.
std::atomic<bool> gMissingTargetsLogged{false};

template <typename T>
T** NewArray(uint32_t count) {
  // At least one word is allocated, so a null array means failure to ReserveTargets even for a
  // count of 0.
  const uint32_t words = count == 0 ? 1 : count;
  auto* array = static_cast<T**>(AllocHeapBlock(words * uint32_t(sizeof(T*)), kAllocArray));
  if (array != nullptr) std::memset(array, 0, words * sizeof(T*));
  return array;
}

template <typename T>
void FreeArray(T**& array) {
  if (array != nullptr) HeapFree(array, kAllocArray);
  array = nullptr;
}

// Frees the arrays alone; resources still held in them must have been released before, as
// ReleaseAllTargets does.
void FreeArrays(OffscreenTargetSet* s) {
  FreeArray(s->source);
  FreeArray(s->texture);
  FreeArray(s->colourTarget);
  FreeArray(s->depthTarget);
  s->entryCount = 0;
}

// Testing the source array is enough, because ReserveTargets keeps either all four arrays or none.
bool ValidEntry(const OffscreenTargetSet* s, int32_t k) {
  return s != nullptr && s->source != nullptr && k >= 0 && k < s->entryCount;
}

void SetWordA(uint32_t value) { SetThreadViewWordA(gRenderViewState.load(), value); }

}  // namespace

// Made switched off like the stage it belongs to (it may be made on a loader
// thread while frames run).
OffscreenTargetSet::OffscreenTargetSet() : JobHandler(kPartRegistryJobGroup, 1, 0) {}

OffscreenTargetSet::~OffscreenTargetSet() { ReleaseAllTargets(this); }

void CreateStagePartRegistry() { gPartRegistry = NewHeapObject<OffscreenTargetSet>(); }

void ReserveTargets(OffscreenTargetSet* s, uint32_t count) {
  if (s == nullptr) return;
  ReleaseAllTargets(s);
  if (count > kPartRegistrySizeLimit) {
    EngineLog().warn("offscreen targets: {} entries refused", count);
    return;
  }
  s->source = NewArray<OffscreenSource>(count);
  s->texture = NewArray<d3d::Texture>(count);
  s->colourTarget = NewArray<d3d::Surface>(count);
  s->depthTarget = NewArray<d3d::Surface>(count);
  // One missing array gives up the others too, which keeps the arrays all present or all absent.
  if (s->source == nullptr || s->texture == nullptr || s->colourTarget == nullptr ||
      s->depthTarget == nullptr) {
    EngineLog().error("offscreen targets: the arrays for {} entries cannot be had", count);
    FreeArrays(s);
    return;
  }
  s->entryCount = int32_t(count);
}

// The source's width and height must be set by now, as CreateTargets reads them at once. The set
// stores the pointer and does not own the source.
void SetTargetSource(OffscreenTargetSet* s, int32_t k, OffscreenSource* source) {
  if (!ValidEntry(s, k)) return;
  s->source[k] = source;
  CreateTargets(s, k);
}

// Rounds the size up to whole tiles of 80 x 16 pixels at 4 bytes, 5120 bytes each. A 100 x 100
// picture becomes 160 x 112, which is 71680 bytes or 14 tiles, so depth starts at tile 14. The
// 64-bit steps keep the rounding and the product from wrapping at 32 bits.
uint32_t OffscreenDepthBaseTile(uint32_t width, uint32_t height) {
  const uint64_t w = (uint64_t(width) + 79) / 80 * 80;
  const uint64_t h = (uint64_t(height) + 15) / 16 * 16;
  return uint32_t(w * h * 4 / 5120);
}

void CreateTargets(OffscreenTargetSet* s, int32_t k) {
  if (!ValidEntry(s, k) || s->source[k] == nullptr) return;
  const uint32_t w = s->source[k]->width;
  const uint32_t h = s->source[k]->height;
  Renderer* r = gRenderer.load();
  if (r == nullptr) return;
  const bool owned = OwnsGraphicsDevice(r);
  // The device is taken and given back here only if the caller does not already hold it; a
  // caller's hold is left in place.
  if (!owned) AcquireGraphicsDevice(r);
  if (d3d::Device* d = GetGraphicsDevice(r)) {
    s->texture[k] = d->CreateTexture(w, h, 1, 0, kFormatArgb8, 0, 0, 0);
    d3d::SurfaceParameters colour{};
    colour.baseTile = 0;
    s->colourTarget[k] = d->CreateSurface(w, h, kFormatArgb8, 0, &colour);
    d3d::SurfaceParameters depth{};
    depth.baseTile = OffscreenDepthBaseTile(w, h);
    s->depthTarget[k] = d->CreateSurface(w, h, kFormatD24S8, 0, &depth);
  }
  if (!owned) ReleaseGraphicsDevice(r);
  if (s->texture[k] == nullptr || s->colourTarget[k] == nullptr || s->depthTarget[k] == nullptr) {
    EngineLog().error("offscreen targets: entry {} ({} x {}) lacks a resource and is not drawn", k, w, h);
  }
}

void ReleaseTargets(OffscreenTargetSet* s, int32_t k) {
  if (!ValidEntry(s, k) || s->source[k] == nullptr) return;
  alignas(16) uint8_t scratch[64];
  EmitReleaseResources(scratch, s->texture[k], s->colourTarget[k], s->depthTarget[k]);
  // Clearing the source makes a second release of the same entry do nothing. The source object
  // itself is not freed.
  s->source[k] = nullptr;
  s->texture[k] = nullptr;
  s->colourTarget[k] = nullptr;
  s->depthTarget[k] = nullptr;
}

void ReleaseAllTargets(OffscreenTargetSet* s) {
  if (s == nullptr) return;
  if (s->source != nullptr) {
    for (int32_t k = 0; k < s->entryCount; ++k) ReleaseTargets(s, k);
  }
  FreeArrays(s);
}

void BuildSourceStateBlock(OffscreenTargetSet* s, int32_t k, const LightParamBlock* parameters) {
  if (!ValidEntry(s, k) || s->source[k] == nullptr) return;
  CopyMaterialParams(&s->source[k]->stateBlock, parameters);
}

void OffscreenTargetSet::Run() {
  if (source == nullptr) return;
  Renderer* r = gRenderer.load();
  RenderViewState* state = gRenderViewState.load();
  alignas(16) uint8_t scratch[96];
  ViewCamera* camera = GetThreadRenderWordA(r);
  // The fetched targets go into members, not locals, because the replay writes them later, when
  // this call may have returned.
  EmitGetRenderTarget(scratch, 0, &savedColourTarget);
  EmitGetDepthStencil(scratch, &savedDepthTarget);
  // A full copy, since the entries below apply state blocks of their own. Without a thread record
  // the default block is what gets applied at the end.
  LightParamBlock snapshot;
  if (ThreadViewRecord* record = ThreadRenderStateA(state)) snapshot = record->blockA;
  const uint32_t wordC = GetThreadRenderWordC(r);
  SetThreadRenderWordC(r, 0);

  for (int32_t k = 0; k < entryCount; ++k) {
    // An entry whose first drawable is null is skipped whole; a null further along is just passed
    // over.
    OffscreenSource* src = source[k];
    if (src == nullptr || src->drawableCount <= 0 || src->drawables == nullptr ||
        src->drawables[0] == nullptr)
      continue;
    if (texture[k] == nullptr || colourTarget[k] == nullptr || depthTarget[k] == nullptr) {
      if (!gMissingTargetsLogged.exchange(true)) {
        EngineLog().warn("offscreen targets: entry {} without its resources is skipped", k);
      }
      continue;
    }
    ThreadRenderStateB(state, &src->stateBlock);
    SetThreadMatrixBlock(r, src->view);
    EmitSetRenderTarget(scratch, 0, &colourTarget[k]);
    EmitSetDepthStencil(scratch, &depthTarget[k]);
    EmitClear(scratch, 0, nullptr, kClearAll, 0, boot_data::kUnitHigh, 0);
    bool drawnRenderer = false;
    if (GetRendererArrayEntry(&src->rendererHandle) != nullptr) {
      EmitCallObject(scratch, &src->rendererHandle, 0);
      // Word A is set once here, so after a renderer object the first drawable runs with 1 and the
      // later ones with 0. Without one it is set again before each draw, so each runs with 1.
      SetWordA(1);
      drawnRenderer = true;
    }
    for (int32_t j = 0; j < src->drawableCount; ++j) {
      if (OffscreenDrawable* drawable = src->drawables[j]) {
        if (!drawnRenderer) {
          SetWordA(1);
          drawable->DrawOffscreen();
        } else {
          drawable->DrawOffscreenAfterRenderer();
        }
      }
      SetWordA(0);
    }
    // The resolve must come before the next entry's clear: every colour target starts at tile 0 of
    // embedded memory, so the next picture overwrites this one.
    EmitResolve(scratch, 0, nullptr, texture[k], nullptr, 0, 0, nullptr, boot_data::kUnitLow, 0, nullptr);
  }

  // The earlier targets are bound again before the references taken by the fetches are dropped.
  EmitSetRenderTarget(scratch, 0, &savedColourTarget);
  EmitSetDepthStencil(scratch, &savedDepthTarget);
  // The fetches' references go back in this replay; the words are not
  // tested here, as they show only an earlier replay, which may still run.
  EmitReleaseResourceAt(scratch, &savedColourTarget);
  EmitReleaseResourceAt(scratch, &savedDepthTarget);
  ThreadRenderStateB(state, &snapshot);
  // Word A was not saved like word C; it is left at 1.
  SetWordA(1);
  MultiplyThreadMatrix(r, camera);
  SetThreadRenderWordC(r, wordC);
}

void DestroyStagePartRegistry() { DeleteHeapObjectAndClear(gPartRegistry); }
