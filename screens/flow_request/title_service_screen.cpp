/*
 * Takes the title screen object through its life: the start-up waits, the fade in, the active
 * state, the fade out and the closing, along with its drawing. The object's state callbacks
 * forward to the functions below, which move it on with calls such as SetObjectOpening and
 * SetObjectActive and end with SetObjectClosed. In the active state TitleServiceUpdate does the
 * work, and it leaves through TitleServiceLeaveToGame or TitleServiceLeave. Drawing shares the
 * fade, the phase and pressArmed with these steps.
 */
#include "screens/flow_request/title_service_screen.h"

#include <cmath>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/text/text_table.h"
#include "engine/text/utf8_text.h"
#include "match/fighter/forwarders.h"
#include "render/context/render_interface.h"
#include "render/display/gamma_ramp.h"
#include "runtime/xapi/xprofile.h"
#include "screens/flow_request/detail/title_service_alloc.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/overlay_anim.h"
#include "screens/match_control/match_session.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/heap_setup.h"
#include "screens/services/records_service.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/hub_content.h"
#include "ui/input/input_focus.h"
#include "ui/input/listener_input.h"

namespace tsd = title_service_data;

namespace {

// The fade's value as the draw job sees it: truncated toward zero,
// saturating (NaN gives 0: nothing is drawn).
int32_t TitleFadeWhole(float value) {
  // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
  if (std::isnan(value)) return 0;
  // A float cannot hold 2147483647, so the literal is really 2147483648 and the test stops just
  // the values too large for the cast. The next smaller float, 2147483520, still converts.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

// A text of the text table into a box buffer: at most units - 1 UTF-16
// units and a terminating 0.
void TitleBoxText(uint32_t id, WCHAR* out, uint32_t units) {
  const char* text = gTextTable != nullptr ? gTextTable->GetText(id) : nullptr;
  uint16_t converted[tsd::kBoxMessageUnits] = {};
  // units must be at least 1, since room - 1 would wrap round at 0. With units at 8 the text gets
  // up to 7 units and the closing 0.
  const uint32_t room = units < tsd::kBoxMessageUnits ? units : tsd::kBoxMessageUnits;
  if (text != nullptr) Utf8ToUtf16String(text, 0xFFFFFFFFu, converted, room - 1);
  // Copies the whole room, not just the text's length. converted starts zeroed, so a short or
  // missing text leaves zeros behind it.
  for (uint32_t i = 0; i + 1 < room; ++i) out[i] = WCHAR(converted[i]);
  out[room - 1] = 0;
}

// The root part's message flag; null without the root.
uint32_t* TitleMessageFlag() {
  return gGameRoot != nullptr ? &GetGameRootPart()->words[GameRootPart::kSystemMessageFlag] : nullptr;
}

}  // namespace

TitleServiceInput::TitleServiceInput() : NamedParamBlock(tsd::kInputGroup, tsd::kInputController) {}

void TitleServiceInput::ListenerFrame() { UpdateListenerInput(this); }

TitleServiceScreen::TitleServiceScreen()
    : StateObject(tsd::kFrameGroup), TitleServiceDrawPart(tsd::kDrawGroup), animTable(tsd::kFrameGroup, 1) {
  if (SystemServiceHub* hub = gSystemServiceHub; hub != nullptr && hub->scanState == 2) HubEndScan(hub);
}

// The screen owns both objects. The driver deletes and nulls them as it goes, so this catches what
// is left when the screen goes away in the middle of a step.
TitleServiceScreen::~TitleServiceScreen() {
  if (flowController != nullptr) DualHandlerDeletingDtor(flowController, 1);
  flowController = nullptr;
  if (flowRequestStep != nullptr) DeleteHeapObject(flowRequestStep, 1);
  flowRequestStep = nullptr;
  // The message box operation works on boxOverlapped, boxResult and the text buffers, which are
  // members of the screen, so one still running has to be cancelled before their memory goes.
  if (boxOverlapped.Internal == kOperationPending) XCancelOverlapped(&boxOverlapped);
}

// The names are shifted by one: the idle state runs the start-up, and TitleServiceIdle belongs to
// the opening state.
void TitleServiceScreen::OnIdleState() { TitleServiceStartup(this); }
void TitleServiceScreen::OnOpeningState() { TitleServiceIdle(this); }
void TitleServiceScreen::OnActiveState() { TitleServiceUpdate(this); }
// Both ways of closing share one wait; they differ in the object state set when leaving began.
void TitleServiceScreen::OnClosingConfirmedState() { TitleServiceLeaveWait(this); }
void TitleServiceScreen::OnClosingDismissedState() { TitleServiceLeaveWait(this); }
void TitleServiceScreen::DrawRun() { TitleServiceRender(this); }

TitleServiceScreen* CreateTitleServiceScreen() {
  // The statics have to exist first, because TitleServiceStartup writes through GetGameStatics()
  // without a null test.
  EnsureGameStaticsReady(1);
  return TitleServiceNew<TitleServiceScreen>();
}

// Runs one sub-step per call. The first one resets and starts the services, and the later ones
// wait for them in turn before the screen fades in.
void TitleServiceStartup(TitleServiceScreen* screen) {
  switch (screen->startupStep) {
    case TitleStartupStep::kResetServices: {
      const SystemServiceHub* hub = gSystemServiceHub;
      // Holds the reset back while the hub still runs a task.
      if (hub != nullptr && HubIsTaskRunning(hub) != 0) return;
      TitleServiceReset(screen);
      TitleServiceBegin(screen);
      screen->startupStep = TitleStartupStep::kAwaitRoot;
      return;
    }
    case TitleStartupStep::kAwaitRoot:
      if (IsHmclRootRunning() != 0) screen->startupStep = TitleStartupStep::kAwaitDisplay;
      return;
    case TitleStartupStep::kAwaitDisplay:
      // The records service made by TitleServiceBegin must be gone again, and display entry 3
      // ready, before the word is set.
      if (IsDisplayEntry3Ready() == 0 || IsRecordsServiceAbsent() == 0) return;
      GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 1);
      screen->startupStep = TitleStartupStep::kAwaitSettings;
      return;
    case TitleStartupStep::kAwaitSettings: {
      // Without a settings reader nothing is read: go on as if the read
      // had ended without success.
      if (ProfileHandlerOperation* reader = GetProfileHandlerOperation(gProfileManager)) {
        // Success is asked only after the read has ended. A failed read goes on as well, but
        // leaves the store flag alone.
        if (reader->Finished() == 0) return;
        if (reader->Succeeded() != 0) SetKeyedRecordStoreFlag(1);
      }
      screen->startupStep = TitleStartupStep::kShowMessage;
      return;
    }
    case TitleStartupStep::kShowMessage:
      // A return of 0 means the box could not be opened yet, and the same sub-step tries again on
      // the next call.
      if (ShowServiceMessageBox(screen) == 1) screen->startupStep = TitleStartupStep::kAwaitMessage;
      return;
    case TitleStartupStep::kAwaitMessage:
      if (screen->boxOverlapped.Internal != kOperationPending) TitleServiceEnter(screen);
      return;
    default:
      return;
  }
}

