/*
 * Drives three item dialogs that equip an item, sell it, or pay to lower its level. The item's
 * slot, key and entry index come from the shared selection words, read once in the constructor,
 * and the sale dialogs also fix their price there. Confirm either acts at once or submits a
 * question under a small context number. UpdateLive later takes the answer and uses that number to
 * choose the change, so the numbers in a class's Confirm and UpdateLive must stay paired. Sales
 * and equips go through shared helpers that write the record store and mark the profile changed;
 * UpdateLive then leaves or redraws with fresh row flags.
 */
#include "screens/set_a/panels_dialogs.h"

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_valuation.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "match/fighter/facade_cues.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_module.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_panel_state.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/panels_lists.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

// The 64-bit argument lets a caller add a price to a balance without wrapping before the limits
// apply. With the limit of 999,999,900, a balance of 999,999,800 plus a price of 300 gives
// 999,999,900, and a negative result gives 0.
int32_t ClampBalance(int64_t value) {
  if (value < 0) return 0;
  if (value > sad::kBalanceLimit) return sad::kBalanceLimit;
  return int32_t(value);
}

namespace {

// The list panel of a list slot 1..7 (both ways); 0 for another slot.
int32_t SlotListKind(int32_t slot) {
  // The order is not a plain offset: slots 1, 2 and 3 give kinds 3, 4 and 2, while slots 4 to 7
  // give 5 to 8. Entry 0 is a filler so that the slot can index directly.
  static constexpr int32_t kKinds[8] = {0, 3, 4, 2, 5, 6, 7, 8};
  return slot >= 1 && slot <= 7 ? kKinds[slot] : 0;
}

// The sale message: the item's name, its count, the price and the balance
// after the sale in the panel's text buffers 0..3.
void BuildSaleRequest(ScreenSetAPanel* p, int32_t slot, int32_t itemKey, int32_t price, int32_t after,
                      ServiceRequest* request) {
  // The record may be null; the name text is then empty, but the question is still built.
  const uint8_t* rec = CatalogueRecordAt(0, slot, itemKey);
  InitServiceRequest(request);
  request->kind = kServiceQuestion;
  request->textId = sad::kSaleText;
  request->choice = 1;
  // The request points at buffers owned by the panel, so the texts outlive the caller's local
  // request. The buffers are shared by the panel's questions, and building another one overwrites
  // them.
  request->argTexts = p->textBufferPtrs;
  FormatString(p->textBuffers[0], sad::kTextBufferBytes, sad::kPlainTextFormat,
               rec != nullptr ? LookupText(RecordNameTextId(rec)) : "");
  FormatString(p->textBuffers[1], sad::kTextBufferBytes, sad::kNumberFormat,
               RecountEntryPairs(GetRecordStoreBase(), slot, itemKey));
  FormatInteger(p->textBuffers[2], sad::kTextBufferBytes, price, 1, 0);
  FormatInteger(p->textBuffers[3], sad::kTextBufferBytes, after, 1, 0);
}

// The held marker: shown with the 1-based player number while the player's
// slot holds the entry.
void ShowHeldMarker(ScreenSetAPanel* p, const int32_t elements[2], int32_t slot, int32_t index, char* text) {
  const int32_t player = GetControllerPlayer();
  const bool held = int32_t(GetSlotEntryId(GetPlayerRecord(player), slot)) == index;
  // The caller's text buffer must hold at least 8 bytes. It is written even when the marker ends
  // up hidden.
  FormatString(text, 8, sad::kPlayerNumberFormat, player + 1);
  pe::SetText(p->display, elements[1], text);
  pe::SetHidden(p->display, elements[1], held ? 0 : 1);
  pe::SetHidden(p->display, elements[0], held ? 0 : 1);
}

// A dialog's option rows: the cursor's row selected, each row drawn with the
// fade grey; then the item's name in the held colour while it is equipped,
// and the held marker.
template <size_t N>
void RefreshItemOptions(ScreenSetAPanel* p, const sad::OptionRow (&rows)[N], PanelItemFlags (&flags)[N],
                        int32_t nameElement, const int32_t heldElements[2], int32_t slot, int32_t index,
                        char* playerText) {
  const float grey = PanelFadeTint(p);
  const int32_t c = p->input.axisA.cursor;
  // Both arrays share the deduced length N, so a row table and a flag array of different sizes do
  // not compile together. A cursor outside 0..N-1 simply leaves no row selected.
  for (size_t i = 0; i < N; ++i) flags[i].selected = c == int32_t(i) ? 1 : 0;
  for (size_t i = 0; i < N; ++i) {
    RefreshOptionRow(p, rows[i].normalElement, rows[i].highlightElement, rows[i].tintElement,
                     flags[i].selected, flags[i].enabled, grey);
  }
  pe::SetTintFromRecord(p->display, nameElement,
                        IsItemEquipped(p, index) != 0 ? sad::kColourHeld : sad::kColourNormal,
                        scd::kTintScale);
  ShowHeldMarker(p, heldElements, slot, index, playerText);
}

// The sale price, dimmed while the sale is not offered.
void ShowSalePrice(ScreenSetAPanel* p, char (&text)[16], int32_t element, int32_t price, int32_t offered) {
  FormatInteger(text, sizeof(text), price, 1, 0);
  pe::SetText(p->display, element, text);
  pe::SetTintFromRecord(p->display, element, offered != 0 ? sad::kColourNormal : sad::kColourDim,
                        scd::kTintScale);
}

// Info page `page` of entry `index` of the slot (`amount`: page 3's value).
void ShowEntryPage(int32_t page, int32_t slot, int32_t index, int32_t amount = -1) {
  PanelIdRecord r;
  r.slot = slot;
  r.itemBefore = index;
  r.itemAfter = index;
  r.idE = amount;
  ShowInfoPage(CompanionInfoHost(), page, &r);
}

// The sale of an owned entry: the cue, the balance after it, the entry gone,
// the slot's context refreshed and the info page emptied.
void SellEntry(ScreenSetAPanel* p, int32_t slot, int32_t entryIndex, int32_t balanceAfter) {
  FacadePlayCue(uint16_t(sad::kSaleCue));
  // The balance is set to a total worked out beforehand, not increased by the price here. The
  // caller must therefore pass the figure computed from the current balance, which is also the one
  // shown in the question.
  SetRecordStoreBalance(ClampBalance(balanceAfter));
  RemoveIdEntry(GetRecordStoreBase(), entryIndex);
  SetProfileChanged(1);
  if (IsParticipantId(0) != 0) p->RefreshContext(0, slot);
  // A default record with page 0 replaces the page that described the entry just removed.
  const PanelIdRecord empty;
  ShowInfoPage(CompanionInfoHost(), 0, &empty);
}

// The entry put in the player's slot: the cue and its info page.
void EquipEntry(int32_t slot, int32_t index) {
  FacadePlayCue(uint16_t(sad::kEquipCue));
  ClearParticipantIds();
  ShowEntryPage(2, slot, index);
  // The slot stores the entry index, not the item key, as 16 bits. ShowHeldMarker compares against
  // this same value to decide whether the player holds the item.
  SetSlotEntryId(GetPlayerRecord(GetControllerPlayer()), slot, uint16_t(index));
  SetProfileChanged(1);
}

}  // namespace

