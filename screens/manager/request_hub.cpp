/*
 * Puts messages, questions and choices to the player in a shared panel and keeps the answer for
 * the issuer. A request enters through Accept or Replace; Apply stores it, remembers the manager's
 * state and mode, sets up the dialog and opens the panel. ObjectFrameRun then drives it frame by
 * frame: it moves the selection, dispatches the state's handler and runs the fade and panel
 * parameters. A button press, the timer or a Pump call starts the close, and CloseRequestHubDialog
 * returns the manager to the remembered state unless the request waits. The result is read
 * afterwards with QueryServiceResult.
 */
#include "screens/manager/request_hub.h"

#include <cstring>
#include <string>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/gated_word.h"
#include "engine/records/root_parts.h"
#include "match/fighter/facade_cues.h"
#include "render/display_timing.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "ui/input/input_data.h"
#include "ui/input/input_focus.h"

namespace md = manager_data;

// Null again after DestroyRequestHub. SubmitPlainHubRequest then drops its request and
// QueryServiceResult answers -2, so the issuers here need no test of their own.
RequestHub* gRequestHub = nullptr;

namespace {

// The kinds overlap: 1 is a timed message, 3 a timed question, and 7 is timed but neither message,
// question nor choice. A new kind has to be placed in each of these tests and in the literal
// ranges 2..5 and 6..7 used further down.
bool IsTimedKind(int32_t kind) { return kind == 1 || kind == 3 || kind == 7; }
bool IsQuestionKind(int32_t kind) { return kind == 2 || kind == 3; }
bool IsChoiceKind(int32_t kind) { return kind == 4 || kind == 5; }
bool IsMessageKind(int32_t kind) { return kind == 0 || kind == 1; }

}  // namespace

