// The catalogue shop (panel ids 13 and 14): which catalogue entries it
// lists (at most its 100), what its rows show, what confirming an owned, an
// available, an unaffordable and an unavailable item does, the purchase
// into the owned-pair table and its refusal when the store changed under
// the question, and where the cursor comes back.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/unlock_items.h"
#include "screens/manager/request_hub.h"
#include "screens/set_b/panels/catalogue_shop_panel.h"
#include "screens/set_b/panels/list_navigation.h"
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

// The category the panel is told to list; kCategory + 1 serves as the foreign one.
constexpr int32_t kCategory = 1;
// Item k of a filled catalogue has the id 2000 + k, so tests can go from a list index to an id.
constexpr uint16_t kFirstId = 2000;

// Writes a raw table record field by field, since its numbers are stored big-endian at fixed
// offsets. Bytes not written stay zero, which leaves the item without requirements. The words at
// 98 and 100 follow the id: 2002 gives 31002 and 18002.
TableAEntry CatalogueItem(uint16_t id, uint16_t category, int32_t price, uint8_t listKind = 0,
                          uint8_t keyA = 0) {
  TableAEntry e{};
  StoreBE16(e.bytes, id);
  e.bytes[2] = keyA;
  StoreBE16(e.bytes + 94, category);
  StoreBE16(e.bytes + 98, uint16_t(31000 + id % 1000));
  StoreBE16(e.bytes + 100, uint16_t(18000 + id % 1000));
  StoreBE32(e.bytes + 108, uint32_t(price));
  e.bytes[112] = listKind;
  return e;
}

// Puts a table of its own behind the global gTableA. The pointers form a chain, from the panel's
// list into entries_ and from table_ into the same storage, so a panel has to be closed before the
// entries are cleared or the table is exchanged.
class CatalogueShopTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
    MakeSetObjects();
    // The panel takes its category from this shared word, so it is set before a test opens one.
    gScreenSetBController->sharedRow[sbd::kCatalogueCategoryWord] = kCategory;
    // The global is put back in TearDown, as the fixture's table dies with the fixture.
    savedTable_ = gTableA;
    InstallTableASelectability();
    SetRecordStoreBalance(1000);
  }
  void TearDown() override {
    // The panel goes first because its list points into the table that the next line takes away.
    Close();
    gTableA = savedTable_;
    RemoveTableASelectability();
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // n listable entries of the category priced 100 (k + 1), each available.
  void Fill(int32_t n) {
    // Prices rise with the index: item 0 costs 100 and item 2 costs 300. Entries a test pushed
    // beforehand stay in front of these.
    for (int32_t k = 0; k < n; ++k)
      entries_.push_back(CatalogueItem(uint16_t(kFirstId + k), kCategory, 100 * (k + 1)));
    Install();
    for (int32_t k = 0; k < n; ++k) SetTableAFlagBits(kCategory, kFirstId + k, sbd::kCatalogueAvailable);
  }
  // Has to run again after entries_ has grown, because a growing vector may move its storage and
  // table_ holds a bare pointer to it. An empty vector gives a table of count 0.
  void Install() {
    table_ = TableA{uint32_t(entries_.size()), entries_.data()};
    gTableA = &table_;
  }
  // Closes the previous panel first, so what that one saves on closing is there for the new one to
  // read.
  CatalogueShopPanel* Open(int32_t kind = sbd::kCatalogueShopFirstKind) {
    Close();
    panel_ = NewPanel<CatalogueShopPanel>(kind);
    return panel_;
  }
  void Close() {
    DeleteHeapObject(panel_, 1);
    // Cleared so that the Close in a later Open or in TearDown does not delete the panel twice.
    panel_ = nullptr;
  }
  // Puts the cursor back to the top and steps down i times, so the index is absolute wherever the
  // cursor stood. The steps go through MoveListCursor, which lets the window scroll as it does for
  // a player. The rows on screen are not refreshed here.
  void SelectIndex(int32_t i) {
    SetListState(panel_,
                 ListState{1, 1, panel_->count, sbd::kCatalogueRows, 0, 0, 2, sbd::kCatalogueLowerMargin});
    for (int32_t k = 0; k < i; ++k) MoveListCursor(panel_, 0, 1, 0, 0, 0);
  }
  // A record without text gives an empty string, since a std::string must not be built from a null
  // pointer.
  static std::string TextOf(int32_t n) { return Rec(n).content != nullptr ? Rec(n).content : ""; }
  // Looks the item up in the record store's owned pairs, not in the panel, so it shows what a
  // purchase really recorded.
  static bool Owned(int32_t id) { return FindShortEntryA(GetRecordStoreBase(), kCategory, id) != 0; }

  std::vector<TableAEntry> entries_;
  TableA table_{};
  TableA* savedTable_ = nullptr;
  CatalogueShopPanel* panel_ = nullptr;
};

