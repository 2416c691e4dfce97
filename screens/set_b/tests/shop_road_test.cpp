// The item shops (panel ids 10..12 and the paired shop 3..9): what the list
// shows, where its cursor comes back, and the road of a purchase through
// the dialogs: the requirements notice of an item not offered, short money
// and a full owned-items table, the buy question and its lines, the
// purchase (money, owned entry, cue, `inventoryChanged`), the equip
// question and the equipment check's answers, the partner offer's label,
// and a store changed under an open question.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/unlock_items.h"
#include "match/state/game_state_singleton.h"
#include "screens/manager/request_hub.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/panels/shop_list_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;
using set_a_test::ItemId;

constexpr int32_t kShopSlot = 8;  // the item shop's category (panel id 10)
// With the 1000 of money SetUp gives, items 0 and 1 can be paid and item 2 cannot, which is the
// split the money cases below rest on.
constexpr int32_t kPrices[3] = {300, 500, 2000};

// The shops with the equipment check's answer set by the test and the
// reports of equipped items recorded.
template <class Base>
class ScriptedShop final : public Base {
 public:
  explicit ScriptedShop(const PanelDesc* desc) : Base(desc) {}
  // The answer steers the equip road: 0 lets the item on, 1 and 2 refuse it, 3 and 4 ask a further
  // question whose answer decides.
  int32_t RunEquipCheck(const PendingShopRecord&) const override { return check; }
  // The first argument is dropped. The last one tells the shops apart in the tests below: 0 from
  // the item shop, 1 from the paired shop.
  void ApplyColumnRecord(int32_t, int32_t category, int32_t itemId, int32_t last) override {
    reports.push_back({category, itemId, last});
  }
  int32_t check = 0;
  // One row per report, as category, item id and last argument, so an empty list means no item was
  // reported as equipped.
  std::vector<std::vector<int32_t>> reports;
};
using Shop = ScriptedShop<ItemShopPanel>;
using PairedShop = ScriptedShop<PairedItemShopPanel>;

// A test holds at most one open panel, in `panel_`, and starts with priced items in categories 8,
// 3 and 4. Panels are opened and closed through the fixture so that TearDown can delete the last
// one while its world still stands.
class ShopRoadTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the panel
    // world would be built on a half-made base.
    if (HasFatalFailure()) return;
    MakePanelWorld();
    MakeSetObjects();
    // Categories 3 and 4 are priced as well because the paired shop tests list them.
    for (const int32_t slot : {kShopSlot, 3, 4})
      for (int32_t k = 0; k < 3; ++k) TableItem(slot, k).baseQuantity = kPrices[k];
    SetRecordStoreBalance(1000);
  }
  void TearDown() override {
    // The open panel goes first, since it was built inside the world that the next two calls take
    // down.
    Close();
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // Deletes the former panel, then puts the category in the shared row before the new panel is
  // built. The order matters, because `NewPanel` is given only the kind and the panel finds its
  // category in that row.
  template <class Panel>
  Panel* Open(int32_t kind, int32_t category) {
    Close();
    gScreenSetBController->sharedRow[0] = category;
    Panel* p = NewPanel<Panel>(kind);
    panel_ = p;
    return p;
  }
  Shop* OpenShop() { return Open<Shop>(sbd::kItemShopFirstKind, kShopSlot); }
  void Close() {
    DeleteHeapObject(panel_, 1);
    // Clearing the pointer lets Close run again, as it does when a test closes its panel and then
    // reopens or ends, without deleting the same panel twice.
    panel_ = nullptr;
  }
  // The cursor onto the listed item k of the category.
  static void Select(ShopListPanel* p, int32_t category, int32_t k) {
    // The item is sought by key because its row depends on the sort order. The entry count bounds
    // the loop, so an item that is not listed ends in the failed assertion instead of an endless
    // search. That assertion leaves only this helper, and the calling test runs on.
    for (int32_t n = 0; n < p->entryCount && int32_t(p->SelectedShopEntry().itemKey) != ItemId(category, k);
         ++n)
      MoveListCursor(p, 0, 1, 0, 0, 0);
    ASSERT_EQ(int32_t(p->SelectedShopEntry().itemKey), ItemId(category, k));
  }
  static void Offer(int32_t category, int32_t k) {
    SetItemFlagBits(category, ItemId(category, k), sbd::kItemOffered);
  }
  static std::string Line(const ShopListPanel* p, int32_t i) { return p->textBuffers[i]; }
  // The open dialog answered and the panel's frame operation run.
  static void Answer(ShopListPanel* p, bool yes) {
    // The answer has to be in the hub before the panel's handler runs, since the handler is what
    // acts on it. Afterwards `pendingRequest` may already carry the tag of a follow-up dialog.
    AnswerHub(yes);
    p->HandleShopDialogResult();
  }
  static int32_t OwnedCount() { return CountFilledEntryPairs(GetRecordStoreBase()); }

  ShopListPanel* panel_ = nullptr;
};

