// The set-B panels' support routines and entry collectors: the slot table's
// image release, the press counter, the input gate, one request at a time,
// the column choice, and the collectors' lists and orderings over the
// record store and the game state of the test world.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_module.h"
#include "screens/manager/request_hub.h"
#include "screens/service_request.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/panels/entry_collectors.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/panels/state_commits.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/input_focus.h"

namespace {

namespace sbd = set_b_data;

// The overrides only count and do not call the base class, so a test sees which step a support
// routine chose without that step's own effects.
class CountingPanel final : public ScreenSetBPanel {
 public:
  explicit CountingPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {}
  void CountedPress() override { ++counted; }
  void PressLimitReached() override { ++limits; }
  void ArmedStep() override { ++armed; }
  void IdleStep() override { ++idles; }
  void InputStep() override { ++inputs; }
  int32_t counted = 0, limits = 0, armed = 0, idles = 0, inputs = 0;
};

class SetBSupportTest : public set_b_test::SetBWorld {
 protected:
  // These tests need the scene's 2D object and the controller but no overlay root, so they do not
  // use MakePanelWorld. desc_ is left at the defaults for panels built on the test's stack.
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    Build2DObjectFromResource(SetBScene(), 0, 0);
    CreateScreenSetBController();
    PanelDescInit(&desc_);
  }
  void TearDown() override {
    // The controller is deleted before the base tear-down takes away the world it was made in.
    ScreenSetBControllerDelete(gScreenSetBController, 1);
    SetBWorld::TearDown();
  }
  // Writes an item index straight into a player record, as a big-endian 16-bit word at the start
  // of the slot's entry. An index above 65535 would lose its upper bits.
  static void HoldInSlot(int32_t player, int32_t slot, int32_t index) {
    uint8_t* r = GetPlayerRecord(player);
    StoreBE16(r + PlayerRecordLayout::kSlotEntries + PlayerRecordLayout::kSlotEntrySize * size_t(slot),
              uint16_t(index));
  }
  PanelDesc desc_;
};

TEST_F(SetBSupportTest, ReleasingTheSlotTableStopsAtItsFirstFreeWord) {
  CountingPanel panel(&desc_);
  SpriteView view;
  // Ten elements get the same view, more than the slot table will name, so that a release running
  // too far would show.
  for (int32_t n = 20; n < 30; ++n) panel_elements::SetImage(SetBScene(), n, &view);
  ReleaseSlotTableImages(&panel);  // first word -1: nothing
  EXPECT_EQ(panel_elements::Element(SetBScene(), 20)->attachedView, &view);
  AddToSlotTable(&panel, 20);
  AddToSlotTable(&panel, 21);
  // The table now reads 20, 21, -1. The walk clears the views of the first two and stops at the
  // -1, which is why element 22 keeps its view.
  ReleaseSlotTableImages(&panel);
  EXPECT_EQ(panel_elements::Element(SetBScene(), 20)->attachedView, nullptr);
  EXPECT_EQ(panel_elements::Element(SetBScene(), 21)->attachedView, nullptr);
  EXPECT_EQ(panel_elements::Element(SetBScene(), 22)->attachedView, &view);
  SetDisplayRecordNumber(&panel, 22, 815);
  EXPECT_EQ(panel_elements::Element(SetBScene(), 22)->numberValue, 815);
  EXPECT_EQ(panel_elements::Element(SetBScene(), 22)->numberShown, 1u);
}

TEST_F(SetBSupportTest, ThePressCounterReachesItsLimitOnTheThirdPress) {
  CountingPanel panel(&desc_);
  // This early press must leave no trace: the final backPressCount of 4 counts just the four
  // presses of the loop.
  StepPressCounter(&panel);  // the fade has not run out: nothing
  EXPECT_EQ(panel.counted, 0);
  panel.fade.finished = 1;
  panel.namedParams.holdWord = 5;
  // The limit call comes with the third press and again with the fourth, so limits reads 0, 0, 1,
  // 2. Reaching the limit does not start the counter again.
  for (int32_t press = 1; press <= 4; ++press) {
    StepPressCounter(&panel);
    EXPECT_EQ(panel.counted, press);
    EXPECT_EQ(panel.limits, press >= 3 ? press - 2 : 0);
  }
  EXPECT_EQ(panel.namedParams.holdWord, 0);
  EXPECT_EQ(panel.backPressCount, 4u);
}