TEST_F(CatalogueShopTest, TheFactoryBuildsItForBothKinds) {
  Fill(1);
  for (int32_t kind = sbd::kCatalogueShopFirstKind; kind <= sbd::kCatalogueShopLastKind; ++kind) {
    SCOPED_TRACE(kind);
    ExpectMakerBuilds<CatalogueShopPanel>(kind, sbd::kCatalogueShopElementIndex);
  }
}

TEST_F(CatalogueShopTest, OnlyTheCategorysListableEntriesAreListedAndNoMoreThanTheListHolds) {
  entries_.push_back(CatalogueItem(1990, kCategory, 10, 1));     // listing mode 1
  entries_.push_back(CatalogueItem(1991, kCategory, 10, 2));     // listing mode 2
  entries_.push_back(CatalogueItem(1992, kCategory, 10, 0, 1));  // a variant
  entries_.push_back(CatalogueItem(1993, kCategory + 1, 10));    // another category
  // The table now holds seven entries, of which the four in front each miss one condition; the
  // count must be 3 and the first listed id 2000.
  Fill(3);
  EXPECT_EQ(Open()->count, 3);
  EXPECT_EQ(TableAEntryId(*panel_->list[0].entry), kFirstId);
  Close();  // the list points into the catalogue
  entries_.clear();
  // Five entries more than the list can hold; the count has to stop at its capacity.
  Fill(sbd::kCatalogueListEntries + 5);
  EXPECT_EQ(Open()->count, sbd::kCatalogueListEntries);
}

TEST_F(CatalogueShopTest, AnEmptyCategoryShowsZeroAndOffersNothing) {
  Install();
  CatalogueShopPanel* p = Open();
  EXPECT_EQ(p->count, 0);
  EXPECT_EQ(TextOf(sbd::kCatalogueCountRecord), "0");
  // The position is the index plus one, so it reads 1 even when the count is 0.
  EXPECT_EQ(TextOf(sbd::kCataloguePositionRecord), "1");
  for (int32_t k = 0; k < sbd::kCatalogueRows; ++k)
    EXPECT_EQ(Rec(sbd::CatalogueRowRecordsOf(k).name).hidden, 1u);
  // There is no entry under the cursor, so confirming must leave no request behind.
  p->Confirm();
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
}

TEST_F(CatalogueShopTest, RowsShowNamePriceOwnedMarkAndTheCursor) {
  Fill(5);
  FindOrAddOwnedPair(GetRecordStoreBase(), kCategory, kFirstId + 1);
  CatalogueShopPanel* p = Open();
  SelectIndex(2);
  // SelectIndex moved the cursor alone; this brings the counters and rows into line with it, index
  // 2 showing as position 3.
  p->RefreshCatalogueRows();
  EXPECT_EQ(TextOf(sbd::kCatalogueCountRecord), "5");
  EXPECT_EQ(TextOf(sbd::kCataloguePositionRecord), "3");
  for (int32_t k = 0; k < sbd::kCatalogueRows; ++k) {
    SCOPED_TRACE(k);
    const sbd::CatalogueRowRecords r = sbd::CatalogueRowRecordsOf(k);
    if (k >= 5) {
      EXPECT_EQ(Rec(r.name).hidden, 1u);
      continue;
    }
    // Background and highlight exclude each other: the cursor's row shows the highlight, the other
    // filled rows their background.
    EXPECT_EQ(Rec(r.background).hidden, k == 2 ? 1u : 0u);
    EXPECT_EQ(Rec(r.highlight).hidden, k == 2 ? 0u : 1u);
    EXPECT_EQ(Rec(r.name).hidden, 0u);
    EXPECT_EQ(Rec(r.price).hidden, k == 1 ? 1u : 0u);  // the owned item's price is hidden
    EXPECT_EQ(Rec(r.owned).hidden, k == 1 ? 0u : 1u);
  }
}

