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

uint32_t& TitleHeadWord(int32_t word) {
  static uint32_t spare = 0;
  GameRoot* root = GetGameRoot();
  return root != nullptr ? root->head.words[word] : spare;
}

// The head's service-done word: non-zero once the service check is complete
// for the active player; the word after it is cleared with it.
uint32_t& TitleServiceDone() { return TitleHeadWord(RootHeadWord::kLoadedData); }

void TitleDeleteFlowRequestStep(TitleServiceScreen* screen) {
  if (screen->flowRequestStep != nullptr) DeleteHeapObject(screen->flowRequestStep, 1);
  screen->flowRequestStep = nullptr;
}

int32_t TitlePhaseWord() { return MatchPreparationProgress(); }

}  // namespace

void TitleServiceUpdate(TitleServiceScreen* screen) {
  switch (screen->driverState) {
    case 0:
      ServiceStepPrepare(screen);
      break;
    case 1:
      ServiceStepReturn(screen);
      break;
    case 2:
      ServiceStepPress(screen);
      break;
    case 3:
      ServiceStepPressDelay(screen);
      break;
    case 4:
      ServiceStepProfile(screen);
      break;
    case 5:
      ServiceStepTaskCheck(screen);
      break;
    case 6:
      ServiceStepEnterGame(screen);
      break;
    case 7:
      ServiceFrameUpdate(screen);
      break;
    default:
      break;
  }
  const bool waitedWithoutPress = screen->pressArmed == 1 && screen->driverState == 2;
  if (screen->driverState == 2 && screen->pressArmed != 1)
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kTitlePressWait);
  screen->pressArmed = 0;
  if (screen->driverState == 2) {
    NotifyPairedHandlers(1);
    screen->pressArmed = 1;
  }
  if (screen->serviceStep == tsd::kServiceFinalStep) NotifyPairedHandlers(1);
  // Nobody came to play: the title gives way to a match nobody chose.
  screen->idleFrames = waitedWithoutPress ? screen->idleFrames + 1 : 0;
  if (screen->idleFrames < tsd::kAttractIdleFrames) return;
  EngineLog().info(LOGLINE_TITLE_NO_START "{} frames; on to the automatic match", screen->idleFrames);
  screen->idleFrames = 0;
  screen->pressArmed = 0;
  TitleServiceLeave(screen);
}

void ServiceStepPrepare(TitleServiceScreen* screen) {
  switch (screen->prepareStep) {
    case 1: {
      TitleDeleteFlowRequestStep(screen);
      screen->flowRequestStep = TitleServiceNew<FlowRequestStep>(1);
      screen->prepareStep = 2;
      if (IsPairedHostReady() == 1) SetPairedHostMode(0);
      return;
    }
    case 2:
      if (gPairedHandlerHost != nullptr && GetActiveHandlerStatus() != 2) return;
      // A step that could not be made is made again: the wait would
      // otherwise never end.
      if (screen->flowRequestStep == nullptr) {
        screen->prepareStep = 1;
        return;
      }
      if (IsObjectClosed(screen->flowRequestStep) == 0) return;
      if (TitlePhaseWord() == tsd::kServicePhaseFinished) {
        NotifyPairedHandlers(1);
        screen->prepareStep = 3;
      } else {
        screen->prepareStep = 4;
      }
      return;
    case 3:
      if (IsPairedHostReady() != 0) screen->prepareStep = 4;
      return;
    case 4:
      TitleDeleteFlowRequestStep(screen);
      screen->driverState = 1;
      screen->serviceStep = 1;
      return;
    default:
      return;
  }
}

void ServiceStepReturn(TitleServiceScreen* screen) {
  TitleHeadWord(RootHeadWord::kLoadedUser) = kRootHeadNoPad;
  if (MatchControlActiveWord.load() == 0) {
    screen->driverState = 2;
    return;
  }
  if (TitlePhaseWord() != tsd::kServicePhaseFinished) return;
  screen->driverState = 2;
  FileRequestHoldWord.store(0);
}

