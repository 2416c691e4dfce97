/*
 * Takes a player through an online session: opening the record screen, entering the session,
 * waiting in the lobby for others, counting down, fetching the roster and leaving again. Control
 * passes through sessionState: a step method tests what it waits for, returns with the state
 * unchanged while that is not there, and otherwise writes the state of the next step.
 * CallTableListOp answers nonzero when a step may go on; where that started an operation, a later
 * step polls IsOnlineOpDone and reads GetOnlineOpResult, 1 for success and 2 for failure.
 * UpdateSessionRoute derives its request from sessionState, so whether it is called before or
 * after the state is written changes what it asks for. The lobby table and gPlayerRecordSession
 * are shared globals that can be null, so they are fetched again in each step that needs them.
 */
#include "screens/frontend/screens/online_session_screen.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/fighter/forwarders.h"
#include "match/scene_load_director.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_lobby.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "render/display_timing.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/frontend/busy_indicator.h"
#include "screens/frontend/countdown_display.h"
#include "screens/frontend/fade_element.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/timed_banner.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/service_operations.h"
#include "screens/profile/profile_manager.h"

namespace fd = frontend_data;

namespace {

// Without a table the counts read as equal: nobody is missing.
bool SessionCountsEqual() {
  const OnlineLobby* table = GetGlobalContextEntry();
  // With one connected peer and two lobby records this gives false, which opens the left trigger's
  // request and closes the right trigger's.
  return table == nullptr || table->connectedPeers == table->GetLobbyRecordCount();
}

}  // namespace

// The session mode is stored twice: in screenVariant, which later selects panel values and routes,
// and in the lobby's identityGate when a lobby exists. The four display objects made here belong
// to the screen, and the destructor deletes them.
OnlineSessionScreen::OnlineSessionScreen(ListStatePanel* panel, ModeSetupContext* context,
                                         int32_t sessionMode)
    : FrontEndScreen(panel, 0, 0, 0), ownerContext(context) {
  SetJobGroup(static_cast<ManagerJobPart*>(this), fd::kSessionScreenJobGroup);
  screenVariant = sessionMode;
  RequestScreenCode(fd::kStepFirst);
  if (OnlineLobby* table = GetGlobalContextEntry()) table->identityGate = uint32_t(sessionMode);
  // Has to stand before the four allocations so that they are made under this heap choice; the
  // scope lasts until the constructor returns.
  ScopedThreadHeap heap(LastHeapIndex());
  timedPanel = NewHeapObject<CountdownDisplay>();
  fadePanel = NewHeapObject<TimedBanner>();
  sessionCaption = NewHeapObject<FadeElement>(FadeElement::Bound{});
  busyIndicator = NewHeapObject<BusyIndicator>();
  buttonMask = fd::kSessionScreenButtons;
  // The overlay starts only for operation variant 0, the same test that later methods use for a
  // fresh entry.
  if (GameRootPartWord(GameRootPart::kOperationVariant) == 0 && gOverlayAnim != nullptr)
    StartOverlay(gOverlayAnim, fd::kSessionScreenOverlayKind, 1);
}

// Deletes the display objects in the reverse order of their creation and clears each pointer at
// once, so no member is left pointing at a deleted object while the rest are torn down.
OnlineSessionScreen::~OnlineSessionScreen() {
  if (busyIndicator != nullptr) DeleteHeapObject(busyIndicator, 1);
  busyIndicator = nullptr;
  if (sessionCaption != nullptr) DeleteHeapObject(sessionCaption, 1);
  sessionCaption = nullptr;
  if (fadePanel != nullptr) DeleteHeapObject(fadePanel, 1);
  fadePanel = nullptr;
  if (timedPanel != nullptr) DeleteHeapObject(timedPanel, 1);
  timedPanel = nullptr;
}

// The record session is asked only once no stage is pending, and its answer then decides. Without
// a record session nothing holds the screen, so the answer is 1.
int32_t OnlineSessionScreen::IsReadyToLeave() {
  if (IsStagePending() != 0) return 0;
  PlayerRecordSession* session = gPlayerRecordSession;
  return session == nullptr ? 1 : SessionCloseScreenIfDone(session);
}

