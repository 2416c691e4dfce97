/*
 * Steps the match menu's presenter one frame at a time. A frame runs either the current mode or
 * the alternative phase; after a mode's step the selected id is compared with the last one seen,
 * and a change may pick the next mode. Each mode is a small state machine with its own step word,
 * so a step that has to wait leaves the word unchanged and runs again next frame. The modes share
 * the held dialog, the scene handler and the scratch record block. The banner choice follows the
 * same ids but touches only the global banner panel.
 */
#include "screens/match_control/menu_presenter.h"

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "match/state/item_flag_block.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/banner_panel.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "screens/match_control/match_session.h"
#include "screens/match_control/menu_panels.h"
#include "screens/records/persistent_records.h"
#include "screens/service_request.h"
#include "ui/draw2d/object2d.h"

namespace mt = match_data;

namespace {

// Takes the address of the pointer so that it can be cleared together with the object. The steps
// use a null dialog as a sign of its own, so a pointer left behind after the delete would be
// polled as a live operation.
void DeleteDialog(MenuDialog** word) {
  if (*word != nullptr) DeleteHeapObject(*word, 1);
  *word = nullptr;
}

// Enters mode m with its step word: at menu depth one it restarts through
// the alternative phase; otherwise only when no mode runs.
void EnterMode(MatchMenuPresenter* p, int32_t m, int32_t* stepWord) {
  // At depth one the mode is set even when another one is running. At other depths a running mode
  // wins and the request is dropped.
  if (IsMenuDepthOne(gMatchMenuControl) != 0) {
    p->altPhaseStep = MatchMenuPresenter::kAltStart;
    *stepWord = 0;
    // The mode's own steps do not run while the phase is 1. PresenterAltStep sets it back to 0
    // once no dialog is held, and the mode then starts from step 0 on the following frame.
    p->presenterPhase = 1;
    p->mode = m;
  } else if (p->mode == MatchMenuPresenter::kModeIdle) {
    *stepWord = 0;
    p->mode = m;
  }
}

// The presenter prompt: kind 2, text 24999, fifth word 0, sent to the hub
// when there is one. Modes 6 and 7 ensure the hub as the menu's prompts do;
// when it cannot be had the prompt counts as declined.
bool SendPresenterPrompt() {
  // The hub is fetched before the request is built, so a false return means that nothing was sent
  // and the caller must not wait for an answer.
  RequestHub* hub = EnsureRequestHub(0, mt::kHubJobGroup);
  if (hub == nullptr) {
    EngineLog().warn("match menu: no request hub for the presenter's prompt; declined");
    return false;
  }
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.textId = mt::kPromptTextId;
  request.choice = 0;
  StartHubRequest(hub, &request);
  return true;
}

// 1 once the hub's request has finished and was accepted; -1 finished and
// not accepted (or no hub); 0 while it runs.
int32_t PromptAnswer() {
  // The hub is read again on each poll. If it has gone since the prompt was sent, the answer is -1
  // and the waiting mode can still end; an answer of 1 therefore also tells the caller that
  // gRequestHub is not null.
  RequestHub* hub = gRequestHub;
  if (hub == nullptr) return -1;
  if (IsHubRequestFinished(hub) == 0) return 0;
  return GetServiceResultWord(hub) == 1 ? 1 : -1;
}

// A missing scene handler counts as done. The closing steps wait on this test, and without that
// rule a presenter with no scene would never give the menu back.
bool SceneStepDone(const MatchMenuPresenter* p) {
  return p->sceneHandler == nullptr || p->sceneHandler->step == MatchSceneHandler::kStepDone;
}

// The close of a presenter mode: the opening transition and the menu back
// where the mode was entered.
void CloseNotification() {
  StartMenuTransitionAlt(gMatchMenuControl);
  RestoreMenuAfterMode(gMatchMenuControl);
}

// The scratch block takes precedence while it exists; once DestroyScratchRecordBlock has cleared
// it, the same call yields the working block. The pointer should be fetched at each use and not
// kept across steps.
PersistentRecordBlock* RecordBlock() {
  if (gScratchRecordBlock != nullptr) return gScratchRecordBlock;
  return gWorkingRecordBlock;
}

// The flag is cleared after the call, so one request leads to one notification however many answer
// steps follow.
void Notify(MatchMenuPresenter* p) {
  if (p->pendingNotify == 1) {
    NotifyPersistentBlock(RecordBlock());
    p->pendingNotify = 0;
  }
}

}  // namespace

