/*
 * Shows one catalogue category as a scrolling list that can be sorted in several ways, with
 * pictures taken from the current column's slot records. The array orderPairs mirrors the
 * catalogue's display order, pair k holding the record key of position k, so whatever reorders one
 * has to bring the other into line; BuildCatalogueOrder does this in both directions. The
 * constructor loads the category, sorts it and then restores the cursor, and each step depends on
 * the one before. Cursor moves publish the current key to the detail view.
 */
#include "screens/set_b/panels/catalogue_list_panel.h"

#include <cstring>
#include <string>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/slots/slot_catalogue.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/system_task_poller.h"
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
#include "ui/draw2d/scene2d_records.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

ListState CatalogueListStateWords(int32_t count, int32_t row, int32_t first) {
  return ListState{1, 1, count, sbd::kListRows, row, first, sbd::kListUpperMargin, sbd::kListLowerMargin};
}

// The record key of display position k: the entry's first table value as a
// signed 16-bit value, 9999 for an id without a table row.
int32_t OrderRecordKey(const ScreenSetBCatalogue* cat, int32_t k) {
  const uint32_t id = CatalogueEntryId(cat, k);
  // Entries without a table row share this one key, so a key does not always identify a single
  // entry.
  if (CatalogueTableHasKey(cat, id) == 0) return sbd::kCatalogueListNoRecordKey;
  return int16_t(CatalogueTableValue(cat, id, 0));
}

}  // namespace

CatalogueListPanel::CatalogueListPanel(const PanelDesc* desc, const sbd::CatalogueListConfig& config)
    : CatalogueListBase(desc, 1), config(config) {
  for (CatalogueListRowState& r : rowFlags) r = CatalogueListRowState{};
  // Pairs past the loaded entries keep the key 0xFFFFFFFF, which reads as -1 once cast to a signed
  // value. In an empty category that is also what CurrentOrderPair returns.
  for (ItemPair& p : orderPairs) p = ItemPair{uint32_t(-1), -1};
  ownDesc.panelId = config.elementIndex;
  entryCount = 0;
  ScreenSetBController* ctl = gScreenSetBController;
  column = ctl != nullptr ? ctl->sharedRow[0] : 0;
  // Sets entryCount, which the sort, the kept place and the list state below all use.
  LoadCatalogueCategory();
  int32_t mode = ctl != nullptr ? ctl->sharedRow[config.sortWord] : kSortByName;
  // Sorting by order or grade needs the task data; without it a saved mode of either kind falls
  // back to name.
  if (tasksAvailable == 0 && (mode == kSortByOrder || mode == kSortByGrade)) mode = kSortByName;
  // Sorted before the cursor is restored, because the saved entry is searched for in the sorted
  // pairs.
  BuildCatalogueOrder(mode);
  const KeptListPlace kept = LoadKeptListPlace(ownDesc.kind, entryCount);
  SetListState(this, CatalogueListStateWords(entryCount, kept.row, kept.first));
  for (int32_t i = 0; i < sbd::kListEntries; ++i) {
    // The entry is found by key and mark, not by position, so it is found again even if the sort
    // order has changed. The first matching pair wins.
    if (int32_t(orderPairs[i].itemKey) != kept.item || orderPairs[i].itemIndex != kept.mark) continue;
    // Starts from row 0 and offset 0 and steps to the match, replacing the row and offset set
    // above. Without a match those stay in force.
    StepListCursorTo(this, CatalogueListStateWords(entryCount, 0, 0), i);
    break;
  }
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  // Comes after the cursor is placed; any earlier and the detail view would be given the wrong
  // entry.
  PublishCurrentEntry(1);
  ShowColumnHeader();
  namedParams.holdWord = 0;
  EnterHmclPanelState();
  TargetCurrentItem(this, 0);
  AddToSlotTable(this, config.columnPicture);
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::CatalogueListRowRecords r = sbd::CatalogueListRowRecordsOf(config.firstRowRecord, k);
    // A row without one of the pictures has nothing to release.
    for (const int32_t item : {r.recordPicture, r.gradePicture})
      if (item >= 0) AddToSlotTable(this, item);
  }
  namedParams.buttonMask |= sbd::kCatalogueListOptionBit;
  PanelBeginFadeIn(this);
}