void OnlineSessionScreen::RestartSession() {
  stepHeld = 0;
  RequestScreenCode(fd::kStepIdle);
  ResumeStep();
  auxWord = 0;
  sessionState = fd::kSessionStateRestart;
}

// Selecting the entry turns its input off; a player who looked at a card
// while choosing would be left unable to choose or back out, so the entry
// that is still choosing takes input again.
void OnlineSessionScreen::ResumeWithSelectedEntry() {
  ResumeToIdle(this);
  // Readiness is asked after the selection, so it judges the entry as the selection left it.
  // Without a record session both calls are skipped, yet the state still moves on.
  if (PlayerRecordSession* session = gPlayerRecordSession) {
    SessionSelectEntry(session);
    if (SessionEntryReady(session) != 0) SessionNotifyEntryB(session);
  }
  sessionState = fd::kSessionStateSelected;
}

void OnlineSessionScreen::StayInTheLobby() {
  // The back-out is taken back before the entry is selected again; ResumeWithSelectedEntry then
  // sets the state, so this method writes none itself.
  if (gPlayerRecordSession != nullptr) SessionTakeBackOut(gPlayerRecordSession);
  ResumeWithSelectedEntry();
}

// Holds back the base's leave animation until the record session reports its screen entry. The
// release state is written before the base runs, so it already applies during the animation.
void OnlineSessionScreen::WaitBackLeaveAnimation() {
  if (gPlayerRecordSession == nullptr || SessionScreenEntry(gPlayerRecordSession) == 0) return;
  sessionState = fd::kSessionStateRelease;
  FrontEndScreen::WaitBackLeaveAnimation();
}

void OnlineSessionScreen::LeaveScreen() {
  sessionState = fd::kSessionStateRelease;
  LeaveScreenBack();
}

void OnlineSessionScreen::WaitBackLeaveRecordPick() {
  FrontEndCommandObject* object = gFrontEndCommandObject;
  // No command object counts as 0, nothing pending, and the leave goes on. A value of -1 or any
  // other nonzero value stays in this step, to be looked at again on the next call.
  const int32_t pending = object != nullptr ? object->pending : 0;
  if (pending == -1) {
    GetOnlineFailureClass(object);
  } else if (pending == 0) {
    if (statusPanel != nullptr) CloseListStatePanel(statusPanel);
    SetBackLeaveStep(BackLeaveStep::kStartLeaving);
    if (gPlayerRecordSession != nullptr) SessionScreenActionA(gPlayerRecordSession);
  }
}

// Returns 1 while a profile notice is up, whether raised earlier or by this call, and 0 when none
// is due, a sign-in change is flagged, the screen cannot be interrupted or the notice code is
// refused.
int32_t OnlineSessionScreen::CheckProfileNotice() {
  if (GameRootPartWord(GameRootPart::kSignInChangeFlag) != 0) return 0;
  if (GameRootPartWord(GameRootPart::kNoticeShownFlag) != 0) return 1;
  FrontEndCommandObject* object = gFrontEndCommandObject;
  if (FrontEndNoticeCheckB(object) == 0 && FrontEndNoticeCheckA(object) == 0) return 0;
  if (IsInterruptible() == 0) return 0;
  // The hold and the service wait are given up before the code is posted, so they are gone even
  // when PostScreenCode refuses and the method returns 0.
  stepHeld = 0;
  AbandonServiceWait();
  if (PostScreenCode(fd::kStepProfileNotice) == 0) return 0;
  if (statusPanel != nullptr) CloseListStatePanel(statusPanel);
  IssueServiceRequest(fd::kNoticeProfile, nullptr);
  LeaveStep();
  // The raised flag makes the next call return 1 near its top, so the same notice is not issued a
  // second time.
  if (gGameRoot != nullptr) GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 1;
  return 1;
}

