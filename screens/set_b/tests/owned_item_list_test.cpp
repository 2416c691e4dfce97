// The owned-item lists (sell panels 17..23, pick panels 24..26): which
// entries they list, what their rows and header show, where the cursor
// stands when a panel is built again (first visit, same entry, moved,
// count changed, entry gone), the list orders, and the sale road through
// the question (accepted, declined, the store changed meanwhile, the money
// limit).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "screens/manager/request_hub.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/owned_item_list_panel.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;
using set_a_test::ItemId;

constexpr int32_t kSlot = 3;  // the category the lists show

// Keeps one list panel open at a time, held through its base class so that sell and pick panels
// share the same helpers. Tests fill the owned-item table and the player slots first and open the
// panel afterwards, because the list is gathered when the panel is built.
class OwnedItemListTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
    MakeSetObjects();
    // The panel takes its category from this word while it is being built, so it has to be set
    // before the first Open; it comes back as listKind.
    gScreenSetBController->sharedRow[0] = kSlot;
  }
  void TearDown() override {
    Close();
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // Closes the panel that is open before building the next, so a pointer returned by an earlier
  // call must not be used afterwards. The concrete type goes to the caller, while panel_ keeps the
  // panel for Close.
  template <class Panel>
  Panel* Open(int32_t kind) {
    Close();
    Panel* p = NewPanel<Panel>(kind);
    panel_ = p;
    return p;
  }
  ItemSellPanel* OpenSell(int32_t kind = sbd::kItemSellFirstKind) { return Open<ItemSellPanel>(kind); }
  void Close() {
    DeleteHeapObject(panel_, 1);
    // Cleared so that a second Close, such as the one inside Open after a test has closed the
    // panel itself, does not delete the same panel twice.
    panel_ = nullptr;
  }
  // Writes the owned-entry index straight into the player's record as a big-endian 16-bit word, so
  // the index has to fit 16 bits and the slot has to exist in the record.
  static void HoldInSlot(int32_t player, int32_t slot, int32_t index) {
    uint8_t* r = GetPlayerRecord(player);
    StoreBE16(r + PlayerRecordLayout::kSlotEntries + PlayerRecordLayout::kSlotEntrySize * size_t(slot),
              uint16_t(index));
  }
  // A record without content reads as an empty string, since a std::string must not be built from
  // a null pointer.
  static std::string TextOf(int32_t n) { return Rec(n).content != nullptr ? Rec(n).content : ""; }
  static int32_t Money() { return GetRecordStoreBalance(); }

  OwnedItemListPanel* panel_ = nullptr;
};

TEST_F(OwnedItemListTest, TheFactoryBuildsTheSellAndPickPanelsByKind) {
  // The sell and pick kinds form one unbroken range, split at the last sell kind; the kinds on
  // each side share one element index.
  for (int32_t kind = sbd::kItemSellFirstKind; kind <= sbd::kItemPickLastKind; ++kind) {
    SCOPED_TRACE(kind);
    if (kind <= sbd::kItemSellLastKind)
      ExpectMakerBuilds<ItemSellPanel>(kind, sbd::kItemSellConfig.elementIndex);
    else
      ExpectMakerBuilds<ItemPickPanel>(kind, sbd::kItemPickConfig.elementIndex);
  }
}

TEST_F(OwnedItemListTest, TheListHoldsTheCategorysOwnedEntriesThatNoPlayerHolds) {
  const int32_t a = AddOwnedItem(kSlot, ItemId(kSlot, 0), 1);
  const int32_t b = AddOwnedItem(kSlot, ItemId(kSlot, 1), 1);
  AddOwnedItem(kSlot + 1, ItemId(kSlot + 1, 0), 1);  // another category
  // Player 2 holds b, and that alone takes it off the list.
  HoldInSlot(2, kSlot, b);
  ItemSellPanel* p = OpenSell();
  ASSERT_EQ(p->entryCount, 1);
  EXPECT_EQ(p->entries[0].itemKey, ItemId(kSlot, 0));
  // itemIndex is the position in the owned-item table, not the row in the list; a sale uses it to
  // find the entry again.
  EXPECT_EQ(p->entries[0].itemIndex, a);
  // The place behind the last listed entry carries -1 as its index.
  EXPECT_EQ(p->entries[1].itemIndex, -1);
  EXPECT_EQ(p->listKind, kSlot);
  // One entry gives a page of one row, although the panel has records for more rows.
  EXPECT_EQ(p->listState.pageSize, 1);
}

