// The online session screen's state dispatch, its per-frame update and the
// states that start the match or, on the back leave, rebuild the shown
// fighter of actor slot 0.
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/param_record.h"
#include "match/scene_load_director.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/online_lobby.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/frontend/countdown_display.h"
#include "screens/frontend/fade_element.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/screens/online_session_screen.h"
#include "screens/frontend/timed_banner.h"

namespace fd = frontend_data;

namespace {

// The actor slot manager's release-pending word of an actor slot (0
// without a manager).
uint32_t SlotReleasePending(int32_t slot) {
  // A slot out of range answers 0, like a missing manager. The waits built on this then count the
  // slot as released and go on.
  const ActorSlotManager* manager = gActorSlotManager;
  return manager != nullptr && slot >= 0 && slot < int32_t(kActorSlots) ? manager->releasedPending[slot] : 0;
}

// The id record's size value at an offset, 0 when the id names no record.
int16_t IdRecordSigned(int32_t category, size_t offset) {
  const uint8_t* record = LookupIdRecord(category);
  return record != nullptr ? int16_t(LoadBE16(record + offset)) : 0;
}
// The same read without a sign: the bytes FF FE give 65534 here and -2 from IdRecordSigned.
// SetUpSlotZeroParams needs both, one for each size.
uint16_t IdRecordUnsigned(int32_t category, size_t offset) {
  const uint8_t* record = LookupIdRecord(category);
  return record != nullptr ? LoadBE16(record + offset) : 0;
}

}  // namespace

// --- Bindings to the base ------------------------------------------------

// The idle entry: the session's side object for the table's players, then
// idle and in again.
void OnlineSessionScreen::ResumeStep() {
  const OnlineLobby* table = GetGlobalContextEntry();
  CreateOnlineSideObject(0, table != nullptr ? int32_t(table->GetLobbyRecordCount()) : 0);
  // The idle code is forced first because ReenterIdle begins with OpenIfIdle, which is meant for
  // an idle screen.
  ForceIdleCode();
  ReenterIdle();
}

void OnlineSessionScreen::ReenterIdle() {
  OpenIfIdle();
  // While the first parameter element is still running, the object is not made active by this
  // call.
  if (state == 1 && params.elements[0].finished != 0) SetObjectActive(this);
}

// --- The dispatcher and the per-frame update -----------------------------

void OnlineSessionScreen::DispatchSessionState() {
  if (gPlayerRecordSession != nullptr && SessionEntryReady(gPlayerRecordSession) != 0) {
    const int32_t party = HasPartyOutsideSession();
    // The last answer is kept so that the route is worked out again only when the party state
    // changes, not on each frame.
    if (party != partyOutsideSession) {
      partyOutsideSession = party;
      UpdateSessionRoute();
    }
  }
  // LeaveLostSession is asked only in states that wait on the host. When it answers true the frame
  // is used up and no state handler runs, so a handler cannot act on a session that is being left.
  if (WaitsOnTheSessionsHost(sessionState) && LeaveLostSession()) return;
  RunSessionStateHandler();
}