// ---- The owned item menu (kind 9) -------------------------------------------

OwnedItemMenuPanel::OwnedItemMenuPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  // The 4 is the number of option rows and must agree with modeEntries and kItemMenuOptions.
  input.axisA = ListenerAxis{0, 4, 1, 1};
  ownRequest.panelId = sad::kEntryOwnedItemMenu;
  contextId = ItemSelectionWord(0);
  itemId = ItemSelectionWord(1);
  entryIndex = ItemSelectionWord(2);
  shownNumber = ItemSelectionWord(5);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  // Needs the ids read above. The sale price and row flags are worked out further down and reach
  // the display with the next RefreshDisplay from UpdateLive.
  BindOwnedItemMenuDisplay();
  input.holdState = 0;
  EnterHmclPanelState();
  SetHmclTargetById(sad::kItemMenuOptions[0].hmclTarget, 0);
  contextIdCopy = contextId;
  itemIdCopy = itemId;
  // SellOwnedItem removes the entry named by this copy, while equipping uses entryIndex.
  entryIndexCopy = entryIndex;
  // Price and resulting balance are computed once at opening, so the price row, the sale question
  // and the amount finally stored agree. A balance of 500 and a value of 120 give 620 in
  // moneyAfterSale.
  saleValue = GetIdEntryValue(GetRecordStoreBase(), entryIndex, itemId);
  moneyAfterSale = ClampBalance(int64_t(GetRecordStoreBalance()) + saleValue);
  RefreshOwnedItemEntries();
  AddInfoImagesToSlotTable(this, sad::kItemMenuSlotImage);
}

OwnedItemMenuPanel::~OwnedItemMenuPanel() {
  // The cursor row is stored under this panel's kind before the HMCL state entered by the
  // constructor is given up.
  WritePanelMemory(gScreenSetAController, kind, 0, input.axisA.cursor);
  EnterHmclIdleState();
}

// Row 0 needs at least one part counted for the slot, rows 1 (equip) and 3 (sell) need the item
// not to be equipped, and row 2 needs a level other than 0. UpdateLive calls this again before
// drawing because equipping the item turns rows 1 and 3 off while the dialog stays open.
void OwnedItemMenuPanel::RefreshOwnedItemEntries() {
  PartCount a;
  ClearPartCount(&a);
  CountEntryParts(GetCurrentStateModule(), &a, contextId);
  modeEntries[0].enabled = a.GrandTotal > 0 ? 1 : 0;
  const int32_t held = IsItemEquipped(this, entryIndex);
  modeEntries[1].enabled = held == 0 ? 1 : 0;
  modeEntries[3].enabled = held == 0 ? 1 : 0;
  modeEntries[2].enabled = IdTableEntryLevel(entryIndex) != 0 ? 1 : 0;
}

