// The boot's side-step host: the boot registry is the scene load director
// (without it the registry's queries answer "not yet"), the actor slot
// manager and the boot entry tables are the real ones, and the keyed record
// service answers "no record".
#include "title/fighter_side_host.h"

#include <gtest/gtest.h>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/records/id_queries.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/contacts/task_drtr.h"
#include "match/scene_load_director.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/fighters/front_end_fighter_data.h"
#include "title/boot_seams.h"
#include "title/tests/title_test_support.h"

namespace {

class FighterSideHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpTitleHeapsOnce();
    InstallScreenSeams();
    host_ = GetFighterSideHost();
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override { RemoveScreenSeams(); }
  FighterSideHost* host_ = nullptr;
};

TEST_F(FighterSideHostTest, WithoutTheBootRegistryASideWaits) {
  ASSERT_EQ(gSceneLoadDirector, nullptr);
  for (int32_t side : {0, 1}) {
    EXPECT_EQ(host_->IsBootSlotSettled(side), 0);
    EXPECT_EQ(host_->GetRegistrySideState(side), 0);
    EXPECT_EQ(host_->PickEntryFe5c(side), 0);
    EXPECT_EQ(host_->GetSlotWordA(side), 0);
    EXPECT_EQ(host_->CheckRegistrySide(side), 0);
    EXPECT_EQ(host_->CueBusyWord(side), 0);
  }
  // So nothing waits for its fighters to load.
  EXPECT_EQ(host_->LoadsFighters(), 0);
  // The keyed record service holds no record offline.
  EXPECT_EQ(PairKeyedTest(3, 4), 0);
  EXPECT_TRUE(FighterSideHostInstalled());
  EXPECT_TRUE(KeyedRecordQueryInstalled());
  RemoveScreenSeams();
  EXPECT_EQ(GetFighterSideHost(), nullptr);
  EXPECT_FALSE(KeyedRecordQueryInstalled());
}

// The boot registry is the scene load director: a side's slot is settled
// while it is not loading, an empty short entry needs no cue, and the check
// of a side that is not loading answers 0.
TEST_F(FighterSideHostTest, TheBootRegistryAnswersForTheSidesSlots) {
  const bool made = ActorSetupTable == nullptr;
  if (made) CreateActorSetupTable();
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  struct Case {
    int32_t slotState;
    int32_t settled;
  };
  for (const Case& c : {Case{kSlotIdle, 1}, Case{kSlotStartPending, 0}, Case{kSlotLoading, 0},
                        Case{kSlotFinishing, 0}, Case{kSlotParked, 0}}) {
    gSceneLoadDirector->slotState[1] = c.slotState;
    EXPECT_EQ(host_->IsBootSlotSettled(1), c.settled) << c.slotState;
    EXPECT_EQ(host_->GetRegistrySideState(1), c.slotState);
  }
  gSceneLoadDirector->slotState[1] = kSlotIdle;
  EXPECT_EQ(host_->PickEntryFe5c(1), 1);  // the short entry is empty
  EXPECT_EQ(host_->CheckRegistrySide(1), 0);
  gSceneLoadDirector->deferredBuild[1] = 1;
  EXPECT_EQ(host_->GetSlotWordA(1), 1);
  gSceneLoadDirector->deferredBuild[1] = 0;
  DestroySceneLoadDirector();
  if (made) DestroyActorSetupTableSingleton();
}

TEST_F(FighterSideHostTest, WithoutActorsTheActorStepsDoNothing) {
  ActorSlotManager* saved = gActorSlotManager;
  gActorSlotManager = nullptr;
  EXPECT_EQ(host_->AreActorSlotsReady(), 0);
  EXPECT_EQ(host_->IsReleasePending(0), 0);
  EXPECT_EQ(host_->ActorDefaultMotion(0), -1);
  EXPECT_EQ(host_->SubmitMotion(0, 5, 1, 0), 0);
  host_->Attach(0);
  host_->Enable(0);
  host_->Detach(1);
  host_->ReleaseSlot(1);
  host_->ShowAgain(0);
  host_->RestoreSide(0, 0);
  host_->ShowFirst();
  gActorSlotManager = saved;
}

TEST_F(FighterSideHostTest, TheSlotManagerAnswersReadinessAndReleases) {
  ActorSlotManager* saved = gActorSlotManager;
  ActorSlotManager manager;
  ConstructActorSlotManager(&manager);
  gActorSlotManager = &manager;
  // No slots: nothing is being built.
  EXPECT_EQ(host_->AreActorSlotsReady(), 1);
  manager.releasedPending[1] = 1;
  EXPECT_EQ(host_->IsReleasePending(0), 0);
  EXPECT_EQ(host_->IsReleasePending(1), 1);
  gActorSlotManager = saved;
}

