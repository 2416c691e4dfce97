/*
 * Runs the statistics page as two nested state machines. The object state carries it through
 * opening, active, closing and closed, with the fade's finished flag ending the opening and the
 * closing; while it is active, fetchState decides whether a step polls the online operation, fills
 * the page or waits for a failure message. Choosing a source only sets fetchState or starts the
 * operation, and the active step does the filling. The virtual handlers mostly forward to the free
 * functions below, and the draw job takes just the fade and the page object from the controller.
 */
#include "screens/frontend/front_end_controller.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/root_parts.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "render/context/render_interface.h"
#include "screens/frontend/busy_indicator.h"
#include "screens/frontend/frontend_accessors.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/frontend/stats_page_content.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/profile/profile_manager.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/listener_input.h"

namespace fd = frontend_data;

namespace {

int32_t StatsActiveUser() { return gGameRoot != nullptr ? GetActiveUser(GetGameRoot()) : 0; }

uint32_t StatsOnlineMode() {
  const GameRootPart* part = FindGameRootPart();
  return part != nullptr ? part->sharedFrameMode : 0;
}

void StatsHideBusy(FrontEndController* controller) {
  if (controller->busyIndicator != nullptr) HideBusyIndicator(controller->busyIndicator);
}

}  // namespace

FrontEndControllerJob::FrontEndControllerJob() : JobHandler(fd::kStatsControllerJobGroup) {}

void FrontEndControllerJob::Run() { DrawFrontEndController(this); }

FrontEndController::FrontEndController()
    : StateObject(fd::kStatsControllerGroup),
      NamedParamBlock(fd::kStatsControllerGroup, StatsActiveUser()),
      fade(fd::kStatsControllerGroup) {
  pageObject = GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot);
  // Everything the page allocates lives on the last heap.
  ScopedThreadHeap lastHeap(LastHeapIndex());
  busyIndicator = NewHeapObject<BusyIndicator>();
  // The watch is shared through the global, so one that already exists is used but not owned.
  // ownsWatch becomes 1 only when the global was empty before and is set after the creation, and
  // the destructor destroys the watch on that condition alone.
  if (gFrontEndCommandObject == nullptr) {
    CreateOperationWatcher();
    ownsWatch = gFrontEndCommandObject != nullptr ? 1 : 0;
  }
  if (gFrontEndState != nullptr) ForwardByteToRootEntry(0, StatsActiveUser());
  ResetOnlineLayerWords();
  PassFloatToOnlineLayer(fd::kStatsOpeningManagerValue);
  // Only the label follows the source here. ApplyStatsSource acts on it once the opening fade has
  // finished.
  source = StatsOnlineMode() != 0 ? 1 : 0;
  SetSourceLabel(this, source);
  buttonMask = fd::kStatsControllerButtons;
  ShowPlayerName(this);
  SetStatsRecordsHidden(this, 1);
  OpenStatsPage(this);
  UpdateSignInRecords(this);
}

FrontEndController::~FrontEndController() {
  if (StatsOnlineMode() == 0) PassFloatToOnlineLayer(fd::kStatsClosingManagerValue);
  // Asks for the state that OpenStatsPage saved. This happens at destruction, not when the page
  // reaches its closed state.
  RequestHmclState(savedManagerState);
  if (ownsWatch != 0) DestroyOperationWatcher();
  ownsWatch = 0;
  if (busyIndicator != nullptr) DeleteHeapObject(busyIndicator, 1);
  busyIndicator = nullptr;
}

void FrontEndController::OnOpeningState() { ControllerOpeningStep(this); }
void FrontEndController::OnActiveState() { ControllerOpenStep(this); }
void FrontEndController::OnClosingDismissedState() { ControllerClosingStep(this); }
void FrontEndController::OnClosedState() { CountControllerClose(this); }
void FrontEndController::OnOpened() { SetObjectActive(this); }
void FrontEndController::OnFailureMessageClosed() { BeginClose(); }
void FrontEndController::OnClosed() { SetObjectClosed(this); }
uint32_t FrontEndController::Done() { return state == 5 ? 1 : 0; }
uint32_t FrontEndController::Result() { return Done(); }
void FrontEndController::CountClose() { ++closeCounter; }
void FrontEndController::BeginClose() { BeginCloseFrontEndController(this); }