TEST_F(SetBSupportTest, TheInputGateIdlesUntilTheFadeRanOutAndHonoursTheHolds) {
  CountingPanel panel(&desc_);
  // The hold is set before the first call to show the order of the checks: while the fade is
  // unfinished the gate takes the idle step even with input suspended.
  panel.namedParams.holdState = 2;
  PanelInputGate(&panel);
  EXPECT_EQ(panel.idles, 1);  // fade not run out: idle, whatever the mode
  panel.fade.finished = 1;
  PanelInputGate(&panel);
  EXPECT_EQ(panel.inputs, 0);  // input suspended
  panel.namedParams.holdState = 0;
  // PadInputHold is a global and not part of the panel, so it has to be back at 0 before the test
  // ends.
  PadInputHold.store(2);
  PanelInputGate(&panel);
  EXPECT_EQ(panel.inputs, 0);  // a system flow holds the pads
  PadInputHold.store(0);
  // Both holds are off and the fade has finished, so this is the first call that gets through to
  // the input step.
  PanelInputGate(&panel);
  EXPECT_EQ(panel.inputs, 1);
  RunInputIfArmed(&panel);
  EXPECT_EQ(panel.armed, 1);
}

TEST_F(SetBSupportTest, OneRequestAtATime) {
  CountingPanel panel(&desc_);
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.textId = 4321;
  EXPECT_EQ(SubmitPanelRequest(&panel, &request, 7), 1u);
  EXPECT_EQ(panel.pendingRequest, 7u);
  // Tag 7 is still pending, so the second request is refused and must not replace it.
  EXPECT_EQ(SubmitPanelRequest(&panel, &request, 8), 0u);
  EXPECT_EQ(panel.pendingRequest, 7u);
  EXPECT_TRUE(HubShowsText(4321));
}

TEST_F(SetBSupportTest, WithoutAHubTheTagStaysAndNothingIsSent) {
  CountingPanel panel(&desc_);
  // The hub pointer is a global that the rest of the world shares. It is put back at the end of
  // the test, before the tear-down runs.
  RequestHub* hub = gRequestHub;
  gRequestHub = nullptr;
  ServiceRequest request;
  InitServiceRequest(&request);
  EXPECT_EQ(SubmitPanelRequest(&panel, &request, 9), 0u);
  // A return of 0 thus covers two cases: with a request pending the old tag is kept, without a hub
  // the new tag is stored although nothing was sent.
  EXPECT_EQ(panel.pendingRequest, 9u);
  gRequestHub = hub;
}

class SetBCollectorsTest : public SetBSupportTest {
 protected:
  void SetUp() override {
    SetBSupportTest::SetUp();
    if (HasFatalFailure()) return;
    MakeSetObjects();
  }
};

TEST_F(SetBCollectorsTest, TheColumnChoiceStoresTheColumnInTheSharedRow) {
  // Word 5 is planted so that a choice which rebuilt the shared row, and did not change word 0
  // alone, would be noticed.
  gScreenSetBController->sharedRow[5] = 55;
  for (const int32_t column : {0, 3, 8}) {
    EXPECT_EQ(SelectListColumn(nullptr, 0, column), 1);
    EXPECT_EQ(gScreenSetBController->sharedRow[0], column);
    EXPECT_EQ(gScreenSetBController->sharedRow[5], 55);  // the rest carried through
  }
}

TEST_F(SetBCollectorsTest, IdEntriesOfTheColumnAndTheHeldOnesLeftOut) {
  const int32_t a = AddOwnedItem(3, set_a_test::ItemId(3, 0), 1);
  const int32_t b = AddOwnedItem(3, set_a_test::ItemId(3, 1), 1);
  AddOwnedItem(4, set_a_test::ItemId(4, 0), 1);
  // From here slot 3 names b's index, which makes b the held entry that the second collection
  // leaves out.
  HoldInSlot(3, 3, b);
  std::vector<ItemPair> out(10);
  // The size is given in bytes, 8 for a pair, so ten pairs are 80. The last argument chooses
  // whether held entries are listed (0) or left out (1).
  const int32_t all = CollectColumnIdEntries(nullptr, out.data(), int32_t(out.size() * 8), 3, 0);
  ASSERT_EQ(all, 2);
  EXPECT_EQ(out[0].itemKey, set_a_test::ItemId(3, 0));
  EXPECT_EQ(out[0].itemIndex, a);
  EXPECT_EQ(out[1].itemIndex, b);
  EXPECT_EQ(out[2].itemIndex, -1);  // the rest -1
  const int32_t free = CollectColumnIdEntries(nullptr, out.data(), int32_t(out.size() * 8), 3, 1);
  ASSERT_EQ(free, 1);
  EXPECT_EQ(out[0].itemIndex, a);
  // A null buffer and a size of 0 both give a count of 0, not an error code.
  EXPECT_EQ(CollectColumnIdEntries(nullptr, nullptr, 80, 3, 0), 0);
  EXPECT_EQ(CollectColumnIdEntries(nullptr, out.data(), 0, 3, 0), 0);
}

