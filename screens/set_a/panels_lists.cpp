/*
 * Runs three list panels: two choose an item for a slot, the third chooses an entry for one part
 * of the item in a slot. Each constructor fills and positions its list from the shared item
 * selection words and the panel memory, and the destructor writes the list position back for the
 * next opening. The item lists can try an item on the slot before Confirm, which tests the choice,
 * writes the selection words and names the next panel. The entry list instead applies the entry
 * under the cursor to the game state by itself, after a short delay. UpdateLive redraws every
 * visible row from the current list state, so input handlers only change state.
 */
#include "screens/set_a/panels_lists.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "match/state/item_record.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_panel_state.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/object2d.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

// ---- Shared by the list and dialog panels ----------------------------------

namespace {

// The slot and item lists' confirm test of the selected entry: refused with
// the held marker when another player's record holds it; else the marker
// off and the slot evaluated, over the first or second ratio the special
// panel with that warning (answer 0 or 1). Answers whether it is taken.
bool ListEntryTaken(ScreenSetAPanel* p, int32_t slot, ItemPair e, int32_t warnA, int32_t warnB) {
  // The current player is left out of the search, so an item this player already has in the slot
  // can be confirmed again. When another player is found, the ratios are not tested at all.
  if (FindSlotHolder(slot, e.itemIndex, GetControllerPlayer()) >= 0) {
    p->SetPanelMarker(sad::kHeldMarker, 1);
    return false;
  }
  p->SetPanelMarker(sad::kHeldMarker, 0);
  // An answer of 3, for a slot outside the selection, lands in the default case: the entry is
  // refused without a message.
  switch (EvaluateSlotWithItem(slot, int32_t(e.itemKey))) {
    case 0:
      return true;
    case 1:
      p->ShowPanelMessage(warnA, 0, kServiceSpecialPanel);
      break;
    case 2:
      p->ShowPanelMessage(warnB, 1, kServiceSpecialPanel);
      break;
    default:
      break;
  }
  return false;
}

// The slot and item lists' commit: the slot takes the entry's item (the
// participant snapshotted first) unless it holds it; the item selection
// names the slot, the item, its id entry, the list position and the count;
// the panel leaves for `nextKind`.
void CommitListEntry(ScreenSetAPanel* p, int32_t slot, ItemPair e, int32_t count, int32_t nextKind) {
  // An item already tried on the slot is there by now, so confirming it takes no new snapshot and
  // applies nothing twice; only the selection words and the next panel remain to be set.
  if (p->ListSlotItemKey(slot) != int32_t(e.itemKey)) {
    // The snapshot has to come before the change, or it would record the new item instead of the
    // state before it. A nonzero answer from IsParticipantId(0) means one is already in place, and
    // it must not be overwritten.
    if (IsParticipantId(0) == 0) p->SnapshotParticipant(0);
    p->ApplyToListSlot(slot, int32_t(e.itemKey));
  }
  int32_t words[sad::kItemSelectionWords];
  // The whole selection is read first because only words 0, 1, 2, 4 and 5 are replaced. The others
  // must survive the write back, among them the sort modes in words 9 and 10 and the part in word
  // 7.
  ReadItemSelection(words);
  words[0] = slot;
  words[1] = int32_t(e.itemKey);
  words[2] = e.itemIndex;
  // The position is the index in the whole list, not the row on screen: cursor row 3 with first
  // row 8 gives 11.
  words[4] = p->list.cursorRow + p->list.scrollOffset;
  words[5] = count;
  WriteItemSelection(words);
  LeavePanel(p, nextKind, 0);
}

// How a list panel that opens again finds the item it was left on: against
// the saved position (the slot lists), or against the position it opened
// at, which is the top when the count changed (the item lists).
enum class SavedItemSearch { kAgainstSavedPosition, kAgainstOpenedPosition };

// A list of eight rows opened where the panel of this kind was left: at the
// saved cursor and first row when an item was saved and the count is the
// same, else at the top; then, when the saved item stands elsewhere than the
// search compares with, the cursor is walked down to it from the top.
void OpenListAtSavedPosition(ScreenSetAPanel* p, const ItemPair* entries, int32_t count,
                             SavedItemSearch search) {
  const ScreenSetAController* c = gScreenSetAController;
  const int32_t savedKey = ReadPanelMemory(c, p->kind, sad::kSavedListItemKey),
                savedIndex = ReadPanelMemory(c, p->kind, sad::kSavedListItemIndex),
                savedCount = ReadPanelMemory(c, p->kind, sad::kSavedListCount);
  const int32_t savedCursor = ReadPanelMemory(c, p->kind, sad::kSavedListCursor),
                savedFirst = ReadPanelMemory(c, p->kind, sad::kSavedListFirst);
  // A key or index of -1 is what a cleared entry holds, so a position saved from an empty list is
  // not reused. The count must match as well, because the saved cursor and first row were valid
  // for a list of that length.
  const bool keep = savedKey != -1 && savedIndex != -1 && savedCount == count;
  SetListState(&p->list, ListState{1, 1, count, 8, keep ? savedCursor : 0, keep ? savedFirst : 0, 2, 5});
  // With kAgainstOpenedPosition, a list whose count changed has just opened at 0. If the saved
  // item now stands at 12, then 12 differs from 0 and the cursor is walked to it; if it stands at
  // 0, nothing needs to move.
  const int32_t compared = search == SavedItemSearch::kAgainstSavedPosition
                               ? savedCursor + savedFirst
                               : p->list.cursorRow + p->list.scrollOffset;
  // The scan covers 1000 entries whatever the count is, so the array passed in must be at least
  // that long. Index and key must both match, and the first match ends the search.
  for (int32_t i = 0; i < 1000; ++i) {
    if (entries[i].itemIndex != savedIndex || int32_t(entries[i].itemKey) != savedKey) continue;
    if (i != compared) {
      // The list goes back to row 0 first so that i single steps lead to entry i. Stepping from a
      // restored cursor would overshoot, and stepping lets StepListCursor work out the cursor and
      // first row together.
      SetListState(&p->list, ListState{1, 1, count, 8, 0, 0, 2, 5});
      for (int32_t k = 0; k < i; ++k) StepListCursor(&p->list, nullptr, 0, 1);
    }
    break;
  }
}

// A list panel's position kept for its next opening: the item under the
// cursor, the count, the cursor and the first row shown.
void SaveListPosition(const ScreenSetAPanel* p, const ItemPair& selected, int32_t count) {
  ScreenSetAController* c = gScreenSetAController;
  WritePanelMemory(c, p->kind, sad::kSavedListItemKey, int32_t(selected.itemKey));
  WritePanelMemory(c, p->kind, sad::kSavedListItemIndex, selected.itemIndex);
  WritePanelMemory(c, p->kind, sad::kSavedListCount, count);
  WritePanelMemory(c, p->kind, sad::kSavedListCursor, p->list.cursorRow);
  WritePanelMemory(c, p->kind, sad::kSavedListFirst, p->list.scrollOffset);
}

// Leaving a list backwards: it opens at the top next time.
void ForgetSavedListPosition(const ScreenSetAPanel* p) {
  WritePanelMemory(gScreenSetAController, p->kind, sad::kSavedListCursor, 0);
  WritePanelMemory(gScreenSetAController, p->kind, sad::kSavedListFirst, 0);
}

}  // namespace