void FrontEndController::Leave() {
  // Without this test a second back press would restart the disappear curve, and a closed page
  // would go back to closing.
  if (state != 4 && state != 5) BeginClose();
}

void FrontEndController::ListenerFrame() {
  UpdateListenerInput(this);
  NamedParamBlockUpdate(this);
}

void FrontEndController::OnLeftShoulderPressed() { SelectPreviousSource(this); }
void FrontEndController::OnRightShoulderPressed() { SelectNextSource(this); }
void FrontEndController::OnCancelPressed() { Leave(); }

// Adds to the same counter as the closed state's own step, whatever state the page is in; the done
// answer still needs state 5 as well.
void AdvanceControllerPhase(FrontEndController* controller) { CountControllerClose(controller); }

int32_t IsControllerProfileReady(const FrontEndController*) { return IsProfileSlotReady() != 0 ? 1 : 0; }

int32_t IsControllerFinished(FrontEndController* controller) { return IsFrontEndControllerDone(controller); }

FrontEndController* CreateFrontEndController() {
  // This scope places the controller itself; the constructor sets the same heap again for what it
  // allocates.
  ScopedThreadHeap lastHeap(LastHeapIndex());
  return NewHeapObject<FrontEndController>();
}

void DeleteFrontEndController(FrontEndController* controller, uint32_t flags) {
  if (controller == nullptr) return;
  if ((flags & 1) != 0) {
    DeleteHeapObject(controller, 1);
  } else {
    controller->~FrontEndController();
  }
}

// Only begins the closing: ControllerClosingStep waits for the curve and then reports closed.
// fetchState keeps its value but is no longer acted on, as only the active step looks at it.
void BeginCloseFrontEndController(FrontEndController* controller) {
  controller->listenState = 0;
  FloatParamInitB(&controller->fade);
  SetObjectClosingDismissed(controller);
}

void ControllerOpeningStep(FrontEndController* controller) {
  if (controller->fade.finished == 0) return;
  // Applied before the state changes, so the first active step already finds a fetch state to act
  // on.
  ApplyStatsSource(controller);
  controller->OnOpened();
}

void ControllerOpenStep(FrontEndController* controller) {
  UpdateSignInRecords(controller);
  switch (controller->fetchState) {
    case FrontEndController::FetchState::kAwaitOnline:
      // A fetch that ends in this poll sets kFill, which the next active step handles, not this
      // one.
      PollOnlineStatsFetch(controller);
      break;
    case FrontEndController::FetchState::kFill:
      // Listening comes back with the fill for both sources. kFilled then makes the following
      // steps do nothing here until a source is applied again.
      controller->listenState = 1;
      FillStatsPage(controller);
      controller->fetchState = FrontEndController::FetchState::kFilled;
      break;
    case FrontEndController::FetchState::kAwaitFailure:
      WaitFailureMessage(controller);
      break;
    default:
      break;
  }
}

void ControllerClosingStep(FrontEndController* controller) {
  if (controller->fade.finished == 0) return;
  EngineLog().debug(LOGLINE_STATISTICS_PAGE_CLOSED);
  controller->OnClosed();
}

namespace {

// The block must be the pad base of a FrontEndController. The source wraps over 0 and 1: from 0 a
// step of -1 gives -1, then 1; from 1 a step of 1 gives 2, then 0. With two sources both
// directions therefore pick the other one.
void StatsStepSource(NamedParamBlock* block, int32_t step) {
  auto* controller = static_cast<FrontEndController*>(block);
  int32_t next = controller->source + step;
  if (next < 0) next += 2;
  if (next >= 2) next -= 2;
  controller->source = next;
  ApplyStatsSource(controller);
}

}  // namespace

void SelectPreviousSource(NamedParamBlock* block) { StatsStepSource(block, -1); }
void SelectNextSource(NamedParamBlock* block) { StatsStepSource(block, 1); }