TEST_F(ShopRoadTest, TheFactoryBuildsBothShopsByKind) {
  // One loop serves both shops because their kinds are adjacent: the paired shop's last kind is
  // directly followed by the item shop's first.
  for (int32_t kind = sbd::kPairedShopFirstKind; kind <= sbd::kItemShopLastKind; ++kind) {
    SCOPED_TRACE(kind);
    if (kind <= sbd::kPairedShopLastKind)
      ExpectMakerBuilds<PairedItemShopPanel>(kind);
    else
      ExpectMakerBuilds<ItemShopPanel>(kind);
  }
}

TEST_F(ShopRoadTest, TheListShowsTheCategorysItemsWithTheirLookByState) {
  // Only item 0 is offered, so one row is expected in the fresh tint and two in the dimmed one.
  Offer(kShopSlot, 0);
  Shop* p = OpenShop();
  ASSERT_EQ(p->entryCount, 3);
  EXPECT_EQ(p->entries[3].itemKey, 0u);  // the table past the list is zeros
  // The accept button gives no automatic feedback; the list's own bits are set.
  EXPECT_EQ(p->namedParams.buttonMask & sbd::kShopAcceptBit, 0u);
  EXPECT_NE(p->namedParams.buttonMask & 0x80u, 0u);
  Select(p, kShopSlot, 0);
  // The records checked below are compared after this refresh, which follows the cursor moves of
  // Select.
  p->RefreshShopPanel();
  EXPECT_EQ(std::string(Rec(sbd::kItemShopConfig.countRecord).content), "3");
  float normal[3], dimmed[3], fresh[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normal);
  panel_elements::RecordColour(sbd::kDimmedTintRecord, scd::kTintScale, dimmed);
  panel_elements::RecordColour(sbd::kFreshTintRecord, scd::kTintScale, fresh);
  for (int32_t row = 0; row < 3; ++row) {
    // Rows are a window on the list, so the entry behind a row is found from the scroll offset,
    // and the expected look is chosen by item id, whatever the sort order.
    const int32_t index = p->listState.scrollOffset + row;
    const int32_t id = int32_t(p->entries[index].itemKey);
    const sbd::ShopRowRecords r = sbd::ListRowRecords(sbd::kItemShopConfig.firstRowRecord, row);
    SCOPED_TRACE(id);
    EXPECT_EQ(Rec(r.name).hidden, 0u);
    EXPECT_EQ(Rec(r.name).contentId, set_a_test::ItemNameText(uint16_t(id)));
    const float* name = id == ItemId(kShopSlot, 0) ? fresh : dimmed;  // offered, unseen / not offered
    EXPECT_FLOAT_EQ(Rec(r.name).tint[0], name[0]);
    const bool dear = id == ItemId(kShopSlot, 2);  // 2000 > 1000
    // A normal price needs both an offer and enough money. Item 1 costs 500 and could be paid, yet
    // its price is dimmed because it is not offered.
    const float* price = (id == ItemId(kShopSlot, 0) && !dear) ? normal : dimmed;
    EXPECT_FLOAT_EQ(Rec(r.value).tint[0], price[0]);
  }
  // Three entries fill rows 0 to 2, and the rows after them must be hidden.
  for (int32_t row = 3; row < sbd::kListRows; ++row)
    EXPECT_EQ(Rec(sbd::ListRowRecords(sbd::kItemShopConfig.firstRowRecord, row).name).hidden, 1u);
}