TEST_F(SetBCollectorsTest, EqualKeysComeOutByAscendingId) {
  // The shared row's first word is the chosen column; it is set to 2 to match the items compared
  // below.
  gScreenSetBController->sharedRow[0] = 2;
  // Equal order bytes, grades, scores and id-entry values for all three.
  for (int32_t k = 0; k < 3; ++k) {
    TableItem(2, k).gradeIndex = 1;
    TableItem(2, k).variant = 1;
    TableItem(2, k).baseQuantity = 500;
  }
  using Compare = int32_t (*)(const void*, const ItemPair*, const ItemPair*);
  for (const Compare compare :
       {Compare(&CompareByOrderByte), Compare(&CompareByGrade), Compare(&CompareByScoreDescending),
        Compare(&CompareByEntryValueDescending), Compare(&CompareOwnedEntriesByCopies)}) {
    // The ids start in the order 2, 0, 1, so a comparison that answered "equal" and left the pairs
    // alone would fail. Ties have to be settled by the id itself.
    std::vector<ItemPair> pairs = {
        {set_a_test::ItemId(2, 2), -1}, {set_a_test::ItemId(2, 0), -1}, {set_a_test::ItemId(2, 1), -1}};
    SortPairs(nullptr, pairs.data(), 3, compare);
    EXPECT_EQ(pairs[0].itemKey, set_a_test::ItemId(2, 0));
    EXPECT_EQ(pairs[1].itemKey, set_a_test::ItemId(2, 1));
    EXPECT_EQ(pairs[2].itemKey, set_a_test::ItemId(2, 2));
  }
  // Scores order larger first.
  TableItem(2, 2).baseQuantity = 900;
  // Item 0 still has 500 and item 2 now has 900. The smaller stands first, so the sort has to swap
  // them, against the order of their ids.
  std::vector<ItemPair> pairs = {{set_a_test::ItemId(2, 0), -1}, {set_a_test::ItemId(2, 2), -1}};
  SortPairs(nullptr, pairs.data(), 2, &CompareByScoreDescending);
  EXPECT_EQ(pairs[0].itemKey, set_a_test::ItemId(2, 2));
}

}  // namespace

namespace {

TEST_F(SetBSupportTest, TheCountMessageNamesTheRecordAndBothNumbers) {
  texts_.texts[sbd::kCountMessageText] = "%NAME%: %A% of %B%";
  texts_.texts[31000] = "Gloves";
  char out[64];
  FormatCountMessage(nullptr, out, int32_t(sizeof out), -3, 12, 31000);
  EXPECT_STREQ(out, "Gloves: -3 of 12");
  // The buffer is filled with x so that the empty text must have been written by the call.
  // "Gloves: 1 of 2" needs 15 bytes with its end and only 6 are there.
  char tiny[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  FormatCountMessage(nullptr, tiny, int32_t(sizeof tiny), 1, 2, 31000);
  EXPECT_STREQ(tiny, "");  // too long: not written, left the empty text
  FormatCountMessage(nullptr, nullptr, 10, 1, 2, 31000);
}

// A panel's column record goes to the game state: the state's item of that
// column becomes the record's, and the last record of a series starts the
// state's load again (the fighter is rebuilt from it); a record before the
// last changes the item without a new load.
TEST_F(SetBCollectorsTest, AColumnRecordTheStateAcceptsBecomesItsItemOfTheColumn) {
  SetStateItem(0, 3, 0);
  SetStateItem(1, 4, 0);
  // The two items set above have to be settled in the state before the checks below can take them
  // as the starting point.
  SettleState();
  StateModule* state = GetCurrentStateModule();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(StateSlotItemId(3), set_a_test::ItemId(3, 0));
  CountingPanel panel(&desc_);
  // The last argument is 0, a record before the last of its series: column 4 changes its item and
  // Loading stays 0.
  panel.ApplyColumnRecord(0, 4, set_a_test::ItemId(4, 1), 0);
  EXPECT_EQ(StateSlotItemId(4), set_a_test::ItemId(4, 1));
  EXPECT_EQ(state->Loading.load(), 0u);
  // With 1 as the last argument the same call also raises Loading. Column 4 must keep the item it
  // got from the call before.
  panel.ApplyColumnRecord(0, 3, set_a_test::ItemId(3, 1), 1);
  EXPECT_EQ(StateSlotItemId(3), set_a_test::ItemId(3, 1));
  EXPECT_EQ(StateSlotItemId(4), set_a_test::ItemId(4, 1));
  EXPECT_EQ(state->Loading.load(), 1u);
  // The load just started is settled here, so that the tear-down does not meet it halfway.
  SettleState();
}

TEST_F(SetBCollectorsTest, AnUnchangedSlotRecordIsAcceptedWithoutAStateChange) {
  gScreenSetBController->sharedRow[0] = 3;
  SetStateItem(0, 3, 0);
  SettleState();
  const int32_t entry = StateEntryOfSlot(3);
  ASSERT_GE(entry, 0);
  ItemRecord same;
  // The record is copied from the state's own entry, so the commit is handed exactly what the slot
  // already has and still answers 1. A null record answers 0.
  CopySlotRecord(same.data(), GetEntryItem(GetCurrentStateModule(), entry));
  EXPECT_EQ(CommitSlotRecordEdit(nullptr, same.data(), 0), 1);
  EXPECT_EQ(CommitSlotRecordEdit(nullptr, nullptr, 0), 0);
}

}  // namespace
