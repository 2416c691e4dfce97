/*
 * Steps an HmclCategoryMenu frame by frame in a test scene and checks its row cursor, its
 * highlight parts, its accept sequence and the way it closes. A test builds a CategoryMenuSetup,
 * makes the menu from it and drives it with Frame, which hands in the buttons of a single frame;
 * OpenFully takes it from state 1 to state 2, where the rows react to the pad. Accepting a row
 * moves `pending` through the CategoryMenuOp values: a capacity check, possibly a question, then
 * the entry list, or else a side page. The record store, the entry filler, the side screen hooks
 * and gDrawManager are globals, so the fixture installs or resets them around the menu's lifetime.
 */
#include "screens/manager/states/hmcl_category_menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "engine/records/root_parts.h"
#include "render/views/draw_manager.h"
#include "screens/front_end_helpers_data.h"
#include "screens/frontend/front_end_controller.h"
#include "screens/manager/states/entry_list_widget.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/menu_scene_support.h"
#include "screens/manager/states/tests/scene_probe_support.h"

namespace {

namespace hd = hmcl_data;
using menu_test::kNext;
using menu_test::kPrevious;

// Entry records the filler hands out: word k of record r is r * 100 + k.
uint8_t gRecords[4][64];
int32_t gFills = 0;
// Kind passed to the latest fill. SetUp puts it back to -1, so a value left by an earlier test
// cannot satisfy a check here.
int32_t gLastKind = -1;

// Stands in for the real source of entries with values a test can compute: entry r is kind * 10 +
// r, so kind 4 gives 40 to 43. The record pointers lead into the static gRecords, which outlives
// every menu.
int32_t Filler(EntryListBlock* block, int32_t kind, int32_t, int32_t, int32_t) {
  ++gFills;
  gLastKind = kind;
  block->header = kind;
  for (int32_t r = 0; r < 4; ++r) {
    block->values[r] = kind * 10 + r;
    block->records[r] = gRecords[r];
  }
  return 1;
}

// Holds at most one menu at a time in menu_. A test that makes several deletes each one and nulls
// the pointer before the next Make, because TearDown deletes only the menu that is left.
class HmclCategoryMenuTest : public menu_test::MenuSceneFixture {
 protected:
  // The record store has to exist before SetCapacity, which writes straight into the store's
  // memory.
  void SetUp() override {
    MenuSceneFixture::SetUp();
    CreatePlayerRecordStore();
    for (int32_t r = 0; r < 4; ++r) {
      // Sixteen big-endian words fill the 64 bytes of a record. Word 2 of record 3 sits at byte 8
      // and holds 302.
      for (int32_t k = 0; k < 16; ++k) StoreBE32(gRecords[r] + 4 * k, uint32_t(r * 100 + k));
    }
    gFills = 0;
    gLastKind = -1;
    SetEntryListFiller(&Filler);
    // Nothing filled and a zero count are below both capacity limits, so an accept reaches the
    // entry list without a question unless a test raises them.
    SetCapacity(0, 0);
    // Row 7's page is the front end's statistics page, as the boot has it.
    MenuSideScreens screens;
    screens.makeStatisticsPage = &CreateFrontEndController;
    screens.isStatisticsPageDone = &IsFrontEndControllerDone;
    screens.deleteStatisticsPage = &DeleteFrontEndController;
    SetMenuSideScreens(screens);
  }
  // The menu goes first, since its destructor still writes row positions back to the scene's
  // elements; the base fixture is torn down last.
  void TearDown() override {
    if (menu_ != nullptr) DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
    SetMenuSideScreens(MenuSideScreens{});
    SetEntryListFiller(nullptr);
    // Tests point this at a DrawManager on their own stack, so it must not carry over into the
    // next test.
    gDrawManager = nullptr;
    DestroyPlayerRecordStore();
    MenuSceneFixture::TearDown();
  }