CatalogueListPanel::~CatalogueListPanel() {
  SetSceneOverlayShown(1);
  ScreenSetBController* ctl = gScreenSetBController;
  const int32_t own = ownDesc.kind;
  // Read once and used twice: for saving the entry, and at the end for clearing the detail
  // selection.
  const bool has = IsCurrentItemListed(this) != 0;
  if (has) {
    // Without a listed entry the earlier saved key and mark are left as they were, while the
    // count, row and offset are still overwritten.
    SetKindTableWord(ctl, own, sbd::kSavedItemWord, int32_t(CurrentOrderPair().itemKey));
    SetKindTableWord(ctl, own, sbd::kSavedMarkWord, CurrentOrderPair().itemIndex);
  }
  SetKindTableWord(ctl, own, sbd::kSavedCountWord, entryCount);
  SetKindTableWord(ctl, own, sbd::kSavedRowWord, listState.cursorRow);
  SetKindTableWord(ctl, own, sbd::kSavedOffsetWord, listState.scrollOffset);
  // The constructor takes its starting mode from the same shared word, so the chosen sort outlives
  // the panel.
  SetSharedRowWord(config.sortWord, sortMode);
  EnterHmclIdleState();
  if (has) ParamHolderSelectQuiet(GetScreenSetBParamHolder(), 0);
}

int32_t CatalogueListPanel::CategoryOfKind(int32_t kind) const {
  const int32_t i = kind - config.firstKind;
  // The range tests stand before the table read so that i is used as an index only when it is
  // valid. If firstKind were 30, kind 32 would read categories[2]; a kind outside the range, or a
  // negative table value, gives otherCategory.
  if (kind < config.firstKind || kind > config.lastKind || config.categories[i] < 0)
    return config.otherCategory;
  return config.categories[i];
}

const ItemPair& CatalogueListPanel::CurrentOrderPair() const {
  const int32_t i = listState.Selected();
  // A selection outside the array falls back to pair 0, so the reference is valid but does not
  // prove that an entry is listed. Ask IsCurrentItemListed where that matters.
  return orderPairs[i >= 0 && i < sbd::kListEntries ? i : 0];
}

void CatalogueListPanel::LoadCatalogueCategory() {
  const int32_t list[1] = {CategoryOfKind(ownDesc.kind)};
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  CatalogueOrderByCategories(cat, list, 1);
  entryCount = cat != nullptr ? cat->displayOrderCount : 0;
}

void CatalogueListPanel::FillOrderPairs(ItemPair* pairs, int32_t bytes) {
  if (pairs == nullptr || bytes <= 0 || entryCount == 0) return;
  // The size is given in bytes and only whole pairs count: with 8-byte pairs, 20 bytes hold 2.
  // Pairs after the last one written keep their old contents.
  const int32_t n =
      entryCount < bytes / int32_t(sizeof(ItemPair)) ? entryCount : bytes / int32_t(sizeof(ItemPair));
  for (int32_t k = 0; k < n; ++k) pairs[k] = ItemPair{uint32_t(OrderRecordKey(gScreenSetBCatalogue, k)), -1};
}

void CatalogueListPanel::RefreshOrderPairs() {
  const int32_t n = entryCount < sbd::kListEntries ? entryCount : sbd::kListEntries;
  // Rewrites the keys alone; the itemIndex of each pair stays as FillOrderPairs set it.
  for (int32_t k = 0; k < n; ++k) orderPairs[k].itemKey = uint32_t(OrderRecordKey(gScreenSetBCatalogue, k));
}

void CatalogueListPanel::BuildCatalogueOrder(int32_t mode) {
  sortMode = mode;
  // The pairs are filled from the current display order first, since the order and grade sorts
  // work on the pairs themselves.
  FillOrderPairs(orderPairs, int32_t(sizeof(orderPairs)));
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  // The unsigned comparison also turns away negative modes, as -1 becomes 4294967295. The list
  // then keeps its present order, though sortMode already holds the new value.
  if (uint32_t(mode) > uint32_t(kSortByGrade)) return;
  if (mode == kSortByName) {
    // For name and value the catalogue does the sorting, and the keys are read back so that the
    // pairs follow it.
    CatalogueSortByName(cat);
    RefreshOrderPairs();
  } else if (mode == kSortByValue) {
    CatalogueSortByValue(cat);
    RefreshOrderPairs();
  } else if (tasksAvailable != 0) {
    const int32_t n = entryCount < sbd::kListEntries ? entryCount : sbd::kListEntries;
    // For order and grade the direction is reversed: the pairs are sorted here and their keys then
    // put the catalogue into the same order.
    SortPairs(nullptr, orderPairs, n, mode == kSortByOrder ? &CompareByOrderByte : &CompareByGrade);
    int16_t keys[sbd::kListEntries] = {};
    // Nothing is lost in the narrowing, because the keys came from signed 16-bit values or are
    // 9999: -5 is held as 0xFFFFFFFB and comes back as -5.
    for (int32_t k = 0; k < n; ++k) keys[k] = int16_t(orderPairs[k].itemKey);
    CatalogueOrderByKeys(cat, keys, n);
  }
}