RequestHub::RequestHub(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : StateObject(frameGroup),
      NamedParamBlock(frameGroup, -1),
      ManagerJobPart(jobGroup),
      popScale(md::kServiceRestScale),
      fade(frameGroup, 0),
      panelParams(frameGroup, 1, 0),
      jobGroup(jobGroup) {
  // The fade and the parameter table run from the hub's own frame run.
  SetFloatParamKey(&panelParams, 0, 0.0f, md::kServicePanelKeyEnd, int32_t(gDisplayTiming.frameRate));
  // The reset fills only the request fields. The object state is not among them, so it is set
  // apart by the next call.
  ResetRequestHub(this);
  SetObjectIdle(this);
  // The shown panel holds every other listener's input (the panel-shown
  // word); its own block listens at that level.
  inputLevel = md::kPadInputHoldValue;
}

RequestHub::~RequestHub() = default;

// Puts the request fields back to "nothing asked": -1 stands for no option line and no user. It
// leaves state, selection and resultValue alone; Prepare clears the last two for each request
// taken.
void ResetRequestHub(RequestHub* hub) {
  hub->textId = kServiceNoText;
  hub->opKind = 0;
  hub->panelMode = 1;
  hub->waitMode = 0;
  hub->optionCount = 0;
  for (int32_t& line : hub->optionLine) line = -1;
  hub->remainingTime = 0;
  hub->userIndex = -1;
  hub->confirmAllowed = 1;
  hub->choice = 0;
  std::memset(hub->workArea, 0, sizeof hub->workArea);
  for (const char*& start : hub->lineStart) start = nullptr;
  // 1 lets an option be confirmed; GetServiceConfirmAllowed refuses the selected option when its
  // value is 0.
  for (int32_t& value : hub->optionValue) value = 1;
  hub->lineCount = 0;
  hub->textEnd = nullptr;
}

namespace {

// A shown request the player answers: a message, a question, a choice or
// the special panel. A waiting special panel too (the front end's unlock
// notices): its issuer waits for it to be done and gives no code, so the
// player is the one who closes it. So is a waiting question (a system
// flow's question shown through the hub, "go on without saving?"): its
// issuer waits for it to be done and reads the player's answer.
bool PlayerAnswers(const RequestHub* hub) {
  // Kinds 6 and 7 are shown without buttons (see OpenRequestHubDialog), so no press may answer
  // them, whatever their wait mode.
  if (hub->state != 2 || hub->opKind == 6 || hub->opKind == 7) return false;
  return hub->waitMode == 0 || hub->opKind == kServiceSpecialPanel || IsQuestionKind(hub->opKind);
}

}  // namespace

int32_t RequestHub::AcceptsConfirm() {
  return PlayerAnswers(this) && GetServiceConfirmAllowed(this) != 0 ? 1 : 0;
}

void RequestHub::OnConfirmPressed() {
  // Only a choice copies the selection into the result. A question's result is worked out from the
  // selection itself in GetServiceResultWord.
  if (IsChoiceKind(opKind)) resultValue = selection;
  AnswerAccept(1);
}

int32_t RequestHub::AcceptsCancel() {
  return PlayerAnswers(this) && (IsMessageKind(opKind) || IsQuestionKind(opKind) || IsChoiceKind(opKind) ||
                                 opKind == kServiceSpecialPanel)
             ? 1
             : 0;
}

void RequestHub::OnCancelPressed() {
  // A message has nothing to decline: back closes it as confirm does. The
  // special panel shows both buttons (its option set-up gets 1), so back
  // closes it too, as the other answer.
  if (IsMessageKind(opKind)) {
    AnswerAccept(1);
    return;
  }
  // Selection 1 reads back as result 0, so backing out of a question counts as the second answer
  // wherever the cursor stood.
  if (IsQuestionKind(opKind)) selection = 1;
  AnswerOther(0);
}

// Moves the cursor by one option per call and wraps at both ends. It acts only while a question or
// choice is shown and the hub is listening. When back and forward are both pressed, back wins.
void MoveServiceSelection(RequestHub* hub) {
  if (hub == nullptr || hub->state != 2 || hub->listenState != 2) return;
  if (!IsQuestionKind(hub->opKind) && !IsChoiceKind(hub->opKind)) return;
  const int32_t count = hub->optionCount;
  if (count <= 0 || hub->cursorSet < 0 || hub->cursorSet >= input_data::kCursorButtonSetCount) return;
  const uint32_t* masks = input_data::kCursorButtonSets[hub->cursorSet];
  const uint32_t back = masks[0] | masks[3];
  const uint32_t forward = masks[1] | masks[2];
  int32_t move = 0;
  if ((hub->pressed & back) != 0) {
    move = -1;
  } else if ((hub->pressed & forward) != 0) {
    move = 1;
  }
  if (move == 0) return;
  // The inner remainder can be negative in C++, hence the added count. With 3 options, moving back
  // from 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last option.
  hub->selection = ((hub->selection + move) % count + count) % count;
  EvalFloatParamKey(&hub->panelParams, 0);
}

// A negative displayTime keeps the default from InitServiceRequest. The request is a local that
// ends with this call, so nothing may keep its address.
void SubmitPlainHubRequest(int32_t kind, int32_t textId, int32_t userIndex, const char* const* argTexts,
                           int32_t displayTime) {
  RequestHub* hub = gRequestHub;
  if (hub == nullptr) return;
  ServiceRequest request;
  InitServiceRequest(&request);
  if (displayTime >= 0) request.displayTime = displayTime;
  request.kind = kind;
  request.textId = textId;
  request.userIndex = userIndex;
  request.argTexts = argTexts;
  hub->Accept(&request);
}

void SubmitUnavailableMessage(int32_t servicesOffText) {
  const GameRoot* root = GetGameRoot();
  const int32_t user = GetActiveUser(root);
  SubmitPlainHubRequest(kServiceMessage,
                        AreSystemServicesUsable(root) == 0 ? servicesOffText : kServiceNoText, user);
}

void DestroyRequestHub() {
  if (RequestHub* hub = gRequestHub) DeleteHeapObject(hub, 1);
  gRequestHub = nullptr;
}

void RequestHub::ObjectFrameRun() {
  NamedParamBlock::Update();
  // Listening from this frame on, a request the player answers reads the
  // pads from the next.
  const bool takesPresses = listenState == 2 && PlayerAnswers(this) && IsSystemUiShowing() == 0;
  // Notes the event on the first frame that takes presses, not on each one. If the system UI
  // covers the panel and goes away again, the event is noted once more.
  if (takesPresses && !tookPresses) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kRequestShown);
  tookPresses = takesPresses;
  MoveServiceSelection(this);
  DispatchObjectState(this);
  fade.Run();
  panelParams.Run();
}

void RequestHub::JobRun() { DrawRequestHub(this); }

void RequestHub::OnOpeningState() { ServiceOpeningStep(this); }
// The display time counts once per frame while the request is shown.
void RequestHub::OnActiveState() { TickServiceTimer(this); }
void RequestHub::OnClosingConfirmedState() { ServiceClosingStep(this); }
void RequestHub::OnClosingDismissedState() { ServiceClosingStep(this); }

