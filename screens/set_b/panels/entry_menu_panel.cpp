/*
 * Runs a two-page menu: the first page opens the second or hands over to another panel, and the
 * second chooses between shop and owned items. Both pages share one cursor axis, so each page's
 * row is kept in its own word of the kind table and reloaded on a page switch. When the current
 * slot has no figure, a player flow runs first and the idle state waits for it. Backing out of the
 * first page starts a save if the inventory changed, and the panel stays until that save ends.
 */
#include "screens/set_b/panels/entry_menu_panel.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/profile/profile_manager.h"
#include "screens/service_request.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

namespace {

constexpr int32_t kEntryRow = 0;  // the panel's own row of the kind table (its kind)

// LiveStep compares this tag once the dialog has closed, so each message needs its own.
void OpenEntryDialog(EntryMenuPanel* p, int32_t textId, uint32_t tag) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 0;
  request.textId = textId;
  SubmitPanelRequest(p, &request, tag);
}

}  // namespace

EntryMenuPanel::EntryMenuPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {
  items[0] = MenuItemState{};
  items[1] = MenuItemState{};
  ownDesc.panelId = sbd::kEntryElementIndex;
  page = 0;
  // Reopens the page the last entry menu was on; the switch also loads that page's cursor, which
  // the first redraw needs.
  SwitchEntryMenuPage(GetKindTableWord(gScreenSetBController, kEntryRow, sbd::kMenuOpenPageWord), 0);
  if (IsProfileSlotReady() == 0) items[1].enabled = 0;
  if (GetSystemTaskWordA() != 0) items[1].enabled = 0;
  SetFloatParamKey(&paramKeys, 0, sbd::kMenuRampStart, sbd::kMenuRampEnd, sbd::kMenuRampFrames);
  RefreshEntryMenu();
  namedParams.holdWord = 0;
  EnterHmclSlotMenuState();
  ShowSetBFrame(1);
  namedParams.buttonMask |= sbd::kMenuButtonBit;
  // Without the current slot's figure the player steps run before the menu
  // opens; otherwise state 0's first frame opens it.
  if (GetSlotEntryWord(GetCurrentStateDirector()) == 0) {
    flowHost.BlockerStart();
    // While this is set, OnIdleState polls the flow and the base idle step does not run.
    blockerStarted = 1;
  }
}

void EntryMenuPanel::OnIdleState() {
  if (blockerStarted == 0) {
    ScreenSetBPanel::OnIdleState();
    return;
  }
  EntryMenuContinue();
}

// Does nothing while there is no state module. LiveStep also calls it directly after the
// no-profile message closes.
void EntryMenuPanel::ArmedStep() {
  if (GetCurrentStateModule() == nullptr) return;
  FinishOverlay(gOverlayAnim);
  RefreshEntryMenu();
}

// Keeps the rows current while waiting. Once the blocker has finished, the flow continues for the
// controller's player, and clearing the flag gives the idle state back to the base class before
// the fade begins.
void EntryMenuPanel::EntryMenuContinue() {
  RefreshEntryMenu();
  if (flowHost.BlockerFinished() == 0) return;
  ContinuePlayerFlow(&flowHost, ScreenSetBController::ControllerPlayerIndex());
  blockerStarted = 0;
  PanelBeginFadeIn(this);
}

// Only the page is saved here. Rows are stored on confirm and on leaving page 1, so a cursor moved
// on page 0 without confirming is not remembered.
EntryMenuPanel::~EntryMenuPanel() {
  SetKindTableWord(gScreenSetBController, kEntryRow, sbd::kMenuOpenPageWord, page);
  EnterHmclIdleState();
}

// Each row owns three consecutive records and each page two rows, so page 1, row 1 starts 3 * (2 +
// 1) = 9 after the first. As used here, words 0 to 2 are the plain, highlight and text records, 3
// is the text id and 4 the HMCl target.
int32_t EntryMenuPanel::EntryRow(int32_t pg, int32_t row, int32_t word) const {
  return MenuRowRecord(sbd::kEntryFirstRecord + 3 * (2 * pg + row), sbd::kEntryTextBase, pg, row, word);
}

// A page other than 0 or 1 gets an empty axis and no target, because EntryRow has rows for these
// two only.
void EntryMenuPanel::SwitchEntryMenuPage(int32_t newPage, int32_t targetFlag) {
  page = newPage;
  const int32_t w0 = GetKindTableWord(gScreenSetBController, kEntryRow, 0);
  const int32_t w1 = GetKindTableWord(gScreenSetBController, kEntryRow, 1);
  int32_t cursor = 0, count = 0;
  if (page == 0 || page == 1) {
    cursor = page == 0 ? w0 : w1;
    count = 2;
  }
  namedParams.axisA = ListenerAxis{cursor, count, 1, 1};
  if (page == 0 || page == 1) SetHmclTargetById(EntryRow(page, cursor, 4), targetFlag);
}

void EntryMenuPanel::RefreshEntryMenu() {
  // Recomputed at each refresh, since the profile or a system task can change while the menu is
  // open. The second item needs a ready profile and no running task.
  items[1].enabled = IsProfileSlotReady() != 0 ? 1 : 0;
  if (GetSystemTaskWordA() != 0) items[1].enabled = 0;
  panel_elements::SetGroupHidden(displayObject, sbd::kEntrySubPageLayer, page != 1 ? 1 : 0);
  RefreshEntryMenuDisplay();
}

