/*
 * Runs the title screen's active state in small steps, one per frame, from the first request
 * through the wait for a button press, the sign-in, storage and entry checks, to the service
 * sequence that hands over to the game. TitleServiceUpdate picks the step function by driverState,
 * and a step moves on by writing driverState along with the first sub-step of the next function
 * where that has sub-steps. Nothing here blocks: a wait is a plain return that leaves the sub-step
 * as it was. The active pad and the service-done state live in the game root's head words, not in
 * the screen. A failed sign-in goes back to the press wait, and a long wait without a press leaves
 * through TitleServiceLeave.
 */
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/files/file_request_service.h"
#include "engine/game_root.h"
#include "engine/records/player_record_services.h"
#include "engine/records/root_parts.h"
#include "match/fighter/forwarders.h"
#include "match/motion/scene_resync.h"
#include "render/display_timing.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/flow_request/detail/title_service_alloc.h"
#include "screens/flow_request/title_service_screen.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/match_control/match_globals.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/records_service.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/hub_content.h"

namespace tsd = title_service_data;

namespace {

// Returns a reference so that callers can both read and write. Without a root, every index maps to
// the same static spare, so a value written for one word is then also read back for another.
uint32_t& TitleHeadWord(int32_t word) {
  static uint32_t spare = 0;
  GameRoot* root = GetGameRoot();
  return root != nullptr ? root->head.words[word] : spare;
}

// The head's service-done word: non-zero once the service check is complete
// for the active player; the word after it is cleared with it.
uint32_t& TitleServiceDone() { return TitleHeadWord(RootHeadWord::kLoadedData); }

// Nulling the pointer makes a second call do nothing, so a step can call this before making a
// request and again when finishing, even if no request was made.
void TitleDeleteFlowRequestStep(TitleServiceScreen* screen) {
  if (screen->flowRequestStep != nullptr) DeleteHeapObject(screen->flowRequestStep, 1);
  screen->flowRequestStep = nullptr;
}

// The steps here wait for this progress to read kServicePhaseFinished; TitleServiceIdle starts a
// phase while the same progress reads 0.
int32_t TitlePhaseWord() { return MatchPreparationProgress(); }

}  // namespace

// The order within a frame matters: the step runs first, and the code below the switch judges the
// state it left behind. Until it is cleared, pressArmed still holds the previous frame's value,
// which both ServiceStepPress and the idle count rely on.
void TitleServiceUpdate(TitleServiceScreen* screen) {
  switch (screen->driverState) {
    case TitleDriverStep::kPrepare:
      ServiceStepPrepare(screen);
      break;
    case TitleDriverStep::kReturn:
      ServiceStepReturn(screen);
      break;
    case TitleDriverStep::kPressWait:
      ServiceStepPress(screen);
      break;
    case TitleDriverStep::kPressDelay:
      ServiceStepPressDelay(screen);
      break;
    case TitleDriverStep::kProfile:
      ServiceStepProfile(screen);
      break;
    case TitleDriverStep::kTaskCheck:
      ServiceStepTaskCheck(screen);
      break;
    case TitleDriverStep::kEnterGame:
      ServiceStepEnterGame(screen);
      break;
    case TitleDriverStep::kService:
      ServiceFrameUpdate(screen);
      break;
    default:
      break;
  }
  // True when the previous frame armed the wait and the step just run took no press. The frame
  // that enters the wait still has pressArmed at 0, so it does not count as idle.
  const bool waitedWithoutPress =
      screen->pressArmed == 1 && screen->driverState == TitleDriverStep::kPressWait;
  // Noted once per entry into the wait, because pressArmed is 1 from the following frame on.
  if (screen->driverState == TitleDriverStep::kPressWait && screen->pressArmed != 1)
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kTitlePressWait);
  // Rebuilt from the state on each update, so it drops as soon as a press leaves the wait.
  // TitleServiceDraw reads it to choose the display state flag.
  screen->pressArmed = 0;
  if (screen->driverState == TitleDriverStep::kPressWait) {
    NotifyPairedHandlers(1);
    screen->pressArmed = 1;
  }
  // This looks at serviceStep whatever driverState is, which is why the prepare and enter steps
  // put it back to kStartCheck when they finish. The sub-step stays at kLeave after it has run, so
  // the frame that leaves notifies the handlers too.
  if (screen->serviceStep == TitleServiceStep::kLeave) NotifyPairedHandlers(1);
  // Nobody came to play: the title gives way to a match nobody chose.
  screen->idleFrames = waitedWithoutPress ? screen->idleFrames + 1 : 0;
  // With a limit of 3, the idle frames count 1, 2, 3 and the third one leaves; a press puts the
  // count back to 0.
  if (screen->idleFrames < tsd::kAttractIdleFrames) return;
  EngineLog().info(LOGLINE_TITLE_NO_START "{} frames; on to the automatic match", screen->idleFrames);
  screen->idleFrames = 0;
  screen->pressArmed = 0;
  TitleServiceLeave(screen);
}

