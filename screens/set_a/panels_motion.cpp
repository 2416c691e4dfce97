/*
 * Lets the player choose table entries for the profile record, either straight from a filtered
 * list or through a menu of four slots that opens such a list. The slot menu sends the slot number
 * as `position` and its present key as params[0]; the list starts on that key and, on confirm,
 * writes the chosen id into the record. Both ways out of the list hand the position back as
 * cursorRow. The record is read and written through two range-checked helpers.
 */
#include "screens/set_a/panels_motion.h"

#include <string>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/table_a.h"
#include "engine/text/string_utils.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/task_motp.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "ui/draw2d/object2d.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

namespace {

// Looks the record up afresh on each call, so no pointer into it is kept between calls. Null when
// there is no participant block or no current record.
uint8_t* ProfileItems() {
  ParticipantStateBlock* block = GetParticipantStateBlock();
  uint8_t* record = block != nullptr ? GetCurrentParticipantRecord(block) : nullptr;
  return record != nullptr ? record + sad::kProfileItemsOffset : nullptr;
}

// Entries of the profile record's items array (its 66 u16 words).
constexpr int32_t kProfileItemCount = 66;

// `owner` is the panel kind the list returns to. Kind 24, for example, lists category 1 under
// title 14080 and goes back to kind 22, while kinds 20 and 21 go back to the profile menu (19).
struct CategoryRow {
  int32_t kind, category, title, owner;
};
constexpr CategoryRow kCategoryKinds[4] = {
    {20, 5, 14078, 19}, {21, 3, 14079, 19}, {24, 1, 14080, 22}, {25, 2, 14081, 23}};

}  // namespace

// Gives 0 both for an index outside 0 to 65 and for a missing record, so a caller cannot tell
// these from a stored 0.
uint16_t ProfileRecordItem(int32_t k) {
  const uint8_t* items = ProfileItems();
  return items != nullptr && k >= 0 && k < kProfileItemCount ? LoadBE16(items + 2 * size_t(k)) : 0;
}

// Without a record, or with an index out of range, the write is dropped silently.
void SetProfileRecordItem(int32_t k, uint16_t value) {
  uint8_t* items = ProfileItems();
  if (items != nullptr && k >= 0 && k < kProfileItemCount) StoreBE16(items + 2 * size_t(k), value);
}

// ---- The category item lists (kinds 20, 21, 24, 25) -------------------------

CategoryItemListPanel::CategoryItemListPanel(const PanelRequest* request, int32_t category)
    : ScreenSetAPanel(request),
      previewVectorA{sad::kPreviewOff, sad::kPreviewOn, sad::kPreviewOff, sad::kPreviewW},
      previewVectorB{sad::kPreviewOff, sad::kPreviewOff, sad::kPreviewOff, sad::kPreviewW},
      category(category) {
  ownRequest.panelId = sad::kEntryMotionList;
  // Every entry is cleared before the list is built, so places that are not filled have a null
  // `entry`. Confirm and the preview test for this.
  for (TableAListItem& e : entries) e = TableAListItem{nullptr, 0, 0};
  entryCount = BuildFilteredEntryList(this, entries, sad::kCategoryCapacity, category);
  std::string ids;
  for (int32_t i = 0; i < entryCount; ++i)
    if (entries[i].entry != nullptr)
      ids += (ids.empty() ? "" : " ") + std::to_string(TableAEntryId(*entries[i].entry));
  EngineLog().debug(LOGLINE_SET_A_CATEGORY "{}" LOGLINE_SET_A_CATEGORY_LISTS({}) "{}", category, entryCount,
                    ids);
  SetListState(&list, ListState{1, 1, entryCount, 13, 0, 0, 2, 10});
  for (int32_t i = 0; i < entryCount; ++i) {
    if (entries[i].entry == nullptr || int32_t(TableAEntryId(*entries[i].entry)) != request->params[0])
      continue;
    // The cursor is stepped down to the requested item, once for each item before it, so
    // StepListCursor keeps row and scroll offset consistent. An item at index 15 takes 15 steps,
    // more than the 13 visible rows hold. If no id matches, the list stays at its start.
    for (int32_t k = 0; k < i; ++k) StepListCursor(&list, nullptr, 0, 1);
    break;
  }
  // Confirm and Back select preset 1 again on the way out. Kind 20 uses neither preset and has no
  // motion preview.
  if (kind != 20) SelectCameraPreset(GetPresentedCameraRig(), 2);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  pe::SetHidden(display, sad::kCategoryHideMotionList, kind == 20 ? 1 : 0);
  SetHmclTargetById(int32_t(Selected().extraWord), 0);
  RedrawCategoryList();
  input.holdState = 0;
  EnterHmclPanelState();
}