// Runs one step per call. A handler that moves sessionState on does not run the next state's
// handler itself; that comes with the next call, so the waiting states are polled.
// DispatchSessionState and the back leave's StepSessionRebuildState both come through here.
void OnlineSessionScreen::RunSessionStateHandler() {
  // One handler per state; a state outside 0..34 calls nothing.
  switch (sessionState) {
    case fd::kSessionStateOpenRecordScreen:
      OpenSessionRecordScreen();
      break;
    case fd::kSessionStateRecordScreenOpening:
      WaitSessionRecordScreenOpen();
      break;
    case fd::kSessionStateStartEntry:
      StartSessionEntry();
      break;
    case fd::kSessionStateEntryWait:
      WaitSessionEntry();
      break;
    case fd::kSessionStateSelectEntry:
      SelectSessionEntry();
      break;
    case fd::kSessionStateReloadRecordScreen:
      ReloadSessionRecordScreen();
      break;
    case fd::kSessionStateSelected:
      HandSessionRecordOn();
      break;
    case fd::kSessionStateNoticeThenRetry:
      WaitNoticeThenRetryEntry();
      break;
    case fd::kSessionStateNoticeThenLobby:
      WaitNoticeThenLobby();
      break;
    case fd::kSessionStateLobbyOpWait:
      WaitLobbyOperation();
      break;
    case fd::kSessionStateWaiting:
      WaitInLobby();
      break;
    case fd::kSessionStatePlayersReadyWait:
      WaitPlayersReady();
      break;
    case fd::kSessionStatePlayersJoinedWait:
      WaitPlayersJoined();
      break;
    case fd::kSessionStateMatchReadyWait:
      WaitMatchReady();
      break;
    case fd::kSessionStateSubSteps:
      WatchSessionLeave();
      break;
    case fd::kSessionStateCountdown:
      PrepareSessionMatch();
      break;
    case fd::kSessionStateRoster:
      WaitEntryResetForRoster();
      break;
    case fd::kSessionStateRosterRequestWait:
      WaitRosterRequest();
      break;
    case fd::kSessionStateRosterPanel:
      ShowRosterPanel();
      break;
    case fd::kSessionStateRosterRetryWait:
      WaitRosterRetry();
      break;
    case fd::kSessionStateRosterPanelWait:
      WaitRosterPanelReady();
      break;
    case fd::kSessionStateRosterConfirm:
      ConfirmRoster();
      break;
    case fd::kSessionStateRosterPanelClose:
      CloseRosterPanel();
      break;
    // The match start begins here and goes through the record screen wait, the records settling,
    // the actor slot reset and the match preparation, where FinishScreen ends it.
    case fd::kSessionStateRestart:
      CloseRecordScreen();
      break;
    case fd::kSessionStateRecordScreenWait:
      WaitRecordScreenClosed();
      break;
    case fd::kSessionStateRecordsSettle:
      WaitRecordsSettled();
      break;
    case fd::kSessionStateActorSlotsReset:
      ResetActorSlotsForMatch();
      break;
    case fd::kSessionStateMatchPrepare:
      StartMatchOnSlotsReleased();
      break;
    // The rebuild begins here. With the operation variant 0 it goes through releasing slot 0,
    // setting up its records, waiting for them and rebuilding the actor; otherwise
    // CommitSessionSelection does its work in a single step.
    case fd::kSessionStateRelease:
      CommitSessionSelection();
      break;
    case fd::kSessionStateReleaseSlot:
      ReleaseSlotZero();
      break;
    case fd::kSessionStateReleaseWait:
      WaitSlotZeroReleased();
      break;
    case fd::kSessionStateSlotSetUp:
      SetUpSlotZeroParams();
      break;
    case fd::kSessionStateSlotWait:
      WaitSlotZeroParams();
      break;
    case fd::kSessionStateSlotRebuild:
      RebuildSlotZero();
      break;
    case fd::kSessionStateSlotRebuildWait:
      WaitSlotZeroRebuilt();
      break;
    default:
      break;
  }
}

