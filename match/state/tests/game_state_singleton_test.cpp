/*
 * Checks the life of the global game state: its creation, the moment it becomes ready, and the
 * saving and restoring of participants' states. Creation builds a record block, a director, a
 * module and a draw module. The run call raises Ready once the module and the slot catalogue have
 * loaded; before that, the readers answer zero or null, apart from the one for the record block.
 * Adding a participant copies the live state into one of two slots, and removing it copies that
 * state back into the live objects.
 */
#include "match/state/game_state_singleton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "match/state/tests/state_test_support.h"
#include "render/appearance/appearance_snapshot.h"
#include "tools/fixtures/item_pack_writer.h"

namespace {

using state_test::MakeItem;

// A free slot holds -1, so IsParticipantId(-1) answers 1 on a ready state with a free slot; the 0
// here shows that readiness counts before the slots do. GetParticipantStateBlock is left out
// because it answers before the state is ready.
void ExpectNoCurrentReader() {
  EXPECT_EQ(IsGameStateReady(), 0u);
  EXPECT_EQ(GetStateGlobalA(), nullptr);
  EXPECT_EQ(GetCurrentStateDirector(), nullptr);
  EXPECT_EQ(GetCurrentStateModule(), nullptr);
  EXPECT_EQ(IsParticipantId(-1), 0);
  EXPECT_EQ(IsGameStateSettled(), 0);
  EXPECT_EQ(GetAppearanceStateRecord(), nullptr);  // the drawing side's view follows
}

// The world with the async-job queue and a singleton that is not run yet.
class GameStateSingletonTest : public state_test::QueueWorld {};

TEST_F(GameStateSingletonTest, WithoutASingletonEveryReaderAnswersZeroAndTheStepsDoNothing) {
  ASSERT_EQ(gGameStateSingleton, nullptr);
  ExpectNoCurrentReader();
  EXPECT_EQ(GetParticipantStateBlock(), nullptr);
  EXPECT_EQ(IsParticipantId(3), 0);
  AddParticipant(3);
  RemoveParticipant(3, 1);
  ReleaseParticipantId(3);
  ClearParticipantIds();
  StateModuleStep(0, 0, 1);
  // Null records can be passed here because nothing is loaded without a singleton.
  LoadStateRecord21IntoState(nullptr, nullptr, 0, 0);
  StateFallbackScan();
  EXPECT_EQ(gGameStateSingleton, nullptr);
}

TEST_F(GameStateSingletonTest, BeforeReadyOnlyTheBlockIsAnsweredAndReadinessWaitsForBothParts) {
  singleton_ = CreateGameStateSingleton();
  ASSERT_NE(singleton_, nullptr);
  EXPECT_EQ(gGameStateSingleton, singleton_);
  EXPECT_EQ(singleton_->enabled.load(), 1u);
  ASSERT_NE(singleton_->StateRecordBlock, nullptr);
  ASSERT_NE(singleton_->StateDirector, nullptr);
  ASSERT_NE(singleton_->StateModule, nullptr);
  ASSERT_NE(singleton_->StateDrawModule, nullptr);
  EXPECT_EQ(singleton_->StateDrawModule->heapIndex, LastHeapIndex());
  EXPECT_NE(singleton_->StateDrawModule->workingBlock, nullptr);
  EXPECT_NE(singleton_->StateDrawModule->savedBlocks[0], nullptr);
  EXPECT_NE(singleton_->StateDrawModule->savedBlocks[1], nullptr);
  EXPECT_EQ(singleton_->ParticipantIds[0], -1);
  EXPECT_EQ(singleton_->ParticipantIds[1], -1);
  // The module's entries stand over the block's records from construction.
  EXPECT_EQ(EntryItem(singleton_->StateModule, 0),
            singleton_->StateRecordBlock->currentParticipant.data() + StateItemTableLayout::kItems);
  ExpectNoCurrentReader();
  EXPECT_EQ(GetParticipantStateBlock(), singleton_->StateRecordBlock);

  // The module has not loaded: not ready.
  GameStateSingletonRun(singleton_);
  EXPECT_EQ(singleton_->Ready, 0u);
  StateModuleFrameRun(singleton_->StateModule);
  EXPECT_EQ(singleton_->StateModule->Loaded, 0u);  // the builder's pack has not arrived
  // The delivery has to come between the two frame runs: the first finds no pack, and the second
  // sets Loaded.
  ASSERT_TRUE(state_test::DeliverSkinPack(singleton_->StateModule->ModuleBuilder));
  StateModuleFrameRun(singleton_->StateModule);
  ASSERT_EQ(singleton_->StateModule->Loaded, 1u);
  // Without a loaded catalogue: not ready either.
  SlotCatalogue* catalogue = gSlotCatalogue;
  // With the module already loaded, the catalogue is tried in three states: absent, present with
  // Loaded at 0, and loaded. Ready stays 0 for the first two. Each change is followed by a run
  // call, since that call is what raises Ready.
  gSlotCatalogue = nullptr;
  GameStateSingletonRun(singleton_);
  EXPECT_EQ(singleton_->Ready, 0u);
  catalogue->Loaded = 0;
  gSlotCatalogue = catalogue;
  GameStateSingletonRun(singleton_);
  EXPECT_EQ(singleton_->Ready, 0u);
  catalogue->Loaded = 1;
  GameStateSingletonRun(singleton_);
  EXPECT_EQ(singleton_->Ready, 1u);

  EXPECT_EQ(IsGameStateReady(), 1u);
  EXPECT_EQ(GetStateGlobalA(), gSlotCatalogue);
  EXPECT_EQ(GetCurrentStateDirector(), singleton_->StateDirector);
  EXPECT_EQ(GetCurrentStateModule(), singleton_->StateModule);
  EXPECT_EQ(GetAppearanceStateRecord(), static_cast<const CharacterStateObject*>(singleton_->StateModule));
  EXPECT_EQ(IsParticipantId(-1), 1);  // a free slot
  EXPECT_EQ(IsParticipantId(4), 0);
  // Ready is never taken back.
  catalogue->Loaded = 0;
  GameStateSingletonRun(singleton_);
  EXPECT_EQ(singleton_->Ready, 1u);
  catalogue->Loaded = 1;

  // Deletion clears the global.
  DeleteGameStateSingleton(singleton_, 1);
  // The object has just been deleted, so the fixture's pointer is cleared before anything can use
  // it again.
  singleton_ = nullptr;
  EXPECT_EQ(gGameStateSingleton, nullptr);
  ExpectNoCurrentReader();
  EXPECT_EQ(GetParticipantStateBlock(), nullptr);
}

TEST_F(GameStateSingletonTest, WithoutPartsTheSingletonIsNeverReady) {
  void* memory = AllocHeapBlock(uint32_t(sizeof(GameStateSingleton)), kAllocObject);
  // Constructed directly over a heap block with these arguments, the singleton has none of the
  // four parts that CreateGameStateSingleton supplies, so no number of runs can make it ready.
  singleton_ = ConstructStateHandler(memory, 1, 1);
  ASSERT_NE(singleton_, nullptr);
  EXPECT_EQ(singleton_->StateRecordBlock, nullptr);
  EXPECT_EQ(singleton_->StateDirector, nullptr);
  EXPECT_EQ(singleton_->StateModule, nullptr);
  EXPECT_EQ(singleton_->StateDrawModule, nullptr);
  for (int i = 0; i < 3; ++i) GameStateSingletonRun(singleton_);
  EXPECT_EQ(singleton_->Ready, 0u);
  ExpectNoCurrentReader();
  EXPECT_EQ(GetParticipantStateBlock(), nullptr);
  // Both slots are free, so it is the lack of readiness, not of room, that keeps id 1 out.
  AddParticipant(1);
  EXPECT_EQ(singleton_->ParticipantIds[0], -1);
}

class ReadySingletonTest : public state_test::SingletonWorld {
 protected:
  int32_t* Ids() { return singleton_->ParticipantIds; }
  // Gives item k of the table saved for participant slot i. The record starts with the item id,
  // which the tests read with LoadBE16.
  uint8_t* SavedItem(int32_t i, size_t k) {
    return ItemRecordAt(block_->savedParticipants[i].data() + StateItemTableLayout::kItems, k);
  }
};

TEST_F(ReadySingletonTest, TheFallbackScanResetsTheFallbackRecordsTwoWords) {
  // The words start non-zero so that the zeros checked afterwards can come from the scan alone.
  singleton_->Fallback = StateFallbackRecord{3, 5};
  StateFallbackScan();
  EXPECT_EQ(singleton_->Fallback.scanWordA, 0);
  EXPECT_EQ(singleton_->Fallback.scanWordB, 0);
  EXPECT_EQ(GetCurrentStateModule(), singleton_->StateModule);  // nothing else changes
}

// A snapshot is spread over three objects under one slot index: the item table and the current
// slot in the record block, the drawing block in the draw module, and the current entry in the
// module. These parts belong together; if one were left out, a later restore would mix two states.
TEST_F(ReadySingletonTest, AddingKeepsOneSlotPerIdAndSnapshotsTheState) {
  SetBlockItem(0, MakeItem(1, 101));
  module_->CurrentItemEntry = 4;
  AppearanceSnapshotHandler* draw = singleton_->StateDrawModule;
  draw->workingBlock[3].modeKey = 0x77;  // the drawing slot takes a copy of the working block
  AddParticipant(7);
  EXPECT_EQ(Ids()[0], 7);
  EXPECT_EQ(Ids()[1], -1);
  EXPECT_EQ(std::memcmp(block_->savedParticipants[0].data(), block_->currentParticipant.data(),
                        StateItemTableLayout::kSize),
            0);
  EXPECT_EQ(std::memcmp(block_->savedSlots[0].data(), block_->currentSlot.data(), ItemRecordLayout::kSize),
            0);
  EXPECT_EQ(draw->savedBlocks[0][3].modeKey, 0x77u);
  EXPECT_EQ(module_->SavedEntry[0], 4u);
  EXPECT_EQ(IsParticipantId(7), 1);

  // The same id again: the same slot, snapshotted again.
  SetBlockItem(0, MakeItem(1, 102));
  // An id that is already present has to be found before a free slot is taken, or 7 would fill
  // slot 1 as well. The saved item id moves from 101 to 102.
  AddParticipant(7);
  EXPECT_EQ(Ids()[0], 7);
  EXPECT_EQ(Ids()[1], -1);
  EXPECT_EQ(LoadBE16(SavedItem(0, 0)), 102);

  AddParticipant(8);
  EXPECT_EQ(Ids()[1], 8);
  EXPECT_EQ(IsParticipantId(-1), 0);  // no slot free
  // A third id with both slots taken changes nothing.
  SetBlockItem(0, MakeItem(1, 103));
  // The live item is 103 by now, so the 102 still found in both slots shows that the refused call
  // copied nothing.
  AddParticipant(9);
  EXPECT_EQ(Ids()[0], 7);
  EXPECT_EQ(Ids()[1], 8);
  EXPECT_EQ(LoadBE16(SavedItem(0, 0)), 102);
  EXPECT_EQ(LoadBE16(SavedItem(1, 0)), 102);

  ClearParticipantIds();
  EXPECT_EQ(Ids()[0], -1);
  EXPECT_EQ(Ids()[1], -1);
}

TEST_F(ReadySingletonTest, AddingMinusOneSnapshotsIntoTheFirstFreeSlotWhichStaysFree) {
  SetBlockItem(0, MakeItem(2, 205));
  // -1 is both the id passed in and the mark of a free slot. The copy is made, but the slot still
  // counts as free, so a later add can write over it.
  AddParticipant(-1);
  EXPECT_EQ(Ids()[0], -1);
  EXPECT_EQ(LoadBE16(SavedItem(0, 0)), 205);
  EXPECT_EQ(IsParticipantId(-1), 1);
}

TEST_F(ReadySingletonTest, ReleasingAndRemovingByTheirIds) {
  AddParticipant(2);
  AddParticipant(5);
  ReleaseParticipantId(2);  // id 2 is never released
  EXPECT_EQ(Ids()[0], 2);
  ReleaseParticipantId(5);
  EXPECT_EQ(Ids()[1], -1);
  AddParticipant(5);
  // Both slots are taken, so -1 matches none, and 99 was never added. A restore with restart set
  // to 1 would move StepState to kRestart, so finding kLoaded below shows that none took place.
  RemoveParticipant(-1, 1);
  RemoveParticipant(99, 1);
  EXPECT_EQ(Ids()[0], 2);
  EXPECT_EQ(Ids()[1], 5);
  EXPECT_EQ(module_->StepState, ModuleRunStep::kLoaded);  // nothing restored
}

TEST_F(ReadySingletonTest, RemovingRestoresTheSnapshotIntoTheModule) {
  SetBlockItem(0, MakeItem(1, 111));
  SetBlockItem(1, MakeItem(2, 222));
  module_->CurrentItemEntry = 1;
  AppearanceSnapshotHandler* draw = singleton_->StateDrawModule;
  draw->workingBlock[3].modeKey = 0x66;
  AddParticipant(6);
  // The live state is changed after the snapshot, so the values checked below must come from the
  // saved copy: item 111 and not 333, current entry 1 and not 0, key 0x66 and not 0.
  draw->workingBlock[3].modeKey = 0;
  SetBlockItem(0, MakeItem(3, 333));
  module_->CurrentItemEntry = 0;
  RemoveParticipant(6, 1);
  EXPECT_EQ(Ids()[0], -1);
  EXPECT_EQ(LoadBE16(EntryItem(module_, 0)), 111);
  EXPECT_EQ(LoadBE16(EntryItem(module_, 1)), 222);
  EXPECT_EQ(module_->CurrentItemEntry, 1u);
  EXPECT_EQ(draw->workingBlock[3].modeKey, 0x66u);         // the drawing slot's copy restored
  EXPECT_EQ(module_->StepState, ModuleRunStep::kRestart);  // restored with restart
}

TEST_F(ReadySingletonTest, TheModuleStepRebuildsTheStoredSetAndTakesRecordZero) {
  // Both fields start with values that the step must replace, so the checks cannot pass on
  // leftovers.
  block_->mode = kParticipantSetAdopted;
  block_->stateId = 12;
  // The second argument ends up as the mode word of the stored record. The third asks for a
  // restart: 0 leaves the module in kLoaded, while 1 moves it to kRestart with Loading raised, as
  // the second call shows.
  StateModuleStep(0, 3, 0);
  EXPECT_EQ(block_->mode, kParticipantSetBuilt);
  EXPECT_EQ(block_->stateId, -1);
  EXPECT_EQ(block_->currentIndex, 0);
  EXPECT_EQ(LoadBE32(block_->stateRecord.data() + PlayerStateRecordLayout::kModeWord), 3u);
  // The current table is the stored table.
  EXPECT_EQ(std::memcmp(block_->currentParticipant.data() + StateItemTableLayout::kItems,
                        block_->stateRecord.data() + PlayerStateRecordLayout::kExpandedRecord +
                            StateItemTableLayout::kItems,
                        10 * ItemRecordLayout::kSize),
            0);
  EXPECT_EQ(module_->StepState, ModuleRunStep::kLoaded);  // no restart
  StateModuleStep(0, 3, 1);
  EXPECT_EQ(module_->StepState, ModuleRunStep::kRestart);
  EXPECT_EQ(module_->Loading.load(), 1u);
}

TEST_F(ReadySingletonTest, LoadingAStoredRecordTakesItsItemsAndTheProfileAndForcesTheInitialMotion) {
  fixtures::SavedStateRecordSpec recipe;
  // Item k gets the id 100 * (k + 1), so an item that lands in the wrong entry shows up at once.
  for (uint8_t k = 0; k < 10; ++k) recipe.items[k] = {uint8_t(k + 1), uint16_t(100 * (k + 1)), 0, 0xFFFF};
  recipe.extra = {9, 901, 0, 0xFFFF};
  std::vector<uint8_t> record = fixtures::WriteSavedPlayerStateRecord(recipe);
  std::vector<uint8_t> profile(StateItemTableLayout::kProfileSize);
  // Neighbouring bytes differ, so a profile copied a few bytes off would not compare equal.
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = uint8_t(i * 7 + 1);
  LoadStateRecord21IntoState(profile.data(), record.data(), 44, 0);
  // The profile went into the given record's table, not its items.
  const uint8_t* table = record.data() + PlayerStateRecordLayout::kExpandedRecord;
  EXPECT_EQ(std::memcmp(table, profile.data(), IdRecordLayout::kSize), 0);
  EXPECT_EQ(table[StateItemTableLayout::kFlag], profile[StateItemTableLayout::kProfileFlag]);
  // Item records are 100 bytes long, so offset 300 is item 3 with id 100 * 4 = 400. It shows that
  // the profile did not run over the items.
  EXPECT_EQ(LoadBE16(table + StateItemTableLayout::kItems + 300), 400);
  EXPECT_EQ(block_->stateId, 44);
  EXPECT_EQ(block_->mode, kParticipantSetAdopted);
  EXPECT_EQ(block_->currentIndex, 0);
  // The call changes the caller's own record, and the block ends up with the same bytes, profile
  // included. A caller must therefore pass a record that may be written to.
  EXPECT_EQ(std::memcmp(block_->stateRecord.data(), record.data(), PlayerStateRecordLayout::kSize), 0);
  for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(LoadBE16(EntryItem(module_, k)), 100 * (k + 1)) << k;
  EXPECT_EQ(director_->ForceInitialMotion, 1u);
  EXPECT_EQ(module_->StepState, ModuleRunStep::kRestart);
  EXPECT_EQ(module_->Loading.load(), 1u);
}

// The drawing side reads the ready module through gCurrentStateRecord: its
// participants are the module's entries, each with its item record as the
// appearance descriptor (mode: the category; first field: the item id), so
// the snapshot handler's scan walks the used items.
TEST_F(ReadySingletonTest, TheSnapshotScanSeesTheModulesEntriesAsParticipants) {
  const CharacterStateObject* record = GetAppearanceStateRecord();
  ASSERT_EQ(record, static_cast<const CharacterStateObject*>(module_));
  for (uint32_t i = 0; i < kParticipantCount; ++i)
    EXPECT_EQ(GetAppearanceParticipant(record, i), module_->Entries[i]) << i;
  EXPECT_EQ(GetAppearanceParticipant(record, kParticipantCount), nullptr);
  SetBlockItem(0, MakeItem(1, 111));
  SetBlockItem(1, MakeItem(2, 222));
  SetBlockItem(2, MakeItem(3, 333));
  SetBlockItem(3, MakeItem(0, 0xFFFF));  // not in use
  ASSERT_NE(StateArrayQueryB(record, 1), nullptr);
  EXPECT_EQ(StateArrayQueryB(record, 1)->Mode(), 2);
  EXPECT_EQ(StateArrayQueryB(record, 1)->FirstField(), 222);

  AppearanceSnapshotHandler* draw = singleton_->StateDrawModule;
  // The cached pairs sit in slots 4 and 0, out of step with entries 0 and 1, so the scan has to
  // look for a matching category and item id and cannot just compare equal indexes.
  draw->workingBlock[4].modeKey = 1;
  draw->workingBlock[4].fieldKey = 111;
  draw->workingBlock[0].modeKey = 2;
  draw->workingBlock[0].fieldKey = 222;
  // These three fields start a scan by hand at entry 0; each run call below then advances it by
  // one stage.
  draw->scanState = 1;
  draw->participantIndex = 0;
  draw->status = 1;
  // Entries 0 and 1 are cached; entry 2 is not: the scan stops there.
  RunAppearanceSnapshotHandler(draw);
  EXPECT_EQ(draw->scanState, 2u);
  EXPECT_EQ(draw->participantIndex, 2u);
  EXPECT_EQ(IsAppearanceSnapshotStatusOne(draw), 1u);
  // The next frame passes it over; entry 3 is not in use: the scan is complete.
  RunAppearanceSnapshotHandler(draw);
  EXPECT_EQ(draw->scanState, 1u);
  EXPECT_EQ(draw->participantIndex, 3u);
  // It takes this third run to end the scan at the unused entry 3: scanState drops to 0 and status
  // goes from 1 to 2, while the index stays at 3, the number of used entries.
  RunAppearanceSnapshotHandler(draw);
  EXPECT_EQ(draw->scanState, 0u);
  EXPECT_EQ(draw->status, 2u);
  EXPECT_EQ(draw->participantIndex, 3u);
}

// Settled needs Loading at 0, BuildComplete at 1 and a draw status of 0 or 2. The test starts from
// a settled state, breaks one condition at a time and puts it back before the next, so each 0 has
// a single cause. Status 2 is what a completed scan leaves behind, so it must not count as busy.
TEST_F(ReadySingletonTest, SettledWhenNothingLoadsBuildsOrIsBusy) {
  module_->Loading.store(0);
  director_->BuildComplete.store(1);
  singleton_->StateDrawModule->status = 0;
  EXPECT_EQ(IsGameStateSettled(), 1);
  module_->Loading.store(1);
  EXPECT_EQ(IsGameStateSettled(), 0);
  module_->Loading.store(0);
  director_->BuildComplete.store(0);
  EXPECT_EQ(IsGameStateSettled(), 0);
  director_->BuildComplete.store(1);
  singleton_->StateDrawModule->status = 1;
  EXPECT_EQ(IsGameStateSettled(), 0);
  singleton_->StateDrawModule->status = 2;
  EXPECT_EQ(IsGameStateSettled(), 1);
}

}  // namespace
