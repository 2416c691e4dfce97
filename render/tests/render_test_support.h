// A renderer world for tests: engine heaps over one host block, the handle
// tables, the render thread object (its thread never runs), the renderer on
// a recording device that keeps its trace, and the support objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/render_target_set.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/recording_device.h"

inline constexpr size_t kRenderTestHeapBytes = size_t(48) << 20;

// The heaps' memory is taken once per process and never freed: later tests
// never see freed memory. They are carved again when a test of the same
// binary that brought its own arena has withdrawn them.
inline void EnsureRenderTestHeaps() {
  static uint8_t* const memory = static_cast<uint8_t*>(std::aligned_alloc(65536, kRenderTestHeapBytes));
  static bool carved = false;
  if (carved && HeapCount.load() != 0) return;
  static const uint32_t sizes[] = {4096, 1024, 16384, kHeapSizeListEnd};
  HeapRegion regions[] = {{reinterpret_cast<uintptr_t>(memory),
                           reinterpret_cast<uintptr_t>(memory + kRenderTestHeapBytes), sizes},
                          kHeapRegionEnd};
  CreateHeaps(regions, 48);
  carved = true;
}

// The display parameters of a 60 Hz high-definition boot.
inline void ApplyTestDisplayParameters(uint32_t rate = 60) {
  const uint32_t parameters[8] = {0x40, 0, rate, 0, 70, 0, 1, 0};
  ApplyDisplayParameters(parameters);
}

// What the render objects of a test stand on: the test heaps (heap 0 the
// thread's), the default config, a 60 Hz high-definition display, the
// trace sink and the three handle tables.
struct RenderTestTables {
  void InstallRenderTestTables() {
    EnsureRenderTestHeaps();
    SetThreadHeap(0);
    zorn::xapi::ResetConfigForTests();
    ApplyTestDisplayParameters();
    d3d::SetDefaultTraceSink(sink);
    InstallRenderItemTable(&itemTable, 0, 40, 0);
    InstallEffectHandleTable(&effectTable, 0, 60, 0);
    InstallRegistryHandleTable(&registryTable, 0, 40, 0);
  }
  void RemoveRenderTestTables() {
    RemoveRegistryHandleTable(&registryTable);
    RemoveEffectHandleTable(&effectTable);
    RemoveRenderItemTable(&itemTable);
    d3d::SetDefaultTraceSink(nullptr);
  }

  std::shared_ptr<d3d::MemoryTraceSink> sink = std::make_shared<d3d::MemoryTraceSink>();
  RendererArray itemTable{};
  RendererArray effectTable{};
  RendererArray registryTable{};
};

class RenderWorld : public ::testing::Test, protected RenderTestTables {
 protected:
  static constexpr uint32_t kFrameBlockUnits = 8192;

  void SetUp() override {
    InstallRenderTestTables();
    rt = CreateRenderThread(0, 2, 11, 2, kFrameBlockUnits, nullptr, GetCurrentThreadId(), nullptr);
    ASSERT_NE(rt, nullptr);
    renderer = CreateRenderer();
    ASSERT_NE(renderer, nullptr);
    CreateRenderSupportObjects(rt);
    ResetCommandBuffers(rt);
    sink->Clear();
  }

  void TearDown() override {
    DestroyRenderSupportObjects();
    if (renderer) {
      if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
      DeleteRenderer(renderer, 1);
    }
    DeleteRenderThread(rt, 1);
    RemoveRenderTestTables();
  }

  d3d::RecordingDevice* Device() { return static_cast<d3d::RecordingDevice*>(renderer->device); }

  // The frame boundary as the render thread runs it, then the replay of
  // what was recorded before it.
  void ReplayRecorded() {
    AdvanceRenderFrame(rt);
    rt->currentTable = rt->pendingTable.load();
    ResetCommandBuffers(rt);
    ReplayCommandBuffers(rt);
  }

  std::vector<d3d::RecordedCall> Calls() { return sink->Snapshot(); }

  RenderThread* rt = nullptr;
  Renderer* renderer = nullptr;
};