TEST_F(CatalogueShopTest, ConfirmActsByOwnershipAvailabilityAndMoney) {
  Fill(3);
  // Changed in place after Fill: the vector does not grow, so table_ still points at the right
  // storage.
  entries_[2].bytes[103] = 3;  // requirement 1 at level 3
  entries_[2].bytes[106] = 5;  // requirement 4 at level 5
  // Fill made all three items available. The flags are wiped and set again for the first two,
  // which leaves item 2 unavailable and no item seen.
  std::memset(GetRecordStoreStatics() + RecordStaticsLayout::kTableAFlags, 0,
              RecordStaticsLayout::kTableAFlagsPerGroup);
  SetTableAFlagBits(kCategory, kFirstId, sbd::kCatalogueAvailable);
  SetTableAFlagBits(kCategory, kFirstId + 1, sbd::kCatalogueAvailable);
  // 200 covers item 0 at 100. The balance of 100 set further down no longer covers item 1 at 200.
  SetRecordStoreBalance(200);
  CatalogueShopPanel* p = Open();
  // Available, price 200 = money: the purchase question, the item seen.
  p->Confirm();
  EXPECT_EQ(p->pendingRequest, sbd::kCatalogueTagPurchase);
  EXPECT_TRUE(HubShowsText(sbd::kCataloguePurchaseText));
  EXPECT_EQ(TestTableAFlag(kCategory, kFirstId, sbd::kCatalogueSeen), 1);
  AnswerHub(false);
  // Takes in the answer and ends the request; the refused confirm that follows expects none
  // pending.
  p->FinishCatalogueDialog();
  // Available, price 300 > money: refused without a dialog, seen all the same.
  SelectIndex(1);
  SetRecordStoreBalance(100);
  p->Confirm();
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
  EXPECT_EQ(TestTableAFlag(kCategory, kFirstId + 1, sbd::kCatalogueSeen), 1);
  // Not available: the requirements, two lines for the two requirements.
  SelectIndex(2);
  p->Confirm();
  EXPECT_EQ(p->pendingRequest, sbd::kCatalogueTagRequirements);
  EXPECT_TRUE(HubShowsText(sbd::kRequirementsText));
  EXPECT_EQ(TestTableAFlag(kCategory, kFirstId + 2, sbd::kCatalogueSeen), 0);
  AnswerHub(true);
  p->FinishCatalogueDialog();
  // Owned: refused, nothing opens.
  FindOrAddOwnedPair(GetRecordStoreBase(), kCategory, kFirstId);
  // Raised so that lack of money cannot be the reason for the refusal.
  SetRecordStoreBalance(1000);
  SelectIndex(0);
  p->Confirm();
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
}

TEST_F(CatalogueShopTest, APurchaseRecordsTheItemTakesTheMoneyAndShowsItOwned) {
  Fill(3);
  CatalogueShopPanel* p = Open();
  SelectIndex(2);  // price 300
  p->Confirm();
  AnswerHub(true);
  p->FinishCatalogueDialog();
  // 1000 less the price of 300.
  EXPECT_EQ(GetRecordStoreBalance(), 700);
  EXPECT_TRUE(Owned(kFirstId + 2));
  EXPECT_EQ(gScreenSetBController->changedFlag, 1);
  EXPECT_EQ(p->purchase.category, kCategory);
  EXPECT_EQ(p->purchase.itemId, kFirstId + 2);
  // The slot the new pair landed in; its number is left open, as long as it is a valid index.
  EXPECT_GE(p->purchase.pairIndex, 0);
  EXPECT_EQ(Rec(sbd::CatalogueRowRecordsOf(2).price).hidden, 1u);
  EXPECT_EQ(Rec(sbd::CatalogueRowRecordsOf(2).owned).hidden, 0u);
}

TEST_F(CatalogueShopTest, AStoreChangedUnderTheQuestionBuysNothing) {
  Fill(3);
  CatalogueShopPanel* p = Open();
  SelectIndex(2);
  p->Confirm();
  // The question was opened with 1000 at hand, but the price of 300 is checked again when the
  // answer is taken in, and 100 does not cover it.
  SetRecordStoreBalance(100);  // spent meanwhile
  AnswerHub(true);
  p->FinishCatalogueDialog();
  EXPECT_EQ(GetRecordStoreBalance(), 100);
  EXPECT_FALSE(Owned(kFirstId + 2));
  // Money is plentiful again, so the second refusal rests on the item being owned already.
  SetRecordStoreBalance(1000);
  p->Confirm();
  FindOrAddOwnedPair(GetRecordStoreBase(), kCategory, kFirstId + 2);  // bought elsewhere meanwhile
  AnswerHub(true);
  p->FinishCatalogueDialog();
  // The full 1000 shows that the player is not charged for an item already owned.
  EXPECT_EQ(GetRecordStoreBalance(), 1000);
  EXPECT_EQ(gScreenSetBController->changedFlag, 0);
}

TEST_F(CatalogueShopTest, TheCursorComesBackToTheSavedItem) {
  Fill(40);
  CatalogueShopPanel* p = Open(sbd::kCatalogueShopLastKind);
  SelectIndex(17);
  // Taken before closing, to compare the reopened panel's cursor spot and not just its index.
  const ListSpot spot = SpotOf(p);
  Close();
  // Closing saved the item's id, 2017, rather than its list index.
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kCatalogueShopLastKind, sbd::kSavedItemWord),
            kFirstId + 17);
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kCatalogueShopLastKind, sbd::kSavedMarkWord), -1);
  p = Open(sbd::kCatalogueShopLastKind);  // word 9 is never written: the cursor steps down to the item
  EXPECT_EQ(p->listState.Selected(), 17);
  ExpectSpot(p, spot);
  // The first kind's row is untouched: the two kinds share a class but keep separate saved
  // cursors.
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kCatalogueShopFirstKind, sbd::kSavedItemWord), -1);
}

}  // namespace