TEST_F(OwnedItemListTest, AnEmptyListShowsZeroesHidesEveryRowAndOffersNothing) {
  ItemSellPanel* p = OpenSell();
  EXPECT_EQ(p->entryCount, 0);
  EXPECT_EQ(TextOf(sbd::kItemSellConfig.countRecord), "0");
  // The position is counted from 1 when there are entries, so 0 is kept for the empty list.
  EXPECT_EQ(TextOf(sbd::kItemSellConfig.positionRecord), "0");
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::ShopRowRecords r = sbd::ListRowRecords(sbd::kItemSellConfig.firstRowRecord, k);
    for (const int32_t n : {r.normal, r.highlight, r.picture, r.name, r.value, r.badge})
      EXPECT_EQ(Rec(n).hidden, 1u);
  }
  EXPECT_EQ(p->CanConfirm(), 0);
  // Called although CanConfirm has just said no, to show that Confirm itself holds back when there
  // is no entry under the cursor.
  p->Confirm();  // nothing to sell: no question
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
  // Opening the pick panel deletes the sell panel, so p is not used after this.
  EXPECT_EQ(Open<ItemPickPanel>(sbd::kItemPickFirstKind)->CanConfirm(), 0);
}

TEST_F(OwnedItemListTest, RowsShowTheEntriesTheHighlightAndTheHeaderNumbers) {
  for (int32_t k = 0; k < 3; ++k) AddOwnedItem(kSlot, ItemId(kSlot, k), 1);
  ItemSellPanel* p = OpenSell();
  ASSERT_EQ(p->entryCount, 3);
  MoveDown(p, 1);
  // The refresh is called by hand, so that the records are brought in line with the moved cursor
  // before they are read.
  p->RefreshOwnedListPanel();
  EXPECT_EQ(TextOf(sbd::kItemSellConfig.countRecord), "3");
  // The cursor is on index 1, shown as position 2.
  EXPECT_EQ(TextOf(sbd::kItemSellConfig.positionRecord), "2");
  EXPECT_EQ(Rec(sbd::kItemSellConfig.labelRecord).contentId, sbd::kOwnedSortLabels[p->sortMode]);
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    SCOPED_TRACE(k);
    const sbd::ShopRowRecords r = sbd::ListRowRecords(sbd::kItemSellConfig.firstRowRecord, k);
    // Rows past the third entry have to hide all their records, or leftovers could show below a
    // short list.
    if (k >= 3) {
      for (const int32_t n : {r.normal, r.highlight, r.picture, r.name, r.value, r.badge})
        EXPECT_EQ(Rec(n).hidden, 1u);
      continue;
    }
    // The highlight replaces the normal record on the cursor's row, so each filled row shows
    // exactly one of the two.
    EXPECT_EQ(Rec(r.normal).hidden, k == 1 ? 1u : 0u);
    EXPECT_EQ(Rec(r.highlight).hidden, k == 1 ? 0u : 1u);
    EXPECT_EQ(Rec(r.name).hidden, 0u);
    EXPECT_EQ(Rec(r.name).contentId, set_a_test::ItemNameText(uint16_t(p->entries[k].itemKey)));
    EXPECT_EQ(Rec(r.value).hidden, 0u);
    EXPECT_FALSE(TextOf(r.value).empty());
    EXPECT_EQ(Rec(r.picture).hidden, 0u);
    EXPECT_EQ(Rec(r.badge).hidden, 0u);
  }
}