// Runs one frame in a fixed order: session and user tables, roster panel, banner, state machine,
// then the trace of the lobby records. Each part but the first works on what the earlier ones have
// just refreshed.
void OnlineSessionScreen::UpdateOnlineSessionScreen() {
  PlayerRecordSession* session = gPlayerRecordSession;
  if (session != nullptr) UpdatePlayerRecordSession(session);
  const OnlineLobby* table = GetGlobalContextEntry();
  OnlineRecord recordA;
  OnlineRecord recordB;
  OnlineRecordCtor(&recordA);
  OnlineRecordCtor(&recordB);
  for (int32_t u = 0; u < 2; ++u) {
    const int32_t done = StepOnlineUserTable(u);
    // The panel's word is 1 for as long as the user's table step answers 0, and 0 otherwise.
    if (session != nullptr) SessionSetPanelItemWord(session, u, done == 0 ? 1 : 0);
    // The session's panel is asked only while there is a session.
    if (IsTableUserActive(table, u) != 0 && session != nullptr) {
      FillUserInfoFromTableB(table, u, &recordA);
      FillUserInfoFromTable(table, u, &recordB);
      SessionShowPanelStats(session, u, &recordA, &recordB);
    }
  }
  RefreshSessionRoster();
  ShowNextTableEvent();
  // Taken right before the dispatch, so the log lines below name only changes made by the state
  // machine.
  const int32_t before = sessionState;
  const int32_t subBefore = sessionSubState;
  // A failure notice or a profile notice holds back the state machine alone. The panels, roster
  // and banner have already been stepped, and the lobby records are still traced below.
  // CheckProfileNotice is not called while the failure flag is set.
  if (GameRootPartWord(GameRootPart::kFailureNoticeFlag) == 0 && CheckProfileNotice() == 0)
    DispatchSessionState();
  if (sessionState != before) EngineLog().debug(LOGLINE_SESSION_SCREEN_STATE({}), sessionState);
  if (sessionSubState != subBefore) EngineLog().debug(LOGLINE_SESSION_SCREEN_SUB_STATE({}), sessionSubState);
  const int32_t records[2] = {GetTableUserState(table, 0), GetTableUserState(table, 1)};
  // The other member's record has come into the lobby: a road that waits
  // for the other player to be in the lobby waits for this.
  const int32_t other = GetTableLocalUser(table) == 0 ? 1 : 0;
  // tracedRecords holds the states last seen, so the events come on a change and not on each
  // frame. A state going 0, 3, 3, 0 notes one join and one leave. A traced value below zero also
  // counts as not yet joined.
  if (records[other] != 0 && tracedRecords[other] <= 0)
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kMemberJoined);
  // The other member's record emptied: that player has left the lobby.
  if (records[other] == 0 && tracedRecords[other] > 0)
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kLobbyRecordLeft);
  // The traced states are brought up to date only after both event tests, which need the old
  // values.
  if (records[0] != tracedRecords[0] || records[1] != tracedRecords[1]) {
    EngineLog().debug(LOGLINE_LOBBY_RECORD_STATES({}, {}), records[0], records[1]);
    tracedRecords[0] = records[0];
    tracedRecords[1] = records[1];
  }
}

void OnlineSessionScreen::RunSessionOpening() {
  if (params.elements[0].finished != 0) ResumeStep();
  if (GameRootPartWord(GameRootPart::kOperationVariant) != 0) {
    // The host's record screen is up from its record selection: its lobby
    // takes presses at once.
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kLobbyOpened);
    // Returns without a dispatch, so StartSessionEntry runs from the next step on. With the
    // variant 0 the opening instead steps the state machine from its present state.
    sessionState = fd::kSessionStateStartEntry;
    ResumeStep();
    return;
  }
  DispatchSessionState();
}

