// Computer-control figures on the project's sample behaviour data: one
// actor's step (CmifProcessActor, to the pad update) in a typical pass and in
// the worst pass (8 routines whose 64 triggers all hold and none of whose
// responses does), a pass over nine actors, and the kick-to-done handshake
// of the manager's worker with no actor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"
#include "match/flow_statics.h"
#include "match/motion/shared_frame.h"
#include "runtime/xapi/xevent.h"
#include "tools/fixtures/cmif_writer.h"

namespace {

void Deliver(ResourceHandle* load, const std::vector<uint8_t>& bytes) {
  auto* copy = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bytes.size()), kAllocPlain));
  std::memcpy(copy, bytes.data(), bytes.size());
  load->ownsLoadedBuffer = 1;
  load->OnData(copy, uint32_t(bytes.size()));
}

// The worst routine: every trigger holds, every position names a response
// whose first condition holds and whose second never does.
fixtures::CmifRoutineSpec WorstRoutine() {
  fixtures::CmifRoutineSpec r;
  for (uint32_t t = 0; t < 64; ++t) r.triggers[t].ids = {2, 2};
  r.responses[0].conditions = {2, 3};
  for (uint32_t p = 0; p < 1024; ++p) r.index[p] = 0;
  return r;
}

class Scene {
 public:
  // `width` routines per fighter, `actors` fighters (the first two with
  // content), the sample behaviour or the worst routine.
  Scene(uint32_t actors, bool worst) : heaps_(size_t(64) << 20) {
    engine_test::CreateBootEventDispatcher();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    GameModeWord = 1;
    ResetRandomForTests();
    ClearActorTable();
    fixtures::CmifSampleSet sample = fixtures::BuildCmifSampleSet(2);
    fixtures::CmifContentTableSpec table;
    const uint32_t width = worst ? 8 : 2;
    table.width = uint16_t(width);
    table.height = 1;
    for (uint32_t j = 0; j < width; ++j) table.grid.push_back(uint16_t(j));
    for (uint32_t j = 0; j < width; ++j) table.pairs.push_back({uint16_t(j), uint16_t(j)});
    for (uint32_t j = 0; j < width; ++j) {
      table.recordsA.push_back({3, "bnchrout"});
      table.recordsB.push_back({4, "bnchscrp"});
    }
    const std::vector<uint8_t> routine =
        fixtures::WriteCmifRoutineFile(worst ? WorstRoutine() : sample.routine);
    const std::vector<uint8_t> script = fixtures::WriteCmifScriptFile(sample.script);
    CmifService* service = CreateCmifService(0);
    RequestCmifDataFromService(service);
    Deliver(service->dataStore->resource, sample.dataPack);
    const std::vector<uint8_t> tableBytes = fixtures::WriteCmifContentTable(table);
    LoadCmifContentSet(service->contentSet, tableBytes.data(), uint32_t(tableBytes.size()));
    for (uint32_t side = 0; side < 2; ++side) {
      CmifContentRequest request;
      InitCmifContentRequest(&request);
      request.side = side;
      request.row = 0;
      RequestCmifBehaviour(service->contentSet, &request);
      for (uint32_t j = 0; j < width; ++j) {
        for (uint32_t k = 0; k < 2; ++k) {
          CmifContentEntry* e = GetSetSideEntry(service->contentSet, int32_t(side), k, j);
          if (e != nullptr && e->loader != nullptr && e->valid == 0)
            Deliver(e->loader, k == 0 ? routine : script);
        }
      }
    }
    for (uint32_t k = 0; k < actors; ++k) {
      Actor* a = NewHeapObject<Actor>();
      a->cmifSide = int32_t(k % 2);  // every actor decides, on one of the two contents
      a->assignedIndex = k == 0 ? 1 : 0;
      a->statusRecord.recordPresent = a->statusRecord.bodyPresent = a->evaluationEnable = 1;
      a->side = k;
      a->position = {float(k) * 60.0f, 0.0f, 0.0f, 1.0f};
      SetActorTableEntry(int32_t(k), a);
      auto* task = NewHeapObject<TaskCMIF>(a, 0u, 1u, 0u);
      AddToAuxList(a, task);
      SetActorCmifControl(a, 1);
      actors_.push_back(a);
    }
    // Past the first frames and passes: every step runs the decision routine.
    for (int32_t frame = 1; frame <= 20; ++frame) Frame();
  }
  ~Scene() {
    for (Actor* a : actors_) DeleteActor(a, 1);
    ClearActorTable();
    DeleteCmifService(GetCmifService(), 1);
    gGameRoot = nullptr;
    DestroyEventDispatcher();
  }
  void Frame() {
    MatchFrameCounter = ++frame_;
    CmifTakeSnapshot();
    CmifRunPass();
    CmifApplySnapshotWrites();
  }
  TaskCMIF* Task(uint32_t k) { return FindActorCmifTask(actors_[k]); }

 private:
  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  std::vector<Actor*> actors_;
  int32_t frame_ = 0;
};

void BM_CmifActorTypical(benchmark::State& state) {
  Scene scene(2, false);
  TaskCMIF* task = scene.Task(0);
  for (auto _ : state) {
    MatchFrameCounter = MatchFrameCounter + 1;
    CmifTakeSnapshot();
    CmifProcessActor(task);
  }
}
BENCHMARK(BM_CmifActorTypical);

void BM_CmifActorWorst(benchmark::State& state) {
  Scene scene(2, true);
  TaskCMIF* task = scene.Task(0);
  for (auto _ : state) {
    MatchFrameCounter = MatchFrameCounter + 1;
    CmifTakeSnapshot();
    CmifProcessActor(task);
  }
}
BENCHMARK(BM_CmifActorWorst);

void BM_CmifPassNineActors(benchmark::State& state) {
  Scene scene(9, false);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_CmifPassNineActors);

void BM_CmifKickToDone(benchmark::State& state) {
  engine_test::ArenaHeaps heaps(size_t(16) << 20);
  engine_test::CreateBootEventDispatcher();
  ClearActorTable();
  const ThreadParams params{0x10000, nullptr, 3, 0, "CmifBench"};
  auto* manager = NewHeapObject<CmifManagerThread>(&params);
  ResumeEngineThread(manager);
  for (auto _ : state) {
    CmifManagerKick(manager);
    CmifManagerJoin(manager);
  }
  DeleteCmifManagerThread(manager, 1);
  DestroyEventDispatcher();
}
BENCHMARK(BM_CmifKickToDone);

}  // namespace

BENCHMARK_MAIN();