// Works only up to the waiting state, with a ready entry, a nonzero operation variant and a peer
// count that differs from the lobby's record count. OnRightTriggerPressed needs equal counts, so
// at any one moment at most one of the two triggers can act.
void OnlineSessionScreen::OnLeftTriggerPressed() {
  if (sessionState > fd::kSessionStateWaiting || gPlayerRecordSession == nullptr ||
      SessionEntryReady(gPlayerRecordSession) == 0)
    return;
  if (GameRootPartWord(GameRootPart::kOperationVariant) == 0 || SessionCountsEqual()) return;
  const GameRoot* root = GetGameRoot();
  // The user number is the first head word of the game root, or 0 when there is no root.
  const int32_t user = root != nullptr ? int32_t(root->head.words[0]) : 0;
  if (BeginProfileArgRequestA(user) != 0) HideShownFadeElement(sessionCaption);
}

void OnlineSessionScreen::OnRightTriggerPressed() {
  if (sessionState > fd::kSessionStateWaiting || gPlayerRecordSession == nullptr ||
      SessionEntryReady(gPlayerRecordSession) == 0)
    return;
  if (!SessionCountsEqual()) return;
  // The argument is 1 for a nonzero operation variant and 0 otherwise. The caption is hidden only
  // when the request is taken; a refusal leaves it up and plays a cue instead.
  if (BeginPlayerUiForUser(GameRootPartWord(GameRootPart::kOperationVariant) != 0 ? 1 : 0) != 0)
    HideShownFadeElement(sessionCaption);
  else
    FacadePlayCue(fd::kSessionPlayerUiRefusedCue);
}

// The base's job run settles the screen first and draws its job part after.
void OnlineSessionScreen::DrawScreen() {
  if (sessionCaption != nullptr) DrawFadeElementB(sessionCaption);
  if (fadePanel != nullptr) DrawTimedBanner(fadePanel);
  if (timedPanel != nullptr) DrawCountdownDisplay(timedPanel);
}

void OnlineSessionScreen::OpenSessionRecordScreen() {
  const int32_t entry = GameRootPartWord(GameRootPart::kOperationVariant) == 0 ? 1 : 0;
  ResetHmclTargets();
  // Runs before sessionState is written below, so the route still follows from the state the
  // screen was in before the record screen opens.
  UpdateSessionRoute();
  const SelectionBlock* selection = ownerContext != nullptr ? ownerContext->selection : nullptr;
  // Without the owner's selection block no category was chosen.
  const int32_t category = selection != nullptr ? GetSelectionCategory(selection) : 0;
  if (gPlayerRecordSession != nullptr)
    CreateSessionRecordScreen(gPlayerRecordSession, entry, 0, screenVariant, category);
  sessionState = fd::kSessionStateRecordScreenOpening;
}

void OnlineSessionScreen::WaitSessionRecordScreenOpen() {
  if (gPlayerRecordSession == nullptr || SessionScreenQuery(gPlayerRecordSession) != 1) return;
  // The lobby's record screen is up and takes the player's presses: a road
  // in the lobby counts its presses from here, on either console.
  zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kLobbyOpened);
  // Leaving the state here also ends this step, so the test event above is noted once for each
  // opening, however long the query was polled.
  sessionState = fd::kSessionStateStartEntry;
  ResumeStep();
}

// Variant 1 sets the panel value to 0, variants 2 and 3 set it to 1, and any other variant leaves
// the panel alone. The state moves only when the lobby accepts the enter operation; until then a
// further call sets the panel again and asks again.
void OnlineSessionScreen::StartSessionEntry() {
  if (gPlayerRecordSession != nullptr) {
    if (screenVariant == 1)
      SessionSetPanelValue(gPlayerRecordSession, 0);
    else if (screenVariant == 2 || screenVariant == 3)
      SessionSetPanelValue(gPlayerRecordSession, 1);
  }
  const int32_t fresh = GameRootPartWord(GameRootPart::kOperationVariant) == 0 ? 1 : 0;
  if (CallTableListOp(GetGlobalContextEntry(), fd::kSessionListEnter, fresh) != 0)
    sessionState = fd::kSessionStateEntryWait;
}