// The attach moves the side's fighter, and its 'DRTR' task, into the front
// end's draw groups; giving the side back puts their own groups back, once.
TEST_F(FighterSideHostTest, AnAttachedFighterDrawsInTheFrontEndsGroupsUntilGivenBack) {
  ActorSlotManager* saved = gActorSlotManager;
  ActorSlotManager manager;
  ConstructActorSlotManager(&manager);
  Actor* actor = NewHeapObject<Actor>();
  ASSERT_NE(actor, nullptr);
  auto* drtr = ConstructTaskDRTR(AllocHeapBlock(sizeof(TaskDRTR), kAllocObject), actor);
  ASSERT_NE(drtr, nullptr);
  TaskAppend(&actor->taskRoot, drtr);
  const HandlerGroup ownGroup = actor->jobHandler()->group, ownDrtrGroup = drtr->group;
  ActorSlot slot;
  slot.state = kActorSlotReady;
  Actor* actors[1] = {actor};
  uint32_t inUse[1] = {1};
  manager.slots = &slot;
  manager.slotCount = 1;
  manager.slotActors = {actors, actors + 1, actors + 1};
  manager.slotInUse = {inUse, inUse + 1, inUse + 1};
  gActorSlotManager = &manager;
  host_->Attach(0);
  EXPECT_EQ(actor->jobHandler()->group, 75u);
  EXPECT_EQ(drtr->group, 76u);
  EXPECT_EQ(actor->statusRecord.recordPresent, 1u);
  host_->RestoreSide(0, 0);
  EXPECT_EQ(actor->jobHandler()->group, ownGroup);
  EXPECT_EQ(drtr->group, ownDrtrGroup);
  // Given back again without an attach between: its groups stay.
  SetJobGroup(actor->jobHandler(), 13);
  host_->RestoreSide(0, 0);
  EXPECT_EQ(actor->jobHandler()->group, 13u);
  manager.slots = nullptr;
  manager.slotCount = 0;
  manager.slotActors = {};
  manager.slotInUse = {};
  gActorSlotManager = saved;
  DeleteActor(actor, 1);
}

TEST_F(FighterSideHostTest, ASpawnedSideGetsItsBootEntries) {
  const bool made = ActorSetupTable == nullptr;
  if (made) CreateActorSetupTable();
  ASSERT_NE(ActorSetupTable, nullptr);
  CreatePlayerRecordStore();
  uint8_t* record = GetPlayerRecord(2);
  StoreBE16(record + 24, 3);
  StoreBE16(record + 26, 5);
  ShortParamRecord* shortEntry = FindShortParamRecord(ActorSetupTable, 1);
  ParamRecord* entry = FindParamRecord(ActorSetupTable, 1);
  shortEntry->flag = 9;
  entry->role = 4;
  CreateSceneLoadDirector();
  host_->SpawnSide(1, SideIdRef{2, 0, 7, 0xff, 0});
  EXPECT_EQ(shortEntry->flag, 0);  // initialised
  EXPECT_EQ(shortEntry->heapWord, 18u);
  // Both entries name the participant by its entry offset, with its byte
  // and the side; the registry starts loading the side's slot.
  EXPECT_EQ(shortEntry->codeWord, uint32_t(CategoryEntryOffset(2, 0, 1)));
  EXPECT_EQ(entry->id, uint32_t(CategoryEntryOffset(2, 0, 1)));
  EXPECT_EQ(shortEntry->participant, 7);
  EXPECT_EQ(entry->participant, 7);
  EXPECT_EQ(shortEntry->slot, 1);
  EXPECT_EQ(entry->index, 1);
  EXPECT_EQ(entry->rootSlotId, 1);
  EXPECT_EQ(GetSlotState(1), kSlotLoading);
  EXPECT_EQ(host_->IsBootSlotSettled(1), 0);
  DestroySceneLoadDirector();
  EXPECT_EQ(entry->role, 0);
  EXPECT_EQ(entry->floatA, 3.0f * fighter_data::kSideEntryScale);
  EXPECT_EQ(entry->floatB, 5.0f * fighter_data::kSideEntryScale);
  EXPECT_EQ(entry->heapIndex, 30u);
  EXPECT_EQ(entry->placementA.w, fighter_data::kPointW);
  // The parameter reset initialises the side's short entry again.
  shortEntry->flag = 7;
  host_->ResetParams(1);
  EXPECT_EQ(shortEntry->flag, 0);
  DestroyPlayerRecordStore();
  if (made) DestroyActorSetupTableSingleton();
}

// A slot the registry still counts as loading, whose figure load ended
// without its data staying in use (the item set's screens took the record
// back), is settled: a side asked for then spawns and loads it again. While
// the load waits, or once its data is in use, the slot is not settled.
TEST_F(FighterSideHostTest, ALoadingSlotWhoseFigureDataWasTakenBackIsSettled) {
  const bool made = ActorSetupTable == nullptr;
  if (made) CreateActorSetupTable();
  const bool madeTable = gFigureResourceTable == nullptr;
  if (madeTable) CreateFigureResourceTable();
  ASSERT_NE(gFigureResourceTable, nullptr);
  CreateSceneLoadDirector();
  ShortParamRecord* shortEntry = FindShortParamRecord(ActorSetupTable, 1);
  shortEntry->codeWord = uint32_t(CategoryEntryOffset(2, 0, 1));
  gSceneLoadDirector->slotState[1] = kSlotLoading;
  EXPECT_EQ(host_->IsBootSlotSettled(1), 1);

  const int32_t code = int32_t(shortEntry->codeWord);
  LoadFigure(gFigureResourceTable, 1, &code, 0, 0);
  EXPECT_EQ(IsFigureLoadPending(gFigureResourceTable, 1), 1);
  EXPECT_EQ(host_->IsBootSlotSettled(1), 0);
  StepFigureLoaders(gFigureResourceTable);
  EXPECT_EQ(IsFigureLoadPending(gFigureResourceTable, 1), 0);
  EXPECT_EQ(IsSlotReady(1), 1);
  EXPECT_EQ(host_->IsBootSlotSettled(1), 0);  // its check finishes it
  EXPECT_EQ(host_->CheckRegistrySide(1), 1);
  EXPECT_EQ(GetSlotState(1), kSlotFinishing);

  DestroySceneLoadDirector();
  InitParamRecordShort(shortEntry);
  if (madeTable) DestroyFigureResourceTableSingleton();
  if (made) DestroyActorSetupTableSingleton();
}

}  // namespace
