// The 'HMCl' task's three state objects (the state machine, the caption
// target set and the mode panel) on their shared base: the state-change
// protocol (current and settled state ids, the request argument), the
// show/hide phases over up to ten fade parameters, and the state machine's
// row of texts with its fades and drawing.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_state_table.h"

class HmclStateBase : public ManagerFramePart, public ManagerJobPart {
 public:
  // ConstructHmclStateBase: paramCount of the ten fade parameters in use.
  HmclStateBase(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t paramCount = 0);
  // DestroyHmclStateBase.
  ~HmclStateBase() override;

  // Operation 2 (state id): the first change and changes during a transition.
  virtual void EnterState(int32_t stateId);
  // Operation 4 (flag): 1 when the change returns to the settled state or is
  // the first, 0 otherwise; also the new argument of SetHmclRequestArgument.
  virtual void ChangeNotice(int32_t flag);
  // Operation 5 (duration): before an opening, and after a closing ended.
  virtual void BeginOpening(float duration);
  // Operation 6: before a closing.
  virtual void BeginClosing();
  // Operation 7: transition bookkeeping (the task's visits forward it).
  virtual void VisitTransition();
  // Operation 9 (byte): the apply run's call before the state's texts.
  virtual void PrepareRow(uint8_t value);
  // Operation 11: show (non-zero) or hide (0).
  virtual void Activity(int32_t show);
  // Operation 12: the availability test.
  virtual uint32_t Available();
  // Operation 13: the test show/hide and the bookkeeping consult.
  virtual uint32_t TransitionTest();
  // Operation 14: the current state id.
  virtual int32_t CurrentStateId();

  virtual void SetKeyStep(int32_t step) { keyStep = step; }
  virtual int32_t GetKeyStep() const { return keyStep; }
  virtual int32_t GetRequestPending() const { return requestPending; }
  virtual uint32_t HasRequest() const { return (requestPending != 0 || requestArgument != 0) ? 1 : 0; }
  virtual void ResetHmclScale();
  virtual void SetHmclRequestArgument(int32_t argument);

  FloatParam params[hmcl_data::kStateParamCapacity];
  int32_t paramCount;
  int32_t settledState = 0;
  int32_t currentState = 0;
  int32_t keyCount = 0;
  enum : int32_t { kPhaseNone = 0, kPhaseOpening = 1, kPhaseClosing = 2 };
  int32_t phase = kPhaseNone;
  int32_t keyStep = 0;
  int32_t requestArgument = 0;
  int32_t requestPending = 0;
  float scaleX;
  float scaleY;
  int32_t shown = 0;     // the last show flag
  uint32_t visits = 0;   // operation 7 calls
  uint32_t notices = 0;  // operation 4 calls
  int32_t lastNotice = -1;
  uint32_t entries = 0;  // operation 2 calls
};

// 1 when none of the first count parameters still moves.
uint32_t AreFloatParamsArmed(const FloatParam* params, int32_t count);
// The base's transition bookkeeping: an opening ends when every parameter is
// done; an ended closing without a pending request enters the state again
// and opens (operations 2 and 5); the phase stays 2 until re-armed.
void CheckHmclTransitionDone(HmclStateBase* object);

// The state-change protocol: equal ids only (settled, current, first change).
void ChangeTaskState(HmclStateBase* object, int32_t newState);
// ChangeTaskState, then settled := current.
void ChangeTaskStateAndSettle(HmclStateBase* object, int32_t newState);