// Success goes on to selecting the entry. Failure raises a notice and leads through
// WaitNoticeThenRetryEntry back to StartSessionEntry, so the whole enter operation is issued anew.
// Any other result keeps waiting.
void OnlineSessionScreen::WaitSessionEntry() {
  const OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, fd::kSessionOpEnter) == 0) return;
  const int32_t result = GetOnlineOpResult(table, fd::kSessionOpEnter);
  if (result == 1) {
    sessionState = fd::kSessionStateSelectEntry;
  } else if (result == 2) {
    IssueServiceRequest(fd::kNoticeSessionEnterFailed, nullptr);
    auxWord = 0;
    sessionState = fd::kSessionStateNoticeThenRetry;
  }
}

void OnlineSessionScreen::SelectSessionEntry() {
  // A nonzero variant only requests a query and counts as selected at once; variant 0 goes through
  // ReloadSessionRecordScreen first and reaches the selected state from there.
  if (GameRootPartWord(GameRootPart::kOperationVariant) != 0) {
    if (gPlayerRecordSession != nullptr) SessionRequestQuery(gPlayerRecordSession);
    sessionState = fd::kSessionStateSelected;
  } else {
    sessionState = fd::kSessionStateReloadRecordScreen;
  }
}

void OnlineSessionScreen::ReloadSessionRecordScreen() {
  if (gPlayerRecordSession != nullptr) SessionReloadScreen(gPlayerRecordSession);
  sessionState = fd::kSessionStateSelected;
}

// Hands the record on: the session's panel refreshed with the own user's
// record, then the wait (after the name-replaced notice when it applies).
void OnlineSessionScreen::HandSessionRecordOn() {
  PlayerRecordSession* session = gPlayerRecordSession;
  const bool fresh = GameRootPartWord(GameRootPart::kOperationVariant) == 0;
  if (fresh && session != nullptr) SessionResetScreenDetail(session);
  if (session == nullptr) return;
  // Two conditions lead out of this step: the entry waits for its reset, or the session's screen
  // has ended. When neither holds the state is kept, and variant 0 resets the screen detail again
  // on the next call.
  if (SessionIsWaitingEntryReset(session) != 0) {
    const OnlineLobby* table = GetGlobalContextEntry();
    // Looks at user 0 for variant 0 and at user 1 otherwise. The route is asked for only while
    // that user has not yet reached the entered state.
    if (GetTableUserState(table, fresh ? 0 : 1) < fd::kSessionUserEntered) UpdateSessionRoute();
    const int32_t u = GetTableLocalUser(table);
    SessionRefreshPanel(session, u, GetUserRecordWordA(table, u), GetTablePlayerRecord(table, u));
    routeKind = 1;
    if (session->nameReplaced != 0) {
      IssueServiceRequest(fd::kNoticeSessionNameReplaced, nullptr);
      sessionState = fd::kSessionStateNoticeThenLobby;
    } else {
      sessionState = fd::kSessionStateWaiting;
    }
  } else if (SessionIsScreenEnded(session) != 0) {
    AskConfirmQuestion();
    SessionNotifyEntryA(session);
    routeKind = 2;
    sessionState = fd::kSessionStateRelease;
  }
}

void OnlineSessionScreen::WaitNoticeThenRetryEntry() {
  // auxWord was cleared when the notice was issued and is set to 1 once the player has answered
  // it; until then the state does not move.
  if (HasServiceChoice() == 0) return;
  sessionState = fd::kSessionStateStartEntry;
  auxWord = 1;
}

void OnlineSessionScreen::WaitNoticeThenLobby() {
  if (HasServiceChoice() == 0) return;
  sessionState = fd::kSessionStateWaiting;
  auxWord = 1;
}