void CatalogueListPanel::ShowColumnHeader() {
  Object2D* d = displayObject;
  panel_elements::SetGroupHidden(d, config.headerLayer, 0);
  panel_elements::SetGroupHidden(d, sbd::kCatalogueListSharedLayer, 0);
  panel_elements::SetImage(d, config.columnPicture,
                           ControllerPictureForContext(gScreenSetBController, column));
  const int32_t t = GetListSlotNameText(column);
  for (const int32_t record : config.columnNames) panel_elements::SetTextId(d, record, t);
  LayoutFilled();
}

void CatalogueListPanel::PublishCurrentEntry(int32_t show) {
  // With no listed entry nothing is sent, not even the clearing for show 0, so the holder keeps
  // its earlier selection.
  if (IsCurrentItemListed(this) == 0) return;
  if (show == 0) {
    ParamHolderSelectQuiet(GetScreenSetBParamHolder(), 0);
    return;
  }
  // The detail view's record: the column and the current entry's key.
  PanelIdRecord record;
  PanelIdRecordCtor(&record);
  record.slot = column;
  record.valueAfter = int32_t(CurrentOrderPair().itemKey);
  SelectViewWithRecord(GetScreenSetBParamHolder(), sbd::kCatalogueListView, &record);
}

void CatalogueListPanel::LiveStep() {
  // Goes before the logging, which reads the display records this call has just filled.
  UpdateCatalogueList();
  LogShownList();
  if (messageMode >= kProfileMessage && messageMode <= kNotListedMessage) {
    DispatchMessageMode(this);
    return;
  }
  PanelInputGate(this);
}

void CatalogueListPanel::InputUpdate() { ListInputStep(this); }

void CatalogueListPanel::LogShownList() {
  const int32_t shown[3] = {sortMode, listState.scrollOffset, listState.cursorRow};
  // Logs when the sort mode, scroll offset or cursor row changes, not on each frame.
  if (std::memcmp(shown, lastLogged, sizeof(shown)) == 0) return;
  std::memcpy(lastLogged, shown, sizeof(shown));
  // Read back from the display records: what the screen shows.
  Object2D* d = displayObject;
  // A missing element or null content becomes an empty text, since building a std::string from a
  // null pointer is undefined.
  const auto text = [d](int32_t n) {
    const Scene2DElement* e = panel_elements::Element(d, n);
    return std::string(e != nullptr && e->content != nullptr ? e->content : "");
  };
  const auto number = [d](int32_t n) {
    const Scene2DElement* e = panel_elements::Element(d, n);
    return e != nullptr ? e->numberValue : 0;
  };
  std::string rows;
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::CatalogueListRowRecords r = sbd::CatalogueListRowRecordsOf(config.firstRowRecord, k);
    const Scene2DElement* name = panel_elements::Element(d, r.name);
    // A hidden name marks a row without an entry, because the refresh hides all rows and shows the
    // filled ones again.
    if (name == nullptr || name->hidden != 0) continue;
    const Scene2DElement* highlight = panel_elements::Element(d, r.highlight);
    const Scene2DElement* value = panel_elements::Element(d, r.value);
    rows += rows.empty() ? "" : ", ";
    // The mark stands for a visible highlight: two rows could read "Alpha 5, >Beta 7", with the
    // cursor on the second.
    if (highlight != nullptr && highlight->hidden == 0) rows += ">";
    rows += text(r.name);
    if (value != nullptr && value->hidden == 0) rows += " " + text(r.value);
  }
  EngineLog().debug(LOGLINE_SET_B_CATALOGUE_LIST_ROW({}, {}, {}, {}) "{}{}", CategoryOfKind(ownDesc.kind),
                    text(config.captionRecord), number(config.positionRecord), number(config.totalRecord),
                    rows, ScriptFrameNote());
}

void CatalogueListPanel::UpdateCatalogueList() {
  RefreshCatalogueRows();
  // The range test protects the caption table, because sortMode can hold a value that
  // BuildCatalogueOrder stored but did not sort by.
  if (sortMode >= 0 && sortMode < sbd::kCatalogueListSortModes)
    panel_elements::SetTextId(displayObject, config.captionRecord, sbd::kCatalogueListCaptions[sortMode]);
  SetSceneOverlayShown(ShowNotListedNotice(this, config.low != 0) != 0 ? 1 : 0);
}

