// The set-B panels' shared accessors: the controller's kind table at its
// edges, the picture selectors, the scene's overlay visibility, the
// holder's current entry and the fresh-selection test; the slot-rule checks
// without a game state and with their choice text.
#include "screens/set_b/scene/set_b_accessors.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/slots/slot_types.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_b/panels/panel_desc.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/slot_rule_checks.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;

class SetBAccessorsTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the scene is used.
    if (HasFatalFailure()) return;
    Build2DObjectFromResource(SetBScene(), 0, 0);
    CreateScreenSetBController();
    ASSERT_NE(gScreenSetBController, nullptr);
  }
  void TearDown() override {
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // Turns a picture pointer into its index by its distance from the start of the controller's
  // array. Null becomes -1, so a case that expects -1 expects no picture.
  static int32_t PictureNumber(const SpriteView* p) {
    return p != nullptr ? int32_t(p - gScreenSetBController->pictures) : -1;
  }
};

TEST_F(SetBAccessorsTest, KindTableWordsOutsideTheTableAreNeitherWrittenNorRead) {
  ScreenSetBController* c = gScreenSetBController;
  struct Case {
    int32_t row, col;
    bool inside;
  };
  // The last word inside is row 40, column 11. Column 12 of row 0 would land on row 1, column 0 if
  // only the flat offset were checked, and column -1 of row 3 on row 2, column 11, so row and
  // column each need their own range test.
  for (const Case k : {Case{41, 0, false}, Case{0, 12, false}, Case{-1, 3, false}, Case{3, -1, false},
                       Case{40, 11, true}, Case{0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << k.row << "," << k.col);
    SetKindTableWord(c, k.row, k.col, 77);
    EXPECT_EQ(GetKindTableWord(c, k.row, k.col), k.inside ? 77 : 0);
  }
  // Nothing outside landed in the table.
  int32_t sevens = 0;
  for (const auto& row : c->kindTable)
    for (const int32_t w : row) sevens += w == 77 ? 1 : 0;
  // Just the two inside cases may leave a 77. A column that spilled into a neighbouring row would
  // raise this count.
  EXPECT_EQ(sevens, 2);
  SetKindTableWord(nullptr, 0, 0, 1);
  EXPECT_EQ(GetKindTableWord(nullptr, 0, 0), 0);
}

TEST_F(SetBAccessorsTest, PictureSelectorsNameTheirPictures) {
  ScreenSetBController* c = gScreenSetBController;
  struct Case {
    int32_t context, picture;
  };
  // Contexts 8, 9 and 10 share picture 7, while 0 and 11 lie just outside the range and name none.
  for (const Case k :
       {Case{1, 0}, Case{7, 6}, Case{8, 7}, Case{9, 7}, Case{10, 7}, Case{0, -1}, Case{11, -1}})
    EXPECT_EQ(PictureNumber(ControllerPictureForContext(c, k.context)), k.picture) << k.context;
  // The five extras are pictures 47 to 51, the end of the array.
  for (int32_t n = 0; n <= 4; ++n) EXPECT_EQ(PictureNumber(ControllerPictureExtra(c, n)), 47 + n);
  EXPECT_EQ(ControllerPictureExtra(c, 5), nullptr);
  EXPECT_EQ(ControllerPictureExtra(c, -1), nullptr);
  // Items: slot 3 by its variant byte; slot 10 by its flag byte whatever
  // the variant; an item without a record names nothing.
  struct ItemCase {
    int32_t slot;
    int8_t variant, flag;
    int32_t picture;
  };
  // Slot 3 with variant 4 gives 8 + 5 * 2 + 4 = 22, five pictures per slot counted from slot 1.
  // Variant 5 would give 23, the first picture of slot 4, so it must be refused. Slots 8 and 9
  // have one picture each: variant 3 still gives 43 and 44.
  for (const ItemCase k :
       {ItemCase{3, 4, 0, 8 + 5 * 2 + 4}, ItemCase{3, 5, 0, -1}, ItemCase{1, 0, 0, 8}, ItemCase{8, 3, 0, 43},
        ItemCase{9, 3, 0, 44}, ItemCase{10, 7, 0, 45}, ItemCase{10, 7, 1, 46}}) {
    SCOPED_TRACE(k.slot);
    // The selector reads these bytes from the item's record, so they are set before the lookup.
    TableItem(k.slot, 0).variant = k.variant;
    TableItem(k.slot, 0).secondChoice = k.flag;
    EXPECT_EQ(PictureNumber(ControllerPictureForItem(c, k.slot, set_a_test::ItemId(k.slot, 0))), k.picture);
  }
  EXPECT_EQ(ControllerPictureForItem(c, 3, 9999), nullptr);
}

TEST_F(SetBAccessorsTest, TheTableOfElevenAnswersZeroOutsideIt) {
  EXPECT_EQ(GetListSlotNameText(11), 0);
  EXPECT_EQ(GetListSlotNameText(-1), 0);
  EXPECT_NE(GetListSlotNameText(0), 0);
  EXPECT_NE(GetListSlotNameText(10), 0);
}

TEST_F(SetBAccessorsTest, OverlayVisibilityHidesThirteenRecordsAndInfoTwo) {
  SetSceneOverlayShown(0);  // no root: nothing
  for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r) EXPECT_EQ(Hidden(r), 0u);
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  SetSceneOverlayShown(0);
  int32_t hidden = 0;
  // The record that is hidden even while the overlay is shown is left out, so the count covers
  // just what this call hid.
  for (int32_t r = 0; r < 40; ++r) hidden += Hidden(r) == 1u && r != sbd::kOverlayHiddenRecord ? 1 : 0;
  EXPECT_EQ(hidden, 13);
  EXPECT_EQ(gScreenSetBOverlayRoot->paramHolder->shown, 0);
  SetSceneOverlayShown(1);
  for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r) EXPECT_EQ(Hidden(r), 0u);
  // The overlay was shown again above, so the two info records are the only ones this call can
  // account for.
  SetSceneInfoShown(0);
  for (int32_t r = 0; r < 40; ++r) {
    if (r != sbd::kOverlayHiddenRecord) {
      EXPECT_EQ(Hidden(r), r == sbd::kInfoRecordA || r == sbd::kInfoRecordB ? 1u : 0u) << r;
    }
  }
}