void ServiceStepPress(TitleServiceScreen* screen) {
  if ((screen->inputBlock.pressed & tsd::kPressButton) == 0 || screen->pressArmed != 1) return;
  const int32_t pad = screen->inputBlock.sourceController[tsd::kPressButtonBit];
  TitleHeadWord(RootHeadWord::kActiveUser) = uint32_t(pad);
  screen->pressedPad = pad;
  if (TitleServiceDone() == 0) {
    static constexpr uint32_t kFreshRecords[2] = {0, 1};
    CreateRecordsService(kFreshRecords);
    TitleHeadWord(RootHeadWord::kActiveUser) = uint32_t(pad);
  }
  screen->driverState = 3;
  FacadePlayCue(tsd::kPressCue);
  screen->countdown = tsd::kPressDelayFrames;
}

void ServiceStepPressDelay(TitleServiceScreen* screen) {
  if (IsRecordsServiceAbsent() == 0) return;
  if (--screen->countdown > 0) return;
  if (TitleHeadWord(RootHeadWord::kLoadedUser) != TitleHeadWord(RootHeadWord::kActiveUser)) {
    TitleServiceDone() = 0;
    TitleHeadWord(RootHeadWord::kLoadedConfirmed) = 0;
  }
  screen->driverState = 4;
  screen->profileStep = 1;
}

void ServiceStepProfile(TitleServiceScreen* screen) {
  ProfileManager* profiles = gProfileManager;
  switch (screen->profileStep) {
    case 1:
      if (IsProfileUserSignedIn(profiles, int32_t(TitleHeadWord(RootHeadWord::kActiveUser))) != 0) {
        screen->profileStep = 6;
        SetSystemTaskController(uint32_t(screen->pressedPad));
        screen->driverState = 5;
        screen->taskStep = 1;
      } else {
        screen->profileStep = 2;
      }
      return;
    case 2:
      TitleHeadWord(RootHeadWord::kActiveUser) = kRootHeadNoPad;
      ShowProfileSignInUI(profiles, 1, 0);
      screen->profileStep = 3;
      return;
    case 3:
      if (IsProfileSystemUIShowing(profiles) != 0) return;
      if (IsProfileUserSignedIn(profiles, screen->pressedPad) != 0) {
        TitleHeadWord(RootHeadWord::kActiveUser) = uint32_t(screen->pressedPad);
        SetSystemTaskController(uint32_t(screen->pressedPad));
        screen->driverState = 5;
        screen->taskStep = 1;
      } else {
        TitleHeadWord(RootHeadWord::kActiveUser) = kRootHeadNoPad;
        screen->pressedPad = -1;
        screen->profileStep = 4;
      }
      return;
    case 4:
      SubmitPlainHubRequest(0, tsd::kNoProfileText, int32_t(TitleHeadWord(RootHeadWord::kActiveUser)));
      screen->profileStep = 5;
      return;
    case 5: {
      const RequestHub* hub = gRequestHub;
      if (hub == nullptr || hub->remainingTime != 0) return;
      screen->driverState = 2;
      screen->profileStep = 6;
      return;
    }
    default:
      return;
  }
}

void ServiceStepTaskCheck(TitleServiceScreen* screen) {
  SystemTaskManager* manager = gSystemTaskManager;
  switch (screen->taskStep) {
    case 1:
      if (--screen->countdown > 0) return;
      screen->taskStep = manager != nullptr && manager->BeginTitleStorageDownload() != 0 ? 2 : 3;
      return;
    case 2:
      if (manager != nullptr && manager->PollTitleStorageDownload() != 0) return;
      screen->taskStep = 3;
      return;
    case 3:
      screen->driverState = 6;
      screen->enterStep = 1;
      return;
    default:
      return;
  }
}

