// The request hub: the game's in-game system message panel. One singleton
// takes one ServiceRequest at a time, lays its text out into up to 14 lines
// over display slot 0 of the display slot hub, counts a display time down
// for the timed kinds, takes the player's answer and holds a result that the
// issuer polls. Opening a request moves the game manager into the dialog's
// state; closing it returns the manager to the state and mode that were
// current when the request was applied.
//
// States (the state object's word): 0 idle, 1 opening, 2 shown, 3 and 4
// closing (accepted, other answer), 5 closed. remainingTime is non-zero
// while a request is shown or closing.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/service_request.h"
#include "ui/input/named_param_block.h"

inline constexpr uint32_t kServiceWorkAreaBytes = 1358;
inline constexpr int32_t kServiceMaxLines = 14;

class RequestHub final : public StateObject, public NamedParamBlock, public ManagerJobPart {
 public:
  // ConstructRequestHub (hub, frameGroup, jobGroup): the bases, the fade and
  // the parameter table, key 0 of the table, the reset, state 0.
  RequestHub(HandlerGroup frameGroup, HandlerGroup jobGroup);
  // RequestHubDtor.
  ~RequestHub() override;

  // The per-frame run: the panel parameters' update, the state's handler,
  // the fade's run and the parameter table's run.
  void ObjectFrameRun() override;
  // DrawRequestHub.
  void JobRun() override;

  // State handlers: opening step, display-time tick, closing steps.
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;

  // Operations of the hub's table, by position.
  virtual void Prepare();                                  // 2
  virtual void AbandonShownRequest();                      // 3
  virtual void OpenPanel();                                // 4: OpenServicePanel
  virtual void FinishOpening();                            // 5: FinishServiceOpening
  virtual void AnswerAccept(int32_t code);                 // 6: EnterServiceClosingConfirmed
  virtual void AnswerOther(int32_t code);                  // 7: EnterServiceClosingDismissed
  virtual void CloseCompletion();                          // 8: CloseRequestHubDialog
  virtual uint32_t Done();                                 // 9: the done test
  virtual void OptionSetUp(int32_t argument);              // 22: OpenRequestHubDialog
  virtual void LayOutText(const ServiceRequest* request);  // 23: LayOutServiceText
  virtual void Apply(ServiceRequest* request);             // 24: ApplyServiceRequest
  virtual void ClosePanel();                               // 25: CloseServicePanel
  virtual void LayoutPanel();                              // 26: LayoutServicePanel
  virtual void Accept(ServiceRequest* request);            // 28: AcceptServiceRequest
  virtual void Replace(ServiceRequest* request);           // 30: ReplaceServiceRequest

  // The panel's own input (what a player expects of a message box; the
  // buttons are not given elsewhere): the block listens while a request is
  // shown (its opening and closing stop it). Confirm answers a message, a
  // question or a choice with the highlighted option (a disabled option
  // refuses); back closes a message as confirm does, answers a question "no"
  // and a choice with the other answer. Notices and waiting requests take no answer: their issuer gives
  // it. The d-pad and stick move a question's or a choice's highlight
  // (MoveServiceSelection).
  void StartListening() override { listenState = 1; }
  void StopListening() override { listenState = 0; }
  int32_t AcceptsConfirm() override;  // confirm
  void OnConfirmPressed() override;
  int32_t AcceptsCancel() override;  // back
  void OnCancelPressed() override;

  float popScale;
  char workArea[kServiceWorkAreaBytes];
  const char* lineStart[kServiceMaxLines];
  int32_t optionValue[kServiceMaxLines];
  int32_t lineCount = 0;
  int32_t messageLineCount = 0;
  const char* textEnd = nullptr;
  int32_t panelMode = 3;
  int32_t textId = kServiceNoText;
  int32_t opKind = 0;
  int32_t waitMode = 0;
  int32_t prevWaitMode = 0;
  // Whether the shown request took presses at the last frame run (a pad
  // script's wait for it ends the frame after it first does).
  bool tookPresses = false;
  int32_t optionCount = 0;
  int32_t optionLine[kServiceMaxOptions];
  int32_t remainingTime = 0;
  int32_t hmclStateAtApply = 0;
  int32_t hmclModeAtApply = 0;
  int32_t userIndex = -1;
  int32_t choice = 0;
  int32_t confirmAllowed = 1;
  // The dialog's button words (a button shows while its word is not 0), the
  // prompt word of its second panel record, the secondary flag of the
  // drawing and the relayout's scale and follow-up word.
  int32_t firstButton = 0;
  int32_t secondButton = 0;
  int32_t promptWord = 0;
  int32_t secondaryFlag = 0;
  float layoutScale = 1.0f;
  int32_t followUp = 0;
  FloatParam fade;
  ParamTable panelParams;
  int32_t jobGroup;
  // The issuers' flags word (the record chooser marks an amount answer
  // handled with 0x10 and clears it after a choice answer).
  uint32_t flagsWord = 0;
};

