#include "match/actor_system.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/match_data_holder.h"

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

void HeardA(void*, CallbackList*, const SlotNote*) {}
void HeardB(void*, CallbackList*, const SlotNote*) {}

// Removal takes the first entry equal in both words and moves the later
// ones down; a pair equal in one word only, or none, changes nothing.
TEST(RemoveCallbackPair, TakesOnlyTheFirstEqualPair) {
  int a = 0, b = 0;
  CallbackList list;
  AddCallbackListEntry(&list, &a, &HeardA);
  AddCallbackListEntry(&list, &b, &HeardA);
  AddCallbackListEntry(&list, &a, &HeardA);
  AddCallbackListEntry(&list, &a, &HeardB);
  EXPECT_EQ(AddCallbackListEntry(&list, &b, &HeardB), 0);  // four entries fill a list
  RemoveCallbackPair(&list, &a, &HeardA);
  ASSERT_EQ(list.count, 3u);
  EXPECT_EQ(list.entries[0].context, &b);
  EXPECT_EQ(list.entries[1].context, &a);
  EXPECT_EQ(list.entries[1].callback, &HeardA);
  EXPECT_EQ(list.entries[2].callback, &HeardB);
  RemoveCallbackPair(&list, &b, &HeardB);  // the context matches entry 0, the function does not
  RemoveCallbackPair(&list, &list, &HeardA);
  EXPECT_EQ(list.count, 3u);
  RemoveCallbackPair(nullptr, &a, &HeardA);
}

// The hub makes its five singletons, puts its own pair into both lists and
// takes it out again at teardown, leaving other listeners' entries alone
// until the lists go.
TEST(MatchServiceHub, MakesItsSingletonsAndItsListenerPairs) {
  engine_test::ArenaHeaps heaps(size_t(8) << 20, 3, 512);
  CreateActorSystem();
  MatchServiceHub* hub = MatchServiceHubPtr;
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(gActorSystem, hub);
  EXPECT_NE(MatchMarkerPtr, nullptr);
  ASSERT_NE(gActorEventLists, nullptr);
  ASSERT_NE(gActorSlotManager, nullptr);
  EXPECT_EQ(gActorSlotManager->slotCount, kActorSlots);
  ASSERT_NE(gFigureResourceTable, nullptr);
  EXPECT_NE(gMatchDataHolder, nullptr);
  for (CallbackList* list : {&gActorEventLists->created, &gActorEventLists->released}) {
    ASSERT_EQ(list->count, 1u);
    EXPECT_EQ(list->entries[0].context, hub);
    EXPECT_EQ(list->entries[0].callback, &HubNoOpCallback);
  }
  int other = 0;
  AddCallbackListEntry(&gActorEventLists->created, &other, &HeardA);
  DestroyMatchServices(hub);
  EXPECT_EQ(gActorEventLists, nullptr);
  EXPECT_EQ(gActorSlotManager, nullptr);
  EXPECT_EQ(gFigureResourceTable, nullptr);
  EXPECT_EQ(gMatchDataHolder, nullptr);
  EXPECT_EQ(MatchMarkerPtr, nullptr);
  DestroyActorSystemSingleton();
  EXPECT_EQ(MatchServiceHubPtr, nullptr);
}

// Teardown with some globals already null frees only the others; the
// per-frame update skips a missing slot manager or record table.
TEST(MatchServiceHub, TeardownAndUpdateSkipMissingSingletons) {
  engine_test::ArenaHeaps heaps(size_t(8) << 20, 3, 512);
  ClearActorTable();
  CreateActorSystem();
  MatchServiceHub* hub = MatchServiceHubPtr;
  ASSERT_NE(hub, nullptr);
  FigureResourceTable* table = gFigureResourceTable;
  gFigureResourceTable = nullptr;
  UpdateMatchServices(hub);  // the slot manager alone
  ActorSlotManager* slots = gActorSlotManager;
  gActorSlotManager = nullptr;
  gFigureResourceTable = table;
  table->resources[0].handle = 9;
  RequestFigureRelease(table, 0);
  UpdateMatchServices(hub);  // the record table alone
  EXPECT_EQ(table->releaseRequests[0], 0u);
  gActorSlotManager = slots;
  DestroyHeapSingleton(gActorSlotManager, [](ActorSlotManager* m) {
    DestroyActorSlots(m);
    m->~ActorSlotManager();
  });
  DestroyHeapSingleton(MatchMarkerPtr);
  DestroyActorSystemSingleton();
  EXPECT_EQ(gFigureResourceTable, nullptr);
  EXPECT_EQ(gActorEventLists, nullptr);
  EXPECT_EQ(gMatchDataHolder, nullptr);
  UpdateMatchServices(nullptr);
}

}  // namespace
