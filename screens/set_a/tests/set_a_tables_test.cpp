// Screen set A's tables and the guarded cases of its panels: the scene file
// against the numbers the panels address, the panel memory, the
// information pages (which record fits which page, the capped level of
// page 3, empty slot entries, the after state's item), the level dialog's
// prices, the colour edit panel's focus table, and the inputs the panels
// refuse rather than act on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_valuation.h"
#include "engine/text/integer_text.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/panels_dialogs.h"
#include "screens/set_a/panels_edit.h"
#include "screens/set_a/panels_lists.h"
#include "screens/set_a/panels_motion.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_a/tests/set_a_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "tools/fixtures/screen_set_a_scene_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;
using set_a_test::ItemId;

std::vector<float> Rgb(const Scene2DElement& e) { return {e.tint[0], e.tint[1], e.tint[2]}; }
std::vector<float> RecordRgb(int32_t record) {
  float c[3];
  pe::RecordColour(record, scd::kTintScale, c);
  return {c[0], c[1], c[2]};
}

class SetATablesTest : public set_a_test::SetAWorld {
 protected:
  void SetUp() override {
    SetAWorld::SetUp();
    MakeSetObjectsHoldingFirstItems();
  }
  // The selection the list panels hand on (slot, item, id entry), with the
  // catalogue listing the slot as the list panel leaves it.
  static void Select(int32_t slot, uint16_t item, int32_t entry) {
    BuildCatalogueListing(GetStateGlobalA(), 0, slot, 0, 2);
    SetItemSelectionWord(0, slot);
    SetItemSelectionWord(1, item);
    SetItemSelectionWord(2, entry);
  }
  // The colour edit panel (kind 17) opened on a newly owned first item of
  // slot 3, for the single colour or not (word 6) and its part slot (word
  // 7, -1 for none).
  ColourEditPanel* OpenColourEdit(int32_t single, int32_t partSlot) {
    Select(3, ItemId(3, 0), AddOwnedItem(3, ItemId(3, 0), 1));
    SetItemSelectionWord(6, single);
    SetItemSelectionWord(7, partSlot);
    return static_cast<ColourEditPanel*>(OpenPanel(17));
  }
  static std::string Text(int32_t element) {
    const char* t = E(element).content;
    return t != nullptr ? t : "";
  }
  // The level dialog's tab records (681..688) shown now.
  static std::vector<int32_t> ShownLevelTabs() {
    std::vector<int32_t> shown;
    for (int32_t e = sad::kLevelTabFirst; e <= sad::kLevelTabLast; ++e)
      if (E(e).hidden == 0) shown.push_back(e);
    return shown;
  }
};

TEST_F(SetATablesTest, TheSceneFileHoldsEveryNumberThePanelsAddress) {
  Object2D* scene = SetAScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene->builtFlag, 0u);
  EXPECT_GE(scene->elementCount, sad::kLastElement + 1);
  EXPECT_GE(scene->nodeCount, sad::kLastSceneEntry + 1);
  EXPECT_EQ(sad::kLastElement + 1, int32_t(fixtures::kSetASceneElements));
  EXPECT_EQ(sad::kLastSceneEntry + 1, int32_t(fixtures::kSetASceneGroupNodes));
  EXPECT_LE(sad::kLastGroup, sad::kLastSceneEntry);
  // The numbered elements are records 0..710 in order: group g's share.
  for (uint32_t g : {0u, 94u, 154u}) {
    const Scene2DNode& node = G(int32_t(g));
    EXPECT_EQ(node.kind, kScene2DNodePlaceGroup);
    EXPECT_EQ(node.children, &scene->elementTable[fixtures::SetASceneGroupStart(g)]);
  }
  EXPECT_STREQ(E(710).shortName, "e710");
  // The panels' tables stay inside the scene.
  for (const sad::SlotItemRow& r : sad::kSlotItemRows) EXPECT_LE(r.ownerNumberElement, sad::kLastElement);
  for (int32_t e : sad::kMotionListExtraEntries) EXPECT_LT(e, 66);
  EXPECT_LE(sad::kCategoryHideMotionList, sad::kLastElement);
  EXPECT_LE(sad::kEntryItemLevel, sad::kLastSceneEntry);
  // Every write of the tests above stayed inside: nothing was logged.
  EXPECT_EQ(pe::LoggedCount(), 0);
}

TEST_F(SetATablesTest, ElementWritesOutsideTheSceneAreSkippedAndLoggedOnce) {
  Object2D* scene = SetAScene();
  pe::SetHidden(scene, -1, 1);
  EXPECT_EQ(pe::LoggedCount(), 0);  // "no such element": silent
  pe::SetHidden(scene, scene->elementCount, 1);
  pe::SetText(scene, scene->elementCount, "x");
  pe::SetTint(scene, 5000, 1.0f, 1.0f, 1.0f);
  pe::SetGroupHidden(scene, scene->nodeCount, 1);
  pe::SetGroupHidden(scene, scene->nodeCount, 0);
  EXPECT_EQ(pe::LoggedCount(), 3);  // each element and the group past the tables once
  pe::SetHidden(nullptr, 3, 1);     // no scene object: silent
  EXPECT_EQ(pe::LoggedCount(), 3);
}