void OnlineSessionScreen::WaitLobbyOperation() {
  const OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, fd::kSessionOpRetry) == 0) return;
  const int32_t result = GetOnlineOpResult(table, fd::kSessionOpRetry);
  if (result == 1) {
    auxWord = 1;
    sessionState = fd::kSessionStateSelected;
  } else if (result == 2) {
    sessionState = fd::kSessionStateWaiting;
  }
}

// Each pass clears routeKind. An entry still waiting for its reset looks for a ready session; any
// other entry tries the retry operation, and only when that is accepted does routeKind become 2,
// for WaitLobbyOperation to follow.
void OnlineSessionScreen::WaitInLobby() {
  OnlineLobby* table = GetGlobalContextEntry();
  routeKind = 0;
  if (gPlayerRecordSession != nullptr && SessionIsWaitingEntryReset(gPlayerRecordSession) != 0) {
    if (CallTableListOp(table, fd::kSessionListSessionReady) != 0)
      sessionState = fd::kSessionStatePlayersReadyWait;
    else if (SessionCountsEqual())
      ShowFadeElement(sessionCaption);
  } else if (CallTableListOp(table, fd::kSessionListRetry) != 0) {
    HideShownFadeElement(sessionCaption);
    // Called while the state is still the waiting one, so the route is taken from the counts and
    // the screen variant and not from the operation that has just begun.
    UpdateSessionRoute();
    sessionState = fd::kSessionStateLobbyOpWait;
    routeKind = 2;
  }
}

void OnlineSessionScreen::WaitPlayersReady() {
  if (CallTableListOp(GetGlobalContextEntry(), fd::kSessionListAwaitOthers) == 0) return;
  // The state at this point lies in the range from kSessionStatePlayersReadyWait to
  // kSessionStateMatchReadyWait, so the request is the one for waiting on others.
  UpdateSessionRoute();
  sessionState = fd::kSessionStatePlayersJoinedWait;
}

// A failure goes back to the wait rather than waiting for ever on an
// operation that has ended.
void OnlineSessionScreen::WaitPlayersJoined() {
  const OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, fd::kSessionOpOthers) == 0) return;
  const int32_t result = GetOnlineOpResult(table, fd::kSessionOpOthers);
  if (result == 1)
    sessionState = fd::kSessionStateMatchReadyWait;
  else if (result == 2)
    sessionState = fd::kSessionStateWaiting;
}

void OnlineSessionScreen::WaitMatchReady() {
  OnlineLobby* table = GetGlobalContextEntry();
  // Picks the other user's slot: a local user of 0 looks at slot 1, any other local user at slot
  // 0. The caption shows while that user is no further than awaiting.
  if (GetTableUserState(table, GetTableLocalUser(table) == 0 ? 1 : 0) <= fd::kSessionUserAwaiting)
    ShowFadeElement(sessionCaption);
  const bool waiting =
      gPlayerRecordSession != nullptr && SessionIsWaitingEntryReset(gPlayerRecordSession) != 0;
  // The ready test is made only while the entry waits for its reset. When either part fails,
  // control falls to the give-up below; when both hold, the step stays here until the countdown is
  // accepted.
  if (waiting && CallTableListOp(table, fd::kSessionListSessionReady) != 0) {
    if (CallTableListOp(table, fd::kSessionListCountdown) == 0) return;
    sessionSubState = fd::kSessionSubStateCountdown;
    // The countdown is given in frames: at a frame rate of 60, ten seconds would come to 600. The
    // rate is turned into a whole number before it is multiplied.
    StartCountdown(timedPanel, fd::kSessionCountdownSeconds * int32_t(gDisplayTiming.frameRate));
    sessionState = fd::kSessionStateCountdown;
    HideShownFadeElement(sessionCaption);
    return;
  }
  if (CallTableListOp(table, fd::kSessionListGiveUp) == 0) return;
  HideShownFadeElement(sessionCaption);
  auxWord = 0;
  sessionState = fd::kSessionStateSubSteps;
  sessionSubState = fd::kSessionSubStateLeave;
  if (!waiting) {
    // Marks a leave whose entry was no longer waiting. PollSessionLeave reads the 2 and tries the
    // retry operation, returning to the lobby instead of finishing the leave.
    routeKind = 2;
    UpdateSessionRoute();
  }
}

