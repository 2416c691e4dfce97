/*
 * Holds the behaviour shared by set B's catalogue list panels: following an item task, showing
 * messages, gating on the profile and drawing registry rows. Opening a message or starting a task
 * stores a messageMode in the panel, and DispatchMessageMode sends that mode to its handler. The
 * handlers poll: they return while the message or task is still going, then arm the panel again,
 * leave it, or open a further message. The item concerned is always worked out from the list's
 * cursor and scroll at the moment of use, not remembered.
 */
#include "screens/set_b/catalogue/catalogue_list_base.h"

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/state/game_state_singleton.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/set_b/catalogue/profile_gate.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/system_task_poller.h"
#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

CatalogueListBase::CatalogueListBase(const PanelDesc* desc, int32_t kind)
    : ScreenSetBPanel(desc), kind(kind) {
  // Makes the heap given by LastHeapIndex the thread's heap while the two objects are created. The
  // panel owns both, and the destructor deletes them.
  ScopedThreadHeap heap{LastHeapIndex()};
  statusItem = NewHeapObject<ServiceTaskObject>(sbd::kStatusItemKind);
  poller = NewHeapObject<SystemTaskPoller>();
  // tasksAvailable is only ever cleared here; a zero comparison leaves the value it was declared
  // with.
  if (CompareSystemTaskCounter() != 0) tasksAvailable = 0;
}

CatalogueListBase::~CatalogueListBase() {
  panel_elements::SetHidden(displayObject, sbd::kPanelHiddenRecord, 1);
  SystemTaskPollerDelete(poller, 1);
  poller = nullptr;
  DeleteHeapObject(statusItem, 1);
  statusItem = nullptr;
}

void CatalogueListBase::HandleProfileMessage() { AwaitMessageThenResume(this); }
void CatalogueListBase::HandleItemTask() { AwaitItemTask(this); }
void CatalogueListBase::HandleTaskFailedMessage() { AwaitMessageThenResume(this); }
void CatalogueListBase::HandleNotListedMessage() { AwaitMessageThenResumePlain(this); }

// The panel draws as the base does; the status item draws with the online
// screens' list items once it is one of them (it is a plain task object
// here and shows nothing of its own).
void CatalogueListBase::JobRun() { DrawScreenSetBPanel(this, statusItem); }

// The index into the whole catalogue rather than the visible rows: cursor row 3 with the list
// scrolled by 10 is entry 13.
int32_t CurrentItemIndex(const CatalogueListBase* p) {
  return p->listState.cursorRow + p->listState.scrollOffset;
}

int32_t IsCurrentItemListed(const CatalogueListBase* p) {
  if (p == nullptr) return 0;
  return CatalogueTableHasKey(gScreenSetBCatalogue,
                              CatalogueEntryId(gScreenSetBCatalogue, CurrentItemIndex(p)));
}

void TargetCurrentItem(CatalogueListBase* p, int32_t targetSlot) {
  if (p == nullptr) return;
  SetHmclTarget(CatalogueEntryName(gScreenSetBCatalogue, CurrentItemIndex(p)), targetSlot);
}

// Starts the system task for the entry under the cursor and leaves the panel in kItemTask, from
// where AwaitItemTask follows it. The mode is set only once the poller has been started, since
// that handler reads the poller's state.
void StartItemTask(CatalogueListBase* p) {
  if (p == nullptr) return;
  const int32_t index = CurrentItemIndex(p);
  // Any non-zero answer is reduced to 1 before it reaches the poller.
  const int32_t flag = CatalogueEntryQueryA(gScreenSetBCatalogue, index) != 0 ? 1 : 0;
  if (p->poller == nullptr) {
    // Without a poller the task cannot be followed: it fails.
    OpenTaskFailedMessage(p);
    return;
  }
  SystemTaskPollerStart(p->poller, CatalogueEntryAt(gScreenSetBCatalogue, index), flag);
  EngineLog().debug(LOGLINE_SET_B_ITEM_TASK_STARTED({}) "{}", index, ScriptFrameNote());
  p->OnModalStarted();
  p->messageMode = CatalogueListBase::kItemTask;
}

void AwaitItemTask(CatalogueListBase* p) {
  if (p == nullptr || p->poller == nullptr) return;
  // Logs only once the poller has left the running state, which keeps a long task from writing a
  // line at each poll.
  if (p->poller->state != SystemTaskPoller::kRunning)
    EngineLog().debug(LOGLINE_SET_B_ITEM_TASK_POLLER({}) "{}", p->poller->state, ScriptFrameNote());
  // A running task falls to the default case: the mode stays kItemTask and the next dispatch looks
  // again.
  switch (p->poller->state) {
    case SystemTaskPoller::kIdle:
      p->messageMode = CatalogueListBase::kNoMessage;
      p->ArmedStep();
      break;
    case SystemTaskPoller::kFailed:
      // Opening the message replaces kItemTask with kTaskFailedMessage, so the finished task is
      // not handled a second time.
      OpenTaskFailedMessage(p);
      break;
    case SystemTaskPoller::kCompleted: {
      ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
      // The index is read again at completion, so the cursor and scroll must stay put while the
      // task runs; otherwise the result would be applied to another entry.
      const int32_t index = CurrentItemIndex(p);
      if (CatalogueEntryIsUnmarked(cat, index) == 0) CatalogueEntryQueryWithArg(cat, index, 1);
      // Set before the listing check, so a completed task leaves this word at 1 whether or not the
      // item turns out to be listed.
      if (cat != nullptr) cat->wordA = 1;
      if (CatalogueTableHasKey(cat, CatalogueEntryId(cat, index)) == 0)
        OpenNotListedMessage(p);
      else
        p->ArmedStep();
      break;
    }
    default:
      break;
  }
}