void ServiceStepEnterGame(TitleServiceScreen* screen) {
  switch (screen->enterStep) {
    case 1:
      if (--screen->countdown > 0) return;
      if (TitleServiceDone() != 0) {
        screen->enterStep = 3;
        return;
      }
      TitleDeleteFlowRequestStep(screen);
      screen->flowRequestStep = TitleServiceNew<FlowRequestStep>(0);
      screen->enterStep = 2;
      return;
    case 2:
      // A step that could not be made is made again.
      if (screen->flowRequestStep == nullptr) {
        screen->flowRequestStep = TitleServiceNew<FlowRequestStep>(0);
        return;
      }
      if (IsObjectClosed(screen->flowRequestStep) != 0) screen->enterStep = 3;
      return;
    case 3: {
      const SystemServiceHub* hub = gSystemServiceHub;
      if (hub != nullptr && HubGetRejectedFlag(hub) != 0) {
        SubmitPlainHubRequest(0, tsd::kRejectedContentText, kServiceAnyUser);
        screen->enterStep = 4;
      } else {
        screen->enterStep = 5;
      }
      return;
    }
    case 4: {
      RequestHub* hub = gRequestHub;
      if (hub == nullptr || hub->Done() == 1) screen->enterStep = 5;
      return;
    }
    case 5:
      BuildTableSlotItems();
      TitleDeleteFlowRequestStep(screen);
      screen->driverState = 7;
      screen->serviceStep = 1;
      return;
    default:
      return;
  }
}

void ServiceFrameUpdate(TitleServiceScreen* screen) {
  switch (screen->serviceStep) {
    case 1:
      if (--screen->countdown > 0) return;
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
      screen->serviceStep = 2;
      return;
    case 2:
      if (screen->flowController == nullptr || IsFlowSettled(screen->flowController) != 0)
        screen->serviceStep = 3;
      return;
    case 3:
      if (screen->flowController == nullptr || GetFlowResult(screen->flowController) == 0) {
        SetPairedHostMode(1);
        DisableSystemServices(GetGameRoot());
      }
      screen->serviceStep = 10;
      return;
    case 6:
      if (TitlePhaseWord() != tsd::kServicePhaseFinished) return;
      StartServiceFlowPhase(gServicePhaseHandler);
      SetPairedHostMode(1);
      screen->serviceStep = 7;
      return;
    case 7:
      if (TitlePhaseWord() == tsd::kServicePhaseFinished) screen->serviceStep = 19;
      return;
    case 10: {
      const SystemServiceHub* hub = gSystemServiceHub;
      screen->serviceStep =
          TitleServiceDone() == 0 && hub != nullptr && HubGetRejectedFlag(hub) != 0 ? 11 : 13;
      return;
    }
    case 11:
      screen->serviceStep = 12;
      return;
    case 12:
      screen->serviceStep = TitleServiceDone() != 0 ? 6 : 13;
      return;
    case 13:
      if (screen->flowController != nullptr && GetFlowResult(screen->flowController) == 0) {
        static constexpr uint32_t kKeptRecords[2] = {0, 0};
        CreateRecordsService(kKeptRecords);
        screen->serviceStep = 14;
      } else {
        screen->serviceStep = 6;
      }
      return;
    case 14:
      if (IsRecordsServiceAbsent() != 0) screen->serviceStep = 6;
      return;
    case 19: {
      screen->serviceStep = tsd::kServiceFinalStep;
      SystemServiceHub* hub = gSystemServiceHub;
      if (hub != nullptr && HubCheckEntries(hub) != 0) {
        const int32_t frames = tsd::kReadySeconds * int32_t(gDisplayTiming.frameRate);
        SubmitPlainHubRequest(1, tsd::kReadyText, int32_t(TitleHeadWord(RootHeadWord::kActiveUser)), nullptr,
                              frames);
        screen->serviceStep = 20;
      }
      return;
    }
    case 20: {
      RequestHub* hub = gRequestHub;
      if (hub == nullptr || hub->Done() != 0) screen->serviceStep = tsd::kServiceFinalStep;
      return;
    }
    case tsd::kServiceFinalStep:
      // The controller goes through its deleting destructor, the one of
      // its dual-handler base.
      if (screen->flowController != nullptr) DualHandlerDeletingDtor(screen->flowController, 1);
      screen->flowController = nullptr;
      TitleServiceLeaveToGame(screen);
      return;
    default:
      return;
  }
}
