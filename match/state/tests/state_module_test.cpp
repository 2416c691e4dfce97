/*
 * Drives a state module through its loading pass and through the edits made to its item entries.
 * The entries point into a shared block of eleven item records: places 0 to 9, and place 10 for
 * the extra item. Tests write records into that block, then either restart the pass and step it
 * with RunModule while delivering packs, or call an edit function directly. They then check the
 * items, the link keys that group entries, the selected entry and the step state, where kRestart
 * means that an edit asked for a new pass.
 */
#include "match/state/state_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "match/state/entry_codes.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_data.h"
#include "match/state/state_director.h"
#include "match/state/tests/state_test_support.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/character_skin.h"
#include "tools/fixtures/item_pack_writer.h"

namespace {

using state_test::CatalogueId;
using state_test::DeliverPack;
using state_test::MakeItem;

// The helpers read through the module's entries while SetItems writes to the block, so a test sees
// an entry's current contents without refreshing anything.
class StateModuleTest : public state_test::SingletonWorld {
 protected:
  uint16_t ItemId(int32_t i) { return LoadBE16(EntryItem(module_, i) + ItemRecordLayout::kItemId); }
  uint8_t Category(int32_t i) { return EntryItem(module_, i)[ItemRecordLayout::kCategory]; }
  // Ids combine category and place: {1, 2, 3} gives 100, 201 and 302. Places after the list keep
  // what they held.
  void SetItems(std::initializer_list<uint8_t> categories) {
    size_t k = 0;
    for (uint8_t c : categories) {
      SetBlockItem(k, MakeItem(c, uint16_t(100 * c + k)));
      ++k;
    }
  }
};

TEST_F(StateModuleTest, ConstructionMakesItsDrawingObjectsAndItsEntries) {
  EXPECT_EQ(module_->StepState, ModuleRunStep::kLoaded);
  EXPECT_EQ(module_->Loaded, 1u);
  EXPECT_EQ(module_->ModuleMode, 1u);
  ASSERT_NE(module_->ModuleBuilder, nullptr);
  EXPECT_EQ(module_->ModuleBuilder->kind, 1u);
  EXPECT_EQ(module_->ModuleBuilder->renderMode, 4u);
  EXPECT_EQ(module_->ModuleBuilder->levelCount, 1u);
  EXPECT_EQ(module_->ModuleHeap, int32_t(LastHeapIndex()));
  EXPECT_EQ(module_->SecondaryHeap, -1);
  // Equal addresses, not equal contents, are expected: an entry refers to the block's record
  // itself, so a later SetBlockItem changes what the entry shows.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(EntryItem(module_, i), BlockItem(size_t(i)));
  EXPECT_EQ(EntryItem(module_, 10), BlockItem(10));
  EXPECT_NE(module_->Entries[0]->CatalogueItemCopy, nullptr);
  // Both calls give the address of the extra item in place 10, not the start of the block.
  EXPECT_EQ(GetStateItemArray(module_), BlockItem(10));
  EXPECT_EQ(module_->GetExtraItemBase(), BlockItem(10));
}

TEST_F(StateModuleTest, AnEmptyPassRunsFromThreeToFourteenInOneFrame) {
  // These items are made without pack numbers, so the pass has nothing to wait for and a single
  // RunModule call takes it to the end.
  SetItems({1, 2, 3});
  RestartModuleLoad(module_);
  EXPECT_EQ(module_->FrameHandler::enabled.load(), 1u);
  EXPECT_EQ(module_->Loading.load(), 1u);
  EXPECT_EQ(RunModule(), ModuleRunStep::kDone);
  EXPECT_EQ(module_->Loading.load(), 0u);
  EXPECT_EQ(module_->FrameHandler::enabled.load(), 0u);
  // One compose request for each of the three used items.
  EXPECT_EQ(module_->ModuleBuilder->composeRequests.load(), 3u);
  EXPECT_EQ(director_->BuildRequested, 0u);  // nothing bound, nothing to build
  EXPECT_EQ(RunModule(), ModuleRunStep::kDone);
}

TEST_F(StateModuleTest, APassThatBindsPartsAsksTheDirectorForABuild) {
  SetBlockItem(0, MakeItem(1, 101, /*phase0*/ 11));
  RestartModuleLoad(module_);
  // The first call requests pack 11 and the second finds the loader still busy, so the step stays
  // at phase 0 until the pack is delivered.
  EXPECT_EQ(RunModule(), ModuleEntryPhaseStep(0));
  EXPECT_TRUE(IsNotifyingHandleBusy(module_->PackLoader));
  EXPECT_EQ(RunModule(), ModuleEntryPhaseStep(0));
  fixtures::ItemPartSpec part;
  // The part index decides the binding: part 2 of entry 0 ends up in slot 2.
  part.k = 2;
  part.model = state_test::ModelWithMaterial(1);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemPartPack({part})));
  EXPECT_EQ(RunModule(), ModuleRunStep::kDone);
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[2], GetPartRecord(module_->Entries[0], 2));
  // The bound part is what leads to the build request. The pending mark is already back at 0 once
  // the director has been asked.
  EXPECT_EQ(director_->BuildRequested, 1u);
  EXPECT_EQ(module_->PendingDirectorBuild, 0u);
}