namespace {

// Common path of the three messages: issue the request, tell the panel a modal has begun, then
// record the mode that picks the handler to wait for it.
void OpenSetBMessage(CatalogueListBase* p, int32_t textId, int32_t mode) {
  IssueServiceRequest(textId, nullptr);
  p->OnModalStarted();
  p->messageMode = mode;
}

}  // namespace

void OpenProfileMessage(CatalogueListBase* p) {
  OpenSetBMessage(p, sbd::kProfileMessage, CatalogueListBase::kProfileMessage);
}
void OpenTaskFailedMessage(CatalogueListBase* p) {
  OpenSetBMessage(p, sbd::kTaskFailedMessage, CatalogueListBase::kTaskFailedMessage);
}
void OpenNotListedMessage(CatalogueListBase* p) {
  OpenSetBMessage(p, sbd::kNotListedMessage, CatalogueListBase::kNotListedMessage);
}

// kNoMessage and any other mode without a case do nothing, so this can be called when the panel is
// waiting for nothing.
void DispatchMessageMode(CatalogueListBase* p) {
  if (p == nullptr) return;
  switch (p->messageMode) {
    case CatalogueListBase::kProfileMessage:
      p->HandleProfileMessage();
      break;
    case CatalogueListBase::kItemTask:
      p->HandleItemTask();
      break;
    case CatalogueListBase::kTaskFailedMessage:
      p->HandleTaskFailedMessage();
      break;
    case CatalogueListBase::kNotListedMessage:
      p->HandleNotListedMessage();
      break;
    default:
      break;
  }
}

// While the message shows, this returns with the mode unchanged, so the next dispatch asks again.
// Afterwards the mode is cleared last, so kNoMessage stands whatever mode ArmedStep may have set.
void AwaitMessageThenResume(CatalogueListBase* p) {
  if (IsServiceMessageShowing() != 0) return;
  if (p->statusItem != nullptr) MarkListDirty(p->statusItem);
  p->ArmedStep();
  p->messageMode = CatalogueListBase::kNoMessage;
}

// As AwaitMessageThenResume, but the status item is not marked dirty.
void AwaitMessageThenResumePlain(CatalogueListBase* p) {
  if (IsServiceMessageShowing() != 0) return;
  p->ArmedStep();
  p->messageMode = CatalogueListBase::kNoMessage;
}

// Ends by leaving backward instead of arming the panel again, and hides the panel's record first.
void AwaitMessageThenLeaveBackward(CatalogueListBase* p) {
  if (IsServiceMessageShowing() != 0) return;
  if (p->statusItem != nullptr) MarkListDirty(p->statusItem);
  panel_elements::SetHidden(p->displayObject, sbd::kPanelHiddenRecord, 1);
  PanelLeaveBackward(p);
  p->messageMode = CatalogueListBase::kNoMessage;
}

void CatalogueLeaveForward(CatalogueListBase* p) { PanelLeaveForward(p); }

void HidePanelRecordAndLeaveBack(CatalogueListBase* p) {
  panel_elements::SetHidden(p->displayObject, sbd::kPanelHiddenRecord, 1);
  PanelLeaveBackward(p);
}

void ResetToIdle(CatalogueListBase* p) {
  p->namedParams.holdWord = 0;
  PanelEnterIdle(p);
}

void CheckAttemptDue(CatalogueListBase* p) {
  if (p->AttemptDue() != 0) StepPressCounter(p);
}

void ReturnToMenuPanel(CatalogueListBase* p) {
  // The panel's row is its own kind (the hand-over names kinds too).
  SetKindTableWord(gScreenSetBController, p->ownDesc.kind, 6, 0);
  SetKindTableWord(gScreenSetBController, p->ownDesc.kind, 5, 0);
  // The hand-over has to name the menu hub before FinishWithoutResult ends this panel.
  p->handoverDesc.argD = 1;
  p->handoverDesc.kind = sbd::kMenuHubKind;
  p->FinishWithoutResult();
}

// Refuses input without a state module, while a flow is busy, and in states 3, 4 and 5. A showing
// message does not block by itself: it does so only while the request hub exists and is in
// transition.
int32_t CanAcceptInput(CatalogueListBase* p) {
  if (GetCurrentStateModule() == nullptr) return 0;
  if (p->flowHost.IsFlowBusy() != 0) return 0;
  if (p->state == 3 || p->state == 4 || p->state == 5) return 0;
  if (IsServiceMessageShowing() == 0) return 1;
  return gRequestHub != nullptr && IsStateObjectInTransition(gRequestHub) != 0 ? 0 : 1;
}

