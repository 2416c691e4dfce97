// The base of every menu screen of the front end (`FrontEndScreen`): a
// state object (screen state 0..5, run once per frame in group 3), a
// navigation part (pad input into cursor moves and button feedback) and a
// job part (the drawing, job group 46), ten float parameters, the status
// panel, a material and the front end's display object. A screen's dialogue
// runs as a step code 0..45 with a held flag: the step dispatcher calls one
// handler per code each frame; code 10 is the idle, interactive code every
// flow returns to. Notices and questions go to the request hub and bring
// the screen back to 10 or make it leave; leaving runs the choice (state 3)
// or back (state 4) steps to state 5, and the owner reads the exit code.
#pragma once

#include <cstdint>

#include "render/views/material.h"
#include "screens/float_param.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/handler_parts.h"
#include "ui/input/named_param_block.h"

class ListStatePanel;
class Object2D;
class SelectableItemList;

// The exit codes the owner reads once the screen has left.
namespace screen_exit {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kBack = 1;
inline constexpr int32_t kChoice = 2;
inline constexpr int32_t kRecordSession = 3;
inline constexpr int32_t kRecord = 4;
inline constexpr int32_t kBackClosingPanel = 5;
inline constexpr int32_t kBackPlain = 6;
inline constexpr int32_t kAfterNotice = 7;
}  // namespace screen_exit

// The two leaves of a screen, each a step word on the screen: with a choice
// (`choiceLeaveStep`) and back (`backLeaveStep`, which may first pick a
// record).
enum class ChoiceLeaveStep : int32_t {
  kNone = 0,
  kBegin = 1,
  kAwaitReady = 2,      // until the screen is ready to leave
  kStartLeaving = 3,    // the panel closed, the leave animation started
  kAwaitAnimation = 4,  // until the first parameter's curve has ended
  kFinish = 5,
};
enum class BackLeaveStep : int32_t {
  kNone = 0,
  kBegin = 1,
  kAwaitReady = 2,       // then a record pick when the user is online
  kStartRecordPick = 3,  // the record command and its panel
  kAwaitRecordPick = 4,  // until the command has ended or failed
  kStartLeaving = 5,     // the panel closed, the leave animation started
  kAwaitAnimation = 6,   // until the first parameter's curve has ended
  kFinish = 7,
};

// The screen the mode set-up holds as its `OnlineScreenBase`: the exit code
// is the base's word; the phase, the done test and the chosen entry are this
// screen's step code, `IsScreenDone` and `GetSelection`.
class FrontEndScreen : public OnlineScreenBase, public NamedParamBlock, public ManagerJobPart {
 public:
  int32_t GetChosenEntry() override { return GetSelection(); }
  int32_t ScreenPhase() const override { return stepCode; }
  int32_t ScreenDone() const override;
  // ConstructFrontEndScreen. Derived constructors end with
  // RequestScreenCode(1).
  FrontEndScreen(ListStatePanel* statusPanel, int32_t screenParam, int32_t variantArg,
                 int32_t panelCloseMode);
  // DestroyFrontEndScreen; the status panel and the attached list belong to
  // their owners.
  ~FrontEndScreen() override;
  FrontEndScreen(const FrontEndScreen&) = delete;
  FrontEndScreen& operator=(const FrontEndScreen&) = delete;

  // RunScreen: the sign-in check, the handler of the screen state, then
  // SyncScreenListening.
  void ObjectFrameRun() override;
  // The navigation part reads the pads only while the screen is active
  // (state 2): it starts listening on the frame the screen becomes active
  // and stops on the frame it leaves that state, so a screen that is still
  // fading in or already fading out takes no press. In between the screen
  // may switch its input off itself (a screen that has handed the pad on).
  void SyncScreenListening();
  // The job part: CheckScreenSettled, the screen's drawing, DrawScreenJob.
  void JobRun() override;
  // The derived screen's own drawing (nothing in the base).
  virtual void DrawScreen() {}
  // UpdateScreenNavigation, the navigation part's per-frame update.
  void ListenerFrame() override;

  virtual void LeaveStep() {}
  virtual void ReenterIdle() {}
  virtual void ResumeStep() {}
  virtual void FinishScreen() {}
  virtual void LeaveScreen() {}
  virtual int32_t GetSelection() { return 0; }
  virtual int32_t WasAccepted() { return 0; }

  // The state handlers: 0 and 2 the step dispatcher, 1 WatchFirstParam,
  // 3 and 4 the leave steps, 5 TickJobPart.
  void OnIdleState() override;
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  void OnClosedState() override;

  virtual void SelectionChanged(int32_t /*value*/) {}
  virtual void PrepareOpen() {}
  virtual void StartLeaving() {}
  virtual int32_t IsInterruptible() { return 0; }
  virtual int32_t IsReadyToLeave() { return 0; }
  virtual int32_t CheckScreenSettled();
  virtual void PollStandardScreen() { CheckOnlineLayerNotice(); }
  virtual void PollVariantScreen() { CheckScreenRecordState(); }
  virtual void NoticeFollowUp() { ShowFailureNotice(); }