void RetargetSelectedItem(ScreenSetAPanel*, uint32_t itemKey, int32_t mode) {
  // An item without a catalogue record (an empty list) keeps the target.
  if (const uint8_t* r = CatalogueRecord(0, int32_t(itemKey))) SetHmclTargetById(RecordTargetId(r), mode);
}

void BindItemPicture(ScreenSetAPanel* p, const ItemPictureElements& e, int32_t listSlot, int32_t itemKey) {
  Object2D* d = p->display;
  ScreenSetAController* c = gScreenSetAController;
  const uint8_t* r = CatalogueRecord(0, itemKey);
  const SlotItemRecord* s = SlotTableRecordOf(0, itemKey);
  // The last argument is a hidden flag, so 0 shows an element and 1 hides it. The row drawing
  // below relies on the same sense.
  pe::SetHidden(d, e.frameA, 0);
  pe::SetHidden(d, e.frameB, 0);
  pe::SetTintFromRecord(d, e.frameB, sad::kColourNormal, scd::kTintScale);
  pe::SetHidden(d, e.itemImage, 0);
  pe::SetImage(d, e.itemImage, GetSlotItemImage(c, listSlot, itemKey));
  pe::SetHidden(d, e.itemName, 0);
  if (r != nullptr) pe::SetTextId(d, e.itemName, RecordNameTextId(r));
  pe::SetHidden(d, e.gradeImage, 0);
  // The grade picture is set on each call, to null without a slot table record, while the name
  // above is set only when there is a catalogue record.
  pe::SetImage(d, e.gradeImage, s != nullptr ? GetGradeImage(c, s->gradeIndex) : nullptr);
}

void BindItemInfoBlock(ScreenSetAPanel* p, int32_t listSlot, int32_t itemKey, int32_t itemIndex,
                       char* levelText) {
  Object2D* d = p->display;
  // The level is looked up by the id entry index, while picture, name and grade come from the key.
  // The caller must pass a key and an index that belong to the same item.
  const int32_t level = IdTableEntryLevel(itemIndex);
  BindItemPicture(
      p, {sad::kInfoFrameA, sad::kInfoFrameB, sad::kInfoItemImage, sad::kInfoItemName, sad::kInfoGradeImage},
      listSlot, itemKey);
  // BindItemPicture tints frame B but not the name, so the name colour is set here in both cases;
  // otherwise the held colour of an earlier item could stay.
  pe::SetTintFromRecord(d, sad::kInfoItemName,
                        IsItemEquipped(p, itemIndex) != 0 ? sad::kColourHeld : sad::kColourNormal,
                        scd::kTintScale);
  pe::SetHidden(d, sad::kInfoLevelFrame, 0);
  pe::SetHidden(d, sad::kInfoLevelText, 0);
  // The caller's buffer must hold at least 8 characters, the size given here whatever its real
  // length.
  FormatString(levelText, 8, sad::kNumberFormat, level);
  pe::SetText(d, sad::kInfoLevelText, levelText);
  // The level picks one colour record, used for both the level text and the colour element so that
  // the two agree.
  const int32_t band = ParamRecordIndexByLevel(level);
  pe::SetTintFromRecord(d, sad::kInfoLevelText, band, scd::kTintScale);
  pe::SetHidden(d, sad::kInfoLevelColour, 0);
  pe::SetTintFromRecord(d, sad::kInfoLevelColour, band, scd::kTintScale);
}

