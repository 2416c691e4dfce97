/*
 * Runs the states of two text displays, a row of lines and a mode panel, and fades or slides them
 * as states change. A request writes currentState; the next frame run visits the transition,
 * copies the state to settledState and rebuilds the texts from that state's table record. Params
 * carry the fade of each line, while a separate fader carries the whole display in and out. The
 * two displays share text box 0 for measuring, so its spacing words are saved and put back around
 * each measurement. Reset and PrepareRow must come before lines are added, since adding builds on
 * the widths and counts left so far.
 */
#include "screens/manager/states/hmcl_state_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/views/view_object.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_menu_parts.h"
#include "screens/manager/states/hmcl_text.h"
#include "screens/manager/states/state_class_frame.h"
#include "screens/services/paired_handler_host.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"
#include "ui/text/text_drawer.h"

namespace hd = hmcl_data;

namespace {

// The constructor makes the table the global; without room the machine
// runs without its table.
void CreateStateTable() {
  // The table is reached through a global, so one that already exists is kept and not loaded
  // again.
  if (gHmclStateTable != nullptr) return;
  if (HmclStateTable* table = CreateHmclStateTable()) LoadHmclMachineResource(table, hd::kStateTableName);
}

void CreateModeTable() {
  if (gHmclModeTable != nullptr) return;
  HmclModeTable* table =
      ConstructHmclModeTable(AllocHeapBlock(uint32_t(sizeof(HmclModeTable)), kAllocObject));
  if (table != nullptr) LoadHmclMachineResource(table, hd::kModeTableName);
}

// A float truncated toward zero, saturating; NaN gives the smallest value.
int32_t SaturatingInt(float v) {
  if (std::isnan(v) || v <= float(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  // The largest int32_t has no exact float and rounds up to 2147483648, so the test has to be >=
  // to keep that value out of the cast, where it would not fit. In range, -3.7 becomes -3.
  if (v >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(v);
}

// A text box's two words that a measurement or a row draw saves, blanks
// and restores: the letter spacing (the first) and the fixed advance (the
// second), so that a text measures and draws at its font's own widths.
int32_t& FirstSavedWord(TextDrawer* box) { return box->letterSpacing; }
int32_t& SecondSavedWord(TextDrawer* box) { return box->fixedAdvance; }

// The text box's scale (x, y and the third value).
void ScaleTextBox(TextDrawer* box, float x, float y, float z) { SetViewScaleXyz(box, x, y, z); }

}  // namespace

// The count is clamped once here because later loops index params up to paramCount with no check
// of their own. A negative count becomes 0, which makes AreFloatParamsArmed report 1 at once.
HmclStateBase::HmclStateBase(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t paramCount)
    : ManagerFramePart(frameGroup),
      ManagerJobPart(jobGroup),
      params{FloatParam(frameGroup), FloatParam(frameGroup), FloatParam(frameGroup), FloatParam(frameGroup),
             FloatParam(frameGroup), FloatParam(frameGroup), FloatParam(frameGroup), FloatParam(frameGroup),
             FloatParam(frameGroup), FloatParam(frameGroup)},
      paramCount(paramCount < 0                         ? 0
                 : paramCount > hd::kStateParamCapacity ? hd::kStateParamCapacity
                                                        : paramCount),
      scaleX(hd::kBaseTextScale),
      scaleY(hd::kBaseTextScale) {}

HmclStateBase::~HmclStateBase() {
  keyCount = 0;
  scaleX = hd::kBaseTextScale;
  scaleY = hd::kBaseTextScale;
}

void HmclStateBase::EnterState(int32_t) { ++entries; }

// The flag is only recorded here. ChangeTaskState passes 1 for a state taken at once or returned
// to, and 0 for one that replaces a settled state.
void HmclStateBase::ChangeNotice(int32_t flag) {
  ++notices;
  lastNotice = flag;
}

void HmclStateBase::BeginOpening(float) {}

void HmclStateBase::BeginClosing() {}

void HmclStateBase::VisitTransition() {
  ++visits;
  CheckHmclTransitionDone(this);
}

void HmclStateBase::PrepareRow(uint8_t) {}

void HmclStateBase::Activity(int32_t show) { shown = show != 0 ? 1 : 0; }

uint32_t HmclStateBase::Available() { return 0; }

uint32_t HmclStateBase::TransitionTest() { return 0; }

int32_t HmclStateBase::CurrentStateId() { return currentState; }

void HmclStateBase::ResetHmclScale() {
  keyCount = 0;
  scaleX = hd::kBaseTextScale;
  scaleY = hd::kBaseTextScale;
}

// Repeating the current argument is no new request: the pending word stays as it is and no notice
// goes out.
void HmclStateBase::SetHmclRequestArgument(int32_t argument) {
  if (requestArgument == argument) return;
  requestArgument = argument;
  requestPending = 1;
  ChangeNotice(argument);
}

// Despite the name, 1 means that nothing is still running: a param holds the answer at 0 only
// while it is active and unfinished. Params never started, a null array and a count of 0 all give
// 1.
uint32_t AreFloatParamsArmed(const FloatParam* params, int32_t count) {
  if (params == nullptr) return 1;
  for (int32_t i = 0; i < count; ++i) {
    if (params[i].active != 0 && params[i].finished == 0) return 0;
  }
  return 1;
}

void CheckHmclTransitionDone(HmclStateBase* object) {
  if (object == nullptr || AreFloatParamsArmed(object->params, object->paramCount) == 0) return;
  if (object->phase == HmclStateBase::kPhaseOpening) object->phase = HmclStateBase::kPhaseNone;
  // A finished closing leads straight into the opening of the current state, unless a request is
  // pending; then the phase stays at closing until the request has been dealt with.
  if (object->phase == HmclStateBase::kPhaseClosing && object->requestPending == 0) {
    object->EnterState(object->currentState);
    object->BeginOpening(hd::kFadeDuration);
  }
}

void ChangeTaskState(HmclStateBase* object, int32_t newState) {
  if (object == nullptr) return;
  // Asking for the settled state cancels a change under way. With 3 settled and 5 requested, a
  // call with 3 puts currentState back and gives notice 1; a call with 3 while 3 is current gives
  // none.
  if (object->settledState == newState) {
    if (object->currentState != newState) object->ChangeNotice(1);
    object->currentState = newState;
  } else if (object->currentState == newState) {
    return;
  } else if (object->settledState == 0) {
    // With state 0 settled there is nothing to close first, so the new state is entered at once.
    // settledState stays 0 here and follows in the next frame run.
    object->currentState = newState;
    object->EnterState(newState);
    object->ChangeNotice(1);
  } else {
    // EnterState runs before currentState is written, so during the call the object still reports
    // the old state. With no phase in progress only the notice goes out: from a settled 3, a
    // request for 5 sets currentState to 5 and sends notice 0.
    if (object->phase != HmclStateBase::kPhaseNone) object->EnterState(newState);
    object->currentState = newState;
    object->ChangeNotice(0);
  }
}

// Skips the wait for the next frame run. With both words equal, a later request for the same state
// gives no notice.
void ChangeTaskStateAndSettle(HmclStateBase* object, int32_t newState) {
  if (object == nullptr) return;
  ChangeTaskState(object, newState);
  object->settledState = object->currentState;
}

HmclStateMachine::HmclStateMachine(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : HmclStateBase(frameGroup, jobGroup, hd::kMachineParamCount), fader(0) {
  // The reset fills in the scales and clears the lines before anything can add to them.
  ResetHmclStateMachine(this);
  ArmHmclStateChange(this, 1);
  CreateStateTable();
}

HmclStateMachine::~HmclStateMachine() {
  ResetHmclStateMachine(this);
  DestroyHmclStateTable(gHmclStateTable, 1);
}

void HmclStateMachine::FrameRun() { ApplyHmclState(this); }

void HmclStateMachine::JobRun() { DrawHmclStateMachine(this); }

void HmclStateMachine::VisitTransition() {
  ++visits;
  UpdateHmclStateMachineTransition(this);
}

// Clears everything AddHmclLineText builds on: the texts, their positions, the count and the width
// so far. The text scale stays, since only a reset sets it.
void HmclStateMachine::PrepareRow(uint8_t value) {
  rowByte = value;
  std::memset(lines, 0, sizeof lines);
  std::memset(lineX, 0, sizeof lineX);
  keyCount = 0;
  rowWidth = hd::kFadeLow;
}

void HmclStateMachine::Activity(int32_t show) {
  shown = show != 0 ? 1 : 0;
  ShowHmclStateMachine(this, show);
}

uint32_t HmclStateMachine::Available() { return availableWord; }

uint32_t HmclStateMachine::TransitionTest() { return uint32_t(GetRequestPending()); }

void ArmHmclStateChange(HmclStateMachine* machine, int32_t argument) {
  // Arming is refused while a change is under way, because clearing the phases then would cut off
  // its fade.
  if (machine == nullptr || machine->settledState != machine->currentState) return;
  machine->requestArgument = argument;
  machine->requestPending = 0;
  machine->phase = HmclStateBase::kPhaseNone;
  machine->secondaryPhase = 0;
}

int32_t GetHmclTransitionKind(const HmclStateMachine* machine) {
  if (machine == nullptr) return 0;
  // Opening is tested first, so a display whose fader opens while its lines still close counts as
  // opening.
  if (machine->secondaryPhase == 1 || machine->phase == HmclStateBase::kPhaseOpening) return 1;
  if (machine->secondaryPhase == 2 || machine->phase == HmclStateBase::kPhaseClosing) return 2;
  return 0;
}

void ApplyHmclState(HmclStateMachine* machine) {
  if (machine == nullptr) return;
  // The state is read before the visit and written to both words after it, so a change of
  // currentState made during the visit does not last. The visit also has to precede the write,
  // because it compares settledState with currentState to see whether a change is still open.
  const int32_t s = machine->currentState;
  machine->VisitTransition();
  machine->settledState = s;
  machine->currentState = s;
  // States 0 and 1 take no text from the table. The return comes before PrepareRow, so the lines
  // of the state before stay in place and can still be drawn while they fade out.
  if (s == 0 || s == 1 || gHmclStateTable == nullptr) return;
  HmclStateRecord record{};
  if (FindHmclStateRecord(gHmclStateTable, s, &record) == 0) return;
  // The byte is signed, so lines can be moved closer together: 0xFE is a gap of -2.
  machine->lineGap = int32_t(int8_t(record.bytes[23]));
  machine->PrepareRow(record.bytes[24]);
  for (int32_t line = 0; line < hd::kMachineLines; ++line) {
    for (int32_t k = 0; k < 2; ++k) {
      const uint8_t* at = record.bytes + (line * 2 + k) * 2;
      const uint16_t id = uint16_t(at[0] << 8 | at[1]);  // big-endian once loaded
      if (id != hd::kNoTextId) AddHmclLineText(machine, LookupText(id), line);
    }
  }
}

void UpdateHmclStateMachineTransition(HmclStateMachine* machine) {
  if (machine == nullptr) return;
  CheckHmclTransitionDone(machine);
  // A fader that was never started counts as done, so the params alone can hold back the steps
  // below.
  const bool faderDone = machine->fader.active == 0 || machine->fader.finished != 0;
  if (!faderDone || AreFloatParamsArmed(machine->params, machine->paramCount) == 0) return;
  const bool settled = machine->settledState == machine->currentState;
  // The fade-in is over. A pending request is closed with argument 1, but only once the states
  // agree; until then the phase stays at 1 and the test is made again on the next visit.
  if (machine->secondaryPhase == 1) {
    if (machine->requestPending == 0) {
      machine->secondaryPhase = 0;
    } else if (settled) {
      machine->requestPending = 0;
      machine->requestArgument = 1;
      machine->phase = HmclStateBase::kPhaseNone;
      machine->secondaryPhase = 0;
    }
  } else if (machine->secondaryPhase == 2) {
    // The fade-out is over. A pending request ends here with argument 0; without one, a settled
    // state other than 0 means there is something new to show, and the fade-in starts.
    if (machine->TransitionTest() != 0) {
      if (settled) {
        machine->requestArgument = 0;
        machine->requestPending = 0;
        machine->phase = HmclStateBase::kPhaseNone;
        machine->secondaryPhase = 0;
      }
    } else if (machine->settledState != 0) {
      StartHmclSecondaryTransition(machine, 1);
    } else {
      machine->secondaryPhase = 0;
    }
  }
}

void ShowHmclStateMachine(HmclStateMachine* machine, int32_t show) {
  if (machine == nullptr || machine->Available() == 0) return;
  if (show != 0) {
    machine->BeginOpening(hd::kFadeDuration);
  } else {
    machine->BeginClosing();
  }
  // The tests come after BeginOpening or BeginClosing, so they see whatever request those calls
  // left behind.
  const uint32_t t1 = machine->TransitionTest();
  const uint32_t t2 = machine->TransitionTest();
  const uint32_t t3 = machine->TransitionTest();
  const int32_t settled = machine->settledState;
  const int32_t current = machine->currentState;
  if (show != 0) {
    // With a request pending, any settled state other than 0 fades in. Without one, the fade-in
    // needs a state on its way from nothing, such as settled 0 and current 5. Hiding mirrors this:
    // settled 5 and current 0 fade out.
    if ((t3 != 0 && settled != 0) || (t1 == 0 && settled == 0 && t2 == 0 && current != 0)) {
      StartHmclSecondaryTransition(machine, 1);
    }
  } else if ((t3 != 0 && settled != 0) || (t1 == 0 && settled != 0 && t2 == 0 && current == 0)) {
    StartHmclSecondaryTransition(machine, 0);
  }
}

// Slots 0 and 1 of the block hold the start value, slot 2 the end value and slot 3 the duration. A
// start in the direction already running begins again from the full start value; only a change of
// direction picks up the fader's present value.
void StartHmclSecondaryTransition(HmclStateMachine* machine, int32_t open) {
  if (machine == nullptr) return;
  const int32_t old = machine->secondaryPhase;
  float block[6];
  if (open != 0) {
    const float t[6] = {hd::kFadeLow,      hd::kFadeLow, hd::kFadeHigh,
                        hd::kFadeDuration, hd::kFadeLow, hd::kFadeLow};
    std::memcpy(block, t, sizeof block);
    machine->secondaryPhase = 1;
  } else {
    const float t[6] = {hd::kFadeHigh,     hd::kFadeHigh, hd::kFadeLow,
                        hd::kFadeDuration, hd::kFadeLow,  hd::kFadeLow};
    std::memcpy(block, t, sizeof block);
    machine->secondaryPhase = 2;
  }
  if ((open != 0 && old == 2) || (open == 0 && old == 1)) {
    const float current = machine->fader.Current();
    block[0] = current;
    block[1] = current;
    // The reversal takes as long as the interrupted fade had run.
    const int32_t d = SaturatingInt(machine->fader.duration);
    const int32_t e = SaturatingInt(machine->fader.elapsed);
    // What the old fade had left is taken off the full duration. Taking 10 as the full duration, a
    // fade turned round after 4 has 6 left and goes back in 4; turned round again after 1 of those
    // 4, it has 3 left and needs 7. The difference is taken in 64 bits because both values may be
    // saturated.
    block[3] = hd::kFadeDuration - float(int64_t(d) - int64_t(e));
  }
  FloatParamInitFrom(&machine->fader, block);
}

void ResetHmclStateMachine(HmclStateMachine* machine) {
  if (machine == nullptr) return;
  machine->keyCount = 0;
  // The base scale has to be set before ScaleHmclStateMachineText, which multiplies whatever it
  // finds.
  machine->scaleX = hd::kBaseTextScale;
  machine->scaleY = hd::kBaseTextScale;
  ScaleHmclStateMachineText(machine);
  std::memset(machine->lineX, 0, sizeof machine->lineX);
  machine->lineGap = hd::kResetLineGap;
  machine->rowWidth = hd::kFadeLow;
  std::memset(machine->lines, 0, sizeof machine->lines);
  machine->textBoxIndex = 0;
}

// Multiplies the scale in place, so a second call without a reset in between scales the text
// twice.
void ScaleHmclStateMachineText(HmclStateMachine* machine) {
  if (machine == nullptr) return;
  machine->scaleX *= hd::kTextScaleFactor;
  machine->scaleY *= hd::kTextScaleFactor;
  for (int32_t i = 0; i < hd::kMachineLines; ++i) {
    machine->lineScaleX[i] = machine->scaleX;
    machine->lineScaleY[i] = machine->scaleY;
  }
}

int32_t MeasureHmclText(HmclStateMachine* machine, const char* text, int32_t mode) {
  TextDrawer* box = GetHmclTextBox(0);
  if (machine == nullptr || box == nullptr) return 0;
  const int32_t savedFirst = FirstSavedWord(box);
  // Mode 1 also leaves out the letter spacing; other modes measure with the spacing the box has.
  // Both words are put back after the width is read, but the box keeps the scale set here.
  if (mode == 1) FirstSavedWord(box) = 0;
  SetUpTextObject(box, text);
  const int32_t savedSecond = SecondSavedWord(box);
  SecondSavedWord(box) = 0;
  ScaleTextBox(box, machine->scaleX, machine->scaleY, hd::kRowScaleZ);
  const int32_t w = TextObjectWidth(box);
  if (mode == 1) FirstSavedWord(box) = savedFirst;
  SecondSavedWord(box) = savedSecond;
  return w;
}

int32_t AddHmclLineText(HmclStateMachine* machine, const char* text, int32_t i) {
  if (machine == nullptr || text == nullptr || i < 0 || i >= hd::kMachineLines) return 0;
  // Has to be read before the copy at the end fills the line. Only a new line adds the gap and
  // raises keyCount; a second text for the same line just widens it.
  const bool newLine = machine->lines[i][0] == 0;
  machine->lineScaleX[i] = machine->scaleX;
  machine->lineScaleY[i] = machine->scaleY;
  float w = float(MeasureHmclText(machine, text, 1));
  machine->textBoxIndex = 0;
  if (newLine && machine->keyCount > 0) w += float(machine->lineGap);
  const float t = machine->rowWidth;
  const float t2 = t + w;
  // A centred row moves as a whole each time it grows: a is a line's offset from the old left edge
  // and b the new left edge. Taking a shift of 0.5, a centre of 320 and a gap of 10, a first text
  // 100 wide starts at 270. Adding one 60 wide makes the row 170, so the first moves to 235 and
  // the new one starts at 345, which is 235 + 100 + 10.
  if (machine->centredRow == 1) {
    // The count includes the new line itself, which is placed here only if i is no greater than
    // keyCount, so lines are to be added in order.
    const int32_t n = newLine ? machine->keyCount + 1 : machine->keyCount;
    for (int32_t k = 0; k < n && k < hd::kMachineLines; ++k) {
      float e = machine->lineX[k];
      if (k == i && newLine) {
        e = machine->keyCount <= 0
                ? hd::kRowCentre
                : float(SaturatingInt(std::fma(t, hd::kRowShift, float(machine->lineGap))) + hd::kRowCentre);
      }
      const float a = std::fma(t, hd::kRowShift, e - hd::kRowCentre);
      const float b = std::fma(-t2, hd::kRowShift, hd::kRowCentre);
      machine->lineX[k] = a + b;
    }
  } else if (i == 0) {
    machine->lineX[0] = hd::kRowLeft;
  } else {
    // A row that is not centred grows to the right: each line starts one gap after the end of the
    // line before it, so that line's text must be complete by now.
    const float start = machine->lineX[i - 1] + float(machine->lineGap);
    machine->lineX[i] = start + float(MeasureHmclText(machine, machine->lines[i - 1], 1));
  }
  if (newLine) ++machine->keyCount;
  machine->rowWidth = t2;
  char* line = machine->lines[i];
  const int32_t used = int32_t(std::strlen(line));
  // A text that does not fit is cut at the room left in the line; a full line takes nothing more,
  // and the call still returns 1.
  const int32_t room = hd::kMachineLineMaxChars - used;
  if (room > 0) CopyHmclText(machine, line + used, uint32_t(hd::kMachineLineBytes - used), text, 0, room);
  return 1;
}

void DrawHmclStateMachine(HmclStateMachine* machine) {
  if (machine == nullptr || machine->Available() == 0) return;
  // State 0 alone does not stop the drawing: while the fader is still in a phase, the last lines
  // are drawn on.
  if (machine->settledState == 0 && machine->secondaryPhase == 0) return;
  if (IsPairedHostReady() == 0) return;
  TextDrawer* box = GetHmclTextBox(machine->textBoxIndex);
  if (box == nullptr) return;
  // Every early return lies above this point, so the box's spacing is put back on each path that
  // changes it.
  const int32_t savedWord = FirstSavedWord(box);
  FirstSavedWord(box) = 0;
  {
    ScopedDepthOff depthOff;
    Object2D* backdrop = gDisplaySlotHub != nullptr ? GetDisplaySlotObject(gDisplaySlotHub, 0) : nullptr;
    if (backdrop != nullptr) {
      SetDrawEntryOpacity(backdrop, hd::kRowBackdropElement, hd::kRowScaleZ);
      Draw2DObject(backdrop, hd::kRowBackdropElement, 1, 0);
      for (int32_t k = 0; k < machine->keyCount && k < hd::kMachineLines; ++k) {
        // Lines are opaque unless a phase is running, and then each one takes the value of its own
        // param. Lines beyond paramCount stay at 255.
        int32_t alpha = 255;
        if (machine->phase != HmclStateBase::kPhaseNone && k < machine->paramCount)
          alpha = SaturatingInt(machine->params[k].Current());
        box->colour[0] = box->colour[1] = box->colour[2] = 255;
        box->colour[3] = alpha;
        SetUpTextObject(box, machine->lines[k]);
        SecondSavedWord(box) = 0;
        ScaleTextBox(box, machine->lineScaleX[k], machine->lineScaleY[k], hd::kRowScaleZ);
        if (machine->centredRow == 1) {
          // The height is measured after the text and scale are set, because it depends on both.
          const float h = float(TextObjectHeight(box));
          SetTextPositionXYZ(box, machine->lineX[k], hd::kRowBaseLine - h * hd::kRowShift, hd::kRowDepth);
        } else {
          SetTextPositionXYZ(box, machine->lineX[k], hd::kRowBaseLine, hd::kRowDepth);
        }
        // The scene the row belongs to is the draw's context.
        box->Draw(backdrop, 0, -1);
      }
    }
  }
  FirstSavedWord(box) = savedWord;
}

HmclModePanel::HmclModePanel(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : HmclStateBase(frameGroup, jobGroup, hd::kModePanelParamCount), moveParam(frameGroup), fadeParam(0) {
  ResetHmclModePanel(this);
  requestArgument = 0;
  requestPending = 0;
  phase = kPhaseNone;
  CreateModeTable();
}

HmclModePanel::~HmclModePanel() { DestroyHmclModeTable(gHmclModeTable, 1); }

void HmclModePanel::FrameRun() { UpdateHmclModePanel(this); }

void HmclModePanel::BeginOpening(float duration) {
  // panelPhase holds the layout and not a step in time. The two sliding layouts start the line
  // keys themselves before they move the panel; the others have only the keys to start.
  if (panelPhase == kLayoutSlideByWidth || panelPhase == kLayoutSlideByRange) {
    RunHmclModePhaseA(this, duration);
  } else {
    StartHmclOpeningKeys(this, duration);
  }
}

// maxWidth is not cleared here, so it holds the widest entry since the last ResetHmclModePanel.
void HmclModePanel::PrepareRow(uint8_t value) {
  rowByte = value;
  keyCount = 0;
  std::memset(mainTexts, 0, sizeof mainTexts);
  std::memset(shortTexts, 0, sizeof shortTexts);
  std::memset(wrapMarks, 0, sizeof wrapMarks);
}

void HmclModePanel::Activity(int32_t show) {
  shown = show != 0 ? 1 : 0;
  ShowHmclModePanel(this, show);
}

uint32_t HmclModePanel::Available() { return availableWord; }

void HmclModePanel::AddLine(int32_t mainTextId, int32_t shortTextId) {
  AddHmclModeLine(this, mainTextId, shortTextId);
}

void ResetHmclModePanel(HmclModePanel* panel) {
  if (panel == nullptr) return;
  panel->keyCount = 0;
  panel->scaleX = hd::kBaseTextScale;
  panel->scaleY = hd::kBaseTextScale;
  panel->resetWord = 0;
  panel->maxWidth = hd::kModeMinWidth;
  std::memset(panel->mainTexts, 0, sizeof panel->mainTexts);
  std::memset(panel->shortTexts, 0, sizeof panel->shortTexts);
  std::memset(panel->wrapMarks, 0, sizeof panel->wrapMarks);
  panel->panelWords[0] = 0;
}

void UpdateHmclModePanel(HmclModePanel* panel) {
  if (panel == nullptr) return;
  // As in ApplyHmclState, the visit has to see the old settledState, and the state read before it
  // is the one kept.
  const int32_t s = panel->currentState;
  panel->VisitTransition();
  panel->settledState = s;
  panel->currentState = s;
  if (s == 0 || s == 1 || gHmclModeTable == nullptr) return;
  HmclModeRecord record{};
  if (FindHmclModeRecord(gHmclModeTable, s, &record) == 0) return;
  SetHmclModeLineHeight(panel, int32_t(int8_t(record.bytes[34])));
  panel->PrepareRow(record.bytes[35]);
  for (int32_t k = 0; k < hd::kModeLines; ++k) {
    // Each entry takes four bytes, the short text's id first: entry 2 reads it from bytes 8 and 9
    // and the main id from 10 and 11. An entry lacking either id is skipped and leaves no empty
    // line.
    const uint8_t* at = record.bytes + 4 * k;  // big-endian once loaded
    const uint16_t shortId = uint16_t(at[0] << 8 | at[1]);
    const uint16_t mainId = uint16_t(at[2] << 8 | at[3]);
    if (mainId != hd::kNoTextId && shortId != hd::kNoTextId) panel->AddLine(mainId, shortId);
  }
  // Decided after all entries are in, because a split entry counts as two lines.
  panel->twoRows = panel->keyCount > hd::kModeTwoRowLines ? 1 : 0;
}

void SetHmclModeLineHeight(HmclModePanel* panel, int32_t value) {
  if (panel == nullptr) return;
  // This one value asks for a measurement of a sample text instead of being a height itself. If
  // there is no text box, the old height stays.
  if (value != hd::kModeMeasureHeight) {
    panel->lineHeight = value;
    return;
  }
  TextDrawer* box = GetHmclTextBox(0);
  if (box == nullptr) return;
  SetUpTextObject(box, LookupText(hd::kModeHeightTextId));
  panel->lineHeight = TextObjectHeight(box);
}

void CopyTextLimited(const void* owner, char* dest, int32_t capacity, const char* src, int32_t maxChars) {
  if (dest == nullptr || capacity <= 0) return;
  // Emptied before the source is checked, so a missing text leaves an empty string and not the
  // previous one.
  dest[0] = 0;
  if (src == nullptr) return;
  CopyHmclText(owner, dest, uint32_t(capacity), src, 0, maxChars);
}

namespace {

// Without a box the width is 0, so the entry is neither split nor able to raise maxWidth.
int32_t MeasureModeText(HmclModePanel* panel, TextDrawer* box, const char* text) {
  if (box == nullptr) return 0;
  const int32_t savedFirst = FirstSavedWord(box);
  const int32_t savedSecond = SecondSavedWord(box);
  FirstSavedWord(box) = 0;
  SecondSavedWord(box) = 0;
  SetUpTextObject(box, text);
  ScaleTextBox(box, panel->scaleX, panel->scaleY, hd::kModeMeasureScaleZ);
  const int32_t w = TextObjectWidth(box);
  FirstSavedWord(box) = savedFirst;
  SecondSavedWord(box) = savedSecond;
  return w;
}

}  // namespace

void AddHmclModeLine(HmclModePanel* panel, int32_t mainTextId, int32_t shortTextId) {
  if (panel == nullptr) return;
  const int32_t n = panel->keyCount;
  if (n < 0 || n >= hd::kModeLines) return;
  CopyTextLimited(panel, panel->mainTexts[n], hd::kModeMainBytes, LookupText(mainTextId), hd::kModeMainChars);
  CopyTextLimited(panel, panel->shortTexts[n], hd::kModeShortBytes, LookupText(shortTextId),
                  hd::kModeShortChars);
  TextDrawer* box = GetHmclTextBox(0);
  const int32_t shortWidth = MeasureModeText(panel, box, panel->shortTexts[n]);
  const int32_t mainWidth = MeasureModeText(panel, box, panel->mainTexts[n]);
  int32_t w = shortWidth + mainWidth;
  // The last entry has no room for a continuation: no split there.
  if (w > hd::kModeSplitWidth && n + 1 < hd::kModeLines) {
    panel->wrapMarks[n] = 1;
    panel->wrapMarks[n + 1] = 2;
    panel->keyCount = n + 1;
    CopyTextLimited(panel, panel->mainTexts[n + 1], hd::kModeMainBytes, panel->mainTexts[n],
                    hd::kModeSplitMainChars);
    CopyTextLimited(panel, panel->shortTexts[n + 1], hd::kModeShortBytes, panel->shortTexts[n],
                    hd::kModeShortChars);
    w -= hd::kModeSplitWidth;
  }
  if (panel->maxWidth < w) panel->maxWidth = w;
  ++panel->keyCount;
}

void ShowHmclModePanel(HmclModePanel* panel, int32_t show) {
  if (panel == nullptr) return;
  // A panel that is not available gets the show flag as its state and starts no fade.
  if (panel->Available() == 0) {
    panel->EnterState(show);
    return;
  }
  if (show != 0) {
    // BeginOpening has to come first. StartHmclModePanelTransition sets phase, and StartKeys takes
    // a phase in progress for an interrupted fade, so the other order would start the keys from
    // their present value.
    panel->BeginOpening(hd::kFadeDuration);
    StartHmclModePanelTransition(panel, 1);
    return;
  }
  panel->BeginClosing();
  if (panel->settledState == 0 || panel->currentState == 0 || panel->TransitionTest() != 0) {
    StartHmclModePanelTransition(panel, 0);
  }
}

namespace {

// duration - (d - e): a reversal takes as long as the interrupted fade had run.
float ReversedDuration(const FloatParam& param, float duration) {
  // The same sum as in StartHmclSecondaryTransition: with 10 asked for and 6 of the old run left,
  // the result is 4.
  const int32_t d = SaturatingInt(param.duration);
  const int32_t e = SaturatingInt(param.elapsed);
  return duration - float(int64_t(d) - int64_t(e));
}

}  // namespace

void StartHmclModePanelTransition(HmclModePanel* panel, int32_t open) {
  if (panel == nullptr) return;
  const int32_t old = panel->panelTransition;
  // The value for a shown panel depends on the layout; an opening ends at it and a closing starts
  // from it.
  const float shownValue =
      panel->panelPhase == HmclModePanel::kLayoutAnimated ? hd::kModeShownA : hd::kModeShownB;
  float block[6] = {hd::kFadeLow, hd::kFadeLow, shownValue, hd::kFadeDuration, hd::kFadeLow, hd::kFadeLow};
  if (open == 0) {
    block[0] = block[1] = shownValue;
    block[2] = hd::kFadeLow;
  }
  panel->panelTransition = open != 0 ? 1 : 2;
  panel->phase = panel->panelTransition;
  // Without the 2D object there is no animation to play: the panel slides.
  if (panel->panelPhase == HmclModePanel::kLayoutAnimated && panel->panelObject == nullptr)
    panel->panelPhase = HmclModePanel::kLayoutSlideByWidth;
  if ((open != 0 && old == 2) || (open == 0 && old == 1)) {
    block[0] = block[1] = panel->fadeParam.Current();
    block[3] = ReversedDuration(panel->fadeParam, hd::kFadeDuration);
  }
  FloatParamInitFrom(&panel->fadeParam, block);
}

namespace {

void StartKeys(HmclModePanel* panel, float duration, bool opening) {
  const float from = opening ? hd::kFadeLow : hd::kFadeHigh;
  const float to = opening ? hd::kFadeHigh : hd::kFadeLow;
  float t[6] = {from, from, to, duration, hd::kFadeLow, hd::kFadeLow};
  if (panel->phase != HmclStateBase::kPhaseNone && panel->paramCount > 0) {
    // Read before the loop below puts every param to rest. The first key stands for all of them,
    // so the lines of an interrupted fade go on together from its value.
    t[0] = t[1] = panel->params[0].Current();
    t[3] = ReversedDuration(panel->params[0], duration);
  }
  panel->phase = opening ? HmclStateBase::kPhaseOpening : HmclStateBase::kPhaseClosing;
  const float rest[6] = {hd::kFadeLow, hd::kFadeLow, hd::kFadeLow, hd::kFadeLow, hd::kFadeLow, hd::kFadeLow};
  // All params are put to rest first, so those beyond the present lines keep nothing from a state
  // that had more.
  for (int32_t i = 0; i < panel->paramCount; ++i) FloatParamInitFrom(&panel->params[i], rest);
  for (int32_t i = 0; i < panel->keyCount && i < panel->paramCount; ++i) {
    float keyed[6];
    std::memcpy(keyed, t, sizeof keyed);
    // Slot 4 grows with the line when opening: a keyStep of 3 adds 0, 3 and 6 for the first three
    // lines. When closing it is the same for all.
    if (opening) keyed[4] = hd::kFadeLow + float(i) * float(panel->keyStep);
    FloatParamInitFrom(&panel->params[i], keyed);
  }
}

// A duration word of low counts as the duration itself.
float KeyRatio(const FloatParam& param, float duration) {
  const float d = duration == hd::kFadeLow ? param.duration : duration;
  return d == 0.0f ? 0.0f : param.duration / d;
}

}  // namespace

void StartHmclOpeningKeys(HmclModePanel* panel, float duration) {
  if (panel != nullptr) StartKeys(panel, duration, true);
}

void StartHmclClosingKeys(HmclModePanel* panel, float duration) {
  if (panel != nullptr) StartKeys(panel, duration, false);
}

void SlideHmclPanelInByWidth(HmclModePanel* panel, float duration) {
  if (panel == nullptr) return;
  // The keys have to be started first, because the ratio and the block below are read from
  // params[0].
  StartHmclOpeningKeys(panel, duration);
  const float x1 = std::max(float(hd::kModeRightEdge - panel->maxWidth), hd::kModeMinRest);
  const float r = KeyRatio(panel->params[0], duration);
  float block[6];
  CopyFloatParamBlock(&panel->params[0], block);
  block[2] = x1;
  // A full run starts off screen and a shortened one nearer to the resting place. With x1 at 200,
  // the off-screen position at 640 and a ratio of 0.4, the slide starts at 376. The other slots
  // come from the key, so panel and lines share their timing.
  block[0] = x1 + (hd::kModeOffScreen - x1) * r;
  FloatParamInitFrom(&panel->moveParam, block);
}

void SlideHmclPanelOutByWidth(HmclModePanel* panel, float duration) {
  if (panel == nullptr) return;
  StartHmclClosingKeys(panel, duration);
  // From kModeWideFrom on, the resting place is a fixed position and no longer follows the width.
  const float x2 = panel->maxWidth >= hd::kModeWideFrom ? float(hd::kModeWideRest)
                                                        : float(hd::kModeRightEdge - panel->maxWidth);
  for (int32_t i = 0; i < panel->keyCount && i < panel->paramCount; ++i) {
    const float ri = KeyRatio(panel->params[i], duration);
    float block[6];
    CopyFloatParamBlock(&panel->params[i], block);
    block[2] = hd::kModeOffScreen;
    block[0] = x2 + (float(hd::kModeOutWeigh) - x2) * (hd::kFadeHigh - ri);
    // Each pass starts moveParam anew, so the last line's block is the one that stays. With no
    // lines the panel does not move.
    FloatParamInitFrom(&panel->moveParam, block);
  }
}

void SlideHmclPanelInByRange(HmclModePanel* panel, float duration) {
  if (panel == nullptr) return;
  StartHmclOpeningKeys(panel, duration);
  const float d = panel->moveTo - panel->moveFrom;
  if (d == 0.0f || duration == 0.0f) return;  // nothing to slide over
  // What the last slide had still to cover is taken off the range. With a range of 100 and a slide
  // to 100 stopped at 40, 40 is left, and a duration of 10 shrinks to 4. After a finished slide
  // the whole range is left.
  const float left = d - (panel->moveParam.target - panel->moveParam.current);
  const float block[6] = {left, hd::kFadeLow, hd::kFadeLow, duration * left / d, hd::kFadeLow, hd::kFadeLow};
  FloatParamInitFrom(&panel->moveParam, block);
}

void SlideHmclPanelOutByRange(HmclModePanel* panel, float duration) {
  if (panel == nullptr) return;
  StartHmclClosingKeys(panel, duration);
  const float d = panel->moveTo - panel->moveFrom;
  // The line keys are already running at this point, so only the slide is skipped; the test also
  // guards the division by d.
  if (d == 0.0f || duration == 0.0f) return;  // nothing to slide over
  // The value already reached shortens both distance and time: a range of 100, a value of 25 and a
  // duration of 8 give a distance of 75 in 6.
  const float left = d - panel->moveParam.current;
  const float block[6] = {hd::kFadeLow, hd::kFadeLow, left, duration * left / d, hd::kFadeLow, hd::kFadeLow};
  FloatParamInitFrom(&panel->moveParam, block);
}

// At most one branch runs, since neither slide changes panelPhase. In the remaining layouts
// nothing starts, not even the line keys.
void RunHmclModePhaseA(HmclModePanel* panel, float duration) {
  if (panel == nullptr) return;
  if (panel->panelPhase == HmclModePanel::kLayoutSlideByWidth) SlideHmclPanelInByWidth(panel, duration);
  if (panel->panelPhase == HmclModePanel::kLayoutSlideByRange) SlideHmclPanelInByRange(panel, duration);
}

// The closing counterpart of RunHmclModePhaseA, with the same choice by layout; each slide starts
// the closing keys before it moves the panel.
void RunHmclModePhaseB(HmclModePanel* panel, float duration) {
  if (panel == nullptr) return;
  if (panel->panelPhase == HmclModePanel::kLayoutSlideByWidth) SlideHmclPanelOutByWidth(panel, duration);
  if (panel->panelPhase == HmclModePanel::kLayoutSlideByRange) SlideHmclPanelOutByRange(panel, duration);
}