TEST_F(SetATablesTest, PanelMemoryStartsWithNoRememberedItem) {
  ScreenSetAController* c = gScreenSetAController;
  for (int32_t kind = 0; kind < sad::kPanelKinds; ++kind)
    for (int32_t w = 0; w < sad::kPanelMemoryWords; ++w)
      EXPECT_EQ(ReadPanelMemory(c, kind, w), w == 7 || w == 8 ? -1 : 0) << kind << " " << w;
  WritePanelMemory(c, 26, 10, 4);
  EXPECT_EQ(ReadPanelMemory(c, 26, 10), 4);
  // Outside the 27 x 11 words: writes do nothing, reads answer 0.
  WritePanelMemory(c, 27, 0, 9);
  WritePanelMemory(c, 0, 11, 9);
  WritePanelMemory(c, -1, 0, 9);
  EXPECT_EQ(ReadPanelMemory(c, 27, 0), 0);
  EXPECT_EQ(ReadPanelMemory(c, 0, -1), 0);
  EXPECT_EQ(ReadPanelMemory(c, 1, 0), 0);
  ResetPanelKindMemory(c);
  EXPECT_EQ(ReadPanelMemory(c, 26, 10), 0);
  EXPECT_EQ(ReadPanelMemory(c, 26, 8), -1);
}

TEST_F(SetATablesTest, EachInformationPageTakesItsOwnKindOfRecord) {
  ScreenSetAInfoHost* host = CompanionInfoHost();
  ASSERT_NE(host, nullptr);
  PanelIdRecord empty, pairA, pairB, pairBE;
  pairA.slot = 2;
  pairA.valueBefore = 200;
  pairA.valueAfter = 201;
  pairB.slot = 3;
  pairB.itemBefore = 0;
  pairB.itemAfter = 1;
  pairBE = pairB;
  pairBE.idE = 40;
  const PanelIdRecord* records[4] = {&empty, &pairA, &pairB, &pairBE};
  for (int32_t page = 0; page < 4; ++page)
    for (int32_t r = 0; r < 4; ++r) {
      InfoPage* p = host->pages[page];
      p->TakeRecord(records[r]);
      EXPECT_EQ(p->Fits(), page == r ? 1 : 0) << page << " " << r;
      // A record that does not fit: the idle value and the odd step.
      if (page != r) {
        EXPECT_EQ(p->ElementValue(), sad::kIdElementIdleValue);
        EXPECT_EQ(p->IsOddStep(), 1);
      }
    }
  // A slot of 0 is the empty slot: a pair naming it fits no pair page.
  pairB.slot = 0;
  host->pages[2]->TakeRecord(&pairB);
  EXPECT_EQ(host->pages[2]->Fits(), 0);
}

TEST_F(SetATablesTest, PageThreeCapsTheAfterLevelAtOneHundred) {
  // Level modifiers: up to 0 no change, up to 50 x1.2, up to 100 x1.5 of
  // slot 1's statistic 0.
  static LevelModifierRecord rows[3] = {};
  rows[0].threshold = 0;
  rows[1].threshold = 50;
  rows[1].values[5] = 20.0f;
  rows[2].threshold = 100;
  rows[2].values[5] = 50.0f;
  static const SlotDataTable<LevelModifierRecord> modifiers{0, 3, rows};
  Tables().levelModifiers = &modifiers;
  TableItem(1, 0).field0 = 100;
  const int32_t entry = AddOwnedItem(1, ItemId(1, 0), 0);
  InfoPage* page = CompanionInfoHost()->pages[3];
  struct Case {
    int32_t idE;
    float stat0;
  };
  for (const Case c : {Case{30, 120.0f}, Case{100, 150.0f}, Case{150, 150.0f}, Case{-2, 150.0f}}) {
    PanelIdRecord r;
    r.slot = 1;
    r.itemBefore = entry;
    r.itemAfter = entry;
    r.idE = c.idE;
    page->TakeRecord(&r);
    SlotStatsRecord step, full;
    ClearSlotStatsRecords(&step);
    ClearSlotStatsRecords(&full);
    page->Evaluate(&step, &full, 1);
    EXPECT_FLOAT_EQ(SlotSwitchValue(&step.entries[1], 0), c.stat0) << c.idE;
  }
  Tables().levelModifiers = nullptr;
}

TEST_F(SetATablesTest, PageTwoEvaluatesTheAfterItemAndKeepsTheFieldsOfAnEmptyEntry) {
  TableItem(1, 0).field0 = 5;
  TableItem(1, 2).field0 = 7;
  const int32_t e0 = AddOwnedItem(1, ItemId(1, 0), 0);
  const int32_t e2 = AddOwnedItem(1, ItemId(1, 2), 0);
  SetSlotEntryId(GetPlayerRecord(0), 1, uint16_t(e0));
  InfoPage* page = CompanionInfoHost()->pages[2];
  PanelIdRecord r;
  r.slot = 1;
  r.itemBefore = e0;
  r.itemAfter = e2;
  page->TakeRecord(&r);
  SlotStatsRecord before, after;
  ClearSlotStatsRecords(&before);
  ClearSlotStatsRecords(&after);
  page->Evaluate(&before, nullptr, 0);
  page->Evaluate(&after, nullptr, 1);
  EXPECT_FLOAT_EQ(SlotSwitchValue(&before.entries[1], 0), 5.0f);
  EXPECT_FLOAT_EQ(SlotSwitchValue(&after.entries[1], 0), 7.0f);  // the after item's own id
  // An empty entry (0xFFFF) names no id entry: the player's own fields stay.
  r.itemBefore = 0xFFFF;
  page->TakeRecord(&r);
  ClearSlotStatsRecords(&before);
  page->Evaluate(&before, nullptr, 0);
  EXPECT_FLOAT_EQ(SlotSwitchValue(&before.entries[1], 0), 5.0f);
}

