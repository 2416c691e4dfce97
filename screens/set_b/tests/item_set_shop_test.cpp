// The item-set shop (panel id 15): its entries and their price tints, what
// confirming opens (the question, the full table, short money), the
// purchase of a whole set into the owned-item table and the current
// player's slots, its refusal when the store changed under the question,
// an incomplete set, and the way back.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "screens/manager/request_hub.h"
#include "screens/set_a/panels_motion.h"
#include "screens/set_b/panels/item_set_shop_panel.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;
using set_a_test::ItemId;

// Each test runs against three item sets of known cost, put in place of the global preset table.
// The presets point into members_ and the table points into presets_, so the fixture's own storage
// has to outlive the use of the table, and TearDown puts the saved table back.
class ItemSetShopTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so this stops the rest
    // from building on a half-made world.
    if (HasFatalFailure()) return;
    MakePanelWorld();
    MakeSetObjects();
    // Set k names item k of every slot 1..10 (set 2 leaves slot 5 out); each
    // item costs 10 (k + 1).
    for (int32_t k = 0; k < 3; ++k) {
      for (int32_t slot = 1; slot <= 10; ++slot) {
        // The quantity is written before the skip, so item 2 of slot 5 gets its 30 as well; only
        // its place in the set is left out.
        TableItem(slot, k).baseQuantity = 10 * (k + 1);
        if (k == 2 && slot == 5) continue;
        members_[k].push_back(SlotPresetMember{ItemId(slot, k), uint8_t(slot), 0});
      }
      // The pointer is taken only after the last push_back for this set, since a growing vector
      // may move its elements and leave an earlier pointer dangling.
      presets_[k] =
          SlotPreset{uint32_t(sbd::kSetShopIds[k]), uint8_t(members_[k].size()), members_[k].data()};
    }
    presetTable_ = SlotDataTable<SlotPreset>{0, 3, presets_};
    savedPresets_ = gSlotDataTables->presets;
    // From here on lookups go to storage that dies with the fixture, which is why the old pointer
    // was kept first.
    gSlotDataTables->presets = &presetTable_;
  }
  void TearDown() override {
    DeleteHeapObject(panel_, 1);
    if (gSlotDataTables != nullptr) gSlotDataTables->presets = savedPresets_;
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // Replaces the panel of an earlier call, so pointers to that one are dead afterwards; the
  // fixture keeps the new one and TearDown deletes it.
  ItemSetShopPanel* Open() {
    DeleteHeapObject(panel_, 1);
    panel_ = NewPanel<ItemSetShopPanel>(sbd::kItemSetShopKind);
    return panel_;
  }
  // Prices an entry by evaluating the whole set into a cleared record, so that nothing but this
  // set goes into the sum.
  static int32_t Price(int32_t entry) {
    SlotStatsRecord record;
    ClearSlotStatsRecords(&record);
    EvaluateItemSet(&record, entry);
    return ItemSetPrice(record);
  }
  static int32_t OwnedCount() { return CountFilledEntryPairs(GetRecordStoreBase()); }
  static uint8_t* Player() { return GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex()); }
  // Places the cursor directly instead of stepping to the entry. What Confirm opens then depends
  // on the store at that moment, so money and owned items have to be set up before the call.
  void Ask(int32_t entry) {
    panel_->namedParams.axisA.cursor = entry;
    panel_->Confirm();
  }
  // The hub has to hold the answer before the panel's handler reads it, so the order of the two
  // calls is fixed.
  void Answer(bool yes) {
    AnswerHub(yes);
    panel_->HandleSetShopDialogResult();
  }

  std::vector<SlotPresetMember> members_[3];
  SlotPreset presets_[3] = {};
  SlotDataTable<SlotPreset> presetTable_{};
  const SlotDataTable<SlotPreset>* savedPresets_ = nullptr;
  ItemSetShopPanel* panel_ = nullptr;
};

TEST_F(ItemSetShopTest, TheFactoryBuildsItForKind15) {
  ExpectMakerBuilds<ItemSetShopPanel>(sbd::kItemSetShopKind);
}