  // The step handlers (OnStepCode family).
  virtual void OnFirstStep() {}
  virtual void OnControllerClaimedStep() {}
  virtual void OnForcedStep() {}
  virtual void OnFailureNoticeStep() {}
  virtual void OnProfileNoticeStep() {}
  virtual void OnIdleStep() {}
  virtual int32_t ShowNoticeThenBack(int32_t textId);
  virtual int32_t ShowNoticeThenLeave(int32_t textId);
  virtual void OnCommandWaitA() { AwaitCommandResultA(); }
  virtual void OnCommandDoneA() {}
  virtual void OnCommandWaitB() { AwaitCommandResultB(); }
  virtual void OnCommandDoneB() {}
  virtual void OnCommandWaitC() { AwaitCommandResultC(); }
  virtual void OnCommandDoneC() {}
  virtual void OnCheckFlowWait() { AwaitCheckFlowResult(); }
  virtual void OnCheckFlowDone() {}
  virtual void OnCommandWaitD() { AwaitCommandResultD(); }
  virtual void OnCommandDoneD() {}
  virtual void OnUserOpRunning() {}
  virtual void OnEntryQuestionOpen() { OnEntryQuestionStep(); }
  virtual void OnJoinFailedNoticeOpen() { OnJoinFailedNoticeStep(); }
  virtual void QuestionAnswered() {}
  virtual void OnSessionEntryReady() {}
  virtual void OnConfirmDeclined() {}
  virtual void OnWaitPanelOpen() {}
  virtual void OnWaitPanelClosed() {}
  virtual void OnScreenNoticeOpen() { OnScreenNoticeStep(); }
  virtual void OnPlayerUiClosed() {}
  virtual void OnProfileUiClosed() {}

  virtual void BeginChoiceLeave();
  virtual void WaitReadyForChoiceLeave();
  virtual void StartChoiceLeaving();
  virtual void WaitChoiceLeaveAnimation();
  virtual void FinishChoiceLeave();
  virtual void BeginBackLeave();
  virtual void WaitReadyForBackLeave();
  virtual void StartBackLeaveRecordPick();
  virtual void WaitBackLeaveRecordPick();
  virtual void StartBackLeaving();
  virtual void WaitBackLeaveAnimation();
  virtual void FinishBackLeave();
  virtual int32_t ValidateSelection(int32_t value);

  virtual int32_t GetScreenParam() { return screenParam; }
  virtual int32_t SetChoiceLeaveStep(ChoiceLeaveStep step);
  virtual void RestartParamA();
  virtual void RestartParamB();
  virtual int32_t IsScreenActive();
  virtual void EnterScreenIdle();
  virtual void EnterScreenOpening();
  // The re-entry most screens give ReenterIdle: while idle (state 0) the
  // first param restarted and the opening entered; nothing in another state.
  void OpenIfIdle();

  // The finishing operations (Part of the notice flows) that derived
  // screens may replace.
  virtual void ClosePanelAndResume();
  virtual void FinishFromIdle();
  virtual void LeaveFromIdle();
  virtual void FinishWhenNoNotice();
  virtual void LeaveBackClosingPanel();
  virtual void LeaveBackPlain();
  virtual void ShowFailureNotice();
  virtual void CheckOnlineLayerNotice();
  virtual void CheckScreenRecordState();
  virtual void ClaimHmclController();

  // The twelve button actions of the navigation part give the button's
  // feedback when the button is accepted.
  void OnTopFacePressed() override;
  void OnLeftFacePressed() override;
  void OnLeftShoulderPressed() override;
  void OnLeftTriggerPressed() override;
  void OnLeftStickPressed() override;
  void OnRightShoulderPressed() override;
  void OnRightTriggerPressed() override;
  void OnRightStickPressed() override;
  void OnStartPressed() override;
  void OnBackPressed() override;
  void OnConfirmPressed() override;
  void OnCancelPressed() override;
  // Every button reaches its feedback operation; the operation decides.
  int32_t AcceptsTopFace() override { return 1; }
  int32_t AcceptsLeftFace() override { return 1; }
  int32_t AcceptsLeftShoulder() override { return 1; }
  int32_t AcceptsLeftTrigger() override { return 1; }
  int32_t AcceptsLeftStick() override { return 1; }
  int32_t AcceptsRightShoulder() override { return 1; }
  int32_t AcceptsRightTrigger() override { return 1; }
  int32_t AcceptsRightStick() override { return 1; }
  int32_t AcceptsStart() override { return 1; }
  int32_t AcceptsBack() override { return 1; }
  int32_t AcceptsConfirm() override { return 1; }
  int32_t AcceptsCancel() override { return 1; }