// Returns 1 when it opened the profile message, which tells the caller to skip its normal work,
// and 0 when the panel may go on. Without a game root the gate is asked about -1.
int32_t CheckProfileOrOpenMessage(CatalogueListBase* p) {
  const int32_t root = gGameRoot != nullptr ? int32_t(gGameRoot->head.words[0]) : -1;
  if (p->NeedsProfile() != 0 && CurrentSetBProfileGate()->ProfileReady(root) == 0) {
    OpenProfileMessage(p);
    return 1;
  }
  return 0;
}

void RunStateWithProfileGate(CatalogueListBase* p) {
  const GameRootPart* part = GetGameRootPart();
  // The gate applies only to a panel of non-zero kind while the relaunch word is 0; a missing root
  // part or a busy profile turns it off, and the state is then dispatched unchecked.
  int32_t gate = part != nullptr && part->relaunchModeWord == 0 ? p->kind : 0;
  if (CurrentSetBProfileGate()->ProfileBusy() != 0) gate = 0;
  // With the profile message already up the check is skipped, since it would open the message
  // again on every call. The state still has to be dispatched so that the panel keeps running.
  if (p->messageMode == CatalogueListBase::kProfileMessage || gate == 0) {
    DispatchObjectState(p);
    return;
  }
  if (CheckProfileOrOpenMessage(p) == 0) DispatchObjectState(p);
}

// The notice is hidden when the current item is listed and shown when it is not. With tint false
// its colour is left as it was.
int32_t ShowNotListedNotice(CatalogueListBase* p, bool tint) {
  const int32_t has = IsCurrentItemListed(p);
  if (tint)
    panel_elements::SetTintFromRecord(p->displayObject, sbd::kCatalogueListNoticeColourRecord,
                                      has != 0 ? sbd::kNormalTintRecord : sbd::kDimmedTintRecord,
                                      scd::kTintScale);
  panel_elements::SetHidden(p->displayObject, sbd::kNoticeRecord, uint32_t(has != 0 ? 1 : 0));
  return has;
}

float RegistryRowPulse(CatalogueListBase* p) {
  const bool running = p->poller != nullptr && p->poller->state == SystemTaskPoller::kRunning;
  // Holds the highlight at full strength while a task runs; otherwise it follows the panel's
  // animated parameter 0. Both are brought to the same range by kTintScale.
  return running ? 255.0f * scd::kTintScale : float(GetFloatParamKeyInt(&p->paramKeys, 0)) * scd::kTintScale;
}

// Value and marker exclude each other: flag 0 shows the value and hides the marker, flag 1 does
// the reverse. Frame and highlight do the same with selected, where 1 shows the highlight.
void ShowRegistryRowValue(Object2D* d, ScreenSetBCatalogue* cat, int32_t e, int32_t flag,
                          const RegistryRowRecords& r, int32_t selected, const float (&normalTint)[3],
                          float pulse) {
  // Guards the index into valueTexts: an entry below 0, or at or past displayOrderCount, gets an
  // empty text and is not formatted.
  const bool inOrder = cat != nullptr && e >= 0 && e < cat->displayOrderCount;
  panel_elements::SetHidden(d, r.value, uint32_t(flag));
  // Formatting comes before the text is read from valueTexts[e] on the next line, so that the row
  // shows the current value.
  if (inOrder) CatalogueFormatValueText(cat, e);
  panel_elements::SetText(d, r.value, inOrder ? cat->valueTexts[e] : "");
  panel_elements::SetTint(d, r.value, normalTint[0], normalTint[1], normalTint[2]);
  panel_elements::SetHidden(d, r.marker, flag == 0 ? 1 : 0);
  panel_elements::SetTint(d, r.marker, normalTint[0], normalTint[1], normalTint[2]);
  panel_elements::SetHidden(d, r.frame, uint32_t(selected));
  panel_elements::SetHidden(d, r.highlight, selected == 0 ? 1 : 0);
  panel_elements::SetTint(d, r.highlight, pulse, pulse, pulse);
}

// Adds the name to what ShowRegistryRowValue draws. The name is shown whatever the flag or the
// selection, and a null name becomes an empty text.
void ShowRegistryRow(Object2D* d, ScreenSetBCatalogue* cat, int32_t e, int32_t flag, const char* name,
                     const RegistryRowRecords& r, int32_t selected, const float (&normalTint)[3],
                     float pulse) {
  panel_elements::SetHidden(d, r.name, 0);
  panel_elements::SetText(d, r.name, name != nullptr ? name : "");
  panel_elements::SetTint(d, r.name, normalTint[0], normalTint[1], normalTint[2]);
  ShowRegistryRowValue(d, cat, e, flag, r, selected, normalTint, pulse);
}