  // The creators' columns: nine rows as the list menu, eight as the second.
  static CategoryMenuSetup Setup(int32_t rows, std::initializer_list<int32_t> states = {},
                                 int32_t start = 0) {
    CategoryMenuSetup s;
    InitCategoryMenuSetup(&s);
    const bool nine = rows == 9;
    s.panelElement = nine ? 372 : 376;
    s.titleElement = nine ? 379 : 378;
    // Each id run is consecutive, one id per row. Row 4 of the nine-row menu has highlight part
    // 69, partner part 60 and target id 162.
    for (int32_t k = 0; k < rows; ++k) {
      s.layoutRunA[k] = (nine ? 411 : 393) + k;
      s.layoutRunB[k] = (nine ? 402 : 385) + k;
      s.highlightParts[k] = (nine ? 65 : 48) + k;
      s.partnerParts[k] = (nine ? 56 : 40) + k;
      s.targetIds[k] = (nine ? 158 : 150) + k;
    }
    int32_t k = 0;
    // Row states as the tests use them: 0 is an ordinary row, 1 ignores accept, 2 is unavailable
    // and answers accept with a message, 3 is hidden. Rows past the end of the list keep what
    // InitCategoryMenuSetup gave them.
    for (int32_t st : states) s.rowStates[k++] = st;
    s.startRow = start;
    s.rowCount = rows;
    return s;
  }
  // Overwrites menu_ without deleting what it held. The null check is an EXPECT because gtest's
  // ASSERT macros cannot be used in a function that returns a value.
  HmclCategoryMenu* Make(const CategoryMenuSetup& s) {
    menu_ = NewHeapObject<HmclCategoryMenu>(s);
    EXPECT_NE(menu_, nullptr);
    return menu_;
  }
  // One frame of the menu: its fade, then its state handler.
  void Frame(uint32_t buttons = 0) {
    // The buttons are written directly into the menu and cleared after the handler, so a press
    // lasts exactly one frame and two presses in a row need no idle frame between them.
    menu_->pressed = buttons;
    menu_->fade.Run();
    menu_->StateObject::Run();
    menu_->pressed = 0;
  }
  // The page closes (its fade done) and counts its three closes.
  static void CloseSidePage(FrontEndController* side) {
    side->Leave();
    side->fade.finished = 1;
    // Four runs are needed for three counted closes: the first only moves the page to state 5, and
    // the next three are counted.
    for (int32_t i = 0; i < 4; ++i) side->ObjectFrameRun();
  }
  // The limit of 40 frames turns a menu stuck in state 1 into a failed assertion instead of an
  // endless loop. A failing ASSERT here leaves only this helper; the calling test carries on.
  void OpenFully() {
    for (int32_t i = 0; i < 40 && menu_->state == 1; ++i) Frame();
    ASSERT_EQ(menu_->state, 2);
  }
  // Sets up both quantities the capacity check looks at. The first `filled` item entries get 1 in
  // both halfwords and the rest 0xFFFF, while the first counted entry gets `value` in its second
  // halfword. All are stored big-endian.
  void SetCapacity(int32_t filled, uint16_t value) {
    uint8_t* base = GetRecordStoreBase();
    using L = RecordStoreInitLayout;
    for (int32_t i = 0; i < L::kItemEntryCount; ++i) {
      uint8_t* e = base + L::kItemEntries + size_t(i) * L::kItemEntrySize;
      StoreBE16(e, i < filled ? 1 : 0xFFFF);
      StoreBE16(e + 2, i < filled ? 1 : 0xFFFF);
    }
    uint8_t* counted = base + L::kCountedEntries;
    StoreBE16(counted, 0);
    StoreBE16(counted + 2, value);
  }