TEST_F(OwnedItemListTest, ListOrdersCycleThroughFiveAndTheLabelFollows) {
  AddOwnedItem(kSlot, ItemId(kSlot, 0), 1);
  // The panel starts in the order stored here; 4 is the last of the five, so the next step has to
  // wrap to 0.
  gScreenSetBController->sharedRow[sbd::kItemSellConfig.sortWord] = 4;
  ItemSellPanel* p = OpenSell();
  EXPECT_EQ(p->sortMode, 4);
  EXPECT_EQ(Rec(sbd::kItemSellConfig.labelRecord).contentId, 13656);
  p->Sort();
  EXPECT_EQ(p->sortMode, 0);
  p->RefreshOwnedListPanel();
  EXPECT_EQ(Rec(sbd::kItemSellConfig.labelRecord).contentId, 13653);
  // Three more steps take the order from 0 to 3, the value expected in the stored word and in the
  // panel opened again.
  p->Sort();
  p->Sort();
  p->Sort();
  Close();  // the order survives in the sell panel's own word; the pick panel keeps its own
  EXPECT_EQ(gScreenSetBController->sharedRow[sbd::kItemSellConfig.sortWord], 3);
  EXPECT_EQ(gScreenSetBController->sharedRow[sbd::kItemPickConfig.sortWord], 0);
  EXPECT_EQ(OpenSell()->sortMode, 3);
}

// Where the cursor stands when the panel is built again, for a sell and a
// pick kind. Ten copies of one item: the saved entry is found by its item
// id and owned-entry index wherever the order put it.
TEST_F(OwnedItemListTest, ReEntryFindsTheSavedEntry) {
  struct Case {
    const char* name;
    int32_t moveTo;  // the entry selected when the panel was left (-1: never built)
    // 0 none, 1 another entry added (count changed), 2 the saved entry (the
    // last owned one, so that no other entry takes its index) removed
    int32_t change;
  };
  const Case cases[] = {{"first visit", -1, 0},
                        {"same entry", 6, 0},
                        {"same entry, scrolled", 9, 0},
                        {"count changed", 6, 1},
                        {"entry gone", 6, 2}};
  for (const int32_t kind : {sbd::kItemSellFirstKind, sbd::kItemPickFirstKind}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
      Close();
      // The saved position lives in the controller and outlasts the panel, so without this reset a
      // case would start from the place the previous one left.
      ResetControllerKindTable(gScreenSetBController);
      // Empties the table from the front, as the entries behind a removed one move up to index 0.
      for (int32_t i = 0; i < sbd::kIdEntries; ++i) RemoveIdEntry(GetRecordStoreBase(), 0);
      // All ten share one item id and differ in amount and index, so the id alone cannot tell the
      // saved entry from the others.
      for (int32_t k = 0; k < 10; ++k) AddOwnedItem(kSlot, ItemId(kSlot, 0), 1 + k);
      auto open = [&]() -> OwnedItemListPanel* {
        if (kind == sbd::kItemSellFirstKind) return Open<ItemSellPanel>(kind);
        return Open<ItemPickPanel>(kind);
      };
      OwnedItemListPanel* p = open();
      ItemPair saved{uint32_t(-1), -1};
      int32_t savedRow = 0, savedFirst = 0;
      // The first visit skips this part and is judged on the panel just built. The other cases
      // move, note what is selected, close, change the store and build again. For the removed
      // entry the cursor walks on until it reaches owned index 9, the last of the ten.
      if (c.moveTo >= 0) {
        MoveDown(p, c.moveTo);
        ASSERT_EQ(p->listState.Selected(), c.moveTo);
        while (c.change == 2 && p->SelectedOwnedEntry().itemIndex != 9) MoveDown(p, 1);
        // Entry, row and scroll offset are copied out now, because Close deletes the panel p
        // points to.
        saved = p->SelectedOwnedEntry();
        savedRow = p->listState.cursorRow;
        savedFirst = p->listState.scrollOffset;
        Close();
        // Another item of the same category raises the count from 10 to 11, so the saved entry may
        // stand in a different row when the list is built again.
        if (c.change == 1) AddOwnedItem(kSlot, ItemId(kSlot, 1), 1);
        if (c.change == 2) {
          ASSERT_EQ(RemoveIdEntry(GetRecordStoreBase(), saved.itemIndex), 1);
        }
        p = open();
      }
      // With nothing saved, or with the saved entry gone, the cursor belongs on the first entry.
      if (c.moveTo < 0 || c.change == 2) {
        EXPECT_EQ(p->listState.Selected(), 0);
        continue;
      }
      EXPECT_EQ(p->SelectedOwnedEntry().itemKey, saved.itemKey);
      EXPECT_EQ(p->SelectedOwnedEntry().itemIndex, saved.itemIndex);
      // Row and scroll offset are compared only if the list is unchanged and the entry stands
      // where it was; after an addition only its identity counts.
      if (c.change == 0 && p->entries[c.moveTo].itemIndex == saved.itemIndex) {
        EXPECT_EQ(p->listState.cursorRow, savedRow);
        EXPECT_EQ(p->listState.scrollOffset, savedFirst);
      }
    }
  }
}

