/*
 * Keeps the menu's memory in the controller's kind table: word 0 holds the main page's cursor,
 * word k that of sub-page k, and a further word the open page. SwitchMenuPage loads a page's
 * cursor and row count into axis A, and drawing, confirming and going back all read the cursor
 * from there. Confirming and leaving a sub-page write the cursor back. Each frame redraws first
 * and handles input afterwards.
 */
#include "screens/set_b/panels/paged_menu_panel.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/records/player_record_services.h"
#include "match/state/game_state_singleton.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

bool IsShopMenu(const sbd::MenuConfig& c) { return c.panelId == sbd::kShopMenu.panelId; }

// The first record of sub-page k's rows (after the main rows).
int32_t SubBlockStart(const sbd::MenuConfig& c, int32_t page) {
  // Six records for each main row come first, then three for each sub-page row. With 5 main rows
  // and sub-pages of 2 and 3 rows, page 2 starts at firstRecord + 30 + 6.
  int32_t start = c.firstRecord + 6 * c.mainCount;
  for (int32_t k = 1; k < page; ++k) start += 3 * c.subCounts[k - 1];
  return start;
}

}  // namespace

PagedMenuPanel::PagedMenuPanel(const PanelDesc* desc, const sbd::MenuConfig& config)
    : ScreenSetBPanel(desc), config(config) {
  for (MenuItemState& s : items) s = MenuItemState{};
  page = 0;
  ownDesc.panelId = config.elementIndex;
  // The page has to be open before the first refresh below, which reads both the page and the
  // cursor set here.
  SwitchMenuPage(GetKindTableWord(gScreenSetBController, config.panelId, sbd::kMenuOpenPageWord), 0);
  // The ramp is keyed before the refresh too, because its current value is the grey of the
  // highlighted row.
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  RefreshMenuPanel();
  namedParams.holdWord = 0;
  namedParams.buttonMask |= sbd::kMenuButtonBit;
  EnterHmclSlotMenuState();
}

PagedMenuPanel::~PagedMenuPanel() {
  SetKindTableWord(gScreenSetBController, config.panelId, sbd::kMenuOpenPageWord, page);
  EnterHmclIdleState();
}

int32_t PagedMenuPanel::MainRow(int32_t i, int32_t word) const {
  return MenuMainRowRecord(config.firstRecord, config.textBase, i, word);
}

// k counts from 1, j from 0. Words 3 and above are text numbers and do not depend on the record
// position passed in.
int32_t PagedMenuPanel::SubRow(int32_t k, int32_t j, int32_t word) const {
  return MenuRowRecord(SubBlockStart(config, k) + 3 * j, config.textBase, k, j, word);
}

void PagedMenuPanel::SwitchMenuPage(int32_t newPage, int32_t targetFlag) {
  page = newPage;
  // Slot 0 is the main page, so the array needs one more place than there are sub-pages, and
  // config.pages must not exceed kMenuMaxPages.
  int32_t remembered[sbd::kMenuMaxPages + 1] = {};
  for (int32_t w = 0; w <= config.pages; ++w)
    remembered[w] = GetKindTableWord(gScreenSetBController, config.panelId, w);
  int32_t cursor = 0, count = 0;
  if (page == 0) {
    cursor = remembered[0];
    count = config.mainCount;
  } else if (page >= 1 && page <= config.pages) {
    cursor = remembered[page];
    count = config.subCounts[page - 1];
  }
  // The whole axis is replaced, so nothing of the previous page's cursor or count remains. A page
  // outside 0..pages gets an empty axis, and the call below then sets no target.
  namedParams.axisA = ListenerAxis{cursor, count, 1, 1};
  TargetCurrentMenuItem(targetFlag);
}

void PagedMenuPanel::TargetCurrentMenuItem(int32_t targetFlag) {
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0) {
    // Word 7 of a main row and word 4 of a sub-page row both give the row's second text number,
    // which serves as the target id.
    SetHmclTargetById(MainRow(c, 7), targetFlag);
  } else if (page >= 1 && page <= config.pages) {
    SetHmclTargetById(SubRow(page, c, 4), targetFlag);
  }
}

void PagedMenuPanel::RefreshMenuPanel() {
  for (int32_t k = 1; k <= config.pages; ++k)
    panel_elements::SetGroupHidden(displayObject, config.pageLayers[k - 1], page == k ? 0 : 1);
  RefreshMenuDisplay();
}

