// Pad walks through screen set A's panels over real frames: the host's
// first panel, the slot menu and its sub-menus, the lists, the dialogs and
// the edit panels, asserting what reaches the set's 2D scene, the request
// hub, the game state and the player's records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/state_records.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_valuation.h"
#include "engine/text/integer_text.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "runtime/xapi/xinput.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/panels_dialogs.h"
#include "screens/set_a/panels_edit.h"
#include "screens/set_a/panels_menu.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_a/tests/set_a_world.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/textentry/keyboard_panel.h"
#include "screens/textentry/text_entry_container.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
using set_a_test::ItemId;
using set_a_test::ItemNameText;

class PanelWalkTest : public set_a_test::SetAWorld {
 protected:
  void SetUp() override {
    SetAWorld::SetUp();
    MakeSetObjectsHoldingFirstItems();
  }
  void Down() { Frame(set_a_test::kPadDown); }
  void Up() { Frame(set_a_test::kPadUp); }
  void Right() { Frame(set_a_test::kPadRight); }
  void Left() { Frame(set_a_test::kPadLeft); }
  void Confirm() { Frame(set_a_test::kPadConfirm); }
  void Back() { Frame(set_a_test::kPadBack); }
  // From the host's first panel to the live slot menu.
  void OpenSlotMenu() {
    ASSERT_NE(MakeHost(), nullptr);
    ASSERT_TRUE(RunUntilKind(1));
  }
  // Main menu entry n (0..6) confirmed.
  void ChooseMainEntry(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Down();
    ASSERT_EQ(Panel()->input.axisA.cursor, n);
    Confirm();
  }
  // The dialog answered and a frame for the panel to take it.
  void Answer(bool accepted) {
    AnswerHub(accepted);
    Frame();
  }
  static std::string Text(int32_t element) {
    const char* t = E(element).content;
    return t != nullptr ? t : "";
  }
  uint8_t* StateSlot(int32_t slot) { return StateSlotRecord(slot); }
  // A key of the keyboard of the console input (user 0).
  static void Key(uint16_t vk, char16_t unicode) {
    XINPUT_KEYSTROKE k;
    k.VirtualKey = vk;
    k.Unicode = unicode;
    k.Flags = XINPUT_KEYSTROKE_KEYDOWN;
    k.UserIndex = 0;
    zorn::xapi::PushKeystroke(k);
  }
  static std::string ProfileName() {
    const uint8_t* profile = GetCurrentParticipantRecord(GetParticipantStateBlock());
    return profile != nullptr ? reinterpret_cast<const char*>(profile + IdRecordLayout::kName) : "<none>";
  }
};