  HmclCategoryMenu* menu_ = nullptr;
};

TEST_F(HmclCategoryMenuTest, OpeningAsksForItsStateAndShowsTheStartRow) {
  Make(Setup(9, {}, 4));
  EXPECT_EQ(GetHmclStateId(), hd::kCategoryMenuState);
  EXPECT_EQ(menu_->state, 1);
  EXPECT_EQ(menu_->CurrentRow(), 4);
  EXPECT_EQ(menu_->itemCount, 9);
  EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, 158 + 4);
  EXPECT_EQ(menu_->setup.panelElement, hd::kCategoryPanelIds[9]);
  // Only the current row's highlight shows.
  for (int32_t k = 0; k < 9; ++k) {
    for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(Part(65 + k, s).hidden, k == 4 ? 0u : 1u) << k << " " << s;
  }
  ASSERT_NE(menu_->listWidget, nullptr);
  // The nine-row menu's help text is checked in slot 0; the eight-row menu's is checked in slot 1.
  EXPECT_EQ(menu_->listWidget->helpTextIds[0], hd::kNineRowCategoryHelpTexts[4]);
  EXPECT_EQ(menu_->listWidget->plainCategoryRow, 1);
  EXPECT_EQ(gLastKind, hd::kNineRowCategoryEntryKinds[4]);
  OpenFully();
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
}

// The search begins at the start row and goes forward until a row is not hidden. With start 7 of
// eight rows and rows 7, 0 and 1 hidden, it wraps past the end and stops at 2. One lap is the
// limit, or a menu with all rows hidden would never finish opening.
TEST_F(HmclCategoryMenuTest, TheStartSearchSkipsHiddenRowsWithWrapAndMakesOneLap) {
  struct Case {
    int32_t rows;
    std::vector<int32_t> states;
    int32_t start, selected;
  };
  const Case cases[] = {
      {9, {0, 0, 0, 3, 0, 0, 0, 0, 0}, 3, 4},
      {9, {0, 3, 0, 0, 0, 0, 0, 0, 3}, 8, 0},
      {8, {3, 3, 0, 0, 0, 0, 0, 3}, 7, 2},
      {8, {0, 0, 0, 0, 0, 0, 0, 0}, 12, 0},    // a start outside the rows begins at 0
      {9, {3, 3, 3, 3, 3, 3, 3, 3, 3}, 5, 5},  // every row hidden: the start stays
  };
  for (const Case& c : cases) {
    CategoryMenuSetup s = Setup(c.rows, {}, c.start);
    // Setup takes an initializer_list, which cannot be made from a vector, so the states are
    // copied in here.
    for (size_t k = 0; k < c.states.size(); ++k) s.rowStates[k] = c.states[k];
    Make(s);
    EXPECT_EQ(menu_->CurrentRow(), c.selected) << c.start;
    DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
  }
}

TEST_F(HmclCategoryMenuTest, HiddenRowsCloseUpTheLayoutAndPickTheSmallerPanel) {
  Make(Setup(9, {0, 0, 3, 0, 3, 0, 0, 0, 0}));
  // Two hidden rows leave seven, and the panel changes from the 372 of the setup to 374.
  EXPECT_EQ(menu_->setup.panelElement, 374);
  // Slot values saved from run A before anything moved.
  const float slot[9] = {1411, 1412, 1413, 1414, 1415, 1416, 1417, 1418, 1419};
  // The slot each row moves into, -1 for a hidden row. Row 3 takes slot 2 because row 2 is hidden,
  // so its position becomes 1413; row 5 has two hidden rows before it and takes slot 3, 1414.
  const int32_t takes[9] = {0, 1, -1, 2, -1, 3, 4, 5, 6};
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(menu_->setup.savedLayout[k], slot[k]);
    EXPECT_EQ(Element(411 + k).hidden, takes[k] < 0 ? 1u : 0u) << k;
    EXPECT_EQ(Element(402 + k).hidden, takes[k] < 0 ? 1u : 0u) << k;
    if (takes[k] >= 0) {
      EXPECT_EQ(Element(411 + k).positionY, slot[takes[k]]) << k;
      EXPECT_EQ(Element(402 + k).positionY, slot[takes[k]]) << k;
    }
  }
  // The destructor writes the saved values back, though the menu never
  // became active.
  DeleteHmclCategoryMenu(menu_, 1);
  menu_ = nullptr;
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(Element(411 + k).positionY, slot[k]);
    // Both runs are restored from the one saved set, so element 402 ends at 1411 just as element
    // 411 does.
    EXPECT_EQ(Element(402 + k).positionY, slot[k]);
  }
}

