// The game state's director build: one build of an actor with its task set
// and draw set (the job the I/O service thread runs), timed whole, and the
// longest stretch it holds the graphics device between two yield points
// (the hold limit is 0, so every yield point gives the device back; the
// recording device's trace marks each take and give-back). The longest
// hold includes whatever the system did to the thread meanwhile; the 99th
// percentile is the build's own figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/slot_catalogue.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "render/display_timing.h"
#include "render/renderer.h"
#include "sdk/d3d/trace.h"
#include "tools/fixtures/catalogue_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times each hold of the device by the thread that takes it.
class HoldSink final : public d3d::TraceSink {
 public:
  void Append(const d3d::TraceCall& call) override {
    if (!recording) return;
    if (call.op == d3d::Op::AcquireThreadOwnership) {
      taken = Clock::now();
    } else if (call.op == d3d::Op::ReleaseThreadOwnership) {
      holds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - taken).count());
    }
  }
  bool recording = false;
  Clock::time_point taken{};
  std::vector<double> holds;
};

struct World {
  World() {
    static std::vector<uint8_t> arena(size_t(192) << 20);
    std::vector<uint32_t> sizes(40, 1024);
    sizes.push_back(kHeapSizeListEnd);
    const auto start = reinterpret_cast<uintptr_t>(arena.data());
    HeapRegion regions[] = {{start, start + arena.size(), sizes.data()}, kHeapRegionEnd};
    CreateHeaps(regions, 41);
    SetThreadHeap(0);
    CreatePlayerRecordStore();
    const std::vector<fixtures::CatalogueCellSpec> cells =
        fixtures::CatalogueGridCells(4, [](int32_t row, int32_t slot, int32_t k) {
          fixtures::CatalogueItemSpec item;
          item.id = uint16_t(100 * slot + k + 5000 * row);
          return item;
        });
    const std::vector<uint8_t> blob = fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells)});
    LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
    CreateActorSetupTable();
    CreateFigureResourceTable();
    // Parts give the actor its 'SUBM' root and its entries.
    GetRecord96Entry(gFigureResourceTable, 0)->nodeCount = 3;
    GetRecord96Entry(gFigureResourceTable, 1)->nodeCount = 3;
    ConstructAsyncJobQueue(&queue, 0, 0);

    const uint32_t display[8] = {0x40, 0, 60, 0, 0, 0, 1, 0};
    ApplyDisplayParameters(display);
    d3d::SetDefaultTraceSink(sink);
    {
      ScopedThreadHeap heap(LastHeapIndex());
      renderer = CreateRenderer();
    }
    SetDeviceHoldLimit(renderer, 0.0f);
    ReleaseGraphicsDevice(renderer);

    singleton = CreateGameStateSingleton();
    StateModuleFrameRun(singleton->StateModule);
    GameStateSingletonRun(singleton);
    director = singleton->StateDirector;
  }

  // The request and the update that posts the job.
  void Request() {
    RequestDirectorBuild(director);
    StateDirectorUpdate(director);
  }
  // The two updates to the swap.
  void Swap() {
    StateDirectorUpdate(director);
    StateDirectorUpdate(director);
  }

  std::shared_ptr<HoldSink> sink = std::make_shared<HoldSink>();
  AsyncJobQueue queue{};
  Renderer* renderer = nullptr;
  GameStateSingleton* singleton = nullptr;
  StateDirector* director = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

// One build on this thread, the device taken and given back at each yield
// point; the swap between builds is not timed.
void BM_DirectorBuild(benchmark::State& state) {
  World& w = TheWorld();
  w.sink->holds.clear();
  int64_t builds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Request();
    w.sink->recording = true;
    state.ResumeTiming();
    RunAsyncJob(&w.queue);
    state.PauseTiming();
    w.sink->recording = false;
    w.Swap();
    builds += 1;
    state.ResumeTiming();
  }
  std::vector<double>& holds = w.sink->holds;
  std::sort(holds.begin(), holds.end());
  state.counters["longest_hold_us"] = holds.empty() ? 0.0 : holds.back();
  state.counters["p99_hold_us"] = holds.empty() ? 0.0 : holds[holds.size() * 99 / 100];
  state.counters["holds_per_build"] = builds ? double(holds.size()) / double(builds) : 0.0;
}
BENCHMARK(BM_DirectorBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