// Requests the roster while the entry still waits for its reset, and otherwise gives up and enters
// the leave sub-steps. Both ways wait until the lobby accepts the operation, and both ask for the
// route before the state changes.
void OnlineSessionScreen::WaitEntryResetForRoster() {
  OnlineLobby* table = GetGlobalContextEntry();
  if (gPlayerRecordSession != nullptr && SessionIsWaitingEntryReset(gPlayerRecordSession) != 0) {
    if (CallTableListOp(table, fd::kSessionListRoster) == 0) return;
    UpdateSessionRoute();
    sessionState = fd::kSessionStateRosterRequestWait;
    ShowBusyIndicator(busyIndicator);
  } else if (CallTableListOp(table, fd::kSessionListGiveUp) != 0) {
    routeKind = 2;
    UpdateSessionRoute();
    sessionState = fd::kSessionStateSubSteps;
    auxWord = 0;
    sessionSubState = fd::kSessionSubStateLeave;
    // Clears the mark of the ended countdown, so the leave does not carry it along.
    if (timedPanel != nullptr) timedPanel->expired = 0;
  }
}

void OnlineSessionScreen::WaitRosterRequest() {
  const OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, fd::kSessionOpRoster) == 0) return;
  const int32_t result = GetOnlineOpResult(table, fd::kSessionOpRoster);
  if (result == 1) {
    // The busy indicator stays up on this way, because ShowRosterPanel hides it when the panel
    // opens; the failure branch has no such later step and hides it itself.
    sessionState = fd::kSessionStateRosterPanel;
  } else if (result == 2) {
    sessionState = fd::kSessionStateReloadRecordScreen;
    HideBusyIndicator(busyIndicator);
    UpdateSessionRoute();
  }
}

void OnlineSessionScreen::ShowRosterPanel() {
  OnlineLobby* table = GetGlobalContextEntry();
  if (CallTableListOp(table, fd::kSessionListSessionReady) == 0) {
    CallTableListOp(table, fd::kSessionListRosterRetry);
    sessionState = fd::kSessionStateRosterRetryWait;
    return;
  }
  // The panel is opened only after the lobby reports the roster ready. If either answer is 0 the
  // state is kept, so the roster is copied only once both have succeeded.
  if (CallTableListOp(table, fd::kSessionListRosterReady) == 0 || OpenWaitPanel() == 0) return;
  CopySessionRoster();
  sessionState = fd::kSessionStateRosterPanelWait;
  HideBusyIndicator(busyIndicator);
}

void OnlineSessionScreen::WaitRosterRetry() {
  OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, fd::kSessionOpRosterRetry) == 0) return;
  const int32_t result = GetOnlineOpResult(table, fd::kSessionOpRosterRetry);
  // Here success leads out: a finished retry gives up the session and starts the leave, while a
  // failed one returns to the roster panel for another try. A refused give-up keeps the state, so
  // the same result is read again on the next call.
  if (result == 1) {
    if (CallTableListOp(table, fd::kSessionListGiveUp) == 0) return;
    sessionState = fd::kSessionStateSubSteps;
    sessionSubState = fd::kSessionSubStateLeave;
    auxWord = 0;
    HideBusyIndicator(busyIndicator);
  } else if (result == 2) {
    sessionState = fd::kSessionStateRosterPanel;
  }
}

void OnlineSessionScreen::WaitRosterPanelReady() {
  if (CallTableListOp(GetGlobalContextEntry(), fd::kSessionListPanelReady) != 0)
    sessionState = fd::kSessionStateRosterConfirm;
}