void EntryMenuPanel::RefreshEntryMenuDisplay() {
  Object2D* d = displayObject;
  const int32_t c = namedParams.axisA.cursor;
  const float v = float(GetFloatParamKeyInt(&paramKeys, 0));
  const float scale = scd::kTintScale;
  for (int32_t i = 0; i < 2; ++i) items[i].selected = c == i ? 1 : 0;
  for (int32_t i = 0; i < 2; ++i) {
    int32_t enabled = items[i].enabled, selected = items[i].selected;
    float grey = v;
    // With page 1 open the cursor belongs to that page, so page 0 is drawn frozen: row 0, the one
    // that leads there, stays selected and row 1 looks disabled.
    if (page == 1) {
      selected = enabled = i == 0 ? 1 : 0;
      grey = float(sbd::kMenuFrozenGrey);
    }
    panel_elements::SetHidden(d, EntryRow(0, i, 0), uint32_t(selected));
    panel_elements::SetHidden(d, EntryRow(0, i, 1), selected != 0 ? 0 : 1);
    panel_elements::SetTint(d, EntryRow(0, i, 1), grey * scale, grey * scale, grey * scale);
    panel_elements::SetHidden(d, EntryRow(0, i, 2), 0);
    panel_elements::SetTextId(d, EntryRow(0, i, 2), EntryRow(0, i, 3));
    panel_elements::SetTintFromRecord(d, EntryRow(0, i, 2), enabled != 0 ? 0 : 2, scale);
  }
  if (page != 1) return;
  for (int32_t j = 0; j < 2; ++j) {
    const int32_t selected = c == j ? 1 : 0;
    panel_elements::SetHidden(d, EntryRow(1, j, 0), uint32_t(selected));
    panel_elements::SetHidden(d, EntryRow(1, j, 1), selected != 0 ? 0 : 1);
    panel_elements::SetTint(d, EntryRow(1, j, 1), v * scale, v * scale, v * scale);
    panel_elements::SetHidden(d, EntryRow(1, j, 2), 0);
    panel_elements::SetTextId(d, EntryRow(1, j, 2), EntryRow(1, j, 3));
  }
}

void EntryMenuPanel::LiveStep() {
  RefreshEntryMenu();
  // The dialog closed (the hub is done): its tag cleared; the profile
  // message's close resumes the panel.
  if (pendingRequest != sbd::kNoPendingRequest && gRequestHub != nullptr && gRequestHub->Done() != 0) {
    const uint32_t tag = pendingRequest;
    pendingRequest = sbd::kNoPendingRequest;
    if (tag == sbd::kEntryNoProfileTag) ArmedStep();
  }
  PanelInputGate(this);
}

// The highlight key is evaluated only if one of the two low bits of moved is set, while the target
// is sent on every call.
void EntryMenuPanel::CursorFrameMoved() {
  if ((namedParams.moved & 3u) != 0) EvalFloatParamKey(&paramKeys, 0);
  if (page == 0 || page == 1) SetHmclTargetById(EntryRow(page, namedParams.axisA.cursor, 4), 1);
}

void EntryMenuPanel::ConfirmEntryMenuItem() {
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0) {
    // Stored before the page switch, which overwrites the axis; backing out of page 1 reads this
    // word to return to the same row.
    SetKindTableWord(gScreenSetBController, kEntryRow, 0, c);
    if (c == 0) {
      SwitchEntryMenuPage(1, 1);
    } else if (c == 1) {
      // The item reacts even when drawn disabled, with a message giving the reason. The running
      // task is tested first, so its message wins when the profile is not ready either.
      if (GetSystemTaskWordA() != 0) {
        OpenEntryDialog(this, sbd::kEntryTaskBusyMessage, sbd::kEntryTaskBusyTag);
      } else if (IsProfileSlotReady() != 0) {
        handoverDesc.kind = sbd::kMenuHubKind;
        handoverDesc.argD = 0;
        FinishWithResult();
      } else {
        OpenEntryDialog(this, sbd::kEntryNoProfileMessage, sbd::kEntryNoProfileTag);
      }
    }
  } else if (page == 1) {
    SetKindTableWord(gScreenSetBController, kEntryRow, 1, c);
    if (c == 0 || c == 1) {
      handoverDesc.kind = c == 0 ? sbd::kShopMenuKind : sbd::kOwnedMenuKind;
      handoverDesc.argD = 0;
      FinishWithResult();
    }
  }
}

void EntryMenuPanel::BackOutOfEntryMenu() {
  const int32_t c = namedParams.axisA.cursor;
  if (page == 0) {
    // Going back hands on argD 1, while the forward choices in ConfirmEntryMenuItem hand on 0.
    handoverDesc.argD = 1;
    handoverDesc.kind = sbd::kLeaveSetKind;
    FinishWithoutResult();
    ResetHmclTargets();
    // The shop sets this flag when a purchase succeeds; without a change, leaving starts no save.
    if (gScreenSetBController != nullptr && gScreenSetBController->changedFlag != 0) {
      const uint32_t started = flowHost.BlockerNotifyExit(0);
      EngineLog().debug(LOGLINE_SET_B_START "left with the inventory changed, the save {}{}",
                        started != 0 ? "starts" : "could not start", ScriptFrameNote());
    }
  } else if (page == 1) {
    SetKindTableWord(gScreenSetBController, kEntryRow, 1, c);
    SwitchEntryMenuPage(0, 1);
  }
}

void EntryMenuPanel::LeaveStep() {
  // Mended: the panel and its flow host were deleted once the leave fade
  // ended, mid-way through the exit's save, and the purchase was lost; the
  // panel now stays (undrawn) until that save has ended.
  if (flowHost.IsSaveFlowRunning() != 0) return;
  ScreenSetBPanel::LeaveStep();
}

ScreenSetBPanel* MakeEntryMenu(const PanelDesc* desc) { return NewHeapObject<EntryMenuPanel>(desc); }