TEST_F(HmclCategoryMenuTest, ThePadMovesTheCursorWithWrapSkippingHiddenRows) {
  Make(Setup(8, {0, 0, 0, 3, 0, 0, 0, 3}));
  OpenFully();
  struct Step {
    uint32_t buttons;
    int32_t row;
  };
  // Rows 3 and 7 are hidden. Up from 0 wraps to 7, which is skipped, giving 6; down from 6 passes
  // 7 and wraps to 0; down from 2 passes 3 to reach 4, and up from 4 passes it again to reach 2.
  const Step steps[] = {{kPrevious, 6}, {kNext, 0}, {kNext, 1}, {kNext, 2}, {kNext, 4}, {kPrevious, 2}};
  for (const Step& s : steps) {
    Frame(s.buttons);
    EXPECT_EQ(menu_->CurrentRow(), s.row);
    EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, 150 + s.row);
    EXPECT_EQ(menu_->listWidget->helpTextIds[1], hd::kCategoryHelpTexts8[s.row]);
    EXPECT_EQ(Part(48 + s.row, 0).hidden, 0u);
  }
  // Input off: the pad does nothing.
  menu_->listenState = 0;
  Frame(kNext);
  EXPECT_EQ(menu_->CurrentRow(), 2);
}

TEST_F(HmclCategoryMenuTest, TheEightRowMenuSetsTheListsOptionWordsByRow) {
  Make(Setup(8, {0, 2, 0, 0, 0, 0, 0, 0}));
  OpenFully();
  struct Expect {
    int32_t row, option1, option2, kind;
  };
  // Rows 5..7 leave the second option word as it was and clear the first;
  // the filler is not asked for kind 16.
  const Expect rows[] = {{1, 1, 0, 1}, {2, 1, 1, 2},  {3, 1, 1, 3}, {4, 1, 1, 4},
                         {5, 0, 1, 4}, {6, 0, 1, 15}, {7, 0, 1, 15}};
  for (const Expect& e : rows) {
    // One step per expectation, starting from row 0. The rows must be visited in this order,
    // because some keep values from the row before: row 5 still shows kind 4, last asked for by
    // row 4. Row 1 is the unavailable one, hence its second option word of 0.
    Frame(kNext);
    ASSERT_EQ(menu_->CurrentRow(), e.row);
    EXPECT_EQ(menu_->listWidget->plainCategoryRow, e.option1) << e.row;
    EXPECT_EQ(menu_->listWidget->categoryRowAvailable, e.option2) << e.row;
    EXPECT_EQ(gLastKind, e.kind) << e.row;
    EXPECT_EQ(menu_->listWidget->block, &menu_->entryList);
  }
  // Kind 16 keeps the previous category's entries.
  EXPECT_EQ(menu_->entryList.header, 15);
}

TEST_F(HmclCategoryMenuTest, AcceptingAnUnavailableRowExplainsItOnce) {
  struct Case {
    uint32_t enable;
    int32_t text;
  };
  for (const Case c : {Case{0, hd::kMenuServicesOffText}, Case{1, hd::kMenuNoText}}) {
    Make(Setup(9, {1, 2, 0, 0, 0, 0, 0, 0, 0}));
    OpenFully();
    // Row 0 is inert: accept does nothing.
    Frame(hd::kMenuAcceptButton);
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
    EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
    Frame(kNext);
    // Services go off only after the menu has opened, so the message depends on their state at the
    // accept, not at opening.
    if (c.enable == 0) DisableSystemServices(GetGameRoot());
    Frame(hd::kMenuAcceptButton);
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kAwaitServiceAnswer);
    EXPECT_EQ(menu_->listenState, 0);
    EXPECT_TRUE(HubShows(0, c.text));
    Frame(kNext);  // the list takes no input meanwhile
    EXPECT_EQ(menu_->CurrentRow(), 1);
    Answer(0);
    Frame();
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
    EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
    EXPECT_EQ(menu_->state, 2);
    // The game root is shared by both passes, so services are switched on again before the next
    // menu is made.
    EnableSystemServices(GetGameRoot());
    DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
  }
}