// Makes a request step with argument 1 and waits until it is closed. The request step is not run
// from here, only polled.
void ServiceStepPrepare(TitleServiceScreen* screen) {
  switch (screen->prepareStep) {
    case TitlePrepareStep::kMakeRequest: {
      TitleDeleteFlowRequestStep(screen);
      screen->flowRequestStep = TitleServiceNew<FlowRequestStep>(1);
      // Moves on even if the allocation gave null; the waiting sub-step tests for that and comes
      // back here.
      screen->prepareStep = TitlePrepareStep::kAwaitRequest;
      if (IsPairedHostReady() == 1) SetPairedHostMode(0);
      return;
    }
    case TitlePrepareStep::kAwaitRequest:
      // The active handler has to reach status 2 before the request is looked at; without a host
      // this wait is left out.
      if (gPairedHandlerHost != nullptr && GetActiveHandlerStatus() != 2) return;
      // A step that could not be made is made again: the wait would
      // otherwise never end.
      if (screen->flowRequestStep == nullptr) {
        screen->prepareStep = TitlePrepareStep::kMakeRequest;
        return;
      }
      if (IsObjectClosed(screen->flowRequestStep) == 0) return;
      // Only a finished phase notifies the paired handlers and then waits for their host;
      // otherwise the host wait is skipped.
      if (TitlePhaseWord() == tsd::kServicePhaseFinished) {
        NotifyPairedHandlers(1);
        screen->prepareStep = TitlePrepareStep::kAwaitPairedHost;
      } else {
        screen->prepareStep = TitlePrepareStep::kFinish;
      }
      return;
    case TitlePrepareStep::kAwaitPairedHost:
      if (IsPairedHostReady() != 0) screen->prepareStep = TitlePrepareStep::kFinish;
      return;
    case TitlePrepareStep::kFinish:
      TitleDeleteFlowRequestStep(screen);
      screen->driverState = TitleDriverStep::kReturn;
      screen->serviceStep = TitleServiceStep::kStartCheck;
      return;
    default:
      return;
  }
}

// Forgets the loaded user before a press is awaited, so the comparison in ServiceStepPressDelay
// finds a difference unless the word has been set again by then. With match control inactive the
// press wait starts at once; otherwise it is held until the phase is finished, and
// FileRequestHoldWord is cleared on the way out.
void ServiceStepReturn(TitleServiceScreen* screen) {
  TitleHeadWord(RootHeadWord::kLoadedUser) = kRootHeadNoPad;
  if (MatchControlActiveWord.load() == 0) {
    screen->driverState = TitleDriverStep::kPressWait;
    return;
  }
  if (TitlePhaseWord() != tsd::kServicePhaseFinished) return;
  screen->driverState = TitleDriverStep::kPressWait;
  FileRequestHoldWord.store(0);
}

void ServiceStepPress(TitleServiceScreen* screen) {
  if ((screen->inputBlock.pressed & tsd::kPressButton) == 0 || screen->pressArmed != 1) return;
  // pressed is tested by mask but the source array is indexed by bit number, so the two constants
  // must name the same button: bit number 4, for example, goes with mask 16.
  const int32_t pad = screen->inputBlock.sourceController[tsd::kPressButtonBit];
  TitleHeadWord(RootHeadWord::kActiveUser) = uint32_t(pad);
  screen->pressedPad = pad;
  // Records are made afresh only if the service check is not complete. The pad is stored a second
  // time so that the word holds it whatever the creation of the service leaves there.
  if (TitleServiceDone() == 0) {
    static constexpr uint32_t kFreshRecords[2] = {0, 1};
    CreateRecordsService(kFreshRecords);
    TitleHeadWord(RootHeadWord::kActiveUser) = uint32_t(pad);
  }
  screen->driverState = TitleDriverStep::kPressDelay;
  FacadePlayCue(tsd::kPressCue);
  screen->countdown = tsd::kPressDelayFrames;
}