  // Step codes.
  int32_t RequestScreenCode(int32_t code);
  int32_t PostScreenCode(int32_t code);
  void ForceIdleCode();
  void HoldForcedStep();
  int32_t GetStepCode() const { return stepCode; }
  void SetScreenParam(int32_t value) { screenParam = value; }
  int32_t SetBackLeaveStep(BackLeaveStep step);
  int32_t ScreenCanAcceptInput();
  void SaveScreenRenderStates();
  void RestoreScreenRenderStates();
  void ResetScreenCursors();
  void LeaveScreenWithChoice();
  void LeaveScreenBack();
  void RunChoiceLeaveSteps();
  void RunBackLeaveSteps();
  void WatchFirstParam();
  void TickJobPart();
  // The last call of every job-part drawing.
  void DrawScreenJob();

  // Notices, questions and service steps.
  int32_t StartServiceMessage(int32_t textId, int32_t kind);
  int32_t StartCheckFlow(int32_t checkId, int32_t flag);
  int32_t PostSessionConfirm();
  int32_t StartEntryFlow();
  int32_t StartEntryQuestion();
  int32_t StartJoinFailedNotice();
  int32_t AskConfirmQuestion();
  int32_t OpenWaitPanel();
  int32_t ShowScreenNotice(uint32_t reason);
  void CloseWaitPanel();
  void AwaitServiceMessage();
  void AwaitNoticeThenBack();
  void AwaitNoticeThenLeave();
  void LeaveAfterNotice();
  void AwaitConfirmQuestion();
  void OnEntryQuestionStep();
  void OnJoinFailedNoticeStep();
  void OnScreenNoticeStep();
  int32_t IsEntryQuestionAnswered() const;
  int32_t IsJoinFailedNoticeAnswered() const;
  int32_t IsConfirmQuestionAnswered() const;
  int32_t IsScreenNoticeAnswered() const;
  void FinishWhenOnlineIdle();
  void CheckSignInChange();
  void AbandonServiceWait();
  virtual int32_t CheckProfileNotice();
  void ReturnToProfileNoticeStep();

  // The step dispatcher's starters and waits.
  int32_t BeginPlayerUiForUser(int32_t user);
  int32_t BeginPlayerUiForId(uint64_t playerId);
  int32_t BeginProfileArgRequestA(int32_t user);
  int32_t BeginProfileArgRequestB(int32_t user);
  void AwaitProfileUi(int32_t nextCode);
  void HandleCommandFailure();
  void AwaitCommandResultA();
  void AwaitCommandResultB();
  void AwaitCommandResultC();
  void AwaitCheckFlowResult();
  void AwaitCommandResultD();
  void AwaitCommandForUserOp();
  void AwaitCommandForSession();

  // Hold code n (stepCode := n, stepHeld := 1).
  void HoldCode(int32_t code) {
    stepCode = code;
    stepHeld = 1;
  }
  // The admission test of the starters: no code held, or the idle one.
  bool Admits() const { return stepHeld == 0 || stepCode == frontend_data::kStepIdle; }
  void OpenPanel(int32_t textId);
  void ClosePanel();

  FloatParamArray params;
  SelectableItemList* attachedList = nullptr;
  Object2D* displayObject = nullptr;
  int32_t auxWord = 0;
  ListStatePanel* statusPanel;
  ShaderMaterial screenMaterial;
  int32_t screenParam;
  int32_t variantArg;
  int32_t standardScreen;
  int32_t closePanelOnBack;
  int32_t closePanelOnChoice;
  int32_t recordCheck = 0;
  int32_t frameCounter = 0;
  int32_t stepCode = 0;
  int32_t stepHeld = 0;
  ChoiceLeaveStep choiceLeaveStep = ChoiceLeaveStep::kNone;
  BackLeaveStep backLeaveStep = BackLeaveStep::kNone;
  int32_t screenVariant = 0;
  int32_t renderStatesSaved = 0;
  uint32_t savedRenderStateA = 0;
  uint32_t savedRenderStateB = 0;
  // Frames a failure of a class that moves the screen nowhere has been
  // routed; bounded (see HandleCommandFailure).
  int32_t failureReroutes = 0;
  // 1 while the screen was active at the end of its last frame run.
  int32_t listenedActive = 0;
  int32_t tracedState = -1;
  int32_t tracedCode = -1;
};

int32_t GetStepCode(const FrontEndScreen* screen);
inline int32_t GetScreenPhase(const FrontEndScreen* screen) { return GetStepCode(screen); }
// The step dispatcher: the handler of the current step code.
void DispatchStepCode(FrontEndScreen* screen);
// ResumeStep, then code 10.
void ResumeToIdle(FrontEndScreen* screen);
// Sets one display node's three attributes: the integers times the display
// scale constant.
void SetNodeAttributes(Object2D* display, int32_t group, int32_t node, const int32_t values[3]);
// 1 when the owner may take the screen's exit: left, curve finished, step
// code 7 or at least 10 and three frames without drawing.
int32_t IsScreenDone(const FrontEndScreen* screen);