TEST_F(StateModuleTest, AnUnreadablePackDoesNotStallThePass) {
  SetBlockItem(0, MakeItem(1, 101, 11, 21));
  RestartModuleLoad(module_);
  EXPECT_EQ(RunModule(), ModuleEntryPhaseStep(0));
  // An empty pack still ends the wait. The pass goes from phase 0 to phase 1, whereas the base
  // module's pass runs phases 1 to 5 before phase 0.
  ASSERT_TRUE(DeliverPack(module_->PackLoader, {}));
  EXPECT_EQ(RunModule(), ModuleEntryPhaseStep(1));
  ASSERT_TRUE(DeliverPack(module_->PackLoader, {}));
  EXPECT_EQ(RunModule(), ModuleRunStep::kDone);
  EXPECT_EQ(module_->Loading.load(), 0u);
}

TEST_F(StateModuleTest, ReplacingAnEqualItemChangesNothing) {
  SetItems({1, 2});
  RunModule();
  const ModuleRunStep before = module_->StepState;
  ItemRecord same;
  std::memcpy(same.data(), BlockItem(1), 100);
  // The last argument asks for a restart, yet a record with the same 100 bytes leaves the step
  // state alone. Below, a different record with 0 is stored without a restart, and one with 1 sets
  // kRestart.
  ReplaceEntryItem(module_, 1, same.data(), 1);
  EXPECT_EQ(module_->StepState, before);
  ItemRecord other = MakeItem(3, 300);
  ReplaceEntryItem(module_, 1, other.data(), 0);
  EXPECT_EQ(ItemId(1), 300);
  EXPECT_EQ(module_->CategoryThreeMark, 11u);
  EXPECT_EQ(module_->StepState, before);  // no restart
  ReplaceEntryItem(module_, 1, MakeItem(4, 400).data(), 1);
  EXPECT_EQ(module_->StepState, ModuleRunStep::kRestart);
}

