/*
 * Runs the item shops: a sorted list of one item category, with dialogs for requirements, buying
 * and equipping. ShopListPanel holds the list, the row drawing and the dialog steps both shops
 * share, while ItemShopPanel and PairedItemShopPanel add their own tags and the order of their
 * dialogs. Confirming an entry picks a dialog tag and opens that dialog; a later call of
 * HandleShopDialogResult finds the answer at the request hub and acts on the tag kept in
 * pendingRequest. Purchases are noted in the pending records, with pendingTop as the index of the
 * newest, and applyPending signals that the equip question is settled. Money and owned entries sit
 * in the record store and are read afresh at each step, because they can change while a dialog is
 * open.
 */
#include "screens/set_b/panels/shop_list_panel.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/heap_object.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/unlock_items.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "match/fighter/facade_cues.h"
#include "match/state/game_state_singleton.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/service_request.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/list_rows.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/panels/state_commits.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/object2d/object2d_services.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// Mode 0 and unknown modes both sort by badge.
ItemComparison ShopListOrder(int32_t mode) {
  switch (mode) {
    case 1:
      return &CompareShopEntriesByName;
    case 2:
      return &CompareShopEntriesByPrice;
    case 3:
      return &CompareShopEntriesByGrade;
    default:
      return &CompareShopEntriesByBadge;
  }
}

// An unused entry holds the key 0xFFFFFFFF, which becomes -1 here, so no real id has to be
// reserved for "nothing".
int32_t ShopItemId(const ItemPair& e) { return int32_t(e.itemKey); }

// Null until the slot data tables exist, so callers test the result before a lookup.
SlotTable* ShopItemTable() { return gSlotDataTables != nullptr ? &gSlotDataTables->itemTable : nullptr; }

// Missing text becomes an empty string, because the results are handed on as format strings and
// arguments, where null must not arrive.
const char* ShopTextOrEmpty(int32_t textId) {
  const char* text = LookupText(textId);
  return text != nullptr ? text : "";
}

int32_t CurrentPlayerIndex() { return ScreenSetBController::ControllerPlayerIndex(); }

// The player's name, bounded by the record's name field.
void CopyPlayerName(char* dst, int32_t size) {
  // Terminated first, so a missing player record leaves an empty name and not old buffer contents.
  dst[0] = '\0';
  const uint8_t* player = GetPlayerRecord(CurrentPlayerIndex());
  if (player == nullptr) return;
  const char* name = reinterpret_cast<const char*>(player + IdRecordLayout::kName);
  // The name field need not end in a zero byte. At most kNameSize - 1 characters are measured, and
  // the std::string below adds the terminator.
  const size_t n = strnlen(name, IdRecordLayout::kNameSize - 1);
  FormatString(dst, uint32_t(size), sbd::kDialogNameFormat, std::string(name, n).c_str());
}

}  // namespace

// The pairing works both ways: 4 with 5 and 6 with 7. Callers take -1 as "no partner" and then
// make no second offer.
int32_t PairedKind(int32_t kind) {
  switch (kind) {
    case 4:
      return 5;
    case 5:
      return 4;
    case 6:
      return 7;
    case 7:
      return 6;
    default:
      return -1;
  }
}

// ---- The list block ---------------------------------------------------------

