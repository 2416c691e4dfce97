// System notifications and the interrupt overlay of the in-game flow.
#include "engine/core/heap_indices.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"
#include "screens/ingame/flow_detail.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/two_d_state.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "ui/input/feedback_table.h"

using flow_detail::DeleteOwned;

// Clearing the handle makes a second call do nothing, and DropQueuedSystemUiNotices then answers
// 0.
void CloseFlowListener() {
  if (FlowListenerHandle != nullptr && FlowListenerHandle != INVALID_HANDLE_VALUE) {
    CloseHandle(FlowListenerHandle);
    FlowListenerHandle = nullptr;
  }
}

// Empties the listener's queue of system interface notices without acting on them and answers how
// many there were.
uint32_t DropQueuedSystemUiNotices() {
  if (FlowListenerHandle == nullptr || FlowListenerHandle == INVALID_HANDLE_VALUE) return 0;
  uint32_t dropped = 0;
  DWORD id = 0;
  uintptr_t parameter = 0;
  while (XNotifyGetNext(FlowListenerHandle, XN_SYS_UI, &id, &parameter) != 0) ++dropped;
  if (dropped != 0)
    EngineLog().debug("in-game flow: {} system interface notices from before the reset dropped", dropped);
  return dropped;
}

namespace {

// The controller the guide pause is opened for: the local participant when
// every fighter is automatic, else the first present, included participant.
int32_t GuideController(InGameFlowTask* flow) {
  // Also the answer when the search below finds no included slot whose participant is present.
  const int32_t local = FlowLocalParticipant();
  if (AllFlowActorsAutomatic(flow) == 1) return local;
  for (int32_t e = 0; e < static_cast<int32_t>(kParticipantCount); ++e) {
    const SlotData* slot = FlowRootSlot(e);
    if (slot == nullptr || slot->U8(FlowRootSlotLayout::kExclusionByte) != 0) continue;
    const int32_t participant = slot->U8(FlowRootSlotLayout::kParticipantByte);
    if (FlowPresenceWord(participant) != 0) return participant;
  }
  return local;
}

}  // namespace

// Takes at most one notice per call and answers 1 only when it opened the pause menu. While one of
// the conditions below holds, the queue is not read, so notices stay in it until a later call or
// until DropQueuedSystemUiNotices discards them.
uint32_t PumpFlowNotifications(InGameFlowTask* flow) {
  if (FlowNextSequenceCode() == kSequenceSuspend || GameModeWord == kFlowModeReplay ||
      GameModeWord == kFlowModeOnline || FightActiveWord == 0 ||
      GetGameStatics()->U32(FlowStaticsLayout::kPauseBlockWord) != 0 || FlowLocalOnlyWord() != 0) {
    return 0;
  }
  DWORD id = 0;
  uintptr_t parameter = 0;
  if (XNotifyGetNext(FlowListenerHandle, XN_SYS_UI, &id, &parameter) == 0 || id != XN_SYS_UI) return 0;
  PauseMenuController* menu = flow->pauseMenu;
  // For this notice a parameter of 1 means the system interface has opened; any other value is
  // handled as its closing.
  if (parameter == 1) {
    if (flow->stateCode == kFlowPause) {
      // Only the pause menu may give way to the guide (the controller open,
      // its kind-0 menu active); a page is busy.
      if (menu == nullptr || menu->state != int32_t(kPauseListActive) || menu->activeMenu == nullptr ||
          menu->activeMenu->menuKind != 0 || menu->activeMenu->state != int32_t(kPauseListActive)) {
        return 0;
      }
    }
    const int32_t d = GuideController(flow);
    OpenPauseMenu(flow, d, 0, 0, d);
    if (menu != nullptr) {
      menu->Update();
      menu->systemUiWord = 1;
    }
    // Must come after OpenPauseMenu, which clears this flag. Set earlier, the mark that the system
    // interface caused the pause would be lost.
    flow->systemUiPauseFlag = 1;
    return 1;
  }
  // The guide closed: the menu stays as the player left it.
  flow->systemUiPauseFlag = 0;
  return 0;
}