TEST_F(ShopRoadTest, ConfirmOpensTheDialogTheItemAndTheMoneyCallFor) {
  struct Case {
    const char* name;
    int32_t k;
    bool offered;
    int32_t filled;  // owned entries before
    int32_t text;
    uint32_t tag;
    bool seen;
  };
  const Case cases[] = {
      {"not offered", 0, false, 0, sbd::kRequirementsText, sbd::kShopTagRequirements, false},
      {"buy", 0, true, 0, sbd::kBuyText, sbd::kShopTagBuy, true},
      {"money short", 2, true, 0, sbd::kMoneyShortText, sbd::kShopTagMoneyShort, true},
      {"998 owned: buy", 1, true, 998, sbd::kBuyText, sbd::kShopTagBuy, true},
      {"999 owned: table full", 1, true, 999, sbd::kTableFullText, sbd::kShopTagTableFull, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    for (int32_t i = 0; i < sbd::kIdEntries; ++i) RemoveIdEntry(GetRecordStoreBase(), 0);
    // The fillers belong to category 1, so they take up room without being the item under test.
    // Equal items are not merged: 998 additions count as 998 entries.
    for (int32_t i = 0; i < c.filled; ++i) AddOwnedItem(1, ItemId(1, 0), 1);
    // The last two cases both use item 1. Without this clearing, the seen mark left by the first
    // of them would satisfy the check of the second.
    std::memset(GetRecordStoreStatics() + RecordStaticsLayout::kItemFlags, 0,
                10 * RecordStaticsLayout::kItemFlagsPerSlot);  // no item offered or seen
    if (c.offered) Offer(kShopSlot, c.k);
    Shop* p = OpenShop();
    Select(p, kShopSlot, c.k);
    p->Confirm();
    EXPECT_EQ(p->pendingRequest, c.tag);
    EXPECT_TRUE(HubShowsText(c.text));
    // An offered item counts as seen even when Confirm ends in a notice about money or a full
    // table. An item that is not offered stays unseen.
    EXPECT_EQ(TestItemFlag(kShopSlot, ItemId(kShopSlot, c.k), sbd::kItemSeen), c.seen ? 1 : 0);
    // Notices are answered yes and the buy question no, so every case must leave the owned count
    // and the money as they were.
    Answer(p, c.tag != sbd::kShopTagBuy);  // the notices close without a change; no purchase
    EXPECT_EQ(OwnedCount(), c.filled);
    EXPECT_EQ(GetRecordStoreBalance(), 1000);
  }
}

TEST_F(ShopRoadTest, TheBuyQuestionNamesTheItemItsCountPriceAndMoneyAfter) {
  Offer(kShopSlot, 0);
  // One piece is owned beforehand, so the count line must read 1. The price is 300 and the money
  // left 1000 - 300 = 700.
  AddOwnedItem(kShopSlot, ItemId(kShopSlot, 0), 1);
  Shop* p = OpenShop();
  Select(p, kShopSlot, 0);
  p->Confirm();
  EXPECT_EQ(Line(p, 1), "1");
  EXPECT_NE(Line(p, 2).find("300"), std::string::npos);
  EXPECT_NE(Line(p, 3).find("700"), std::string::npos);
}

// The road: buy (money, entry, cue, inventoryChanged), then the equip
// question and the equipment check's outcomes.
TEST_F(ShopRoadTest, APurchaseAndItsEquipAnswers) {
  struct Case {
    const char* name;
    bool equipYes;
    int32_t check;       // the equipment check's answer
    int32_t followText;  // the dialog the check opens (0: none)
    bool followYes;
    bool equipped;
  };
  // With check 1 or 2 the follow-up is a refusal, and even a yes to it leaves the slot empty. With
  // 3 or 4 it is a warning, and a yes equips the item.
  const Case cases[] = {
      {"equip declined", false, 0, 0, false, false},
      {"equip passes", true, 0, 0, false, true},
      {"refused by ratio A", true, 1, sbd::kRefusedTextA, true, false},
      {"refused by ratio B", true, 2, sbd::kRefusedTextB, true, false},
      {"warned by ratio A, accepted", true, 3, sbd::kWarnTextA, true, true},
      {"warned by ratio B, declined", true, 4, sbd::kWarnTextB, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    // Taking out index 0 over and over empties the table. The count of exactly 1 asserted after
    // each purchase depends on it.
    for (int32_t i = 0; i < sbd::kIdEntries; ++i) RemoveIdEntry(GetRecordStoreBase(), 0);
    SetRecordStoreBalance(1000);
    gScreenSetBController->changedFlag = 0;
    uint8_t* player = GetPlayerRecord(ScreenSetBController::ControllerPlayerIndex());
    // 0xFFFF marks an empty slot, so any other value read at the end was written by this case.
    SetSlotEntryId(player, kShopSlot, 0xFFFF);
    Offer(kShopSlot, 0);
    Shop* p = OpenShop();
    // The answer must be set before the equip question is accepted, as the check runs on that
    // road.
    p->check = c.check;
    Select(p, kShopSlot, 0);
    p->Confirm();
    Answer(p, true);
    EXPECT_EQ(GetRecordStoreBalance(), 700);
    ASSERT_EQ(OwnedCount(), 1);
    // An owned entry begins with two big-endian halfwords, the category and then the item id.
    const uint8_t* entry = GetIdEntry(GetRecordStoreBase(), 0);
    EXPECT_EQ(LoadBE16(entry), kShopSlot);
    EXPECT_EQ(LoadBE16(entry + 2), ItemId(kShopSlot, 0));
    EXPECT_EQ(gScreenSetBController->changedFlag, 1);
    EXPECT_EQ(p->pendingRequest, sbd::kShopTagEquip);
    EXPECT_TRUE(HubShowsText(sbd::kBoughtEquipText));
    ASSERT_NE(gGameStateSingleton, nullptr);
    // Values other than zero are planted after the purchase and before the equip answer, so the
    // zeros checked below can only come from equipping.
    gGameStateSingleton->Fallback = StateFallbackRecord{7, 9};
    Answer(p, c.equipYes);
    if (c.followText != 0) {
      EXPECT_TRUE(HubShowsText(c.followText));
      Answer(p, c.followYes);
    }
    // The slot holds an index into the owned table, not an item id. The bought item is the only
    // entry, hence 0.
    EXPECT_EQ(GetSlotEntryId(player, kShopSlot), c.equipped ? 0 : 0xFFFF);
    if (c.equipped) {
      ASSERT_EQ(p->reports.size(), 1u);
      EXPECT_EQ(p->reports[0], (std::vector<int32_t>{kShopSlot, ItemId(kShopSlot, 0), 0}));
      // The state's fallback record is rescanned before the report.
      EXPECT_EQ(gGameStateSingleton->Fallback.scanWordA, 0);
      EXPECT_EQ(gGameStateSingleton->Fallback.scanWordB, 0);
    } else {
      EXPECT_TRUE(p->reports.empty());
    }
  }
}

TEST_F(ShopRoadTest, AStoreChangedUnderTheOpenQuestionBuysNothing) {
  Offer(kShopSlot, 0);
  Shop* p = OpenShop();
  Select(p, kShopSlot, 0);
  p->Confirm();
  SetRecordStoreBalance(100);  // spent elsewhere while the question was open
  // Money is tested again when the answer arrives: 100 does not cover 300, so the yes leads to the
  // money notice and neither balance, table nor flag changes.
  Answer(p, true);
  EXPECT_EQ(GetRecordStoreBalance(), 100);
  EXPECT_EQ(OwnedCount(), 0);
  EXPECT_EQ(gScreenSetBController->changedFlag, 0);
  EXPECT_TRUE(HubShowsText(sbd::kMoneyShortText));
  Answer(p, true);
  SetRecordStoreBalance(1000);
  // The notice is closed and the money restored, so this Confirm asks the buy question again with
  // an empty table.
  p->Confirm();
  // A thousand additions pass the 999 entries at which the table counts as full. Money is
  // sufficient now, so only the table can stop the purchase.
  for (int32_t i = 0; i < 1000; ++i) AddOwnedItem(1, ItemId(1, 0), 1);  // the table filled meanwhile
  Answer(p, true);
  EXPECT_EQ(GetRecordStoreBalance(), 1000);
  EXPECT_TRUE(HubShowsText(sbd::kTableFullText));
}

TEST_F(ShopRoadTest, MoneyAboveTheLimitComesBackToIt) {
  Offer(kShopSlot, 0);
  // Plain subtraction would leave 1000000200, but the purchase must end at `kMoneyLimit`.
  SetRecordStoreBalance(1000000500);
  Shop* p = OpenShop();
  Select(p, kShopSlot, 0);
  p->Confirm();
  Answer(p, true);
  EXPECT_EQ(GetRecordStoreBalance(), sbd::kMoneyLimit);
}

TEST_F(ShopRoadTest, OrdersCycleAndTheCursorComesBackToTheSavedItem) {
  Shop* p = OpenShop();
  // Mode 3 is the last order, and one more Sort returns to 0. The two Sort calls further down then
  // lead to mode 2.
  p->sortMode = 3;
  p->Sort();
  EXPECT_EQ(p->sortMode, 0);
  p->RefreshShopPanel();
  EXPECT_EQ(Rec(sbd::kItemShopConfig.labelRecord).contentId, sbd::kShopSortLabels[0]);
  p->Sort();
  p->Sort();
  Select(p, kShopSlot, 1);
  const int32_t at = p->listState.Selected();
  Close();
  EXPECT_EQ(gScreenSetBController->sharedRow[sbd::kItemShopConfig.sortWord], 2);
  // Each shop keeps its order in its own shared word, so sorting the item shop leaves the paired
  // shop's at 0.
  EXPECT_EQ(gScreenSetBController->sharedRow[sbd::kPairedShopConfig.sortWord], 0);
  p = OpenShop();
  EXPECT_EQ(p->sortMode, 2);
  EXPECT_EQ(p->listState.Selected(), at);
  EXPECT_EQ(int32_t(p->SelectedShopEntry().itemKey), ItemId(kShopSlot, 1));
  p->Back();
  EXPECT_EQ(p->handoverDesc.kind, sbd::kShopBackKind);
  EXPECT_EQ(p->handoverDesc.argD, 1);
  // Closing kept the cursor's item for the next opening, whereas after Back the saved row word is
  // 0.
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kItemShopFirstKind, sbd::kSavedRowWord), 0);
}