ShopListPanel::ShopListPanel(const PanelDesc* desc, const sbd::ShopListConfig& config)
    : ScreenSetBPanel(desc), config(config) {
  for (ShopRowState& s : rowStates) s = ShopRowState{};
  // Starting values that do not outlast the constructor: listKind is set again from the shared
  // row, and RebuildShopList sets the sort mode.
  listKind = 11;
  sortMode = 4;
  for (ItemPair& e : entries) e = ItemPair{uint32_t(-1), -1};
  entryCount = 0;
  applyPending = 0;
  pending[0] = pending[1] = PendingShopRecord{};
  pendingTop = -1;
  namedParams.buttonMask |= config.setBits;
  // The exclusive or runs after the or, so it toggles: an accept bit already in the mask is
  // cleared, and one that was missing is set. Swapping the two lines could give another mask.
  namedParams.buttonMask ^= sbd::kShopAcceptBit;
  // The base draws the scene entry named by panelId, so this choice decides which picture the shop
  // shows.
  ownDesc.panelId = config.elementIndex;
  ScreenSetBController* ctl = gScreenSetBController;
  // The category and the sort mode come from the controller's shared row. The destructor writes
  // the sort mode back, so the order chosen here carries over to the next shop that uses the same
  // sort word.
  listKind = ctl != nullptr ? ctl->sharedRow[0] : 0;
  RebuildShopList(ctl != nullptr ? ctl->sharedRow[config.sortWord] : 0);

  // Needs the entries and their count, so it follows the rebuild. It comes before the info view,
  // the header and the target, since those read the entry under the cursor.
  RestoreItemListPlace(this, entries, entryCount);
  // Replaces the ramp the base constructor put on key 0; RefreshItemShopRows reads this key as the
  // pulse of the highlighted row.
  SetFloatParamKey(&paramKeys, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  ShowItemInfo(1);
  InitShopHeader();
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  TargetSelectedItem(0);
  AddItemListPictures(this, config.headerPicture, config.firstRowRecord);
  PanelBeginFadeIn(this);
}

ShopListPanel::~ShopListPanel() {
  // The place is saved with the selected entry as well as the cursor position, so the destructor
  // must run while the entries are still filled.
  SaveItemListPlace(this, SelectedShopEntry(), entryCount);
  SetSharedRowWord(config.sortWord, sortMode);
  EnterHmclIdleState();
  ParamHolderSelectQuiet(GetScreenSetBParamHolder(), 0);
}

// Returned by value, so the caller's entry stays the same even if the list is rebuilt and sorted
// meanwhile.
ItemPair ShopListPanel::SelectedShopEntry() const { return entries[SelectedListEntryIndex(listState)]; }

// Collects the entries of the category again, sorts them and passes the new count to the list
// state. A mode outside 0..kShopSortModes - 1 falls back to 0, so sortMode can index the label
// table afterwards.
void ShopListPanel::RebuildShopList(int32_t mode) {
  sortMode = mode >= 0 && mode < sbd::kShopSortModes ? mode : 0;
  const int32_t count = CollectStateEntries(this, entries, sbd::kListEntryBytes, listKind);
  entryCount = count;
  SortPairs(nullptr, entries, count, ShopListOrder(sortMode));
  // The list state follows the new count (the cursor words as they were).
  ListState words = listState;
  words.itemCount = entryCount;
  SetListState(this, words);
}

void ShopListPanel::RefreshShopPanel() {
  RefreshItemShopRows();
  if (sortMode >= 0 && sortMode < sbd::kShopSortModes)
    panel_elements::SetTextId(displayObject, config.labelRecord, sbd::kShopSortLabels[sortMode]);
}

void ShopListPanel::InitShopHeader() {
  ShowItemListHeader(displayObject, config.headerLayers, config.headerPicture, config.titleRecords, listKind);
  RefreshShopPanel();
}

// Hides the rows first and then shows those that have an entry with both a catalogue and an item
// record. A row skipped by one of the tests below therefore stays hidden instead of keeping its
// old contents.
void ShopListPanel::RefreshItemShopRows() {
  Object2D* d = displayObject;
  float normal[3], dimmed[3], fresh[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normal);
  panel_elements::RecordColour(sbd::kDimmedTintRecord, scd::kTintScale, dimmed);
  panel_elements::RecordColour(sbd::kFreshTintRecord, scd::kTintScale, fresh);
  const float pulse = float(GetFloatParamKeyInt(&paramKeys, 0));
  for (int32_t k = 0; k < sbd::kListRows; ++k) rowStates[k].highlighted = listState.cursorRow == k ? 1 : 0;
  ListRowTexts* texts = ListRowTextsFor(config.firstRowRecord);
  ShowListHeaderNumber(d, config.countRecord, texts->count, entryCount);
  // Positions are shown from 1, so the first entry, index 0, reads as 1.
  ShowListHeaderNumber(d, config.positionRecord, texts->position, listState.Selected() + 1);
  HideListRows(d, config.firstRowRecord);
  const int32_t money = GetRecordStoreBalance();
  // The smaller of the count and the number of rows, compared unsigned, so a negative count would
  // give kListRows and not a wrapped loop limit.
  const uint32_t n = uint32_t(entryCount) < uint32_t(sbd::kListRows) ? uint32_t(entryCount) : sbd::kListRows;
  for (uint32_t k = 0; k < n; ++k) {
    // With scrollOffset 4, row 2 shows entry 6. The range test protects the entry array, because
    // the offset comes from the list state and not from this loop.
    const int32_t index = listState.scrollOffset + int32_t(k);
    if (index < 0 || index >= sbd::kListEntries) continue;
    const int32_t id = ShopItemId(entries[index]);
    const uint8_t* catalogue = CatalogueRecord(0, id);
    if (catalogue == nullptr) continue;
    const SlotItemRecord* item = SlotTableRecordOf(0, id);
    if (item == nullptr) continue;
    // Having exactly the price counts as affordable, which matches the tests in ConfirmDialogTag
    // and BuyShopItem.
    const bool unaffordable = money < item->baseQuantity;
    const bool offered = TestItemFlag(listKind, id, sbd::kItemOffered) != 0;
    const bool seen = TestItemFlag(listKind, id, sbd::kItemSeen) != 0;
    const float* pictureTint = normal;
    const float* nameTint = normal;
    const float* priceTint = normal;
    // An item not offered is dimmed throughout. An offered one not yet seen gets the fresh tint on
    // its name, and a short balance dims the price whatever the rest says: offered, unseen, price
    // 500 with 300 in hand gives a normal picture, a fresh name and a dimmed price.
    if (!offered) {
      pictureTint = nameTint = priceTint = dimmed;
    } else if (!seen) {
      nameTint = fresh;
    }
    if (unaffordable) priceTint = dimmed;
    ShowItemListRow(d, sbd::ListRowRecords(config.firstRowRecord, int32_t(k)), rowStates[k].highlighted,
                    pulse, ControllerPictureForItem(gScreenSetBController, listKind, id),
                    RecordNameTextId(catalogue), item->baseQuantity, texts->values[k],
                    ControllerPictureExtra(gScreenSetBController, item->gradeIndex),
                    {pictureTint, nameTint, priceTint, pictureTint});
  }
}

void ShopListPanel::TargetSelectedItem(int32_t flag) {
  // An empty list selects entry 0, which names no item: no target then.
  const uint8_t* catalogue = CatalogueRecord(0, ShopItemId(SelectedShopEntry()));
  SetHmclTargetById(catalogue != nullptr ? RecordTargetId(catalogue) : -1, flag);
}

// Zero returns the parameter holder to view 0; other values show the selected item. The view does
// not follow the cursor by itself, so TrackSelectedItem calls this again after a move.
void ShopListPanel::ShowItemInfo(int32_t show) {
  if (show == 0) {
    ParamHolderSelect(GetScreenSetBParamHolder(), 0, 0);
    return;
  }
  // View 5 shows the category's item: its record names the category and
  // the selected item's id.
  PanelIdRecord record;
  PanelIdRecordCtor(&record);
  record.slot = listKind;
  record.valueAfter = ShopItemId(SelectedShopEntry());
  SelectViewWithRecord(GetScreenSetBParamHolder(), sbd::kShopItemView, &record);
}

void ShopListPanel::EquipPendingItem(const PendingShopRecord& record) {
  // A record bought into a full table has no owned entry to equip.
  if (record.ownedIndex < 0) return;
  FacadePlayCue(sbd::kEquipCue);
  uint8_t* player = GetPlayerRecord(CurrentPlayerIndex());
  // The slot stores the index of the owned entry, not the item id. The test above matters for the
  // cast too: -1 would be stored as 65535.
  if (player != nullptr) SetSlotEntryId(player, record.category, uint16_t(record.ownedIndex));
  ShowItemInfo(1);
}

void ShopListPanel::ItemShopPanelResume() {
  RefreshShopPanel();
  PanelEnterLive(this);
}

void ShopListPanel::InputUpdate() { ListInputStep(this); }

// The cursor words survive the rebuild, so the cursor keeps its place while another item may move
// under it. That is why the context and the target are refreshed afterwards.
void ShopListPanel::CycleSortMode() {
  RebuildShopList(NextSortMode(sortMode, sbd::kShopSortModes));
  if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
  TargetSelectedItem(1);
}

// Brings what depends on the entry under the cursor up to date: the target, the info view and, for
// a participant, the context of the category.
void ShopListPanel::TrackSelectedItem() {
  PulseScrollIndicators(this);
  TargetSelectedItem(1);
  ShowItemInfo(1);
  if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
}

void ShopListPanel::LeaveShopPanel() {
  if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
  SetKindTableWord(gScreenSetBController, ownDesc.kind, sbd::kSavedRowWord, 0);
  SetKindTableWord(gScreenSetBController, ownDesc.kind, sbd::kSavedOffsetWord, 0);
  handoverDesc.argD = 1;
  // The host builds this kind next. Leaving without a result does not stop the chain, since
  // HostPanelStep looks at the result just when no further panel was built.
  handoverDesc.kind = sbd::kShopBackKind;
  FinishWithoutResult();
}

// Without an item table the price is 0.
int32_t ShopListPanel::ItemPrice(int32_t category, int32_t itemId) const {
  SlotTable* table = ShopItemTable();
  return table != nullptr ? GetSlotItemField(table, 0, category, itemId, sbd::kPriceField) : 0;
}

const char* ShopListPanel::ItemNameText(int32_t category, int32_t itemId) const {
  const uint8_t* catalogue = CatalogueRecordAt(0, category, itemId);
  return catalogue != nullptr ? ShopTextOrEmpty(RecordNameTextId(catalogue)) : "";
}

// Lists the selected item's requirements, one text buffer each, and opens them as a notice.
// Nothing opens when the item has no slot record.
void ShopListPanel::OpenRequirementsDialog(uint32_t tag) {
  const int32_t id = ShopItemId(SelectedShopEntry());
  SlotTable* table = ShopItemTable();
  const SlotItemRecord* item = table != nullptr ? FindSlotItemRecord(table, 0, listKind, id) : nullptr;
  if (item == nullptr) return;
  // The whole block is cleared, so lines not written below are empty strings and not texts left
  // over from an earlier dialog.
  std::memset(textBuffers, 0, sizeof(textBuffers));
  int32_t line = 0;
  for (int32_t j = 0; j < sbd::kRequirements; ++j) {
    // Absent requirements do not use up a line: if requirement 0 is absent, requirement 1 goes
    // into buffer 0. The line number is not checked, so kRequirements must not exceed
    // kTextBuffers.
    if (ItemRequirementAbsent(j, listKind, id) != 0) continue;
    char* text = textBuffers[line];
    // Requirement 0 is worded through a position text; the others show the needed count beside the
    // progress made so far.
    if (j == 0) {
      FormatString(text, sbd::kTextBufferBytes, ShopTextOrEmpty(sbd::kRequirementLevelFormat),
                   ShopTextOrEmpty(PositionTextId(item->extraBytes[0])));
    } else {
      FormatCountMessage(this, text, sbd::kTextBufferBytes, item->extraBytes[j], RequirementProgress(j),
                         sbd::kRequirementLineText + j);
    }
    ++line;
  }
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kServiceSpecialPanel;
  request.textId = sbd::kRequirementsText;
  request.argTexts = textBufferList;
  SubmitPanelRequest(this, &request, tag);
}

void ShopListPanel::OpenShopQuestion(int32_t textId, uint32_t tag) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kServiceQuestion;
  request.textId = textId;
  request.choice = 1;
  // Questions take their arguments from the panel's text buffers, so the caller has to fill them
  // before the call. OpenShopNotice passes none.
  request.argTexts = textBufferList;
  SubmitPanelRequest(this, &request, tag);
}

