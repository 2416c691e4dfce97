/*
 * Draws the visible rows and headers of the item lists and keeps a list's place across panels. Row
 * drawing goes through row-record tables, where a negative record number can stand for a part the
 * table lacks. The place travels through the controller's kind table: SaveItemListPlace writes it,
 * and RestoreItemListPlace reads it through LoadKeptListPlace, then looks for the kept entry
 * itself in case it has moved.
 */
#include "screens/set_b/panels/list_rows.h"

#include <map>

#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/list_state.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/shared_routines.h"

namespace sbd = set_b_data;

ListRowTexts* ListRowTextsFor(int32_t firstRowRecord) {
  // One set per row table for the life of the program (the tables are the
  // game data's few, fixed ones).
  static std::map<int32_t, ListRowTexts>* texts = new std::map<int32_t, ListRowTexts>();
  // Indexing creates a zeroed set the first time a table is asked for. Map nodes do not move when
  // others are added, so pointers given out earlier stay valid.
  return &(*texts)[firstRowRecord];
}

void HideListRows(Object2D* d, int32_t firstRowRecord) {
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::ShopRowRecords r = sbd::ListRowRecords(firstRowRecord, k);
    for (const int32_t n : {r.normal, r.highlight, r.picture, r.name, r.value, r.badge, r.extraA, r.extraB})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
}

void ShowListHeaderNumber(Object2D* d, int32_t record, char* buffer, int32_t value) {
  FormatString(buffer, sbd::kHeaderTextBytes, sbd::kHeaderNumberFormat, value);
  panel_elements::SetText(d, record, buffer);
}

// Exactly one look is visible at a time, as the two hidden flags are opposites; the highlight's
// tint is set even while it is hidden.
void ShowListRowLooks(Object2D* d, const sbd::ShopRowRecords& row, int32_t highlighted, float pulse) {
  if (row.normal >= 0) panel_elements::SetHidden(d, row.normal, uint32_t(highlighted));
  if (row.highlight >= 0) panel_elements::SetHidden(d, row.highlight, highlighted == 0 ? 1 : 0);
  const float grey = pulse * screen_set_common_data::kTintScale;
  panel_elements::SetTint(d, row.highlight, grey, grey, grey);
}

int32_t SelectedListEntryIndex(const ListState& list) {
  const int32_t i = list.Selected();
  return i >= 0 && i < sbd::kListEntries ? i : 0;
}

// Takes 64 bits so that callers can add or subtract before clamping without overflow: 100 - 250
// arrives as -150 and gives 0.
int32_t ClampMoney(int64_t money) {
  if (money < 0) return 0;
  if (money > sbd::kMoneyLimit) return sbd::kMoneyLimit;
  return int32_t(money);
}

// Wraps by a single step in either direction. With 3 modes, 2 becomes 3 and then 0, while -2
// becomes -1 and then 2; a mode further outside the range is not brought back in.
int32_t NextSortMode(int32_t mode, int32_t modes) {
  int32_t m = mode + 1;
  if (m < 0) {
    m += modes;
  } else if (m >= modes) {
    m -= modes;
  }
  return m;
}

ListState ItemListWords(int32_t count, int32_t row, int32_t first) {
  return ListState{1, 1, count, sbd::kListRows, row, first, sbd::kListUpperMargin, sbd::kListLowerMargin};
}

namespace {

// Shows the record as well as colouring it, which undoes an earlier HideListRows for that part of
// the row.
void ShowTinted(Object2D* d, int32_t record, const float* tint) {
  panel_elements::SetHidden(d, record, 0);
  panel_elements::SetTint(d, record, tint[0], tint[1], tint[2]);
}

}  // namespace

void ShowItemListRow(Object2D* d, const sbd::ShopRowRecords& r, int32_t highlighted, float pulse,
                     SpriteView* picture, int32_t nameTextId, int32_t value, char (&valueText)[32],
                     SpriteView* badge, const ItemRowTints& tints) {
  ShowListRowLooks(d, r, highlighted, pulse);
  panel_elements::SetImage(d, r.picture, picture);
  ShowTinted(d, r.picture, tints.picture);
  panel_elements::SetTextId(d, r.name, nameTextId);
  ShowTinted(d, r.name, tints.name);
  FormatInteger(valueText, sizeof(valueText), value, 1, 0);
  panel_elements::SetText(d, r.value, valueText);
  ShowTinted(d, r.value, tints.value);
  panel_elements::SetImage(d, r.badge, badge);
  ShowTinted(d, r.badge, tints.badge);
}