// Picks the next panel from the part counts. A GrandTotal of 1 leads to kind 15 if PartTotal is
// also 1, otherwise to kind 17; any other total leads to kind 16. Only the first two cases write
// selection words 6 and 7, so kind 16 is entered with whatever they held.
void OwnedItemMenuPanel::LeaveForEditPart() {
  PartCount a;
  ClearPartCount(&a);
  CountEntryParts(GetCurrentStateModule(), &a, contextId);
  int32_t next = 16;
  if (a.GrandTotal == 1) {
    if (a.PartTotal == 1) {
      // Finds the first flagged part among indexes 0 to 2. With flags 0, 1, 0 it stops at 1; with
      // none set it ends at 3, without reading past the third flag.
      int32_t first = 0;
      while (first < 3 && a.PartFlag[first] == 0) ++first;
      SetItemSelectionWord(6, 3);
      SetItemSelectionWord(7, first);
      next = 15;
    } else {
      SetItemSelectionWord(6, 1);
      SetItemSelectionWord(7, 0);
      next = 17;
    }
  }
  LeavePanel(this, next, 0);
}

void OwnedItemMenuPanel::SellOwnedItem() {
  SellEntry(this, contextId, entryIndexCopy, moneyAfterSale);
  // UpdateLive tests this later in the same pass, so a sale normally leads straight out of the
  // dialog.
  saleDone = 1;
}

void OwnedItemMenuPanel::EquipOwnedItemMenuItem() { EquipEntry(contextId, entryIndex); }

// Context numbers used here: 0 for the sale question, 1 for the message about the missing flag, 2
// and 3 for the two equip warnings. UpdateLive decides by these numbers, so change both together.
void OwnedItemMenuPanel::Confirm() {
  switch (input.axisA.cursor) {
    case 0:
      if (modeEntries[0].enabled == 0) return;
      // With the flag set the follow-up opens at once. Otherwise a message comes first, and
      // UpdateLive opens the follow-up after any answer to it.
      if (TestIdFlag(sad::kEditFlagId, 1) != 0) {
        LeaveForEditPart();
      } else {
        ShowPanelMessage(sad::kNeedsFlagText, 1, kServiceSpecialPanel);
      }
      break;
    case 1: {
      // Besides the row flag, the slot's selected index is checked, so the entry already selected
      // there is not equipped a second time.
      if (modeEntries[1].enabled == 0 || SelectedIdIndex(contextId) == entryIndex) return;
      // A result of 0 equips immediately, while 1 and 2 each ask with their own warning text
      // first. Other results do nothing.
      const int32_t over = EvaluateSlotWithItem(contextId, itemId);
      if (over == 1) {
        ShowPanelMessage(sad::kEquipWarnA, 2, kServiceQuestion);
      } else if (over == 2) {
        ShowPanelMessage(sad::kEquipWarnB, 3, kServiceQuestion);
      } else if (over == 0) {
        EquipOwnedItemMenuItem();
      }
      break;
    }
    case 2:
      if (modeEntries[2].enabled != 0) LeavePanel(this, 10, 0);
      break;
    case 3: {
      if (modeEntries[3].enabled == 0) return;
      // The request can be a local because its texts live in the panel. Nothing is sold here; the
      // sale waits for an accepting answer with context 0.
      ServiceRequest request;
      BuildSaleRequest(this, contextId, itemId, saleValue, moneyAfterSale, &request);
      SubmitPanelRequest(&request, 0);
      break;
    }
    default:
      break;
  }
}

void OwnedItemMenuPanel::Back() {
  nextRequest.direction = 1;
  // Returns to the list the item came from, for example kind 2 for slot 3. For a slot outside 1..7
  // the kind already in nextRequest is kept.
  if (const int32_t k = SlotListKind(ItemSelectionWord(0)); k != 0) nextRequest.kind = k;
  MoveBackward();
}

void OwnedItemMenuPanel::SelectionChanged() {
  PanelHighlightStep(this);
  const int32_t c = input.axisA.cursor;
  // The range test guards the table lookup.
  if (c >= 0 && c < 4) SetHmclTargetById(sad::kItemMenuOptions[c].hmclTarget, 1);
}

void OwnedItemMenuPanel::UpdateLive() {
  uint32_t context = sad::kNoDialog;
  // A negative result means no answer has arrived and 1 means acceptance. Context 1 is tested
  // without looking for acceptance because its message only informs.
  const int32_t accepted = TakePanelAnswer(this, &context);
  if (accepted >= 0) {
    if (context == 0 && accepted == 1) {
      SellOwnedItem();
    } else if (context == 1) {
      LeaveForEditPart();
      // The panel is already leaving, so the refresh and draw below are skipped.
      return;
    } else if ((context == 2 || context == 3) && accepted == 1) {
      EquipOwnedItemMenuItem();
    }
  }
  // If the state module is not there yet, saleDone stays 1 and the exit is tried again on the next
  // update. This exit goes forward to the slot's list, whereas Back reaches the same list with
  // direction 1.
  if (saleDone == 1 && GetCurrentStateModule() != nullptr) {
    nextRequest.direction = 0;
    if (const int32_t k = SlotListKind(ItemSelectionWord(0)); k != 0) nextRequest.kind = k;
    MoveForward();
    return;
  }
  RefreshOwnedItemEntries();
  RefreshDisplay();
  PanelDrawStepA(this);
}