void ShopListPanel::OpenShopNotice(int32_t textId, uint32_t tag) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = kServiceSpecialPanel;
  request.textId = textId;
  SubmitPanelRequest(this, &request, tag);
}

// Tries the item on without equipping it: it takes the current slot items, replaces the one of the
// record's category and evaluates the set. The result is 0 for fine, 1 or 2 for refused by ratio A
// or B, and 3 or 4 for a warning by A or B; AnswerEquipDialogs uses it as an index.
int32_t ShopListPanel::RunEquipCheck(const PendingShopRecord& record) const {
  SlotSelection values;
  for (int32_t& id : values.ids) id = -1;
  CollectStateSlotValues(&values);
  // A category outside 0..10 replaces nothing, so the check then judges the items as they are now.
  if (record.category >= 0 && record.category <= 10) values.ids[record.category] = record.itemId;
  SlotStatsRecord stats;
  ClearSlotStatsRecords(&stats);
  const int32_t player = CurrentPlayerIndex();
  const SlotEntryRecord slots = PlayerSlotEntries(GetPlayerRecord(player));
  if (SlotTable* table = ShopItemTable()) RunSlotEvaluation(table, &stats, &values, &slots, player);
  // A ratio that is not a number is never above a limit.
  const double a = SlotStatsRatioA(&stats), b = SlotStatsRatioB(&stats);
  // Both refusals are tested before either warning. If A is merely above the warning limit but B
  // is above the refusal limit, the answer is 2 and not 3.
  if (a > sbd::kEquipLimitRefuse) return 1;
  if (b > sbd::kEquipLimitRefuse) return 2;
  if (a > sbd::kEquipLimitWarn) return 3;
  if (b > sbd::kEquipLimitWarn) return 4;
  return 0;
}