class HmclStateMachine final : public HmclStateBase {
 public:
  HmclStateMachine(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~HmclStateMachine() override;
  // ApplyHmclState: bookkeeping, settle, then the state's record.
  void FrameRun() override;
  // DrawHmclStateMachine.
  void JobRun() override;
  // UpdateHmclStateMachineTransition.
  void VisitTransition() override;
  // Empties the row (lines, positions, line count, width) so that each
  // apply run shows the state's texts once.
  void PrepareRow(uint8_t value) override;
  // ShowHmclStateMachine.
  void Activity(int32_t show) override;
  uint32_t Available() override;
  // A new request argument waits (the row re-opens for it).
  uint32_t TransitionTest() override;

  char lines[hmcl_data::kMachineLines][hmcl_data::kMachineLineBytes] = {};
  FloatParam fader;
  int32_t secondaryPhase = 0;
  float lineX[hmcl_data::kMachineLines] = {};
  int32_t lineGap = hmcl_data::kResetLineGap;
  float rowWidth = hmcl_data::kFadeLow;
  int32_t centredRow = 1;
  int32_t textBoxIndex = 0;
  float lineScaleX[hmcl_data::kMachineLines] = {};
  float lineScaleY[hmcl_data::kMachineLines] = {};
  uint32_t availableWord = 1;
  uint32_t rowByte = 0;  // the last record's byte 24
};

// On a settled machine: the argument stored, the request and both phases cleared.
void ArmHmclStateChange(HmclStateMachine* machine, int32_t argument);
// 1 when either phase is 1, else 2 when either is 2, else 0.
int32_t GetHmclTransitionKind(const HmclStateMachine* machine);
void ApplyHmclState(HmclStateMachine* machine);
void UpdateHmclStateMachineTransition(HmclStateMachine* machine);
void ShowHmclStateMachine(HmclStateMachine* machine, int32_t show);
// Starts the fader toward shown (open non-zero) or hidden; a reversal runs
// back from where the fade is, as long as it had run.
void StartHmclSecondaryTransition(HmclStateMachine* machine, int32_t open);
void ResetHmclStateMachine(HmclStateMachine* machine);
void ScaleHmclStateMachineText(HmclStateMachine* machine);
// Appends text to line (0..4) and lays the row out again; 0 for a null text
// or a line outside the row.
int32_t AddHmclLineText(HmclStateMachine* machine, const char* text, int32_t line);
// The text's width in text box 0 (GetHmclTextBox) at the machine's scale
// (0 without the box).
int32_t MeasureHmclText(HmclStateMachine* machine, const char* text, int32_t mode);
// The job run: with the paired handler host ready and the text box there,
// the row's backdrop entry (365) drawn at its full factor, then each line
// through the text box at its position and alpha; the render states and
// the box's spacing saved, blanked and restored around it.
void DrawHmclStateMachine(HmclStateMachine* machine);

// The task's mode panel: the lines of a mode state (a main and a short text
// each, a too-wide line split over two entries), shown and hidden with a
// panel fade, staggered line keys and a slide.
class HmclModePanel final : public HmclStateBase {
 public:
  HmclModePanel(HandlerGroup frameGroup, HandlerGroup jobGroup);
  // DestroyHmclModePanel.
  ~HmclModePanel() override;
  // UpdateHmclModePanel.
  void FrameRun() override;
  // After a closing ended: the lines open again (the routine of the layout).
  void BeginOpening(float duration) override;
  // Empties the line entries (not the width) so that each apply run builds
  // the state's lines once.
  void PrepareRow(uint8_t value) override;
  // ShowHmclModePanel; `shown` keeps the flag last asked for.
  void Activity(int32_t show) override;
  uint32_t Available() override;
  // AddHmclModeLine (operation 3).
  virtual void AddLine(int32_t mainTextId, int32_t shortTextId);

