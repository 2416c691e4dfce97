/*
 * Runs a two-level menu as a small state machine. Each frame redraws the rows first and then lets
 * the live step move `step` on. Input is read only in the listening step, so the waiting and
 * message steps cannot be interrupted by a button. The open page and the cursors are kept in one
 * row of the kind table, which outlives the panel: the constructor reads them back, and
 * confirming, backing out of a sub-page and destruction write them.
 */
#include "screens/set_b/panels/menu_hub_panel.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/service_operations.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

// The panel's kind doubles as its row in the kind table. Word 0 of that row holds the main cursor,
// words 1 to kHubPages the sub-page cursors, and kMenuOpenPageWord the page last open.
constexpr int32_t kHubRow = sbd::kMenuHubKind;

// Main items take six records each and sub-page rows three, laid out page after page. With nine
// main items page 1 starts 54 records after the first one, and page 2 starts 3 * kHubSubCounts[0]
// after that.
int32_t HubSubBlockStart(int32_t page) {
  int32_t start = sbd::kHubFirstRecord + 6 * sbd::kHubMainCount;
  for (int32_t k = 1; k < page; ++k) start += 3 * sbd::kHubSubCounts[k - 1];
  return start;
}

// The upper bound is inclusive because page 0 is the main page and the sub-pages count from 1.
bool HubPageValid(int32_t page) { return page >= 0 && page <= sbd::kHubPages; }

// Leaves backward to the entry panel, or out of the set when the
// controller asks for it.
void LeaveHubBackward(MenuHubPanel* p) {
  const ScreenSetBController* ctl = gScreenSetBController;
  p->handoverDesc.argD = 1;
  p->handoverDesc.kind =
      ctl != nullptr && ctl->deepVariantFlag != 0 ? sbd::kLeaveSetKind : sbd::kEntryPanelKind;
  p->FinishWithoutResult();
}

}  // namespace

MenuHubPanel::MenuHubPanel(const PanelDesc* desc) : CatalogueListBase(desc, 1) {
  for (MenuItemState& s : items) s = MenuItemState{};
  page = 0;
  step = kStepInactive;
  ownDesc.panelId = sbd::kHubElementIndex;
  // Reopens the page the destructor saved. A page number out of range gives an axis with no items
  // and sets no target.
  SwitchMenuHubPage(GetKindTableWord(gScreenSetBController, kHubRow, sbd::kMenuOpenPageWord), 0);
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  RefreshMenuHub();
  // Stays 0 until kStepShowHub sets it to 1, once the catalogue is settled and has something to
  // show.
  namedParams.holdWord = 0;
  EnterHmclSlotMenuState();
  RefreshMenuHub();
  PanelBeginFadeIn(this);
  namedParams.buttonMask |= sbd::kMenuButtonBit;
  SetSceneInfoShown(0);
}

MenuHubPanel::~MenuHubPanel() {
  SetKindTableWord(gScreenSetBController, kHubRow, sbd::kMenuOpenPageWord, page);
  EnterHmclIdleState();
}

int32_t MenuHubPanel::MainRow(int32_t i, int32_t word) const {
  return MenuMainRowRecord(sbd::kHubFirstRecord, sbd::kHubTextBase, i, word);
}

int32_t MenuHubPanel::SubRow(int32_t k, int32_t j, int32_t word) const {
  return MenuRowRecord(HubSubBlockStart(k) + 3 * j, sbd::kHubTextBase, k, j, word);
}

// The cursor is read back from the page's own word, so each page reopens where it was last saved.
// The axis must be replaced before the target is set, because TargetMenuHubItem reads the cursor
// from it.
void MenuHubPanel::SwitchMenuHubPage(int32_t newPage, int32_t targetFlag) {
  page = newPage;
  int32_t cursor = 0, count = 0;
  if (page == 0) {
    cursor = GetKindTableWord(gScreenSetBController, kHubRow, 0);
    count = sbd::kHubMainCount;
  } else if (page >= 1 && page <= sbd::kHubPages) {
    cursor = GetKindTableWord(gScreenSetBController, kHubRow, page);
    count = sbd::kHubSubCounts[page - 1];
  }
  namedParams.axisA = ListenerAxis{cursor, count, 1, 1};
  TargetMenuHubItem(targetFlag);
}

void MenuHubPanel::TargetMenuHubItem(int32_t targetFlag) {
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0)
    SetHmclTargetById(MainRow(c, 7), targetFlag);
  else if (page >= 1 && page <= sbd::kHubPages)
    SetHmclTargetById(SubRow(page, c, 4), targetFlag);
}