// The session's host can be gone while the lobby waits: on the host, its
// library leaves the session on its own when its add of the joining player
// at the player's ready is refused; on the joining console the host's
// departure can come just after its join ended, before or while its lobby
// enters the session. Nothing the lobby waits for can come then: it shows
// a notice and goes back the way a refused lobby request does, through
// code 9: on the host the failure notice of a refused lobby request, on
// the joining console that the host left.
bool OnlineSessionScreen::LeaveLostSession() {
  // The latch keeps the notice and the log line to one showing; later calls return true without
  // looking at the departure word again.
  if (sessionLostNoticed != 0) return true;
  if (gHostDepartureWord == 0) return false;
  sessionLostNoticed = 1;
  EngineLog().info(LOGLINE_LOBBY_HOST_LEFT({}), sessionState);
  ShowLobbyNotice(gLobbyAuthorityWord != 0 ? fd::kNoticeSessionLost : fd::kNoticeHostLeft);
  return true;
}

// A lobby request's failure notice: the wait given up, the status panel
// closed, the notice asked and held until code 9 takes the screen back.
void OnlineSessionScreen::ShowLobbyNotice(int32_t textId) {
  stepHeld = 0;
  AbandonServiceWait();
  if (statusPanel != nullptr) CloseListStatePanel(statusPanel);
  if (PostScreenCode(fd::kStepProfileNotice) == 0) return;
  IssueServiceRequest(textId, nullptr);
  // While this flag is up CheckProfileNotice returns 1 early and raises no notice of its own.
  // lobbyNoticeHeld records that the flag came from here, and OnProfileNoticeStep lowers it only
  // in that case.
  if (gGameRoot != nullptr) GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 1;
  lobbyNoticeHeld = 1;
}

// The user entries read: an unexpected failure class shows the entries
// notice and goes back.
void OnlineSessionScreen::ConfirmRoster() {
  OnlineLobby* table = GetGlobalContextEntry();
  if (CallTableListOp(table, fd::kSessionListEntriesReady) == 0) return;
  // Any answer but -1 counts as success, and the state then waits for the lobby to accept closing
  // the panel. Only -1 leads on to the failure class below.
  if (CallRootEntryForUser(gFrontEndState, 0) != -1) {
    if (CallTableListOp(table, fd::kSessionListPanelClose) != 0)
      sessionState = fd::kSessionStateRosterPanelClose;
    return;
  }
  const int32_t failureClass = GetOnlineFailureClass(gFrontEndCommandObject);
  // Two classes go to the shared failure handling, the notice-only class shows its own text
  // through ShowLobbyNotice, and every other class gets the entries notice and goes back.
  if (failureClass == fd::kFailureClassResume || failureClass == fd::kFailureClassNotice) {
    HandleCommandFailure();
  } else if (failureClass == fd::kFailureClassNoticeOnly) {
    ShowLobbyNotice(GetOnlineFailureTextId(gFrontEndCommandObject));
  } else {
    ShowNoticeThenBack(fd::kNoticeSessionEntriesFailed);
  }
}

// Code 9 after a failed lobby request has no other way on from this
// screen: once its notice has gone the screen goes back as after the
// entries' notice, and the notice-shown flag that notice raised stops
// holding the session's states, whose leave of the session must run.
void OnlineSessionScreen::OnProfileNoticeStep() {
  // Does nothing for a code 9 that CheckProfileNotice raised, since only ShowLobbyNotice sets
  // lobbyNoticeHeld, and nothing while the message is still showing.
  if (lobbyNoticeHeld == 0 || IsServiceMessageShowing() != 0) return;
  lobbyNoticeHeld = 0;
  if (gGameRoot != nullptr) GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 0;
  HoldCode(fd::kStepBackAfterNotice);
}

void OnlineSessionScreen::CloseRosterPanel() { CloseWaitPanel(); }

void OnlineSessionScreen::CopySessionRoster() {
  // Only a session object this call makes is filled.
  if (IsOnlineSessionObjectPresent() != 0) return;
  OnlineMatchSession* session = CreateOnlineSessionObject();
  if (session == nullptr) return;
  // The lobby's records; without a lobby the session has no participants.
  if (const OnlineLobby* lobby = GetGlobalContextEntry()) SetUpMatchParticipants(session, lobby);
}

