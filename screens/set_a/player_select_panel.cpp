/*
 * Drives the opening panel of the set as a stage machine. While it is closed, OpenStep polls the
 * flow and asks for a redraw, which starts the fade; FadeInDone then sets kStartFlow, and
 * UpdateLive starts the flow's branch and waits for its end before moving on or closing. The
 * constructor and destructor bracket the panel's life: the information host is switched off and on
 * again, and the cursor is read from and written back to the controller's panel memory.
 */
#include "screens/set_a/player_select_panel.h"

#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/screen_set_helpers.h"

namespace sad = set_a_data;

PlayerSelectPanel::PlayerSelectPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  ownRequest.panelId = sad::kEntryPlayerSelect;
  stage = kOpening;
  input.axisA = ListenerAxis{ReadPanelMemory(gScreenSetAController, 0, 0), 7, 1, 1};
  SetActorWordAAndNotifyDirector(GetCurrentStateDirector(), 0);
  if (ScreenSetAInfoHost* host = CompanionInfoHost()) host->open = 0;
  EnterHmclPanelState();
  ResetHmclTargets();
  flowMember.StartSelectFlow();
  input.pressed = 0;
}

PlayerSelectPanel::~PlayerSelectPanel() {
  WritePanelMemory(gScreenSetAController, 0, 0, input.axisA.cursor);
  if (ScreenSetAInfoHost* host = CompanionInfoHost()) host->open = 1;
  EnterHmclIdleState();
}

void PlayerSelectPanel::OpenStep() {
  if (flowMember.IsSelectFlowWaiting() != 0) CallPanelRedraw(this);
}

void PlayerSelectPanel::Redraw() {
  // The state test keeps a later redraw from starting the fade again once the panel has left state
  // 0.
  if (state == 0) PanelBeginFadeIn(this);
}

void PlayerSelectPanel::FadeInDone() {
  PanelEnterLive(this);
  stage = kStartFlow;
}

void PlayerSelectPanel::MoveForward() {
  nextRequest.direction = 0;
  nextRequest.kind = 1;
  ScreenSetAPanel::MoveForward();
}

// Picks the branch and moves the stage on in the same call, so a later update cannot start it
// twice; without a controller the stage stays and the next update tries again.
void StartPlayerSelectFlow(PlayerSelectPanel* p) {
  const ScreenSetAController* c = gScreenSetAController;
  if (c == nullptr || p->stage != PlayerSelectPanel::kStartFlow) return;
  int32_t v = p->FlowValue();
  if (c->routeWord == 1) {
    p->flowMember.LoadPlayerRecordCopy(v);
    p->stage = PlayerSelectPanel::kSelectFlow;
  } else if (p->flowMember.IsControllerRecordPresent() != 0) {
    v = p->FlowValue();
    p->flowMember.ChooseRecord(v);
    p->stage = PlayerSelectPanel::kSelectFlow;
  } else {
    v = p->FlowValue();
    p->flowMember.PrepareRecordUse(v);
    p->stage = PlayerSelectPanel::kPrepareRecord;
  }
}

void PlayerSelectPanel::UpdateLive() {
  PanelDrawStepA(this);
  switch (stage) {
    case kStartFlow:
      StartPlayerSelectFlow(this);
      break;
    case kPrepareRecord:
      if (GetCurrentStateModule() == nullptr) return;
      FinishOverlay(gOverlayAnim);
      MoveForward();
      break;
    case kSelectFlow: {
      // Returning leaves the stage as it is, so the test repeats until the flow has ended and a
      // state module exists; the loaded answer is read only after that.
      if (flowMember.IsSelectFlowEnded() == 0 || GetCurrentStateModule() == nullptr) return;
      FinishOverlay(gOverlayAnim);
      const uint32_t loaded = flowMember.IsSelectFlowLoaded();
      if (loaded == 0) {
        ClosePanel();
      } else if (gScreenSetAController != nullptr && gScreenSetAController->routeWord == 2) {
        stage = kSignIn;
        flowMember.StartSignInFlow();
      } else {
        MoveForward();
      }
      break;
    }
    case kSignIn:
      if (flowMember.IsSignInFlowFinished() != 0) MoveForward();
      break;
    default:
      break;
  }
}