// Puts the screen and the shared services back to their starting values. Listening stays off until
// TitleServiceActivate, so the input block does not listen during start-up or the fade in.
void TitleServiceReset(TitleServiceScreen* screen) {
  screen->phase = TitleServiceScreen::kPhaseReset;
  screen->leaveStep = TitleLeaveStep::kAwaitFade;
  screen->leaveCount = 0;
  screen->pressArmed = 0;
  GameRoot* root = GetGameRoot();
  EnableSystemServices(root);
  if (root != nullptr) root->head.words[RootHeadWord::kActiveUser] = kRootHeadNoPad;
  PadInputFilterWord.store(0);
  screen->inputBlock.buttonMask = tsd::kPressButton;
  screen->inputBlock.StopListening();
  InitViewParams(gServiceScratch, 1);
  BootOutcomeWord.store(0);
  ForEachProfileHandlerEntry(gProfileManager, 0);
  ResetServicePhase(gServicePhaseHandler);
}

void TitleServiceBegin(TitleServiceScreen*) {
  if (gHmclRoot == nullptr) EnsureHmclRoot(1);
  // The value is carried across CreateRecordsService, and the pointer is fetched again afterwards.
  // ShowServiceMessageBox reads the flag later to choose its text.
  const uint32_t* flag = TitleMessageFlag();
  const uint32_t messageFlag = flag != nullptr ? *flag : 0;
  static constexpr uint32_t kFreshRecords[2] = {0, 1};
  CreateRecordsService(kFreshRecords);
  // The records service's set-up clears the root part: a message still
  // pending keeps the text it asked for.
  if (uint32_t* kept = TitleMessageFlag(); kept != nullptr && ServiceMessagePending.load() != 0)
    *kept = messageFlag;
  // Only started here; the kAwaitSettings sub-step polls it for its end.
  if (ProfileHandlerOperation* reader = GetProfileHandlerOperation(gProfileManager)) reader->Start();
  FacadeSelect(1, tsd::kFacadeSelectValueA, tsd::kFacadeSelectValueB);
}