// Returns the index of the new owned entry, or -1 with the money untouched.
int32_t ShopListPanel::BuyShopItem(int32_t category, int32_t itemId) {
  uint8_t* store = GetRecordStoreBase();
  const int32_t price = ItemPrice(category, itemId);
  const int32_t money = GetRecordStoreBalance();
  // The answer came later than the question: the money and the table are
  // what they are now. Short money or a full table buys nothing.
  if (store == nullptr || price > money) return -1;
  // The entry is added before the money is taken, so a failed add costs nothing.
  const int32_t index = AddIdEntry(store, uint16_t(category), uint16_t(itemId), 0, 0);
  if (index < 0) return -1;
  // The subtraction is done in 64 bits and then clamped, so it cannot overflow an int32_t on the
  // way. The balance was read before the entry was added.
  SetRecordStoreBalance(ClampMoney(int64_t(money) - price));
  FacadePlayCue(sbd::kTradeCue);
  return index;
}

// Hands the equipped purchases to the game state as one series. The last one has to be found
// first, because it may not be the newest: with record 0 equipped and record 1 declined, record 0
// carries the closing mark.
void ShopListPanel::ReportEquippedRecords() {
  int32_t last = -1;
  for (int32_t i = 0; i <= pendingTop && i < 2; ++i)
    if (pending[i].equip != 0) last = i;
  if (last < 0) return;
  StateFallbackScan();
  for (int32_t i = 0; i <= pendingTop && i < 2; ++i)
    if (pending[i].equip != 0)
      ApplyColumnRecord(0, pending[i].category, pending[i].itemId, i == last ? 1 : 0);
}