int32_t FindSlotHolder(int32_t slot, int32_t itemIndex, int32_t except) {
  for (int32_t p = 0; p < 7; ++p) {
    // An exception of -1 equals no player index, so nobody is skipped. If players 2 and 5 hold the
    // entry, the answer is 2 with -1 and 5 with an exception of 2.
    if (p == except) continue;
    if (int32_t(GetSlotEntryId(GetPlayerRecord(p), slot)) == itemIndex) return p;
  }
  return -1;
}

int32_t EvaluateSlotWithItem(int32_t listSlot, int32_t itemKey) {
  // The slot names a word of the eleven-word selection: one outside is refused.
  if (listSlot < 0 || listSlot > 10) return 3;
  const int32_t player = GetControllerPlayer();
  SlotSelection values;
  // Every word starts at -1 before the state's values are collected, so a word the collection
  // leaves alone does not hold stray memory.
  for (int32_t& id : values.ids) id = -1;
  CollectStateSlotValues(&values);
  // This must follow the collection, which could otherwise put the current item back over the
  // candidate. Only the local copy changes, so asking the question equips nothing.
  values.ids[listSlot] = itemKey;
  SlotStatsRecord stats;
  ClearSlotStatsRecords(&stats);
  const SlotEntryRecord record = PlayerSlotEntries(GetPlayerRecord(player));
  // Without the data tables the evaluation is skipped, and the ratios below are taken from the
  // record as it was cleared.
  if (gSlotDataTables != nullptr)
    RunSlotEvaluation(&gSlotDataTables->itemTable, &stats, &values, &record, player);
  const float a = SlotStatsRatioA(&stats), b = SlotStatsRatioB(&stats);
  // The first ratio has precedence: when both are over the limit the answer is 1, and the caller
  // shows only the first warning. A ratio equal to the limit passes.
  if (a > sad::kRatioLimit) return 1;
  if (b > sad::kRatioLimit) return 2;
  return 0;
}

// ---- The slot item list (kinds 2..8) ---------------------------------------

SlotItemListPanel::SlotItemListPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  // All entries are cleared before the list is built. With nothing listed, entry 0 then still
  // reads as key and index -1, which the guards and the saved position depend on.
  for (ItemPair& e : entries) e = ItemPair{0xFFFFFFFFu, -1};
  input.buttonMask |= 0x80u | 0x40u;
  // The two bits above are set whatever the base constructor left, but this one is flipped, so the
  // result depends on the mask the base constructor gave.
  input.buttonMask ^= 0x10u;
  ownRequest.panelId = sad::kEntrySlotItemList;
  entryCount = 0;
  // The slot must be known before the list is built, since BuildSlotItemList collects items for
  // contextId. The position is restored after that, because it needs both the count and the sorted
  // order.
  contextId = ItemSelectionWord(0);
  BuildSlotItemList(ItemSelectionWord(9));
  OpenListAtSavedPosition(this, entries, entryCount, SavedItemSearch::kAgainstSavedPosition);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  ShowSelectedItemDetail(1);
  ShowSlotHeader();
  input.holdState = 0;
  EnterHmclPanelState();
  // Mode 0 is used for this first target; later changes of selection or order pass 1. The list
  // position must be settled by now, since Selected reads the entry under the cursor.
  RetargetSelectedItem(this, Selected().itemKey, 0);
  AddToSlotTable(this, sad::kSlotListNameText);
  for (const sad::SlotItemRow& row : sad::kSlotItemRows) {
    AddToSlotTable(this, row.valueElement);
    AddToSlotTable(this, row.subRecordElement);
  }
}

SlotItemListPanel::~SlotItemListPanel() {
  SaveListPosition(this, Selected(), entryCount);
  // Word 9 brings the sort mode back at the next opening. ItemListPanel keeps its own in word 10,
  // so the two panels do not disturb each other's order.
  SetItemSelectionWord(9, sortMode);
  EnterHmclIdleState();
  SelectInfoPage(CompanionInfoHost(), 0);
}

void SlotItemListPanel::BuildSlotItemList(int32_t mode) {
  // The mode is stored before sorting because the comparison is chosen from sortMode, and the
  // label drawn later reads it too.
  sortMode = mode;
  // The capacity is passed in bytes, not in entries.
  entryCount = BuildItemList(this, entries, int32_t(sizeof(entries)), contextId);
  SortPairs(this, entries, entryCount, SlotListComparison(sortMode));
  std::string ids;
  for (int32_t i = 0; i < entryCount && i < 1000; ++i)
    ids += (i == 0 ? "" : " ") + std::to_string(entries[i].itemKey);
  EngineLog().debug(LOGLINE_SET_A_SLOT_LISTS({}, {}, {}), contextId, entryCount, ids);
}

