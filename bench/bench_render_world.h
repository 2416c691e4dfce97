// The game's heaps and renderer as the render benchmarks start them: the
// heaps over one block made for the process, the display parameters, a
// trace sink that drops the records, the render item, effect handle and
// registry tables, and the render thread, the renderer and its support
// objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "bench/bench_heaps.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/trace.h"

namespace bench_support {

// What CreateBenchHeaps is given.
struct HeapPlan {
  size_t bytes;
  const uint32_t* sizes;
  uint32_t heapCount;
};

struct RenderWorld {
  // `beforeThread` installs what the render thread must find beside the
  // tables (the text's font texture pool in `fonts`).
  using Hook = void (*)(RenderWorld& world);
  RenderWorld(const HeapPlan& heaps, uint32_t itemCapacity, uint32_t frameBlockUnits,
              Hook beforeThread = nullptr) {
    CreateBenchHeaps(heaps.bytes, heaps.sizes, heaps.heapCount);
    const uint32_t parameters[8] = {0x40, 0, 60, 0, 0, 0, 1, 0};
    ApplyDisplayParameters(parameters);
    d3d::SetDefaultTraceSink(std::make_shared<d3d::NullTraceSink>());
    InstallRenderItemTable(&items, 0, itemCapacity, 0);
    InstallEffectHandleTable(&effects, 0, 60, 0);
    InstallRegistryHandleTable(&registry, 0, 40, 0);
    if (beforeThread != nullptr) beforeThread(*this);
    rt = CreateRenderThread(0, 2, 11, 2, frameBlockUnits, nullptr, GetCurrentThreadId(), nullptr);
    renderer = CreateRenderer();
    CreateRenderSupportObjects(rt);
  }
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  RendererArray items{}, effects{}, registry{}, fonts{};
  RenderThread* rt = nullptr;
  Renderer* renderer = nullptr;
};

}  // namespace bench_support