TEST_F(StateModuleTest, ApplyOpensAPlaceRefreshesTheCopiesAndRestarts) {
  SetItems({1, 2, 3});
  RunModule();
  ItemRecord item = MakeItem(8, CatalogueId(8, 2));
  // The slot block is taken from the catalogue item with the same category and id, so the entry's
  // refreshed catalogue copy can be compared with it byte for byte.
  std::memcpy(item.data() + ItemRecordLayout::kSlotBlock,
              FindRecord12At(gSlotCatalogue, 0, 8, CatalogueId(8, 2)), ItemRecordLayout::kSlotBlockSize);
  ItemRequest request;
  request.targetEntry = 1;
  request.newCode = 38000000;
  // Entry -1 means a new item, so the request's target decides the place: entry 1 is opened and
  // the old entries 1 and 2 become 2 and 3. The request's code becomes the new entry's key.
  ApplyItemToEntry(module_, -1, item.data(), &request, 1, 0);
  EXPECT_EQ(Category(0), 1);
  EXPECT_EQ(Category(1), 8);
  EXPECT_EQ(ItemId(1), CatalogueId(8, 2));
  EXPECT_EQ(Category(2), 2);  // moved up
  EXPECT_EQ(Category(3), 3);
  EXPECT_EQ(GetLinkIndex(module_->Entries[1]), 38000000);
  EXPECT_EQ(module_->CurrentItemEntry, 1u);
  EXPECT_EQ(module_->StepState, ModuleRunStep::kRestart);
  const uint8_t* copy = GetCatalogueItemCopy(module_->Entries[1]);
  EXPECT_EQ(std::memcmp(copy, item.data() + ItemRecordLayout::kSlotBlock, 40), 0);
  // The screens' listing key is given back after the copy refresh.
  EXPECT_EQ(gSlotCatalogue->Listing.Slot, 8u);

  // With restart 0 the state, loading and handler stay as they were. The
  // slot block names the catalogue item's packs (words at 14): the pass
  // waits for them.
  for (int i = 0; i < 8 && RunModule() != ModuleRunStep::kDone; ++i) DeliverPack(module_->PackLoader, {});
  // The loop above gives up after eight frames, so a pass that never ends fails here instead of
  // hanging the test.
  ASSERT_EQ(module_->StepState, ModuleRunStep::kDone);
  ItemRecord again = MakeItem(8, CatalogueId(8, 1));
  // Naming entry 1 replaces its item in place, and no further place is opened.
  ApplyItemToEntry(module_, 1, again.data(), &request, 0, 0);
  EXPECT_EQ(ItemId(1), CatalogueId(8, 1));
  EXPECT_EQ(module_->StepState, ModuleRunStep::kDone);
  EXPECT_EQ(module_->Loading.load(), 0u);
}

TEST_F(StateModuleTest, RemovingARunMovesTheRestDownAndReKeys) {
  for (size_t k = 0; k < 10; ++k) SetBlockItem(k, MakeItem(uint8_t(1 + k % 7), uint16_t(1000 + k)));
  SetBlockItem(10, MakeItem(9, 1010));
  // Entries 3, 4 and 5 share a group: 31234, 31500 and 31777 all give 3 when divided by 10,000,
  // while 41000 gives 4 and ends the run.
  const int32_t links[11] = {1, 2, 3, 31234, 31500, 31777, 41000, 7, 8, 9, 10};
  for (int32_t i = 0; i < 11; ++i) SetLinkIndex(module_->Entries[i], links[i]);
  module_->CurrentItemEntry = 7;
  // Entry 3 itself stays and the rest of its run, 4 and 5, goes. The selection moves with its
  // item, from 7 to 7 - 2 = 5.
  RemoveEntryRun(module_, 3, 1);
  EXPECT_EQ(ItemId(3), 1003);
  EXPECT_EQ(ItemId(4), 1006);  // 6..10 moved down by two
  EXPECT_EQ(ItemId(8), 1010);
  EXPECT_EQ(Category(9), 0);  // reset
  EXPECT_EQ(Category(10), 0);
  EXPECT_EQ(module_->CurrentItemEntry, 5u);  // the selected entry followed its contents
  EXPECT_EQ(module_->StepState, ModuleRunStep::kRestart);
  // Re-keyed: entries 0..9 by their category codes, entry 10 unused: -1.
  EXPECT_EQ(GetLinkIndex(module_->Entries[4]), GetIdTableWordB(Category(4), 0));
  EXPECT_EQ(GetLinkIndex(module_->Entries[10]), -1);
}

TEST_F(StateModuleTest, KeysOfTheLastEntry) {
  for (size_t k = 0; k < 10; ++k) SetBlockItem(k, MakeItem(uint8_t(1 + k % 7), uint16_t(1000 + k)));
  SetBlockItem(10, MakeItem(9, 1010));
  AssignEntryKeys(module_);
  // The first entry of a category gets the plain code from the third column of the table.
  EXPECT_EQ(GetLinkIndex(module_->Entries[0]), state_data::kCategoryCodeTable[1][2]);
  EXPECT_EQ(GetLinkIndex(module_->Entries[10]), state_data::kCategoryCodeTable[9][2]);
  // A code of family 99 (the no-entry code) follows the no-entry code: its
  // family gets its last four digits cleared, plus 10,000.
  ItemRecord odd = MakeItem(200, 1011);
  SetBlockItem(10, odd);
  AssignEntryKeys(module_);
  // Clearing the last four digits leaves 99,990,000, and adding 10,000 gives 100,000,000.
  EXPECT_EQ(GetLinkIndex(module_->Entries[10]), 100000000);
}