MatchMenuPresenter::MatchMenuPresenter() = default;

// Only the two dialogs and the scratch block are released here. The scene handler is borrowed and
// is left alone.
MatchMenuPresenter::~MatchMenuPresenter() {
  DeleteDialog(&dialog);
  DeleteDialog(&subDialog);
  if (gScratchRecordBlock != nullptr) DestroyScratchRecordBlock();
}

// Overwrites the global without looking at it, so call it only while gScratchRecordBlock is null
// or the earlier block is lost. When the allocation fails the global stays null, which is what the
// callers test.
void CreateScratchRecordBlock() {
  auto* block = static_cast<PersistentRecordBlock*>(
      AllocHeapBlock(uint32_t(sizeof(PersistentRecordBlock)), kAllocObject));
  if (block != nullptr) InitPersistentRecordBlock(block);
  gScratchRecordBlock = block;
}

// Clearing the pointer makes a second call do nothing and lets ModeOneStep create a fresh block on
// its next run.
void DestroyScratchRecordBlock() {
  if (gScratchRecordBlock != nullptr) HeapFree(gScratchRecordBlock, kAllocObject);
  gScratchRecordBlock = nullptr;
}

// The selection is watched only through RunPresenterMode, so an id that changes during the
// alternative phase is noticed when the phase is back at 0.
void PresenterFrameUpdate(MatchMenuPresenter* p) {
  if (p == nullptr) return;
  if (p->presenterPhase == 0) {
    RunPresenterMode(p);
  } else if (p->presenterPhase == 1) {
    PresenterAltStep(p);
  }
}

void RunPresenterMode(MatchMenuPresenter* p) {
  if (p == nullptr) return;
  switch (p->mode) {
    case MatchMenuPresenter::kModeRecordScreen:
      ModeOneStep(p);
      break;
    case MatchMenuPresenter::kModeRecordOperation:
      PresenterModeTwoStep(p);
      break;
    case MatchMenuPresenter::kModeMenuScreen:
      ModeThreeStep(p);
      break;
    case MatchMenuPresenter::kModeCloseOperation:
      PresenterModeFourStep(p);
      break;
    case MatchMenuPresenter::kModeStoreValues:
      PresenterModeFiveStep(p);
      break;
    case MatchMenuPresenter::kModeItemFlagReset:
      ModeSixStep(p);
      break;
    case MatchMenuPresenter::kModeLeavePrompt:
      ModeSevenStep(p);
      break;
    default:
      break;
  }
  // Runs after the step, so a mode picked here takes its first step next frame. It also runs in
  // the idle mode, which is how a mode gets started at all.
  WatchSelection(p);
}

