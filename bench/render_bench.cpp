// Render command stream figures: records written per second into a command
// buffer, and records replayed per second through the recording device with
// an empty trace sink, for a mix of state, constant and draw records; and
// render context calls per second through the render interface, with an
// unchanged value (the change filter drops the call) and a changed one (the
// call records a render-state record); and view quads per frame: 2,000
// shader materials through the corner steps and the quad body.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_render_world.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/commands/render_commands.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/views/material.h"
#include "render/views/view_corners.h"
#include "render/views/view_quad.h"
#include "render/views/views_data.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3d/trace.h"

namespace {

constexpr size_t kHeapBytes = size_t(512) << 20;
// One frame block: 8 MiB of records.
constexpr uint32_t kFrameBlockUnits = (8u << 20) / 16;
// Records of one mix: four state records, two constant uploads (one of four
// registers, one of one), a sampler state, a stream, a texture and a draw.
constexpr int kRecordsPerMix = 10;

alignas(16) uint8_t gScratch[128];

// The heaps' sizes.
constexpr uint32_t kHeapSizes[] = {16384, 1024, 65536, kHeapSizeListEnd};

struct World : bench_support::RenderWorld {
  World() : RenderWorld({kHeapBytes, kHeapSizes, 48}, 40, kFrameBlockUnits) {
    ResetCommandBuffers(rt);
    device = renderer->device;
    vb = device->CreateVertexBuffer(4096, 0, 0);
    texture = device->CreateTexture(256, 256, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  }

  void WriteMix(uint32_t i) {
    EmitSetRenderState(gScratch, d3d::rs::kCullMode, i & 3);
    EmitSetRenderState(gScratch, d3d::rs::kZEnable, 1);
    EmitSetRenderState(gScratch, d3d::rs::kAlphaBlendEnable, i & 1);
    EmitSetRenderState(gScratch, d3d::rs::kZWriteEnable, 1);
    EmitPixelFloatConstants(gScratch, 8, constants, 4);
    EmitVertexFloatConstants(gScratch, 0, constants, 1);
    EmitSetSamplerState(gScratch, 0, d3d::ss::kMinFilter, 2);
    EmitSetStreamSource(gScratch, 0, vb, 0, 32);
    EmitSetTexture(gScratch, texture, 0);
    EmitDrawIndexed(gScratch, d3d::kPrimitiveTriangleList, 0, 0, 64);
  }

  // Lays the buffers out afresh (what the frame boundary does).
  void NewFrame() {
    ResetCommandBuffers(rt);
    ResetCommandBuffers(rt);
  }

  d3d::Device* device = nullptr;
  d3d::VertexBuffer* vb = nullptr;
  d3d::Texture* texture = nullptr;
  float constants[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};

World& TheWorld() {
  static World world;
  return world;
}

// Mixes that fit one frame block (a mix takes 26 units).
constexpr uint32_t kMixesPerFrame = kFrameBlockUnits / 28;

void BM_WriteRecords(benchmark::State& state) {
  World& w = TheWorld();
  w.NewFrame();
  uint32_t mixes = 0;
  for (auto _ : state) {
    w.WriteMix(mixes);
    if (++mixes == kMixesPerFrame) {
      state.PauseTiming();
      w.NewFrame();
      mixes = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecordsPerMix);
  benchmark::DoNotOptimize(w.rt->droppedTotal.load());
}
BENCHMARK(BM_WriteRecords);

void BM_ReplayRecords(benchmark::State& state) {
  World& w = TheWorld();
  w.NewFrame();
  for (uint32_t i = 0; i < kMixesPerFrame; ++i) w.WriteMix(i);
  // The recorded frame becomes the one the replay reads.
  AdvanceRenderFrame(w.rt);
  ResetCommandBuffers(w.rt);
  for (auto _ : state) ReplayCommandBuffers(w.rt);
  state.SetItemsProcessed(state.iterations() * int64_t(kMixesPerFrame) * kRecordsPerMix);
  if (w.rt->droppedTotal.load() != 0) state.SkipWithError("records were dropped");
}
BENCHMARK(BM_ReplayRecords)->Unit(benchmark::kMillisecond);

// An unchanged value: one fetch of the thread's context, one call, one
// compare. Operation 3 has no lock word; operation 2 reads the thread's
// lock word first.
void BM_ContextCallUnchanged(benchmark::State& state) {
  World& w = TheWorld();
  RenderInterface* ri = gRenderInterface;
  w.NewFrame();
  SetAlphaTestEnable(ri, 1);  // the value the loop keeps setting
  for (auto _ : state) SetAlphaTestEnable(ri, 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContextCallUnchanged);

void BM_ContextCallUnchangedWithLockWord(benchmark::State& state) {
  World& w = TheWorld();
  RenderInterface* ri = gRenderInterface;
  w.NewFrame();
  SetAlphaBlendEnable(ri, 1);
  for (auto _ : state) SetAlphaBlendEnable(ri, 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContextCallUnchangedWithLockWord);

// A changed value every call: each records one type-3 record.
void BM_ContextCallChanged(benchmark::State& state) {
  World& w = TheWorld();
  RenderInterface* ri = gRenderInterface;
  // Records of two units each that fit one frame block.
  constexpr uint32_t kCallsPerFrame = kFrameBlockUnits / 2 - 16;
  w.NewFrame();
  uint32_t calls = 0;
  for (auto _ : state) {
    SetAlphaTestEnable(ri, calls & 1);
    if (++calls == kCallsPerFrame) {
      state.PauseTiming();
      w.NewFrame();
      calls = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (w.rt->droppedTotal.load() != 0) state.SkipWithError("records were dropped");
}
BENCHMARK(BM_ContextCallChanged);

void BM_ContextWordRead(benchmark::State& state) {
  TheWorld();
  RenderInterface* ri = gRenderInterface;
  for (auto _ : state) benchmark::DoNotOptimize(DepthWrite(ri));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContextWordRead);

// View quads: a frame of 2,000 shader materials, each placed, its corners
// built and transformed and its quad recorded (eight records, one of them
// four vertices). One iteration is one frame.
constexpr int kViewQuadsPerFrame = 2000;

struct ViewWorld {
  ViewWorld() {
    World& w = TheWorld();
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 16);
    ResetShaderLibraryEffects(library, 1);
    auto* effect = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
    std::memset(effect, 0, sizeof *effect);
    std::strcpy(effect->name, "viewquad");  // kMaterialBindingNameA, lower-cased
    RegisterGameEffect(&library->effectRefs[0], effect);
    AcquireGraphicsDevice(w.renderer);
    CreateMaterialShaders();
    for (int i = 0; i < kViewQuadsPerFrame; ++i) {
      views.push_back(std::make_unique<ShaderMaterial>());
      ShaderMaterial& v = *views.back();
      v.size = Vector4{32.0f + float(i % 7), 16.0f + float(i % 5), 1.0f, 1.0f};
      v.colour[3] = 128 + i % 100;
      PlaceViewLeftAligned(&v, Vector4{float(i % 1280), float(i % 720), float(i % 64), 1.0f});
    }
  }
  ShaderLibrary* library = nullptr;
  std::vector<std::unique_ptr<ShaderMaterial>> views;
};

void BM_ViewQuadsPerFrame(benchmark::State& state) {
  World& w = TheWorld();
  static ViewWorld views;
  const ShaderMaterial& first = *views.views.front();
  if (first.namedBinding.object == nullptr || first.shaderBinding.object == nullptr)
    state.SkipWithError("the materials are not bound: no quad would be recorded");
  for (auto _ : state) {
    state.PauseTiming();
    w.NewFrame();
    state.ResumeTiming();
    for (auto& view : views.views) {
      Vector4 corners[4];
      ComputeViewCorners(view.get(), corners);
      EmitViewQuad(view.get(), corners, view->colour);
    }
  }
  state.SetItemsProcessed(state.iterations() * kViewQuadsPerFrame);
  if (w.rt->droppedTotal.load() != 0) state.SkipWithError("records were dropped");
}
BENCHMARK(BM_ViewQuadsPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