// ---- The dialogs both shops share ---------------------------------------------

int32_t ShopListPanel::ConfirmDialogTag(const ShopDialogTags& tags) {
  // Picks the dialog for a confirmed entry, or -1 for none. The order decides which obstacle is
  // named: requirements first, then money, then room in the table. Callers treat negative values
  // as "nothing to open", so the tags must stay positive as int32_t.
  const int32_t id = ShopItemId(SelectedShopEntry());
  // An empty list has no item to buy.
  if (entryCount == 0) return -1;
  if (TestItemFlag(listKind, id, sbd::kItemOffered) == 0) return int32_t(tags.requirements);
  // Confirming an offered item marks it as seen even if the money is short, so its name loses the
  // fresh tint at the next refresh.
  SetItemFlagBits(listKind, id, sbd::kItemSeen);
  if (ItemPrice(listKind, id) > GetRecordStoreBalance()) return int32_t(tags.moneyShort);
  // One entry is held back: if the table had 100 entries, 98 filled would still allow a purchase
  // (99 is below 100), while 99 filled would count as full.
  if (uint32_t(CountFilledEntryPairs(GetRecordStoreBase()) + 1) >= uint32_t(sbd::kIdEntries))
    return int32_t(tags.tableFull);
  return int32_t(tags.buy);
}

// Fills the four arguments of the buy question: name, number already owned, price and the money
// left afterwards. With 1000 in hand and a price of 300 the last one reads 700. The name is passed
// in because the paired shop puts a label there.
void ShopListPanel::FormatBuyTexts(const char* name, int32_t category, int32_t itemId) {
  const int32_t price = ItemPrice(category, itemId);
  FormatString(textBuffers[0], sbd::kTextBufferBytes, sbd::kDialogNameFormat, name);
  FormatString(textBuffers[1], sbd::kTextBufferBytes, sbd::kDialogNumberFormat,
               RecountEntryPairs(GetRecordStoreBase(), category, itemId));
  FormatInteger(textBuffers[2], sbd::kTextBufferBytes, price, 1, 0);
  FormatInteger(textBuffers[3], sbd::kTextBufferBytes, GetRecordStoreBalance() - price, 1, 0);
}

void ShopListPanel::FormatEquipTexts(int32_t category, int32_t itemId) {
  FormatString(textBuffers[0], sbd::kTextBufferBytes, sbd::kDialogNameFormat, ItemNameText(category, itemId));
  CopyPlayerName(textBuffers[1], sbd::kTextBufferBytes);
}

