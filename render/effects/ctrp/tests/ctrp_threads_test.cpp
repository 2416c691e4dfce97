// An effect on real threads, end to end: an effect set whose item is a
// 'CTRP' definition (one camera-facing group: emission, acceleration, fade
// and the binding at age 0) loaded through the effect set, its texture
// bound, started by a command; then frame by frame the frame boundary's
// swap, the pass on a loader thread and the draw on a job worker's thread
// into its command buffer, with the game thread's commands meanwhile.
// Checked: what reaches the worker's records frame by frame, the end of
// the effect after its emission ends, the warm-up, and that two runs with
// the same seeds draw the same frames wherever the file's copy lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/random.h"
#include "render/effects/ctrp/tests/ctrp_draw_support.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/renderer_effect_port.h"
#include "render/effects/tests/effects_test_support.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/resource_loader.h"
#include "render/resources/resources_data.h"
#include "sdk/crt/crt.h"
#include "tools/fixtures/effect_set_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/texture_writer.h"

namespace {

using ctrp_draw::Record;

constexpr float kLife = 6;
constexpr uint32_t kCapacity = 8;

std::vector<uint8_t> Definition(float cone) {
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec g;
  g.drawMode = 0;
  g.itemCapacity = kCapacity;
  // The emission ends by itself at frame 12.
  g.elements = {fixtures::CtrpElement(0, 0, 12, {1, 0, kLife, 0, 1, 0, cone, 0}),
                fixtures::CtrpElement(1, 0, 1000, {0, -0.5f, 0, 1, 0, 0}),
                fixtures::CtrpElement(2, 0, 1000, {4, 0, 0}), fixtures::CtrpElement(6, 0, 1000, {0, 0})};
  plan.groups = {g};
  plan.resourceNames = {"spark.png"};
  return fixtures::WriteCtrp(plan);
}

// What one frame's draw wrote into the worker's buffer.
struct DrawnFrame {
  std::vector<EffectVertex> vertices;
  std::vector<HandleRef> bindings;
  uint32_t constantRecords = 0;
};

const WorkerBufferRow kThreadsWorkerTable[] = {{0, 0, 0, 4}, {1, 1, 1, 4}, {0, 2, -1, 0}};

class EffectThreadsTest : public ctrp_draw::DrawWorld {
 protected:
  struct Run {
    std::vector<DrawnFrame> frames;
    std::vector<uint32_t> queries;  // QueryEffectState at each boundary
    uint32_t stepsAfterStart = 0;   // the group's frame counter after the start's pass
    uint32_t stoppedBit = 0;        // the emission-stopped bit after EndEmission
    uint8_t activeAtEnd = 0xFF;
  };