// Acts on a change of the id, not on its value. The new id is stored before anything else is
// decided, so it is handled once: if EnterMode drops it because another mode runs, it is not tried
// again until the id has changed to something else and back.
void WatchSelection(MatchMenuPresenter* p) {
  MatchMenuControl* c = gMatchMenuControl;
  if (p == nullptr || c == nullptr) return;
  const int32_t id = c->selectedId;
  if (id == p->lastSelectedId) return;
  p->lastSelectedId = id;
  SelectBannerAnimForId(p, id);
  // Ids 2000 to 2134 open the records screen inside the match sequence. Outside it no mode starts:
  // the selection is saved for the return and the menu leaves with exit code 4.
  if (id >= 2000 && id <= 2134) {
    if (InMatchSequence()) {
      // The same choice as in EnterMode: depth one restarts through the alternative phase, other
      // depths need the idle mode.
      if (IsMenuDepthOne(c) != 0) {
        p->altPhaseStep = MatchMenuPresenter::kAltStart;
        p->presenterPhase = 1;
        p->modeOneStep = MatchMenuPresenter::kRecordStart;
        p->mode = MatchMenuPresenter::kModeRecordScreen;
      } else if (p->mode == MatchMenuPresenter::kModeIdle) {
        p->mode = MatchMenuPresenter::kModeRecordScreen;
        p->modeOneStep = MatchMenuPresenter::kRecordStart;
      }
    } else {
      SaveReturnSelection(c);
      SetMenuExitCode(4);
    }
    return;
  }
  const bool rangeId = (id >= 1000 && id <= 1321) || (id >= 1500 && id <= 1501);
  if (rangeId) {
    // The records screen hides the scene in its first step. Moving from it to one of these ids at
    // depth one would otherwise leave the scene hidden, as the mode that would have shown it again
    // is being replaced.
    if (p->mode == MatchMenuPresenter::kModeRecordScreen && IsMenuDepthOne(c) != 0 &&
        p->sceneHandler != nullptr)
      SetSceneVisible(p->sceneHandler, 1);
    // Not every id in the outer range starts something. 1136, 1313 and 1320, for example, pass the
    // range test and match no branch, so only the banner reacts to them.
    if ((id >= 1000 && id <= 1135) || (id >= 1300 && id <= 1312)) {
      EnterMode(p, MatchMenuPresenter::kModeMenuScreen, &p->modeThreeStep);
    } else if (id >= 1314 && id <= 1318) {
      EnterMode(p, MatchMenuPresenter::kModeCloseOperation, &p->modeFourStep);
    } else if (id == 1319) {
      EnterMode(p, MatchMenuPresenter::kModeItemFlagReset, &p->modeSixStep);
    } else if (id == 1321) {
      EnterMode(p, MatchMenuPresenter::kModeStoreValues, &p->modeFiveStep);
    } else if (id == 1500) {
      SetMenuExitCode(2);
    } else if (id == 1501) {
      SetMenuExitCode(5);
    }
  }
  // The leave prompt takes over whatever mode is running, without EnterMode's idle test. The
  // replaced mode's step word stays where it was and is reset when that mode is next entered.
  if (id == 101) {
    p->modeSevenStep = MatchMenuPresenter::kLeaveAwaitMenu;
    p->mode = MatchMenuPresenter::kModeLeavePrompt;
  }
}