// Clears the last answer before a new request is set up, so that its result and cursor start at 0.
void RequestHub::Prepare() {
  resultValue = 0;
  selection = 0;
}

// Abandoning the shown request closes it at once, as its close would, so the
// manager returns to the state the request found.
void RequestHub::AbandonShownRequest() { CloseRequestHubDialog(this); }

// The free functions call one another through these methods: AcceptServiceRequest calls Apply, and
// ApplyServiceRequest calls Prepare, LayOutText, OptionSetUp, LayoutPanel and OpenPanel in that
// order.
void RequestHub::OpenPanel() { OpenServicePanel(this); }
void RequestHub::FinishOpening() { FinishServiceOpening(this); }
// Both answers ignore their argument; which of the two is called decides how the request closes.
void RequestHub::AnswerAccept(int32_t) { EnterServiceClosingConfirmed(this); }
void RequestHub::AnswerOther(int32_t) { EnterServiceClosingDismissed(this); }
void RequestHub::CloseCompletion() { CloseRequestHubDialog(this); }
uint32_t RequestHub::Done() { return (state == 0 || state == 5) ? 1 : 0; }
void RequestHub::OptionSetUp(int32_t argument) { OpenRequestHubDialog(this, argument); }
void RequestHub::LayOutText(const ServiceRequest* request) { LayOutServiceText(this, request); }
void RequestHub::Apply(ServiceRequest* request) { ApplyServiceRequest(this, request); }
void RequestHub::ClosePanel() { CloseServicePanel(this); }
void RequestHub::LayoutPanel() { LayoutServicePanel(this); }
void RequestHub::Accept(ServiceRequest* request) { AcceptServiceRequest(this, request); }
void RequestHub::Replace(ServiceRequest* request) { ReplaceServiceRequest(this, request); }

// Clears the old text lines before Apply lays out the new ones. A kind above the special panel
// leaves panelMode as it was.
void AcceptServiceRequest(RequestHub* hub, ServiceRequest* request) {
  if (hub == nullptr || request == nullptr) return;
  hub->lineCount = 0;
  hub->textId = request->textId;
  for (const char*& start : hub->lineStart) start = nullptr;
  for (int32_t& line : hub->optionLine) line = -1;
  if (request->kind < kServiceSpecialPanel) {
    hub->panelMode = 0;
  } else if (request->kind == kServiceSpecialPanel) {
    hub->panelMode = 2;
  }
  hub->Apply(request);
}

// Closes a fully shown request (state 2) and puts the new one in its place. While the hub is
// opening or closing (states 1, 3 and 4) the new request is dropped. The caller's request is
// written to.
void ReplaceServiceRequest(RequestHub* hub, ServiceRequest* request) {
  if (hub == nullptr || request == nullptr) return;
  // A replacing request keeps the user of the shown one.
  request->userIndex = hub->userIndex;
  if (hub->state == 0 || hub->state == 5) {
    hub->Accept(request);
  } else if (hub->state == 2) {
    hub->AbandonShownRequest();
    hub->Accept(request);
  }
}