void OwnedItemMenuPanel::BindOwnedItemMenuDisplay() {
  pe::SetGroupHidden(display, sad::kItemMenuShownGroup, 1);
  for (int32_t g : sad::kItemMenuHiddenGroups) pe::SetGroupHidden(display, g, 0);
  BindSlotTitle(this, contextId, sad::kItemMenuSlotImage, sad::kItemMenuSlotNameA, sad::kItemMenuSlotNameB);
  BindItemInfoBlock(this, contextId, itemId, entryIndex, levelText);
  BindCountAndPosition(this, shownNumber, sad::kItemMenuCount, countText, sad::kItemMenuPosition,
                       positionText);
  RefreshDisplay();
}

void OwnedItemMenuPanel::RefreshOwnedItemMenuOptions() {
  RefreshItemOptions(this, sad::kItemMenuOptions, modeEntries, sad::kInfoItemName, sad::kItemMenuHeld,
                     contextId, entryIndex, playerNumberText);
}

void OwnedItemMenuPanel::RefreshOwnedItemMenuSalePrice() {
  // The price is dimmed by the sell row's flag, so it greys out while the item is equipped.
  ShowSalePrice(this, salePriceText, sad::kItemMenuPrice, saleValue, modeEntries[3].enabled);
}

void OwnedItemMenuPanel::RefreshDisplay() {
  RefreshOwnedItemMenuOptions();
  RefreshOwnedItemMenuSalePrice();
}

// ---- The level dialog (kind 10) ----------------------------------------------

ItemLevelPanel::ItemLevelPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  tabState = 0;
  ownRequest.panelId = sad::kEntryItemLevel;
  listSlot = ItemSelectionWord(0);
  itemKey = ItemSelectionWord(1);
  itemIndex = ItemSelectionWord(2);
  itemCount = ItemSelectionWord(5);
  // The item's present level becomes the upper limit. This must come before quantityBase is set,
  // which is derived from it.
  SetItemLevelQuantityLimit(IdTableEntryLevel(itemIndex));
  input.axisA = ListenerAxis{0, 3, 1, 1};
  // quantityBase is the level to be reached, and Quantity() is the number of levels paid for.
  // Starting at 0 offers the full reduction: at level 250, Quantity() is 250 - 0 = 250.
  quantityBase = quantityLimit < 0 ? quantityLimit : 0;
  ShowEntryPage(3, listSlot, itemIndex, quantityBase);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  BindItemLevelDisplay();
  // Must follow BindItemLevelDisplay, which fills the text buffers printed here.
  EngineLog().debug(LOGLINE_SET_A_LEVEL_DIALOG "{} shows level {}, amount {}, price {}, cost {}{}", itemIndex,
                    levelText, quantityText, priceText, costText, ScriptFrameNote());
  input.holdState = 0;
  EnterHmclPanelState();
  SetHmclTargetById(sad::kLevelOptions[0].hmclTarget, 0);
  AddToSlotTable(this, sad::kLevelItemImage);
  AddToSlotTable(this, sad::kLevelGradeImage);
  AddToSlotTable(this, sad::kLevelExtraImage);
}

ItemLevelPanel::~ItemLevelPanel() {
  WritePanelMemory(gScreenSetAController, kind, 0, input.axisA.cursor);
  EnterHmclIdleState();
  // Puts back the entry's page 2, since this dialog had replaced it with page 3 and its amount.
  ShowEntryPage(2, listSlot, itemIndex);
}

// Sizes the amount axis so that its steps cover 0 to n, rounding up when n is no multiple of the
// step. If the step were 10, n = 25 would give 3 steps and 4 positions: 0, 10, 20 and 30, the last
// of which SetItemLevelQuantityBase cuts to 25. The cursor is kept unless n is 0.
void ItemLevelPanel::SetItemLevelQuantityLimit(int32_t n) {
  quantityLimit = n;
  const int32_t steps = n / sad::kLevelStep + (n % sad::kLevelStep != 0 ? 1 : 0);
  input.axisB.cursor = n != 0 ? input.axisB.cursor : 0;
  input.axisB.count = steps + 1;
  input.axisB.wrap = 0;
  input.axisB.enabled = 1;
}

void ItemLevelPanel::SetItemLevelQuantityBase(int32_t value) {
  quantityBase = value < 0 ? 0 : (value > quantityLimit ? quantityLimit : value);
}

// Price in money for the levels between quantityBase and quantityLimit. An item without a record
// yields 0, which would look affordable, so CheckItemLevelPrices tests for the record separately.
int32_t ItemLevelPanel::FirstPrice() const {
  const SlotItemRecord* item = SlotItemOf(listSlot, itemKey);
  return item != nullptr ? ScaledSlotValue(item, Quantity()) : 0;
}

// The same reduction priced in points, using rate row 0; it also yields 0 without a record.
int32_t ItemLevelPanel::SecondPrice() const {
  const SlotItemRecord* item = SlotItemOf(listSlot, itemKey);
  return item != nullptr ? SlotItemRateCount(item, 0, Quantity()) : 0;
}