// Stands in for a holder entry and keeps the last value passed to Select. The start value -99 is
// never selected by these tests, so finding it means Select was not called.
class CountingEntry final : public ParamHolderEntry {
 public:
  void Select(int32_t value) override { selected = value; }
  int32_t selected = -99;
};

TEST_F(SetBAccessorsTest, SelectingAnEntryTellsItAndClearsTheComparison) {
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  ScreenSetBParamHolder* h = GetScreenSetBParamHolder();
  ASSERT_NE(h, nullptr);
  CountingEntry entry;
  // The holder's own entry is put back at the end, because the replacement lives on the stack and
  // the holder must not keep a pointer to it.
  ParamHolderEntry* own = h->entries[2];
  h->entries[2] = &entry;
  // Nonzero start values here and in lookWord make the clearing visible.
  h->comparisonState = 5;
  entry.lookWord = 3;
  ParamHolderSelect(h, 2, 41);
  EXPECT_EQ(h->currentEntry, 2);
  EXPECT_EQ(entry.selected, 41);
  EXPECT_EQ(entry.lookWord, 0);
  EXPECT_EQ(h->comparisonState, 0);
  entry.selected = -99;
  h->comparisonState = 5;
  // The quiet form clears the comparison as well but does not call Select, so the mark set just
  // above must survive.
  ParamHolderSelectQuiet(h, 2);
  EXPECT_EQ(entry.selected, -99);
  EXPECT_EQ(h->comparisonState, 0);
  ParamHolderSelect(h, 6, 1);  // outside: nothing
  EXPECT_EQ(h->currentEntry, 2);
  h->entries[2] = own;
}