void ApplyServiceRequest(RequestHub* hub, ServiceRequest* request) {
  if (hub == nullptr || request == nullptr) return;
  OverlayActiveWord = md::kPadInputHoldValue;
  const int32_t previousWait = hub->waitMode;
  hub->prevWaitMode = previousWait;
  // A request that follows a waiting one keeps the remembered state and mode. If the first opened
  // over manager state 10, the manager is now in that dialog's own state; saving it here would
  // return the player to a dialog instead of to 10.
  if (previousWait != 1) {
    TaskHMCl* task = GetHmclTask();
    hub->hmclStateAtApply = task != nullptr ? task->stateMachine.CurrentStateId() : 0;
    hub->hmclModeAtApply = GetHmclModeId();
  }
  // In states 1 to 4 a request is taken only if the one before it waits. Otherwise the kind,
  // timer, user and options stay those of the running request.
  if (hub->state == 0 || hub->state == 5 || previousWait == 1) {
    hub->Prepare();
    const int32_t kind = request->kind;
    hub->opKind = kind;
    hub->remainingTime = request->displayTime;
    hub->waitMode = request->waitMode;
    FacadePlayCue((kind == 0 || kind == 1 || previousWait == 1) ? md::kServiceCueMessage
                                                                : md::kServiceCueQuestion);
    hub->LayOutText(request);
    // Names the box a player sees (its laid-out message lines too), so a
    // panel that waits is found in the log.
    std::string shown;
    // Joins the lines with single spaces and skips null ones: "A", null, "B" gives "A B". This has
    // to follow LayOutText, which supplies the lines.
    for (int32_t line = 0; line < hub->messageLineCount && line < kServiceMaxLines; ++line) {
      if (hub->lineStart[line] == nullptr) continue;
      if (!shown.empty()) shown += ' ';
      shown += hub->lineStart[line];
    }
    EngineLog().debug(
        LOGLINE_REQUEST_HUB_SAYS({}, {}, {}) " display time {} " LOGLINE_REQUEST_WAIT_MODE({}) "{}", kind,
        request->textId, shown, request->displayTime, request->waitMode, ScriptFrameNote());
    // A question has two options whatever the request says. A choice whose count lies outside
    // 0..kServiceMaxOptions gets none, and its cursor then cannot move.
    if (IsQuestionKind(kind)) {
      hub->optionCount = 2;
    } else if (IsChoiceKind(kind)) {
      // More options than the hub keeps lines for are left out.
      hub->optionCount = (request->optionCount >= 0 && request->optionCount <= kServiceMaxOptions)
                             ? request->optionCount
                             : 0;
    } else {
      hub->optionCount = 0;
    }
    // The issuer's array must hold at least optionCount values, which means two for a question.
    if (request->optionValues != nullptr && hub->optionCount > 0) {
      for (int32_t i = 0; i < hub->optionCount; ++i) hub->optionValue[i] = request->optionValues[i];
    }
    // Has to come before OptionSetUp, which hands this user to SetListenerController.
    hub->userIndex = request->userIndex;
    hub->OptionSetUp(kind == kServiceSpecialPanel ? 1 : request->choice);
    hub->LayoutPanel();
    hub->OpenPanel();
  }
  // Runs one frame step at once, without waiting for the next frame, and does so even when the
  // request was not taken.
  hub->ObjectFrameRun();
}

int32_t GetServiceOpClass(const RequestHub* hub) {
  if (hub == nullptr) return 0;
  if (hub->opKind >= 2 && hub->opKind <= 5) return 1;
  return hub->opKind == kServiceSpecialPanel ? 2 : 0;
}

// Answers -2 while a request is still running, or when there is no manager root or hub; otherwise
// the result word.
int32_t QueryServiceResult() {
  RequestHub* hub = gRequestHub;
  if (gHmclRoot == nullptr || hub == nullptr || hub->Done() == 0) return -2;
  return GetServiceResultWord(hub);
}

// For a question the first option (selection 0) reads as 1 and the second as 0. Other kinds answer
// resultValue.
int32_t GetServiceResultWord(const RequestHub* hub) {
  if (hub == nullptr) return 0;
  return IsQuestionKind(hub->opKind) ? (hub->selection ^ 1) : hub->resultValue;
}

// The reverse of GetServiceResultWord: for a question, 1 selects option 0 and 0 selects option 1.
// Pass only 0 or 1 there, since 2 would give selection 3.
void SetServiceResultWord(RequestHub* hub, int32_t value) {
  if (hub == nullptr) return;
  if (IsQuestionKind(hub->opKind)) {
    hub->selection = value ^ 1;
  } else {
    hub->resultValue = value;
  }
  EvalFloatParamKey(&hub->panelParams, 0);
}

uint32_t IsStateObjectInTransition(const StateObject* object) {
  if (object == nullptr) return 0;
  return (object->state == 1 || object->state == 3 || object->state == 4) ? 1 : 0;
}

namespace {

void Answer(RequestHub* hub, int32_t code) {
  if (code == 1) {
    hub->AnswerAccept(code);
  } else {
    hub->AnswerOther(code);
  }
}

}  // namespace

// Answers a request from code: 1 accepts, any other code takes the other way out. States 3 and 4
// are already closing and are left to finish.
void PumpServiceWait(RequestHub* hub, int32_t code) {
  if (hub == nullptr || hub->state <= 0) return;
  if (hub->state == 1 || hub->state == 2) {
    Answer(hub, code);
  } else if (hub->state == 5 && hub->waitMode == 1) {
    // The wait has to be dropped before the answer, because CloseRequestHubDialog does not restore
    // the manager while waitMode is set.
    hub->waitMode = 0;
    Answer(hub, code);
  }
}

