/*
 * Builds source item loaders on a hand-filled source record, steps them frame by frame, and checks
 * when the item array appears on the record, what its entries hold and when the loader reports
 * done. Make gives the loader a pointer to the fixture's record, so a test sets the record's words
 * first, calls Make, and then runs frames through SourceItemLoaderRun or RunToDone. TearDown frees
 * whatever array is still on the record. The last test stands apart: it swaps in its own game root
 * and checks the begin operations of the flow controller.
 */
#include "match/state/source_item_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/slots/slot_data_tables.h"
#include "match/state/item_record.h"
#include "match/state/state_item_table.h"
#include "match/state/tests/state_test_support.h"
#include "match/steps/screen_services_port.h"
#include "screens/manager/screen_services_provider.h"
#include "screens/manager/system_flow_requests.h"
#include "tools/fixtures/item_pack_writer.h"

namespace {

using state_test::CatalogueId;

// The loader works on source_, whose descriptor points into the buffer of descriptor_, so that
// vector must not be resized between Make and the last run.
class SourceItemLoaderTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    descriptor_.assign(IdRecordLayout::kSize, 0);
    source_.heapIndex = 3;
  }
  void TearDown() override {
    // The loader goes before the array it filled, and both go before StateWorld is torn down.
    if (loader_) DeleteSourceItemLoader(loader_, 1);
    loader_ = nullptr;
    if (source_.itemArray) HeapFree(source_.itemArray, kAllocObject);
    source_.itemArray = nullptr;
    gSlotDataTables = nullptr;
    StateWorld::TearDown();
  }
  SourceItemLoader* Make(uint32_t id) {
    source_.sourceId = id;
    source_.descriptor = descriptor_.data();
    loader_ = ConstructSourceItemLoader(NewObjectBlock(uint32_t(sizeof(SourceItemLoader))), &source_);
    return loader_;
  }
  // Runs until done (at most n frames); answers the frames taken.
  int RunToDone(int n = 8) {
    // Done is tested after the run, so the answer counts the runs needed: a loader that builds in
    // its first run and reports done after the second gives 2. The answer -1 means it was still
    // not done after n runs.
    for (int frame = 1; frame <= n; ++frame) {
      SourceItemLoaderRun(loader_);
      if (IsSourceItemLoaderDone(loader_)) return frame;
    }
    return -1;
  }
  uint8_t* Item(size_t k) { return ItemRecordAt(source_.itemArray, k); }

  std::vector<uint8_t> descriptor_;
  StateSourceRecord source_;
  SourceItemLoader* loader_ = nullptr;
};

TEST_F(SourceItemLoaderTest, ASkippingSourceOrOneWithItsArrayIsDoneAtOnce) {
  source_.skipFlag = 1;
  ASSERT_NE(Make(312), nullptr);
  EXPECT_EQ(IsSourceItemLoaderDone(loader_), 1u);
  EXPECT_EQ(loader_->LoaderState, 0u);
  EXPECT_EQ(loader_->enabled.load(), 1u);
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(source_.itemArray, nullptr);  // never allocates
  DeleteSourceItemLoader(loader_, 1);

  source_.skipFlag = 0;
  uint8_t own[kItemRecords11Size] = {};
  source_.itemArray = own;
  Make(312);
  EXPECT_EQ(IsSourceItemLoaderDone(loader_), 1u);
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(source_.itemArray, own);
  // own is a stack array, so it must leave the record before TearDown, which would hand it to
  // HeapFree.
  source_.itemArray = nullptr;
}

TEST_F(SourceItemLoaderTest, AValidStoredSetOfTheCategoryGivesItsItemsAndTheTensDigitsRecord) {
  fixtures::SavedStateRecordSpec recipe;
  for (uint8_t k = 0; k < 10; ++k) recipe.items[k] = {uint8_t(k + 1), uint16_t(300 + k), 0, 0xFFFF};
  recipe.extra = {9, 390, 0, 0xFFFF};
  const std::vector<uint8_t> saved = fixtures::WriteSavedPlayerStateRecord(recipe);
  // 312 / 100 = 3 picks the stored set at index 3, so the saved bytes go to 3 x kSize.
  std::memcpy(GetPlayerStateRecords() + 3 * PlayerStateRecordLayout::kSize, saved.data(),
              PlayerStateRecordLayout::kSize);
  Make(312);  // category 3, tens digit 1
  EXPECT_EQ(loader_->LoaderState, 9u);
  EXPECT_EQ(RunToDone(), 2);  // built in the first frame, done in the second
  ASSERT_NE(source_.itemArray, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(source_.itemArray), 3u);
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(LoadBE16(Item(k)), 300 + k) << k;
  // Record 10 is the stored record at 20 + 100 x 1: the first table bytes.
  EXPECT_EQ(std::memcmp(Item(10), saved.data() + 120, ItemRecordLayout::kSize), 0);
  EXPECT_EQ(loader_->LoaderState, 0u);
  SourceItemLoaderRun(loader_);  // nothing more
  EXPECT_EQ(loader_->Done, 1u);
}