// Runs the records screen from hiding the scene to the player's answer. A confirmed screen goes on
// to mode 2 with the scratch block kept; a declined one undoes the set-up and returns to the idle
// mode.
void ModeOneStep(MatchMenuPresenter* p) {
  MatchMenuControl* c = gMatchMenuControl;
  if (p == nullptr || c == nullptr) return;
  switch (p->modeOneStep) {
    case MatchMenuPresenter::kRecordStart:
      StartMenuTransition(c);
      if (p->sceneHandler != nullptr) {
        PrepareSceneActors(p->sceneHandler);
        SetSceneVisible(p->sceneHandler, 0);
      }
      // The counter is lowered before it is tested, so 2 gives three waiting frames: 1, 0, then
      // -1, which moves on.
      p->delayFrames = 2;
      p->modeOneStep = MatchMenuPresenter::kRecordDelay;
      break;
    case MatchMenuPresenter::kRecordDelay:
      p->delayFrames = p->delayFrames - 1;
      if (p->delayFrames < 0) p->modeOneStep = MatchMenuPresenter::kRecordOpenScreen;
      break;
    case MatchMenuPresenter::kRecordSkipDelay:
      p->modeOneStep = MatchMenuPresenter::kRecordOpenScreen;
      break;
    case MatchMenuPresenter::kRecordOpenScreen: {
      // The guard lasts to the end of this case, so the creation of the block and the loading of
      // the slot scene both happen inside it.
      ScopedThreadHeap last(LastHeapIndex());
      // After a retry from mode 2 the block still exists. It is then used again as it is, and only
      // the record tag below is written anew.
      if (gScratchRecordBlock == nullptr) {
        CreateScratchRecordBlock();
        if (PersistentRecordBlock* block = gScratchRecordBlock) {
          PersistentRecordOp(block, 0, 0);
          block->slotModeWord = 0;
          SetSharedControl(block, 1);
        }
      }
      // Without the scratch block the records screen has nothing to write
      // to; the record word is left out.
      if (gScratchRecordBlock != nullptr && c->depth >= 0 && c->depth <= 1)
        SetRecordTag(gScratchRecordBlock, c->savedRecord[c->depth]);
      // A dialog left from an earlier pass must go first. kRecordAwaitAnswer polls whatever
      // `dialog` holds and would take an old finished dialog for the new screen's answer.
      DeleteDialog(&p->dialog);
      p->dialogWord = 0;
      // A slot that is already open is not loaded again; the next step finds its object directly.
      if (gDisplaySlotHub != nullptr && DisplaySlotIsOpen(gDisplaySlotHub, mt::kRecordsDisplaySlot) == 0)
        LoadOverlaySlotScene(gDisplaySlotHub);
      p->modeOneStep = MatchMenuPresenter::kRecordAwaitScene;
      break;
    }
    case MatchMenuPresenter::kRecordAwaitScene:
      if (gDisplaySlotHub != nullptr &&
          GetDisplaySlotObject(gDisplaySlotHub, mt::kRecordsDisplaySlot) != nullptr) {
        // The step advances together with the build, so the object is built once and not on each
        // frame of waiting.
        Build2DObjectFromResource(GetDisplaySlotObject(gDisplaySlotHub, mt::kRecordsDisplaySlot), 0, 0);
        p->modeOneStep = MatchMenuPresenter::kRecordAwaitAnswer;
      }
      break;
    case MatchMenuPresenter::kRecordAwaitAnswer:
      if (p->dialog == nullptr || p->dialog->HeldOpIsFinished() == 0) break;
      // The first answer is tested first, so it wins if both are set. The answers must be read
      // before the delete, which is why each branch deletes the dialog for itself.
      if (p->dialog->FirstAnswer() != 0) {
        DeleteDialog(&p->dialog);
        p->modeOneStep = MatchMenuPresenter::kRecordConfirmed;
      } else if (p->dialog->SecondAnswer() != 0) {
        DeleteDialog(&p->dialog);
        p->modeOneStep = MatchMenuPresenter::kRecordDeclined;
        // Declining drops the scratch block, so RecordBlock falls back to the working one, and
        // closes the slot. The scene hidden at the start is placed and shown again, and
        // kRecordDeclined waits for it.
        DestroyScratchRecordBlock();
        if (gDisplaySlotHub != nullptr) DisplaySlotClose(gDisplaySlotHub, mt::kRecordsDisplaySlot);
        if (p->sceneHandler != nullptr) {
          StartPlacementStage(p->sceneHandler);
          SetSceneVisible(p->sceneHandler, 1);
        }
      } else {
        p->modeOneStep = MatchMenuPresenter::kRecordDone;
        DeleteDialog(&p->dialog);
      }
      break;
    case MatchMenuPresenter::kRecordConfirmed:
      p->modeOneStep = MatchMenuPresenter::kRecordDone;
      // Mode 2 starts at its waiting step, which has no case in PresenterModeTwoStep: nothing
      // happens there until the step word is moved on from outside.
      p->modeTwoStep = MatchMenuPresenter::kOperationAwaitScreen;
      p->mode = MatchMenuPresenter::kModeRecordOperation;
      break;
    case MatchMenuPresenter::kRecordDeclined:
      // The menu comes back only after the scene has finished its placement.
      if (!SceneStepDone(p)) break;
      StartMenuTransitionAlt(c);
      p->mode = MatchMenuPresenter::kModeIdle;
      RestoreMenuAfterMode(c);
      p->modeOneStep = MatchMenuPresenter::kRecordDone;
      break;
    default:
      break;
  }
}