void PagedMenuPanel::RefreshMenuDisplay() {
  Object2D* d = displayObject;
  const int32_t c = namedParams.axisA.cursor;
  const float v = float(GetFloatParamKeyInt(&paramKeys, 0));
  const float scale = scd::kTintScale;
  for (int32_t i = 0; i < config.mainCount; ++i) items[i].selected = c == i ? 1 : 0;
  const bool subPage = page >= 1 && page <= config.pages;
  for (int32_t i = 0; i < config.mainCount; ++i) {
    int32_t enabled = items[i].enabled, selected = items[i].selected;
    float grey = v;
    if (subPage) {
      // On a sub-page the cursor counts sub-page rows, so the main rows cannot be lit from it. The
      // row that opened the page stays lit at a fixed grey and the others are drawn disabled: with
      // openers[1] == 3, page 2 lights main row 3 wherever the cursor stands.
      selected = enabled = i == config.openers[page - 1] ? 1 : 0;
      grey = float(sbd::kMenuFrozenGrey);
    }
    DrawMenuMainRow(d, config.firstRecord, config.textBase, i, selected, enabled, grey * scale);
  }
  if (!subPage) return;
  for (int32_t j = 0; j < config.subCounts[page - 1]; ++j)
    DrawMenuSubRow(d, SubBlockStart(config, page) + 3 * j, config.textBase, page, j, c == j ? 1 : 0,
                   v * scale);
}

void PagedMenuPanel::LiveStep() {
  RefreshMenuPanel();
  PanelInputGate(this);
}

void PagedMenuPanel::ArmedStep() {
  if (GetCurrentStateModule() == nullptr) return;
  RefreshMenuPanel();
}

int32_t PagedMenuPanel::CanConfirm() {
  // Only the shop menu refuses a disabled item here; the other menu answers 1 and drops the
  // confirm inside ConfirmMenuItem.
  if (!IsShopMenu(config)) return 1;
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0 && c >= 0 && c < config.mainCount && items[c].enabled == 0) return 0;
  return 1;
}

void PagedMenuPanel::CursorFrameMoved() {
  // The ramp is evaluated only when one of the two low bits of moved is set, while the target is
  // renewed on every call.
  if ((namedParams.moved & 3u) != 0) EvalFloatParamKey(&paramKeys, 0);
  TargetCurrentMenuItem(1);
}

void PagedMenuPanel::ConfirmMenuItem() {
  const int32_t c = namedParams.axisA.cursor, p = page;
  if (!IsShopMenu(config) && c >= 0 && c < config.mainCount && items[c].enabled == 0) return;
  if (p < 0 || p > config.pages) return;
  // Stored before any page switch, because SwitchMenuPage reads the remembered words back and
  // overwrites the axis.
  SetKindTableWord(gScreenSetBController, config.panelId, p, c);
  if (p == 0) {
    for (int32_t k = 0; k < config.pages; ++k) {
      // Openers are matched by main row: with openers {2, 4}, confirming row 4 opens page 2. A row
      // that opens nothing falls through to the leaves.
      if (config.openers[k] == c) {
        SwitchMenuPage(k + 1, 1);
        return;
      }
    }
  }
  for (const sbd::MenuLeaf& leaf : sbd::kMenuLeaves) {
    if (leaf.page != p || leaf.cursor != c) continue;
    const int32_t next = IsShopMenu(config) ? leaf.shopNext : leaf.ownedNext;
    // One leaf table serves both menus; a negative successor means the leaf leads nowhere from
    // this menu, and the panel stays open.
    if (next < 0) return;
    HandOverToMenuLeaf(this, next, leaf.selection, leaf.variant);
    return;
  }
}

void PagedMenuPanel::BackOutOfMenu() {
  const int32_t c = namedParams.axisA.cursor, p = page;
  if (p < 0 || p > config.pages) return;
  if (p >= 1) {
    // The sub-page's cursor is saved before the switch replaces it, so reopening the page finds
    // the same row.
    SetKindTableWord(gScreenSetBController, config.panelId, p, c);
    SwitchMenuPage(0, 1);
    return;
  }
  handoverDesc.argD = 1;
  handoverDesc.kind = sbd::kEntryPanelKind;
  FinishWithoutResult();
}

void PagedMenuPanel::LeaveToInterlude() {
  handoverDesc.argD = 0;
  handoverDesc.kind = sbd::kInterludeKind;
  FinishWithResult();
}

void PagedMenuPanel::LeaveWhenPlayersActive() {
  if (CountActivePlayerRecords() != 0) FinishWithoutResult();
}

ScreenSetBPanel* MakeShopCategoryMenu(const PanelDesc* desc) {
  return NewHeapObject<PagedMenuPanel>(desc, sbd::kShopMenu);
}

ScreenSetBPanel* MakeOwnedCategoryMenu(const PanelDesc* desc) {
  return NewHeapObject<PagedMenuPanel>(desc, sbd::kOwnedMenu);
}