void SlotItemListPanel::SetSlotItemPreviewTarget(int32_t flag) {
  RetargetSelectedItem(this, Selected().itemKey, flag);
}

void SlotItemListPanel::ShowSelectedItemDetail(int32_t show) {
  if (show == 0) {
    HideInfoPage(CompanionInfoHost(), 0);
    return;
  }
  // The selected item is passed by its id entry index rather than its key, so the page can tell
  // apart two entries that share a key.
  PanelIdRecord r;
  r.slot = contextId;
  r.itemBefore = SelectedIdIndex(contextId);
  r.itemAfter = Selected().itemIndex;
  ShowInfoPage(CompanionInfoHost(), 2, &r);
}

void SlotItemListPanel::ShowSlotHeader() {
  for (int32_t g : sad::kSlotListShownGroups) pe::SetGroupHidden(display, g, 0);
  pe::SetGroupHidden(display, sad::kSlotListHiddenGroup, 1);
  BindSlotTitle(this, contextId, sad::kSlotListNameText, sad::kSlotListSlotNameA, sad::kSlotListSlotNameB);
  RedrawSlotItemList();
}

void SlotItemListPanel::RedrawSlotItemList() {
  RedrawSlotItemRows();
  // The range test guards the label table. A mode outside 0 to 4, such as the field's initial 5,
  // leaves the label as it was.
  if (sortMode >= 0 && sortMode <= 4)
    pe::SetTextId(display, sad::kSlotListSortLabel, sad::kSortLabels[sortMode]);
}

void SlotItemListPanel::RedrawSlotItemRows() {
  Object2D* d = display;
  float normal[3];
  pe::RecordColour(sad::kColourNormal, scd::kTintScale, normal);
  const float b = PanelFadeTint(this);
  for (int32_t i = 0; i < 8; ++i) rowPairs[i].selected = list.cursorRow == i ? 1 : 0;
  FormatString(countText, sizeof(countText), sad::kNumberFormat, entryCount);
  pe::SetText(d, sad::kSlotListCount, countText);
  // The position shown counts from 1: first row 5 with cursor row 2 is entry 7 and is shown as 8.
  FormatString(positionText, sizeof(positionText), sad::kNumberFormat,
               list.scrollOffset + list.cursorRow + 1);
  pe::SetText(d, sad::kSlotListPosition, positionText);
  // Every row is hidden first and then shown piece by piece. Rows past the end of the list, rows
  // whose item has no record and holder marks that no longer apply therefore disappear without a
  // case of their own.
  for (const sad::SlotItemRow& r : sad::kSlotItemRows)
    for (int32_t n :
         {r.normalElement, r.highlightElement, r.valueElement, r.nameElement, r.filledElement,
          r.levelTextElement, r.levelColourElement, r.subRecordElement, r.ownerElement, r.ownerNumberElement})
      pe::SetHidden(d, n, 1);
  const int32_t rows = entryCount < 8 ? entryCount : 8;
  for (int32_t i = 0; i < rows; ++i) {
    const sad::SlotItemRow& t = sad::kSlotItemRows[i];
    const int32_t index = list.scrollOffset + i;
    if (index < 0 || index >= 1000) continue;
    const ItemPair& e = entries[index];
    const uint8_t* rec = CatalogueRecord(0, int32_t(e.itemKey));
    const SlotItemRecord* rd = SlotTableRecordOf(0, int32_t(e.itemKey));
    if (rec == nullptr || rd == nullptr) continue;
    const int32_t level = IdTableEntryLevel(e.itemIndex);
    const int32_t s = rowPairs[i].selected;
    // The selected flag serves directly as the hidden flag of the normal element and inverted for
    // the highlight, so exactly one of the two shows in a filled row.
    pe::SetHidden(d, t.normalElement, s);
    pe::SetHidden(d, t.highlightElement, s == 0 ? 1 : 0);
    pe::SetGrey(d, t.highlightElement, b);
    pe::SetHidden(d, t.valueElement, 0);
    pe::SetImage(d, t.valueElement, GetSlotItemImage(gScreenSetAController, contextId, int32_t(e.itemKey)));
    pe::SetHidden(d, t.nameElement, 0);
    // The name returns to the normal colour on each redraw, because the held colour set at the end
    // of the loop would otherwise stay on the row after scrolling.
    pe::SetTint(d, t.nameElement, normal[0], normal[1], normal[2]);
    pe::SetTextId(d, t.nameElement, RecordNameTextId(rec));
    pe::SetHidden(d, t.filledElement, 0);
    pe::SetHidden(d, t.levelTextElement, 0);
    FormatString(rowTexts[i][0], 8, sad::kNumberFormat, level);
    pe::SetText(d, t.levelTextElement, rowTexts[i][0]);
    const int32_t band = ParamRecordIndexByLevel(level);
    pe::SetTintFromRecord(d, t.levelTextElement, band, scd::kTintScale);
    pe::SetHidden(d, t.levelColourElement, 0);
    pe::SetTintFromRecord(d, t.levelColourElement, band, scd::kTintScale);
    pe::SetHidden(d, t.subRecordElement, 0);
    pe::SetImage(d, t.subRecordElement, GetGradeImage(gScreenSetAController, rd->gradeIndex));
    // Nobody is excepted here, unlike in the confirm test, so the current player's own item is
    // marked too. The number shown is the player index plus one: player 0 appears as 1.
    const int32_t owner = FindSlotHolder(contextId, e.itemIndex, -1);
    if (owner < 0) continue;
    pe::SetHidden(d, t.ownerElement, 0);
    FormatString(rowTexts[i][1], 8, sad::kPlayerNumberFormat, owner + 1);
    pe::SetText(d, t.ownerNumberElement, rowTexts[i][1]);
    pe::SetHidden(d, t.ownerNumberElement, 0);
    if (owner == GetControllerPlayer())
      pe::SetTintFromRecord(d, t.nameElement, sad::kColourHeld, scd::kTintScale);
  }
}