void TitleServiceEnter(TitleServiceScreen* screen) {
  if (OverlayAnim* overlay = gOverlayAnim) {
    // Cues are off just while the overlay starts. Afterwards the switch is set to 1, not to the
    // value it had before.
    overlay->cueEnabled = 0;
    StartOverlay(overlay, tsd::kOverlayKind, tsd::kOverlayFlag);
    overlay->cueEnabled = 1;
  }
  SetDisplayStateFlag(1);
  FloatParamInitA(&screen->fade);
  screen->phase = TitleServiceScreen::kPhaseEntering;
  EvalFloatParamKey(&screen->animTable, 0);
  SetObjectOpening(screen);
}

void TitleServiceActivate(TitleServiceScreen* screen) {
  screen->inputBlock.StartListening();
  screen->phase = TitleServiceScreen::kPhaseActive;
  SetObjectActive(screen);
}

// Waits for the fade in to finish, then makes the screen active with the driver at its first step.
// Nothing happens until the root is running.
void TitleServiceIdle(TitleServiceScreen* screen) {
  if (IsHmclRootRunning() == 0) return;
  if (screen->fade.finished != 0) {
    SetFloatParamKey(&screen->animTable, 0, tsd::kPulseStart, tsd::kPulseTarget, tsd::kPulseFrames);
    TitleServiceActivate(screen);
    screen->driverState = TitleDriverStep::kPrepare;
    screen->prepareStep = TitlePrepareStep::kMakeRequest;
  }
  // Asked on each call that gets this far while the progress is 0, including the one that
  // activates the screen. ServiceStepPrepare and ServiceStepReturn later test the same progress
  // for its finished value.
  if (MatchPreparationProgress() == 0) StartCueDemoPhase(gServicePhaseHandler);
}

namespace {

// Shared by both ways out. The changed phase makes TitleServiceDraw use its rest values, and
// TitleServiceLeaveWait waits for the fade restarted here.
void TitleServiceLeaveCommon(TitleServiceScreen* screen) {
  screen->inputBlock.StopListening();
  FloatParamInitB(&screen->fade);
  screen->phase = TitleServiceScreen::kPhaseLeaving;
}

}  // namespace

void TitleServiceLeaveToGame(TitleServiceScreen* screen) {
  TitleServiceLeaveCommon(screen);
  SetObjectClosingConfirmed(screen);
  screen->leaveStep = TitleLeaveStep::kAwaitFade;
  // Without the record statics the block stays zero, so a brightness of 0 and zero settings are
  // applied.
  uint8_t settings[MatchSettingsLayout::kSize] = {};
  if (const uint8_t* statics = GetRecordStoreStatics())
    std::memcpy(settings, statics + RecordStaticsLayout::kDefaultSettings, sizeof settings);
  if (GammaRamp* ramp = gGammaRamp) {
    // The byte is signed: 0xFB is read as -5, and the cast in the call below passes it on as
    // 0xFFFFFFFB.
    const int32_t brightness = int8_t(settings[tsd::kBrightnessByte]);
    DisplayFloatRoutineA(ramp, DisplayFloatRoutineB(uint32_t(brightness)));
    SetDisplayFlagA(ramp);
  }
  ApplySettingsPercentages(settings);
}

// The way out for a title nobody answered: the object closes as dismissed, and no settings are
// applied.
void TitleServiceLeave(TitleServiceScreen* screen) {
  TitleServiceLeaveCommon(screen);
  SetObjectClosingDismissed(screen);
  screen->leaveStep = TitleLeaveStep::kAwaitFade;
}