TEST_F(StateModuleTest, PropagationCarriesTheNewGroupAndStopsAtAnotherGroup) {
  for (size_t k = 0; k < 8; ++k) SetBlockItem(k, MakeItem(uint8_t(1 + k % 7), uint16_t(1000 + k)));
  ItemRecord defaulted = MakeItem(4, 1003);
  // Row 3 lies inside the default table, so this entry takes its values from there. The next one
  // gets row 9, past the table's end, and falls back to its catalogue copy.
  defaulted.SetU8(ItemRecordLayout::kDefaultRow, 3);
  SetBlockItem(3, defaulted);
  ItemRecord fromCopy = MakeItem(5, 1004);
  fromCopy.SetU8(ItemRecordLayout::kDefaultRow, 9);
  SetBlockItem(4, fromCopy);
  uint8_t copy[60] = {};
  copy[44] = 12;
  copy[45] = 13;
  // The words are 100 plus their own offset, so a value read from the wrong offset shows in the
  // checks below.
  StoreBE16(copy + 46, 146);
  StoreBE16(copy + 48, 148);
  StoreBE16(copy + 50, 150);
  SetCatalogueItemCopy(module_->Entries[4], copy);
  const int32_t links[8] = {1, 2, 31234, 31777, 31900, 41000, 31111, 8};
  for (int32_t i = 0; i < 8; ++i) SetLinkIndex(module_->Entries[i], links[i]);
  // The ten-thousands come from the new key and the last four digits stay: 31777 becomes 50000 +
  // 1777 = 51777. The walk starts after entry 2 and stops at 41000, so the later 31111 keeps its
  // old group.
  PropagateEntryGroup(module_, 2, 52000, 0);
  EXPECT_EQ(GetLinkIndex(module_->Entries[3]), 51777);
  EXPECT_EQ(GetLinkIndex(module_->Entries[4]), 51900);
  EXPECT_EQ(GetLinkIndex(module_->Entries[5]), 41000);
  EXPECT_EQ(GetLinkIndex(module_->Entries[6]), 31111);  // after another group: not reached
  const uint8_t* r3 = EntryItem(module_, 3);
  EXPECT_EQ(LoadBE16(r3 + 12), state_data::kSlotDefaultTable[3].a);  // word 12
  EXPECT_EQ(LoadBE16(r3 + 14), state_data::kSlotDefaultTable[3].b);  // word 14
  EXPECT_EQ(r3[ItemRecordLayout::kLevelC], state_data::kSlotDefaultTable[3].c);
  EXPECT_EQ(LoadBE16(r3 + 10), 0);  // word 10
  // Byte 16 past the table: the values of the entry's own catalogue copy.
  const uint8_t* r4 = EntryItem(module_, 4);
  EXPECT_EQ(r4[ItemRecordLayout::kLevelC], 12);
  EXPECT_EQ(r4[ItemRecordLayout::kLevelD], 13);
  EXPECT_EQ(LoadBE16(r4 + 12), 146);  // word 12
  EXPECT_EQ(LoadBE16(r4 + 14), 148);  // word 14
  EXPECT_EQ(LoadBE16(r4 + 10), 150);  // word 10
  // No entry after the last: nothing happens.
  PropagateEntryGroup(module_, 10, 52000, 0);
  PropagateEntryGroup(module_, 11, 52000, 0);
}