// Each slot kind's level rate while selling: an item is worth its amount
// over 20.
constexpr float kSaleLevelRate = 5.0f;

// Starts each sale with two items in the category and 1000 in money. index_ names the item to be
// sold and value_ is what the store says it is worth, so the tests check the panel against the
// store and not against a fixed figure.
class OwnedSaleTest : public OwnedItemListTest {
 protected:
  void SetUp() override {
    OwnedItemListTest::SetUp();
    if (HasFatalFailure()) return;
    UseLevelRates(kSaleLevelRate);
    index_ = AddOwnedItem(kSlot, ItemId(kSlot, 0), 3);
    AddOwnedItem(kSlot, ItemId(kSlot, 1), 1);
    value_ = GetIdEntryValue(GetRecordStoreBase(), index_, ItemId(kSlot, 0));
    // With a value of 0 a credited sale and a refused one would leave the same balance, and the
    // money checks would prove nothing.
    ASSERT_GT(value_, 0);
    SetRecordStoreBalance(1000);
  }
  // The sell panel open on the first item, its question asked.
  ItemSellPanel* Ask() {
    // The cursor is moved until it stands on index_, so the tests do not depend on the list order.
    // The walk needs that entry in the list, hence unsold and held by no player.
    ItemSellPanel* p = OpenSell();
    while (p->SelectedOwnedEntry().itemIndex != index_) MoveDown(p, 1);
    p->Confirm();
    return p;
  }
  int32_t index_ = -1;
  int32_t value_ = 0;
};

TEST_F(OwnedSaleTest, TheQuestionShowsNameCopiesValueAndMoneyAfter) {
  ItemSellPanel* p = Ask();
  EXPECT_EQ(p->pendingRequest, sbd::kSellDialogTag);
  EXPECT_TRUE(HubShowsText(sbd::kSellQuestionText));
  EXPECT_EQ(p->saleRecord.category, kSlot);
  EXPECT_EQ(p->saleRecord.ownedIndex, index_);
  EXPECT_EQ(p->saleRecord.saleValue, value_);
  // The balance after the sale is worked out when the question is asked, before any answer.
  EXPECT_EQ(p->saleRecord.moneyAfter, 1000 + value_);
  // One copy is sold, even though the entry was added with an amount of 3.
  EXPECT_EQ(std::string(p->textBuffers[1]), "1");
  EXPECT_FALSE(std::string(p->textBuffers[2]).empty());
}

TEST_F(OwnedSaleTest, AnAcceptedSaleCreditsRemovesRebuildsAndMarksTheInventory) {
  ItemSellPanel* p = Ask();
  AnswerHub(true);
  p->HandleSellDialogResult();
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
  EXPECT_EQ(Money(), 1000 + value_);
  // The open panel rebuilds its own list: of the two items only the second remains, and the header
  // count below follows without a refresh from the test.
  EXPECT_EQ(p->entryCount, 1);
  EXPECT_EQ(p->entries[0].itemKey, ItemId(kSlot, 1));
  EXPECT_EQ(gScreenSetBController->changedFlag, 1);
  EXPECT_EQ(TextOf(sbd::kItemSellConfig.countRecord), "1");
}

TEST_F(OwnedSaleTest, ADeclinedSaleChangesNothing) {
  ItemSellPanel* p = Ask();
  AnswerHub(false);
  p->HandleSellDialogResult();
  // The pending request is cleared on a refusal too, or the panel would go on waiting for an
  // answer already given.
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
  EXPECT_EQ(Money(), 1000);
  EXPECT_EQ(p->entryCount, 2);
  EXPECT_EQ(gScreenSetBController->changedFlag, 0);
}

TEST_F(OwnedSaleTest, AnEntryChangedUnderTheOpenQuestionIsNotSold) {
  ItemSellPanel* p = Ask();
  // The entry behind moves up and takes over index_, so the index now names the other item. The
  // answer must not sell that one in its place.
  RemoveIdEntry(GetRecordStoreBase(), index_);  // sold elsewhere meanwhile
  AnswerHub(true);
  p->HandleSellDialogResult();
  EXPECT_EQ(Money(), 1000);
  EXPECT_EQ(gScreenSetBController->changedFlag, 0);
}