void CatalogueListPanel::RefreshCatalogueRows() {
  Object2D* d = displayObject;
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  float normalTint[3];
  panel_elements::RecordColour(sbd::kNormalTintRecord, scd::kTintScale, normalTint);
  const float pulse = RegistryRowPulse(this);
  ShowRegistryListCursor(this, rowFlags, config.totalRecord, entryCount, config.positionRecord);
  // Hiding everything first also covers the pictures: the loop below can leave a row early, and
  // its pictures then stay hidden.
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::CatalogueListRowRecords r = sbd::CatalogueListRowRecordsOf(config.firstRowRecord, k);
    for (const int32_t n :
         {r.frame, r.highlight, r.recordPicture, r.name, r.value, r.gradePicture, r.spare, r.marker})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
  const uint32_t n = uint32_t(entryCount) < uint32_t(sbd::kListRows) ? uint32_t(entryCount) : sbd::kListRows;
  SlotCatalogue* slots = GetStateGlobalA();
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t e = listState.scrollOffset + int32_t(i);
    const sbd::CatalogueListRowRecords r = sbd::CatalogueListRowRecordsOf(config.firstRowRecord, int32_t(i));
    const uint32_t id = CatalogueEntryId(cat, e);
    const int32_t flag = CatalogueEntryQueryB(cat, e) != 0 ? 1 : 0;
    ShowRegistryRow(d, cat, e, flag, CatalogueEntryName(cat, e),
                    {r.value, r.marker, r.frame, r.highlight, r.name}, rowFlags[i].selected, normalTint,
                    pulse);
    // From here on only the pictures are at stake. A missing table row, slot record or slot item
    // skips them, while the name and value already shown remain.
    if (CatalogueTableHasKey(cat, id) == 0) continue;
    // The same signed reading as in OrderRecordKey, so the picture belongs to the record whose key
    // the pair holds.
    const int32_t rec = int16_t(CatalogueTableValue(cat, id, 0));
    if (FindRecord12At(slots, 0, column, rec) == nullptr) continue;
    const SlotItemRecord* s = SlotItemOf(column, rec);
    if (s == nullptr) continue;
    panel_elements::SetHidden(d, r.recordPicture, 0);
    panel_elements::SetImage(d, r.recordPicture,
                             ControllerPictureForItem(gScreenSetBController, column, rec));
    panel_elements::SetTint(d, r.recordPicture, normalTint[0], normalTint[1], normalTint[2]);
    panel_elements::SetHidden(d, r.gradePicture, 0);
    panel_elements::SetImage(d, r.gradePicture, ControllerPictureExtra(gScreenSetBController, s->gradeIndex));
    panel_elements::SetTint(d, r.gradePicture, normalTint[0], normalTint[1], normalTint[2]);
  }
}

int32_t CatalogueListPanel::CanAcceptCatalogueEntry() {
  return FlowHostIdle() != 0 && IsCurrentItemListed(this) != 0 ? 1 : 0;
}

void CatalogueListPanel::NextSortMode() {
  int32_t mode = sortMode + 1;
  // Grade is the last mode and wraps round to order.
  if (mode > kSortByGrade) mode = kSortByOrder;
  // Without the task data, stepping onto order or grade lands on name, so the cycle passes over
  // both.
  if (tasksAvailable == 0 && (mode == kSortByOrder || mode == kSortByGrade)) mode = kSortByName;
  BuildCatalogueOrder(mode);
  // The cursor keeps its place while the entries move beneath it, so the context is refreshed as
  // after a cursor move.
  if (IsParticipantId(0) != 0) RefreshContext(0, column);
  SelectionChanged(1);
}

void CatalogueListPanel::AfterCursorMove() {
  PulseScrollIndicators(this);
  SelectionChanged(1);
  PublishCurrentEntry(1);
  if (IsParticipantId(0) != 0) RefreshContext(0, column);
}

void CatalogueListPanel::SyncCatalogueDetail() {
  const int32_t key = int32_t(CurrentOrderPair().itemKey);
  // Nothing is done when the column already holds this key; otherwise the record is prepared first
  // and then given the new key.
  if (ColumnRecordKey(column) == key) return;
  PrepareColumnRecord(0);
  ApplyColumnRecord(0, column, key, 1);
}

void CatalogueListPanel::BackOutOfCatalogue() {
  if (IsParticipantId(0) != 0) {
    // Backing out removes the participant in the low list but refreshes its context in the other
    // one. The return to the menu follows in both cases, even with no participant.
    if (config.low != 0) {
      RemoveParticipant(0, 1);
    } else {
      RefreshContext(0, column);
    }
  }
  ReturnToMenuPanel(this);
}

// Both factories build the same class; the configuration alone decides the kinds, the display
// records, the sort word and the low-list behaviour.
ScreenSetBPanel* MakeCatalogueListPanelLow(const PanelDesc* desc) {
  return NewHeapObject<CatalogueListPanel>(desc, sbd::kCatalogueListLow);
}
ScreenSetBPanel* MakeCatalogueListPanelHigh(const PanelDesc* desc) {
  return NewHeapObject<CatalogueListPanel>(desc, sbd::kCatalogueListHigh);
}