TEST_F(PanelWalkTest, SellingAnItemOfSlotEightThroughItsSubMenu) {
  UseLevelRates(5.0f);  // an item is worth its amount over 20
  const int32_t first = AddOwnedItem(8, ItemId(8, 1), 3);
  const int32_t second = AddOwnedItem(8, ItemId(8, 2), 1);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  SetRecordStoreBalance(sad::kBalanceLimit - 50);
  OpenSlotMenu();
  // Main entry 5 opens sub-menu 3: its group is shown, the others hidden.
  ChooseMainEntry(5);
  EXPECT_EQ(PanelKind(), 1);
  EXPECT_EQ(G(sad::kSlotMenuGroups[2]).hidden, 0u);
  EXPECT_EQ(G(sad::kSlotMenuGroups[0]).hidden, 1u);
  EXPECT_EQ(G(sad::kSlotMenuGroups[1]).hidden, 1u);
  Frame();
  EXPECT_EQ(E(sad::kSlotMenuSub[4].labelElement).contentId, sad::kSlotMenuSub[4].textId);
  EXPECT_EQ(E(sad::kSlotMenuSub[4].highlightElement).hidden, 0u);
  // Its entry 0 opens the item list of slot 8.
  Confirm();
  ASSERT_TRUE(RunUntilKind(11));
  EXPECT_EQ(ItemSelectionWord(0), 8);
  EXPECT_EQ(Text(sad::kItemListCount), "2");
  EXPECT_EQ(Text(sad::kItemListPosition), "1");
  // Sorted by grade: the grade-1 item first.
  EXPECT_EQ(E(sad::kItemListRows[0].nameElement).contentId, ItemNameText(ItemId(8, 1)));
  EXPECT_EQ(E(sad::kItemListRows[1].nameElement).contentId, ItemNameText(ItemId(8, 2)));
  EXPECT_EQ(E(sad::kItemListRows[2].nameElement).hidden, 1u);
  EXPECT_EQ(E(sad::kItemListRows[0].highlightElement).hidden, 0u);
  EXPECT_EQ(E(sad::kItemListRows[1].highlightElement).hidden, 1u);
  // The first item: its action dialog.
  Confirm();
  ASSERT_TRUE(RunUntilKind(14));
  EXPECT_EQ(ItemSelectionWord(1), ItemId(8, 1));
  EXPECT_EQ(ItemSelectionWord(2), first);
  const int32_t price = GetIdEntryValue(GetRecordStoreBase(), first);
  ASSERT_GT(price, 50);
  char priceText[16];
  FormatInteger(priceText, sizeof(priceText), price, 1, 0);
  EXPECT_EQ(Text(sad::kActionPrice), priceText);
  // Sell: the question names the item, its count, the price and the
  // balance after the sale, kept at the limit.
  Down();
  Confirm();
  ASSERT_TRUE(HubShowsText(sad::kSaleText));
  auto* dialog = static_cast<ItemActionPanel*>(Panel());
  EXPECT_EQ(std::string(dialog->textBuffers[0]), "T" + std::to_string(ItemNameText(ItemId(8, 1))));
  EXPECT_EQ(std::string(dialog->textBuffers[1]), "1");
  EXPECT_EQ(std::string(dialog->textBuffers[2]), priceText);
  char limitText[16];
  FormatInteger(limitText, sizeof(limitText), sad::kBalanceLimit, 1, 0);
  EXPECT_EQ(std::string(dialog->textBuffers[3]), limitText);
  Answer(true);
  EXPECT_EQ(GetRecordStoreBalance(), sad::kBalanceLimit);
  EXPECT_EQ(GetProfileChanged(), 1);
  // The sold entry is gone: the other one moved into its place.
  EXPECT_EQ(LoadBE16(IdTableEntryAddress(0) + 2), ItemId(8, 2));
  EXPECT_EQ(LoadBE16(IdTableEntryAddress(1)), 0xFFFF);
  // Back on the list with one item.
  ASSERT_TRUE(RunUntilKind(11));
  EXPECT_EQ(Text(sad::kItemListCount), "1");
  EXPECT_EQ(E(sad::kItemListRows[0].nameElement).contentId, ItemNameText(ItemId(8, 2)));
  // Back to the slot menu's sub-menu, then its main menu, then out.
  Back();
  ASSERT_TRUE(RunUntilKind(1));
  EXPECT_EQ(static_cast<SlotMenuPanel*>(Panel())->menu, 3);
  Back();
  EXPECT_EQ(static_cast<SlotMenuPanel*>(Panel())->menu, 0);
  EXPECT_EQ(G(sad::kSlotMenuGroups[2]).hidden, 1u);
  Back();
  for (int32_t f = 0; f < 60 && host_->IsFinished() == 0; ++f) Frame();
  EXPECT_EQ(host_->IsFinished(), 1u);
  EXPECT_EQ(host_->MovedForward(), 0u);
}