void SlotItemListPanel::CommitSlotItemListSelection() {
  CommitListEntry(this, contextId, Selected(), entryCount, 9);
}

void SlotItemListPanel::Confirm() {
  // An empty list has no item to take (its entry 0 is the cleared one).
  if (entryCount == 0) return;
  if (ListEntryTaken(this, contextId, Selected(), sad::kSlotListWarnA, sad::kSlotListWarnB))
    CommitSlotItemListSelection();
}

void SlotItemListPanel::Back() {
  // The context is refreshed only when participant 0 has a snapshot, which on this panel is taken
  // when an item is applied to the slot.
  if (IsParticipantId(0) != 0) RefreshContext(0, contextId);
  ForgetSavedListPosition(this);
  LeavePanel(this, 1, 1);
}

void SlotItemListPanel::Sort() {
  // The modes go round from 0 to 4: after 4 the sum is 5, which wraps to 0.
  int32_t next = sortMode + 1;
  if (next >= 5) next -= 5;
  if (next < 0) next += 5;
  BuildSlotItemList(next);
  if (IsParticipantId(0) != 0) RefreshContext(0, contextId);
  // Sorting leaves the cursor where it was, so a different item may now be under it and the target
  // has to be set again.
  SetSlotItemPreviewTarget(1);
}

void SlotItemListPanel::Secondary() {
  if (entryCount == 0) return;
  const ItemPair e = Selected();
  // An item the slot already holds needs no work. Otherwise it is applied at once while the panel
  // stays open; the selection words and the next panel are left to Confirm.
  if (ListSlotItemKey(contextId) == int32_t(e.itemKey)) return;
  if (IsParticipantId(0) == 0) SnapshotParticipant(0);
  ApplyToListSlot(contextId, int32_t(e.itemKey));
}

void SlotItemListPanel::SelectionChanged() {
  PanelHighlightStep(this);
  SetSlotItemPreviewTarget(1);
  ShowSelectedItemDetail(1);
  if (IsParticipantId(0) != 0) RefreshContext(0, contextId);
}

void SlotItemListPanel::UpdateLive() {
  // The hub may not exist, so it is tested before it is asked whether it is done.
  if (gRequestHub != nullptr && gRequestHub->Done() != 0) HubReadyHook();
  RedrawSlotItemList();
  PanelDrawStepA(this);
}

// ---- The item list of slots 8..10 (kinds 11..13) ---------------------------

ItemListPanel::ItemListPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  for (ItemPair& e : entries) e = ItemPair{0xFFFFFFFFu, -1};
  input.buttonMask |= 0x80u;
  input.buttonMask ^= 0x10u;
  ownRequest.panelId = sad::kEntryItemList;
  itemCount = 0;
  listSlot = ItemSelectionWord(0);
  RebuildItemList(ItemSelectionWord(10));
  // The search compares with the position just opened, so a saved item is found again even when
  // the count changed and the list opened at the top.
  OpenListAtSavedPosition(this, entries, itemCount, SavedItemSearch::kAgainstOpenedPosition);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  ShowSelectedItemInfo(1);
  RefreshItemListHeader();
  input.holdState = 0;
  EnterHmclPanelState();
  RetargetSelectedItem(this, Selected().itemKey, 0);
  AddToSlotTable(this, sad::kItemListSlotImage);
  for (const sad::ItemListRow& row : sad::kItemListRows) {
    AddToSlotTable(this, row.imageElement);
    AddToSlotTable(this, row.secondImageElement);
  }
}

ItemListPanel::~ItemListPanel() {
  SaveListPosition(this, Selected(), itemCount);
  SetItemSelectionWord(10, sortMode);
  EnterHmclIdleState();
  HideInfoPage(CompanionInfoHost(), 0);
}