TEST_F(SourceItemLoaderTest, AnInvalidStoredSetIsReplacedByDefaultsOneFrameLater) {
  fixtures::SavedStateRecordSpec recipe;
  // Without its checksum the set does not count as valid. Id 200 belongs to category 2, so it is
  // copied to index 2 below.
  recipe.checksum = false;
  const std::vector<uint8_t> saved = fixtures::WriteSavedPlayerStateRecord(recipe);
  std::memcpy(GetPlayerStateRecords() + 2 * PlayerStateRecordLayout::kSize, saved.data(),
              PlayerStateRecordLayout::kSize);
  // This 5 must turn up in the mode word of the default set that the loader builds in its own
  // Record.
  descriptor_[IdRecordLayout::kSmallValue] = 5;
  Make(200);
  // The first run finds the set invalid and moves to state 10, the second builds the defaults and
  // the array, and the third reports done.
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(loader_->LoaderState, 10u);
  EXPECT_EQ(source_.itemArray, nullptr);  // nothing allocated in this frame
  SourceItemLoaderRun(loader_);
  ASSERT_NE(source_.itemArray, nullptr);
  EXPECT_EQ(LoadBE32(loader_->Record.data() + PlayerStateRecordLayout::kModeWord), 5u);
  EXPECT_EQ(Item(0)[ItemRecordLayout::kCategory], 1);  // the default set's first record
  EXPECT_EQ(std::memcmp(Item(10), loader_->Record.data() + PlayerStateRecordLayout::kDetailEntry,
                        ItemRecordLayout::kSize),
            0);
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(IsSourceItemLoaderDone(loader_), 1u);
}

TEST_F(SourceItemLoaderTest, Id4999TakesTheStoredRoadForACategoryTheStoreDoesNotKeep) {
  Make(4999);  // category 49: no stored set, so the defaults
  EXPECT_EQ(loader_->LoaderState, 9u);
  // Three frames, as for an invalid set: one to turn to the defaults, one to build and one to
  // report done.
  EXPECT_EQ(RunToDone(), 3);
  EXPECT_NE(source_.itemArray, nullptr);
}

TEST_F(SourceItemLoaderTest, Id5000WaitsForTheCatalogueAndBuildsInTheFrameItIsLoaded) {
  // 6100 / 100 = 61 is the number of the preset, whose two members must fill records 0 and 1 in
  // this order.
  const SlotPresetMember members[] = {{CatalogueId(2, 0), 2, 0}, {CatalogueId(5, 1), 5, 0}};
  const SlotPreset preset{61, 2, members};
  const SlotDataTable<SlotPreset> presets{0, 1, &preset};
  SlotDataTables tables;
  tables.presets = &presets;
  gSlotDataTables = &tables;
  Make(6100);
  EXPECT_EQ(loader_->LoaderState, 7u);
  // Runs with the catalogue not loaded leave state 7 and no array; the first run after Loaded
  // turns 1 builds at once.
  gSlotCatalogue->Loaded = 0;
  SourceItemLoaderRun(loader_);
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(loader_->LoaderState, 7u);
  EXPECT_EQ(source_.itemArray, nullptr);
  gSlotCatalogue->Loaded = 1;
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(loader_->LoaderState, 12u);
  ASSERT_NE(source_.itemArray, nullptr);
  EXPECT_EQ(LoadBE16(Item(0)), CatalogueId(2, 0));
  EXPECT_EQ(LoadBE16(Item(1)), CatalogueId(5, 1));
  EXPECT_EQ(LoadBE16(Item(2)), ItemRecordLayout::kNoItemId);  // every record starts initialised
  EXPECT_EQ(LoadBE16(Item(10)), ItemRecordLayout::kNoItemId);
  SourceItemLoaderRun(loader_);
  EXPECT_EQ(IsSourceItemLoaderDone(loader_), 1u);
}