void ItemLevelPanel::CheckItemLevelPrices() {
  // An item without a record of the slot has no price: neither payment is
  // offered.
  const bool priced = SlotItemOf(listSlot, itemKey) != nullptr;
  // A quantity of 0, reached when the chosen amount equals the current level, turns both payments
  // off even though their cost fits. Row 0 is not touched here.
  itemFlags[1].enabled = priced && FirstPrice() <= GetRecordStoreBalance() && Quantity() != 0 ? 1 : 0;
  itemFlags[2].enabled = priced && SecondPrice() <= GetRecordStorePoints() && Quantity() != 0 ? 1 : 0;
}

void ItemLevelPanel::RefreshItemLevelDisplay() {
  Object2D* d = display;
  // The level is read from the entry table again on each refresh, so it shows the new value after
  // a purchase.
  const int32_t level = IdTableEntryLevel(itemIndex);
  pe::SetHidden(d, sad::kLevelText, 0);
  FormatString(levelText, sizeof(levelText), sad::kNumberFormat, level);
  pe::SetText(d, sad::kLevelText, levelText);
  pe::SetTintFromRecord(d, sad::kLevelText, ParamRecordIndexByLevel(uint32_t(level)), scd::kTintScale);
  pe::SetHidden(d, sad::kLevelColour, 0);
  pe::SetTintFromRecord(d, sad::kLevelColour, ParamRecordIndexByLevel(uint32_t(level)), scd::kTintScale);
  FormatString(quantityText, sizeof(quantityText), sad::kNumberFormat, quantityBase);
  pe::SetText(d, sad::kLevelQuantity, quantityText);
  // The target amount takes the colour of the level it would become, so it can differ from the
  // current level's colour above.
  pe::SetTintFromRecord(d, sad::kLevelQuantity, ParamRecordIndexByLevel(uint32_t(quantityBase)),
                        scd::kTintScale);
  FormatInteger(priceText, sizeof(priceText), FirstPrice(), 1, 0);
  pe::SetText(d, sad::kLevelPrice, priceText);
  const int32_t moneyColour = itemFlags[1].enabled != 0 ? sad::kColourNormal : sad::kColourDim;
  pe::SetTintFromRecord(d, sad::kLevelPrice, moneyColour, scd::kTintScale);
  pe::SetTintFromRecord(d, sad::kLevelPriceFrame, moneyColour, scd::kTintScale);
  // This text holds two numbers: the cost in points and the points owned.
  FormatString(costText, sizeof(costText), sad::kCostFormat, SecondPrice(), GetRecordStorePoints());
  pe::SetText(d, sad::kLevelCost, costText);
  const int32_t pointsColour = itemFlags[2].enabled != 0 ? sad::kColourNormal : sad::kColourDim;
  pe::SetTintFromRecord(d, sad::kLevelCost, pointsColour, scd::kTintScale);
  for (int32_t e : sad::kLevelCostFrames) pe::SetTintFromRecord(d, e, pointsColour, scd::kTintScale);
  // The order matters: ShowHeldMarker writes the player number into the second element and only
  // shows or hides the first.
  const int32_t held[2] = {sad::kLevelPlayerMark, sad::kLevelPlayer};
  RefreshItemOptions(this, sad::kLevelOptions, itemFlags, sad::kLevelItemName, held, listSlot, itemIndex,
                     playerText);
}

void ItemLevelPanel::RefreshDisplay() {
  // The flags must be settled first, because the display reads them to choose normal or dim
  // colours for both payments.
  CheckItemLevelPrices();
  RefreshItemLevelDisplay();
}

void ItemLevelPanel::BindItemLevelDisplay() {
  Object2D* d = display;
  BindItemPicture(this,
                  {sad::kLevelFrameA, sad::kLevelFrameB, sad::kLevelItemImage, sad::kLevelItemName,
                   sad::kLevelGradeImage},
                  listSlot, itemKey);
  pe::SetHidden(d, sad::kLevelGradeFrame, 0);
  pe::SetImage(d, sad::kLevelExtraImage, GetExtraImage(gScreenSetAController, 0));
  SetItemLevelTabState(0);
  RefreshDisplay();
}

// Hides the whole element range, then shows the pair of state n. State 0 is used when binding, 2
// and 3 after the amount pages up or down, and 4 when leaving.
void ItemLevelPanel::SetItemLevelTabState(int32_t n) {
  tabState = n;
  for (int32_t e = sad::kLevelTabFirst; e <= sad::kLevelTabLast; ++e) pe::SetHidden(display, e, 1);
  struct Tab {
    int32_t shown[2];
    int32_t restart[2];
  };
  // A restart entry of -1 means that element's animation is left alone. State 2 shows 683 and 688
  // but restarts only 688, while state 4 shows and restarts both 686 and 682.
  static constexpr Tab kTabs[5] = {{{685, 681}, {685, 681}},
                                   {{687, 683}, {-1, -1}},
                                   {{683, 688}, {688, -1}},
                                   {{687, 684}, {684, -1}},
                                   {{686, 682}, {686, 682}}};
  // An unknown state leaves the whole range hidden, although tabState has already taken the value.
  if (n < 0 || n > 4) return;
  for (int32_t e : kTabs[n].shown) pe::SetHidden(display, e, 0);
  for (int32_t e : kTabs[n].restart)
    if (e >= 0) pe::RestartAnimation(display, e);
}