TEST_F(OwnedSaleTest, TheMoneyStopsAtItsLimit) {
  // One below the limit, any positive value reaches or passes it. This has to come before Ask,
  // which already works out the capped balance for the question.
  SetRecordStoreBalance(sbd::kMoneyLimit - 1);
  ItemSellPanel* p = Ask();
  EXPECT_EQ(p->saleRecord.moneyAfter, sbd::kMoneyLimit);
  AnswerHub(true);
  p->HandleSellDialogResult();
  EXPECT_EQ(Money(), sbd::kMoneyLimit);
}

// The pick panel reports the chosen item, unless the player holds it.
class RecordingPickPanel final : public ItemPickPanel {
 public:
  explicit RecordingPickPanel(const PanelDesc* desc) : ItemPickPanel(desc) {}
  // Both overrides only note the call, so the tests can see what the panel would report without a
  // real receiver.
  void PrepareColumnRecord(int32_t) override { ++prepared; }
  void ApplyColumnRecord(int32_t, int32_t category, int32_t itemId, int32_t last) override {
    reports.push_back({category, itemId, last});
  }
  int32_t prepared = 0;
  std::vector<std::vector<int32_t>> reports;
};

TEST_F(OwnedItemListTest, PickingReportsTheItemUnlessThePlayerHoldsIt) {
  AddOwnedItem(kSlot, ItemId(kSlot, 0), 1);
  const int32_t held = AddOwnedItem(kSlot, ItemId(kSlot, 1), 1);
  RecordingPickPanel* p = Open<RecordingPickPanel>(sbd::kItemPickFirstKind);
  ASSERT_EQ(p->entryCount, 2);
  p->Confirm();
  ASSERT_EQ(p->reports.size(), 1u);
  EXPECT_EQ(p->prepared, 1);
  // The cursor has not moved, so the report has to carry the category, the item of entry 0 and a
  // final 1.
  EXPECT_EQ(p->reports[0], (std::vector<int32_t>{kSlot, int32_t(p->entries[0].itemKey), 1}));
  // The current player now holds the listed item's twin id (the other entry
  // of the same item): the held entry is left out and its item not reported.
  Close();
  // Written while no panel is open, so that the next one gathers its list with the hold in place.
  HoldInSlot(ScreenSetBController::ControllerPlayerIndex(), kSlot, held);
  p = Open<RecordingPickPanel>(sbd::kItemPickFirstKind);
  ASSERT_EQ(p->entryCount, 1);
  // The held entry is missing from the list, yet the panel still knows its index and, below, its
  // item id.
  EXPECT_EQ(p->SelectedIdIndex(kSlot), held);
  EXPECT_EQ(p->ColumnRecordKey(kSlot), ItemId(kSlot, 1));
  p->Confirm();
  // This panel is new and its reports started empty, so the one report comes from this Confirm.
  EXPECT_EQ(p->reports.size(), 1u);  // item 0 is not the held one: reported
  // A second copy of the held item is an entry of its own that nobody holds, so it is listed and
  // can be chosen.
  AddOwnedItem(kSlot, ItemId(kSlot, 1), 1);
  Close();
  p = Open<RecordingPickPanel>(sbd::kItemPickFirstKind);
  while (int32_t(p->SelectedOwnedEntry().itemKey) != ItemId(kSlot, 1)) MoveDown(p, 1);
  p->Confirm();
  EXPECT_TRUE(p->reports.empty());  // the same item as the held one: nothing
  // Even the preparing step is skipped: the comparison with the held item, made by item id and not
  // by entry index, comes before it.
  EXPECT_EQ(p->prepared, 0);
}

TEST_F(OwnedItemListTest, BackLeavesForTheOwnedItemsMenu) {
  ItemSellPanel* p = OpenSell();
  p->Back();
  EXPECT_EQ(p->handoverDesc.kind, sbd::kOwnedListBackKind);
  // Going back hands over 1 here, as the shop's way back does.
  EXPECT_EQ(p->handoverDesc.argD, 1);
}

}  // namespace