// Keeps the panel of one user in step with that user's table state, with rosterShown as the latch:
// 0 while the user is out, 1 once the panel is filled. The filling and the clearing thus happen
// once per change, though the method runs on each frame.
void OnlineSessionScreen::RefreshSessionRoster() {
  PlayerRecordSession* session = gPlayerRecordSession;
  const bool sessionSide = GameRootPartWord(GameRootPart::kOperationVariant) != 0;
  // A non-zero operation variant watches user 1, and 0 watches user 0.
  const int32_t u = sessionSide ? 1 : 0;
  const int32_t st = GetTableUserState(GetGlobalContextEntry(), u);
  if (sessionSide) {
    if (IsOnlineUserListed(u) != 0) {
      if (session != nullptr) SessionClearPanelText(session, u, GetOnlineUserNameText(u));
    } else {
      if (sessionCaption != nullptr) HideShownFadeElement(sessionCaption);
      if (session != nullptr) SessionSetPanelItemFlagB(session, u, 1);
    }
  }
  // The user was shown and has dropped below the entered state. The test on kSessionUserEntered -
  // 1 is the same as "less than entered" for whole numbers.
  if (rosterShown == 1 && st <= fd::kSessionUserEntered - 1) {
    if (session != nullptr) SessionActivatePanelItem(session, u);
    UpdateSessionRoute();
    // Clearing the latch here lets the same call go on to the branch for a user who is out, which
    // updates the screen item without waiting a frame.
    rosterShown = 0;
    if (!sessionSide && session != nullptr) SessionClearPanelText(session, u, GetOnlineUserNameText(u));
  }
  if (rosterShown != 0 || session == nullptr) return;
  if (st <= fd::kSessionUserEntered - 1) {
    SessionUpdateScreenItem(session, u, 1);
    return;
  }
  // Until the session has the persistent record, rosterShown stays 0 and the request is tried
  // again on the next frame.
  if (SessionRequestPersistentRecord(session) == 0) return;
  SessionClearScreenListMark(session, u);
  SessionShowUserRecord(session, u);
  UpdateSessionRoute();
  SessionSetPanelItemFlagA(session, u, 0);
  SessionSetPanelItemFlagB(session, u, 0);
  SessionClearPanelText(session, u, GetOnlineUserNameText(u));
  const OnlineLobby* lobby = GetGlobalContextEntry();
  SessionRefreshPanel(session, u, GetUserRecordWordA(lobby, u), GetTablePlayerRecord(lobby, u));
  // Set last, after the whole panel is filled, because it stops the method from filling the panel
  // again.
  rosterShown = 1;
}

void OnlineSessionScreen::ShowNextTableEvent() {
  OnlineLobby* table = GetGlobalContextEntry();
  if (fadePanel == nullptr || fadePanel->state != TimedBanner::kIdle || table == nullptr ||
      table->ring.count == 0)
    return;
  // The event is peeked, shown and only then popped. One event goes out per idle banner, and the
  // others stay in the ring until the banner is idle again.
  const int32_t kind = PeekTableEventKind(table);
  // The event's 16 bytes are a name that need not end in a terminator.
  char subject[kRingTextBytes + 1] = {};
  // The buffer is zeroed and one byte longer than the copy, so even a name of 16 characters ends
  // properly. Without data the banner gets an empty subject.
  if (const uint8_t* data = PeekTableEventData(table)) std::memcpy(subject, data, kRingTextBytes);
  ShowTimedBanner(fadePanel, subject, kind);
  EngineLog().debug(LOGLINE_BANNER_SHOWS({}), fadePanel->message);
  PopTableEvent(table);
  UpdateSessionRoute();
}

// A narrow form of the dispatcher that steps only the three roster panel states and leaves any
// other state untouched. It keeps the rule of the per-frame update that nothing moves while a
// notice is up.
void OnlineSessionScreen::StepRosterConfirm() {
  if (GameRootPartWord(GameRootPart::kFailureNoticeFlag) != 0 || CheckProfileNotice() != 0) return;
  switch (sessionState) {
    case fd::kSessionStateRosterPanelWait:
      WaitRosterPanelReady();
      break;
    case fd::kSessionStateRosterConfirm:
      ConfirmRoster();
      break;
    case fd::kSessionStateRosterPanelClose:
      // The close goes through CloseWaitPanel here, while RunSessionStateHandler answers the same
      // state with CloseRosterPanel.
      CloseWaitPanel();
      break;
    default:
      break;
  }
}

void OnlineSessionScreen::WatchSessionLeave() {
  if (sessionSubState == fd::kSessionSubStateLeave) {
    // The countdown is stopped only once the leave poll answers non-zero; until then it keeps
    // running. Sub-states other than leave and left do nothing.
    if (PollSessionLeave() != 0 && timedPanel != nullptr) StopCountdown(timedPanel);
  } else if (sessionSubState == fd::kSessionSubStateLeft) {
    CheckSessionLeave();
  }
}