CategoryItemListPanel::~CategoryItemListPanel() { EnterHmclIdleState(); }

void CategoryItemListPanel::RedrawCategoryList() {
  const float shade = PanelFadeTint(this);
  for (int32_t r = 0; r < 13; ++r) rowPairs[r].selected = r == list.cursorRow ? 1 : 0;
  // All rows are hidden first because the loop below reveals only those that have an item; a list
  // of 4 items leaves rows 4 to 12 hidden.
  for (const sad::PartRow& r : sad::kCategoryRows)
    for (int32_t n : {r.normalElement, r.highlightElement, r.nameElement}) pe::SetHidden(display, n, 1);
  const int32_t n = entryCount < 13 ? entryCount : 13;
  for (int32_t r = 0; r < n; ++r) {
    const sad::PartRow& t = sad::kCategoryRows[r];
    const int32_t index = list.scrollOffset + r;
    if (index < 0 || index >= 512) continue;
    pe::SetHidden(display, t.normalElement, rowPairs[r].selected);
    pe::SetHidden(display, t.highlightElement, rowPairs[r].selected == 0 ? 1 : 0);
    pe::SetGrey(display, t.highlightElement, shade);
    pe::SetHidden(display, t.nameElement, 0);
    // Emptied first, so the row cannot show the text of the item it held before scrolling if the
    // update writes nothing.
    rowTexts[r][0] = 0;
    RecordDisplayUpdate(&entries[index], rowTexts[r], sizeof(rowTexts[r]));
    pe::SetText(display, t.nameElement, rowTexts[r]);
  }
  // The shown position counts from 1: scroll offset 5 with the cursor on row 3 gives 9.
  FormatString(positionText, sizeof(positionText), sad::kNumberFormat,
               list.scrollOffset + list.cursorRow + 1);
  FormatString(countText, sizeof(countText), sad::kNumberFormat, list.itemCount);
  pe::SetText(display, sad::kCategoryPosition, positionText);
  pe::SetText(display, sad::kCategoryCount, countText);
  SetHmclTargetById(int32_t(Selected().extraWord), 1);
}

void CategoryItemListPanel::CategoryCursorMoved() {
  pe::SetHidden(display, sad::kCategoryHideMotionList, kind == 20 ? 1 : 0);
  SetHmclTargetById(int32_t(Selected().extraWord), 0);
  RedrawCategoryList();
}

// Plays the selected entry once on the presented actor. It does nothing for kind 20, without an
// actor, or when the list is empty.
void CategoryItemListPanel::PreviewSelectedMotion() {
  if (ownRequest.kind == 20) return;
  Actor* actor = GetPresentedActor();
  if (actor == nullptr || entryCount == 0) return;
  const TableAEntry* e = Selected().entry;
  if (e == nullptr) return;
  StartOneShotMotion(actor, TableAEntryId(*e), TableAEntryKeyA(*e), TableAEntryKeyB(*e), previewVectorA);
}

// The redraw comes before the preview, and both read the selection through Selected(), so the
// highlighted row and the motion played belong to the same entry.
void CategoryItemListPanel::SelectionChanged() {
  PanelHighlightStep(this);
  CategoryCursorMoved();
  PreviewSelectedMotion();
}