  // frames: the number of frames; endAt: the frame whose boundary ends the
  // emission; warmUp: the start command's warm-up steps; shift: bytes
  // taken from the heap before the set loads.
  Run Play(float cone, uint32_t frames, uint32_t endAt, uint32_t warmUp, uint32_t shift) {
    Run run;
    SeedGenerator(&SecondaryRandom, 1234);
    ResetEffectGlobalRandom();
    auto* loader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
    EXPECT_TRUE(ResourceLoaderInit(loader, 8, nullptr));
    RendererEffectPort port;
    effects_test::FakeFiles files;
    gEffectRenderPort = &port;
    gEffectFileSource = &files;
    InstallEffectLoaderSteps();
    CreateEffectSlotManager();
    void* filler = shift ? AllocHeapBlock(shift, kAllocPlain) : nullptr;
    EffectSetDescriptor d;
    FillEffectSetDescriptor(&d, 0, 1, 0, 30, 39, 0);
    char name[64];
    BuildEffectSetFileName(name, sizeof name, d);
    const std::vector<uint8_t> texture =
        fixtures::WritePng(2, 2, {0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u});
    files.preloaded[name] =
        fixtures::WriteEffectSet({{Definition(cone), fixtures::WriteResourceSet({{"spark", texture}})}});
    EXPECT_EQ(LoadEffectSetIntoSlot(d, 1), 1u);
    EffectSet* set = GetEffectSlotSet(1);
    EXPECT_NE(set, nullptr);
    EXPECT_EQ(set->itemCount, 1u);
    UpdateEffectSlotsReady(gEffectSlotManager);
    DataFileLoader& item = set->items[0];
    EXPECT_NE(item.bindings, nullptr);
    EXPECT_NE(item.bindings[0].object, nullptr);  // "spark.png" found as "spark"
    const HandleRef spark = item.bindings[0];

    rt->currentTable = kThreadsWorkerTable;
    std::barrier sync(3);
    std::atomic<bool> done{false};
    std::thread loaderThread([&] {
      crt::SeedThreadRandom(kResourceLoaderRandomSeed);
      for (;;) {
        sync.arrive_and_wait();  // the frame boundary is over
        if (done.load()) break;
        ResourceLoaderPass(loader);
        sync.arrive_and_wait();  // the frame's work is over
      }
      crt::ClearThreadRandom();
    });
    std::thread worker([&] {
      const ThreadParams params{0x10000, &JobWorkerLoop, 2, 0, "EffectWorker"};
      JobWorker* self = NewHeapObject<JobWorker>(1u, &params, 4u, nullptr, nullptr, nullptr, 1u, 0u);
      BindWorkerRenderContext(self);
      MultiplyThreadMatrix(renderer, &camera);
      for (;;) {
        sync.arrive_and_wait();
        if (done.load()) break;
        WorkerGroupBegin(1, 1);
        DrawEffectSet(set);
        sync.arrive_and_wait();
      }
      MultiplyThreadMatrix(renderer, nullptr);
      DeleteJobWorker(self, 1);
    });
    for (uint32_t f = 0; f < frames; ++f) {
      // The frame boundary: the other threads wait.
      if (f > 0) ResourceLoaderLatch(loader);
      ResetCommandBuffers(rt);
      run.queries.push_back(item.QueryEffectState());
      if (f == 0) {
        EffectCommand start{1, 0, 0, 0, warmUp, 0};
        SendEffectStart(&start);
      }
      if (f == endAt) {
        EffectCommand end{1, 0, 0, 0, 0, 0};
        SendEffectEndEmission(&end);
      }
      EffectSetFrameUpdate(set);
      sync.arrive_and_wait();
      // The frame's work: the game thread's commands meanwhile.
      item.SetEffectUserWord(f);
      if (f > endAt) item.EndEmission();
      (void)item.QueryEffectState();
      sync.arrive_and_wait();
      DrawnFrame drawn;
      for (const Record& r : ctrp_draw::RecordsIn(rt, 1)) {
        if (r.type == 18)
          for (const EffectVertex& v : ctrp_draw::Vertices(r)) drawn.vertices.push_back(v);
        if (r.type == 34) drawn.bindings.push_back(ctrp_draw::BoundRecord(r));
        if (r.type == 19) ++drawn.constantRecords;
      }
      run.frames.push_back(drawn);
      if (f == 1) run.stepsAfterStart = WriteSet(RootGroup(item.root, 0)).frameCounter->load();
      if (f == endAt + 1)
        run.stoppedBit = WriteSet(RootGroup(item.root, 0)).stateWord->load() & kGroupEmissionStopped;
    }
    done.store(true);
    sync.arrive_and_wait();
    loaderThread.join();
    worker.join();
    run.activeAtEnd = set->active[0];
    for (DrawnFrame& frame : run.frames)
      for (HandleRef& b : frame.bindings) EXPECT_EQ(b.handle, spark.handle);
    rt->currentTable = nullptr;
    ResetCommandBuffers(rt);
    ReleaseAllEffectSlotsIfAny();
    DestroyBootEffectObjects();
    RemoveEffectLoaderSteps();
    if (filler) HeapFree(filler, kAllocPlain);
    gEffectRenderPort = nullptr;
    gEffectFileSource = nullptr;
    ResourceLoaderDelete(loader, 1);
    return run;
  }
};

// Quads of a frame by their centres (corner 3 is +1, +1 from the centre).
std::vector<std::pair<float, float>> Centres(const DrawnFrame& frame) {
  std::vector<std::pair<float, float>> out;
  for (size_t q = 0; q + 5 < frame.vertices.size(); q += 6)
    out.push_back({frame.vertices[q + 5].x - 1.0f, frame.vertices[q + 5].y - 1.0f});
  return out;
}

TEST_F(EffectThreadsTest, AnEffectPlaysOnTheLoaderThreadAndDrawsOnAWorker) {
  const uint32_t endAt = 8;
  Run run = Play(0.0f, 20, endAt, 0, 0);
  // Frame 0: nothing started yet; frame 1: the pass has run once, but the
  // buffer the draw reads has not been filled.
  EXPECT_TRUE(run.frames[0].vertices.empty());
  EXPECT_TRUE(run.frames[1].vertices.empty());
  // Frame 2 shows the first pass: its one item is newborn and transparent.
  EXPECT_TRUE(run.frames[2].vertices.empty());
  EXPECT_EQ(run.frames[2].bindings.size(), 0u);
  // Frame f shows the pass of frame f - 1: the items of k = 2 .. 6 steps,
  // at x = k and y = 0.5 * k (k + 1) / 2, alpha bytes 62, 126, 190, 254.
  for (uint32_t f = 3; f <= endAt; ++f) {
    const std::vector<std::pair<float, float>> centres = Centres(run.frames[f]);
    const uint32_t quads = std::min<uint32_t>(f - 1, uint32_t(kLife)) - 1;
    ASSERT_EQ(centres.size(), quads) << f;
    ASSERT_EQ(run.frames[f].vertices.size(), 6u * quads) << f;  // one batch of 6 per visible copy
    EXPECT_EQ(run.frames[f].bindings.size(), 1u) << f;
    EXPECT_EQ(run.frames[f].constantRecords, 2u) << f;
    for (const auto& [x, y] : centres) {
      const float k = x;
      EXPECT_GE(k, 2.0f) << f;
      EXPECT_LE(k, kLife) << f;
      EXPECT_EQ(y, 0.5f * k * (k + 1.0f) / 2.0f) << f << " " << k;
    }
  }
  const uint32_t alphas[] = {0, 0, 62, 126, 190, 254, 254};
  for (size_t q = 0; q + 5 < run.frames[endAt].vertices.size(); q += 6) {
    const uint32_t k = uint32_t(run.frames[endAt].vertices[q + 5].x - 1.0f);
    EXPECT_EQ(run.frames[endAt].vertices[q].colour >> 24, alphas[k]) << k;
  }
  // After the emission ends the items play out: the effect answers 2 while
  // they live, then 0, and the set drops it.
  EXPECT_NE(run.stoppedBit, 0u);
  EXPECT_EQ(run.queries[endAt], 2u);
  EXPECT_EQ(run.queries.back(), 0u);
  EXPECT_EQ(run.frames.back().vertices.size(), 0u);
  EXPECT_EQ(run.activeAtEnd, 0);
  bool sawPlaying = false, sawDone = false;
  for (size_t f = endAt; f < run.queries.size(); ++f) {
    if (run.queries[f] == 2) {
      EXPECT_FALSE(sawDone) << f;
    }
    sawPlaying |= run.queries[f] == 2;
    sawDone |= run.queries[f] == 0;
  }
  EXPECT_TRUE(sawPlaying && sawDone);
  EXPECT_EQ(run.stepsAfterStart, 1u);
}

TEST_F(EffectThreadsTest, TheWarmUpStartsTheEffectAdvanced) {
  Run run = Play(0.0f, 4, 100, 3, 0);
  EXPECT_EQ(run.stepsAfterStart, 4u);  // W + 1
  // Frame 2 already shows items of up to four steps.
  EXPECT_FALSE(run.frames[2].vertices.empty());
}

TEST_F(EffectThreadsTest, RunsWithTheSameSeedsDrawTheSameFrames) {
  Run first = Play(20.0f, 12, 100, 0, 0);
  Run second = Play(20.0f, 12, 100, 0, 4096 * 3);
  ASSERT_EQ(first.frames.size(), second.frames.size());
  bool anyVertex = false;
  for (size_t f = 0; f < first.frames.size(); ++f) {
    const std::vector<EffectVertex>& a = first.frames[f].vertices;
    const std::vector<EffectVertex>& b = second.frames[f].vertices;
    ASSERT_EQ(a.size(), b.size()) << f;
    anyVertex |= !a.empty();
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].x, b[i].x) << f << " " << i;
      EXPECT_EQ(a[i].y, b[i].y) << f << " " << i;
      EXPECT_EQ(a[i].z, b[i].z) << f << " " << i;
      EXPECT_EQ(a[i].colour, b[i].colour) << f << " " << i;
    }
  }
  EXPECT_TRUE(anyVertex);
  // The cone turned the items off the X axis.
  const std::vector<std::pair<float, float>> centres = Centres(first.frames[6]);
  ASSERT_FALSE(centres.empty());
  bool turned = false;
  for (const auto& [x, y] : centres) turned |= x != std::floor(x);
  EXPECT_TRUE(turned);
}

}  // namespace