TEST_F(HmclCategoryMenuTest, TheCapacityCheckPassesBelowItsLimitsAndAsksAtThem) {
  struct Case {
    int32_t filled;
    uint16_t value;
    bool asks;
  };
  // Either quantity alone is enough to ask: 999 filled entries, or a counted value of 9999. One
  // less in both, 998 and 9998, still passes.
  const Case cases[] = {{998, 9998, false}, {999, 0, true}, {0, 9999, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filled);
    SetCapacity(c.filled, c.value);
    Make(Setup(9));
    OpenFully();
    Frame(hd::kMenuAcceptButton);
    // The accept frame only turns input off and queues the check; the result comes on the
    // following frame. Tests that want the list therefore run two frames.
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kCheckCapacity);
    EXPECT_EQ(menu_->listenState, 0);
    Frame();
    EXPECT_EQ(menu_->pending,
              c.asks ? CategoryMenuOp::kAwaitCapacityAnswer : CategoryMenuOp::kAwaitListWidget);
    if (c.asks) {
      EXPECT_TRUE(HubShows(2, hd::kCapacityText));
    }
    if (!c.asks) {
      EXPECT_EQ(menu_->listWidget->active, 1u);
    }
    DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
  }
}

TEST_F(HmclCategoryMenuTest, TheCapacityAnswerContinuesOrReturnsToTheRows) {
  for (int32_t answer : {1, 0}) {
    SetCapacity(999, 0);
    Make(Setup(9));
    OpenFully();
    Frame(hd::kMenuAcceptButton);
    Frame();
    ASSERT_EQ(menu_->pending, CategoryMenuOp::kAwaitCapacityAnswer);
    Frame();
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kAwaitCapacityAnswer);  // no answer yet
    Answer(answer);
    Frame();
    EXPECT_EQ(menu_->pending, answer == 1 ? CategoryMenuOp::kAwaitListWidget : CategoryMenuOp::kNone);
    // Input comes back only when the answer sends the player back to the rows. With answer 1 it
    // stays off here, as the list widget is now the active one.
    EXPECT_EQ(menu_->listenState != 0, answer != 1);
    EXPECT_EQ(menu_->listWidget->active, answer == 1 ? 1u : 0u);
    DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
  }
}

TEST_F(HmclCategoryMenuTest, EveryRowOfTheNineRowMenuStartsTheCheck) {
  Make(Setup(9));
  OpenFully();
  for (int32_t row = 0; row < 9; ++row) {
    menu_->cursor = row;
    ChooseCategory(menu_);
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kCheckCapacity) << row;
    EXPECT_EQ(menu_->state, 2);
    // Cleared by hand so that the next row starts from an idle menu; no frame runs here to carry
    // the check forward.
    menu_->pending = CategoryMenuOp::kNone;
  }
}