// Holds the object in its closing state until the fade has finished, then for two calls more and a
// count of frames.
void TitleServiceLeaveWait(TitleServiceScreen* screen) {
  switch (screen->leaveStep) {
    case TitleLeaveStep::kAwaitFade:
      if (screen->fade.finished != 0) screen->leaveStep = TitleLeaveStep::kSettleA;
      return;
    case TitleLeaveStep::kSettleA:
      screen->leaveStep = TitleLeaveStep::kSettleB;
      return;
    case TitleLeaveStep::kSettleB:
      screen->leaveStep = TitleLeaveStep::kCountFrames;
      return;
    case TitleLeaveStep::kCountFrames:
      // The comparison includes the limit: with a limit of 2 the count goes 1, 2, 3 over three
      // calls, and the fourth one closes the screen.
      if (screen->leaveCount <= tsd::kLeaveFrames) {
        ++screen->leaveCount;
        return;
      }
      TitleServiceFinish(screen);
      return;
    default:
      return;
  }
}

void TitleServiceFinish(TitleServiceScreen* screen) { SetObjectClosed(screen); }

void TitleServiceRender(TitleServiceScreen* screen) {
  // Truncation means a fade below 1, such as 0.9, already counts as 0 and skips the drawing,
  // including the depth change.
  const int32_t value = TitleFadeWhole(screen->fade.current);
  if (value == 0) return;
  ScopedDepthOff depthOff;
  TitleServiceDraw(screen, value);
}

void TitleServiceDraw(TitleServiceScreen* screen, int32_t value) {
  if (IsDisplaySlotHubReady() == 0 || IsDisplayEntry3Ready() == 0) return;
  SetDisplayStateFlag(screen->pressArmed.load() == 0 ? 1 : 0);
  // Read once so that scale and alpha follow the same phase. Outside the active phase the fade's
  // value sets neither of them; it only decides in TitleServiceRender whether this is called.
  const bool active = screen->phase.load() == TitleServiceScreen::kPhaseActive;
  SetDisplayScale(active ? GetFloatParamKeyFloat(&screen->animTable, 0) * tsd::kDrawScale : tsd::kRestScale);
  SetDisplayAlpha(active ? float(value) * tsd::kDrawScale : tsd::kRestAlpha);
}

// Returns 1 when start-up may go on, either because no message was pending or because the box was
// asked for, and 0 when the call has to be repeated.
uint32_t ShowServiceMessageBox(TitleServiceScreen* screen) {
  if (ServiceMessagePending.load() == 0) {
    ServiceMessagePending.store(0);
    return 1;
  }
  std::memset(screen->boxButtonText, 0, sizeof screen->boxButtonText);
  std::memset(screen->boxTitleText, 0, sizeof screen->boxTitleText);
  std::memset(screen->boxMessageText, 0, sizeof screen->boxMessageText);
  const LaunchRecord* request = GetLaunchRecord();
  uint32_t message = tsd::kBoxDefaultText;
  uint32_t user = request->user;
  if (request->kind == tsd::kBoxAlertKind) {
    message = tsd::kBoxAlertText;
    user = tsd::kBoxAnyUser;
  } else if (request->kind == tsd::kBoxNoticeKind) {
    message = tsd::kBoxNoticeText;
    user = tsd::kBoxAnyUser;
  }
  // A set root flag outranks the text chosen by the launch record's kind, but the user chosen
  // above stays as it is.
  if (uint32_t* flag = TitleMessageFlag(); flag != nullptr && *flag != 0) {
    *flag = 0;
    message = tsd::kBoxRootFlagText;
  }
  // The same unit limit is passed for the three buffers, so each must hold that many units,
  // closing 0 included.
  TitleBoxText(message, screen->boxMessageText, tsd::kBoxTextUnits);
  TitleBoxText(tsd::kBoxButtonText, screen->boxButtonText, tsd::kBoxTextUnits);
  TitleBoxText(tsd::kBoxTitleText, screen->boxTitleText, tsd::kBoxTextUnits);
  screen->boxButtons[0] = screen->boxButtonText;
  // Cleared before the request, since kAwaitMessage later reads its Internal field to tell whether
  // the box is still open.
  screen->boxOverlapped = OVERLAPPED{};
  const DWORD answer =
      XShowMessageBoxUI(user, screen->boxTitleText, screen->boxMessageText, 1, screen->boxButtons, 0,
                        tsd::kBoxFlags, &screen->boxResult, &screen->boxOverlapped);
  // The pending word stays set when the UI is busy, so the next call tries again. Other answers,
  // failures included, clear it and are not retried.
  if (answer == tsd::kBoxBusy) return 0;
  ServiceMessagePending.store(0);
  return 1;
}