// Steps the preparation that runs under the countdown, then looks whether the session is being
// given up. The sub-steps go from the fighter wait through prepare, check and idle wait to ready,
// at most one per call. A leave found below overrides whatever sub-step was just set.
void OnlineSessionScreen::PrepareSessionMatch() {
  switch (sessionSubState) {
    case fd::kSessionSubStateCountdown:
      WaitFighterEntries();
      break;
    case fd::kSessionSubStatePrepare:
      if (ownerContext != nullptr) PrepareMatchFromContext(ownerContext);
      // The sub-step moves on even without an owner context, so a missing context does not hold
      // the countdown.
      sessionSubState = fd::kSessionSubStateCheck;
      break;
    case fd::kSessionSubStateCheck:
      CheckSelectionRecord();
      break;
    case fd::kSessionSubStateIdleWait:
      WaitRegistryIdle();
      break;
    default:
      break;
  }
  // The session-leave watch, whatever the sub-step.
  OnlineLobby* table = GetGlobalContextEntry();
  PlayerRecordSession* session = gPlayerRecordSession;
  if (session != nullptr && SessionIsWaitingEntryReset(session) != 0) {
    // The leave is taken only when the countdown operation answers 0 and the give-up operation
    // answers non-zero. With a non-zero countdown answer the give-up operation is not even called,
    // and the match stays on its way.
    if (!(CallTableListOp(table, fd::kSessionListCountdown) == 0 &&
          CallTableListOp(table, fd::kSessionListGiveUp) != 0)) {
      // Both conditions are needed: the countdown has run out and the preparation has reached
      // ready. If the timer ends first, the screen stays here until the registry is idle.
      // WaitRegistryIdle may set ready in the switch above, and then the roster follows in the
      // same call.
      if (timedPanel != nullptr && timedPanel->expired != 0 && sessionSubState == fd::kSessionSubStateReady) {
        SessionNotifyEntryA(session);
        sessionState = fd::kSessionStateRoster;
      }
      return;
    }
  } else {
    // When the session is not waiting for its entry reset, the give-up operation alone decides.
    // This road also changes the route before it joins the leave below.
    if (CallTableListOp(table, fd::kSessionListGiveUp) == 0) return;
    routeKind = 2;
    UpdateSessionRoute();
  }
  // Both leave roads meet here. WatchSessionLeave takes over from the next step, beginning with
  // its poll.
  sessionState = fd::kSessionStateSubSteps;
  sessionSubState = fd::kSessionSubStateLeave;
  auxWord = 0;
  // The run-out mark is cleared so that a countdown which has already ended is not read as ended
  // again later.
  if (timedPanel != nullptr) timedPanel->expired = 0;
}

// --- The match start -----------------------------------------------------

void OnlineSessionScreen::CloseRecordScreen() {
  if (gPlayerRecordSession != nullptr) AcceptSessionScreen(gPlayerRecordSession);
  // Moves on without a session too, since the next state has nothing to wait for in that case.
  sessionState = fd::kSessionStateRecordScreenWait;
}

// Without a session or its record screen nothing is left to close.
void OnlineSessionScreen::WaitRecordScreenClosed() {
  PlayerRecordSession* session = gPlayerRecordSession;
  if (session != nullptr && session->screen != nullptr && IsSessionScreenClosed(session) == 0) return;
  // Comes after the closed test, so this action reaches the session only once its screen is closed
  // or was not there.
  if (session != nullptr) SessionScreenActionB(session);
  sessionState = fd::kSessionStateRecordsSettle;
}

void OnlineSessionScreen::WaitRecordsSettled() {
  // The fighter slot controller may go only when no stage is pending and the session's screen
  // entry has answered. Each unmet condition returns with the state unchanged, and both are asked
  // again on the next step.
  if (IsStagePending() != 0) return;
  // Without a session there is no record screen to wait for.
  if (gPlayerRecordSession != nullptr && SessionScreenEntry(gPlayerRecordSession) == 0) return;
  if (GetFighterSlotController() != nullptr) DestroyFighterSlotController();
  sessionState = fd::kSessionStateActorSlotsReset;
}

void OnlineSessionScreen::ResetActorSlotsForMatch() {
  if (gActorSlotManager != nullptr) ResetActorSlots(gActorSlotManager);
  sessionState = fd::kSessionStateMatchPrepare;
}