// Returns 1 while the leave operation runs and 0 once it has ended, whatever its result.
int32_t OnlineSessionScreen::PollSessionLeave() {
  OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, fd::kSessionOpLeave) == 0) return 1;
  const int32_t result = GetOnlineOpResult(table, fd::kSessionOpLeave);
  if (result == 1) {
    auxWord = 0;
    // With routeKind 2 and the retry accepted, the screen returns to the lobby operation wait;
    // with another routeKind or a refused retry, the leave is finished as left.
    if (routeKind == 2 && CallTableListOp(table, fd::kSessionListRetry) != 0)
      sessionState = fd::kSessionStateLobbyOpWait;
    else
      sessionSubState = fd::kSessionSubStateLeft;
  } else if (result == 2) {
    // The leave failed, so the screen rejoins the wait for the others: at the joined step if the
    // lobby accepts a countdown, otherwise at the match-ready step.
    sessionState = CallTableListOp(table, fd::kSessionListCountdown) != 0 ? fd::kSessionStatePlayersJoinedWait
                                                                          : fd::kSessionStateMatchReadyWait;
  }
  return 0;
}

// As long as the session is ready this changes nothing. Once it is not, the route is asked for
// from the present state and only then does the screen drop back to the waiting state.
void OnlineSessionScreen::CheckSessionLeave() {
  if (CallTableListOp(GetGlobalContextEntry(), fd::kSessionListSessionReady) != 0) return;
  UpdateSessionRoute();
  auxWord = 1;
  if (gPlayerRecordSession != nullptr) SessionNotifyEntryB(gPlayerRecordSession);
  sessionState = fd::kSessionStateWaiting;
}

// Requests at most one route, the first that fits: match states, then waiting on others, then
// variant 0 or equal counts, then the screen variant. Both range tests rely on the numeric order
// of the state constants, so a new state must be placed with them in mind.
void OnlineSessionScreen::UpdateSessionRoute() {
  if (sessionState >= fd::kSessionStateRoster) {
    RequestHmclState(fd::kSessionRouteMatch);
    return;
  }
  if (sessionState >= fd::kSessionStatePlayersReadyWait && sessionState <= fd::kSessionStateMatchReadyWait) {
    RequestHmclState(fd::kSessionRouteWaitOthers);
    return;
  }
  const bool waiting =
      gPlayerRecordSession != nullptr && SessionIsWaitingEntryReset(gPlayerRecordSession) != 0;
  if (GameRootPartWord(GameRootPart::kOperationVariant) == 0 || SessionCountsEqual()) {
    RequestHmclState(waiting ? fd::kSessionRouteAllWaiting : fd::kSessionRouteAll);
    return;
  }
  // Reached only with a nonzero operation variant and unequal counts. Variant 2 with a waiting
  // entry and partyOutsideSession set asks for kSessionRoutePartyOutsideWaiting; a variant other
  // than 1, 2 or 3 requests nothing.
  if (screenVariant == 1) {
    RequestHmclState(waiting ? fd::kSessionRouteSoloWaiting : fd::kSessionRouteSolo);
  } else if (screenVariant == 2 || screenVariant == 3) {
    if (waiting)
      RequestHmclState(partyOutsideSession != 0 ? fd::kSessionRoutePartyOutsideWaiting
                                                : fd::kSessionRoutePartyWaiting);
    else
      RequestHmclState(partyOutsideSession != 0 ? fd::kSessionRoutePartyOutside : fd::kSessionRouteParty);
  }
}

// Compares the party's size with the number of its members in the session: four members with two
// in the session give 1, four with four give 0. Variant 1, no profile handler and a party of fewer
// than two give 0 without comparing.
int32_t OnlineSessionScreen::HasPartyOutsideSession() {
  if (screenVariant == 1) return 0;
  ProfileHandler* handler = gProfileManager != nullptr ? gProfileManager->handler : nullptr;
  if (handler == nullptr || handler->GetPartyMemberCount() < 2) return 0;
  const int32_t inSession = handler->GetPartySessionMemberCount();
  return inSession != handler->GetPartyMemberCount() ? 1 : 0;
}