// Handles the answers around equipping for both shops. It returns 1 when it opened another dialog
// and the caller must wait, 0 when the matter is settled and applyPending is set, and -1 when the
// tag is not one of these. A "no" also settles it, with the record's equip word still 0.
int32_t ShopListPanel::AnswerEquipDialogs(uint32_t tag, bool yes, const ShopDialogTags& tags) {
  if (tag == tags.equip) {
    if (yes && pendingTop >= 0) {
      const int32_t check = RunEquipCheck(pending[pendingTop]);
      // Both arrays are indexed by the check's result; entry 0 is a filler, since result 0 opens
      // no dialog.
      const int32_t texts[5] = {0, sbd::kRefusedTextA, sbd::kRefusedTextB, sbd::kWarnTextA, sbd::kWarnTextB};
      const uint32_t answerTags[5] = {0, tags.refusedA, tags.refusedB, tags.warnA, tags.warnB};
      if (check == 1 || check == 2) {
        OpenShopNotice(texts[check], answerTags[check]);
        return 1;
      }
      if (check == 3 || check == 4) {
        OpenShopQuestion(texts[check], answerTags[check]);
        return 1;
      }
      pending[pendingTop].equip = 1;
    }
  } else if (tag == tags.warnA || tag == tags.warnB) {
    // Accepting a warning equips without running the check again.
    if (yes && pendingTop >= 0) pending[pendingTop].equip = 1;
  } else if (tag != tags.refusedA && tag != tags.refusedB) {
    // The two refusal tags pass this test: closing such a notice settles the purchase as bought
    // but not equipped.
    return -1;
  }
  applyPending = 1;
  return 0;
}

// ---- The item shop (panel ids 10..12) ----------------------------------------

namespace {

// The values are matched to the ShopDialogTags members by position, so a change in that struct's
// order must be repeated in both tables.
constexpr ShopDialogTags kItemShopTags = {
    sbd::kShopTagRequirements, sbd::kShopTagBuy,       sbd::kShopTagEquip,
    sbd::kShopTagRefusedA,     sbd::kShopTagRefusedB,  sbd::kShopTagWarnA,
    sbd::kShopTagWarnB,        sbd::kShopTagTableFull, sbd::kShopTagMoneyShort};
constexpr ShopDialogTags kPairedShopTags = {
    sbd::kPairedTagRequirements, sbd::kPairedTagBuy,       sbd::kPairedTagEquip,
    sbd::kPairedTagRefusedA,     sbd::kPairedTagRefusedB,  sbd::kPairedTagWarnA,
    sbd::kPairedTagWarnB,        sbd::kPairedTagTableFull, sbd::kPairedTagMoneyShort};

}  // namespace

void ItemShopPanel::ConfirmShopItem() {
  // The shared step returns a tag from the table passed in, so it can be compared with this shop's
  // own tags below.
  const int32_t tag = ConfirmDialogTag(kItemShopTags);
  if (tag < 0) return;
  OpenShopDialog(tag);
  if (tag == int32_t(sbd::kShopTagRequirements) || tag == int32_t(sbd::kShopTagBuy))
    GiveButtonFeedback(this, sbd::kShopAcceptBit, 0);
}

void ItemShopPanel::OpenShopDialog(int32_t mode) {
  const int32_t id = ShopItemId(SelectedShopEntry());
  // The refusal and warning dialogs have no case here, because AnswerEquipDialogs opens them
  // itself.
  switch (uint32_t(mode)) {
    case sbd::kShopTagRequirements:
      OpenRequirementsDialog(sbd::kShopTagRequirements);
      break;
    case sbd::kShopTagBuy:
      FormatBuyTexts(ItemNameText(listKind, id), listKind, id);
      OpenShopQuestion(sbd::kBuyText, sbd::kShopTagBuy);
      break;
    case sbd::kShopTagEquip:
      FormatEquipTexts(listKind, id);
      OpenShopQuestion(sbd::kBoughtEquipText, sbd::kShopTagEquip);
      break;
    case sbd::kShopTagTableFull:
      OpenShopNotice(sbd::kTableFullText, sbd::kShopTagTableFull);
      break;
    case sbd::kShopTagMoneyShort:
      OpenShopNotice(sbd::kMoneyShortText, sbd::kShopTagMoneyShort);
      break;
    default:
      break;
  }
}