// Waits for a menu screen's dialogs and then restores the menu. kScreenAwaitDialogs has no case of
// its own; the screen that places a dialog also has to set the step that waits for it.
void ModeThreeStep(MatchMenuPresenter* p) {
  MatchMenuControl* c = gMatchMenuControl;
  if (p == nullptr || c == nullptr) return;
  switch (p->modeThreeStep) {
    case MatchMenuPresenter::kScreenStart:
      p->modeThreeStep = MatchMenuPresenter::kScreenAwaitDialogs;
      break;
    case MatchMenuPresenter::kScreenAwaitDialog:
      if (p->dialog != nullptr && p->dialog->HeldOpIsFinished() == 1) {
        DeleteDialog(&p->dialog);
        p->modeThreeStep = MatchMenuPresenter::kScreenAwaitScene;
        // Only the main dialog prepares and places the scene again. After the sub-dialog the last
        // step just checks the scene as it stands.
        if (p->sceneHandler != nullptr) {
          PrepareSceneActors(p->sceneHandler);
          StartPlacementStage(p->sceneHandler);
        }
      }
      break;
    case MatchMenuPresenter::kScreenAwaitSubDialog:
      if (p->subDialog != nullptr && p->subDialog->HeldOpIsFinished() != 0) {
        DeleteDialog(&p->subDialog);
        p->modeThreeStep = MatchMenuPresenter::kScreenAwaitScene;
      }
      break;
    case MatchMenuPresenter::kScreenAwaitScene:
      if (!SceneStepDone(p)) break;
      // Of the ids that start this mode, only 1310 also runs the alternative menu transition
      // before the restore.
      if (c->selectedId == 1310) StartMenuTransitionAlt(c);
      RestoreMenuAfterMode(c);
      p->mode = MatchMenuPresenter::kModeIdle;
      p->modeThreeStep = MatchMenuPresenter::kScreenDone;
      break;
    default:
      break;  // 1 waits for the screen that places the dialogs
  }
}

// Asks before it clears the item flags. Accepted, declined and unsent prompts meet in
// kResetAwaitScene, so the scene is placed and the menu restored in each case.
void ModeSixStep(MatchMenuPresenter* p) {
  MatchMenuControl* c = gMatchMenuControl;
  if (p == nullptr || c == nullptr) return;
  switch (p->modeSixStep) {
    case MatchMenuPresenter::kResetStart:
      StartMenuTransition(c);
      p->modeSixStep = MatchMenuPresenter::kResetAwaitMenu;
      break;
    case MatchMenuPresenter::kResetAwaitMenu:
      if (IsMenuPhaseDone(c) != 0) {
        // A prompt that cannot be sent counts as declined.
        p->modeSixStep = SendPresenterPrompt() ? MatchMenuPresenter::kResetAwaitAnswer
                                               : MatchMenuPresenter::kResetAwaitScene;
        // With no prompt sent, the answer step is skipped, so the scene work it would have done is
        // done here.
        if (p->modeSixStep == MatchMenuPresenter::kResetAwaitScene && p->sceneHandler != nullptr) {
          PrepareSceneActors(p->sceneHandler);
          StartPlacementStage(p->sceneHandler);
        }
      }
      break;
    case MatchMenuPresenter::kResetAwaitAnswer: {
      const int32_t answer = PromptAnswer();
      if (answer == 0) break;
      if (answer == 1) {
        // The flags and their header are cleared together, and the item table is refreshed
        // afterwards so that it is read from the cleared state.
        if (uint8_t* statics = GetRecordStoreStatics()) {
          ClearItemFlags(statics);
          ResetItemFlagHeader(statics);
        }
        CloseHubRequest(gRequestHub);
        if (p->sceneHandler != nullptr) RefreshItemTable(p->sceneHandler);
      }
      p->modeSixStep = MatchMenuPresenter::kResetAwaitScene;
      if (p->sceneHandler != nullptr) {
        PrepareSceneActors(p->sceneHandler);
        StartPlacementStage(p->sceneHandler);
      }
      break;
    }
    case MatchMenuPresenter::kResetAwaitScene:
      if (!SceneStepDone(p)) break;
      StartMenuTransitionAlt(c);
      RestoreMenuAfterMode(c);
      p->mode = MatchMenuPresenter::kModeIdle;
      p->modeSixStep = MatchMenuPresenter::kResetDone;
      break;
    default:
      break;
  }
}