TEST_F(HmclCategoryMenuTest, TakingAnEntryClosesTheMenuWithItsValue) {
  Make(Setup(9, {}, 2));
  OpenFully();
  Frame(hd::kMenuAcceptButton);
  Frame();
  ASSERT_EQ(menu_->pending, CategoryMenuOp::kAwaitListWidget);
  EntryListWidget* list = menu_->listWidget;
  list->cursor = 3;
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kAwaitListWidget);  // the list is still busy
  // With the list cursor at 3 the getters read record 3: words 2 to 5 are 302 to 305, and the
  // option id is word 10, 310.
  EXPECT_EQ(SelectedEntryRecordId(menu_), 302);
  EXPECT_EQ(SelectedEntryRecordWordA(menu_), 303);
  EXPECT_EQ(SelectedEntryRecordWordB(menu_), 304);
  EXPECT_EQ(SelectedEntryFlagWord(menu_), 305);
  EXPECT_EQ(SelectedEntryOptionId(menu_), 310);
  EXPECT_EQ(GetEntryListCursor(menu_), 3);
  list->statusWord = 7;
  EXPECT_EQ(GetEntryListStatus(menu_), 7);
  // Both words are needed to close the menu with a result. An ended list without takenWord only
  // returns to the rows.
  list->endedWord = 1;
  list->takenWord = 1;
  Frame();
  EXPECT_EQ(menu_->state, 3);
  EXPECT_EQ(menu_->Finished(), 0u);
  // State 3 is the closing phase, and Finished stays 0 until it is over. The count keeps a menu
  // that never finishes from hanging the test.
  for (int32_t i = 0; i < 40 && menu_->Finished() == 0; ++i) Frame();
  EXPECT_EQ(menu_->Finished(), 1u);
  EXPECT_EQ(menu_->Accepted(), 1u);
  EXPECT_EQ(menu_->Choice(), 2);
  // The result combines the chosen row and the list cursor: ten times the kind of row 2, plus
  // entry 3.
  EXPECT_EQ(MenuResultValue(menu_), hd::kNineRowCategoryEntryKinds[2] * 10 + 3);
  EXPECT_EQ(GetEntryListValue(menu_), MenuResultValue(menu_));
}

TEST_F(HmclCategoryMenuTest, LeavingTheListWithoutAnEntryReturnsToTheRows) {
  Make(Setup(9));
  OpenFully();
  Frame(hd::kMenuAcceptButton);
  Frame();
  ASSERT_EQ(menu_->pending, CategoryMenuOp::kAwaitListWidget);
  EXPECT_EQ(Part(65, 1).hidden, 1u);  // dimmed
  menu_->listWidget->endedWord = 1;
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
  EXPECT_EQ(menu_->listWidget->active, 0u);
  EXPECT_EQ(Part(65, 1).hidden, 0u);
  EXPECT_EQ(menu_->state, 2);
}

TEST_F(HmclCategoryMenuTest, TheEightRowMenusLastRowsCloseOrOpenTheSideObject) {
  // Rows 5 and 6 have no list to open, so accepting them closes the menu at once, with no capacity
  // check.
  for (int32_t row : {5, 6}) {
    Make(Setup(8, {}, row));
    OpenFully();
    Frame(hd::kMenuAcceptButton);
    EXPECT_EQ(menu_->state, 3) << row;
    EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
    DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
  }
  Make(Setup(8, {}, 7));
  OpenFully();
  Frame(hd::kMenuAcceptButton);
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kAwaitSideObject);
  ASSERT_NE(menu_->sideObject, nullptr);
  // Dimmed: the current row's partner in the available colour, the others not.
  EXPECT_EQ(Tint(Part(40 + 7, 1)), Colour(hd::kMenuColourAvailable, hd::kMenuColourScale));
  EXPECT_EQ(Tint(Part(40 + 2, 1)), Colour(hd::kMenuColourUnavailable, hd::kMenuColourScale));
  // Closed, but fewer than three closes counted: still waiting.
  FrontEndController* side = menu_->sideObject;
  EXPECT_EQ(side->state, 1);
  side->Leave();
  side->fade.finished = 1;
  side->ObjectFrameRun();
  EXPECT_EQ(side->state, 5);
  // These two runs bring the count to two, one short, so the menu must still be waiting after its
  // own frame. The third count lets it go.
  side->ObjectFrameRun();
  side->ObjectFrameRun();
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kAwaitSideObject);
  side->ObjectFrameRun();
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
  EXPECT_EQ(menu_->sideObject, nullptr);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
  EXPECT_EQ(Tint(Part(40 + 2, 1)), Colour(hd::kMenuColourAvailable, hd::kMenuColourScale));
}