// Takes a finished dialog's answer if there is one, applies a settled purchase, then refreshes the
// panel and gates the input. A call without an answer still does the last two steps.
void ItemShopPanel::HandleShopDialogResult() {
  RequestHub* hub = gRequestHub;
  if (hub != nullptr && hub->Done() != 0) {
    const uint32_t tag = pendingRequest;
    // Cleared before the answer is handled, because the cases below may open a new dialog with a
    // tag of its own; clearing later would wipe that tag.
    pendingRequest = sbd::kNoPendingRequest;
    const ItemPair e = SelectedShopEntry();
    // A cancelled dialog counts as "no": the hub's state flag must be set and the result word must
    // be exactly 1.
    const bool yes = hub->stateFlag != 0 && GetServiceResultWord(hub) == 1;
    switch (tag) {
      case sbd::kShopTagBuy:
        if (yes) {
          pendingTop = -1;
          // Both records are emptied before a new purchase, so an equip word from the previous one
          // cannot be applied again.
          pending[0] = pending[1] = PendingShopRecord{};
          const int32_t index = BuyShopItem(listKind, ShopItemId(e));
          if (index >= 0) {
            if (ScreenSetBController* ctl = gScreenSetBController) ctl->changedFlag = 1;
            pendingTop = 0;
            // The last word, equip, starts at 0 and is set after the equip question has been
            // answered with yes.
            pending[0] = PendingShopRecord{listKind, ShopItemId(e), index, 0};
            OpenShopDialog(int32_t(sbd::kShopTagEquip));
          } else {
            // BuyShopItem reports short money and a full table with the same -1, so the price is
            // compared once more to choose the notice.
            OpenShopDialog(ItemPrice(listKind, ShopItemId(e)) > GetRecordStoreBalance()
                               ? int32_t(sbd::kShopTagMoneyShort)
                               : int32_t(sbd::kShopTagTableFull));
          }
        }
        break;
      default:
        // A follow-up dialog is open now, so the refresh and the input gate are left for a later
        // call.
        if (AnswerEquipDialogs(tag, yes, kItemShopTags) > 0) return;
        break;
    }
  }
  if (applyPending == 1) {
    applyPending = 0;
    if (pendingTop >= 0 && pendingTop < 2) {
      // The owned entry goes into the player's slot first, and the game state is told about the
      // item afterwards.
      if (pending[pendingTop].equip != 0) EquipPendingItem(pending[pendingTop]);
      StateFallbackScan();
      for (int32_t i = 0; i <= pendingTop; ++i)
        if (pending[i].equip != 0) ApplyColumnRecord(0, pending[i].category, pending[i].itemId, 0);
    }
  }
  RefreshShopPanel();
  PanelInputGate(this);
}

// ---- The paired item shop (panel ids 3..9) ------------------------------------

void PairedItemShopPanel::ConfirmShopItem() {
  const int32_t tag = ConfirmDialogTag(kPairedShopTags);
  if (tag < 0) return;
  OpenShopDialog(tag);
  if (tag == int32_t(sbd::kPairedTagRequirements) || tag == int32_t(sbd::kPairedTagBuy))
    GiveButtonFeedback(this, sbd::kShopAcceptBit, 0);
}

void PairedItemShopPanel::OpenShopDialog(int32_t mode) {
  const int32_t k = listKind;
  // A paired offer uses this same id in the partner category, so the two halves of a pair share
  // one item id.
  const int32_t id = ShopItemId(SelectedShopEntry());
  const int32_t pk = PairedKind(k);
  switch (uint32_t(mode)) {
    case sbd::kPairedTagRequirements:
      OpenRequirementsDialog(sbd::kPairedTagRequirements);
      break;
    case sbd::kPairedTagBuy:
      FormatBuyTexts(ItemNameText(k, id), k, id);
      OpenShopQuestion(sbd::kBuyText, sbd::kPairedTagBuy);
      break;
    case sbd::kPairedTagOfferA:
    case sbd::kPairedTagOfferB: {
      const bool first = mode == int32_t(sbd::kPairedTagOfferA);
      // Offer A belongs to categories 4 and 5, offer B to 6 and 7; a mismatch opens nothing.
      if (first ? (k != 4 && k != 5) : (k != 6 && k != 7)) break;
      const int32_t label = (k == 4 || k == 6) ? sbd::kPairLabelForFour : sbd::kPairLabelForFive;
      // The label follows the category just bought, while price and owned count come from the
      // partner. In category 6 the label is kPairLabelForFour and the price is that of category 7.
      FormatBuyTexts(ShopTextOrEmpty(label), pk, id);
      OpenShopQuestion(first ? sbd::kPairOfferTextA : sbd::kPairOfferTextB, uint32_t(mode));
      break;
    }
    case sbd::kPairedTagEquip:
      FormatEquipTexts(k, id);
      OpenShopQuestion(sbd::kBoughtEquipText, sbd::kPairedTagEquip);
      break;
    case sbd::kPairedTagTableFull:
      OpenShopNotice(sbd::kTableFullText, sbd::kPairedTagTableFull);
      break;
    case sbd::kPairedTagMoneyShort:
      OpenShopNotice(sbd::kMoneyShortText, sbd::kPairedTagMoneyShort);
      break;
    default:
      break;
  }
}