void ApplyStatsSource(FrontEndController* controller) {
  EngineLog().debug(LOGLINE_STATISTICS_PAGE_SOURCE({}), controller->source);
  SetSourceLabel(controller, controller->source);
  if (controller->source == 1) {
    StartOnlineStatsFetch(controller);
  } else {
    controller->fetchState = FrontEndController::FetchState::kFill;
  }
}

void StartOnlineStatsFetch(FrontEndController* controller) {
  // A non-zero answer skips the operation, and the next active step fills the page.
  if (UserTableQueryThunk(0) != 0) {
    StatsHideBusy(controller);
    controller->fetchState = FrontEndController::FetchState::kFill;
    return;
  }
  // Stays off until the kFill step turns it on again.
  controller->listenState = 0;
  BeginFrontEndOperation(0);
  if (controller->busyIndicator != nullptr) ShowBusyIndicator(controller->busyIndicator);
  if (gFrontEndCommandObject != nullptr) SetListDone(gFrontEndCommandObject);
  controller->fetchState = FrontEndController::FetchState::kAwaitOnline;
}

void PollOnlineStatsFetch(FrontEndController* controller) {
  // Without a watch there is nothing that could finish: the fetch failed.
  const int32_t watch =
      gFrontEndCommandObject != nullptr ? gFrontEndCommandObject->pending : frontend_pending::kFailed;
  // Any value but failed and idle leaves fetchState alone, so the next active step polls again.
  if (watch == frontend_pending::kFailed) {
    ReportOnlineStatsFailure(controller);
  } else if (watch == frontend_pending::kIdle) {
    StatsHideBusy(controller);
    controller->fetchState = FrontEndController::FetchState::kFill;
  }
}

void ReportOnlineStatsFailure(FrontEndController* controller) {
  // One entry gets the fixed notice, two or three get the looked-up text. With any other count
  // nothing changes here, and fetchState stays kAwaitOnline.
  const int32_t entries = CountSignedInUsers();
  int32_t textId = 0;
  if (entries == 1) {
    textId = fd::kStatsFailureNotice;
  } else if (entries == 2 || entries == 3) {
    textId = LookupUserNoticeText();
  } else {
    return;
  }
  StatsHideBusy(controller);
  IssueServiceRequest(textId, nullptr);
  controller->listenState = 0;
  // Leaving kAwaitOnline stops the polling, so the message is issued once and not on every step.
  controller->fetchState = FrontEndController::FetchState::kAwaitFailure;
  ClearFrontEndUserWords();
}

void WaitFailureMessage(FrontEndController* controller) {
  if (IsServiceMessageShowing() != 0) return;
  StatsHideBusy(controller);
  // A failed fetch ends the whole page: this begins the closing and does not fall back to the
  // local statistics.
  controller->OnFailureMessageClosed();
}

void OpenStatsPage(FrontEndController* controller) {
  FloatParamInitA(&controller->fade);
  SetObjectOpening(controller);
  // Read before the request below, or the page's own state could be saved as the one to return to.
  controller->savedManagerState = GetHmclStateId();
  RequestHmclState(fd::kStatsControllerHmclState);
  // Fills early so the page can fade in with its content when the source is local or the query
  // already answers. The first kFill step fills it again after the opening.
  if (StatsOnlineMode() == 0 || UserTableQueryThunk(0) != 0) FillStatsPage(controller);
}

void DrawFrontEndController(JobHandler* job) {
  // The job must be the drawing base of a FrontEndController; as its third base it has a different
  // address, which the casts adjust.
  auto* controller = static_cast<FrontEndController*>(static_cast<FrontEndControllerJob*>(job));
  if (gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  const float opacity = fd::kStatsOpacityScale * controller->fade.Current();
  Object2D* page = controller->pageObject;
  // The opacity reaches the draw through the node's colour factors, so it is written before
  // Draw2DObject. At or below the threshold neither happens.
  if (opacity > fd::kStatsVisibleThreshold && page != nullptr) {
    if (page->nodeTable != nullptr && fd::kStatsPageNode < page->nodeCount)
      page->nodeTable[fd::kStatsPageNode].colourFactors[3] = opacity;
    Draw2DObject(page, fd::kStatsPageNode, 1, 0);
  }
}
