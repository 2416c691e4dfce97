// The "xenos" GPU plug-in drawing the front end's first screen, until the
// title shows one: the sample front-end scene with its title label in the
// sample font, recorded by the game's 2D and text layers on the test
// renderer world (shell/tests/plugin_render_world.h), in a 1280 x 720
// window on a private X server (Xvfb, Mesa's llvmpipe). What is timed is
// the painting (UI) thread's CPU time per paint: the frame's description
// applied and its GL calls issued; the goal is under 2 ms. Recording and
// replaying the frame are not counted. "finished_ms" is the wall time of a
// paint read back (drawn, finished by the GL and copied out). The
// reference, measured in the same run, is a frame that only clears.
//
// Runs only where Xvfb is installed; otherwise the benchmark is skipped
// with the reason.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "runtime/host/tests/xvfb_session.h"
#include "shell/tests/plugin_render_world.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// screenShown false: the same paints of a frame that only clears, the
// cost of a paint itself (the show pass, the overlays, the swap).
void RunFrontEnd(benchmark::State& state, bool screenShown) {
  static zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) {
    state.SkipWithError("no X server (Xvfb) for the plug-in");
    return;
  }
  plugin_world::PluginRenderWorld world;
  std::string failure;
  if (!world.Start(&failure)) {
    world.Stop();
    state.SkipWithError(failure.c_str());
    return;
  }
  {
    plugin_world::SampleFrontEndScreen screen;
    if (!screen.Load(world, &failure)) {
      state.SkipWithError(failure.c_str());
    } else {
      auto frame = [&] {
        if (screenShown) {
          screen.Draw(world);
        } else {
          world.device()->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil,
                                0xFF000000u, 1.0f, 0, 0);
        }
        world.ReplayAndPresent();
        world.ClearTrace();
      };
      frame();
      world.presenter().Paint();  // the first paint makes the GL objects
      for (auto _ : state) {
        state.PauseTiming();
        frame();
        state.ResumeTiming();
        const double cpuStart = ThreadCpuSeconds();
        world.presenter().Paint();
        state.SetIterationTime(ThreadCpuSeconds() - cpuStart);
      }
      std::vector<double> finished;
      for (int i = 0; i < 5; ++i) {
        frame();
        uint32_t w = 0, h = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const auto pixels = world.presenter().ReadBackFrame(&w, &h);
        finished.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(pixels.data());
      }
      std::sort(finished.begin(), finished.end());
      state.counters["finished_ms"] = finished[finished.size() / 2];
    }
  }
  world.Stop();
}

void BM_GpuFrontEndScreen(benchmark::State& state) { RunFrontEnd(state, true); }
void BM_GpuClearedFrame(benchmark::State& state) { RunFrontEnd(state, false); }

}  // namespace

BENCHMARK(BM_GpuFrontEndScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpuClearedFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
