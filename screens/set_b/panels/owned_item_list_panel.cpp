/*
 * Lists the owned items of one category, sorted, for two panels that differ in what confirming
 * does: one picks the item, the other sells it. RebuildOwnedList is the central step: opening,
 * changing the order and completing a sale all go through it, and the selection's target is set
 * again afterwards. Selling spans several frames. OpenSellDialog records the sale and submits a
 * tagged question, and HandleSellDialogResult later takes the answer and checks the record against
 * the store before changing anything.
 */
#include "screens/set_b/panels/owned_item_list_panel.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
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

// Fills unused places. OwnedItemId turns its key back into -1, which the target, pick and sell
// methods take as nothing selected.
constexpr ItemPair kEmptyOwnedEntry{uint32_t(-1), -1};

// The five list orders by mode; ties by item id in each.
ItemComparison OwnedListOrder(int32_t mode) {
  switch (mode) {
    case 1:
      return &CompareShopEntriesByName;
    case 2:
      return &CompareOwnedEntriesByValue;
    case 3:
      return &CompareShopEntriesByGrade;
    case 4:
      return &CompareOwnedEntriesByCopies;
    default:
      return &CompareShopEntriesByBadge;
  }
}

int32_t OwnedItemId(const ItemPair& e) { return int32_t(e.itemKey); }

// Gives an empty string for a missing text, so the formatting in OpenSellDialog never receives a
// null pointer.
const char* NameTextOrEmpty(int32_t textId) {
  const char* text = LookupText(textId);
  return text != nullptr ? text : "";
}

}  // namespace

int32_t CoreCanAcceptInput(ScreenSetBPanel*) { return IsGameStateEntrySet() != 0 ? 1 : 0; }