TEST_F(SetATablesTest, TheLevelDialogPricesWhatTheBalanceAndPointsAllow) {
  const int32_t entry = AddOwnedItem(3, ItemId(3, 1), 10);
  Select(3, ItemId(3, 1), entry);
  const SlotItemRecord& item = TableItem(3, 1);
  const int32_t money = ScaledSlotValue(&item, 10);
  const int32_t points = SlotItemRateCount(&item, 0, 10);
  ASSERT_GT(money, 0);
  ASSERT_GT(points, 0);
  struct Case {
    int32_t balance, points;
    int32_t moneyEnabled, pointsEnabled;
  };
  for (const Case c :
       {Case{money, points, 1, 1}, Case{money - 1, points, 0, 1}, Case{money, points - 1, 1, 0}}) {
    SetRecordStoreBalance(c.balance);
    SetRecordStorePoints(c.points);
    auto* dialog = static_cast<ItemLevelPanel*>(OpenPanel(10));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->quantityLimit, 10);
    EXPECT_EQ(dialog->Quantity(), 10);
    EXPECT_EQ(dialog->itemFlags[1].enabled, c.moneyEnabled) << c.balance;
    EXPECT_EQ(dialog->itemFlags[2].enabled, c.pointsEnabled) << c.points;
    char text[32];
    FormatInteger(text, sizeof(text), money, 1, 0);
    EXPECT_EQ(Text(sad::kLevelPrice), text);
    EXPECT_EQ(Text(sad::kLevelCost), std::to_string(points) + "/" + std::to_string(c.points));
    EXPECT_EQ(Rgb(E(sad::kLevelPrice)), RecordRgb(c.moneyEnabled ? sad::kColourNormal : sad::kColourDim));
    EXPECT_EQ(Rgb(E(sad::kLevelCost)), RecordRgb(c.pointsEnabled ? sad::kColourNormal : sad::kColourDim));
  }
  // One step of the amount: five levels fewer to pay for.
  auto* dialog = static_cast<ItemLevelPanel*>(Panel());
  Frame(set_a_test::kPadRight);
  EXPECT_EQ(dialog->quantityBase, sad::kLevelStep);
  EXPECT_EQ(dialog->FirstPrice(), ScaledSlotValue(&item, 10 - sad::kLevelStep));
  EXPECT_EQ(CompanionInfoHost()->currentPage, 3);
  EXPECT_EQ(CompanionInfoHost()->pages[3]->idE, sad::kLevelStep);
  // Nothing to pay for: neither payment is offered.
  dialog->SetItemLevelQuantityBase(10);
  dialog->CheckItemLevelPrices();
  EXPECT_EQ(dialog->itemFlags[1].enabled, 0);
  EXPECT_EQ(dialog->itemFlags[2].enabled, 0);
  // Paying with points: the question names the item and the points; once
  // accepted the points are taken and the item's level is the amount kept.
  dialog->SetItemLevelQuantityBase(0);
  SetRecordStorePoints(points);
  Frame(set_a_test::kPadDown);
  Frame(set_a_test::kPadDown);
  ASSERT_EQ(dialog->input.axisA.cursor, 2);
  Frame(set_a_test::kPadConfirm);
  ASSERT_TRUE(HubShowsText(sad::kLevelPointsText));
  EXPECT_EQ(std::string(dialog->textBuffers[1]), "T" + std::to_string(set_a_test::kPointsNameText));
  EXPECT_EQ(std::string(dialog->textBuffers[2]), std::to_string(points));
  EXPECT_EQ(std::string(dialog->textBuffers[3]), "0");
  AnswerHub(true);
  Frame();
  EXPECT_EQ(GetRecordStorePoints(), 0);
  EXPECT_EQ(IdTableEntryLevel(entry), 0);
  EXPECT_EQ(GetProfileChanged(), 1);
  // Nothing left to lower: back to the item's dialog.
  ASSERT_TRUE(RunUntilKind(9));
}

TEST_F(SetATablesTest, TheLevelDialogPagesTheAmountOnlyOnTheAmountRow) {
  const int32_t entry = AddOwnedItem(3, ItemId(3, 1), 10);
  SetRecordStoreBalance(sad::kBalanceLimit);
  SetRecordStorePoints(1000);
  struct Case {
    int32_t row;
    uint16_t pad;
    int32_t amount, cursor, tab;
    std::vector<int32_t> tabs;
  };
  const Case cases[] = {
      // Page down on the amount row: five levels, the page-down pair.
      {0, set_a_test::kPadRight, sad::kLevelStep, 0, 3, {684, 687}},
      // Page up at the amount's floor moves nothing: the opening pair stays.
      {0, set_a_test::kPadLeft, 0, 0, 0, {681, 685}},
      // A payment row keeps the amount either way.
      {1, set_a_test::kPadRight, 0, 1, 0, {681, 685}},
      {2, set_a_test::kPadLeft, 0, 2, 0, {681, 685}},
      // The menu moves as before.
      {1, set_a_test::kPadDown, 0, 2, 0, {681, 685}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " pad " << c.pad);
    Select(3, ItemId(3, 1), entry);
    auto* dialog = static_cast<ItemLevelPanel*>(OpenPanel(10));
    ASSERT_NE(dialog, nullptr);
    for (int32_t i = 0; i < c.row; ++i) Frame(set_a_test::kPadDown);
    ASSERT_EQ(dialog->input.axisA.cursor, c.row);
    Frame(c.pad);
    EXPECT_EQ(dialog->quantityBase, c.amount);
    EXPECT_EQ(Text(sad::kLevelQuantity), std::to_string(c.amount));
    EXPECT_EQ(dialog->input.axisA.cursor, c.cursor);
    EXPECT_EQ(dialog->tabState, c.tab);
    EXPECT_EQ(ShownLevelTabs(), c.tabs);
  }
}

