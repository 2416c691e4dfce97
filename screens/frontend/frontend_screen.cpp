/*
 * Drives one front-end screen through its frames. ObjectFrameRun sends the screen state to a
 * handler: states 0 and 2 run the step code, 1 waits for the opening curve, 3 and 4 walk the two
 * leave sequences and 5 counts closing frames. JobRun draws separately, and only once the screen
 * has settled. The two halves share stepCode, the first float parameter and frameCounter, which
 * drawing clears and the closed state counts up. IsScreenDone reads all three to tell the owner
 * when the exit may be taken.
 */
#include "screens/frontend/frontend_screen.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "screens/frontend/frontend_accessors.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/request_hub.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/feedback_table.h"
#include "ui/input/listener_input.h"

namespace fd = frontend_data;

namespace {

// Answers -1 when there is no game root.
int32_t ScreenActiveUser() {
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

}  // namespace

// panelCloseMode splits into two flags: 1 sets closePanelOnChoice, 2 sets closePanelOnBack, 3 sets
// both and other values neither. The flags only bring the close forward to the moment a leave is
// requested, since the base leave steps close the panel later anyway.
FrontEndScreen::FrontEndScreen(ListStatePanel* panel, int32_t param, int32_t variant, int32_t panelCloseMode)
    : OnlineScreenBase(fd::kScreenFrameGroup),
      NamedParamBlock(fd::kScreenNavigationGroup, ScreenActiveUser()),
      ManagerJobPart(fd::kScreenJobGroup, 1),
      params(fd::kScreenParamsInUse, fd::kScreenFrameGroup),
      statusPanel(panel),
      screenParam(param),
      variantArg(variant),
      standardScreen(variant == 0 ? 1 : 0),
      closePanelOnBack(panelCloseMode == 2 || panelCloseMode == 3 ? 1 : 0),
      closePanelOnChoice(panelCloseMode == 1 || panelCloseMode == 3 ? 1 : 0) {
  screenMaterial.pivot[0] = fd::kScreenMaterialPivot[0];
  screenMaterial.pivot[1] = fd::kScreenMaterialPivot[1];
  screenMaterial.SetViewPosition(fd::kScreenMaterialPosition[0], fd::kScreenMaterialPosition[1],
                                 fd::kScreenMaterialPosition[2]);
  for (int32_t i = 0; i < 4; ++i) screenMaterial.colour[i] = fd::kScreenMaterialColour[i];
  // Only a nonzero variant can turn recordCheck on; a standard screen keeps 0, which makes
  // CheckScreenRecordState skip its record test.
  if (standardScreen == 0) {
    recordCheck = OnlineUserStateActive(gFrontEndCommandObject);
    if (GameRootPartWord(GameRootPart::kRecordFlag) != 0) recordCheck = 0;
  }
  displayObject = GetDisplaySlotObject(gDisplaySlotHub, fd::kFrontEndDisplaySlot);
}

// The display object came from the slot hub, so the pointer is dropped here and not deleted.
FrontEndScreen::~FrontEndScreen() {
  displayObject = nullptr;
  auxWord = 0;
}

void FrontEndScreen::ObjectFrameRun() {
  CheckSignInChange();
  DispatchObjectState(this);
  // Runs after the state handler, so a screen that leaves state 2 in this frame stops listening in
  // this frame too.
  SyncScreenListening();
  // Logs on a change only. The traced words start at -1, so the first run with a nonzero
  // screenKind logs as well.
  if (screenKind != 0 && (state != tracedState || stepCode != tracedCode)) {
    EngineLog().debug(LOGLINE_ONLINE_SCREEN_STATE({}, {}, {}), screenKind, state, stepCode);
    tracedState = state;
    tracedCode = stepCode;
  }
}

void FrontEndScreen::SyncScreenListening() {
  // Acts on the change against last frame's flag. Calling StartListening on every active frame
  // would turn input back on after the screen had switched it off itself.
  const bool active = IsObjectActive(this) != 0;
  if (active && listenedActive == 0) {
    StartListening();
  } else if (!active && listenedActive != 0) {
    StopListening();
  }
  listenedActive = active ? 1 : 0;
}

void FrontEndScreen::JobRun() {
  // In the base version a 0 comes back before any render state is saved, so this early return owes
  // no restore. After a 1, DrawScreenJob must follow, because it puts the states back.
  if (CheckScreenSettled() == 0) return;
  DrawScreen();
  DrawScreenJob();
}

void FrontEndScreen::ListenerFrame() {
  UpdateListenerInput(this);
  NamedParamBlockUpdate(this);
  if (attachedList == nullptr) return;
  const int32_t v = GetSelection();
  const int32_t w = ValidateSelection(v);
  // Called only when validation replaced the value. If the cursor reaches 3 and ValidateSelection
  // answers 4, the screen is told 4; if it answers 3, nothing is called.
  if (w != v) SelectionChanged(w);
}

// State 0 runs the step dispatch as state 2 does: the derived constructor
// leaves code 1 held in state 0, and only its handler opens the screen.
void FrontEndScreen::OnIdleState() { DispatchStepCode(this); }
void FrontEndScreen::OnOpeningState() { WatchFirstParam(); }
void FrontEndScreen::OnActiveState() { DispatchStepCode(this); }
void FrontEndScreen::OnClosingConfirmedState() { RunChoiceLeaveSteps(); }
void FrontEndScreen::OnClosingDismissedState() { RunBackLeaveSteps(); }
void FrontEndScreen::OnClosedState() { TickJobPart(); }

void FrontEndScreen::OpenPanel(int32_t textId) {
  if (statusPanel != nullptr) SetListStateArg(statusPanel, textId);
}

void FrontEndScreen::ClosePanel() {
  if (statusPanel != nullptr) CloseListStatePanel(statusPanel);
}

// Refuses while a code other than idle is held. With 20 held, a request for 11 returns 0 and
// changes nothing; with 10 held, or no code held, 11 is taken.
int32_t FrontEndScreen::RequestScreenCode(int32_t code) {
  if (stepHeld == 1 && stepCode != fd::kStepIdle) return 0;
  HoldCode(code);
  return 1;
}

// Unlike RequestScreenCode, this refuses whenever a code is held, even the idle one. Unheld, the
// profile notice gives way only to the failure notice or a higher code, while codes 10 to 14 and
// 17 to 36 give way to any code.
int32_t FrontEndScreen::PostScreenCode(int32_t code) {
  if (stepHeld == 1) return 0;
  const int32_t current = stepCode;
  if (current == fd::kStepProfileNotice) {
    if (code != fd::kStepFailureNotice && code <= fd::kStepProfileNotice) return 0;
  } else if ((current >= 10 && current <= 14) || (current >= 17 && current <= 36)) {
    // Called before HoldCode so that an override still finds the old step code; whatever code it
    // sets is then overwritten.
    LeaveStep();
  } else {
    return 0;
  }
  HoldCode(code);
  return 1;
}

// Makes no admission test: it replaces even a code that is held.
void FrontEndScreen::ForceIdleCode() { HoldCode(fd::kStepIdle); }

void FrontEndScreen::HoldForcedStep() { HoldCode(fd::kStepForced); }

// Sets the step word only. RunChoiceLeaveSteps acts on it in state 3, and this call does not
// change the state.
int32_t FrontEndScreen::SetChoiceLeaveStep(ChoiceLeaveStep step) {
  choiceLeaveStep = step;
  return 1;
}

int32_t FrontEndScreen::SetBackLeaveStep(BackLeaveStep step) {
  backLeaveStep = step;
  return 1;
}

int32_t FrontEndScreen::ScreenCanAcceptInput() {
  if (state == 3 || state == 4 || state == 5) return 0;
  if (IsServiceMessageShowing() == 0) return 1;
  // While a service message shows, input is refused only during a transition of the request hub;
  // with no hub it is accepted.
  const RequestHub* hub = gRequestHub;
  return hub != nullptr && IsStateObjectInTransition(hub) != 0 ? 0 : 1;
}

// Not a guard: the screen keeps the words from the settled check to its
// draw job, which puts them back.
void FrontEndScreen::SaveScreenRenderStates() {
  RenderInterface* ri = gRenderInterface;
  // A second save before the restore would record the zeros written below and lose the real
  // values, so the flag blocks it.
  if (renderStatesSaved != 0 || ri == nullptr) return;
  savedRenderStateB = DepthWrite(ri);
  savedRenderStateA = DepthEnable(ri);
  SetDepthWrite(ri, 0);
  SetDepthEnable(ri, 0);
  renderStatesSaved = 1;
}

void FrontEndScreen::RestoreScreenRenderStates() {
  RenderInterface* ri = gRenderInterface;
  if (renderStatesSaved != 1 || ri == nullptr) return;
  SetDepthWrite(ri, savedRenderStateB);
  SetDepthEnable(ri, savedRenderStateA);
  renderStatesSaved = 0;
}

// Leaves both axes at position 0 with a count of 1, so a screen that needs more positions has to
// set its count after this call.
void FrontEndScreen::ResetScreenCursors() {
  for (ListenerAxis* axis : {&axisA, &axisB}) {
    axis->cursor = 0;
    axis->count = 1;
    axis->wrap = 1;
    axis->enabled = 1;
  }
}

void FrontEndScreen::EnterScreenIdle() {
  modeWord = 0;
  SetObjectIdle(this);
}

void FrontEndScreen::EnterScreenOpening() {
  PrepareOpen();
  modeWord = 0;
  SetObjectOpening(this);
}

void FrontEndScreen::OpenIfIdle() {
  if (state != 0) return;
  // The opening ends on this parameter's finished flag, so the curve is restarted before state 1
  // is entered. EnterScreenOpening does not do it.
  RestartParamA();
  EnterScreenOpening();
}

void FrontEndScreen::LeaveScreenWithChoice() {
  // A repeated request must not put a running leave back to its first step. The word stays at
  // kFinish after the leave, so later calls do nothing until it is set to kNone again.
  if (choiceLeaveStep != ChoiceLeaveStep::kNone) return;
  choiceLeaveStep = ChoiceLeaveStep::kBegin;
  modeWord = 0;
  SetObjectClosingConfirmed(this);
  exitCode = screen_exit::kChoice;
  if (standardScreen != 0 && closePanelOnChoice != 0) ClosePanel();
}

void FrontEndScreen::LeaveScreenBack() {
  if (backLeaveStep != BackLeaveStep::kNone) return;
  backLeaveStep = BackLeaveStep::kBegin;
  modeWord = 0;
  SetObjectClosingDismissed(this);
  // Provisional: StartBackLeaveRecordPick may replace it with one of the record codes.
  exitCode = screen_exit::kBack;
  if (standardScreen != 0 && closePanelOnBack != 0) ClosePanel();
}

int32_t FrontEndScreen::IsScreenActive() { return IsObjectActive(this); }

void FrontEndScreen::RestartParamA() { FloatParamInitA(&params.elements[0]); }

void FrontEndScreen::RestartParamB() { FloatParamInitB(&params.elements[0]); }

void FrontEndScreen::WatchFirstParam() {
  // ResumeStep is called on every state 1 frame that finds the curve finished, so an override has
  // to move the screen on or bear repeated calls.
  if (params.elements[0].finished != 0) ResumeStep();
}

void FrontEndScreen::TickJobPart() {
  // The first closed frame with the job still enabled only switches drawing off; counting starts
  // on the next one. Otherwise a draw could still set frameCounter back to 0.
  if (ManagerJobPart::enabled.load() != 0) {
    ManagerJobPart::enabled.store(0);
  } else {
    ++frameCounter;
  }
}

void FrontEndScreen::RunChoiceLeaveSteps() {
  // One step runs per frame, so with the base handlers a leave takes at least five frames from
  // kBegin to the closed state.
  switch (choiceLeaveStep) {
    case ChoiceLeaveStep::kBegin:
      BeginChoiceLeave();
      break;
    case ChoiceLeaveStep::kAwaitReady:
      WaitReadyForChoiceLeave();
      break;
    case ChoiceLeaveStep::kStartLeaving:
      StartChoiceLeaving();
      break;
    case ChoiceLeaveStep::kAwaitAnimation:
      WaitChoiceLeaveAnimation();
      break;
    case ChoiceLeaveStep::kFinish:
      FinishChoiceLeave();
      break;
    default:
      break;
  }
}

void FrontEndScreen::RunBackLeaveSteps() {
  switch (backLeaveStep) {
    case BackLeaveStep::kBegin:
      BeginBackLeave();
      break;
    case BackLeaveStep::kAwaitReady:
      WaitReadyForBackLeave();
      break;
    case BackLeaveStep::kStartRecordPick:
      StartBackLeaveRecordPick();
      break;
    case BackLeaveStep::kAwaitRecordPick:
      WaitBackLeaveRecordPick();
      break;
    case BackLeaveStep::kStartLeaving:
      StartBackLeaving();
      break;
    case BackLeaveStep::kAwaitAnimation:
      WaitBackLeaveAnimation();
      break;
    case BackLeaveStep::kFinish:
      FinishBackLeave();
      break;
    default:
      break;
  }
}

void FrontEndScreen::BeginChoiceLeave() { choiceLeaveStep = ChoiceLeaveStep::kAwaitReady; }

void FrontEndScreen::WaitReadyForChoiceLeave() {
  // The base IsReadyToLeave answers 0, so a screen that keeps this wait has to override it to get
  // any further.
  if (IsReadyToLeave() != 0) choiceLeaveStep = ChoiceLeaveStep::kStartLeaving;
}

void FrontEndScreen::StartChoiceLeaving() {
  ClosePanel();
  // The override has to restart the first parameter's curve. The next step takes its finished flag
  // as the end of the leave animation, and a flag still set from the opening would end that wait
  // at once.
  StartLeaving();
  choiceLeaveStep = ChoiceLeaveStep::kAwaitAnimation;
}

void FrontEndScreen::WaitChoiceLeaveAnimation() {
  if (params.elements[0].finished != 0) choiceLeaveStep = ChoiceLeaveStep::kFinish;
}

void FrontEndScreen::FinishChoiceLeave() {
  modeWord = 0;
  SetObjectClosed(this);
}

void FrontEndScreen::BeginBackLeave() { backLeaveStep = BackLeaveStep::kAwaitReady; }

void FrontEndScreen::WaitReadyForBackLeave() {
  if (IsReadyToLeave() == 0) return;
  // Only a standard screen with an active online user makes the detour through the record pick;
  // others go straight to the leave animation.
  backLeaveStep = standardScreen == 1 && OnlineUserStateActive(gFrontEndCommandObject) != 0
                      ? BackLeaveStep::kStartRecordPick
                      : BackLeaveStep::kStartLeaving;
}

void FrontEndScreen::StartBackLeaveRecordPick() {
  // When the command does not start, the step word is unchanged and the start is tried again next
  // frame, with no panel opened yet.
  if (StartCommandKind53Pick(gFrontEndCommandObject) == 0) return;
  int32_t text = fd::kPanelTextRecord;
  int32_t code = screen_exit::kRecord;
  if (GameRootPartWord(GameRootPart::kOperationVariant) != 0) {
    text = fd::kPanelTextRecordSession;
    code = screen_exit::kRecordSession;
  }
  OpenPanel(text);
  // Exit codes 5 and 6 are kept, as they name a particular kind of back leave. The usual 1 becomes
  // 4, or 3 when the operation variant is set.
  if (exitCode != screen_exit::kBackClosingPanel && exitCode != screen_exit::kBackPlain) exitCode = code;
  backLeaveStep = BackLeaveStep::kAwaitRecordPick;
}

// A failed record command would hold the screen here for ever: it leaves
// as if the command had ended.
void FrontEndScreen::WaitBackLeaveRecordPick() {
  const FrontEndCommandObject* object = gFrontEndCommandObject;
  // Having no command object counts as a failure, so the wait ends.
  const int32_t pending = object != nullptr ? object->pending : frontend_pending::kFailed;
  if (pending != frontend_pending::kIdle && pending != frontend_pending::kFailed) return;
  ClosePanel();
  backLeaveStep = BackLeaveStep::kStartLeaving;
}

void FrontEndScreen::StartBackLeaving() {
  ClosePanel();
  StartLeaving();
  backLeaveStep = BackLeaveStep::kAwaitAnimation;
}

void FrontEndScreen::WaitBackLeaveAnimation() {
  if (params.elements[0].finished != 0) backLeaveStep = BackLeaveStep::kFinish;
}

// Goes through the virtual choice version, so an override of FinishChoiceLeave also applies to the
// back leave.
void FrontEndScreen::FinishBackLeave() { FinishChoiceLeave(); }

// Takes the position after the move and looks for a selectable item in the direction of that move.
// One direction counts, the lowest bit first: with moved at 0xA only 0x2 is used. Without a move
// the value is returned unchecked, and feedback is given only when the list answers a different
// item.
int32_t FrontEndScreen::ValidateSelection(int32_t value) {
  const SelectableItemList* list = attachedList;
  if (list == nullptr) return value;
  int32_t answer = value;
  uint32_t bit = 0;
  // Up and left go back through the list, down and right forward.
  if ((moved & 0x1) != 0) {
    bit = 0x1;
    answer = list->PrevSelectableItem(value);
  } else if ((moved & 0x2) != 0) {
    bit = 0x2;
    answer = list->NextSelectableItem(value);
  } else if ((moved & 0x4) != 0) {
    bit = 0x4;
    answer = list->PrevSelectableItem(value);
  } else if ((moved & 0x8) != 0) {
    bit = 0x8;
    answer = list->NextSelectableItem(value);
  } else {
    return value;
  }
  if (answer != value) EmitPadButtonFeedback(this, bit, 0);
  return answer;
}

void FrontEndScreen::DrawScreenJob() {
  // An override of CheckScreenSettled may let drawing start earlier; the panel still waits for the
  // end of the curve.
  if (IsParamAtEnd(&params.elements[0]) != 0 && statusPanel != nullptr) DrawListStatePanel(statusPanel);
  if (standardScreen == 1) RestoreScreenRenderStates();
}

int32_t FrontEndScreen::CheckScreenSettled() {
  if (GetThreadRenderWordB(gRenderer.load()) != 0) return 0;
  if (stepCode <= fd::kStepForced) return 0;
  if (IsParamAtEnd(&params.elements[0]) == 0) return 0;
  // Comes after all the tests because JobRun skips DrawScreenJob on a 0, and depth writing and
  // testing would then stay off.
  if (standardScreen == 1) SaveScreenRenderStates();
  // Each drawn frame restarts the count, so IsScreenDone measures frames since the last draw.
  frameCounter = 0;
  return 1;
}

void FrontEndScreen::CheckScreenRecordState() {
  // The failure notice comes first and does not depend on recordCheck, so standard screens reach
  // it too if they call this.
  if (GameRootPartWord(GameRootPart::kFailureNoticeFlag) != 0) {
    NoticeFollowUp();
    return;
  }
  if (recordCheck == 0 || GameRootPartWord(GameRootPart::kNoticeShownFlag) != 0) return;
  if (FrontEndNoticeCheckB(gFrontEndCommandObject) != 0 || FrontEndNoticeCheckA(gFrontEndCommandObject) != 0)
    ReturnToProfileNoticeStep();
}

// The number is the button's index in kScreenButtonFeedbackMasks, so this list and that table must
// keep the same order.
#define SCREEN_BUTTON_FEEDBACK(action, k) \
  void FrontEndScreen::action() { EmitPadButtonFeedback(this, fd::kScreenButtonFeedbackMasks[k], 0); }
SCREEN_BUTTON_FEEDBACK(OnTopFacePressed, 0)
SCREEN_BUTTON_FEEDBACK(OnLeftFacePressed, 1)
SCREEN_BUTTON_FEEDBACK(OnLeftShoulderPressed, 2)
SCREEN_BUTTON_FEEDBACK(OnLeftTriggerPressed, 3)
SCREEN_BUTTON_FEEDBACK(OnLeftStickPressed, 4)
SCREEN_BUTTON_FEEDBACK(OnRightShoulderPressed, 5)
SCREEN_BUTTON_FEEDBACK(OnRightTriggerPressed, 6)
SCREEN_BUTTON_FEEDBACK(OnRightStickPressed, 7)
SCREEN_BUTTON_FEEDBACK(OnStartPressed, 8)
SCREEN_BUTTON_FEEDBACK(OnBackPressed, 9)
SCREEN_BUTTON_FEEDBACK(OnConfirmPressed, 10)
SCREEN_BUTTON_FEEDBACK(OnCancelPressed, 11)
#undef SCREEN_BUTTON_FEEDBACK

int32_t GetStepCode(const FrontEndScreen* screen) { return screen != nullptr ? screen->stepCode : 0; }

// group picks an entry of nodeTable and node one of its children. A null pointer or an index out
// of range leaves the display untouched.
void SetNodeAttributes(Object2D* display, int32_t group, int32_t node, const int32_t values[3]) {
  if (display == nullptr || group < 0 || node < 0 || display->nodeTable == nullptr ||
      group >= display->nodeCount)
    return;
  const Scene2DNode& nodes = display->nodeTable[group];
  if (nodes.children == nullptr || node >= nodes.childCount) return;
  Scene2DElement& element = nodes.children[node];
  for (int32_t i = 0; i < 3; ++i) element.tint[i] = float(values[i]) * fd::kDisplayScale;
}

int32_t FrontEndScreen::ScreenDone() const { return IsScreenDone(this); }

int32_t IsScreenDone(const FrontEndScreen* screen) {
  if (screen == nullptr || IsObjectClosed(screen) == 0) return 0;
  if (screen->params.elements[0].finished == 0) return 0;
  const int32_t code = screen->stepCode;
  // Code 7 passes although it is below idle; 6, 8 and 9 do not.
  if (code != 7 && code < fd::kStepIdle) return 0;
  // The comparison is strict, so the count has to go past the limit, not just reach it.
  return screen->frameCounter > fd::kScreenSettledFrames ? 1 : 0;
}