// The countdown stands still while the records service exists, so the delay runs from its end. A
// countdown of 3 goes 2, 1, 0 and lets the third such call through.
void ServiceStepPressDelay(TitleServiceScreen* screen) {
  if (IsRecordsServiceAbsent() == 0) return;
  if (--screen->countdown > 0) return;
  // The done and confirmed words belong to the loaded user. If user 0 is loaded and pad 1 pressed,
  // both are cleared, and ServiceStepEnterGame then makes a request instead of skipping it.
  if (TitleHeadWord(RootHeadWord::kLoadedUser) != TitleHeadWord(RootHeadWord::kActiveUser)) {
    TitleServiceDone() = 0;
    TitleHeadWord(RootHeadWord::kLoadedConfirmed) = 0;
  }
  screen->driverState = TitleDriverStep::kProfile;
  screen->profileStep = TitleProfileStep::kCheckSignedIn;
}

// Looks for a signed-in profile on the pad that pressed; if there is none, it shows the sign-in UI
// and looks once more. pressedPad carries the pad across the UI, because the active-user word is
// set to kRootHeadNoPad meanwhile.
void ServiceStepProfile(TitleServiceScreen* screen) {
  ProfileManager* profiles = gProfileManager;
  switch (screen->profileStep) {
    case TitleProfileStep::kCheckSignedIn:
      if (IsProfileUserSignedIn(profiles, int32_t(TitleHeadWord(RootHeadWord::kActiveUser))) != 0) {
        screen->profileStep = TitleProfileStep::kDone;
        SetSystemTaskController(uint32_t(screen->pressedPad));
        screen->driverState = TitleDriverStep::kTaskCheck;
        screen->taskStep = TitleTaskStep::kBeginDownload;
      } else {
        screen->profileStep = TitleProfileStep::kShowSignIn;
      }
      return;
    case TitleProfileStep::kShowSignIn:
      TitleHeadWord(RootHeadWord::kActiveUser) = kRootHeadNoPad;
      ShowProfileSignInUI(profiles, 1, 0);
      screen->profileStep = TitleProfileStep::kAwaitSignIn;
      return;
    case TitleProfileStep::kAwaitSignIn:
      if (IsProfileSystemUIShowing(profiles) != 0) return;
      if (IsProfileUserSignedIn(profiles, screen->pressedPad) != 0) {
        TitleHeadWord(RootHeadWord::kActiveUser) = uint32_t(screen->pressedPad);
        SetSystemTaskController(uint32_t(screen->pressedPad));
        screen->driverState = TitleDriverStep::kTaskCheck;
        screen->taskStep = TitleTaskStep::kBeginDownload;
      } else {
        TitleHeadWord(RootHeadWord::kActiveUser) = kRootHeadNoPad;
        screen->pressedPad = -1;
        screen->profileStep = TitleProfileStep::kShowNoProfile;
      }
      return;
    case TitleProfileStep::kShowNoProfile:
      // The sub-step before has set the active-user word to kRootHeadNoPad, so the notice is
      // submitted with that value and not with the pad that pressed.
      SubmitPlainHubRequest(0, tsd::kNoProfileText, int32_t(TitleHeadWord(RootHeadWord::kActiveUser)));
      screen->profileStep = TitleProfileStep::kAwaitNoProfile;
      return;
    case TitleProfileStep::kAwaitNoProfile: {
      const RequestHub* hub = gRequestHub;
      if (hub == nullptr || hub->remainingTime != 0) return;
      // Goes back without passing through ServiceStepReturn, so the loaded user is kept.
      // profileStep may rest at kDone because ServiceStepPressDelay sets it again after the next
      // press.
      screen->driverState = TitleDriverStep::kPressWait;
      screen->profileStep = TitleProfileStep::kDone;
      return;
    }
    default:
      return;
  }
}