// Waits for the menu to settle, asks, and leaves with exit code 3 on a yes. On any other result
// the menu control is reset and the presenter goes idle.
void ModeSevenStep(MatchMenuPresenter* p) {
  MatchMenuControl* c = gMatchMenuControl;
  if (p == nullptr || c == nullptr) return;
  switch (p->modeSevenStep) {
    case MatchMenuPresenter::kLeaveAwaitMenu:
      if (IsMenuPhaseDone(c) != 0) p->modeSevenStep = MatchMenuPresenter::kLeaveAsk;
      break;
    case MatchMenuPresenter::kLeaveAsk: {
      ScopedThreadHeap last(LastHeapIndex());
      if (SendPresenterPrompt()) {
        p->modeSevenStep = MatchMenuPresenter::kLeaveAwaitAnswer;
      } else {
        // Declined: the menu starts again.
        ResetMatchMenuControl(c);
        p->mode = MatchMenuPresenter::kModeIdle;
        p->modeSevenStep = MatchMenuPresenter::kLeaveDone;
      }
      break;
    }
    case MatchMenuPresenter::kLeaveAwaitAnswer: {
      const int32_t answer = PromptAnswer();
      if (answer == 0) break;
      EngineLog().debug(LOGLINE_MATCH_MENU_LEAVE_ANSWERED({}) "{}", answer == 1 ? "yes" : "no",
                        ScriptFrameNote());
      if (answer == 1) {
        SetMenuExitCode(3);
      } else {
        ResetMatchMenuControl(c);
        // Only the declined branch goes idle. After a yes the mode stays at kLeaveDone, which does
        // nothing while the exit code takes effect.
        p->mode = MatchMenuPresenter::kModeIdle;
      }
      p->modeSevenStep = MatchMenuPresenter::kLeaveDone;
      break;
    }
    default:
      break;
  }
}

void PresenterModeTwoStep(MatchMenuPresenter* p) {
  if (p == nullptr) return;
  switch (p->modeTwoStep) {
    case MatchMenuPresenter::kOperationBegin:
      p->modeTwoStep = MatchMenuPresenter::kOperationAwaitResult;
      break;
    case MatchMenuPresenter::kOperationAwaitResult:
      if (p->dialog != nullptr && p->dialog->HeldOpIsFinished() != 0) {
        // A success only drops the dialog here and leaves the step where it is. A failure either
        // ends the mode or, when the dialog asks for a retry, sends the flow back to the start of
        // the records screen with retryFlag set.
        if (p->dialog->HeldOpSucceeded() == 0) {
          if (p->dialog->HeldOpRetry() != 0) {
            p->modeOneStep = MatchMenuPresenter::kRecordStart;
            p->mode = MatchMenuPresenter::kModeRecordScreen;
            p->modeTwoStep = MatchMenuPresenter::kOperationDone;
            p->retryFlag = 1;
          } else {
            p->modeTwoStep = MatchMenuPresenter::kOperationDone;
          }
        }
        DeleteDialog(&p->dialog);
      }
      break;
    case MatchMenuPresenter::kOperationRepeat:
      if (p->repeatFlag == 1) p->repeatFlag = 0;
      break;
    default:
      break;
  }
}

void PresenterModeFourStep(MatchMenuPresenter* p) {
  if (p == nullptr) return;
  switch (p->modeFourStep) {
    case MatchMenuPresenter::kCloseStart:
      p->modeFourStep = MatchMenuPresenter::kCloseBegin;
      break;
    case MatchMenuPresenter::kCloseBegin:
      p->modeFourStep = MatchMenuPresenter::kCloseAwaitDialog;
      break;
    // Reached two frames after the start, since the first two steps only count on.
    case MatchMenuPresenter::kCloseAwaitDialog:
      // Without a dialog the operation counts as finished.
      if (p->dialog != nullptr && p->dialog->HeldOpIsFinished() == 0) break;
      DeleteDialog(&p->dialog);
      p->modeFourStep = MatchMenuPresenter::kCloseAwaitScene;
      EngineLog().debug(LOGLINE_MATCH_MENU_OPERATION_CLOSED "{}", ScriptFrameNote());
      if (p->sceneHandler != nullptr) {
        // The actors are detached before the placement starts, and the menu is restored only once
        // that placement is done.
        DetachMatchActors(p->sceneHandler);
        StartPlacementStage(p->sceneHandler);
      }
      break;
    case MatchMenuPresenter::kCloseAwaitScene:
      if (!SceneStepDone(p)) break;
      CloseNotification();
      p->mode = MatchMenuPresenter::kModeIdle;
      p->modeFourStep = MatchMenuPresenter::kCloseDone;
      EngineLog().debug(LOGLINE_MATCH_MENU_CLOSE_ENDS_PLACED "{}", ScriptFrameNote());
      break;
    default:
      break;
  }
}