TEST_F(HmclCategoryMenuTest, BackingOutFinishesWithoutAcceptance) {
  Make(Setup(9, {}, 1));
  OpenFully();
  Frame(hd::kMenuBackButton);
  // Backing out goes through state 4 where an accepted choice goes through 3. Both end with
  // Finished at 1, so a caller has to read Accepted to tell them apart.
  EXPECT_EQ(menu_->state, 4);
  for (int32_t i = 0; i < 40 && menu_->Finished() == 0; ++i) Frame();
  EXPECT_EQ(menu_->Finished(), 1u);
  EXPECT_EQ(menu_->Accepted(), 0u);
}

TEST_F(HmclCategoryMenuTest, ColoursAndMarksFollowTheRowsAndPartNames) {
  // The name has to be set before Make: the scales are checked without running a frame, so they
  // are already applied when the menu is constructed.
  NamePart(65 + 1, "row_w1");
  Make(Setup(9, {0, 2, 0, 0, 0, 0, 0, 0, 0}));
  const auto available = Colour(hd::kMenuColourAvailable, hd::kMenuColourScale);
  const auto unavailable = Colour(hd::kMenuColourUnavailable, hd::kMenuColourScale);
  // Highlights are checked on their parts 2 and 3, partners on 1 and 2. Row 1 has state 2, so its
  // highlight 66 and partner 57 take the unavailable colour.
  for (int32_t s : {2, 3}) {
    EXPECT_EQ(Tint(Part(65, s)), available);
    EXPECT_EQ(Tint(Part(66, s)), unavailable);
  }
  for (int32_t s : {1, 2}) EXPECT_EQ(Tint(Part(57, s)), unavailable);
  const float* c = hd::kMenuPartValues;
  EXPECT_EQ(Part(66, 1).scaleX, c[3]);
  EXPECT_EQ(Part(57, 0).scaleY, c[2]);
  EXPECT_EQ(Part(65, 2).scaleX, c[1]);
  EXPECT_EQ(Part(56, 1).scaleX, c[0]);
}

TEST_F(HmclCategoryMenuTest, DrawingNeedsTheDrawManagerAndAVisibleFade) {
  Make(Setup(9));
  Frame();
  menu_->JobRun();
  // No draw manager is set yet, so JobRun must return without reaching the list widget.
  EXPECT_EQ(menu_->listWidget->draws, 0u);
  DrawManager manager;
  gDrawManager = &manager;
  OpenFully();
  menu_->JobRun();
  const float opacity = menu_->fade.Current() * hd::kMenuOpacityScale;
  EXPECT_EQ(Node(menu_->setup.panelElement).colourFactors[3], opacity);
  EXPECT_EQ(Node(379).colourFactors[3], opacity);
  EXPECT_EQ(menu_->listWidget->draws, 1u);
  EXPECT_EQ(menu_->listWidget->lastOpacity, opacity);
}

TEST_F(HmclCategoryMenuTest, ThePanelIsDrawnFadedWhileTheMenuFades) {
  Make(Setup(9));
  DrawManager manager;
  gDrawManager = &manager;
  Frame();
  scene_probe::PictureProbe panel;
  panel.PlaceIn(Node(menu_->setup.panelElement));
  Scene()->builtFlag = 1;
  // Half-way through the fade-in the panel's picture is half transparent.
  for (int guard = 0; guard < 100 && menu_->fade.Current() < 0.5f; ++guard) menu_->fade.Run();
  const float fade = menu_->fade.Current();
  ASSERT_GT(fade, 0.0f);
  // Strictly between the ends, so that neither an opaque nor an invisible panel could pass the
  // alpha check below.
  ASSERT_LT(fade, 1.0f);
  menu_->JobRun();
  ASSERT_EQ(panel.view.alphas.size(), 1u);
  EXPECT_EQ(panel.view.alphas[0], int32_t(255.0f * (fade * hd::kMenuOpacityScale)));
  EXPECT_LT(panel.view.alphas[0], 255);
  gDrawManager = nullptr;
  Scene()->builtFlag = 0;
}