TEST_F(PanelWalkTest, EquippingWithWarningsAndEditingAPartColour) {
  // Slot 3's items: grade 0 at the limit of the second ratio (no warning),
  // grade 1 over the first ratio, grade 2 over the second.
  for (int32_t k = 0; k < 3; ++k) AddOwnedItem(3, ItemId(3, k), 2);
  TableItem(2, 0).capacityStats[4] = 10;  // statistic 16 of the state's slot 2 item
  TableItem(8, 0).capacityStats[1] = 10;  // statistic 13 of the state's slot 8 item
  TableItem(3, 0).capacityStats[0] = 10;  // statistic 12: ratio exactly 1
  TableItem(3, 1).capacityStats[6] = 50;  // statistic 18: over the first ratio
  TableItem(3, 2).capacityStats[0] = 11;  // over the second
  OpenSlotMenu();
  ChooseMainEntry(0);
  ASSERT_TRUE(RunUntilKind(2));
  EXPECT_EQ(ItemSelectionWord(0), 3);
  EXPECT_EQ(Text(sad::kSlotListCount), "3");
  // Grade 1: the first warning, and the panel stays.
  Down();
  Confirm();
  EXPECT_TRUE(HubShowsText(sad::kSlotListWarnA));
  Answer(true);
  EXPECT_EQ(PanelKind(), 2);
  Down();
  Confirm();
  EXPECT_TRUE(HubShowsText(sad::kSlotListWarnB));
  Answer(true);
  EXPECT_EQ(PanelKind(), 2);
  // Grade 0: at the limit, taken: the state shows it and the dialog opens.
  Up();
  Up();
  Confirm();
  ASSERT_TRUE(RunUntilKind(9));
  EXPECT_EQ(ItemSelectionWord(1), ItemId(3, 0));
  EXPECT_EQ(LoadBE16(StateSlot(3) + ItemRecordLayout::kItemId), ItemId(3, 0));
  // Equip over the limit now: the question; accepted, the player's slot
  // holds the entry.
  TableItem(3, 0).capacityStats[0] = 12;
  Down();
  Confirm();
  EXPECT_TRUE(HubShowsText(sad::kEquipWarnB));
  EXPECT_NE(GetSlotEntryId(GetPlayerRecord(0), 3), 0);
  Answer(true);
  EXPECT_EQ(GetSlotEntryId(GetPlayerRecord(0), 3), 0);
  EXPECT_EQ(GetProfileChanged(), 1);
  Frame();
  // Equipped: the equip and sell options are off.
  auto* menu = static_cast<OwnedItemMenuPanel*>(Panel());
  EXPECT_EQ(menu->modeEntries[1].enabled, 0);
  EXPECT_EQ(menu->modeEntries[3].enabled, 0);
  EXPECT_EQ(E(sad::kItemMenuHeld[0]).hidden, 0u);
  EXPECT_EQ(Text(sad::kItemMenuHeld[1]), "1");
  // Edit: without the edit flag a notice first, then the part menu (the
  // item has parts 0 and 1 and the further part).
  Up();
  Confirm();
  EXPECT_TRUE(HubShowsText(sad::kNeedsFlagText));
  Answer(false);
  ASSERT_TRUE(RunUntilKind(16));
  EXPECT_EQ(G(sad::kEditLayoutGroups[1]).hidden, 0u);
  EXPECT_EQ(G(sad::kEditLayoutGroups[0]).hidden, 1u);
  EXPECT_EQ(E(sad::kPartRowLayouts[1][0].nameElement).contentId, sad::kPartOptions[0][0]);
  EXPECT_EQ(E(sad::kPartRowLayouts[1][1].nameElement).contentId, sad::kPartOptions[1][0]);
  EXPECT_EQ(E(sad::kPartRowLayouts[1][2].nameElement).contentId, sad::kPartOptions[4][0]);
  // Part 1: the edit mode panel with the part's slot index.
  Down();
  Confirm();
  ASSERT_TRUE(RunUntilKind(15));
  EXPECT_EQ(ItemSelectionWord(6), 3);
  EXPECT_EQ(ItemSelectionWord(7), 1);
  Confirm();
  ASSERT_TRUE(RunUntilKind(17));
  EXPECT_EQ(ItemSelectionWord(6), 0);
  // Red of part 1: three steps up from the part's red.
  const uint8_t original[4] = {
      StateSlot(3)[ItemRecordLayout::kColours + 4], StateSlot(3)[ItemRecordLayout::kColours + 5],
      StateSlot(3)[ItemRecordLayout::kColours + 6], StateSlot(3)[ItemRecordLayout::kColours + 7]};
  ItemRecord before;
  std::memcpy(before.data(), StateSlot(3), ItemRecordLayout::kSize);
  Down();
  Down();
  Confirm();
  auto* colours = static_cast<ColourEditPanel*>(Panel());
  EXPECT_EQ(colours->listMode, 1);
  for (int32_t i = 0; i < 3; ++i) Right();
  EXPECT_FLOAT_EQ(colours->workValues.colour[0], float(original[1] + 3));
  // The state takes the edit once the pad has rested for the delay, not
  // with every step.
  for (int32_t f = 0; f < sad::kApplyDelayLimit - 2; ++f) Frame();
  EXPECT_EQ(StateSlot(3)[ItemRecordLayout::kColours + 5], original[1]);
  for (int32_t f = 0; f < 4; ++f) Frame();
  const uint8_t* colour = StateSlot(3) + ItemRecordLayout::kColours + 4;
  EXPECT_EQ(colour[1], uint8_t(original[1] + 3));
  // Confirming keeps it (the record is the same: nothing more to apply).
  Confirm();
  Frame();
  colour = StateSlot(3) + ItemRecordLayout::kColours + 4;
  EXPECT_EQ(colour[0], 0xFF);
  EXPECT_EQ(colour[1], uint8_t(original[1] + 3));
  EXPECT_EQ(colour[2], original[2]);
  EXPECT_EQ(colour[3], original[3]);
  // A second edit cancelled: the committed red comes back.
  Confirm();
  Right();
  Right();
  Back();
  Frame();
  EXPECT_EQ(colours->listMode, 0);
  EXPECT_EQ(StateSlot(3)[ItemRecordLayout::kColours + 5], uint8_t(original[1] + 3));
  // Back leaves the edit: the state's colours as they were when the panel
  // opened (its unset levels now the default level); then the edit mode
  // panel, whose back follows the summary (three parts: the part menu),
  // the dialog and the list.
  Back();
  ASSERT_TRUE(RunUntilKind(15));
  constexpr size_t kColourBytes = ItemRecordLayout::kSlotBlock - ItemRecordLayout::kColours;
  EXPECT_EQ(std::memcmp(StateSlot(3) + ItemRecordLayout::kColours, before.data() + ItemRecordLayout::kColours,
                        kColourBytes),
            0);
  EXPECT_EQ(LoadBE16(StateSlot(3) + ItemRecordLayout::kItemId), ItemId(3, 0));
  Back();
  ASSERT_TRUE(RunUntilKind(16));
  Back();
  ASSERT_TRUE(RunUntilKind(9));
  Back();
  ASSERT_TRUE(RunUntilKind(2));
  Back();
  ASSERT_TRUE(RunUntilKind(1));
}