void OnlineSessionScreen::StartMatchOnSlotsReleased() {
  // The reset in the state before only starts the release, so both players' slots are polled here
  // until neither is pending. Without a manager both read as released and the match starts at
  // once.
  if (SlotReleasePending(0) != 0 || SlotReleasePending(1) != 0) return;
  // Prepares the match from the context once the slots are free, as the countdown's prepare
  // sub-step did while the session was still waiting.
  if (ownerContext != nullptr) PrepareMatchFromContext(ownerContext);
  FinishScreen();
}

// --- The fighter rebuild -------------------------------------------------

void OnlineSessionScreen::CommitSessionSelection() {
  if (IsStagePending() != 0) return;
  if (GameRootPartWord(GameRootPart::kOperationVariant) == 0) {
    if (GetFighterSlotController() != nullptr) DestroyFighterSlotController();
    sessionState = fd::kSessionStateReleaseSlot;
    return;
  }
  FighterSlotController* records = GetFighterSlotController();
  ResetMatchPlayerBlocks(records);
  EnableMatchPlayerBlocks(records);
  const ShortParamRecord* first = FindShortParamRecord(ActorSetupTable, 0);
  // The category comes from the actor set-up's record 0, and both match slots below are given this
  // one value. Without that record it is 0.
  const int32_t category = first != nullptr ? CategoryOfId(first->codeWord) : 0;
  if (MatchSetup* setup = gMatchSetup) {
    setup->SetU32(MatchSetupLayout::kModeNumber, 0);
    const uint8_t* statics = GetRecordStoreStatics();
    // Slot 0 is rebuilt from the default settings before the ids are assigned, so the assigned
    // values are the ones that stay. Without statics the settings pointer is null.
    RebuildSlot(setup, 0, statics != nullptr ? statics + RecordStaticsLayout::kDefaultSettings : nullptr);
    UpdateSlotFromEntry(setup, GetGameStatics()->U32(GameStaticsLayout::kStageCode));
    for (int32_t i = 0; i < 2; ++i) {
      AssignSlotId(setup, i, category, 0, 0, fd::kSessionSlotRecordValue, fd::kSessionSlotFlag);
      SetSlotByte(setup, i, 0);
    }
    // Committed once, after both slots have their id and byte, so the change goes through as one.
    CommitSlotChanges(setup);
  }
  ScreenHookC();
}

void OnlineSessionScreen::ReleaseSlotZero() {
  if (gActorSlotManager != nullptr) ReleaseActorSlot(gActorSlotManager, 0);
  // The release is requested once and then polled in the next state, so it is not asked for again
  // on each frame.
  sessionState = fd::kSessionStateReleaseWait;
}

void OnlineSessionScreen::WaitSlotZeroReleased() {
  // The set-up records are rewritten only after the old actor has let go of slot 0.
  if (SlotReleasePending(0) == 0) sessionState = fd::kSessionStateSlotSetUp;
}

// Moves the fighter of record 1 into slot 0 by filling slot 0's short and long records again, then
// has the load director scan them. The later states wait for the director and build the actor from
// the result.
void OnlineSessionScreen::SetUpSlotZeroParams() {
  ParamRecordTable* table = ActorSetupTable;
  ShortParamRecord* first = FindShortParamRecord(table, 0);
  ShortParamRecord* second = FindShortParamRecord(table, 1);
  ParamRecord* longRecord = FindParamRecord(table, 0);
  // All three records are needed, and a missing one skips the whole set-up. The state still moves
  // on below, so the next wait depends only on what the director answers.
  if (first != nullptr && second != nullptr && longRecord != nullptr) {
    // The id is read before record 1's block goes.
    const uint32_t fighterId = second->codeWord;
    ReleaseRecordBlock(second);
    // The record is initialised before its fields are set, so the values written below are the
    // ones that stay. The long record follows the same order.
    InitParamRecordShort(first);
    first->slot = 0;
    first->valueWord = second->valueWord;
    first->flag = 0;
    first->codeWord = fighterId;
    first->heapWord = uint32_t(ShortRecordHeapIndex(0));
    const int32_t category = CategoryOfId(fighterId);
    // Both sizes are big-endian 16-bit values scaled by the same factor, the first with a sign and
    // the second without. A category that names no record makes both scales 0.
    const float scaleA = float(IdRecordSigned(category, fd::kIdRecordFirstSize)) * fd::kParticipantScale;
    const float scaleB = float(IdRecordUnsigned(category, fd::kIdRecordSecondSize)) * fd::kParticipantScale;
    InitParamRecord(longRecord);
    longRecord->floatA = scaleA;
    longRecord->index = 0;
    longRecord->floatB = scaleB;
    longRecord->rootSlotId = 0;
    longRecord->id = fighterId;
    longRecord->heapIndex = uint32_t(LongRecordHeapIndex(0));
    longRecord->taskVariant = 1;
    // The scan comes last, when both records hold the new fighter's id, heap index and scales.
    ScanEntries80B(gSceneLoadDirector, 0, 1);
    EngineLog().debug(LOGLINE_ACTOR_SET_UP_AGAIN " {}", fighterId);
  }
  sessionState = fd::kSessionStateSlotWait;
}