TEST_F(ItemSetShopTest, EntriesShowTheirNamesAndPricesTintedByTheMoney) {
  // These literals pin the Price helper, which the tint check below relies on.
  ASSERT_EQ(Price(0), 100);  // ten items of 10
  ASSERT_EQ(Price(1), 200);
  // 150 lies between the first two prices, so entry 0 (100) has to stay normal and entry 1 (200)
  // has to be dimmed.
  SetRecordStoreBalance(150);
  ItemSetShopPanel* p = Open();
  EXPECT_EQ(p->namedParams.axisA.count, sbd::kSetShopReachable);
  EXPECT_EQ(p->namedParams.axisA.cursor, 0);
  EXPECT_EQ(p->namedParams.buttonMask & sbd::kShopAcceptBit, 0u);
  float normal[3], dim[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normal);
  panel_elements::RecordColour(sbd::kDimmedTintRecord, scd::kTintScale, dim);
  for (int32_t k = 0; k < sbd::kSetShopEntries; ++k) {
    SCOPED_TRACE(k);
    const sbd::SetShopEntryRecords r = sbd::SetShopRecordsOf(k);
    // A name text of -1 marks an entry that is not offered: its name and price are hidden and the
    // remaining checks do not apply.
    if (sbd::kSetShopNameTexts[k] == -1) {
      EXPECT_EQ(Rec(r.name).hidden, 1u);
      EXPECT_EQ(Rec(r.price).hidden, 1u);
      continue;
    }
    // The cursor opens on entry 0, so that entry shows its selected record and the others their
    // unselected one; the two are never visible together.
    EXPECT_EQ(Rec(r.unselected).hidden, k == 0 ? 1u : 0u);
    EXPECT_EQ(Rec(r.selected).hidden, k == 0 ? 0u : 1u);
    EXPECT_EQ(Rec(r.name).contentId, sbd::kSetShopNameTexts[k]);
    EXPECT_FLOAT_EQ(Rec(r.name).tint[0], normal[0]);
    // The comparison is strict: a price equal to the money keeps the normal tint, in step with the
    // purchase question that opens at 100 for 100.
    EXPECT_FLOAT_EQ(Rec(r.price).tint[0], Price(k) > 150 ? dim[0] : normal[0]);
    EXPECT_EQ(Rec(r.further).hidden, 1u);
  }
}

// The highlighted set's eleven figures are written to the detail records
// as numbers (670..677 stay hidden).
TEST_F(ItemSetShopTest, TheDetailRecordsShowTheHighlightedSetsFigures) {
  SetRecordStoreBalance(1000);
  Open();
  for (int32_t n = sbd::kSetShopHiddenFirst; n <= sbd::kSetShopHiddenLast; ++n)
    EXPECT_EQ(Rec(n).hidden, 1u) << n;
  for (const int32_t record : sbd::kSetShopDetailRecords) {
    SCOPED_TRACE(record);
    // Checked before the string is built, because constructing a std::string from a null pointer
    // is undefined.
    ASSERT_NE(Rec(record).content, nullptr);
    const std::string text = Rec(record).content;
    ASSERT_FALSE(text.empty());
    // A minus sign is allowed since a figure may be negative; a decimal point, a space or a unit
    // would fail.
    EXPECT_EQ(text.find_first_not_of("-0123456789"), std::string::npos);
    EXPECT_EQ(Rec(record).numberShown, 0u);
  }
}

TEST_F(ItemSetShopTest, ConfirmOpensTheQuestionTheFullNoticeOrTheMoneyNotice) {
  struct Case {
    const char* name;
    int32_t money, filled, text;
    uint32_t tag;
  };
  // Two borders are tried from both sides. Money: 100 buys a set of 100, 99 does not. Room: ten
  // more items on 989 make 999 and are accepted, while on 990 they make 1000 and are refused.
  const Case cases[] = {
      {"price equal to the money", 100, 0, sbd::kSetShopPurchaseText, sbd::kSetShopTagPurchase},
      {"one short", 99, 0, sbd::kMoneyShortText, sbd::kSetShopTagMoneyShort},
      {"989 used", 1000, 989, sbd::kSetShopPurchaseText, sbd::kSetShopTagPurchase},
      {"990 used", 1000, 990, sbd::kSetShopFullText, sbd::kSetShopTagFull}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Entries behind a removed one move up, so removing entry 0 over and over empties the table
    // left by the previous case.
    for (int32_t i = 0; i < sbd::kIdEntries; ++i) RemoveIdEntry(GetRecordStoreBase(), 0);
    // Adding the same item again takes a new entry each time, so c.filled calls fill c.filled
    // entries.
    for (int32_t i = 0; i < c.filled; ++i) AddOwnedItem(1, ItemId(1, 0), 1);
    SetRecordStoreBalance(c.money);
    Open();
    Ask(0);
    EXPECT_EQ(panel_->pendingRequest, c.tag);
    EXPECT_TRUE(HubShowsText(c.text));
    if (c.tag == sbd::kSetShopTagPurchase) {
      EXPECT_NE(std::string(panel_->textBuffers[1]).find("100"), std::string::npos);
      // With 100 in hand and a price of 100 nothing is left, so the text for the remaining money
      // has to end in 0.
      if (c.money == 100) {
        EXPECT_EQ(std::string(panel_->textBuffers[2]).back(), '0');
      }
    }
    // The same negative answer closes the question and both notices, and none of them may touch
    // the items or the money.
    Answer(false);
    EXPECT_EQ(OwnedCount(), c.filled);
    EXPECT_EQ(GetRecordStoreBalance(), c.money);
  }
}