TEST_F(ShopRoadTest, ThePairedShopBuysWithoutAnOfferOutsideItsPairs) {
  Offer(3, 0);
  PairedShop* p = Open<PairedShop>(sbd::kPairedShopFirstKind, 3);
  Select(p, 3, 0);
  p->Confirm();
  EXPECT_EQ(p->pendingRequest, sbd::kPairedTagBuy);
  Answer(p, true);
  EXPECT_EQ(GetRecordStoreBalance(), 700);
  EXPECT_EQ(gScreenSetBController->changedFlag, 1);
  // The yes to buying leads straight to the equip question, under the paired shop's own tags.
  EXPECT_EQ(p->pendingRequest, sbd::kPairedTagEquip);
  Answer(p, true);
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);  // no partner offer for category 3
  ASSERT_EQ(p->reports.size(), 1u);
  EXPECT_EQ(p->reports[0], (std::vector<int32_t>{3, ItemId(3, 0), 1}));
}

TEST_F(ShopRoadTest, ThePartnerOfferNamesThePartnerCategory) {
  // Kind and category are separate here, so the list must follow the category in the shared row
  // and not the panel's kind.
  PairedShop* p = Open<PairedShop>(6, 4);  // panel 6 lists category 4
  EXPECT_EQ(p->listKind, 4);
  // Partners point at each other within 4 and 5 or 6 and 7. Category 3 has none, given as -1.
  EXPECT_EQ(PairedKind(4), 5);
  EXPECT_EQ(PairedKind(7), 6);
  EXPECT_EQ(PairedKind(3), -1);
  Select(p, 4, 0);
  p->OpenShopDialog(int32_t(sbd::kPairedTagOfferB));  // not category 6 or 7: nothing
  EXPECT_EQ(p->pendingRequest, sbd::kNoPendingRequest);
  p->OpenShopDialog(int32_t(sbd::kPairedTagOfferA));
  EXPECT_EQ(p->pendingRequest, sbd::kPairedTagOfferA);
  EXPECT_TRUE(HubShowsText(sbd::kPairOfferTextA));
  Answer(p, false);  // declined: a record without an entry, then the chain applies
  EXPECT_EQ(p->pendingTop, 0);
  // The record carries the partner's category, 5 for the listed 4, and -1 stands for no owned
  // entry.
  EXPECT_EQ(p->pending[0].category, 5);
  EXPECT_EQ(p->pending[0].ownedIndex, -1);
  EXPECT_EQ(OwnedCount(), 0);
}

}  // namespace