int32_t ItemLevelPanel::ItemLevelSideQuery() {
  const uint32_t pages = PanelNavMask(&input, 1) | PanelNavMask(&input, 3);
  // Returning 0 makes InputUpdate skip the base handling entirely, so a row move pressed in the
  // same update is dropped along with the page move.
  if ((input.pressed & pages) != 0 && input.axisA.cursor != 0) return 0;
  return IsGameStateEntrySet();
}

void ItemLevelPanel::InputUpdate() {
  // The amount pages only on its own row: a payment row keeps the amount.
  if (ItemLevelSideQuery() != 0) ScreenSetAPanel::InputUpdate();
}

void ItemLevelPanel::ShowLevelPairA() {
  SetItemLevelTabState(4);
  movedForward = 1;
  PanelLeaveForward(this);
}

void ItemLevelPanel::ShowLevelPairB() {
  SetItemLevelTabState(4);
  movedForward = 0;
  PanelLeaveBackward(this);
}

int32_t ItemLevelPanel::CanConfirm() {
  const int32_t c = input.axisA.cursor;
  // The range test comes first so that the cursor never indexes outside itemFlags. Confirm does
  // not look at the flags itself, so a payment that cannot be afforded is turned down here.
  return c >= 0 && c < 3 && itemFlags[c].enabled != 0 ? IsGameStateEntrySet() : 0;
}

void ItemLevelPanel::Confirm() {
  const int32_t option = input.axisA.cursor;
  // Row 0 only selects the amount, so it has nothing to confirm.
  if (option != 1 && option != 2) return;
  const uint8_t* rec = CatalogueRecordAt(0, listSlot, itemKey);
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kServiceQuestion;
  request.textId = option == 1 ? sad::kLevelMoneyText : sad::kLevelPointsText;
  request.choice = 1;
  request.argTexts = textBufferPtrs;
  CopyStringSafe(textBuffers[0], sad::kTextBufferBytes,
                 rec != nullptr ? LookupText(RecordNameTextId(rec)) : "");
  // The two texts take different arguments. Money uses the item's name, the price and the balance
  // left; points use the item's name, the points' name, the cost and the points left.
  if (option == 1) {
    const int32_t price = FirstPrice();
    FormatInteger(textBuffers[1], sad::kTextBufferBytes, price, 1, 0);
    FormatInteger(textBuffers[2], sad::kTextBufferBytes, GetRecordStoreBalance() - price, 1, 0);
  } else {
    const int32_t cost = SecondPrice();
    // The points' name: the name of the first rate row.
    const int32_t nameId = SlotRateRowNameTextId(0);
    FormatString(textBuffers[1], sad::kTextBufferBytes, sad::kPlainTextFormat,
                 nameId >= 0 ? LookupText(nameId) : "");
    FormatString(textBuffers[2], sad::kTextBufferBytes, sad::kNumberFormat, cost);
    FormatString(textBuffers[3], sad::kTextBufferBytes, sad::kNumberFormat, GetRecordStorePoints() - cost);
  }
  // Row 1 becomes context 0 (money) and row 2 becomes context 1 (points), which is how UpdateLive
  // tells the payments apart.
  SubmitPanelRequest(&request, uint32_t(option - 1));
  // The mark is cleared while the question is open; UpdateLive sets it again once the answer has
  // been handled.
  if (gRequestHub != nullptr) gRequestHub->flagsWord &= ~sad::kHubPurchaseMark;
}

// Returns to the owned item menu, kind 9, in the backward direction.
void ItemLevelPanel::Back() { LeavePanel(this, 9, 1); }

void ItemLevelPanel::SelectionChanged() {
  PanelHighlightStep(this);
  // Bits 4 and 8 of moved report page moves, which change the amount. Without them only the row
  // changed, so just the HMCL target follows the cursor.
  const bool pageUp = (input.moved & 4u) != 0, pageDown = (input.moved & 8u) != 0;
  if (!pageUp && !pageDown) {
    const int32_t c = input.axisA.cursor;
    if (c >= 0 && c < 3) SetHmclTargetById(sad::kLevelOptions[c].hmclTarget, 1);
    return;
  }
  // The axis position is turned into a level and cut to the limit, so the last position means the
  // current level even when it is no multiple of the step.
  SetItemLevelQuantityBase(sad::kLevelStep * input.axisB.cursor);
  SetItemLevelTabState(pageUp ? 2 : 3);
  ShowEntryPage(3, listSlot, itemIndex, quantityBase);
}