TEST_F(SetATablesTest, TheLevelDialogsSideQueryAnswers) {
  Select(3, ItemId(3, 1), AddOwnedItem(3, ItemId(3, 1), 10));
  auto* dialog = static_cast<ItemLevelPanel*>(OpenPanel(10));
  ASSERT_NE(dialog, nullptr);
  const uint32_t pageDown = PanelNavMask(&dialog->input, 1), pageUp = PanelNavMask(&dialog->input, 3);
  const uint32_t menuDown = PanelNavMask(&dialog->input, 2);
  ASSERT_NE(pageDown, 0u);
  ASSERT_NE(pageUp, 0u);
  struct Case {
    int32_t row;
    uint32_t pressed;
    bool stateReady;
    int32_t answer;
  };
  const Case cases[] = {
      {0, pageDown, true, 1}, {0, pageUp, true, 1},    {1, pageDown, true, 0},
      {2, pageUp, true, 0},   {1, menuDown, true, 1},  {2, 0, true, 1},
      {0, 0, false, 0},       {0, pageDown, false, 0}, {1, pageUp, false, 0},
  };
  GameStateSingleton* state = gGameStateSingleton;
  ASSERT_NE(state, nullptr);
  const uint32_t ready = state->Ready;
  for (const Case& c : cases) {
    dialog->input.axisA.cursor = c.row;
    dialog->input.pressed = c.pressed;
    state->Ready = c.stateReady ? ready : 0;
    EXPECT_EQ(dialog->ItemLevelSideQuery(), c.answer)
        << "row " << c.row << " pressed " << c.pressed << " ready " << c.stateReady;
  }
  state->Ready = ready;
  dialog->input.axisA.cursor = 0;
  dialog->input.pressed = 0;
}