void ShowItemListHeader(Object2D* d, const int32_t (&layers)[2], int32_t picture, const int32_t (&titles)[2],
                        int32_t listKind) {
  for (const int32_t layer : layers) panel_elements::SetGroupHidden(d, layer, 0);
  panel_elements::SetImage(d, picture, ControllerPictureForContext(gScreenSetBController, listKind));
  const int32_t t = GetListSlotNameText(listKind);
  for (const int32_t record : titles) panel_elements::SetTextId(d, record, t);
}

// Walks the same row table as the drawing, so the records registered here are those
// ShowItemListRow later gives images to.
void AddItemListPictures(ScreenSetBPanel* panel, int32_t headerPicture, int32_t firstRowRecord) {
  AddToSlotTable(panel, headerPicture);
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::ShopRowRecords r = sbd::ListRowRecords(firstRowRecord, k);
    AddToSlotTable(panel, r.picture);
    AddToSlotTable(panel, r.badge);
  }
}

// The item key alone may not tell entries apart, so the index is kept as the mark too; the count
// lets the return notice a list whose size changed.
void SaveItemListPlace(ScreenSetBPanel* panel, const ItemPair& selected, int32_t entryCount) {
  ScreenSetBController* ctl = gScreenSetBController;
  const int32_t own = panel->ownDesc.kind;
  SetKindTableWord(ctl, own, sbd::kSavedItemWord, int32_t(selected.itemKey));
  SetKindTableWord(ctl, own, sbd::kSavedMarkWord, selected.itemIndex);
  SetKindTableWord(ctl, own, sbd::kSavedCountWord, entryCount);
  SetKindTableWord(ctl, own, sbd::kSavedRowWord, panel->listState.cursorRow);
  SetKindTableWord(ctl, own, sbd::kSavedOffsetWord, panel->listState.scrollOffset);
}

KeptListPlace LoadKeptListPlace(int32_t panelKind, int32_t entryCount) {
  const ScreenSetBController* ctl = gScreenSetBController;
  KeptListPlace place{GetKindTableWord(ctl, panelKind, sbd::kSavedItemWord),
                      GetKindTableWord(ctl, panelKind, sbd::kSavedMarkWord),
                      GetKindTableWord(ctl, panelKind, sbd::kSavedRowWord),
                      GetKindTableWord(ctl, panelKind, sbd::kSavedOffsetWord)};
  const int32_t count = GetKindTableWord(ctl, panelKind, sbd::kSavedCountWord);
  // Only the position is dropped here. If 12 entries were kept and 11 remain, row and offset
  // become 0, but item and mark are still returned so the entry can be searched for.
  if (place.item == -1 || place.mark == -1 || count != entryCount) place.row = place.first = 0;
  return place;
}

// Replays single downward moves from the given top state, so row and scroll offset follow the
// shared cursor rules instead of being computed here. The moves run with notify 0. The early
// return preserves a restored scroll offset that already selects the entry.
void StepListCursorTo(ScreenSetBPanel* panel, const ListState& topWords, int32_t index) {
  if (index == panel->listState.Selected()) return;
  SetListState(panel, topWords);
  for (int32_t k = 0; k < index; ++k) MoveListCursor(panel, 0, 1, 0, 0, 0);
}

// Applies the kept position first and then corrects it by identity: if the kept entry was at index
// 4 and now sits at 6, the cursor is stepped down six times from the top. The first match wins,
// and without a match the position set at the start stands.
void RestoreItemListPlace(ScreenSetBPanel* panel, const ItemPair (&entries)[sbd::kListEntries],
                          int32_t entryCount) {
  const KeptListPlace kept = LoadKeptListPlace(panel->ownDesc.kind, entryCount);
  SetListState(panel, ItemListWords(entryCount, kept.row, kept.first));
  for (int32_t i = 0; i < sbd::kListEntries; ++i) {
    if (int32_t(entries[i].itemKey) != kept.item || entries[i].itemIndex != kept.mark) continue;
    StepListCursorTo(panel, ItemListWords(entryCount, 0, 0), i);
    break;
  }
}
