#include "match/actor_system.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource_table.h"
#include "match/scene_request.h"

namespace {

// The slot step promotes a built slot and serves the figure releases that
// were asked for, in one call; a requested slot (its build job has not run)
// stays requested, and a null manager is ignored.
TEST(ActorSlotStep, PromotesBuiltSlotsAndServesFigureReleases) {
  engine_test::ArenaHeaps heaps(size_t(4) << 20, 3, 512);
  ClearActorTable();
  ActorSlotManager slots;
  ConstructActorSlotManager(&slots);
  InitActorSlots(&slots, kActorSlots);
  FigureResourceTable figures;
  InitFigureResourceTable(&figures);
  SizeFigureResourceTable(&figures, 2);
  gFigureResourceTable = &figures;
  figures.resources[1].handle = 7;
  RequestFigureRelease(&figures, 1);

  Actor* actor = NewHeapObject<Actor>();
  slots.slots[0].state = kActorSlotRequested;
  slots.slots[3].state = kActorSlotBuilt;
  slots.slots[3].builtActor = actor;
  for (int frame = 0; frame < 2; ++frame) ActorSlotStep(&slots);
  EXPECT_EQ(slots.slots[0].state, kActorSlotRequested);
  EXPECT_EQ(slots.slots[3].state, kActorSlotReady);
  EXPECT_EQ(GetActorTableEntry(3), actor);
  EXPECT_EQ(figures.releaseRequests[1], 0u);
  EXPECT_EQ(figures.resources[1].handle, 0u);
  ActorSlotStep(nullptr);

  ClearActorTable();
  DeleteActor(actor, 1);
  gFigureResourceTable = nullptr;
  ReleaseFigureArrays(&figures);
  DestroyActorSlots(&slots);
}

// Nothing serves a scene request yet: a raised flag stays raised.
TEST(SceneRequestStep, LeavesEveryRequestPendingWhileNothingServesIt) {
  struct Case {
    uint32_t a, b;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{5, 1}}) {
    SceneRequestObject requests{c.a, c.b};
    SceneRequestStep(&requests);
    SceneRequestStep(&requests);
    EXPECT_EQ(requests.pendingA, c.a);
    EXPECT_EQ(requests.pendingB, c.b);
  }
  SceneRequestStep(nullptr);
}

}  // namespace