void OnlineSessionScreen::WaitSlotZeroParams() {
  // Polled until the director reports slot 0's parameters ready, because the next state applies
  // them.
  if (IsSlotParamReady(gSceneLoadDirector, 0) != 0) sessionState = fd::kSessionStateSlotRebuild;
}

void OnlineSessionScreen::RebuildSlotZero() {
  // Applied once; the state changes in the same step, so the wait that follows does not apply the
  // record again.
  ApplySlotParamRecord(gSceneLoadDirector, 0, fd::kSlotZeroRebuildValue, fd::kSlotZeroRebuildForce);
  sessionState = fd::kSessionStateSlotRebuildWait;
}

void OnlineSessionScreen::WaitSlotZeroRebuilt() {
  // Only the answer 1 counts as ready. A missing manager keeps the screen waiting here, whereas
  // SlotReleasePending takes it as released.
  if (gActorSlotManager == nullptr || AreActorSlotsReady(gActorSlotManager) != 1) return;
  // The director's word for slot 0 must be back to 0 as well before ScreenHookC is called.
  if (GetSlotWordA(gSceneLoadDirector, 0) != 0) return;
  ScreenHookC();
}

void OnlineSessionScreen::StepSessionRebuild() {
  const int32_t before = sessionState;
  StepSessionRebuildState();
  // The back leave steps these states without the per-frame update that
  // names the others.
  if (sessionState != before) EngineLog().debug(LOGLINE_SESSION_SCREEN_STATE({}), sessionState);
}

void OnlineSessionScreen::StepSessionRebuildState() {
  // The rebuild's states run the dispatcher's own handlers.
  if (sessionState >= fd::kSessionStateRelease && sessionState < fd::kSessionStateCount)
    RunSessionStateHandler();
}

void OnlineSessionScreen::WaitFighterEntries() {
  // Both fighters' parameters must be ready before the match is prepared from them. Slot 1 is
  // asked only once slot 0 is ready.
  if (IsSlotParamReady(gSceneLoadDirector, 0) == 0) return;
  if (IsSlotParamReady(gSceneLoadDirector, 1) == 0) return;
  sessionSubState = fd::kSessionSubStatePrepare;
}

void OnlineSessionScreen::CheckSelectionRecord() {
  const SelectionBlock* selection = ownerContext != nullptr ? ownerContext->selection : nullptr;
  // Without a context or a selection the check runs with category 0 and the sub-step still moves
  // on.
  ProfileRecordCheck(gSceneLoadDirector, selection != nullptr ? GetSelectionCategory(selection) : 0, 0, 0, 0,
                     0, 0, 0);
  sessionSubState = fd::kSessionSubStateIdleWait;
}

void OnlineSessionScreen::WaitRegistryIdle() {
  // Ready is the last sub-step. PrepareSessionMatch then waits only for the countdown to run out.
  if (IsStagePending() == 0) sessionSubState = fd::kSessionSubStateReady;
}