// Reads three values from each of two record operations and stores them as a pair. Without dialogs
// the steps run 0, 1, 2, 5, 6, 7, 8: the first answer fails and the second operation is skipped.
void PresenterModeFiveStep(MatchMenuPresenter* p) {
  if (p == nullptr) return;
  switch (p->modeFiveStep) {
    case MatchMenuPresenter::kStoreStart:
      StartMenuTransition(gMatchMenuControl);
      p->modeFiveStep = MatchMenuPresenter::kStoreAwaitFirst;
      p->pendingNotify = 0;
      if (p->sceneHandler != nullptr) DetachMatchActors(p->sceneHandler);
      break;
    case MatchMenuPresenter::kStoreAwaitFirst:
    case MatchMenuPresenter::kStoreAwaitSecond:
      // The record operations these steps wait for are placed by the
      // screen that runs them; nothing in the game places one, and
      // waiting here would leave the fighters detached and the menu shut
      // for good. The step goes on to its answer, which counts a missing
      // operation as failed.
      if (p->dialog == nullptr) p->modeFiveStep = p->modeFiveStep + 1;
      break;
    case MatchMenuPresenter::kStoreFirstAnswer:
    case MatchMenuPresenter::kStoreSecondAnswer: {
      if (p->dialog != nullptr && p->dialog->HeldOpIsFinished() == 0) break;
      // Without a dialog the operation counts as failed.
      const bool success = p->dialog != nullptr && p->dialog->HeldOpSucceeded() != 0;
      const bool first = p->modeFiveStep == MatchMenuPresenter::kStoreFirstAnswer;
      if (success) {
        PersistentRecordBlock* block = RecordBlock();
        int32_t* values = first ? p->storedA : p->storedB;
        values[0] = GetTakenListEntry(block, 0);
        values[1] = GetFirstAssignArg(block);
        values[2] = GetFirstAuxWord(block);
        // The statics are written only after the second success. If the second operation fails,
        // the A values stay in the presenter and the stored pair is untouched.
        if (!first) {
          if (uint8_t* statics = GetRecordStoreStatics()) {
            uint8_t* out = statics + RecordStaticsLayout::kStoredValues;
            // Two 12-byte groups in big-endian order: a 16-bit value at 0 and 32-bit values at 4
            // and 8, then the same at 12, 16 and 20. Bytes 2, 3, 14 and 15 are not written.
            StoreBE16(out + 0, uint16_t(p->storedA[0]));
            StoreBE32(out + 4, uint32_t(p->storedA[1]));
            StoreBE32(out + 8, uint32_t(p->storedA[2]));
            StoreBE16(out + 12, uint16_t(p->storedB[0]));
            StoreBE32(out + 16, uint32_t(p->storedB[1]));
            StoreBE32(out + 20, uint32_t(p->storedB[2]));
          }
        }
        p->modeFiveStep = first ? MatchMenuPresenter::kStoreAwaitSecond : MatchMenuPresenter::kStorePlace;
      } else {
        p->modeFiveStep = MatchMenuPresenter::kStorePlace;
      }
      EngineLog().debug(LOGLINE_MATCH_MENU_RECORD_VALUES({}) " {}{}", first ? "A" : "B",
                        success ? "stored" : LOGLINE_MATCH_MENU_NOT_STORED ": the operation failed",
                        ScriptFrameNote());
      // Both operations use the same `dialog` field, so the first one has to be gone before the
      // second can be waited for.
      DeleteDialog(&p->dialog);
      Notify(p);
      break;
    }
    case MatchMenuPresenter::kStorePlace:
      if (p->sceneHandler != nullptr) {
        StartPlacementStage(p->sceneHandler);
        p->modeFiveStep = MatchMenuPresenter::kStoreAwaitScene;
      } else {
        p->modeFiveStep = MatchMenuPresenter::kStoreClose;
      }
      break;
    case MatchMenuPresenter::kStoreAwaitScene:
      if (SceneStepDone(p)) p->modeFiveStep = MatchMenuPresenter::kStoreClose;
      break;
    case MatchMenuPresenter::kStoreClose:
      CloseNotification();
      p->mode = MatchMenuPresenter::kModeIdle;
      p->modeFiveStep = MatchMenuPresenter::kStoreDone;
      EngineLog().debug(LOGLINE_MATCH_MENU_STORE_ENDS_PLACED "{}", ScriptFrameNote());
      break;
    default:
      break;
  }
}

