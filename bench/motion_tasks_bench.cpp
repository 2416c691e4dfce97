// Motion tasks: nine actors each playing one motion step a frame whose
// script header holds eight events (six rope holds and two others), with
// the rope-hold update (target: under 30 microseconds a frame); the point
// group cull of 20 x 512 points and 128 mirrored spheres (target: under 300
// microseconds); the figure-reaction update of 20 groups. The engine heap's
// free bytes are compared after the first frame: no allocation after it.
// The stage display's point passes draw 20 x 512 visible points (half of
// them near at the three detail levels, half far) into a command buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_motion_bank.h"
#include "bench/motion_heaps.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/events/task_s4at.h"
#include "match/fighter/keyed_tables.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/task_cmad.h"
#include "match/match_scene_data.h"
#include "match/motion/element_set_record.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/stage_display_task.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_grat.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/tests/motion_step_actor.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"
#include "runtime/xapi/xthread.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/reaction_pack_writer.h"

namespace {

// Times a motion step, the point cull, the reaction update and the stage point passes, each
// against engine globals that it points at its own objects before the loop and clears or restores
// afterwards. Three of them read the free bytes of heap 0 before the timed loop and report how far
// they have dropped by the end. Zero means no net loss: a block taken and given back in between
// does not show.
uint32_t HeapFreeBytes() {
  HeapInfo info{};
  GetHeapInfo(0, &info);
  return info.freeBytes;
}

// One actor near the +x ropes with the tasks a motion step reaches.
struct BenchActor : motion_test::MotionStepActor {
  // motionTaskList = true asks for the task list that the frame function below visits.
  explicit BenchActor(const MotionTable* table)
      : MotionStepActor(table, {.x = 240.0f, .y = 100.0f, .actionId = 2300, .motionTaskList = true}) {}
};

std::vector<uint8_t> ScriptPayload() {
  std::vector<uint8_t> out;
  // The table's record length includes the opcode byte, so the operands are padded with zeros or
  // cut to length - 1. With a length of 4, two operands become three bytes, the last one 0. A
  // length of 0 still writes the opcode.
  auto record = [&](uint8_t op, std::vector<uint8_t> operands) {
    const uint8_t length = kS4atRecordLengths[op];
    operands.resize(length > 0 ? length - 1 : 0, 0);
    out.push_back(op);
    out.insert(out.end(), operands.begin(), operands.end());
  };
  // Points 1 to 6 get the first operands 1, 2, 0, 1, 2, 0.
  for (uint8_t point = 1; point <= 6; ++point) record(kS4atOpSetGratEntry, {uint8_t(point % 3), point});
  record(kS4atOpNoOperation, {});
  record(kS4atOpNoOperation, {});
  return out;
}

void BM_NineActorsMotionStep(benchmark::State& state) {
  bench_support::EnsureMotionHeaps();
  const std::vector<uint8_t> bytes = bench_support::BenchMotionBank(ScriptPayload());
  MotionBank bank;
  FillSkmySbmyRecord(&bank, bytes);
  MotionTable table;
  table.banks[0] = &bank;
  // The ring's list holds the rope; the holds' contacts are counted and
  // then pressed into the rope.
  TaskRING* ring = NewHeapObject<TaskRING>();
  TaskAppend(ring, NewHeapObject<TaskROPE>());
  // Static so that the sink below can count without capturing anything.
  static size_t contactCount = 0;
  RopeContactSink saved = gRopeContactSink;
  // Counts the contact and passes it on unchanged, so the rope still does its full work. The
  // previous sink is put back at the end.
  gRopeContactSink = [](TaskROPE* rope, int32_t side, int32_t level, float along, float height, float depth) {
    contactCount += 1;
    PlaceRopeContactPoint(rope, side, level, along, height, depth);
  };
  std::vector<std::unique_ptr<BenchActor>> actors;
  for (int i = 0; i < 9; ++i) actors.push_back(std::make_unique<BenchActor>(&table));
  size_t contacts = 0;
  auto frame = [&] {
    for (auto& a : actors) {
      if (a->actor.requestTime > 1900.0f) a->actor.requestTime = 0.0f;
      // The order within an actor is motion data, then holder, then the tasks on its list.
      StepTaskMoDt(a->modt);
      UpdateTaskMoHo(a->moho);
      VisitActiveTasks(a->actor.motionTaskList);
    }
    // Taking the count and zeroing it each frame leaves the number of the last frame alone, not a
    // sum over the run.
    contacts = contactCount;
    contactCount = 0;
  };
  // One frame outside the timing, so that what is allocated on first use is already counted in the
  // free bytes read next.
  frame();
  const uint32_t freeAfterFirst = HeapFreeBytes();
  for (auto _ : state) frame();
  // Both values become double before the subtraction; as unsigned numbers, a heap with more free
  // bytes than before would wrap to a huge figure.
  state.counters["heap_bytes_after_first_frame"] = double(freeAfterFirst) - double(HeapFreeBytes());
  state.counters["rope_contacts_a_frame"] = double(contacts);
  gRopeContactSink = saved;
  DeleteTaskRING(ring, 1);
}
BENCHMARK(BM_NineActorsMotionStep)->Unit(benchmark::kMicrosecond);

void BM_CullPointGroups(benchmark::State& state) {
  bench_support::EnsureMotionHeaps();
  ViewCamera camera;
  MatrixIdentity(&camera.view);
  MatrixIdentity(&camera.projection);
  // With these two entries a point's w is its depth z, so dividing by w gives perspective.
  camera.projection.at(2, 3) = 1.0f;
  camera.projection.at(3, 3) = 0.0f;
  Renderer renderer{};
  gRenderer.store(&renderer);
  MultiplyThreadMatrix(&renderer, &camera);
  PointGroupHalf& h = CulledPointGroupHalf();
  for (int32_t k = 0; k < kPointGroups; ++k) {
    h.counts[k] = kPointsPerGroup;
    for (int32_t i = 0; i < kPointsPerGroup; ++i) {
      // Point 0 lies at x = -2048 and depth 50, far outside to the left. Point 111 lies at x =
      // -1160 and depth 1160, a ratio of exactly -1, and later points are within the sides. The
      // cull thus meets points of both kinds in each group.
      h.positions[k * kPointsPerGroup + i] =
          Vector4{float(i - 256) * 8.0f, float(k), 50.0f + float(i) * 10.0f, 0.0f};
      h.scales[k * kPointsPerGroup + i] = 1.0f;
    }
  }
  TaskACPS acps;
  acps.sphereCount = kAcpsSpheres;
  for (int32_t i = 0; i < kAcpsSpheres; ++i) {
    // The spheres stand in a row at depth 300, 4 units apart with radius 5, so neighbours overlap.
    acps.spheres[i].position = Vector4{float(i) * 4.0f, 0.0f, 300.0f, 1.0f};
    acps.spheres[i].radius = 5.0f;
  }
  for (auto _ : state) {
    CullPointGroups();
    benchmark::DoNotOptimize(h.states);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kPointGroups * kPointsPerGroup);
  // The thread matrix is reset while the renderer is still set; only then is the global cleared.
  MultiplyThreadMatrix(&renderer, nullptr);
  gRenderer.store(nullptr);
}
BENCHMARK(BM_CullPointGroups)->Unit(benchmark::kMicrosecond);

void BM_ReactionUpdate(benchmark::State& state) {
  bench_support::EnsureMotionHeaps();
  auto data = std::make_unique<FigureSceneData>();
  std::vector<std::unique_ptr<TaskCMAD>> figures;
  TaskC3DD display;
  for (int32_t j = 0; j < kAuemGroups; ++j) {
    figures.push_back(std::make_unique<TaskCMAD>(nullptr));
    data->figures[j] = figures.back().get();
    display.slots[j] = NewHeapObject<ElementSetRecord>();
  }
  FigureSceneDataPtr = data.get();
  TaskAUEM auem(&display);
  LoadAuemSettings(&auem, fixtures::WriteReactionSettings({{{3, 5, 4, 2, 6}}}));
  for (int32_t k = 0; k < 4; ++k) {
    // The four ranges are 0 to 49, 100 to 149, 200 to 249 and 300 to 349, one for each table k.
    fixtures::ReactionRangeSpec r{int16_t(100 * k), int16_t(100 * k + 49), 60, 20, uint16_t(1 + k), {}, 0};
    r.chance.fill(70);
    LoadAuemRangeTable(&auem, k, fixtures::WriteReactionRangeTable({r}));
  }
  Actor fighter;
  SetActorTableEntry(0, &fighter);
  int32_t frame = 0;
  auem.Visit();
  const uint32_t freeAfterFirst = HeapFreeBytes();
  for (auto _ : state) {
    // Holds an action for five frames and then moves to the next range: frames 0 to 4 give 10,
    // frames 5 to 9 give 110, frames 15 to 19 give 310, and frame 20 is back at 10.
    fighter.actionId = (frame / 5) % 4 * 100 + 10;
    // Every third frame each figure's actionWordC changes, so the update sees both changed and
    // unchanged figures.
    if (++frame % 3 == 0) {
      for (auto& f : figures) f->actionWordC += 1;
    }
    auem.Visit();
  }
  state.counters["heap_bytes_after_first_frame"] = double(freeAfterFirst) - double(HeapFreeBytes());
  // The table must not keep the address of the local fighter.
  SetActorTableEntry(0, nullptr);
  FigureSceneDataPtr = nullptr;
}
BENCHMARK(BM_ReactionUpdate)->Unit(benchmark::kMicrosecond);

void BM_StageDisplayPointPasses(benchmark::State& state) {
  bench_support::EnsureMotionHeaps();
  RenderThread* rt = CreateRenderThread(0, 0, 2, 2, 1u << 18, nullptr, GetCurrentThreadId(), nullptr);
  // Without a render thread there is nothing to draw into; the return comes before any global is
  // set, so nothing needs undoing.
  if (rt == nullptr) {
    state.SkipWithError("no command memory");
    return;
  }
  auto data = std::make_unique<FigureSceneData>();
  FigureSceneDataPtr = data.get();
  auto display = std::make_unique<StageDisplayTask>(nullptr);
  PointGroupParity = 0;
  PointGroupHalf& h = DrawnPointGroupHalf();
  for (int32_t k = 0; k < kPointGroups; ++k) {
    h.counts[k] = kPointsPerGroup;
    for (int32_t i = 0; i < kPointsPerGroup; ++i) {
      const size_t at = size_t(k) * kPointsPerGroup + size_t(i);
      h.positions[at] = Vector4{float(i - 256) * 8.0f, float(k), 50.0f + float(i) * 10.0f, 0.0f};
      h.scales[at] = 1.0f;
      h.levels[at] = uint32_t(i % 3);
      // Even points are near and odd ones far. As the level runs with i % 3, near points 0, 2 and
      // 4 get levels 0, 2 and 1, so the near half covers all three.
      h.states[at] = (i % 2 == 0 ? kPointNearClass : kPointFarClass) << kPointClassShift;
    }
  }
  FarPointPassEnabled = 1;
  const uint32_t freeBefore = HeapFreeBytes();
  for (auto _ : state) {
    // Rewinds the buffers each iteration; otherwise the records would pile up until the command
    // memory ran out.
    ResetCommandBuffers(rt);
    DrawStageDisplayPointGroups(display.get());
    benchmark::DoNotOptimize(rt->buffers[0].position);
  }
  state.counters["heap_bytes_during_frames"] = double(freeBefore) - double(HeapFreeBytes());
  // Because of that reset, this is the size of the last frame's records only.
  state.counters["record_units"] = double(rt->buffers[0].position - rt->buffers[0].start);
  state.SetItemsProcessed(int64_t(state.iterations()) * kPointGroups * kPointsPerGroup);
  FarPointPassEnabled = 0;
  // The display goes while the scene data it was made under is still set.
  display.reset();
  if (CurrentTaskACPS != nullptr) DeleteHeapObject(CurrentTaskACPS, 1);
  FigureSceneDataPtr = nullptr;
  DeleteRenderThread(rt, 1);
}
BENCHMARK(BM_StageDisplayPointPasses)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