OwnedItemListPanel::OwnedItemListPanel(const PanelDesc* desc, const sbd::OwnedListConfig& config)
    : ScreenSetBPanel(desc), config(config) {
  for (OwnedRowState& s : rowStates) s = OwnedRowState{};
  listKind = 11;
  // Only a starting value: RebuildOwnedList below replaces it with the order read from the shared
  // row.
  sortMode = 5;
  for (ItemPair& e : entries) e = kEmptyOwnedEntry;
  entryCount = 0;
  saleRecord = SaleRecord{};
  namedParams.buttonMask |= config.buttonBits;
  ownDesc.panelId = config.elementIndex;
  ScreenSetBController* ctl = gScreenSetBController;
  // Must be set before the list is rebuilt, because it selects the category to collect.
  listKind = ctl != nullptr ? ctl->sharedRow[0] : 0;
  RebuildOwnedList(ctl != nullptr ? ctl->sharedRow[config.sortWord] : 0);

  // Needs the finished, sorted list, so it follows the rebuild. The target set further down then
  // belongs to the restored cursor.
  RestoreItemListPlace(this, entries, entryCount);
  SetFloatParamKey(&paramKeys, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  InitOwnedListHeader();
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  TargetSelectedOwnedItem(0);
  AddItemListPictures(this, config.headerPicture, config.firstRowRecord);
  PanelBeginFadeIn(this);
}

// Place and sort order are written where the constructor reads them, so the next panel with the
// same configuration opens the same way.
OwnedItemListPanel::~OwnedItemListPanel() {
  SaveItemListPlace(this, SelectedOwnedEntry(), entryCount);
  SetSharedRowWord(config.sortWord, sortMode);
  EnterHmclIdleState();
  ParamHolderSelectQuiet(GetScreenSetBParamHolder(), 0);
}

ItemPair OwnedItemListPanel::SelectedOwnedEntry() const { return entries[SelectedListEntryIndex(listState)]; }

void OwnedItemListPanel::RebuildOwnedList(int32_t mode) {
  // An order outside the table becomes 0. With five orders a stored 7 gives 0 and a stored 4 is
  // kept.
  sortMode = mode >= 0 && mode < sbd::kOwnedSortModes ? mode : 0;
  const int32_t count = CollectColumnIdEntries(this, entries, sbd::kListEntryBytes, listKind, 1);
  entryCount = count;
  SortPairs(nullptr, entries, count, OwnedListOrder(sortMode));
  // Works on a copy in which only the item count changes, so the cursor and the scroll offset go
  // back to SetListState as they were.
  ListState words = listState;
  words.itemCount = entryCount;
  SetListState(this, words);
  // After collecting and sorting, the same cursor place can hold another item, so the info view is
  // filled again.
  ShowOwnedItemInfo(1);
}

void OwnedItemListPanel::InitOwnedListHeader() {
  ShowItemListHeader(displayObject, config.headerLayers, config.headerPicture, config.titleRecords, listKind);
  RefreshOwnedListPanel();
}

void OwnedItemListPanel::RefreshOwnedListPanel() {
  RefreshOwnedItemRows();
  if (sortMode >= 0 && sortMode < sbd::kOwnedSortModes)
    panel_elements::SetTextId(displayObject, config.labelRecord, sbd::kOwnedSortLabels[sortMode]);
}

void OwnedItemListPanel::RefreshOwnedItemRows() {
  Object2D* d = displayObject;
  uint8_t* store = GetRecordStoreBase();
  float normal[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normal);
  const float pulse = float(GetFloatParamKeyInt(&paramKeys, 0));
  // The highlight follows the row on screen, not the entry index, because cursorRow counts from
  // the top visible row.
  for (int32_t k = 0; k < sbd::kListRows; ++k) rowStates[k].highlighted = listState.cursorRow == k ? 1 : 0;
  ListRowTexts* texts = ListRowTextsFor(config.firstRowRecord);
  ShowListHeaderNumber(d, config.countRecord, texts->count, entryCount);
  // The position is shown counting from 1, with 0 kept for an empty list: the first of 8 entries
  // shows 1, no entries show 0.
  ShowListHeaderNumber(d, config.positionRecord, texts->position,
                       entryCount == 0 ? 0 : listState.Selected() + 1);
  // Hidden before the loop, so any row the loop skips stays hidden and does not keep its previous
  // item.
  HideListRows(d, config.firstRowRecord);
  const uint32_t n = uint32_t(entryCount) < uint32_t(sbd::kListRows) ? uint32_t(entryCount) : sbd::kListRows;
  for (uint32_t k = 0; k < n; ++k) {
    const int32_t index = listState.scrollOffset + int32_t(k);
    if (index < 0 || index >= sbd::kListEntries) continue;
    const ItemPair& e = entries[index];
    const uint8_t* catalogue = CatalogueRecord(0, OwnedItemId(e));
    if (catalogue == nullptr) continue;
    const SlotItemRecord* item = SlotTableRecordOf(0, OwnedItemId(e));
    // Both records are needed, the catalogue one for the name and this one for the grade picture.
    // Without either the row stays blank and the later rows keep their places.
    if (item == nullptr) continue;
    const int32_t value = GetIdEntryValue(store, e.itemIndex, OwnedItemId(e));
    ShowItemListRow(d, sbd::ListRowRecords(config.firstRowRecord, int32_t(k)), rowStates[k].highlighted,
                    pulse, ControllerPictureForItem(gScreenSetBController, listKind, OwnedItemId(e)),
                    RecordNameTextId(catalogue), value, texts->values[k],
                    ControllerPictureExtra(gScreenSetBController, item->gradeIndex),
                    {normal, normal, normal, normal});
  }
}

void OwnedItemListPanel::TargetSelectedOwnedItem(int32_t flag) {
  const ItemPair e = SelectedOwnedEntry();
  // With nothing selected there is no id to look up, so the target is only stepped.
  if (OwnedItemId(e) == -1) {
    HmclTargetStep(flag);
    return;
  }
  // A listed item always has its record (the collector leaves out items
  // without one); no record gives no target.
  const uint8_t* catalogue = CatalogueRecord(0, OwnedItemId(e));
  SetHmclTargetById(catalogue != nullptr ? RecordTargetId(catalogue) : -1, flag);
}

// Passing 0 deselects the view. Otherwise it receives two store indexes: the one SelectedIdIndex
// gives for the category and the one of the entry under the cursor.
void OwnedItemListPanel::ShowOwnedItemInfo(int32_t show) {
  ScreenSetBParamHolder* v = GetScreenSetBParamHolder();
  if (show == 0) {
    ParamHolderSelect(v, 0, 0);
    return;
  }
  // The view's record: the category, the held and the selected entry.
  PanelIdRecord record;
  PanelIdRecordCtor(&record);
  record.slot = listKind;
  record.itemBefore = SelectedIdIndex(listKind);
  record.itemAfter = SelectedOwnedEntry().itemIndex;
  SelectViewWithRecord(v, sbd::kOwnedItemView, &record);
}

void OwnedItemListPanel::RefreshThenCoreStep() {
  RefreshOwnedListPanel();
  ContentReady();
}

void OwnedItemListPanel::OwnedListPanelResume() {
  RefreshOwnedListPanel();
  PanelEnterLive(this);
}

void OwnedItemListPanel::InputUpdate() { ListInputStep(this); }

void OwnedItemListPanel::HandleSellDialogResult() {
  RequestHub* hub = gRequestHub;
  if (hub != nullptr && hub->Done() != 0) {
    // The tag is taken and cleared before it is examined, so one answer is handled once and cannot
    // trigger a second sale on a later frame.
    const uint32_t tag = pendingRequest;
    pendingRequest = sbd::kNoPendingRequest;
    // The request being done is not enough; stateFlag must be set and the result word must be 1.
    // Any other outcome clears the pending request and sells nothing.
    const bool accepted = hub->stateFlag != 0 && GetServiceResultWord(hub) == 1;
    if (tag == sbd::kSellDialogTag && accepted && config.sells != 0) {
      uint8_t* store = GetRecordStoreBase();
      // The sale is made on what the store holds now, not on the answer
      // prepared when the question opened: an entry changed meanwhile is
      // not sold.
      const uint8_t* entry = IdTableEntry(saleRecord.ownedIndex);
      // A store entry begins with two big-endian 16-bit numbers, the category and then the item
      // id. The bytes 00 0B 01 02 read as category 11, item 258.
      const bool same = entry != nullptr && int32_t(LoadBE16(entry)) == saleRecord.category &&
                        int32_t(LoadBE16(entry + 2)) == saleRecord.itemId;
      if (same) {
        // The value is read again while the entry still exists; after RemoveIdEntry the index
        // would no longer stand for this item.
        const int32_t value = GetIdEntryValue(store, saleRecord.ownedIndex, saleRecord.itemId);
        if (ScreenSetBController* ctl = gScreenSetBController) ctl->changedFlag = 1;
        // The sum is made in 64 bits and clamped afterwards. 2,000,000,000 plus 500,000,000 would
        // not fit in 32 bits.
        SetRecordStoreBalance(ClampMoney(int64_t(GetRecordStoreBalance()) + value));
        RemoveIdEntry(store, saleRecord.ownedIndex);
        // The listed entries carry store indexes, so they are collected again once an entry has
        // been removed. The current order is kept.
        RebuildOwnedList(sortMode);
        TargetSelectedOwnedItem(1);
        if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
        FacadePlayCue(sbd::kTradeCue);
      }
    }
  }
  // Reached on every call, with or without an answer, so the list keeps drawing and the input gate
  // keeps running.
  RefreshOwnedListPanel();
  PanelInputGate(this);
}

// The rebuild already refreshes the info view; the target is set last because the cursor may now
// be on another item.
void OwnedItemListPanel::CycleOwnedSortMode() {
  RebuildOwnedList(NextSortMode(sortMode, sbd::kOwnedSortModes));
  if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
  TargetSelectedOwnedItem(1);
}

void OwnedItemListPanel::Back() {
  if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
  handoverDesc.kind = sbd::kOwnedListBackKind;
  handoverDesc.argD = 1;
  FinishWithoutResult();
}

int32_t ItemPickPanel::CanPickOwnedItem() {
  if (entryCount == 0) return 0;
  return IsGameStateEntrySet() != 0 ? 1 : 0;
}

void ItemPickPanel::PickSelectedOwnedItem() {
  const ItemPair e = SelectedOwnedEntry();
  // An empty list has nothing to pick.
  if (OwnedItemId(e) == -1) return;
  // The item already held in this column is left alone, so picking it again does not rewrite the
  // record.
  if (ColumnRecordKey(listKind) == OwnedItemId(e)) return;
  PrepareColumnRecord(0);
  ApplyColumnRecord(0, listKind, OwnedItemId(e), 1);
}

int32_t ItemSellPanel::CanConfirmOwnedItem() {
  if (entryCount == 0) return 0;
  return CoreCanAcceptInput(this);
}

// The scroll indicators, the target and the info view all follow the cursor, so they are updated
// together after each move.
void ItemSellPanel::TrackSelectedOwnedItem() {
  PulseScrollIndicators(this);
  TargetSelectedOwnedItem(1);
  ShowOwnedItemInfo(1);
  if (IsParticipantId(0) != 0) RefreshContext(0, listKind);
}

void ItemSellPanel::OpenSellDialog(int32_t prepareOnly) {
  uint8_t* store = GetRecordStoreBase();
  const ItemPair e = SelectedOwnedEntry();
  // The sale needs a listed entry with its catalogue record: an empty list
  // or a missing record opens nothing.
  const uint8_t* catalogue = CatalogueRecordAt(0, listKind, OwnedItemId(e));
  // Leaves before saleRecord is touched, so an earlier record is not half overwritten.
  if (OwnedItemId(e) == -1 || catalogue == nullptr) return;
  saleRecord = SaleRecord{};
  saleRecord.category = listKind;
  saleRecord.itemId = OwnedItemId(e);
  saleRecord.ownedIndex = e.itemIndex;
  saleRecord.saleValue = GetIdEntryValue(store, e.itemIndex, OwnedItemId(e));
  // Used for the dialog text only. With a balance of 900 and a value of 250 it shows 1150, while
  // the sale itself computes the balance afresh.
  saleRecord.moneyAfter = ClampMoney(int64_t(GetRecordStoreBalance()) + saleRecord.saleValue);
  ServiceRequest request;
  InitServiceRequest(&request);
  // In this mode the sale record is filled in but no question is submitted, so no answer will
  // follow.
  if (prepareOnly != 0) return;
  request.kind = kServiceQuestion;
  request.textId = sbd::kSellQuestionText;
  request.choice = 1;
  // The four arguments are written to member buffers, not locals, so they last beyond this call
  // while the question is open. In order they are the name, the number of copies, the sale value
  // and the balance afterwards.
  request.argTexts = textBufferList;
  FormatString(textBuffers[0], sbd::kTextBufferBytes, sbd::kDialogNameFormat,
               NameTextOrEmpty(RecordNameTextId(catalogue)));
  FormatString(textBuffers[1], sbd::kTextBufferBytes, sbd::kDialogNumberFormat,
               RecountEntryPairs(store, listKind, OwnedItemId(e)));
  FormatInteger(textBuffers[2], sbd::kTextBufferBytes, saleRecord.saleValue, 1, 0);
  FormatInteger(textBuffers[3], sbd::kTextBufferBytes, saleRecord.moneyAfter, 1, 0);
  // The answer arrives in a later frame, and HandleSellDialogResult sells only if the pending
  // request carries this tag.
  SubmitPanelRequest(this, &request, sbd::kSellDialogTag);
}

ScreenSetBPanel* MakeItemSellPanel(const PanelDesc* desc) { return NewHeapObject<ItemSellPanel>(desc); }
ScreenSetBPanel* MakeItemPickPanel(const PanelDesc* desc) { return NewHeapObject<ItemPickPanel>(desc); }