// Finishes a held dialog before the chosen mode may run. With no dialog it ends at once; otherwise
// the last step deletes the dialog and the next frame finds none and sets the phase to 0.
void PresenterAltStep(MatchMenuPresenter* p) {
  if (p == nullptr) return;
  if (p->dialog == nullptr) {
    p->presenterPhase = 0;
    return;
  }
  switch (p->altPhaseStep) {
    case MatchMenuPresenter::kAltStart:
      if (IsMenuPhaseDone(gMatchMenuControl) == 1) {
        if (p->sceneHandler != nullptr) SetSceneVisible(p->sceneHandler, 1);
        StartMenuTransition(gMatchMenuControl);
      }
      p->altPhaseStep = MatchMenuPresenter::kAltAwaitDialog;
      break;
    case MatchMenuPresenter::kAltAwaitDialog: {
      const int32_t state = p->dialog->state;
      // States 0 and 1 are still waited for. A settled state such as 2 gets HeldOpStart, while 3,
      // 4 and 5 are already ending and are only waited for.
      if (state == MenuDialog::kIdle || state == MenuDialog::kRunning) break;
      p->altPhaseStep = MatchMenuPresenter::kAltAwaitFinish;
      if (state != 3 && state != 4 && state != 5) p->dialog->HeldOpStart();
      break;
    }
    case MatchMenuPresenter::kAltAwaitFinish:
      if (p->dialog->HeldOpIsFinished() != 0) {
        DeleteDialog(&p->dialog);
        if (PersistentRecordBlock* block = RecordBlock()) NotifyPersistentBlock(block);
        p->retryFlag = 0;
      }
      break;
    default:
      break;
  }
}

// Looks at the state word alone, so it can answer 1 while IsHeldOperationFinished still answers 0.
int32_t IsHeldOperationSettled(const MatchMenuPresenter* p) {
  if (p == nullptr || p->dialog == nullptr) return 1;
  return (p->dialog->state != MenuDialog::kIdle && p->dialog->state != MenuDialog::kRunning) ? 1 : 0;
}

int32_t IsHeldOperationFinished(const MatchMenuPresenter* p) {
  if (p == nullptr || p->dialog == nullptr) return 1;
  return p->dialog->HeldOpIsFinished();
}

void SelectBannerAnimForId(MatchMenuPresenter*, int32_t code) { SelectOverlayVariantForCode(code); }

// Picks the banner's next animation from the id and from the one now playing. For example, id 2005
// plays 3 on a plain banner; id 50 then finds 3 playing and chooses 4.
void SelectOverlayVariantForCode(int32_t code) {
  BannerPanel* banner = gBannerPanel;
  if (banner == nullptr || IsBannerReady(banner) == 0) return;
  // Set ahead of the choice and taken back in the branches that keep a non-plain banner as it is.
  banner->needsRefresh = 1;
  // Read before an animation is started, because the whole choice depends on what was playing
  // until now.
  const int32_t v = banner->animIndex;
  const bool plain = IsBannerKindPlain(v) != 0;
  if (code == 0) {
    if (plain) {
      PlayBannerAnim(banner, 1);
    } else {
      banner->needsRefresh = 0;
    }
  } else if (code >= 1 && code <= 100) {
    if (v == 1) {
      PlayBannerAnim(banner, 0);
    } else if (v == 0) {
    } else if (v == 3 || v == 5) {
      PlayBannerAnim(banner, 4);
    } else {
      PlayBannerAnim(banner, 2);
    }
  } else if ((code >= 1000 && code <= 1136) || (code >= 1300 && code <= 1319) || code == 1321 ||
             (code >= 2000 && code <= 2134)) {
    PlayBannerAnim(banner, plain ? 3 : 5);
  } else {
    if (plain) {
      PlayBannerAnim(banner, 1);
    } else {
      banner->needsRefresh = 0;
    }
  }
}