void ItemListPanel::RebuildItemList(int32_t mode) {
  sortMode = mode;
  itemCount = BuildItemList(this, entries, int32_t(sizeof(entries)), listSlot);
  static constexpr ItemComparison kSorts[3] = {&CompareItemsByGrade, &CompareItemsByName,
                                               &CompareItemsByHolder};
  // A mode outside 0 to 2 sorts by grade, but sortMode keeps the odd value, and RefreshDisplay
  // then leaves the label alone.
  SortPairs(this, entries, itemCount, kSorts[sortMode >= 0 && sortMode <= 2 ? sortMode : 0]);
  std::string listed;
  for (int32_t i = 0; i < itemCount && i < 1000; ++i)
    listed +=
        (i == 0 ? "" : " ") + std::to_string(entries[i].itemKey) + "/" + std::to_string(entries[i].itemIndex);
  EngineLog().debug(LOGLINE_SET_A_LIST_SLOT({}) LOGLINE_SET_A_LIST_ORDER({}, {}) "{}{}", listSlot, itemCount,
                    sortMode, listed, ScriptFrameNote());
}

void ItemListPanel::ShowSelectedItemInfo(int32_t show) {
  if (show == 0) {
    HideInfoPage(CompanionInfoHost(), 0);
    return;
  }
  PanelIdRecord r;
  r.slot = listSlot;
  r.itemBefore = SelectedIdIndex(listSlot);
  r.itemAfter = Selected().itemIndex;
  ShowInfoPage(CompanionInfoHost(), 2, &r);
}

void ItemListPanel::RefreshItemListHeader() {
  BindSlotTitle(this, listSlot, sad::kItemListSlotImage, sad::kItemListSlotNameA, sad::kItemListSlotNameB);
  RefreshDisplay();
}

void ItemListPanel::RefreshDisplay() {
  RefreshItemListPage();
  if (sortMode >= 0 && sortMode <= 2)
    pe::SetTextId(display, sad::kItemListSortLabel, sad::kItemListSortLabels[sortMode]);
}

void ItemListPanel::RefreshItemListPage() {
  Object2D* d = display;
  const float grey = PanelFadeTint(this);
  for (int32_t k = 0; k < 8; ++k) itemFlags[k].selected = list.cursorRow == k ? 1 : 0;
  FormatString(countText, sizeof(countText), sad::kNumberFormat, itemCount);
  pe::SetText(d, sad::kItemListCount, countText);
  FormatString(positionText, sizeof(positionText), sad::kNumberFormat,
               list.cursorRow + list.scrollOffset + 1);
  pe::SetText(d, sad::kItemListPosition, positionText);
  for (const sad::ItemListRow& r : sad::kItemListRows)
    for (int32_t n : {r.normalElement, r.highlightElement, r.imageElement, r.nameElement,
                      r.secondImageElement, r.holderElement, r.holderNumberElement})
      pe::SetHidden(d, n, 1);
  const int32_t n = uint32_t(itemCount) < 8u ? itemCount : 8;
  for (int32_t r = 0; r < n; ++r) {
    const int32_t index = list.scrollOffset + r;
    if (index < 0 || index >= 1000) continue;
    const ItemPair& e = entries[index];
    const sad::ItemListRow& t = sad::kItemListRows[r];
    const uint8_t* rec = CatalogueRecord(0, int32_t(e.itemKey));
    const SlotItemRecord* slotRecord = SlotTableRecordOf(0, int32_t(e.itemKey));
    // Both records are needed, one for the name and one for the grade. A row lacking either stays
    // blank, and the rows after it keep their places.
    if (rec == nullptr || slotRecord == nullptr) continue;
    const int32_t s = itemFlags[r].selected;
    pe::SetHidden(d, t.normalElement, s);
    pe::SetHidden(d, t.highlightElement, 1 - s);
    pe::SetGrey(d, t.highlightElement, grey);
    pe::SetHidden(d, t.imageElement, 0);
    pe::SetImage(d, t.imageElement, GetSlotItemImage(gScreenSetAController, listSlot, int32_t(e.itemKey)));
    pe::SetHidden(d, t.nameElement, 0);
    pe::SetTintFromRecord(d, t.nameElement, sad::kColourNormal, scd::kTintScale);
    pe::SetTextId(d, t.nameElement, RecordNameTextId(rec));
    pe::SetHidden(d, t.secondImageElement, 0);
    pe::SetImage(d, t.secondImageElement, GetGradeImage(gScreenSetAController, slotRecord->gradeIndex));
    const int32_t holder = FindSlotHolder(listSlot, e.itemIndex, -1);
    if (holder < 0) continue;
    pe::SetHidden(d, t.holderElement, 0);
    FormatString(holderTexts[r], 8, sad::kPlayerNumberFormat, holder + 1);
    pe::SetText(d, t.holderNumberElement, holderTexts[r]);
    pe::SetHidden(d, t.holderNumberElement, 0);
    if (holder == GetControllerPlayer())
      pe::SetTintFromRecord(d, t.nameElement, sad::kColourHeld, scd::kTintScale);
  }
}

void ItemListPanel::Back() {
  if (IsParticipantId(0) != 0) RefreshContext(0, listSlot);
  ForgetSavedListPosition(this);
  LeavePanel(this, 1, 1);
}

void ItemListPanel::Sort() {
  // Three orders go round here: after 2 the sum is 3, which wraps to 0.
  int32_t next = sortMode + 1;
  if (next >= 3) next -= 3;
  if (next < 0) next += 3;
  RebuildItemList(next);
  if (IsParticipantId(0) != 0) RefreshContext(0, listSlot);
  RetargetSelectedItem(this, Selected().itemKey, 1);
}

