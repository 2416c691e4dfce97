// The screen base's dialogue: the step dispatcher, the notice, question and
// sign-in flows, the profile and player-interface steps and the command
// waits with their failure routing.
#include "engine/core/log.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/online_layer.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/frontend_screen.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/hub_questions.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/profile/profile_manager.h"

namespace fd = frontend_data;
namespace fp = frontend_pending;

namespace {

// Does nothing when no root part is found. Callers raise their word only after the notice has been
// issued, so a set word means a notice really went out.
void RaiseStepRootWord(int32_t word) {
  if (GameRootPart* part = FindGameRootPart()) part->words[word] = 1;
}

// Gives -1 without a game root, so the result needs a sign test before it can serve as an index,
// as AwaitCommandForSession does.
int32_t StepActiveUser() {
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

// The waits act on two answers only: kFailed goes to failure routing and kIdle counts as success.
// Apart from the work AwaitCommandForSession does while kRunning, another value leaves the step to
// be polled again.
int32_t CommandPending() {
  const FrontEndCommandObject* object = gFrontEndCommandObject;
  // No command object: nothing will ever answer, so the wait fails.
  return object != nullptr ? object->pending : fp::kFailed;
}

// The hub's query that lets a sign-in change cut its wait short: a request
// that may still be confirmed.
uint32_t HubMayBeAbandoned(const RequestHub* hub) {
  return hub != nullptr && hub->confirmAllowed != 0 ? 1 : 0;
}

}  // namespace

// --- Notices, questions and sign-in -------------------------------------

int32_t FrontEndScreen::StartServiceMessage(int32_t textId, int32_t kind) {
  // A refusal returns 0 before the step or panel is touched. Once past this test the flow is
  // committed and returns 1.
  if (!Admits()) return 0;
  HoldCode(fd::kStepServiceMessage);
  ClosePanel();
  if (kind != 0) {
    IssueServiceRequest(textId, nullptr);
  } else {
    ServiceRequestCall(textId, nullptr);
  }
  LeaveStep();
  return 1;
}

// Skips the Admits test that the other starters make, so it takes over whatever step is current.
// HandleCommandFailure depends on that, since it calls this from inside a wait.
int32_t FrontEndScreen::ShowNoticeThenBack(int32_t textId) {
  HoldCode(fd::kStepNoticeThenBack);
  ClosePanel();
  IssueServiceRequest(textId, nullptr);
  LeaveStep();
  return 1;
}

// The path runs through AwaitNoticeThenLeave to LeaveAfterNotice, which reports kAfterNotice as
// the exit code. The kStepBackAfterNotice path sets no exit code of its own.
int32_t FrontEndScreen::ShowNoticeThenLeave(int32_t textId) {
  HoldCode(fd::kStepNoticeThenLeave);
  ClosePanel();
  IssueServiceRequest(textId, nullptr);
  LeaveStep();
  return 1;
}

int32_t FrontEndScreen::StartCheckFlow(int32_t checkId, int32_t flag) {
  if (AnyUserRecordBusy() != 0 || !Admits()) return 0;
  HoldCode(fd::kStepCheckFlowWait);
  OpenPanel(flag != 0 ? fd::kPanelTextCheck : fd::kPanelTextCheckPlain);
  SubmitFrontEndChoice(checkId);
  SetListDone(gFrontEndCommandObject);
  LeaveStep();
  return 1;
}

// Sends no command itself: AwaitCommandForUserOp first waits for the current command to finish,
// then starts the user operation. It needs a nonzero operation variant, while StartEntryFlow needs
// zero, so the same variant never admits both.
int32_t FrontEndScreen::PostSessionConfirm() {
  if (GameRootPartWord(GameRootPart::kOperationVariant) == 0 || AnyUserRecordBusy() != 0 || !Admits())
    return 0;
  HoldCode(fd::kStepUserOpWait);
  OpenPanel(fd::kPanelTextSession);
  LeaveStep();
  return 1;
}

int32_t FrontEndScreen::StartEntryFlow() {
  if (GameRootPartWord(GameRootPart::kOperationVariant) != 0 || AnyUserRecordBusy() != 0 || !Admits())
    return 0;
  HoldCode(fd::kStepEntryJoinWait);
  OpenPanel(fd::kPanelTextEntry);
  RequestHmclState(3);
  LeaveStep();
  return 1;
}

// Leaves the panel alone, so a caller that may have one open has to close it first, as the failure
// routing does. The same holds for StartJoinFailedNotice.
int32_t FrontEndScreen::StartEntryQuestion() {
  if (!Admits()) return 0;
  HoldCode(fd::kStepEntryQuestion);
  IssueServiceRequest(fd::kQuestionEntry, nullptr);
  LeaveStep();
  return 1;
}

int32_t FrontEndScreen::StartJoinFailedNotice() {
  if (!Admits()) return 0;
  HoldCode(fd::kStepJoinFailedNotice);
  IssueServiceRequest(fd::kNoticeJoinFailed, nullptr);
  LeaveStep();
  return 1;
}

// The variant changes only the question's text. Both texts are answered through
// AwaitConfirmQuestion, where choice 1 is the confirming one.
int32_t FrontEndScreen::AskConfirmQuestion() {
  if (standardScreen != 1 || OnlineUserStateActive(gFrontEndCommandObject) == 0 || AnyUserRecordBusy() != 0 ||
      !Admits())
    return 0;
  HoldCode(fd::kStepConfirmQuestion);
  IssueChoiceRequest(GameRootPartWord(GameRootPart::kOperationVariant) != 0 ? fd::kQuestionConfirmSession
                                                                            : fd::kQuestionConfirm,
                     nullptr);
  LeaveStep();
  return 1;
}

int32_t FrontEndScreen::OpenWaitPanel() {
  if (!Admits()) return 0;
  HoldCode(fd::kStepWaitPanelOpen);
  OpenPanel(fd::kPanelTextWait);
  LeaveStep();
  return 1;
}

int32_t FrontEndScreen::ShowScreenNotice(uint32_t reason) {
  if (!Admits()) return 0;
  HoldCode(fd::kStepScreenNotice);
  // Because reason is unsigned, a negative number passed in wraps to a huge value and fails this
  // test too, so the table is not read out of bounds.
  if (reason < std::size(fd::kScreenNoticeTexts))
    IssueServiceRequest(fd::kScreenNoticeTexts[reason], nullptr);
  LeaveStep();
  return 1;
}

void FrontEndScreen::CloseWaitPanel() {
  ClosePanel();
  HoldCode(fd::kStepWaitPanelClosed);
}

// Polled while its step is current. It moves the code only once the message has gone, and the code
// it sets is acted on by a later dispatch, not by this call.
void FrontEndScreen::AwaitServiceMessage() {
  if (IsServiceMessageShowing() == 0) HoldCode(fd::kStepMessageGone);
}

void FrontEndScreen::AwaitNoticeThenBack() {
  if (IsServiceMessageShowing() == 0) HoldCode(fd::kStepBackAfterNotice);
}

void FrontEndScreen::AwaitNoticeThenLeave() {
  if (IsServiceMessageShowing() == 0) HoldCode(fd::kStepLeaveAfterNotice);
}

void FrontEndScreen::LeaveAfterNotice() {
  LeaveScreenBack();
  // Written after LeaveScreenBack, so this value stands even if that call sets an exit code too.
  exitCode = screen_exit::kAfterNotice;
  HoldCode(fd::kStepIdle);
}

// HasServiceChoice takes no argument and cannot tell which question was answered. Checking that
// this question's step is the held one keeps an answer to another request from being taken for
// this one; the three queries below do the same.
int32_t FrontEndScreen::IsEntryQuestionAnswered() const {
  return stepHeld == 1 && stepCode == fd::kStepEntryQuestion ? HasServiceChoice() : 0;
}
int32_t FrontEndScreen::IsJoinFailedNoticeAnswered() const {
  return stepHeld == 1 && stepCode == fd::kStepJoinFailedNotice ? HasServiceChoice() : 0;
}
int32_t FrontEndScreen::IsConfirmQuestionAnswered() const {
  return stepHeld == 1 && stepCode == fd::kStepConfirmQuestion ? HasServiceChoice() : 0;
}
int32_t FrontEndScreen::IsScreenNoticeAnswered() const {
  return stepHeld == 1 && stepCode == fd::kStepScreenNotice ? HasServiceChoice() : 0;
}

void FrontEndScreen::OnEntryQuestionStep() {
  if (IsEntryQuestionAnswered() != 0) QuestionAnswered();
}
void FrontEndScreen::OnJoinFailedNoticeStep() {
  if (IsJoinFailedNoticeAnswered() != 0) QuestionAnswered();
}
void FrontEndScreen::OnScreenNoticeStep() {
  if (IsScreenNoticeAnswered() != 0) QuestionAnswered();
}

void FrontEndScreen::AwaitConfirmQuestion() {
  // A result of 1 means a profile notice has taken the screen or is waiting for it, so the service
  // choice must not be read as the answer to the confirm question.
  if (CheckProfileNotice() != 0) return;
  if (IsConfirmQuestionAnswered() == 0) return;
  if (IsServiceChoice(1) != 0) {
    RequestHmclState(1);
    HoldCode(fd::kStepIdle);
    LeaveScreen();
  } else {
    HoldCode(fd::kStepConfirmDeclined);
  }
}

void FrontEndScreen::ClosePanelAndResume() {
  ClosePanel();
  ResumeStep();
  HoldCode(fd::kStepIdle);
}

void FrontEndScreen::FinishFromIdle() {
  HoldCode(fd::kStepIdle);
  FinishScreen();
}

void FrontEndScreen::LeaveFromIdle() {
  HoldCode(fd::kStepIdle);
  LeaveScreen();
}

void FrontEndScreen::FinishWhenOnlineIdle() {
  // OnlineOpZeroPending also answers 0 when there is no online table, so a missing table does not
  // hold the screen open.
  if (OnlineOpZeroPending() != 0) return;
  ClosePanel();
  HoldCode(fd::kStepIdle);
  FinishScreen();
}

void FrontEndScreen::FinishWhenNoNotice() {
  // The order matters: CheckProfileNotice can post its notice as a side effect, and it runs first
  // so that a pending online operation does not keep the notice back.
  if (CheckProfileNotice() != 0 || OnlineOpZeroPending() != 0) return;
  HoldCode(fd::kStepIdle);
  FinishScreen();
}

void FrontEndScreen::LeaveBackClosingPanel() {
  if (IsServiceMessageShowing() != 0) return;
  // This close happens only on a standard screen with closePanelOnBack at 0; a nonzero value skips
  // it.
  if (standardScreen == 1 && closePanelOnBack == 0) ClosePanel();
  LeaveScreenBack();
  exitCode = screen_exit::kBackClosingPanel;
  HoldCode(fd::kStepIdle);
}

void FrontEndScreen::LeaveBackPlain() {
  if (IsServiceMessageShowing() != 0) return;
  LeaveScreenBack();
  exitCode = screen_exit::kBackPlain;
  HoldCode(fd::kStepIdle);
}

// While the sign-in change flag is set nothing is polled, and the one reaction is to cut short a
// standard screen's open profile notice. With the flag clear, an interruptible screen gets the
// poll that belongs to its kind.
void FrontEndScreen::CheckSignInChange() {
  if (GameRootPartWord(GameRootPart::kSignInChangeFlag) != 0) {
    if (standardScreen == 1 && stepCode == fd::kStepProfileNotice) AbandonServiceWait();
    return;
  }
  if (IsInterruptible() == 0) return;
  if (standardScreen != 0) {
    PollStandardScreen();
  } else {
    PollVariantScreen();
  }
}

// With a message showing, the step goes idle whether or not the hub is pumped. The pump needs both
// the sign-in flag and a hub that still allows confirming; a null hub fails that test, so
// PumpServiceWait is not handed one.
void FrontEndScreen::AbandonServiceWait() {
  if (IsServiceMessageShowing() == 0) return;
  RequestHub* hub = gRequestHub;
  if (GameRootPartWord(GameRootPart::kSignInChangeFlag) != 0 && HubMayBeAbandoned(hub) != 0)
    PumpServiceWait(hub, 0);
  HoldCode(fd::kStepIdle);
}

// A standard screen closes its panel, issues the notice and raises the flag here. A variant screen
// only posts the code and leaves the step, without issuing a request or raising the flag.
void FrontEndScreen::ShowFailureNotice() {
  if (standardScreen != 0) {
    AbandonServiceWait();
    // Each PostScreenCode call in these flows comes after the hold is cleared; keep the two
    // together when adding another. A zero result means the code was not taken, so the notice and
    // its flag must both be skipped.
    stepHeld = 0;
    if (PostScreenCode(fd::kStepFailureNotice) == 0) return;
    ClosePanel();
    IssueServiceRequest(fd::kNoticeFailure, nullptr);
    LeaveStep();
    RaiseStepRootWord(GameRootPart::kFailureNoticeFlag);
    return;
  }
  // Codes below kStepIdle are not replaced; only idle or a later code gives way to the notice.
  if (stepCode < fd::kStepIdle) return;
  stepHeld = 0;
  if (PostScreenCode(fd::kStepFailureNotice) != 0) LeaveStep();
}

// OnlineLayerReady answers nonzero when the layer's error is set and no user record is busy, so
// this follows up an error. Once the failure notice flag is up, the error is not followed up
// again.
void FrontEndScreen::CheckOnlineLayerNotice() {
  if (GameRootPartWord(GameRootPart::kFailureNoticeFlag) == 0 && OnlineLayerReady() != 0) NoticeFollowUp();
}

// Serves variant screens only and issues no request. Standard screens reach the same step through
// AbandonServiceWait and the notice issued by CheckProfileNotice.
void FrontEndScreen::ReturnToProfileNoticeStep() {
  if (standardScreen != 0 || stepCode < fd::kStepIdle) return;
  stepHeld = 0;
  if (PostScreenCode(fd::kStepProfileNotice) != 0) LeaveStep();
}

// Returns 1 when the caller must hold off: the notice was already shown, was just posted, or is
// due on a screen that cannot be interrupted. Returns 0 when the caller may carry on: a sign-in
// change is flagged, neither check asks for a notice, or the post was refused.
int32_t FrontEndScreen::CheckProfileNotice() {
  if (GameRootPartWord(GameRootPart::kSignInChangeFlag) != 0) return 0;
  if (GameRootPartWord(GameRootPart::kNoticeShownFlag) != 0) return 1;
  if (FrontEndNoticeCheckB(gFrontEndCommandObject) == 0 && FrontEndNoticeCheckA(gFrontEndCommandObject) == 0)
    return 0;
  // The shown flag is still down at this point, so a later call tries again once the screen can be
  // interrupted.
  if (IsInterruptible() == 0) return 1;
  AbandonServiceWait();
  stepHeld = 0;
  if (PostScreenCode(fd::kStepProfileNotice) == 0) return 0;
  ClosePanel();
  IssueServiceRequest(fd::kNoticeProfile, nullptr);
  LeaveStep();
  // From here on, calls stop at the shown flag and return 1 instead of issuing a second notice.
  RaiseStepRootWord(GameRootPart::kNoticeShownFlag);
  return 1;
}

// --- The step dispatcher -------------------------------------------------

void ResumeToIdle(FrontEndScreen* screen) {
  // Idle is set last so that it is the code left standing whatever ResumeStep does to it;
  // ClosePanelAndResume keeps the same order.
  screen->ResumeStep();
  screen->HoldCode(fd::kStepIdle);
}

// Runs at most one handler per call. The code is read once, so a code set inside a handler waits
// for the next call: when a service message closes, one dispatch moves to kStepMessageGone and the
// following one resumes to idle.
void DispatchStepCode(FrontEndScreen* s) {
  if (s == nullptr) return;
  // The cast lets one comparison reject both ends: a code of -1 becomes 4294967295 and fails the
  // upper bound.
  const uint32_t code = uint32_t(s->stepCode);
  if (code > uint32_t(fd::kStepLast)) return;
  switch (code) {
    case fd::kStepFirst:
      s->OnFirstStep();
      break;
    case fd::kStepClaimed:
      s->OnControllerClaimedStep();
      break;
    case fd::kStepForced:
      s->OnForcedStep();
      break;
    case fd::kStepFailureNotice:
      s->OnFailureNoticeStep();
      break;
    case fd::kStepProfileNotice:
      s->OnProfileNoticeStep();
      break;
    case fd::kStepIdle:
      s->OnIdleStep();
      break;
    case fd::kStepServiceMessage:
      s->AwaitServiceMessage();
      break;
    case fd::kStepMessageGone:
      ResumeToIdle(s);
      break;
    case fd::kStepNoticeThenBack:
      s->AwaitNoticeThenBack();
      break;
    case fd::kStepBackAfterNotice:
      s->LeaveScreenBack();
      s->HoldCode(fd::kStepIdle);
      break;
    case fd::kStepNoticeThenLeave:
      s->AwaitNoticeThenLeave();
      break;
    case fd::kStepLeaveAfterNotice:
      s->LeaveAfterNotice();
      break;
    case fd::kStepCommandWaitA:
      s->OnCommandWaitA();
      break;
    case fd::kStepCommandDoneA:
      s->OnCommandDoneA();
      break;
    case fd::kStepCommandWaitB:
      s->OnCommandWaitB();
      break;
    case fd::kStepCommandDoneB:
      s->OnCommandDoneB();
      break;
    case fd::kStepCommandWaitC:
      s->OnCommandWaitC();
      break;
    case fd::kStepCommandDoneC:
      s->OnCommandDoneC();
      break;
    case fd::kStepCheckFlowWait:
      s->OnCheckFlowWait();
      break;
    case fd::kStepCheckFlowDone:
      s->OnCheckFlowDone();
      break;
    case fd::kStepCommandWaitD:
      s->OnCommandWaitD();
      break;
    case fd::kStepCommandDoneD:
      s->OnCommandDoneD();
      break;
    case fd::kStepUserOpWait:
      s->AwaitCommandForUserOp();
      break;
    case fd::kStepUserOpRunning:
      s->OnUserOpRunning();
      break;
    case fd::kStepEntryJoinWait:
      s->AwaitCommandForSession();
      break;
    case fd::kStepEntryQuestion:
      s->OnEntryQuestionOpen();
      break;
    case fd::kStepJoinFailedNotice:
      s->OnJoinFailedNoticeOpen();
      break;
    case fd::kStepSessionEntryReady:
      s->OnSessionEntryReady();
      break;
    case fd::kStepConfirmQuestion:
      s->AwaitConfirmQuestion();
      break;
    case fd::kStepConfirmDeclined:
      s->OnConfirmDeclined();
      break;
    case fd::kStepWaitPanelOpen:
      s->OnWaitPanelOpen();
      break;
    case fd::kStepWaitPanelClosed:
      s->OnWaitPanelClosed();
      break;
    case fd::kStepScreenNotice:
      s->OnScreenNoticeOpen();
      break;
    case fd::kStepPlayerUi:
      // Four steps share this wait and differ only in the code passed for when the interface
      // closes. A new profile step needs its own closing code and a case for it.
      s->AwaitProfileUi(fd::kStepPlayerUiClosed);
      break;
    case fd::kStepPlayerUiClosed:
      s->OnPlayerUiClosed();
      break;
    case fd::kStepProfileUi:
      s->AwaitProfileUi(fd::kStepProfileUiClosed);
      break;
    case fd::kStepProfileUiClosed:
      s->OnProfileUiClosed();
      break;
    case fd::kStepProfileRequestA:
      s->AwaitProfileUi(fd::kStepProfileRequestAClosed);
      break;
    case fd::kStepProfileRequestAClosed:
      ResumeToIdle(s);
      break;
    case fd::kStepProfileRequestB:
      s->AwaitProfileUi(fd::kStepProfileRequestBClosed);
      break;
    case fd::kStepProfileRequestBClosed:
      ResumeToIdle(s);
      break;
    default:
      break;  // the codes that do nothing
  }
}

int32_t FrontEndScreen::BeginPlayerUiForUser(int32_t user) {
  // With kRecordFlag set, a user who is not listed in the online table is accepted too.
  if (GameRootPartWord(GameRootPart::kRecordFlag) == 0 && IsOnlineUserListed(user) == 0) return 0;
  const uint64_t id = GetOnlineUserId(user);
  // The online table's own user skips the privilege check; for anyone else CanViewPlayerProfile
  // decides. BeginPlayerUiForId has no such exemption and checks every id.
  if (GetOnlineTableUser() != user && CanViewPlayerProfile(id) == 0) return 0;
  if (!Admits()) return 0;
  HoldCode(fd::kStepPlayerUi);
  // The wait code is already in place when the interface is requested. If the request fails, the
  // step must be put back to idle, or AwaitProfileUi would wait on an interface that did not open.
  if (ShowPlayerProfileUi(id) != 0) {
    LeaveStep();
    return 1;
  }
  HoldCode(fd::kStepIdle);
  return 0;
}

int32_t FrontEndScreen::BeginPlayerUiForId(uint64_t playerId) {
  if (CanViewPlayerProfile(playerId) == 0 || !Admits()) return 0;
  HoldCode(fd::kStepPlayerUi);
  if (ShowPlayerProfileUi(playerId) != 0) {
    LeaveStep();
    return 1;
  }
  HoldCode(fd::kStepIdle);
  return 0;
}

int32_t FrontEndScreen::BeginProfileArgRequestB(int32_t user) {
  if (!Admits()) return 0;
  HoldCode(fd::kStepProfileRequestB);
  if (ProfileHandlerRequestB(user) != 0) {
    LeaveStep();
    return 1;
  }
  HoldCode(fd::kStepIdle);
  return 0;
}

// Tries up to three routes in order: the handler request for variant 1, the request for missing
// party members, then the friends interface. A failed attempt at either of the first two falls
// through to the next.
int32_t FrontEndScreen::BeginProfileArgRequestA(int32_t user) {
  if (!Admits()) return 0;
  const int32_t variant = screenVariant;
  HoldCode(fd::kStepProfileRequestA);
  if (variant == 1 && ProfileHandlerRequestA(user) != 0) {
    LeaveStep();
    return 1;
  }
  ProfileHandler* handler = gProfileManager != nullptr ? gProfileManager->handler : nullptr;
  if (handler == nullptr) {
    HoldCode(fd::kStepIdle);
    return 0;
  }
  const int32_t members = handler->GetPartyMemberCount();
  // A party of 4 with 2 in the session takes this route. A party of 1, or 3 with all 3 in the
  // session, goes straight to the friends interface.
  if (members > 1 && handler->GetPartySessionMemberCount() != handler->GetPartyMemberCount() &&
      handler->PartyRequestForMissingMembers(user) != 0) {
    // Success, but with no interface to wait for on this path, so the step returns to idle instead
    // of staying in the request wait.
    HoldCode(fd::kStepIdle);
    return 1;
  }
  if (handler->ShowFriendsUI(user) == 0) {
    HoldCode(fd::kStepIdle);
    return 0;
  }
  LeaveStep();
  return 1;
}

void FrontEndScreen::AwaitProfileUi(int32_t nextCode) {
  if (IsProfileUiOpen() == 0) HoldCode(nextCode);
}

// Polled again for as long as the command stays failed. Classes that lead to no new step would
// therefore keep the screen waiting indefinitely, which is what the counter prevents.
void FrontEndScreen::HandleCommandFailure() {
  int32_t failureClass = GetOnlineFailureClass(gFrontEndCommandObject);
  const bool movesNowhere = failureClass == fd::kFailureClassNone ||
                            failureClass == fd::kFailureClassNotReady ||
                            failureClass == fd::kFailureClassNoticeOnly;
  // A class that does move the screen resets the count, so failures of both kinds are not added
  // together.
  if (!movesNowhere) {
    failureReroutes = 0;
  } else if (++failureReroutes > fd::kFailureReroutesMax) {
    // The online layer keeps reporting a class that moves the screen
    // nowhere: give the failure up with its notice and go back.
    EngineLog().warn("front-end screen: command failure of class {} routed {} frames; going back",
                     failureClass, failureReroutes - 1);
    failureReroutes = 0;
    failureClass = fd::kFailureClassNoticeThenBack;
  }
  switch (failureClass) {
    case fd::kFailureClassResume:
      ClosePanel();
      HoldCode(fd::kStepIdle);
      LeaveStep();
      break;
    case fd::kFailureClassNotice:
      stepHeld = 0;
      // If the post is refused, the panel, the notice and the flag are all left as they were.
      if (PostScreenCode(fd::kStepFailureNotice) != 0) {
        ClosePanel();
        IssueServiceRequest(GetOnlineFailureTextId(gFrontEndCommandObject), nullptr);
        LeaveStep();
        RaiseStepRootWord(GameRootPart::kFailureNoticeFlag);
      }
      break;
    case fd::kFailureClassNoticeThenBack:
      ShowNoticeThenBack(GetOnlineFailureTextId(gFrontEndCommandObject));
      break;
    case fd::kFailureClassJoinFailed:
      // StartJoinFailedNotice neither closes the panel nor clears the hold, and it can be refused
      // by Admits, so both are done before it is called.
      ClosePanel();
      stepHeld = 0;
      StartJoinFailedNotice();
      break;
    case fd::kFailureClassEntryQuestion:
      ClosePanel();
      stepHeld = 0;
      StartEntryQuestion();
      break;
    default:
      break;
  }
}

namespace {

// The shared poll behind the five result waits below. Success only moves the code, so the matching
// done step runs on a later dispatch.
void AwaitCommandThen(FrontEndScreen* s, int32_t successCode, bool closePanelOnFailure) {
  const int32_t pending = CommandPending();
  if (pending == fp::kFailed) {
    if (closePanelOnFailure) s->ClosePanel();
    s->HandleCommandFailure();
  } else if (pending == fp::kIdle) {
    s->HoldCode(successCode);
  }
}

}  // namespace

void FrontEndScreen::AwaitCommandResultA() { AwaitCommandThen(this, fd::kStepCommandDoneA, false); }
void FrontEndScreen::AwaitCommandResultB() { AwaitCommandThen(this, fd::kStepCommandDoneB, false); }
void FrontEndScreen::AwaitCommandResultC() { AwaitCommandThen(this, fd::kStepCommandDoneC, false); }
// The check flow opened a panel, and some failure classes route nowhere without closing it, so
// this wait alone closes it before routing.
void FrontEndScreen::AwaitCheckFlowResult() { AwaitCommandThen(this, fd::kStepCheckFlowDone, true); }
void FrontEndScreen::AwaitCommandResultD() { AwaitCommandThen(this, fd::kStepCommandDoneD, false); }

void FrontEndScreen::AwaitCommandForUserOp() {
  const int32_t pending = CommandPending();
  if (pending == fp::kFailed) {
    stepHeld = 0;
    // Goes to the same notice HandleCommandFailure would choose, but without touching
    // failureReroutes.
    if (GetOnlineFailureClass(gFrontEndCommandObject) == fd::kFailureClassNoticeThenBack) {
      ShowNoticeThenBack(GetOnlineFailureTextId(gFrontEndCommandObject));
    } else {
      HandleCommandFailure();
    }
  } else if (pending == fp::kIdle) {
    // A table that is not ready keeps this step, and the question is put again on the next poll.
    // The operation starts once, because the code moves on right after it.
    if (AskOnlineTableReady() == 0) return;
    StartFrontEndUserOp(gFrontEndState);
    HoldCode(fd::kStepUserOpRunning);
  }
}

void FrontEndScreen::AwaitCommandForSession() {
  const int32_t pending = CommandPending();
  if (pending == fp::kFailed) {
    // Closed and released before the class is examined, because the starters called below do
    // neither.
    ClosePanel();
    stepHeld = 0;
    switch (GetOnlineFailureClass(gFrontEndCommandObject)) {
      case fd::kFailureClassNoticeThenBack:
        ShowNoticeThenBack(GetOnlineFailureTextId(gFrontEndCommandObject));
        break;
      case fd::kFailureClassJoinFailed:
        StartJoinFailedNotice();
        break;
      case fd::kFailureClassEntryQuestion:
        StartEntryQuestion();
        break;
      default:
        HandleCommandFailure();
        break;
    }
  } else if (pending == fp::kRunning) {
    if (QueryUserRecordWord(0, 0) != 0) return;
    const int32_t user = StepActiveUser();
    // Without an active user there is no entry to look up, and the index is not built from -1.
    const ButtonState* entry = user >= 0 ? GetRegistryEntry(uint32_t(user)) : nullptr;
    // The readiness query answers once the player's controller no longer
    // answers (as the entry search reads it).
    if (entry != nullptr && entry->ControllerStatus() == 0 && RequestOnlineEntry(0, 0) != 0)
      RequestHmclState(1);
  } else if (pending == fp::kIdle) {
    // Unlike AwaitCommandForUserOp, this asks only once: a table that is not ready counts as a
    // failed join and brings up the notice instead of another wait.
    const int32_t ok = AskOnlineTableReady();
    ClosePanel();
    if (ok != 0) {
      HoldCode(fd::kStepSessionEntryReady);
    } else {
      stepHeld = 0;
      StartJoinFailedNotice();
    }
  }
}

void FrontEndScreen::ClaimHmclController() {
  // Until all three parts are up this changes nothing, so it can be called repeatedly while they
  // start.
  if (IsHmclRootRunning() == 0 || IsOnlineLayerRunning() == 0 || HasFrontEndCommandObject() == 0) return;
  SetHmclInputUser(StepActiveUser());
  HoldCode(fd::kStepClaimed);
}