TEST_F(SetATablesTest, LeavingTheLevelDialogShowsTheLeavingPair) {
  const SlotItemRecord& item = TableItem(3, 1);
  struct Case {
    const char* route;
    int32_t state, movedForward;
  };
  const Case cases[] = {{"back", 4, 0}, {"paid off", 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    const int32_t entry = AddOwnedItem(3, ItemId(3, 1), 10);
    Select(3, ItemId(3, 1), entry);
    SetRecordStorePoints(SlotItemRateCount(&item, 0, 10));
    auto* dialog = static_cast<ItemLevelPanel*>(OpenPanel(10));
    ASSERT_NE(dialog, nullptr);
    if (std::string(c.route) == "back") {
      Frame(set_a_test::kPadBack);
    } else {
      // Every level paid with points: nothing is left to lower.
      Frame(set_a_test::kPadDown);
      Frame(set_a_test::kPadDown);
      Frame(set_a_test::kPadConfirm);
      ASSERT_TRUE(HubShowsText(sad::kLevelPointsText));
      AnswerHub(true);
      Frame();
      EXPECT_EQ(IdTableEntryLevel(entry), 0);
    }
    ASSERT_EQ(Panel(), dialog);
    EXPECT_EQ(dialog->state, c.state);
    EXPECT_EQ(dialog->displayPhase, 2);
    EXPECT_EQ(dialog->MovedForward(), uint32_t(c.movedForward));
    EXPECT_EQ(dialog->tabState, 4);
    EXPECT_EQ(ShownLevelTabs(), (std::vector<int32_t>{682, 686}));
    // The pair stays while the dialog fades out; then the item's menu.
    Frame();
    EXPECT_EQ(ShownLevelTabs(), (std::vector<int32_t>{682, 686}));
    ASSERT_TRUE(RunUntilKind(9));
  }
}

TEST_F(SetATablesTest, TheMotionSlotMenuConfirmsOnlyWithTheGameStatesEntry) {
  auto* menu = static_cast<ScreenSetAMotionSlotMenuPanel*>(OpenPanel(22));
  ASSERT_NE(menu, nullptr);
  GameStateSingleton* state = gGameStateSingleton;
  ASSERT_NE(state, nullptr);
  const uint32_t ready = state->Ready;
  struct Case {
    int32_t row;
    bool stateReady;
    int32_t answer;
  };
  const Case cases[] = {{0, true, 1}, {4, true, 1}, {0, false, 0}, {4, false, 0}};
  for (const Case& c : cases) {
    menu->list.cursorRow = c.row;
    state->Ready = c.stateReady ? ready : 0;
    EXPECT_EQ(menu->input.AcceptsConfirm(), c.answer) << "row " << c.row << " ready " << c.stateReady;
  }
  state->Ready = ready;
  menu->list.cursorRow = 0;
  // With the entry set, a confirmed position opens its list.
  Frame(set_a_test::kPadConfirm);
  ASSERT_TRUE(RunUntilKind(24));
}

TEST_F(SetATablesTest, TheMotionSlotMenuRedrawsItsRowsOnlyOnceLive) {
  ScreenSetAPanel* from = OpenPanel(19);
  ASSERT_NE(from, nullptr);
  from->nextRequest.kind = 22;
  from->nextRequest.direction = 0;
  from->movedForward = 1;
  from->ClosePanel();
  ScreenSetAMotionSlotMenuPanel* menu = nullptr;
  for (int32_t i = 0; i < 20 && menu == nullptr; ++i) {
    Frame();
    if (PanelKind() == 22) menu = static_cast<ScreenSetAMotionSlotMenuPanel*>(Panel());
  }
  ASSERT_NE(menu, nullptr);
  const sad::GroupRowSpec& first = sad::kItemGroupRows[0];
  const sad::GroupRowSpec& fourth = sad::kItemGroupRows[3];
  // The cursor row changes under the panel while it fades in.
  menu->list.cursorRow = 3;
  struct Case {
    const char* when;
    int32_t state;
    uint32_t firstPlainHidden, fourthPlainHidden;  // record A: hidden while its row is selected
  };
  const Case cases[] = {{"fading in", 1, 1, 0}, {"live", 2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    if (c.state == 2) {
      ASSERT_TRUE(RunUntilLive());
      Frame();
    } else {
      Frame();
    }
    EXPECT_EQ(menu->state, c.state);
    EXPECT_EQ(E(first.recordA).hidden, c.firstPlainHidden);
    EXPECT_EQ(E(fourth.recordA).hidden, c.fourthPlainHidden);
    EXPECT_EQ(E(first.recordB).hidden, c.firstPlainHidden == 1 ? 0u : 1u);
    EXPECT_EQ(E(fourth.recordB).hidden, c.fourthPlainHidden == 1 ? 0u : 1u);
  }
}

TEST_F(SetATablesTest, TheColourEditPanelsFocusTable) {
  ColourEditPanel* panel = OpenColourEdit(0, 1);
  ASSERT_NE(panel, nullptr);
  const std::vector<float> dim = RecordRgb(sad::kColourDim), number = RecordRgb(sad::kColourNormal);
  struct Case {
    int32_t listMode, cursor, position, editMode;
    int32_t mark;  // -1: none
    bool presetsDim, savedDim;
    int32_t brightNumber;  // the value row keeping its colour; -1 none; 4 all
  };
  const int32_t sliderB[4] = {sad::kColourRanges[0].sliderRecordB, sad::kColourRanges[1].sliderRecordB,
                              sad::kColourRanges[2].sliderRecordB, sad::kColourRanges[3].sliderRecordB};
  const Case cases[] = {
      {1, 0, 3, 0, sad::kPresetMarkFirst + 3, false, true, -1},
      {1, 1, 4, 0, sad::kSavedMarkFirst + 4, true, false, -1},
      {1, 2, 0, 0, sliderB[0], true, true, 0},
      {1, 5, 0, 0, sliderB[3], true, true, 3},
      {1, 7, 0, 0, -1, true, true, -1},
      {2, 4, 6, 0, sad::kSavedMarkFirst + 6, true, false, -1},
      {0, 3, 2, 0, -1, false, false, 4},
      {3, 3, 2, 0, -1, false, false, 4},
      {0, 3, 2, 1, -1, false, true, -1},
      {1, 0, 3, 1, sad::kPresetMarkFirst + 3, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.listMode << " " << c.cursor << " " << c.editMode);
    SetItemSelectionWord(6, c.editMode);
    panel->listMode = c.listMode;
    panel->input.axisA.cursor = c.cursor;
    panel->input.axisB.cursor = c.position;
    panel->RefreshColourLook();
    for (int32_t n = sad::kPresetMarkFirst; n < sad::kPresetMarkFirst + 10; ++n)
      EXPECT_EQ(E(n).hidden, n == c.mark ? 0u : 1u) << n;
    for (int32_t n = sad::kSavedMarkFirst; n < sad::kSavedMarkFirst + 10; ++n)
      EXPECT_EQ(E(n).hidden, n == c.mark ? 0u : 1u) << n;
    for (int32_t n : sliderB) EXPECT_EQ(E(n).hidden, n == c.mark ? 0u : 1u) << n;
    for (int32_t i = 0; i < 10; ++i) {
      const std::vector<float> preset = {float(set_a_test::BlockRed(c.editMode, i)) * scd::kTintScale,
                                         float(set_a_test::BlockGreen(c.editMode, i)) * scd::kTintScale,
                                         float(set_a_test::BlockBlue(c.editMode, i)) * scd::kTintScale};
      EXPECT_EQ(Rgb(E(sad::kPresetSwatchFirst + i)), c.presetsDim ? dim : preset) << i;
      EXPECT_FLOAT_EQ(E(sad::kPresetSwatchFirst + i).tint[3], 255.0f * scd::kTintScale);
      const uint8_t* saved = GetSavedColourEntry(i);
      const std::vector<float> own = {float(int32_t(LoadBE32(saved))) * scd::kTintScale,
                                      float(int32_t(LoadBE32(saved + 4))) * scd::kTintScale,
                                      float(int32_t(LoadBE32(saved + 8))) * scd::kTintScale};
      EXPECT_EQ(Rgb(E(sad::kSavedSwatchFirst + i)), c.savedDim ? dim : own) << i;
    }
    for (int32_t row = 0; row < 4; ++row) {
      const bool bright = c.brightNumber == 4 || c.brightNumber == row;
      EXPECT_EQ(Rgb(E(sad::kColourRanges[row].textRecord)), bright ? number : dim) << row;
    }
  }
  // A dialog on screen hides every mark.
  SetItemSelectionWord(6, 0);
  panel->listMode = 1;
  panel->input.axisA.cursor = 0;
  gRequestHub->state = 2;
  panel->RefreshColourLook();
  for (int32_t n = sad::kPresetMarkFirst; n < sad::kPresetMarkFirst + 10; ++n) EXPECT_EQ(E(n).hidden, 1u);
  gRequestHub->state = 0;
  // The value rows: the slider position of each value and its number.
  panel->listMode = 0;
  panel->workValues.colour[0] = 51.0f;
  panel->workValues.level = 25.0f;
  panel->RefreshColourLook();
  EXPECT_FLOAT_EQ(E(sad::kColourRanges[0].sliderRecordA).animatedScale.x, 51.0f / 255.0f);
  EXPECT_FLOAT_EQ(E(sad::kColourRanges[3].sliderRecordB).animatedScale.x, 0.25f);
  EXPECT_EQ(Text(sad::kColourRanges[0].textRecord), "51");
  EXPECT_EQ(Text(sad::kColourRanges[3].textRecord), "25");
}

TEST_F(SetATablesTest, TheColourTablesFourthRowReadsAsZeroWords) {
  ColourEditPanel* panel = OpenColourEdit(0, 1);
  ASSERT_NE(panel, nullptr);
  // An edit mode past the block's three rows reads row 3, past the block:
  // zero words, so the swatches show no colour and a chosen preset is
  // black.
  for (const int32_t mode : {3, 7, -1}) {
    SetItemSelectionWord(6, mode);
    E(sad::kPresetSwatchFirst).tint[0] = 0.125f;
    panel->listMode = 0;
    panel->RefreshColourLook();
    for (int32_t i = 0; i < 10; ++i)
      for (int32_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(E(sad::kPresetSwatchFirst + i).tint[k], 0.0f) << mode;
    panel->listMode = 1;
    panel->input.axisA.cursor = 0;
    panel->input.axisB.cursor = 2;
    panel->workValues.colour[0] = 9.0f;
    panel->SelectionChanged();
    EXPECT_FLOAT_EQ(panel->workValues.colour[0], 0.0f) << mode;
  }
  // Row 2 is read.
  SetItemSelectionWord(6, 2);
  panel->SelectionChanged();
  EXPECT_FLOAT_EQ(panel->workValues.colour[0], float(set_a_test::BlockRed(2, 2)) * scd::kColourByteScale);
}

TEST_F(SetATablesTest, GuardedInputsOfTheListsAndTheEditPanels) {
  // An empty list: confirm takes nothing.
  SetItemSelectionWord(0, 9);
  auto* list = static_cast<ItemListPanel*>(OpenPanel(11));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->itemCount, 0);
  Frame(set_a_test::kPadConfirm);
  for (int32_t f = 0; f < 5; ++f) Frame();
  EXPECT_EQ(PanelKind(), 11);
  EXPECT_EQ(Panel()->state, StateObject::kObjectActive);
  // The slot evaluation refuses a list slot outside the selection.
  EXPECT_EQ(EvaluateSlotWithItem(11, ItemId(3, 0)), 3);
  EXPECT_EQ(EvaluateSlotWithItem(-1, ItemId(3, 0)), 3);
  EXPECT_EQ(EvaluateSlotWithItem(3, ItemId(3, 0)), 0);
  // A sort mode outside the five is the nearest of them.
  EXPECT_EQ(SlotListComparison(9), SlotListComparison(4));
  EXPECT_EQ(SlotListComparison(-3), SlotListComparison(0));
  EXPECT_EQ(SlotListComparison(1), &CompareItemsByName);
  // The entry list's apply refuses a part outside the record's four.
  Select(3, ItemId(3, 0), AddOwnedItem(3, ItemId(3, 0), 1));
  SetItemSelectionWord(7, 7);
  auto* entries = static_cast<StateEntryListPanel*>(OpenPanel(18));
  ASSERT_NE(entries, nullptr);
  ItemRecord before;
  std::memcpy(before.data(), StateSlotRecord(3), ItemRecordLayout::kSize);
  EXPECT_EQ(entries->ApplyStateEntryListEntry(), 0);
  EXPECT_EQ(std::memcmp(before.data(), StateSlotRecord(3), ItemRecordLayout::kSize), 0);
  SetItemSelectionWord(7, 2);
  EXPECT_EQ(entries->ApplyStateEntryListEntry(), 1);
  EXPECT_EQ(LoadBE16(StateSlotRecord(3) + ItemRecordLayout::kSubIds + 4), set_a_test::RowOneId(3, 0));
  // The colour edit of the single colour writes its one part only, and
  // back stays where no panel is to return to.
  SetItemSelectionWord(6, 1);
  SetItemSelectionWord(7, 2);
  auto* colours = static_cast<ColourEditPanel*>(OpenPanel(17));
  ASSERT_NE(colours, nullptr);
  std::memcpy(before.data(), StateSlotRecord(3), ItemRecordLayout::kSize);
  colours->workValues.colour[0] = 1.0f;
  EXPECT_EQ(colours->CommitColourEdit(), 1);
  EXPECT_EQ(std::memcmp(before.data(), StateSlotRecord(3), ItemRecordLayout::kSize), 0);
  SetItemSelectionWord(6, 5);
  EXPECT_EQ(colours->ChooseColourEditReturnKind(0), -1);
  Frame(set_a_test::kPadBack);
  for (int32_t f = 0; f < 5; ++f) Frame();
  EXPECT_EQ(PanelKind(), 17);
  EXPECT_EQ(Panel()->state, StateObject::kObjectActive);
}

TEST_F(SetATablesTest, APartMenuOfOnePartAndItsRowObjects) {
  // Item k 1 has part 2 only: one row, on the two-row layout.
  SetStateItem(2, 3, 1);
  SettleState();

  Select(3, ItemId(3, 1), AddOwnedItem(3, ItemId(3, 1), 1));
  auto* parts = static_cast<EditPartPanel*>(OpenPanel(16));
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->rowCount, 1);
  EXPECT_EQ(parts->layoutVariant, 0);
  EXPECT_EQ(G(sad::kEditLayoutGroups[0]).hidden, 0u);
  EXPECT_EQ(G(sad::kEditLayoutGroups[1]).hidden, 1u);
  EXPECT_EQ(E(sad::kPartRowLayouts[0][0].nameElement).contentId, sad::kPartOptions[2][0]);
  // The offered part's row objects follow the turn value (key 1 of the
  // table, which runs on each frame after the panel has drawn its rows);
  // the others stay untouched.
  PanelRowObject* o = parts->highlightObjects[4];
  ASSERT_NE(o, nullptr);
  for (int32_t f = 0; f < 2; ++f) {
    const float v = GetFloatParamKeyFloat(&parts->params, 1);
    Frame();
    EXPECT_FLOAT_EQ(LoadBEFloat(o->values), sad::kSliderFillB - v);
    EXPECT_FLOAT_EQ(LoadBEFloat(o->values + 8), sad::kTurnSpread * v + sad::kSliderFillB);
    EXPECT_GT(GetFloatParamKeyFloat(&parts->params, 1), v);  // the turn runs on
  }
  for (int32_t k : {0, 1, 2, 3, 6, 7}) EXPECT_EQ(LoadBEFloat(parts->highlightObjects[k]->values), 0.0f) << k;
  // Confirming the row: the edit mode panel with the part's slot index.
  Frame(set_a_test::kPadConfirm);
  ASSERT_TRUE(RunUntilKind(15));
  EXPECT_EQ(ItemSelectionWord(7), FindItemPartSlot(2));
  EXPECT_EQ(ItemSelectionWord(7), 2);
}

TEST_F(SetATablesTest, AnItemOfASlotWithoutCatalogueItemsShowsNoName) {
  // List slot 0 has no catalogue cell: the item has no record to name it.
  const int32_t entry = AddOwnedItem(0, 9999, 1);
  Select(0, 9999, entry);
  E(sad::kInfoItemName).contentId = -1;
  ASSERT_NE(OpenPanel(9), nullptr);
  EXPECT_EQ(E(sad::kInfoItemName).contentId, -1);
  EXPECT_EQ(E(sad::kInfoGradeImage).attachedView, nullptr);
}

TEST_F(SetATablesTest, RemovingAnIdEntryMovesTheSlotsOfTheMovedItemsKind) {
  const int32_t a = AddOwnedItem(1, ItemId(1, 0), 1);
  const int32_t b = AddOwnedItem(1, ItemId(1, 1), 2);
  const int32_t c = AddOwnedItem(2, ItemId(2, 0), 3);
  SetSlotEntryId(GetPlayerRecord(0), 2, uint16_t(c));
  SetSlotEntryId(GetPlayerRecord(1), 1, uint16_t(b));
  SetSlotEntryId(GetPlayerRecord(2), 1, uint16_t(a));
  RemoveIdEntry(GetRecordStoreBase(), b);
  // The moved item's own slot follows it; the slot that named the removed
  // entry names the entry that moved in; an earlier entry stays.
  EXPECT_EQ(GetSlotEntryId(GetPlayerRecord(0), 2), c - 1);
  EXPECT_EQ(GetSlotEntryId(GetPlayerRecord(1), 1), b);
  EXPECT_EQ(GetSlotEntryId(GetPlayerRecord(2), 1), a);
  EXPECT_EQ(LoadBE16(IdTableEntryAddress(c - 1) + 2), ItemId(2, 0));
  EXPECT_EQ(LoadBE16(IdTableEntryAddress(c)), 0xFFFF);
  // An index past the table changes nothing.
  EXPECT_EQ(RemoveIdEntry(GetRecordStoreBase(), kIdTableEntries), 0);
  EXPECT_EQ(GetSlotEntryId(GetPlayerRecord(0), 2), c - 1);
}

TEST_F(SetATablesTest, TheInformationHostDrawsItsEntryAtItsLevel) {
  ScreenSetAInfoHost* host = CompanionInfoHost();
  ASSERT_NE(host, nullptr);
  StartInfoHostShow(host);
  for (int32_t f = 0; f < 60; ++f) Frame();
  DrawScreenSetAInfoHost(host);
  const Scene2DNode& entry = G(sad::kInfoHostEntry);
  const std::vector<float> normal = RecordRgb(sad::kColourNormal);
  EXPECT_EQ(std::vector<float>(entry.colourFactors, entry.colourFactors + 3), normal);
  EXPECT_FLOAT_EQ(entry.colourFactors[3], 1.0f);
  // A modal panel dims it.
  host->modal = 1;
  DrawScreenSetAInfoHost(host);
  EXPECT_EQ(std::vector<float>(entry.colourFactors, entry.colourFactors + 3), RecordRgb(sad::kColourDim));
  // The balance it shows.
  SetRecordStoreBalance(1234);
  Frame();
  char text[16];
  FormatInteger(text, sizeof(text), 1234, 1, 0);
  EXPECT_EQ(Text(sad::kBalanceElement), text);
}

TEST_F(SetATablesTest, EmptyListsTakeNothing) {
  // The slot item list of a slot with no owned items.
  SetItemSelectionWord(0, 4);
  ASSERT_NE(OpenPanel(5), nullptr);
  EXPECT_EQ(static_cast<SlotItemListPanel*>(Panel())->entryCount, 0);
  const uint16_t before = StateSlotItemId(4);
  Frame(set_a_test::kPadConfirm);
  Frame(set_a_test::kPadSecond);
  for (int32_t f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(PanelKind(), 5);
  EXPECT_EQ(StateSlotItemId(4), before);
  // The entry list of a slot without entries: nothing applied at its
  // opening, nothing taken on confirm.
  Select(0, 0, 0);
  auto* entries = static_cast<StateEntryListPanel*>(OpenPanel(18));
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(entries->entryCount, 0);
  EXPECT_EQ(entries->ApplyStateEntryListEntry(), 0);
  Frame(set_a_test::kPadConfirm);
  for (int32_t f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(PanelKind(), 18);
  // A category list without items: confirm leaves for the profile menu and
  // puts nothing into the profile record.
  const uint8_t* profile = GetCurrentParticipantRecord(GetParticipantStateBlock());
  ASSERT_NE(profile, nullptr);
  const uint16_t key = LoadBE16(profile + sad::kProfileItemsOffset + 2 * sad::kKind21KeyEntry);
  auto* list = static_cast<CategoryItemListPanel*>(OpenPanel(21));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->entryCount, 0);
  Frame(set_a_test::kPadConfirm);
  ASSERT_TRUE(RunUntilKind(19));
  EXPECT_EQ(LoadBE16(profile + sad::kProfileItemsOffset + 2 * sad::kKind21KeyEntry), key);
  EXPECT_EQ(GetProfileChanged(), 0);
}

TEST_F(SetATablesTest, AColourEditWithoutAPartSlotWritesNothing) {
  ColourEditPanel* colours = OpenColourEdit(0, -1);  // FindItemPartSlot found no slot
  ASSERT_NE(colours, nullptr);
  ItemRecord before;
  std::memcpy(before.data(), StateSlotRecord(3), ItemRecordLayout::kSize);
  colours->workValues.colour[0] = 77.0f;
  EXPECT_EQ(colours->CommitColourEdit(), 1);
  EXPECT_EQ(std::memcmp(before.data(), StateSlotRecord(3), ItemRecordLayout::kSize), 0);
}

TEST_F(SetATablesTest, PanelsRunWithoutTheCompanionAndOfferNoPriceWithoutItemData) {
  DeleteScreenSetACompanion();
  ASSERT_EQ(CompanionInfoHost(), nullptr);
  // An item of list slot 3 whose item data has no record: no price.
  const int32_t entry = AddOwnedItem(3, ItemId(3, 1), 10);
  Select(3, ItemId(3, 1), entry);
  SlotCellAddress(&Tables().itemTable, 0, 3)->records = nullptr;
  SetRecordStoreBalance(sad::kBalanceLimit);
  SetRecordStorePoints(1000);
  auto* dialog = static_cast<ItemLevelPanel*>(OpenPanel(10));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->itemFlags[1].enabled, 0);
  EXPECT_EQ(dialog->itemFlags[2].enabled, 0);
  EXPECT_EQ(Rgb(E(sad::kLevelPrice)), RecordRgb(sad::kColourDim));
  // The other panels that show information pages open and run too.
  for (int32_t kind : {9, 14, 2, 11, 15, 16, 17, 18, 19}) {
    SCOPED_TRACE(kind);
    SetItemSelectionWord(0, kind == 11 || kind == 14 ? 8 : 3);
    ASSERT_NE(OpenPanel(kind), nullptr);
    for (int32_t f = 0; f < 3; ++f) Frame(set_a_test::kPadDown);
  }
}

// A new player's fighter wears nothing in the state yet.
class SetAEmptyStateTest : public set_a_test::SetAWorld {
 protected:
  void SetUp() override {
    SetAWorld::SetUp();
    MakeSetObjects();
    SettleState();
  }
};

TEST_F(SetAEmptyStateTest, AnItemPutIntoAnEmptyPlaceIsWornAndReplacedInItsEntry) {
  ASSERT_EQ(StateSlotRecord(3), nullptr);
  EXPECT_EQ(ApplyStateSlotA(nullptr, 3, ItemId(3, 0)), 1);
  SettleState();
  const uint8_t* worn = StateSlotRecord(3);
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(LoadBE16(worn + ItemRecordLayout::kItemId), ItemId(3, 0));
  const int32_t entry = StateEntryOfSlot(3);
  EXPECT_GE(entry, 0);
  // The place's other item replaces it in the same entry.
  EXPECT_EQ(ApplyStateSlotA(nullptr, 3, ItemId(3, 1)), 1);
  SettleState();
  EXPECT_EQ(StateSlotItemId(3), ItemId(3, 1));
  EXPECT_EQ(StateEntryOfSlot(3), entry);
}

}  // namespace