// A view selected with a record receives the record's value word and its
// five ids, in order, and is selected with the value.
TEST_F(SetBAccessorsTest, AViewSelectedWithARecordReceivesItsIds) {
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  ScreenSetBParamHolder* h = GetScreenSetBParamHolder();
  ASSERT_NE(h, nullptr);
  CountingEntry entry;
  ParamHolderEntry* own = h->entries[3];
  h->entries[3] = &entry;
  PanelIdRecord record;
  PanelIdRecordCtor(&record);
  // Slot 7 arrives twice, as the value given to Select and as the entry's kind. The other fields
  // run from 10 to 14 so that any two swapped ids would show.
  record.slot = 7;
  record.valueBefore = 10;
  record.valueAfter = 11;
  record.itemBefore = 12;
  record.itemAfter = 13;
  record.idE = 14;
  h->comparisonState = 5;
  SelectViewWithRecord(h, 3, &record);
  EXPECT_EQ(h->currentEntry, 3);
  EXPECT_EQ(entry.selected, 7);
  EXPECT_EQ(entry.kind, 7);
  EXPECT_EQ(std::vector<int32_t>(entry.ids, entry.ids + sbd::kHolderEntryIds),
            (std::vector<int32_t>{10, 11, 12, 13, 14}));
  EXPECT_EQ(h->comparisonState, 0);
  // A null record still selects the view, with kind 0 and ids of -1, so nothing of the previous
  // record stays behind.
  SelectViewWithRecord(h, 3, nullptr);  // an empty record
  EXPECT_EQ(entry.kind, 0);
  EXPECT_EQ(entry.ids[1], -1);
  SelectViewWithRecord(h, 6, &record);  // outside: nothing
  EXPECT_EQ(h->currentEntry, 3);
  h->entries[3] = own;
}

// One field is changed at a time, with the defaults restored in between, so each is shown to end
// freshness by itself. A null descriptor is not fresh.
TEST_F(SetBAccessorsTest, ADescriptorWithItsDefaultsIsAFreshSelection) {
  PanelDesc d;
  PanelDescInit(&d);
  EXPECT_EQ(IsFreshSelectionRecord(&d), 1);
  d.kind = 3;
  EXPECT_EQ(IsFreshSelectionRecord(&d), 0);
  PanelDescInit(&d);
  d.jobGroup = -1;
  EXPECT_EQ(IsFreshSelectionRecord(&d), 0);
  EXPECT_EQ(IsFreshSelectionRecord(nullptr), 0);
}

TEST_F(SetBAccessorsTest, ControllerWordsActOnTheSingleton) {
  ScreenSetBController::SetControllerWordA(4);
  ScreenSetBController::SetControllerChanged(1);
  EXPECT_EQ(gScreenSetBController->wordA, 4);
  EXPECT_EQ(ScreenSetBController::ControllerChanged(), 1);
  // Deleting the controller clears its global. The static accessors must then cope with null: the
  // word set to 4 above reads as 0, and a write is dropped.
  ScreenSetBControllerDelete(gScreenSetBController, 1);
  EXPECT_EQ(ScreenSetBController::ControllerWordA(), 0);
  ScreenSetBController::SetControllerWordC(1);  // no controller: nothing
}

TEST_F(SetBAccessorsTest, SlotChecksWithoutAGameStateAnswerZeroAndChoiceTexts) {
  ParamHolderEntry record;
  SlotStatsRecord* none = nullptr;
  // With no game state both checks answer 0 before the null stats can matter.
  EXPECT_EQ(CheckSlotRules(&record, none, none), 0);
  EXPECT_EQ(CheckSlotRulesWithId(&record, none, none, 1), 0);
  // The evaluators: no state, no steps; without steps the player source
  // answers its collector.
  SlotStatsRecord stats{};
  EXPECT_EQ(EvalStateSlots(&stats, &stats), 0);
  EXPECT_EQ(EvalStateSlotsWithCandidate(&record, &stats, nullptr, 2), 0);
  // Unlike the two state evaluators, the player source answers 1 here even with null stats.
  EXPECT_EQ(EvalPlayerSlots(&record, nullptr, nullptr, 0), 1);
  // Choices count from 1 while the text table counts from 0, so choice 2 reads entry 1. Choices 0
  // and 3 fall outside and give text 0.
  EXPECT_EQ(ChoiceTextId(1), sbd::kChoiceTextIds[0]);
  EXPECT_EQ(ChoiceTextId(2), sbd::kChoiceTextIds[1]);
  EXPECT_EQ(ChoiceTextId(3), 0);
  EXPECT_EQ(ChoiceTextId(0), 0);
}

}  // namespace