TEST_F(HmclCategoryMenuTest, AMenuWithoutItsListWidgetStillRuns) {
  // Called before Make so that the list widget's allocation fails while the menu itself, which
  // Make expects to be non-null, still gets its memory.
  ExhaustLastHeap();
  Make(Setup(8, {}, 0));
  EXPECT_EQ(menu_->listWidget, nullptr);
  OpenFully();
  Frame(kNext);
  EXPECT_EQ(menu_->CurrentRow(), 1);
  // With no list widget the getters answer 0 instead of reading through the null pointer.
  EXPECT_EQ(GetEntryListValue(menu_), 0);
  EXPECT_EQ(SelectedEntryRecordId(menu_), 0);
  EXPECT_EQ(GetEntryListCursor(menu_), 0);
  DrawManager manager;
  gDrawManager = &manager;
  menu_->JobRun();
  // The list interaction ends at once without an entry.
  Frame(hd::kMenuAcceptButton);
  // This frame passes the capacity check and the next one finds no list to wait for, which counts
  // as leaving it without an entry.
  Frame();
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
  // Row 7's side object cannot be had either: it counts as ended without a
  // result and the menu takes input again.
  menu_->cursor = 7;
  Frame(hd::kMenuAcceptButton);
  EXPECT_EQ(menu_->sideObject, nullptr);
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
  EXPECT_EQ(menu_->sideObjectFailed, 1u);
  EXPECT_EQ(menu_->state, 2);
  EXPECT_NE(menu_->listenState, 0);  // input on (starting or listening)
}

TEST_F(HmclCategoryMenuTest, NothingFilledGivesTheListNoBlock) {
  SetEntryListFiller(nullptr);
  Make(Setup(9));
  ASSERT_NE(menu_->listWidget, nullptr);
  EXPECT_EQ(GetEntryListValue(menu_), 0);
  Frame();
  OpenFully();
  Frame(kNext);
  // A refresh hands the block over whether or not it was written.
  EXPECT_EQ(menu_->listWidget->block, &menu_->entryList);
  EXPECT_EQ(menu_->entryList.header, 0);
}

}  // namespace

namespace {

TEST_F(HmclCategoryMenuTest, AMenuWithoutASceneStillRuns) {
  // Without the display slot hub there is no 2D object to touch or draw.
  DropScene();
  Make(Setup(8, {0, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(menu_->sceneObject, nullptr);
  OpenFully();
  Frame(kNext);
  Frame(kPrevious);
  DrawManager manager;
  gDrawManager = &manager;
  menu_->JobRun();
  menu_->cursor = 7;
  Frame(hd::kMenuAcceptButton);
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kAwaitSideObject);
  CloseSidePage(menu_->sideObject);
  Frame();
  EXPECT_EQ(menu_->pending, CategoryMenuOp::kNone);
}

}  // namespace

namespace {

TEST_F(HmclCategoryMenuTest, RowCountsOutsideEightAndNineTouchNothingOutsideTheRows) {
  for (int32_t rows : {0, -3, 12}) {
    // The id arrays are filled for nine rows and only the count is replaced, so what is tested is
    // how the menu treats the count, not bad ids.
    CategoryMenuSetup s = Setup(9);
    s.rowCount = rows;
    Make(s);
    EXPECT_EQ(CategoryEntryKind(menu_), hd::kNoEntriesKind);
    OpenFully();
    Frame(kNext);
    Frame(hd::kMenuAcceptButton);
    Frame();
    DrawManager manager;
    gDrawManager = &manager;
    menu_->JobRun();
    // The manager lives for one pass of the loop, so the pointer is cleared before it goes out of
    // scope.
    gDrawManager = nullptr;
    DeleteHmclCategoryMenu(menu_, 1);
    menu_ = nullptr;
  }
}

}  // namespace