TEST_F(SourceItemLoaderTest, AnArrayThatCannotBeAllocatedStillFinishes) {
  source_.heapIndex = 3;
  std::vector<void*> held;
  {
    ScopedThreadHeap heap(3);
    // The sizes fall from 65536 to 16 so that smaller blocks use up the gaps the larger ones
    // leave, until not even 16 bytes can be had.
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* b = AllocHeapBlock(size, kAllocPlain)) held.push_back(b);
  }
  Make(4999);
  // The same id takes 3 frames with a working heap too, so a failed allocation does not hold the
  // loader up.
  EXPECT_EQ(RunToDone(), 3);
  EXPECT_EQ(source_.itemArray, nullptr);
  for (void* b : held) HeapFree(b, kAllocPlain);
}

TEST_F(SourceItemLoaderTest, ItsFlowControllerIsTheGameManagersAndMissingWithoutTheScreenServices) {
  source_.skipFlag = 1;
  ASSERT_NE(Make(312), nullptr);
  EXPECT_EQ(loader_->Flow, nullptr);
  DeleteSourceItemLoader(loader_, 1);

  SetScreenServicesPort(ScreenServicesProvider());
  Make(312);
  ASSERT_NE(loader_->Flow, nullptr);
  EXPECT_EQ(loader_->Flow->RequestWord, 0u);
  EXPECT_EQ(IsSourceItemLoaderDone(loader_), 1u);
  // The controller goes with the loader.
  DeleteSourceItemLoader(loader_, 1);
  // Cleared so that TearDown does not delete the loader a second time.
  loader_ = nullptr;
  SetScreenServicesPort(nullptr);
}

// Runs without the fixture: the global root points at a local one during the test, so the old
// pointer must be put back before the end.
TEST(SourceItemLoaderFlow, TheOperationsStartOnlyWhenTheRootsGatedWordIsSet) {
  GameRoot root{};
  GameRoot* saved = gGameRoot;
  gGameRoot = &root;
  SystemFlowController flow;
  // The start values are not zero so that each clearing can be seen; words already at 0 would pass
  // even if the operation did nothing.
  flow.RequestWord = 4;
  flow.ResultWordA = flow.ResultWordB = 9;
  flow.ServiceAux = 3;
  // Gate closed: the service operation begins, the results are cleared and
  // the operation is not started.
  BeginFlowPrepare(&flow, 1, 2);
  EXPECT_EQ(flow.RequestWord, 0u);
  EXPECT_EQ(flow.ServiceBusy, 1u);
  EXPECT_EQ(flow.ResultWordA, 0u);
  EXPECT_EQ(flow.ResultWordB, 0u);
  EXPECT_EQ(flow.lastOperation, 0u);
  // Gate open: busy, results and (for prepare) aux cleared; the operation
  // takes the arguments unchanged.
  root.head.words[2] = 1;
  flow.ServiceAux = 3;
  BeginFlowPrepare(&flow, 1, 2);
  EXPECT_EQ(flow.ServiceBusy, 0u);
  EXPECT_EQ(flow.ServiceAux, 0u);
  EXPECT_EQ(flow.lastOperation, 1u);
  EXPECT_EQ(flow.lastArguments[0], 1u);
  EXPECT_EQ(flow.lastArguments[1], 2u);
  // Prepare cleared this word above; locate has to leave the 3 in place.
  flow.ServiceAux = 3;
  BeginFlowLocate(&flow, 1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(flow.ServiceAux, 3u);
  EXPECT_EQ(flow.lastOperation, 2u);
  EXPECT_EQ(flow.lastArguments[7], 8u);
  uint8_t buffer[4];
  BeginFlowRead(&flow, 5, buffer, 4);
  EXPECT_EQ(flow.lastOperation, 4u);
  EXPECT_EQ(flow.lastBuffer, buffer);
  flow.RequestWord = 6;
  BeginFlowFinish(&flow, 9);
  EXPECT_EQ(flow.RequestWord, 6u);  // finish leaves the request word
  EXPECT_EQ(flow.lastOperation, 3u);
  EXPECT_EQ(flow.lastArguments[0], 9u);
  gGameRoot = saved;
}

}  // namespace
