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
  SwitchMenuPage(GetKindTableWord(gScreenSetBController, config.panelId, sbd::kMenuOpenPageWord), 0);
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
  const int32_t base = config.firstRecord + 6 * i;
  switch (word) {
    case 0:
      return base;
    case 1:
      return base + 1;
    case 2:
      return i % 2 == 0 ? base + 4 : -1;  // odd rows have no second looks
    case 3:
      return i % 2 == 0 ? base + 5 : -1;
    case 4:
      return base + 2;
    case 5:
      return base + 3;
    case 6:
      return config.textBase + i;
    default:
      return config.textBase + 50 + i;
  }
}

int32_t PagedMenuPanel::SubRow(int32_t k, int32_t j, int32_t word) const {
  return MenuRowRecord(SubBlockStart(config, k) + 3 * j, config.textBase, k, j, word);
}

void PagedMenuPanel::SwitchMenuPage(int32_t newPage, int32_t targetFlag) {
  page = newPage;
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
  namedParams.axisA = ListenerAxis{cursor, count, 1, 1};
  TargetCurrentMenuItem(targetFlag);
}

void PagedMenuPanel::TargetCurrentMenuItem(int32_t targetFlag) {
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0) {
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
      selected = enabled = i == config.openers[page - 1] ? 1 : 0;
      grey = float(sbd::kMenuFrozenGrey);
    }
    if (MainRow(i, 0) >= 0) panel_elements::SetHidden(d, MainRow(i, 0), uint32_t(selected));
    panel_elements::SetHidden(d, MainRow(i, 1), selected != 0 ? 0 : 1);
    panel_elements::SetTint(d, MainRow(i, 1), grey * scale, grey * scale, grey * scale);
    if (MainRow(i, 2) >= 0) panel_elements::SetHidden(d, MainRow(i, 2), uint32_t(selected));
    if (MainRow(i, 3) >= 0) panel_elements::SetHidden(d, MainRow(i, 3), selected != 0 ? 0 : 1);
    for (const int32_t w : {4, 5}) {
      panel_elements::SetHidden(d, MainRow(i, w), 0);
      panel_elements::SetTextId(d, MainRow(i, w), MainRow(i, 6));
      panel_elements::SetTintFromRecord(d, MainRow(i, w), enabled != 0 ? 0 : 2, scale);
    }
  }
  if (!subPage) return;
  for (int32_t j = 0; j < config.subCounts[page - 1]; ++j) {
    const int32_t selected = c == j ? 1 : 0;
    panel_elements::SetHidden(d, SubRow(page, j, 0), uint32_t(selected));
    panel_elements::SetHidden(d, SubRow(page, j, 1), selected != 0 ? 0 : 1);
    panel_elements::SetTint(d, SubRow(page, j, 1), v * scale, v * scale, v * scale);
    panel_elements::SetHidden(d, SubRow(page, j, 2), 0);
    panel_elements::SetTextId(d, SubRow(page, j, 2), SubRow(page, j, 3));
  }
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
  if (!IsShopMenu(config)) return 1;
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0 && c >= 0 && c < config.mainCount && items[c].enabled == 0) return 0;
  return 1;
}

void PagedMenuPanel::CursorFrameMoved() {
  if ((namedParams.moved & 3u) != 0) EvalFloatParamKey(&paramKeys, 0);
  TargetCurrentMenuItem(1);
}

void PagedMenuPanel::ConfirmMenuItem() {
  const int32_t c = namedParams.axisA.cursor, p = page;
  if (!IsShopMenu(config) && c >= 0 && c < config.mainCount && items[c].enabled == 0) return;
  if (p < 0 || p > config.pages) return;
  SetKindTableWord(gScreenSetBController, config.panelId, p, c);
  if (p == 0) {
    for (int32_t k = 0; k < config.pages; ++k) {
      if (config.openers[k] == c) {
        SwitchMenuPage(k + 1, 1);
        return;
      }
    }
  }
  for (const sbd::MenuLeaf& leaf : sbd::kMenuLeaves) {
    if (leaf.page != p || leaf.cursor != c) continue;
    const int32_t next = IsShopMenu(config) ? leaf.shopNext : leaf.ownedNext;
    if (next < 0) return;
    HandOverToMenuLeaf(this, next, leaf.selection, leaf.variant);
    return;
  }
}

void PagedMenuPanel::BackOutOfMenu() {
  const int32_t c = namedParams.axisA.cursor, p = page;
  if (p < 0 || p > config.pages) return;
  if (p >= 1) {
    SetKindTableWord(gScreenSetBController, config.panelId, p, c);
    SwitchMenuPage(0, 1);
    return;
  }
  handoverDesc.argD = 1;
  handoverDesc.kind = sbd::kEntryPanelKind;
  FinishWithoutResult();
}

void PagedMenuPanel::LeaveToPanel1() {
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
