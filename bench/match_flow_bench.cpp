// The match flow's per-frame work for two fighters: each fighter's 'YNav'
// navigator and its 'COPE' input handlers, then the view director's frame
// with a plain view source (target: under 0.5 % of a 16.7 ms frame).
#include <benchmark/benchmark.h>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/camera/camera_object.h"
#include "match/condition/task_chp.h"
#include "match/fighter/character.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/ynav_navigator.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "match/steps/cope_handlers.h"
#include "match/view/managed_object_host.h"
#include "render/display_timing.h"

namespace {

// Runs two fighters that face each other through navigation, input handlers and the view host, one
// frame per iteration. A BenchFighter owns an actor and the tasks hung on it, and enters the actor
// in the actor table under its slot. The benchmark supplies the globals first, then the host, then
// the fighters, and takes them down so that nothing keeps a pointer to an object already gone.
struct BenchFighter {
  explicit BenchFighter(int32_t slot) {
    pad = NewHeapObject<TaskgPAD>(&actor);
    motion = NewHeapObject<TasklMoG>(&actor);
    chp = NewHeapObject<TaskCHP>(&actor, 0u);
    // The links are set before the navigator and the TaskCOPE are constructed on the same actor.
    actor.taskLinks[kTaskLinkgPAD] = pad;
    actor.taskLinks[kTaskLinklMoG] = motion;
    actor.taskLinks[kTaskLinkCHP] = chp;
    navigator = NewHeapObject<YNavNavigator>(&actor);
    cope = NewHeapObject<TaskCOPE>(&actor);
    SetActorTableEntry(slot, &actor);
  }
  ~BenchFighter() {
    DeleteYNavNavigator(navigator, 1);
    DestroyTaskCOPE(cope, 1);
    // The links are cleared before the tasks they point to are deleted.
    for (void*& link : actor.taskLinks) link = nullptr;
    DeleteHeapObject(pad, 1);
    DeleteHeapObject(motion, 1);
    DeleteHeapObject(chp, 1);
  }
  Actor actor;
  TaskgPAD* pad;
  TasklMoG* motion;
  TaskCHP* chp;
  YNavNavigator* navigator;
  TaskCOPE* cope;
};

void BM_MatchFlowFrameTwoFighters(benchmark::State& state) {
  engine_test::ArenaHeaps heaps{size_t(8) << 20};
  GameRoot root{};
  gGameRoot = &root;
  gDisplayTiming.frameRate = 60;
  BuildSineTable();
  PadCommandTable = pad_data::kPadCommandTable.data();
  PadCommandTableBytes = int32_t(pad_data::kPadCommandTable.size());
  {
    auto* host = NewHeapObject<ManagedObjectHost>();
    uint32_t descriptor[2];
    InitSetupDescriptor(descriptor);
    SetupManagedObjectHost(host, descriptor);
    AddViewSource(host, 0, NewHeapObject<CameraObject>(), 1);
    BenchFighter a(0);
    BenchFighter b(1);
    // Opponents can be linked only once both fighters exist; they are unlinked again before either
    // is destroyed.
    a.actor.opponent = &b.actor;
    b.actor.opponent = &a.actor;
    for (auto _ : state) {
      for (BenchFighter* f : {&a, &b}) {
        // The navigator is updated with the fighter's TaskCOPE before that task's handlers run.
        f->navigator->UpdateYNavNavigator(f->cope);
        RunCopeHandlers(f->cope);
      }
      host->Run();
    }
    a.actor.opponent = nullptr;
    b.actor.opponent = nullptr;
    DeleteManagedObjectHost(host, 1);
  }
  // The table still holds the addresses of the two actors, whose scope has just ended.
  ClearActorTable();
  gGameRoot = nullptr;
}
BENCHMARK(BM_MatchFlowFrameTwoFighters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