void MenuHubPanel::RefreshMenuHub() {
  // Shows the open sub-page's layer and hides the others; on page 0 all of them are hidden. The
  // main rows are not touched here.
  for (int32_t k = 1; k <= sbd::kHubPages; ++k)
    panel_elements::SetGroupHidden(displayObject, sbd::kHubPageLayers[k - 1], page == k ? 0 : 1);
  RefreshMenuHubDisplay();
}

void MenuHubPanel::UpdateMenuHubAvailability() {
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  // Until the catalogue has settled the flags keep their earlier values, so items do not flicker
  // off while it loads.
  if (CatalogueSettled(cat) == 0) return;
  // Everything is enabled first and then only switched off, so an item listed with several needs
  // is disabled as soon as one category is missing. The gallery item is set last and its own test
  // decides alone.
  for (MenuItemState& s : items) s.enabled = 1;
  for (const sbd::HubKindNeed& need : sbd::kHubKindNeeds)
    if (CatalogueHasCategory(cat, need.kind) == 0) items[need.item].enabled = 0;
  items[sbd::kHubGalleryItem].enabled = CatalogueHasCategories(cat, sbd::kHubGalleryKinds, 10);
}

void MenuHubPanel::RefreshMenuHubDisplay() {
  Object2D* d = displayObject;
  const int32_t c = namedParams.axisA.cursor;
  const float v = float(GetFloatParamKeyInt(&paramKeys, 0)) * scd::kTintScale;
  const float white = 255.0f * scd::kTintScale;
  for (int32_t i = 0; i < sbd::kHubMainCount; ++i) items[i].selected = c == i ? 1 : 0;
  UpdateMenuHubAvailability();
  const bool subPage = page >= 1 && page <= sbd::kHubPages;
  // The main rows pulse only while the main page is open and holdWord has the highlight value.
  // Otherwise they are drawn at the full 255, scaled like the ramp.
  const float mainGrey = page == 0 && namedParams.holdWord == sbd::kHubHighlightHold ? v : white;
  for (int32_t i = 0; i < sbd::kHubMainCount; ++i) {
    int32_t enabled = items[i].enabled, selected = items[i].selected;
    // On a sub-page the cursor counts sub rows, so it says nothing about the main items. Only the
    // opener of the page is drawn lit and enabled; the locals change, not the stored flags.
    if (subPage) selected = enabled = i == sbd::kHubOpeners[page - 1] ? 1 : 0;
    DrawMenuMainRow(d, sbd::kHubFirstRecord, sbd::kHubTextBase, i, selected, enabled, mainGrey);
  }
  if (!subPage) return;
  for (int32_t j = 0; j < sbd::kHubSubCounts[page - 1]; ++j)
    DrawMenuSubRow(d, HubSubBlockStart(page) + 3 * j, sbd::kHubTextBase, page, j, c == j ? 1 : 0, v);
}

int32_t MenuHubPanel::CanConfirm() {
  // Availability is tracked for main items only, so a sub-page row can always be confirmed.
  if (page != 0) return 1;
  const int32_t c = namedParams.axisA.cursor;
  return c >= 0 && c < sbd::kHubMainCount && items[c].enabled != 0 ? 1 : 0;
}

void MenuHubPanel::CursorFrameMoved() {
  if ((namedParams.moved & 3u) != 0) EvalFloatParamKey(&paramKeys, 0);
  TargetMenuHubItem(1);
}

void MenuHubPanel::ConfirmMenuHubItem() {
  const int32_t c = namedParams.axisA.cursor, p = page;
  if (!HubPageValid(p)) return;
  // Saved before anything else, so that both a page switch and a hand-over leave the cursor to
  // come back to.
  SetKindTableWord(gScreenSetBController, kHubRow, p, c);
  if (p == 0) {
    for (int32_t k = 0; k < sbd::kHubPages; ++k) {
      // The opener at table place k leads to page k + 1, so the first opener opens page 1. An item
      // that is no opener falls through to the leaf table, and one found in neither does nothing.
      if (sbd::kHubOpeners[k] == c) {
        SwitchMenuHubPage(k + 1, 1);
        return;
      }
    }
  }
  for (const sbd::HubLeaf& leaf : sbd::kHubLeaves) {
    if (leaf.page != p || leaf.cursor != c) continue;
    HandOverToMenuLeaf(this, leaf.next, leaf.selection, leaf.variant);
    return;
  }
}