void ItemLevelPanel::UpdateLive() {
  uint32_t answer = sad::kNoDialog;
  const int32_t accepted = TakePanelAnswer(this, &answer);
  // An answer is acted on only while the hub exists and its stateFlag is set; in other cases
  // nothing is paid.
  if (accepted >= 0 && (answer == 0 || answer == 1) && gRequestHub != nullptr &&
      gRequestHub->stateFlag != 0) {
    if (accepted == 1) {
      const SlotItemRecord* item = SlotItemOf(listSlot, itemKey);
      // The quantity is taken before any member changes, and both price and cost are computed
      // again from it rather than passed along from Confirm.
      const int32_t d = quantityLimit - quantityBase;
      // The levels the payment bought (rounded as the price was), not the
      // levels asked for, set the amount.
      int32_t bought = 0, paid = 0;
      if (answer == 0) {
        const int32_t price = item != nullptr ? ScaledSlotValue(item, d) : 0;
        paid = price;
        SetRecordStoreBalance(ClampBalance(int64_t(GetRecordStoreBalance()) - price));
        bought = item != nullptr ? SlotItemValueCount(item, price) : 0;
      } else {
        const int32_t cost = item != nullptr ? SlotItemRateCount(item, 0, d) : 0;
        paid = cost;
        const int32_t points = GetRecordStorePoints() - cost;
        SetRecordStorePoints(points < 0 ? 0 : points);
        bought = item != nullptr ? SlotItemRatePercent(item, 0, cost) : 0;
      }
      // At limit 250 and target 100, d is 150. If the price converts back to 150 levels the new
      // level is 100; if it converts to 160 the new level is 90. The setter stops the result at 0.
      SetItemLevelQuantityBase(quantityLimit - bought);
      const int32_t amount = quantityBase;
      uint8_t* player = GetPlayerRecord(GetControllerPlayer());
      // An item in the player's slot has its level written through the slot; any other goes
      // directly into its table entry.
      if (int32_t(GetSlotEntryId(player, listSlot)) == itemIndex) {
        SetSlotEntryValue(player, 1, listSlot, amount);
      } else if (uint8_t* entry = IdTableEntry(itemIndex)) {
        // The level is a big-endian 16-bit value at offset 4 of the entry, and is capped before
        // being narrowed.
        StoreBE16(entry + 4, uint16_t(amount > sad::kItemLevelLimit ? sad::kItemLevelLimit : amount));
      }
      // The new level becomes the limit and the target returns to 0, so the dialog can offer the
      // remaining reduction. The level was saved in amount beforehand because the second call
      // overwrites quantityBase.
      SetItemLevelQuantityLimit(amount);
      SetItemLevelQuantityBase(0);
      FacadePlayCue(uint16_t(sad::kLevelCue));
      SetProfileChanged(1);
      EngineLog().debug(LOGLINE_SET_A_ITEM_ENTRY "{} goes to level {} for {} {}; money {}, points {}{}",
                        itemIndex, amount, paid, answer == 0 ? "money" : "points", GetRecordStoreBalance(),
                        GetRecordStorePoints(), ScriptFrameNote());
    }
    // Set after a refusal as well as after a payment.
    gRequestHub->flagsWord |= sad::kHubPurchaseMark;
  }
  // At level 0 nothing is left to buy, so the dialog closes forward to kind 9 instead of
  // redrawing.
  if (quantityLimit > 0) {
    RefreshDisplay();
    PanelDrawStepA(this);
  } else {
    LeavePanel(this, 9, 0);
  }
}

// ---- The item action dialog (kind 14) -------------------------------------------

ItemActionPanel::ItemActionPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  ownRequest.panelId = sad::kEntryItemAction;
  listSlot = ItemSelectionWord(0);
  itemKey = ItemSelectionWord(1);
  itemIndex = ItemSelectionWord(2);
  itemCount = ItemSelectionWord(5);
  input.axisA = ListenerAxis{0, 2, 1, 1};
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  // Uses the ids read above; the price and row flags set below are drawn by the refresh in
  // UpdateLive.
  FillItemActionDisplay();
  input.holdState = 0;
  EnterHmclPanelState();
  SetHmclTargetById(sad::kItemActionOptions[0].hmclTarget, 0);
  entrySlot = listSlot;
  entryItemKey = itemKey;
  entryIndex = itemIndex;
  // As in the owned item menu, price and resulting balance stay fixed while the dialog is open.
  salePrice = GetIdEntryValue(GetRecordStoreBase(), itemIndex, itemKey);
  balanceAfterSale = ClampBalance(int64_t(GetRecordStoreBalance()) + salePrice);
  // An equipped item can be neither equipped again nor sold, so both rows share one condition.
  const int32_t free = IsItemEquipped(this, itemIndex) == 0 ? 1 : 0;
  itemFlags[0].enabled = free;
  itemFlags[1].enabled = free;
  AddToSlotTable(this, sad::kActionSlotImage);
  AddToSlotTable(this, sad::kActionItemImage);
}

ItemActionPanel::~ItemActionPanel() {
  WritePanelMemory(gScreenSetAController, kind, 0, input.axisA.cursor);
  EnterHmclIdleState();
}