TEST_F(StateModuleTest, CategoryEvaluationCountsAgainstTheLimits) {
  struct Case {
    std::vector<uint8_t> table;  // categories of the table's records
    uint8_t extra;
    int32_t category;
    uint32_t canAddFirst, canAddMore, present, count;
  };
  const Case cases[] = {
      {{1, 2}, 0, 9, 1, 0, 0, 0},  // none of category 9: may add a first
      {{1, 9}, 0, 9, 0, 1, 1, 1},  // one of two: may add more
      {{9, 9}, 0, 9, 0, 0, 1, 2},  // at the limit
      {{1, 9}, 4, 9, 0, 0, 1, 1},  // the extra record is used: neither
      {{1, 2}, 0, 3, 0, 0, 1, 0},  // categories 1..7 are always present
  };
  // All ten places and the extra one are rewritten for each case, because records of a longer case
  // would otherwise be counted in the next.
  for (const Case& c : cases) {
    for (size_t k = 0; k < 10; ++k)
      SetBlockItem(k, k < c.table.size() ? MakeItem(c.table[k], 1) : MakeItem(0, 0xFFFF));
    SetBlockItem(10, MakeItem(c.extra, 2));
    StateEntry e;
    EvaluateItemCategory(module_, &e, c.category, 0, 1);
    EXPECT_EQ(e.CanAddFirst, c.canAddFirst) << c.category;
    EXPECT_EQ(e.CanAddMore, c.canAddMore) << c.category;
    EXPECT_EQ(e.Present, c.present) << c.category;
    EXPECT_EQ(e.CategoryCount, c.count) << c.category;
    EXPECT_EQ(e.Limit[0], state_data::kCategoryCodeTable[c.category][0]);
    // Compare the two cases with the table {1, 9}: an empty extra place allows one more item,
    // while a used one blocks it although the count is still 1.
    EXPECT_EQ(e.ExtraUsed, c.extra != 0 ? 1u : 0u);
  }
  // A saved record's selector past 1 is not counted by selector.
  ItemRecord odd = MakeItem(9, 1);
  // The selector counts checked here are for 0 and 1. An item with selector 7 still counts towards
  // its category but adds to neither.
  odd.SetU8(ItemRecordLayout::kItemVariant, 7);
  SetBlockItem(0, odd);
  SetBlockItem(1, MakeItem(0, 0xFFFF));
  StateEntry e;
  EvaluateItemCategory(module_, &e, 9, 0, 1);
  EXPECT_EQ(e.CategoryCount, 1u);
  EXPECT_EQ(e.SelectorCount[0] + e.SelectorCount[1], 0u);
}

TEST_F(StateModuleTest, PlacementReasonsAndKeys) {
  SetItems({2, 2});
  // The two items of category 2 now differ in their selector, so each selector has one item.
  BlockItem(1)[ItemRecordLayout::kItemVariant] = 1;
  AssignEntryKeys(module_);
  // A new item of category 2 and selector 0: the limit of 1 is reached.
  ItemRecord item = MakeItem(2, 5);
  PlacementResult r;
  // Entry -1 evaluates the item as a new one. Entry 0 already holds category 2 with selector 0, so
  // the limit bit is set even though a free place is found.
  EvaluateItemPlacement(module_, -1, item.data(), &r, 0);
  EXPECT_EQ(r.EntryIndex, 10);  // FindFreeLastEntry: entry 10 is free
  EXPECT_NE(r.Reasons & state_data::kReasonCategoryLimit, 0u);
  EXPECT_NE(r.Reasons & state_data::kReasonNewFixedCategory, 0u);
  // Two entries use the family: the key is the code + 20,000.
  EXPECT_EQ(r.Key, state_data::kCategoryCodeTable[2][2] + 20000);
  // Replacing entry 0 (same category and selector) does not count it, and
  // keeps its key.
  EvaluateItemPlacement(module_, 0, item.data(), &r, 0);
  EXPECT_EQ(r.EntryIndex, 0);
  EXPECT_EQ(r.Reasons & state_data::kReasonCategoryLimit, 0u);
  EXPECT_EQ(r.Key, GetLinkIndex(module_->Entries[0]));
  EXPECT_EQ(r.FamilyChanges, 0u);
  // A new item of category 8 sets no 0x40; another family for entry 0 changes it.
  ItemRecord extra = MakeItem(8, 6);
  EvaluateItemPlacement(module_, -1, extra.data(), &r, 0);
  EXPECT_EQ(r.Reasons & state_data::kReasonNewFixedCategory, 0u);
  // Nothing else uses the family of category 8, so the key is the plain code without an added
  // multiple of 10,000.
  EvaluateItemPlacement(module_, 0, extra.data(), &r, 0);
  EXPECT_EQ(r.FamilyChanges, 1u);
  EXPECT_EQ(r.Key, state_data::kCategoryCodeTable[8][2]);
  // With entry 10 taken the place bit of the extra index is set; the extra
  // record and the item both below the code limit set bit 0x80.
  SetBlockItem(10, MakeItem(5, 7));
  EvaluateItemPlacement(module_, -1, item.data(), &r, 0);
  EXPECT_EQ(r.EntryIndex, kNoEntryIndex);
  // The table holds a bit number, not a mask, hence the shift.
  EXPECT_NE(r.Reasons & (1u << state_data::kPlacementBitTable[0]), 0u);
  EXPECT_NE(r.Reasons & state_data::kReasonCodeLimit, 0u);
  SetBlockItem(10, MakeItem(9, 7));  // at the limit: no 0x80
  EvaluateItemPlacement(module_, -1, item.data(), &r, 0);
  EXPECT_EQ(r.Reasons & state_data::kReasonCodeLimit, 0u);
}