TEST_F(PanelWalkTest, TheProfileNameIsTypedOnTheKeyboardOfTheTextEntry) {
  zorn::xapi::SetScriptedKeyboardUser(0);
  auto* menu = static_cast<ProfileMenuPanel*>(OpenPanel(19));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->textEntry, nullptr);
  const std::string before = ProfileName();
  ASSERT_EQ(menu->input.axisA.cursor, 0);
  // Item 0 opens the keyboard; the menu's cursor stays while it is open.
  Confirm();
  ASSERT_EQ(menu->mode, kProfileTextEntry);
  EXPECT_EQ(GetTextEntryStatus(menu->textEntry), 0);
  Down();
  EXPECT_EQ(menu->input.axisA.cursor, 0);
  // Typed and accepted: the name reaches the profile record and the menu's
  // first row.
  Key(0x5A, u'z');
  Key(0x4F, u'o');
  Key(0x45, u'e');
  Frame();
  ASSERT_NE(menu->textEntry->panel->textBuffer, nullptr);
  const std::string typed = menu->textEntry->panel->textBuffer;  // in the keyboard's case
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[0] | 0x20, 'z');
  EXPECT_EQ(typed[2] | 0x20, 'e');
  Key(0x0D, 0x0D);
  for (int32_t f = 0; f < 60 && menu->mode != kProfileIdle; ++f) Frame();
  ASSERT_EQ(menu->mode, kProfileIdle);
  EXPECT_EQ(GetTextEntryStatus(menu->textEntry), 1);
  EXPECT_EQ(ProfileName(), typed);
  EXPECT_EQ(GetProfileChanged(), 1);
  Frame();
  EXPECT_EQ(Text(sad::kProfileMenuItems[0].textElement), typed);
  // Typed and left: the name stays as it was.
  SetProfileChanged(0);
  ASSERT_TRUE(RunUntilLive());
  Confirm();
  ASSERT_EQ(menu->mode, kProfileTextEntry);
  Frame();
  EXPECT_STREQ(menu->textEntry->panel->textBuffer, typed.c_str());  // the name it had
  Key(0x41, u'a');
  Key(0x1B, 0x1B);
  for (int32_t f = 0; f < 60 && menu->mode != kProfileIdle; ++f) Frame();
  ASSERT_EQ(menu->mode, kProfileIdle);
  EXPECT_EQ(GetTextEntryStatus(menu->textEntry), 2);
  EXPECT_EQ(ProfileName(), typed);
  EXPECT_EQ(GetProfileChanged(), 0);
  EXPECT_NE(before, typed);
}

TEST_F(PanelWalkTest, TheSecondActionOfTheSlotMenuHandsOverToTheRecordChooser) {
  UsePlayer(0, "Ann");
  UsePlayer(2, "Cy");
  // Player 2's saved set names its own profile.
  uint8_t* saved = GetPlayerSavedData(2);
  std::strcpy(
      reinterpret_cast<char*>(saved + PlayerStateRecordLayout::kExpandedRecord + IdRecordLayout::kName),
      "Cy");
  ComputePlayerStateRecordChecksum(saved, 1);
  OpenSlotMenu();
  EXPECT_EQ(GetControllerPlayer(), 0);
  Frame(set_a_test::kPadSecond);
  for (int32_t f = 0; f < 60 && host_->transitionObject == nullptr; ++f) Frame();
  PlayerRecordChooser* chooser = host_->transitionObject;
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(chooser->mode, 3);
  for (int32_t f = 0; f < 120 && chooser->state != kStateActive; ++f) Frame();
  ASSERT_EQ(chooser->state, kStateActive);
  // Record 2 chosen: the chooser's flow takes it over, loads its saved set
  // and the slot menu comes back for player 2.
  chooser->cursor = 2;
  chooser->OnInputAccepted(2);
  ASSERT_EQ(chooser->selectedRecord, 2);
  ChooserConfirm(chooser);
  ASSERT_TRUE(RunUntilKind(1, 400));
  EXPECT_EQ(host_->transitionObject, nullptr);
  EXPECT_EQ(GetControllerPlayer(), 2);
  const uint8_t* profile = GetCurrentParticipantRecord(GetParticipantStateBlock());
  ASSERT_NE(profile, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(profile + IdRecordLayout::kName), "Cy");
}

}  // namespace