// Like PumpServiceWait, but closes at once through CloseCompletion, with no answer and no closing
// states.
void PumpServiceStep(RequestHub* hub) {
  if (hub == nullptr || hub->state <= 0) return;
  if (hub->state == 1 || hub->state == 2) {
    hub->CloseCompletion();
  } else if (hub->state == 5 && hub->waitMode == 1) {
    hub->waitMode = 0;
    hub->CloseCompletion();
  }
}

// A closed request that no longer waits becomes idle; one still open or waiting is closed first by
// PumpServiceStep.
void CloseHubRequest(RequestHub* hub) {
  if (hub == nullptr) return;
  if (hub->state == 5 && hub->waitMode != 1) {
    SetObjectIdle(hub);
    return;
  }
  PumpServiceStep(hub);
}

// Only the timed kinds count down: a time of 2 becomes 1, then 0, and is accepted on that second
// tick. A negative time never runs out. The test for 0 applies to every kind.
void TickServiceTimer(RequestHub* hub) {
  if (hub == nullptr) return;
  if (IsTimedKind(hub->opKind) && hub->remainingTime > 0) --hub->remainingTime;
  if (hub->remainingTime == 0) hub->AnswerAccept(1);
}

// Sets the buttons, axes and manager state that fit the kind. A zero argument hides the first
// button and picks the plain message or question state. It reads opKind and userIndex, so both
// must be stored beforehand.
void OpenRequestHubDialog(RequestHub* hub, int32_t argument) {
  if (hub == nullptr) return;
  SetListenerController(hub, hub->userIndex);
  hub->choice = argument;
  hub->confirmAllowed = 1;
  hub->firstButton = argument;
  hub->secondButton = 1;
  const int32_t recordA[4] = {0, 0, 1, 0};
  const int32_t recordB[4] = {0, hub->promptWord, 1, 1};
  int32_t stateId = md::kDialogStateNotice;
  auto set = [hub](const int32_t* a, const int32_t* b) {
    hub->axisA = ListenerAxis{a[0], a[1], a[2], a[3]};
    hub->axisB = ListenerAxis{b[0], b[1], b[2], b[3]};
  };
  const int32_t kind = hub->opKind;
  if (kind == 0 || kind == 1) {
    stateId = argument != 0 ? md::kDialogStateMessageArgument : md::kDialogStateMessage;
    set(recordA, recordA);
  } else if (kind >= 2 && kind <= 5) {
    stateId = argument != 0 ? md::kDialogStateQuestionArgument : md::kDialogStateQuestion;
    set(recordA, recordB);
  } else if (kind == 6 || kind == 7) {
    stateId = md::kDialogStateNotice;
    // Leaves the panel with no buttons; both bits are taken out of buttonBits below.
    hub->firstButton = 0;
    hub->secondButton = 0;
    set(recordA, recordA);
  } else if (kind == kServiceSpecialPanel) {
    stateId = md::kDialogStateMessage;
    set(recordA, recordA);
  }
  hub->buttonBits = md::kDialogButtonBits;
  if (hub->secondButton == 0) hub->buttonBits &= ~md::kDialogSecondButtonBit;
  if (hub->firstButton == 0) hub->buttonBits &= ~md::kDialogFirstButtonBit;
  if (GetHmclTask() != nullptr) RequestHmclState(stateId);
}

void CloseRequestHubDialog(RequestHub* hub) {
  if (hub == nullptr) return;
  SetObjectClosed(hub);
  hub->remainingTime = 0;
  // A waiting request closes its panel but leaves the manager's state, mode and the input hold as
  // they are, so a following request can take over. They are released by a later close, once
  // waitMode is 0.
  if (hub->waitMode != 0) return;
  if (GetHmclTask() != nullptr) {
    RequestHmclState(hub->hmclStateAtApply);
    RequestHmclMode(hub->hmclModeAtApply, 1);
  }
  PadInputHold = 0;
}

// For kinds 2 to 5 the selected option decides first: with values {1, 0}, selection 1 is refused.
// Everything else falls back to confirmAllowed.
uint32_t GetServiceConfirmAllowed(const RequestHub* hub) {
  if (hub == nullptr) return 0;
  if (hub->opKind >= 2 && hub->opKind <= 5 && hub->selection >= 0 && hub->selection < kServiceMaxLines &&
      hub->optionValue[hub->selection] == 0) {
    return 0;
  }
  return uint32_t(hub->confirmAllowed);
}

int32_t GetServiceChoice(const RequestHub* hub) { return hub != nullptr ? hub->choice : 0; }

void EvalServicePanelKey(RequestHub* hub) {
  if (hub != nullptr) EvalFloatParamKey(&hub->panelParams, 0);
}