void MenuHubPanel::BackOutOfMenuHub() {
  const int32_t c = namedParams.axisA.cursor, p = page;
  if (!HubPageValid(p)) return;
  if (p >= 1) {
    // The sub-page cursor is saved, then the main page reads word 0, which puts the cursor back on
    // the item confirmed there.
    SetKindTableWord(gScreenSetBController, kHubRow, p, c);
    SwitchMenuHubPage(0, 1);
    return;
  }
  const ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  if (cat != nullptr && cat->wordA != 0) {
    // Leaving is put off: the next steps show the message, clear the dirty word and then leave.
    step = kStepAskDirty;
    return;
  }
  LeaveHubBackward(this);
}

void MenuHubPanel::LeaveMenuHubToOwnedMenu() {
  if (IsParticipantId(0) != 0) RefreshContext(0, items[5].selected);
  SetKindTableWord(gScreenSetBController, kHubRow, 6, 0);
  SetKindTableWord(gScreenSetBController, kHubRow, 5, 0);
  handoverDesc.argD = 1;
  handoverDesc.kind = sbd::kOwnedMenuKind;
  FinishWithoutResult();
}

// Every branch sets a step other than kStepInactive, so LiveStep calls this once. The reset branch
// requests no HMCl state because kStepResetCatalogue does so itself.
void MenuHubPanel::MenuHubActivate() {
  // Without the current slot's figure the player steps come first.
  if (GetSlotEntryWord(GetCurrentStateDirector()) == 0) {
    RequestHmclState(1);
    step = kStepStartBlocker;
  } else if (CatalogueSettled(gScreenSetBCatalogue) != 0) {
    RequestHmclState(1);
    step = kStepShowHub;
  } else {
    step = kStepResetCatalogue;
  }
}

void MenuHubPanel::ObjectFrameRun() {
  RefreshMenuHub();
  RunStateWithProfileGate(this);
}

void MenuHubPanel::LiveStep() {
  if (step == kStepInactive) MenuHubActivate();
  MenuHubStep();
}

// Runs one step per call; a new value of `step` takes effect on the next live frame.
void MenuHubPanel::MenuHubStep() {
  ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
  switch (step) {
    case kStepStartBlocker:
      flowHost.BlockerStart();
      step = kStepAwaitBlocker;
      break;
    case kStepAwaitBlocker:
      if (flowHost.BlockerFinished() != 0) step = kStepContinuePlayerFlow;
      break;
    case kStepContinuePlayerFlow:
      ContinuePlayerFlow(&flowHost, ScreenSetBController::ControllerPlayerIndex());
      step = kStepAwaitStateModule;
      break;
    case kStepAwaitStateModule:
      if (GetCurrentStateModule() == nullptr) break;
      if (IsOverlayActive(gOverlayAnim) != 0) FinishOverlay(gOverlayAnim);
      step = CatalogueSettled(cat) != 0 ? kStepShowHub : kStepResetCatalogue;
      break;
    case kStepResetCatalogue:
      RequestHmclState(1);
      if (statusItem != nullptr) SetListStateArg(statusItem, sbd::kHubWaitText);
      CatalogueReset(cat);
      step = kStepAwaitCatalogue;
      break;
    case kStepAwaitCatalogue:
      // The wait text set by the reset step is given up only here, when the catalogue has settled.
      if (CatalogueSettled(cat) != 0) {
        if (statusItem != nullptr) MarkListDirty(statusItem);
        step = kStepShowHub;
      }
      break;
    case kStepShowHub:
      RequestHmclState(52);
      if (CatalogueShowsNothing(cat) != 0) {
        step = kStepAskEmpty;
      } else {
        namedParams.holdWord = 1;
        step = kStepListening;
      }
      break;
    case kStepListening:
      PanelInputGate(this);
      break;
    case kStepAskDirty:
    case kStepAskEmpty:
      IssueServiceRequest(step == kStepAskDirty ? sbd::kHubDirtyMessage : sbd::kHubEmptyMessage, nullptr);
      // The message and the follow-up step both depend on the current step, so `step` is
      // overwritten only after the request is issued.
      step = step == kStepAskDirty ? kStepAwaitDirtyMessage : kStepAwaitEmptyMessage;
      break;
    case kStepAwaitDirtyMessage:
    case kStepAwaitEmptyMessage:
      if (IsServiceMessageShowing() != 0) break;
      // Cleared only after the dirty message, so the same change is not announced again on the
      // next way out.
      if (step == kStepAwaitDirtyMessage && cat != nullptr) cat->wordA = 0;
      LeaveHubBackward(this);
      break;
    default:
      break;
  }
}

ScreenSetBPanel* MakeMenuHub(const PanelDesc* desc) { return NewHeapObject<MenuHubPanel>(desc); }