// Writes the choice into the profile record. `position` matters only for kinds 24 and 25, where it
// picks one of four record entries from the kind's own table: position 2 of kind 24 writes the
// entry at kSlotKeysMotionSlotMenu[2]. Kinds 20 and 21 each have a fixed entry.
void CategoryItemListPanel::ApplyCategoryItem(int32_t position, int32_t itemId, int32_t key) {
  EngineLog().debug(LOGLINE_SET_A_PANEL({}) LOGLINE_SET_A_PUTS_ITEM "{} (key {}) into the profile", kind,
                    itemId, key);
  SetProfileChanged(1);
  const int32_t* table = kind == 24 ? sad::kSlotKeysMotionSlotMenu : sad::kSlotKeysSecondMotionSlotMenu;
  switch (kind) {
    case 24:
    case 25:
      // The position tables have four entries.
      if (position >= 0 && position <= 3) SetProfileRecordItem(table[position], uint16_t(itemId));
      break;
    case 21:
      SetProfileRecordItem(sad::kKind21KeyEntry, uint16_t(itemId));
      break;
    case 20:
      SetProfileRecordItem(sad::kMotionListKeyEntry, uint16_t(itemId));
      // One choice in kind 20 sets four record entries: the id itself, and three more found by
      // looking up the same key under each extra kind. The key must therefore come from the chosen
      // entry, as Confirm passes it.
      for (int32_t k = 0; k < 3; ++k)
        SetProfileRecordItem(sad::kMotionListExtraEntries[k],
                             FindTableAIdByLookupKey(uint16_t(sad::kMotionListExtraKinds[k]), uint16_t(key)));
      break;
    default:
      break;
  }
}

void CategoryItemListPanel::Confirm() {
  if (Actor* actor = GetPresentedActor()) StopOneShotMotion(actor);
  if (kind != 20) SelectCameraPreset(GetPresentedCameraRig(), 1);
  // An empty list's entry 0 names no item: nothing is put into the record.
  const TableAEntry* e = Selected().entry;
  if (entryCount > 0 && e != nullptr)
    ApplyCategoryItem(ownRequest.position, TableAEntryId(*e), TableAEntryLookupKey(*e));
  // Handing the position back as the row lets the slot menu, which starts its cursor from
  // cursorRow, reopen on the slot that was being changed.
  nextRequest.cursorRow = ownRequest.position;
  LeavePanel(this, nextKind, 0);
}

// Ends the preview and restores the camera as Confirm does, but leaves the record alone and passes
// direction 1.
void CategoryItemListPanel::Back() {
  if (Actor* actor = GetPresentedActor()) StopOneShotMotion(actor);
  if (ownRequest.kind != 20) SelectCameraPreset(GetPresentedCameraRig(), 1);
  nextRequest.cursorRow = ownRequest.position;
  LeavePanel(this, nextKind, 1);
}

void CategoryItemListPanel::UpdateLive() {
  RedrawCategoryList();
  PanelDrawStepA(this);
}

MotionListPanel::MotionListPanel(const PanelRequest* request, int32_t panelKind)
    : CategoryItemListPanel(request, [panelKind] {
        // The base class needs the category before this object's own body runs, so the table is
        // searched here and again below for the title and owner. An unknown kind gives category 0
        // and leaves title and nextKind as they were.
        for (const CategoryRow& r : kCategoryKinds)
          if (r.kind == panelKind) return r.category;
        return 0;
      }()) {
  for (const CategoryRow& r : kCategoryKinds) {
    if (r.kind != panelKind) continue;
    pe::SetTextId(display, sad::kCategoryTitleA, r.title);
    pe::SetTextId(display, sad::kCategoryTitleB, r.title);
    nextKind = r.owner;
  }
}

// ---- The motion slot menus (kinds 22, 23) ---------------------------------------

ScreenSetAMotionSlotMenuPanel::ScreenSetAMotionSlotMenuPanel(const PanelRequest* request)
    : ScreenSetAPanel(request) {
  ownRequest.panelId = sad::kEntryMotionSlotMenu;
  SetListState(&list, ListState{1, 1, 5, 5, request->cursorRow, 0, 0, 0});
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  RedrawItemGroup();
  input.holdState = 0;
  EnterHmclPanelState();
  const bool first = ownRequest.kind == 22;
  targetKind = first ? 24 : 25;
  const int32_t* table = first ? sad::kSlotKeysMotionSlotMenu : sad::kSlotKeysSecondMotionSlotMenu;
  for (int32_t i = 0; i < 4; ++i) {
    // Sign-extended like the keys in the profile menu. Each key is also copied to the same offset
    // in the controller's work record, and kept in slotKeys even when the table has no entry for
    // it; only the name text is skipped then.
    const int32_t key = int16_t(ProfileRecordItem(table[i]));
    if (ScreenSetAController* c = gScreenSetAController)
      StoreBE16(c->workRecord.data() + sad::kProfileItemsOffset + 2 * size_t(table[i]), uint16_t(key));
    TableAEntry copy{};
    if (CopyTableAEntryIdA(uint16_t(key), 0, &copy) != 0) {
      // The item points at the local copy, so it is valid only within this pass; what lasts is the
      // text in slotNameTexts.
      const TableAListItem item{&copy, TableAEntryNameTextId(copy), TableAEntryExtraWord(copy)};
      RecordDisplayUpdate(&item, slotNameTexts[i], 64);
      pe::SetText(display, sad::kItemGroupNames[i], slotNameTexts[i]);
    }
    slotKeys[i] = key;
  }
}