int32_t ItemActionPanel::ReturnKind() const {
  const int32_t slot = ItemSelectionWord(0);
  // Slots 8, 9 and 10 give kinds 11, 12 and 13: for slot 9, 11 + 9 - 8 = 12. The -1 for other
  // slots tells the callers to leave nextRequest.kind as it is.
  return slot >= 8 && slot <= 10 ? 11 + slot - 8 : -1;
}

void ItemActionPanel::Back() {
  nextRequest.direction = 1;
  if (ReturnKind() >= 0) nextRequest.kind = ReturnKind();
  MoveBackward();
}

// The equip warnings use contexts 1 and 2 here, not 2 and 3 as in the owned item menu, because
// this dialog has no flag message. The sale question is again context 0.
void ItemActionPanel::Confirm() {
  const int32_t option = input.axisA.cursor;
  if (option == 0) {
    if (itemFlags[0].enabled == 0 || SelectedIdIndex(listSlot) == itemIndex) return;
    const int32_t over = EvaluateSlotWithItem(listSlot, itemKey);
    if (over == 1) {
      ShowPanelMessage(sad::kEquipWarnA, 1, kServiceQuestion);
    } else if (over == 2) {
      ShowPanelMessage(sad::kEquipWarnB, 2, kServiceQuestion);
    } else if (over == 0) {
      EquipItem();
    }
  } else if (option == 1) {
    if (itemFlags[1].enabled == 0) return;
    ServiceRequest request;
    BuildSaleRequest(this, listSlot, itemKey, salePrice, balanceAfterSale, &request);
    SubmitPanelRequest(&request, 0);
  }
}

void ItemActionPanel::SelectionChanged() {
  PanelHighlightStep(this);
  const int32_t c = input.axisA.cursor;
  if (c >= 0 && c < 2) SetHmclTargetById(sad::kItemActionOptions[c].hmclTarget, 1);
}

void ItemActionPanel::UpdateLive() {
  uint32_t context = sad::kNoDialog;
  // Only acceptance changes anything; a refusal and a missing answer both fall through to the
  // normal refresh.
  if (TakePanelAnswer(this, &context) == 1) {
    if (context == 0) {
      SellItem();
    } else if (context == 1 || context == 2) {
      EquipItem();
    }
  }
  // The request to close persists until the state module exists, so the exit is retried on later
  // updates.
  if (closeRequested == 1 && GetCurrentStateModule() != nullptr) {
    nextRequest.direction = 0;
    if (ReturnKind() >= 0) nextRequest.kind = ReturnKind();
    MoveForward();
    return;
  }
  // Worked out after the answer is handled, so an item equipped just above has both rows disabled
  // in the same pass.
  const int32_t free = IsItemEquipped(this, itemIndex) == 0 ? 1 : 0;
  itemFlags[0].enabled = free;
  itemFlags[1].enabled = free;
  RefreshDisplay();
  PanelDrawStepA(this);
}

void ItemActionPanel::SellItem() {
  EngineLog().debug(LOGLINE_SET_A_ITEM_ENTRY "{}" LOGLINE_SET_A_SOLD({}, {}) "{}", itemIndex, listSlot,
                    balanceAfterSale, ScriptFrameNote());
  // The entry and balance are those fixed at opening, matching the figures in the question that
  // was accepted.
  SellEntry(this, listSlot, entryIndex, balanceAfterSale);
  closeRequested = 1;
}

void ItemActionPanel::EquipItem() {
  EngineLog().debug(LOGLINE_SET_A_ITEM_ENTRY "{}" LOGLINE_SET_A_EQUIPPED({}) "{}", itemIndex, listSlot,
                    ScriptFrameNote());
  EquipEntry(listSlot, itemIndex);
}

void ItemActionPanel::FillItemActionDisplay() {
  BindSlotTitle(this, listSlot, sad::kActionSlotImage, sad::kActionSlotNameA, sad::kActionSlotNameB);
  BindItemPicture(this,
                  {sad::kActionFrameA, sad::kActionFrameB, sad::kActionItemImage, sad::kActionItemName,
                   sad::kActionGradeImage},
                  listSlot, itemKey);
  // Unhides the held marker first; the RefreshDisplay at the end hides it again unless the
  // player's slot holds this entry.
  for (int32_t e : sad::kActionHeld) pe::SetHidden(display, e, 0);
  BindCountAndPosition(this, itemCount, sad::kActionCount, itemCountText, sad::kActionPosition,
                       listPositionText);
  RefreshDisplay();
}

// The leading :: in the call is needed: this member has the same name as the shared template and
// would otherwise hide it.
void ItemActionPanel::RefreshItemOptions() {
  ::RefreshItemOptions(this, sad::kItemActionOptions, itemFlags, sad::kActionItemName, sad::kActionHeld,
                       listSlot, itemIndex, playerNumberText);
}

void ItemActionPanel::RefreshSalePrice() {
  // Row 1 is the sale, so its flag decides whether the price is dimmed.
  ShowSalePrice(this, salePriceText, sad::kActionPrice, salePrice, itemFlags[1].enabled);
}

void ItemActionPanel::RefreshDisplay() {
  RefreshItemOptions();
  RefreshSalePrice();
}