// The singleton; null while absent.
extern RequestHub* gRequestHub;

void ResetRequestHub(RequestHub* hub);
void DestroyRequestHub();

void AcceptServiceRequest(RequestHub* hub, ServiceRequest* request);
void ReplaceServiceRequest(RequestHub* hub, ServiceRequest* request);
void ApplyServiceRequest(RequestHub* hub, ServiceRequest* request);
// A request of a kind and text for a user, with argument texts and nothing
// else, handed to the hub when there is one; a negative display time keeps
// the default.
// The answer to choosing a row that is not available: a message for the
// active user, with `servicesOffText` while the system services cannot be
// used and without a text otherwise.
void SubmitUnavailableMessage(int32_t servicesOffText);
void SubmitPlainHubRequest(int32_t kind, int32_t textId, int32_t userIndex,
                           const char* const* argTexts = nullptr, int32_t displayTime = -1);

// The panel variant of the current kind: 1 for kinds 2..5, 2 for kind 8, else 0.
int32_t GetServiceOpClass(const RequestHub* hub);
// -2 without the root, the hub, or while the hub is not done; else the result.
int32_t QueryServiceResult();
// While a question (kinds 2, 3) or a choice (4, 5) is shown and the block
// listens: the pressed word's moves of the cursor set step `selection`
// (either axis, back or forward, wrapping over the options), then key 0 of
// the panel parameters is evaluated. Nothing otherwise.
void MoveServiceSelection(RequestHub* hub);
// Kinds 2 and 3: `selection` xor 1 (the flows read 1 as the first choice);
// other kinds: `resultValue`.
int32_t GetServiceResultWord(const RequestHub* hub);
// Kinds 2 and 3: value xor 1 into `selection`; other kinds: value into
// `resultValue`; then key 0 of the panel parameters is evaluated.
void SetServiceResultWord(RequestHub* hub, int32_t value);
// 1 while the state object is opening or closing (state 1, 3 or 4).
uint32_t IsStateObjectInTransition(const StateObject* object);
// Answer forwarding: in state 1 or 2 (or 5 with a waiting request, which it
// clears) code 1 accepts, any other code gives the other answer.
void PumpServiceWait(RequestHub* hub, int32_t code);
// The same gate, then the close completion.
void PumpServiceStep(RequestHub* hub);
// `CloseHubRequest`: closes the hub's current request: an answered request
// (state 5, not waiting) leaves the hub idle; an open one gets
// PumpServiceStep's gate, then the close completion. Nothing without a hub.
void CloseHubRequest(RequestHub* hub);
// `RequestHubStep`: one frame run of the hub, for an owner that steps it.
inline void RequestHubStep(RequestHub* hub) {
  if (hub != nullptr) hub->ObjectFrameRun();
}
// `ReleaseHubSubObject`: the leave operation of the hub's input part (its
// pad input off), run before a menu that posted a request closes it.
inline void ReleaseHubSubObject(RequestHub* hub) {
  if (hub != nullptr) static_cast<NamedParamBlock*>(hub)->StopListening();
}
// The display-time tick of the timed kinds 1, 3 and 7; at 0 the time-out
// answer (as code 1).
void TickServiceTimer(RequestHub* hub);

// The option set-up (the dialog's manager state from its kind) and the close
// completion.
void OpenRequestHubDialog(RequestHub* hub, int32_t argument);
void CloseRequestHubDialog(RequestHub* hub);
// The operations that panel, operation entries and the system services call.
uint32_t GetServiceConfirmAllowed(const RequestHub* hub);
int32_t GetServiceChoice(const RequestHub* hub);
void EvalServicePanelKey(RequestHub* hub);

// The text layout (service_text_layout.cpp).
// Copies the zero-terminated text to dst; a line feed becomes a zero byte; a
// byte is written only while dst is below the hub's textEnd, but dst
// advances for every byte. Answers the advanced dst.
char* CopyServiceText(RequestHub* hub, char* dst, const char* src);
void LayOutServiceText(RequestHub* hub, const ServiceRequest* request);

// The panel (request_hub_panel.cpp).
void OpenServicePanel(RequestHub* hub);
void ServiceOpeningStep(RequestHub* hub);
void FinishServiceOpening(RequestHub* hub);
void EnterServiceClosingConfirmed(RequestHub* hub);
void EnterServiceClosingDismissed(RequestHub* hub);
void CloseServicePanel(RequestHub* hub);
void ServiceClosingStep(RequestHub* hub);
void LayoutServicePanel(RequestHub* hub);
void HighlightServiceOptions(RequestHub* hub);
void UpdateServicePanelElements(RequestHub* hub, float fadeValue);
void DecayServicePopScale(RequestHub* hub);
void SnapServicePanel(RequestHub* hub);
void SetRequestHubElements(RequestHub* hub, uint32_t hiddenValue, float scale);
void RequestHubRelayout(RequestHub* hub);
void DrawRequestHub(RequestHub* hub);
