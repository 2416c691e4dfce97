// The boot's side-step host: the boot registry it does not have answers
// "not yet", the actor slot manager and the boot entry tables it has are
// the real ones, and the keyed record service answers "no record".
#include "title/fighter_side_host.h"

#include <gtest/gtest.h>

#include "base/blob.h"
#include "engine/records/id_queries.h"
#include "engine/records/player_record_store.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/param_record.h"
#include "title/boot_seams.h"
#include "title/tests/title_test_support.h"
#include "ui/fighters/fighter_data.h"
#include "ui/fighters/fighter_slot_controller.h"

namespace {

class FighterSideHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpTitleHeapsOnce();
    InstallFlowSeams();
    host_ = GetFighterSideHost();
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override { RemoveFlowSeams(); }
  FighterSideHost* host_ = nullptr;
};

TEST_F(FighterSideHostTest, WithoutTheBootRegistryASideWaits) {
  for (int32_t side : {0, 1}) {
    EXPECT_EQ(host_->IsBootSlotSettled(side), 0);
    EXPECT_EQ(host_->GetRegistrySideState(side), 0);
    EXPECT_EQ(host_->PickEntryFe5c(side), 0);
    EXPECT_EQ(host_->CheckRegistrySide(side), 0);
    EXPECT_EQ(host_->CueBusyWord(side), 0);
  }
  // So nothing waits for its fighters to load.
  EXPECT_EQ(host_->LoadsFighters(), 0);
  // The keyed record service holds no record offline.
  EXPECT_EQ(PairKeyedTest(3, 4), 0);
  EXPECT_TRUE(FighterSideHostInstalled());
  EXPECT_TRUE(KeyedRecordQueryInstalled());
  RemoveFlowSeams();
  EXPECT_EQ(GetFighterSideHost(), nullptr);
  EXPECT_FALSE(KeyedRecordQueryInstalled());
}

TEST_F(FighterSideHostTest, WithoutActorsTheActorStepsDoNothing) {
  ActorSlotManager* saved = gActorSlotManager;
  gActorSlotManager = nullptr;
  EXPECT_EQ(host_->FindReadyEntry32(), 0);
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
  EXPECT_EQ(host_->FindReadyEntry32(), 1);
  manager.releasedPending[1] = 1;
  EXPECT_EQ(host_->IsReleasePending(0), 0);
  EXPECT_EQ(host_->IsReleasePending(1), 1);
  gActorSlotManager = saved;
}

TEST_F(FighterSideHostTest, ASpawnedSideGetsItsBootEntries) {
  const bool made = ActorSetupTable == nullptr;
  if (made) CreateActorSetupTable();
  ASSERT_NE(ActorSetupTable, nullptr);
  CreatePlayerRecordStore();
  uint8_t* record = GetPlayerRecord(2);
  StoreBE16(record + 24, 3);
  StoreBE16(record + 26, 5);
  ShortParamRecord* shortEntry = GetEntry36(ActorSetupTable, 1);
  ParamRecord* entry = GetEntry80(ActorSetupTable, 1);
  shortEntry->flag = 9;
  entry->role = 4;
  host_->SpawnSide(1, SideIdRef{2, 0, 0, 0xff, 0});
  EXPECT_EQ(shortEntry->flag, 0);  // initialised
  EXPECT_EQ(shortEntry->heapWord, 18u);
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

}  // namespace