void ItemListPanel::SelectionChanged() {
  PanelHighlightStep(this);
  RetargetSelectedItem(this, Selected().itemKey, 1);
  ShowSelectedItemInfo(1);
  if (IsParticipantId(0) != 0) RefreshContext(0, listSlot);
}

// Confirming leads to panel 14, where the slot item list leads to 9; the test and the commit are
// otherwise shared.
void ItemListPanel::CommitItemSelection() { CommitListEntry(this, listSlot, Selected(), itemCount, 14); }

void ItemListPanel::Confirm() {
  if (itemCount == 0) return;
  if (ListEntryTaken(this, listSlot, Selected(), sad::kItemListWarnA, sad::kItemListWarnB))
    CommitItemSelection();
}

void ItemListPanel::UpdateLive() {
  if (gRequestHub != nullptr && gRequestHub->Done() != 0) HubReadyHook();
  RefreshDisplay();
  PanelDrawStepA(this);
}

// ---- The entry list (kind 18) -----------------------------------------------

StateEntryListPanel::StateEntryListPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  for (ItemPair& e : entries) e = ItemPair{0xFFFFFFFFu, -1};
  ownRequest.panelId = sad::kEntryStateEntryList;
  listSlot = ItemSelectionWord(0);
  itemKey = ItemSelectionWord(1);
  entryCount = BuildStateEntryList(this, entries, int32_t(sizeof(entries)), listSlot);
  // Only the cursor and first row are remembered for this list. Unlike the item lists, it keeps no
  // item to search for and no count to compare.
  const int32_t row = ReadPanelMemory(gScreenSetAController, 18, sad::kSavedListCursor),
                first = ReadPanelMemory(gScreenSetAController, 18, sad::kSavedListFirst);
  SetListState(&list, ListState{1, 1, entryCount, 12, row, first, 2, 9});
  // This snapshot must be taken before anything is applied, and the pending flag set below makes
  // the first update with a state module apply the entry under the cursor. Back relies on it for
  // participant 1.
  if (IsParticipantId(1) == 0) SnapshotParticipant(1);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  BindStateEntryListDisplay();
  input.holdState = 0;
  EnterHmclPanelState();
  RetargetStateEntryListDisplay(0);
  AddInfoImagesToSlotTable(this, sad::kEditHeaderImage);
  applyPending = 1;
  applyDelay = 0;
}

StateEntryListPanel::~StateEntryListPanel() {
  WritePanelMemory(gScreenSetAController, kind, sad::kSavedListCursor, list.cursorRow);
  WritePanelMemory(gScreenSetAController, kind, sad::kSavedListFirst, list.scrollOffset);
  EnterHmclIdleState();
}

void StateEntryListPanel::BindStateEntryListDisplay() {
  if (gScreenSetAController == nullptr) return;
  // These words are the slot, key and id entry index that CommitListEntry wrote when the item was
  // confirmed.
  const int32_t slot = ItemSelectionWord(0), key = ItemSelectionWord(1), index = ItemSelectionWord(2);
  BindSlotTitle(this, slot, sad::kEntryListSlotImage, sad::kEntryListSlotNameA, sad::kEntryListSlotNameB);
  BindItemInfoBlock(this, slot, key, index, valueText);
  RefreshStateEntryListPage();
}

void StateEntryListPanel::RetargetStateEntryListDisplay(int32_t mode) {
  // Entries here are looked up in catalogue table 1, while the item lists use table 0. An entry
  // without a record leaves the target unchanged.
  const ItemPair& e = entries[SelectedListIndex(this, 512)];
  if (const uint8_t* r = CatalogueRecord(1, int32_t(e.itemKey))) SetHmclTargetById(RecordTargetId(r), mode);
}

int32_t StateEntryListPanel::ApplyStateEntryListEntry() {
  if (GetCurrentStateModule() == nullptr) return 0;
  // Nothing listed: entry 0 is the cleared one, which names no entry.
  if (entryCount == 0) return 0;
  const int32_t slot = ItemSelectionWord(0);
  const int32_t q = StateEntryOfSlot(slot);
  const uint8_t* p = StateSlotRecord(slot);
  if (p == nullptr) return 0;
  ItemRecord w, b;
  // One copy is edited and the other keeps the record as it was. The state's own record is not
  // written here; a change goes through RunStateChange.
  CopySlotRecord(w.data(), p);
  CopySlotRecord(b.data(), w.data());
  int32_t check[7];
  // The test runs on the copy before the new sub-item is set, and the seven words it is given are
  // passed on to RunStateChange.
  if (CheckSelectionAllowed(gScreenSetAController, check, q, w.data(), -1, -1) == 0) return 0;
  const int32_t part = ItemSelectionWord(7);
  // The part names one of the record's four sub-items: one outside them
  // would write past them.
  if (part < 0 || part > 3) return 0;
  const int32_t key = int32_t(entries[SelectedListIndex(this, 512)].itemKey);
  SetItemRecordSubItem(w.data(), part, key, nullptr);
  // Choosing the entry the part already holds leaves both copies equal, so no state change is run.
  // The answer is still 1; 0 is kept for the cases refused above.
  const bool changed = std::memcmp(b.data(), w.data(), ItemRecordLayout::kSize) != 0;
  if (changed) RunStateChange(q, w.data(), check, 1);
  EngineLog().debug(LOGLINE_SET_A_ENTRY_LIST "{}" LOGLINE_SET_A_INTO_PART({}) "{}{}{}", key, part, slot,
                    changed ? "" : " (unchanged)", ScriptFrameNote());
  return 1;
}