// Asking for the kind already recorded answers 1 at once: the overlay is not rebuilt and the new
// argument is not stored. For another kind the old overlay is deleted before its successor is
// allocated.
uint32_t OpenInterruptOverlay(InGameFlowTask* flow, int32_t kind, uint32_t argument) {
  if (flow->overlayKind == kind) return 1;
  DeleteOwned(flow->interruptOverlay);
  {
    const ScopedThreadHeap selected(LastHeapIndex());
    // Kinds outside the style table get style 0.
    const int32_t text =
        static_cast<uint32_t>(kind) < kOverlayKindCount ? static_cast<int32_t>(kOverlayStyleTable[kind]) : 0;
    flow->interruptOverlay = ConstructFlowMessageMenu(AllocHeapBlock(sizeof(FlowMessageMenu), kAllocObject),
                                                      1, text, 0, 0, 0, &argument);
  }
  if (FlowMessageMenu* overlay = flow->interruptOverlay) {
    OpenMenu(overlay);
    overlay->inputLock = 1;
  }
  // Saved before the state is overwritten, since CloseFlowOverlay goes back to this value.
  flow->savedStateCode = flow->stateCode;
  flow->stateCode = kFlowOverlay;
  flow->overlayKind = kind;
  flow->overlayArgument = argument;
  EngineLog().debug(LOGLINE_INTERRUPT_OVERLAY({}, {}), kind, flow->savedStateCode);
  return 1;
}

namespace {

int32_t ScanPresentController(int32_t c) {
  const int32_t start = (c == 1 && FlowGroupWord(0) != 0) ? 4 : c;
  for (int32_t k = 0; k < 4; ++k) {
    if (FlowPresenceWord(start + 2 * k) != 0) return start + k;
  }
  return start + 4;
}

}  // namespace

// Updates the overlay and, once it is finished and every watched controller answers again,
// replaces it with the pause menu. Until both hold, the overlay stays and is updated on each call.
void StepInterruptOverlay(InGameFlowTask* flow) {
  FlowMessageMenu* overlay = flow->interruptOverlay;
  if (overlay == nullptr) return;
  overlay->Update();
  if (overlay->IsFinished() == 0 || ControllerWatchOk(&flow->watchRecord) != 1) return;
  // Read before the overlay is deleted below, because the controller number lives in the overlay.
  int32_t c = overlay->controllerWord;
  if (flow->overlayControllerMode == 1) c = ScanPresentController(c);
  int32_t flag = 0;
  int32_t index = 0;
  MapPadIndex(flow, c, &flag, &index);
  DeleteOwned(flow->interruptOverlay);
  // The reference is normally the controller number. In local-only play it is the index of the
  // fighter whose controller is the local participant, or 0 when neither matches. With local
  // participant 3 driving the second fighter, c may be 3 while the reference is 1.
  int32_t reference = c;
  if (FlowLocalOnlyWord() != 0) {
    reference = 0;
    for (uint32_t i = 0; i < 2; ++i) {
      if (flow->actorList[i] != nullptr && flow->actorList[i]->controllerWord == FlowLocalParticipant()) {
        reference = static_cast<int32_t>(i);
        break;
      }
    }
  }
  const int32_t all = static_cast<int32_t>(AllFlowActorsAutomatic(flow));
  if (flow->pauseMenu != nullptr) flow->pauseMenu->OpenPauseMenu(c, flag, index, all, reference);
  flow->stateCode = kFlowPause;
  EngineLog().debug(
      "in-game flow: interrupt overlay of kind {} answered, pause menu opened for controller {}",
      flow->overlayKind, c);
}

// Returns to the state saved on opening. Resetting the kind matters as well: OpenInterruptOverlay
// would otherwise take a new request for the same kind as already served.
void CloseFlowOverlay(InGameFlowTask* flow) {
  DeleteOwned(flow->interruptOverlay);
  flow->overlayKind = kOverlayNone;
  flow->stateCode = flow->savedStateCode;
}

// Deletes the object alone; the flow's state code and overlay kind keep their values, unlike in
// CloseFlowOverlay.
void DeleteInterruptOverlay(InGameFlowTask* flow) { DeleteOwned(flow->interruptOverlay); }

// Updates the overlay without testing whether it has finished, so nothing here deletes it or opens
// the pause menu.
void RunSelfClosingOverlay(InGameFlowTask* flow) {
  if (flow->interruptOverlay != nullptr && flow->overlayKind == kOverlaySelfClosing)
    flow->interruptOverlay->Update();
}

void DrawInterruptOverlay(InGameFlowTask* flow) {
  if (flow->interruptOverlay == nullptr) return;
  // The record lives on the stack for this one draw; the begin and end calls must both get it, in
  // this order around the drawing.
  TwoDStateRecord saved;
  BeginViewBlock(&saved);
  flow->interruptOverlay->Draw();
  EndViewBlock(&saved);
}