// The level dialog of an owned item: the amount pages in steps, and each
// payment sets the level the payment bought (the points' cost is rounded up
// to whole points, which buy their rate's levels), not the level asked for.
class LevelPurchaseTest : public PanelWalkTest {
 protected:
  static constexpr int32_t kCeiling = 12;
  // Buys levels of slot 3's item of the grade with option 1 (money) or 2
  // (points); answers the item's level afterwards.
  int32_t Buy(int32_t option, int32_t grade) {
    UseLevelRates(5.0f);
    const int32_t entry = AddOwnedItem(3, ItemId(3, grade), kCeiling);
    SetRecordStoreBalance(1000000);
    SetRecordStorePoints(100);
    OpenSlotMenu();
    ChooseMainEntry(0);
    EXPECT_TRUE(RunUntilKind(2));
    Confirm();
    EXPECT_TRUE(RunUntilKind(9));
    Down();
    Down();
    Confirm();
    EXPECT_TRUE(RunUntilKind(10));
    if (PanelKind() != 10) return -1;
    auto* level = static_cast<ItemLevelPanel*>(Panel());
    EXPECT_EQ(Text(sad::kLevelText), std::to_string(kCeiling));
    // One page forward: the amount is one step.
    Right();
    EXPECT_EQ(level->quantityBase, sad::kLevelStep);
    EXPECT_EQ(Text(sad::kLevelQuantity), std::to_string(sad::kLevelStep));
    const SlotItemRecord* item = &TableItem(3, grade);
    const int32_t asked = kCeiling - sad::kLevelStep;
    price_ = ScaledSlotValue(item, asked);
    points_ = SlotItemRateCount(item, 0, asked);
    for (int32_t i = 0; i < option; ++i) Down();
    Confirm();
    EXPECT_TRUE(HubShowsText(option == 1 ? sad::kLevelMoneyText : sad::kLevelPointsText));
    Answer(true);
    const int32_t after = IdTableEntryLevel(entry);
    EXPECT_EQ(GetRecordStoreBalance(), option == 1 ? 1000000 - price_ : 1000000);
    EXPECT_EQ(GetRecordStorePoints(), option == 2 ? 100 - points_ : 100);
    EXPECT_EQ(GetProfileChanged(), 1);
    // The dialog shows the new level, and the amount starts over.
    Frame();
    if (after > 0 && PanelKind() == 10) {
      EXPECT_EQ(Text(sad::kLevelText), std::to_string(after));
      EXPECT_EQ(level->quantityLimit, after);
      EXPECT_EQ(level->quantityBase, 0);
    }
    return after;
  }
  int32_t price_ = 0, points_ = 0;
};

TEST_F(LevelPurchaseTest, MoneyBuysTheLevelsItsPricePays) {
  const int32_t after = Buy(1, 1);
  EXPECT_EQ(after, kCeiling - SlotItemValueCount(&TableItem(3, 1), price_));
  EXPECT_EQ(after, sad::kLevelStep);
}

TEST_F(LevelPurchaseTest, PointsBuyTheirRatesLevels) {
  // Rate 4: seven levels cost two points, which buy eight.
  const int32_t after = Buy(2, 1);
  EXPECT_EQ(points_, 2);
  EXPECT_EQ(after, kCeiling - SlotItemRatePercent(&TableItem(3, 1), 0, points_));
  EXPECT_EQ(after, kCeiling - 8);
}

TEST_F(LevelPurchaseTest, ALowerPointRateBuysMoreLevelsStill) {
  // Rate 3: seven levels cost three points, which buy nine.
  const int32_t after = Buy(2, 2);
  EXPECT_EQ(points_, 3);
  EXPECT_EQ(after, kCeiling - 9);
}