TEST_F(StateModuleTest, EntryQueriesAndPartCounts) {
  SetItems({3, 5});
  ItemRecord parts = MakeItem(6, 600);
  // Bytes 60 and up are the part values. A non-zero byte counts as one part, so the values 1 and 4
  // give a total of 2, not 5.
  parts.SetU8(60, 1);
  parts.SetU8(62, 4);
  SetBlockItem(2, parts);
  uint8_t copy[60] = {};
  // This byte of the catalogue copy supplies the one extra part, which brings the grand total to 2
  // + 1 = 3.
  copy[41] = 1;
  SetCatalogueItemCopy(module_->Entries[2], copy);
  EXPECT_EQ(FindEntryByCategory(module_, 5), 1);
  EXPECT_EQ(FindEntryByCategory(module_, 9), kNoEntryIndex);
  EXPECT_EQ(GetItemByCategory(module_, 9), nullptr);
  EXPECT_EQ(GetItemByCategory(module_, 6), BlockItem(2));
  EXPECT_EQ(CountLeadingItems(module_), 3);
  EXPECT_EQ(FindFreeLastEntry(module_), 10);
  PartCount count;
  ASSERT_EQ(CountEntryParts(module_, &count, 6), 1);
  EXPECT_EQ(count.PartFlag[0], 1u);
  EXPECT_EQ(count.PartFlag[1], 0u);
  EXPECT_EQ(count.PartFlag[2], 1u);
  EXPECT_EQ(count.PartTotal, 2u);
  EXPECT_EQ(count.ExtraPartTotal, 1u);
  EXPECT_EQ(count.GrandTotal, 3u);
  // For a category that no entry holds, the call returns 0 and leaves the result alone, so the 77
  // must survive. Callers have to look at the return value before they use the counts.
  PartCount untouched;
  untouched.PartTotal = 77;
  EXPECT_EQ(CountEntryParts(module_, &untouched, 9), 0);
  EXPECT_EQ(untouched.PartTotal, 77u);
  EXPECT_EQ(CountEntryParts(module_, &untouched, 11), 0);
}

TEST_F(StateModuleTest, ShiftingUpReleasesTheLastAndResetsTheOpenedPlace) {
  for (size_t k = 0; k < 11; ++k) SetBlockItem(k, MakeItem(uint8_t(1 + k % 7), uint16_t(2000 + k)));
  // Entries 4 to 9 move to 5 to 10, so entry 5 shows 2004 and entry 10 shows 2009. Item 2010 drops
  // out at the end, and the opened place 4 is reset to category 0 and id 0xFFFF.
  ShiftEntries(module_, 4, 1);
  for (int32_t i = 5; i <= 10; ++i) EXPECT_EQ(ItemId(i), 2000 + i - 1) << i;
  EXPECT_EQ(Category(4), 0);
  EXPECT_EQ(ItemId(4), 0xFFFF);
  EXPECT_EQ(ItemId(3), 2003);
  // Saving and restoring the selected entry.
  module_->CurrentItemEntry = 6;
  SaveSelectedEntry(module_, 1);
  // The selection is changed between saving and restoring, so the 6 must come from the saved
  // value.
  module_->CurrentItemEntry = 2;
  RestoreSelectedEntry(module_, 1);
  EXPECT_EQ(module_->CurrentItemEntry, 6u);
}

}  // namespace