// The download's outcome is not examined: a missing manager, a download that does not begin and
// one that has ended all lead to kDone and on to the enter step.
void ServiceStepTaskCheck(TitleServiceScreen* screen) {
  SystemTaskManager* manager = gSystemTaskManager;
  switch (screen->taskStep) {
    case TitleTaskStep::kBeginDownload:
      // This is the countdown set by ServiceStepPress. No step since then has loaded it again, so
      // a step that needs a delay of its own must set it first.
      if (--screen->countdown > 0) return;
      screen->taskStep = manager != nullptr && manager->BeginTitleStorageDownload() != 0
                             ? TitleTaskStep::kAwaitDownload
                             : TitleTaskStep::kDone;
      return;
    case TitleTaskStep::kAwaitDownload:
      if (manager != nullptr && manager->PollTitleStorageDownload() != 0) return;
      screen->taskStep = TitleTaskStep::kDone;
      return;
    case TitleTaskStep::kDone:
      screen->driverState = TitleDriverStep::kEnterGame;
      screen->enterStep = TitleEnterStep::kMakeRequest;
      return;
    default:
      return;
  }
}

// Makes a request step with argument 0, unless the service check is already done, and then shows a
// notice if the hub has its rejected flag set. Both routes meet in kCheckContent.
void ServiceStepEnterGame(TitleServiceScreen* screen) {
  switch (screen->enterStep) {
    case TitleEnterStep::kMakeRequest:
      if (--screen->countdown > 0) return;
      if (TitleServiceDone() != 0) {
        screen->enterStep = TitleEnterStep::kCheckContent;
        return;
      }
      TitleDeleteFlowRequestStep(screen);
      screen->flowRequestStep = TitleServiceNew<FlowRequestStep>(0);
      screen->enterStep = TitleEnterStep::kAwaitRequest;
      return;
    case TitleEnterStep::kAwaitRequest:
      // A step that could not be made is made again.
      if (screen->flowRequestStep == nullptr) {
        // The retry stays in this sub-step, unlike the one in ServiceStepPrepare, so the countdown
        // is not touched again; the new step is first polled on the next frame.
        screen->flowRequestStep = TitleServiceNew<FlowRequestStep>(0);
        return;
      }
      if (IsObjectClosed(screen->flowRequestStep) != 0) screen->enterStep = TitleEnterStep::kCheckContent;
      return;
    case TitleEnterStep::kCheckContent: {
      const SystemServiceHub* hub = gSystemServiceHub;
      if (hub != nullptr && HubGetRejectedFlag(hub) != 0) {
        SubmitPlainHubRequest(0, tsd::kRejectedContentText, kServiceAnyUser);
        screen->enterStep = TitleEnterStep::kAwaitRejectedNotice;
      } else {
        screen->enterStep = TitleEnterStep::kFinish;
      }
      return;
    }
    case TitleEnterStep::kAwaitRejectedNotice: {
      RequestHub* hub = gRequestHub;
      // Without a hub there is no notice to wait for, so the sequence goes on instead of stopping
      // here.
      if (hub == nullptr || hub->Done() == 1) screen->enterStep = TitleEnterStep::kFinish;
      return;
    }
    case TitleEnterStep::kFinish:
      BuildTableSlotItems();
      TitleDeleteFlowRequestStep(screen);
      screen->driverState = TitleDriverStep::kService;
      screen->serviceStep = TitleServiceStep::kStartCheck;
      return;
    default:
      return;
  }
}