// Leads through up to two purchases: buy, equip question, offer of the partner item, and its equip
// question. Record 0 holds the first item and record 1 the partner. Reporting to the game state
// waits until the offer is answered or turns out not to be possible.
void PairedItemShopPanel::HandleShopDialogResult() {
  RequestHub* hub = gRequestHub;
  // Opens the dialog after a refused purchase (the money or the table
  // changed under the question).
  auto refuse = [this](int32_t category, int32_t id) {
    OpenShopDialog(ItemPrice(category, id) > GetRecordStoreBalance() ? int32_t(sbd::kPairedTagMoneyShort)
                                                                     : int32_t(sbd::kPairedTagTableFull));
  };
  auto buy = [this, &refuse](int32_t category, int32_t id) {
    // There is room for two records, so the limit is tested before money is spent and not after.
    const int32_t index = pendingTop + 1 < 2 ? BuyShopItem(category, id) : -1;
    if (index < 0) {
      refuse(category, id);
      return false;
    }
    pendingTop += 1;
    pending[pendingTop] = PendingShopRecord{category, id, index, 0};
    OpenShopDialog(int32_t(sbd::kPairedTagEquip));
    return true;
  };
  if (hub != nullptr && hub->Done() != 0) {
    const uint32_t t = pendingRequest;
    pendingRequest = sbd::kNoPendingRequest;
    const int32_t id = ShopItemId(SelectedShopEntry());
    const bool yes = hub->stateFlag != 0 && GetServiceResultWord(hub) == 1;
    switch (t) {
      case sbd::kPairedTagBuy:
        if (yes) {
          pending[0] = pending[1] = PendingShopRecord{};
          // Just the first purchase resets the index. The offer cases below leave it alone, which
          // is how the partner ends up in record 1.
          pendingTop = -1;
          if (buy(listKind, id)) {
            if (ScreenSetBController* ctl = gScreenSetBController) ctl->changedFlag = 1;
          }
        }
        break;
      case sbd::kPairedTagOfferA:
      case sbd::kPairedTagOfferB: {
        const int32_t pk = t == sbd::kPairedTagOfferA ? (listKind == 4 ? 5 : 4) : (listKind == 6 ? 7 : 6);
        if (yes) {
          buy(pk, id);
        } else if (pendingTop + 1 < 2) {
          // A declined offer still takes record 1, with owned index -1 and equip 0. pendingTop
          // becomes 1, so the offer is not made again, and applyPending leads on to the report of
          // the first item.
          pendingTop += 1;
          pending[pendingTop] = PendingShopRecord{pk, id, -1, 0};
          applyPending = 1;
        }
        break;
      }
      default:
        if (AnswerEquipDialogs(t, yes, kPairedShopTags) > 0) return;
        break;
    }
  }
  if (applyPending == 1 && pendingTop >= 0) {
    applyPending = 0;
    const PendingShopRecord r = pending[pendingTop];
    // The first item is equipped before the partner is offered, so it stays equipped whatever the
    // answer to the offer is.
    if (r.equip != 0) EquipPendingItem(r);
    const int32_t pk = PairedKind(listKind);
    // True after the first purchase in a paired category. With record 1 in use, or without a
    // partner, the report follows directly.
    if (pendingTop <= 0 && pk >= 0) {
      const int32_t p2 = ItemPrice(pk, r.itemId);
      // The offer is made when the partner could be bought right now: enough money, a free entry
      // and the item offered. Otherwise it is skipped without a notice.
      if (GetRecordStoreBalance() >= p2 &&
          uint32_t(CountFilledEntryPairs(GetRecordStoreBase()) + 1) < uint32_t(sbd::kIdEntries) &&
          TestItemFlag(pk, r.itemId, sbd::kItemOffered) != 0) {
        // pk is not negative here, so listKind is one of 4..7 and comparing with 5 is enough to
        // tell the pairs apart.
        OpenShopDialog(listKind <= 5 ? int32_t(sbd::kPairedTagOfferA) : int32_t(sbd::kPairedTagOfferB));
        // Leaves before the report; applyPending is already 0, and the answer to the offer sets it
        // again on the way to the report.
        return;
      }
    }
    ReportEquippedRecords();
  }
  // Also drops a signal that came without any pending record, which the block above does not
  // accept.
  applyPending = 0;
  RefreshShopPanel();
  PanelInputGate(this);
}

// Entered in gSetBPanelMakers for the shop kinds; BuildPanel makes the right heap current before
// calling them.
ScreenSetBPanel* MakeItemShopPanel(const PanelDesc* desc) { return NewHeapObject<ItemShopPanel>(desc); }
ScreenSetBPanel* MakePairedItemShopPanel(const PanelDesc* desc) {
  return NewHeapObject<PairedItemShopPanel>(desc);
}