  // The panel's layouts (`panelPhase`): 0 plays the 2D object's open and
  // close animations, 1 slides the panel in by its width, 2 over the move
  // range. A transition start on a panel without the 2D object takes the
  // width slide, so every opening after it slides in.
  enum : int32_t { kLayoutAnimated = 0, kLayoutSlideByWidth = 1, kLayoutSlideByRange = 2 };
  FloatParam moveParam;
  int32_t panelPhase = kLayoutAnimated;
  int32_t twoRows = 0;
  FloatParam fadeParam;
  int32_t panelTransition = 0;
  int32_t resetWord = 0;
  int32_t lineHeight = 0;
  char mainTexts[hmcl_data::kModeLines][hmcl_data::kModeMainBytes] = {};
  char shortTexts[hmcl_data::kModeLines][hmcl_data::kModeShortBytes] = {};
  int32_t wrapMarks[hmcl_data::kModeLines] = {};
  void* panelObject = nullptr;
  int32_t maxWidth = hmcl_data::kModeMinWidth;
  int32_t panelWords[4] = {};  // the third is what GetHmclModePanelWord reads
  float moveFrom = 0.0f;
  float moveTo = 0.0f;
  int32_t pairWord[2] = {};
  float pairValue[2] = {hmcl_data::kModePairValue, hmcl_data::kModePairValue};
  int32_t pairTable[2][8] = {};
  int32_t openAnimId[2] = {-1, -1};
  int32_t closeAnimId[2] = {-1, -1};
  int32_t pairIdC[2] = {-1, -1};
  uint32_t availableWord = 1;
  int32_t busyWordA = 0;
  int32_t busyWordB = 0;
  uint8_t rowByte = 0;  // the last record's byte 35
};

struct HmclTargetEntry {
  explicit HmclTargetEntry() : param(0) {}
  FloatParam param;
  enum : int32_t {
    kHidden = 0,
    kShowAsked = 1,
    kHideAsked = 2,
    kShown = 3,
    kFadingIn = 4,
    kFadingOut = 5,
  };
  int32_t state = kHidden;
  float duration = 0.0f;
  int32_t recordId = 0;
};

// The task's caption: a backdrop (entry 0) and a text (entry 1) that fade
// in and out; a new text waits while the old one fades out; a text wider
// than its record scrolls. Both are layout records of display slot 0's 2D
// object (its element records by record id): the caption writes their
// text, alpha and position there, measures the text through the object's
// text layout and draws the object's caption entry.
class HmclTargetSet final : public HmclStateBase {
 public:
  HmclTargetSet(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~HmclTargetSet() override;
  // The per-frame update: fades ended, the pending text, the scroll.
  void FrameRun() override;
  // The records' alphas, then the caption entry drawn between the saved
  // and restored render states; nothing while the paired handler host is
  // not ready or the root has no text resource.
  void JobRun() override;
  uint32_t Available() override { return availableWord; }

  HmclTargetEntry entries[2];
  char currentText[hmcl_data::kTargetTextBytes] = {};
  char pendingText[hmcl_data::kTargetTextBytes] = {};
  int32_t scrollState = 0;  // 0 none, 1 holding, 2 moving
  float scrollTime;
  float textWidth;
  uint32_t availableWord = 1;
  int32_t targetTextId = 0;  // the last id asked for (-1 for a text)
  uint32_t resets = 0;       // ResetTargetSet calls
};

void SetTargetTextById(HmclTargetSet* set, int32_t textId, int32_t immediate);
// A text of the buffer's size or more is cut at a whole character.
void SetTargetText(HmclTargetSet* set, const char* text, int32_t immediate);
void HideTargetText(HmclTargetSet* set, int32_t immediate);
void ResetTargetSet(HmclTargetSet* set);

void ResetHmclModePanel(HmclModePanel* panel);
void UpdateHmclModePanel(HmclModePanel* panel);
// -1 measures the height of its text in text box 0 (kept without the box).
void SetHmclModeLineHeight(HmclModePanel* panel, int32_t value);
void AddHmclModeLine(HmclModePanel* panel, int32_t mainTextId, int32_t shortTextId);
// dest emptied, then at most maxChars whole characters of src in capacity bytes.
void CopyTextLimited(const void* owner, char* dest, int32_t capacity, const char* src, int32_t maxChars);
void ShowHmclModePanel(HmclModePanel* panel, int32_t show);
// The panel's fade toward shown or hidden; a panel without its 2D object
// takes the width slide from here on (`panelPhase` 1).
void StartHmclModePanelTransition(HmclModePanel* panel, int32_t open);
void StartHmclOpeningKeys(HmclModePanel* panel, float duration);
void StartHmclClosingKeys(HmclModePanel* panel, float duration);
void SlideHmclPanelInByWidth(HmclModePanel* panel, float duration);
void SlideHmclPanelOutByWidth(HmclModePanel* panel, float duration);
// A zero range (moveTo - moveFrom) or duration slides nothing.
void SlideHmclPanelInByRange(HmclModePanel* panel, float duration);
void SlideHmclPanelOutByRange(HmclModePanel* panel, float duration);
void RunHmclModePhaseA(HmclModePanel* panel, float duration);
void RunHmclModePhaseB(HmclModePanel* panel, float duration);
void UpdateTargetEntries(HmclTargetSet* set);

// The state and mode tables (screens/manager/states/hmcl_state_table.h) are
// created with the first state machine and the mode panel.