TEST_F(ItemSetShopTest, AnAcceptedPurchaseBuysTheTenItemsAndLeavesForward) {
  SetRecordStoreBalance(1000);
  Open();
  Ask(1);
  Answer(true);
  // Entry 1 is ten items at 20, so 200 leaves the 1000.
  EXPECT_EQ(GetRecordStoreBalance(), 800);
  ASSERT_EQ(OwnedCount(), 10);
  for (int32_t slot = 1; slot <= 10; ++slot) {
    SCOPED_TRACE(slot);
    // A player's slot holds an index into the owned-item table, not an item id. The entry found
    // there starts with two big-endian 16-bit words, the category and then the item id.
    const int32_t index = GetSlotEntryId(Player(), slot);
    const uint8_t* e = GetIdEntry(GetRecordStoreBase(), index);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(LoadBE16(e), slot);
    EXPECT_EQ(LoadBE16(e + 2), ItemId(slot, 1));
  }
  EXPECT_EQ(panel_->result, 1);
  // The blocker marks the player's data for the record chooser's save.
  EXPECT_EQ(panel_->flowHost.GetProfileChanged(), 1);
}

// The purchase also enters the game state's eight motion entries as owned
// pairs (category 1 for entries 27..30, 2 for 31..34).
TEST_F(ItemSetShopTest, APurchaseOwnsTheStatesMotionEntries) {
  SetRecordStoreBalance(1000);
  Open();
  Ask(1);
  // The state's item record as the question is answered.
  for (const sbd::SetShopOwnedPair& pair : sbd::kSetShopOwnedPairs)
    SetProfileRecordItem(pair.entry, uint16_t(700 + pair.entry));
  // None of the ids is owned before the answer, so finding them afterwards can only be the work of
  // the purchase.
  for (const sbd::SetShopOwnedPair& pair : sbd::kSetShopOwnedPairs)
    ASSERT_EQ(FindShortEntryA(GetRecordStoreBase(), pair.category, 700 + pair.entry), 0) << pair.entry;
  Answer(true);
  // The motion entries are not counted here: the owned-item table still holds just the ten items
  // of the set.
  ASSERT_EQ(OwnedCount(), 10);
  for (const sbd::SetShopOwnedPair& pair : sbd::kSetShopOwnedPairs)
    EXPECT_EQ(FindShortEntryA(GetRecordStoreBase(), pair.category, 700 + pair.entry), 1) << pair.entry;
  // Not under the other category.
  EXPECT_EQ(FindShortEntryA(GetRecordStoreBase(), 2, 727), 0);
}

TEST_F(ItemSetShopTest, AnIncompleteSetLeavesItsMissingSlotAlone) {
  SetRecordStoreBalance(1000);
  // Slot 5 is the one set 2 leaves out. It gets a recognisable value first, so that a stray write
  // by the purchase would show.
  SetSlotEntryId(Player(), 5, 0xFFFF);
  Open();
  Ask(2);
  Answer(true);
  // Nine members, nine entries: the gap is neither filled nor charged for.
  EXPECT_EQ(OwnedCount(), 9);
  EXPECT_EQ(GetSlotEntryId(Player(), 5), 0xFFFF);
  EXPECT_EQ(GetRecordStoreBalance(), 1000 - Price(2));
}

TEST_F(ItemSetShopTest, AStoreChangedUnderTheQuestionBuysNothing) {
  SetRecordStoreBalance(1000);
  Open();
  Ask(0);
  // The question was opened with enough money, so only a second check while the answer is handled
  // can stop this purchase of 100 with 50 left.
  SetRecordStoreBalance(50);  // spent meanwhile
  Answer(true);
  EXPECT_EQ(OwnedCount(), 0);
  EXPECT_EQ(GetRecordStoreBalance(), 50);
  EXPECT_EQ(panel_->result, 0);
  EXPECT_EQ(panel_->flowHost.GetProfileChanged(), 0);  // nothing bought, nothing to save
  SetRecordStoreBalance(1000);
  // The same panel asks again, which also shows that the refused purchase did not leave it stuck.
  Ask(0);
  for (int32_t i = 0; i < 995; ++i) AddOwnedItem(1, ItemId(1, 0), 1);  // the table filled meanwhile
  // Ten more on 995 do not fit. The purchase is refused as a whole: not even the five that might
  // still find room are added, and no money is taken.
  Answer(true);
  EXPECT_EQ(OwnedCount(), 995);
  EXPECT_EQ(GetRecordStoreBalance(), 1000);
}

TEST_F(ItemSetShopTest, BackLeadsToTheShopMenu) {
  Open();
  panel_->Back();
  EXPECT_EQ(panel_->handoverDesc.kind, sbd::kShopBackKind);
  EXPECT_EQ(panel_->handoverDesc.argD, 1);
}

}  // namespace