// Starts a flow controller, waits for it to settle, acts on its result, runs the service phase,
// shows a timed notice and leaves. The controller is kept until kLeave because two separate
// sub-steps read its result.
void ServiceFrameUpdate(TitleServiceScreen* screen) {
  switch (screen->serviceStep) {
    case TitleServiceStep::kStartCheck:
      if (--screen->countdown > 0) return;
      // A check that is already done skips the rest of the sequence, including the service phase
      // and the ready notice.
      if (TitleServiceDone() != 0) {
        TitleServiceLeaveToGame(screen);
        return;
      }
      if (screen->flowController != nullptr) return;
      // A controller that could not be made is asked for again next frame:
      // the check never starts on a missing controller.
      screen->flowController = TitleServiceNew<SystemFlowController>();
      if (screen->flowController == nullptr) return;
      // With the gated word set (a player whose saved game is known) the
      // check goes on with the sign-in check, which ends at once for a
      // signed-in player; left prepared only, no flow would ever settle it.
      if (PrepareServiceOperation(screen->flowController) != 0) {
        ServiceRequestCheck(screen->flowController);
        StartSignInCheckFlow(screen->flowController);
      }
      SetSystemFlowHeap(screen->flowController, tsd::kFlowControllerHeap);
      screen->serviceStep = TitleServiceStep::kAwaitCheck;
      return;
    case TitleServiceStep::kAwaitCheck:
      // A missing controller counts as settled, so the wait cannot hang on it; kCheckResult then
      // treats it like a result of 0.
      if (screen->flowController == nullptr || IsFlowSettled(screen->flowController) != 0)
        screen->serviceStep = TitleServiceStep::kCheckResult;
      return;
    case TitleServiceStep::kCheckResult:
      if (screen->flowController == nullptr || GetFlowResult(screen->flowController) == 0) {
        SetPairedHostMode(1);
        DisableSystemServices(GetGameRoot());
      }
      screen->serviceStep = TitleServiceStep::kCheckRejected;
      return;
    case TitleServiceStep::kAwaitPhaseStart:
      // The finished value is awaited twice: here for the phase before, and in the next sub-step
      // for the one started below. The second wait covers the new phase only if the progress has
      // left that value by the next frame.
      if (TitlePhaseWord() != tsd::kServicePhaseFinished) return;
      StartServiceFlowPhase(gServicePhaseHandler);
      SetPairedHostMode(1);
      screen->serviceStep = TitleServiceStep::kAwaitPhaseEnd;
      return;
    case TitleServiceStep::kAwaitPhaseEnd:
      if (TitlePhaseWord() == tsd::kServicePhaseFinished)
        screen->serviceStep = TitleServiceStep::kReadyNotice;
      return;
    case TitleServiceStep::kCheckRejected: {
      const SystemServiceHub* hub = gSystemServiceHub;
      screen->serviceStep = TitleServiceDone() == 0 && hub != nullptr && HubGetRejectedFlag(hub) != 0
                                ? TitleServiceStep::kRejectedPause
                                : TitleServiceStep::kKeepRecords;
      return;
    }
    // Lets one frame pass, after which kRejectedOutcome reads the done word afresh. If it has been
    // set by then, the records sub-step is skipped.
    case TitleServiceStep::kRejectedPause:
      screen->serviceStep = TitleServiceStep::kRejectedOutcome;
      return;
    case TitleServiceStep::kRejectedOutcome:
      screen->serviceStep =
          TitleServiceDone() != 0 ? TitleServiceStep::kAwaitPhaseStart : TitleServiceStep::kKeepRecords;
      return;
    case TitleServiceStep::kKeepRecords:
      // Unlike in kCheckResult, a missing controller is not taken as a result of 0 here; it goes
      // straight to the phase wait.
      if (screen->flowController != nullptr && GetFlowResult(screen->flowController) == 0) {
        static constexpr uint32_t kKeptRecords[2] = {0, 0};
        CreateRecordsService(kKeptRecords);
        screen->serviceStep = TitleServiceStep::kAwaitRecords;
      } else {
        screen->serviceStep = TitleServiceStep::kAwaitPhaseStart;
      }
      return;
    case TitleServiceStep::kAwaitRecords:
      if (IsRecordsServiceAbsent() != 0) screen->serviceStep = TitleServiceStep::kAwaitPhaseStart;
      return;
    case TitleServiceStep::kReadyNotice: {
      // Leaving is the default, replaced below only when the notice has been submitted and has to
      // be waited for.
      screen->serviceStep = TitleServiceStep::kLeave;
      SystemServiceHub* hub = gSystemServiceHub;
      if (hub != nullptr && HubCheckEntries(hub) != 0) {
        // The time limit is given in frames: 3 seconds at a rate of 60 would make 180.
        const int32_t frames = tsd::kReadySeconds * int32_t(gDisplayTiming.frameRate);
        SubmitPlainHubRequest(1, tsd::kReadyText, int32_t(TitleHeadWord(RootHeadWord::kActiveUser)), nullptr,
                              frames);
        screen->serviceStep = TitleServiceStep::kAwaitReadyNotice;
      }
      return;
    }
    case TitleServiceStep::kAwaitReadyNotice: {
      RequestHub* hub = gRequestHub;
      if (hub == nullptr || hub->Done() != 0) screen->serviceStep = TitleServiceStep::kLeave;
      return;
    }
    case TitleServiceStep::kLeave:
      // The controller goes through its deleting destructor, the one of
      // its dual-handler base.
      if (screen->flowController != nullptr) DualHandlerDeletingDtor(screen->flowController, 1);
      // Nulled so that the screen's destructor does not delete it a second time.
      screen->flowController = nullptr;
      TitleServiceLeaveToGame(screen);
      return;
    default:
      return;
  }
}