ScreenSetAMotionSlotMenuPanel::~ScreenSetAMotionSlotMenuPanel() { EnterHmclIdleState(); }

void ScreenSetAMotionSlotMenuPanel::RedrawItemGroup() {
  const float shade = PanelFadeTint(this);
  for (int32_t r = 0; r < 5; ++r) itemFlags[r].selected = list.cursorRow == r ? 1 : 0;
  for (int32_t r = 0; r < 5; ++r) {
    const sad::GroupRowSpec& row = sad::kItemGroupRows[r];
    // Everything optional is hidden before the second loop shows each row's state: recordA for an
    // unselected row, recordB and recordC for the selected one.
    pe::SetHidden(display, row.recordA, 1);
    pe::SetHidden(display, row.recordB, 1);
    if (row.recordC > 0) pe::SetHidden(display, row.recordC, 1);
    pe::SetHidden(display, sad::kItemGroupNames[r], 0);
    if (row.recordE > 0) pe::SetHidden(display, row.recordE, 0);
  }
  for (int32_t r = 0; r < 5; ++r) {
    const sad::GroupRowSpec& row = sad::kItemGroupRows[r];
    const int32_t s = itemFlags[r].selected;
    pe::SetHidden(display, row.recordA, s);
    pe::SetHidden(display, row.recordB, s == 0 ? 1 : 0);
    pe::SetGrey(display, row.recordB, shade);
    pe::SetHidden(display, row.recordC, s == 0 ? 1 : 0);
    if (r == 4)
      pe::SetTintFromRecord(display, sad::kItemGroupNames[4],
                            s != 0 ? sad::kColourSelectedExtra : sad::kColourExtra, scd::kTintScale);
  }
}

void ScreenSetAMotionSlotMenuPanel::Confirm() {
  const int32_t i = list.cursorRow + list.scrollOffset;
  if (i < 0 || i > 4 || itemFlags[i].enabled == 0) return;
  int32_t k;
  // Rows 0 to 3 open the item list for that slot with its present key; row 4 is the way out to the
  // profile menu. Choosing row 2 in kind 22 therefore leaves for kind 24 with position 2 and
  // slotKeys[2].
  if (i <= 3) {
    nextRequest.cursorRow = 0;
    nextRequest.params[0] = slotKeys[i];
    if (targetKind == -1) return;
    k = targetKind;
  } else {
    nextRequest.cursorRow = ownRequest.position;
    k = 19;
  }
  nextRequest.position = i;
  LeavePanel(this, k, 0);
}

void ScreenSetAMotionSlotMenuPanel::Back() {
  // Backing out clears the saved list cursor and first row, which Confirm leaves alone.
  WritePanelMemory(gScreenSetAController, kind, sad::kSavedListCursor, 0);
  WritePanelMemory(gScreenSetAController, kind, sad::kSavedListFirst, 0);
  nextRequest.position = 0;
  nextRequest.cursorRow = ownRequest.position;
  LeavePanel(this, 19, 1);
}

MotionSlotMenuPanel::MotionSlotMenuPanel(const PanelRequest* request)
    : ScreenSetAMotionSlotMenuPanel(request) {
  const bool first = ownRequest.kind == 22;
  // The titles are the ones kCategoryKinds gives to kinds 24 and 25, so a slot menu and the list
  // it opens share a heading. The slot labels are consecutive ids: 14070 to 14073 for kind 22 and
  // 14074 to 14077 otherwise.
  const int32_t title = first ? 14080 : 14081;
  const int32_t base = first ? 14070 : 14074;
  pe::SetTextId(display, 632, title);
  pe::SetTextId(display, 633, title);
  for (int32_t k = 0; k < 4; ++k) pe::SetTextId(display, 648 + k, base + k);
}