void StateEntryListPanel::RefreshStateEntryListPage() {
  Object2D* d = display;
  const float grey = PanelFadeTint(this);
  for (int32_t k = 0; k < 12; ++k) itemFlags[k].selected = list.cursorRow == k ? 1 : 0;
  FormatString(countText, sizeof(countText), sad::kNumberFormat, entryCount);
  pe::SetText(d, sad::kEntryListCount, countText);
  FormatString(positionText, sizeof(positionText), sad::kNumberFormat,
               list.cursorRow + list.scrollOffset + 1);
  pe::SetText(d, sad::kEntryListPosition, positionText);
  for (const sad::PartRow& r : sad::kEntryListRows)
    for (int32_t n : {r.normalElement, r.highlightElement, r.nameElement}) pe::SetHidden(d, n, 1);
  const int32_t n = uint32_t(entryCount) < 12u ? entryCount : 12;
  for (int32_t r = 0; r < n; ++r) {
    const int32_t index = list.scrollOffset + r;
    if (index < 0 || index >= 512) continue;
    const uint8_t* rec = CatalogueRecord(1, int32_t(entries[index].itemKey));
    if (rec == nullptr) continue;
    const sad::PartRow& t = sad::kEntryListRows[r];
    const int32_t s = itemFlags[r].selected;
    pe::SetHidden(d, t.normalElement, s);
    pe::SetHidden(d, t.highlightElement, 1 - s);
    pe::SetGrey(d, t.highlightElement, grey);
    pe::SetHidden(d, t.nameElement, 0);
    pe::SetTextId(d, t.nameElement, RecordNameTextId(rec));
    // A dimmed name marks a row whose enabled flag is 0, which Confirm also refuses.
    pe::SetTintFromRecord(d, t.nameElement, itemFlags[r].enabled != 0 ? sad::kColourNormal : sad::kColourDim,
                          scd::kTintScale);
  }
}

void StateEntryListPanel::SelectionChanged() {
  PanelHighlightStep(this);
  RetargetStateEntryListDisplay(1);
}

void StateEntryListPanel::UpdateLive() {
  // A press starts the countdown again from 1, so moving quickly through the list applies only the
  // entry it comes to rest on. The press counts as the first call: with a limit of 10, say, the
  // eleventh call finds 11 and raises the pending flag.
  if ((input.pressed & sad::kApplyMaskList) != 0) applyDelay = 1;
  if (applyDelay >= 1) {
    const int32_t before = applyDelay;
    applyDelay += 1;
    if (before > sad::kApplyDelayLimit) {
      applyDelay = 0;
      applyPending = 1;
    }
  }
  // While there is no state module the flag stays set, and each later update tries again.
  if (applyPending != 0 && GetCurrentStateModule() != nullptr) {
    applyPending = 0;
    // Both are cleared before applying, so a countdown that was still running does not apply the
    // same entry again, and a refused entry is not retried on every update.
    applyDelay = 0;
    ApplyStateEntryListEntry();
  }
  RefreshStateEntryListPage();
  CallPanelRedraw(this);
}

void StateEntryListPanel::OnOpeningState() {
  RefreshStateEntryListPage();
  if (applyPending == 0) {
    PanelDrawStepB(this);
    return;
  }
  // An application still due holds back the draw step below until a state module exists, and the
  // flag stays set for the next call.
  if (GetCurrentStateModule() == nullptr) return;
  applyPending = 0;
  applyDelay = 0;
  ApplyStateEntryListEntry();
  PanelDrawStepB(this);
}

void StateEntryListPanel::Confirm() {
  const int32_t c = input.axisA.cursor;
  // The range is tested before the flag is read, since the cursor indexes an array of twelve.
  if (c < 0 || c >= 12 || itemFlags[c].enabled == 0) return;
  // Nothing listed: no entry to take.
  if (entryCount == 0) return;
  nextRequest.kind = 17;
  nextRequest.direction = 0;
  // Word 3 hands the chosen entry's key on with the rest of the selection.
  SetItemSelectionWord(3, int32_t(entries[SelectedListIndex(this, 512)].itemKey));
  // The entry is marked for applying at once, so a choice made during the countdown does not have
  // to wait for it to run out.
  applyPending = 1;
  applyDelay = 0;
  MoveForward();
}

void StateEntryListPanel::Back() {
  nextRequest.direction = 1;
  // No test for a snapshot is needed here, unlike in the item lists, because the constructor makes
  // sure participant 1 has one.
  RefreshContext(1, ItemSelectionWord(0));
  nextRequest.kind = 15;
  MoveBackward();
}
