/*
 * Runs the screen on which two fighters each pick an option for their recovery. The constructor
 * reads the numbers to show from each fighter's counters and sets up the countdown and the
 * automatic drivers. Each update puts the layer back to a fixed state, steps the countdown, shows
 * both rows and then handles each fighter as choosing or as chosen, so a later step overrides what
 * an earlier one showed. The two `confirmed` words carry the picks to the finishing step, which
 * starts the fade that the separate draw part reads.
 */
#include "screens/ingame_screens/choice/fighter_choice_screen.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/text/record_locator.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_control.h"
#include "match/condition/task_chp.h"
#include "match/fighter/facade_cues.h"
#include "match/pad/task_gpad.h"
#include "match/task_tags.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "screens/ingame_screens/choice/auto_choice_driver.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace sd = screens_data;
using result_screens::Element;

namespace {

// Element operations that skip a negative index (no element).
void ChoiceShow(Object2D* layer, int32_t n) { result_screens::Show(layer, n); }
void ChoiceHide(Object2D* layer, int32_t n) { result_screens::Hide(layer, n); }
// Writes the three colour levels and leaves the alpha in `tint[3]` alone, so ChoiceAlpha and the
// colour calls do not disturb each other.
void ChoiceRgb(Object2D* layer, int32_t n, float r, float g, float b) {
  if (Scene2DElement* e = Element(layer, n)) {
    e->tint[0] = r;
    e->tint[1] = g;
    e->tint[2] = b;
  }
}
void ChoiceGrey(Object2D* layer, int32_t n, float v) { ChoiceRgb(layer, n, v, v, v); }
void ChoiceAlpha(Object2D* layer, int32_t n, float a) {
  if (Scene2DElement* e = Element(layer, n)) e->tint[3] = a;
}
// The same three levels as the colour of grade 2, so a change to one has to be weighed against the
// other.
void ChoiceHighlight(Object2D* layer, int32_t n) {
  ChoiceRgb(layer, n, sd::kChoiceLevelA, sd::kChoiceLevelC, sd::kChoiceLevelB);
}
// ShowFighterRow passes only grades 1 to 3, so the default case is the colour of grade 3.
void ChoiceGradeColour(Object2D* layer, int32_t n, int32_t grade) {
  switch (grade) {
    case 1:
      ChoiceRgb(layer, n, sd::kChoiceLevelA, sd::kChoiceLevelA, sd::kChoiceLevelB);
      break;
    case 2:
      ChoiceRgb(layer, n, sd::kChoiceLevelA, sd::kChoiceLevelC, sd::kChoiceLevelB);
      break;
    default:
      ChoiceRgb(layer, n, sd::kChoiceLevelC, sd::kChoiceLevelB, sd::kChoiceLevelB);
      break;
  }
}
void FormatChoiceNumber(char* out, int32_t value) {
  std::snprintf(out, sd::kNumberTextBytes, sd::kNumberFormat, value);
}

// The text of a record id; empty without a locator.
const char* ResolveText(uint32_t id) {
  const char* text = gRecordLocator != nullptr ? gRecordLocator->TextById(id) : nullptr;
  return text != nullptr ? text : "";
}

// The status message's text id of a code; 0 when the table lacks it.
uint32_t StatusTextId(int32_t code) {
  const SlotDataTables* data = gSlotDataTables;
  const SlotDataTable<ChoiceCodeTextRow>* table = data != nullptr ? data->choiceCodeTexts : nullptr;
  if (table == nullptr || table->rows == nullptr || code < 0 || code >= table->count) return 0;
  return table->rows[code].textId;
}

// The first two tokens of the text parted by the separator's characters
// (empty runs of separators are passed over as a tokenizer does), each cut
// to the line's room.
void SplitStatusText(std::string_view text, char* first, char* second) {
  // The separator is used as a set of characters here. With N for one of them, "NNabNcdNef" gives
  // "ab" and "cd", and "ef" is dropped; a text with a single token leaves the second line empty.
  const std::string_view delimiters = sd::kStatusSeparator;
  char* out[2] = {first, second};
  size_t at = 0;
  for (char* line : out) {
    line[0] = '\0';
    at = text.find_first_not_of(delimiters, at);
    if (at == std::string_view::npos) {
      at = text.size();
      continue;
    }
    size_t end = text.find_first_of(delimiters, at);
    if (end == std::string_view::npos) end = text.size();
    // The cut limits only what is copied, leaving a byte for the terminator. `at` still moves to
    // the end of the whole token, so the rest of an overlong first token does not turn up on the
    // second line.
    const size_t n = std::min(end - at, sd::kStatusLineBytes - 1);
    std::memcpy(line, text.data() + at, n);
    line[n] = '\0';
    at = end;
  }
}

// The text goes over as a pointer. The callers pass buffers inside the screen object, which is the
// range the destructor has the layer forget; a local buffer would not be covered by that.
void SetText(Object2D* layer, int32_t n, const char* text) { result_screens::SetValue(layer, n, text); }

// Called from the constructor and not from the updates, so the message is that of the status code
// at the time the screen was made. A code outside the accepted range leaves the message hidden.
void ShowStatus(FighterChoiceScreen* s, int32_t f, const int32_t* row, int32_t code) {
  Object2D* layer = s->layer;
  ChoiceHide(layer, row[sd::kColStatusHidden]);
  if (code < sd::kStatusCodeFirst || code > sd::kStatusCodeLast) return;
  ChoiceShow(layer, row[sd::kColStatusHidden]);
  ChoiceShow(layer, row[sd::kColStatusShown]);
  for (int32_t c : {sd::kColStatusOffA, sd::kColStatusOffB, sd::kColStatusOneLine, sd::kColStatusLineA,
                    sd::kColStatusLineB})
    ChoiceHide(layer, row[c]);
  const uint32_t id = StatusTextId(code);
  const std::string_view text = ResolveText(id);
  // This looks for the separator as a whole string, whereas SplitStatusText parts the text at any
  // one of its characters. A text without it goes to the one-line element by its record id, not by
  // the resolved text.
  if (text.find(sd::kStatusSeparator) == std::string_view::npos) {
    if (Element(layer, row[sd::kColStatusOneLine]) != nullptr)
      FillRecordSlot(layer, row[sd::kColStatusOneLine], int32_t(id));
    ChoiceShow(layer, row[sd::kColStatusOneLine]);
    return;
  }
  SplitStatusText(text, s->lineA[f], s->lineB[f]);
  SetText(layer, row[sd::kColStatusLineA], s->lineA[f]);
  SetText(layer, row[sd::kColStatusLineB], s->lineB[f]);
  ChoiceShow(layer, row[sd::kColStatusLineA]);
  ChoiceShow(layer, row[sd::kColStatusLineB]);
}

// A shown number one step nearer its target, never past it; the sum is
// taken in 64 bits, so a number near the integer limit reaches its target
// instead of wrapping.
int32_t CountUp(int32_t shown, int32_t target) {
  // A number already above its target stays where it is; nothing counts down.
  if (shown >= target) return shown;
  const int64_t sum = int64_t(shown) + sd::kChoiceCountStep;
  return sum > target ? target : int32_t(sum);
}

uint32_t DisplayRateWord() { return gDisplayTiming.frameRate; }

// The pick as it reaches the next round: the condition the fighter starts
// it with.
void LogChoice(int32_t f, int32_t option, const char* how, const TaskCHP* counters) {
  // The callers apply the choice first, so the condition logged already includes what the option
  // gave.
  EngineLog().debug(LOGLINE_FIGHTER_TAKES_OPTION({}) "{} ({}), condition {}{}", f, option, how,
                    counters != nullptr
                        ? fmt::format("{:.1f} of {:.1f}", counters->totalCurrent, counters->totalMaximum)
                        : std::string("none"),
                    ScriptFrameNote());
}

}  // namespace

// Null comes back for a missing actor, a missing task list, no task with the tag, or a tagged task
// of another type. The callers treat null as grade 0 and value 0, so such a fighter can still go
// through the screen.
TaskCHP* ChoiceCountersOf(Actor* actor) {
  if (actor == nullptr || actor->auxTaskList == nullptr) return nullptr;
  return dynamic_cast<TaskCHP*>(FindTaskByTag(actor->auxTaskList, kTagCHP));
}
// The words run against the order of the options: option 2 is locked by `gradeWordB` and option 3
// by `gradeWordA`.
int32_t OptionTwoLock(const Actor* actor) { return actor != nullptr ? actor->gradeWordB : 0; }
int32_t OptionThreeLock(const Actor* actor) { return actor != nullptr ? actor->gradeWordA : 0; }

int32_t CountersValueA(const TaskCHP* counters) {
  return counters != nullptr ? ChpRecoveredCeiling(counters) : 0;
}
int32_t CountersValueB(const TaskCHP* counters) { return counters != nullptr ? ChpSumValueA(counters) : 0; }
int32_t CountersValueBScaled(const TaskCHP* counters) {
  return counters != nullptr ? ChpScaledValueA(counters) : 0;
}
int32_t CountersValueC(const TaskCHP* counters) { return counters != nullptr ? ChpSumValueB(counters) : 0; }
// The counters change here, on the frame of the pick. The numbers on the screen do not read them
// again: they move toward targets stored at construction.
void ApplyFighterChoice(TaskCHP* counters, int32_t option) {
  if (counters != nullptr) ChpRecover(counters, uint32_t(option));
}

FighterChoiceScreen::FighterChoiceScreen(int32_t heapIndex)
    : ChoiceDrawPart(HandlerGroup(sd::kChoiceDrawGroup), 1),
      ChoiceUpdatePart(HandlerGroup(sd::kChoiceUpdateGroup), 1),
      heapIndex(heapIndex) {
  // The layer is borrowed from the display slot hub and outlives this screen, which is why its
  // display state is reset here and its texts are forgotten on destruction.
  layer = GetDisplaySlotObject(gDisplaySlotHub, sd::kChoiceLayerSlot);
  layerSecond = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sd::kChoiceLayerSlot] : nullptr;
  if (result_screens::LayoutPresent(layer)) Reset2DObjectDisplay(layer);
  FloatParamInitFrom(&fade.elements[0], sd::kScreenFadeIn);
  pulse[0] = pulse[1] = sd::kChoiceLevelA;
  // The countdown is kept in frames: 31 seconds at a rate of 60 are 1860. StepChoiceCountdown
  // divides by the same rate word to get seconds back.
  countdown = int32_t(uint32_t(sd::kChoiceSeconds) * DisplayRateWord());
  const float rate = gDisplayTiming.rateConstantA;
  // The pulse step is an amount per frame, divided by the rate constant so that the rise keeps its
  // length in time: twice the constant gives half the step. Both cursors start at the same level
  // with the same step.
  const float denominator = rate * sd::kChoicePulseSeconds;
  const float quotient = sd::kChoicePulseScale / denominator;
  pulseStep[0] = pulseStep[1] = sd::kChoicePulseRise * quotient;
  uint32_t differs[2] = {};
  for (int32_t f = 0; f < 2; ++f) {
    Actor* actor = GetActorTableEntry(f);
    FighterChoiceBlock& block = fighter[f];
    const int32_t* row = sd::kChoiceElementTable[f];
    if (actor == nullptr) {
      // An absent fighter counts as chosen.
      block.confirmed = 1;
      continue;
    }
    TaskCHP* counters = ChoiceCountersOf(actor);
    if (ActorControlQuery(actor) != 0) {
      // A driver that could not be made is tolerated. With nothing pressing for the fighter, the
      // time running out makes the pick.
      driver[f] = NewHeapObject<AutoChoiceDriver>(actor);
      if (driver[f] != nullptr) {
        SetupAutoChoice(driver[f]);
        EngineLog().debug(LOGLINE_FIGHTER_CHOOSES_AUTOMATICALLY({}) ", aiming at option {}{}", f,
                          driver[f]->target, ScriptFrameNote());
      }
    }
    block.nameDiffers = result_screens::NamesDiffer(f);
    differs[f] = block.nameDiffers;
    // The shown number starts at the current total with its fraction dropped, 87.9 becoming 87,
    // and the target is stored beside it. Both are taken before a choice can change the counters.
    block.valueA = counters != nullptr ? TruncateSaturating(counters->totalCurrent) : 0;
    block.valueATarget = CountersValueA(counters);
    block.valueAShown = block.valueA;
    block.valueB = CountersValueB(counters);
    block.valueBTarget = CountersValueBScaled(counters);
    block.valueBShown = block.valueB;
    // The third number has no target and is not counted up, so it keeps this value for as long as
    // the screen lives.
    block.valueC = CountersValueC(counters);
    block.valueCShown = block.valueC;
    ShowStatus(this, f, row, actor->statusCodeWord);
  }
  // Runs after the loop because it needs the flags of both fighters; an absent one keeps its 0.
  result_screens::CopyNameTexts(&names, differs);
}

FighterChoiceScreen::~FighterChoiceScreen() { DestroyFighterChoiceScreen(this); }

void DestroyFighterChoiceScreen(FighterChoiceScreen* s) {
  // The drivers go first, so that none runs after its screen.
  for (AutoChoiceDriver*& d : s->driver) {
    if (d != nullptr) DeleteAutoChoiceDriver(d, 1);
    // Cleared so that a second call, directly or through the destructor, finds no driver left to
    // delete.
    d = nullptr;
  }
  // The layer stays with the hub: it must not keep this screen's texts.
  result_screens::ForgetTexts(s->layer, s, sizeof *s);
}

// Builds the screen in memory the caller has allocated. Null memory is passed through as null,
// because placement new must not run on it.
FighterChoiceScreen* ConstructFighterChoiceScreen(void* memory, int32_t heapIndex) {
  return memory != nullptr ? new (memory) FighterChoiceScreen(heapIndex) : nullptr;
}

FighterChoiceScreen* DeleteFighterChoiceScreen(FighterChoiceScreen* screen, uint32_t flags) {
  return DeleteHeapObject(screen, flags);
}

void FighterChoiceScreen::RunDraw() { DrawFighterChoiceScreen(this); }
void FighterChoiceScreen::RunUpdate() { UpdateFighterChoiceScreen(this); }

void DrawFighterChoiceScreen(FighterChoiceScreen* s) {
  result_screens::DrawLayerNodeAtFade(s->layer, &s->fade.elements[0], sd::kChoiceDrawRecord);
}

// The later steps mostly show elements and seldom hide them, so what was shown in the last frame
// has to be taken away here. An element shown only in some frames belongs in a hidden list, or it
// stays on after its reason has gone.
void ResetChoiceDisplay(FighterChoiceScreen* s) {
  Object2D* layer = s->layer;
  static constexpr int32_t kHiddenFirst[] = {10, 11, 12, 13, 14, 15, 16, 37, 38, 39, 63,
                                             64, 65, 23, 22, 20, 21, 45, 46, 47, 48, 49};
  // Elements 45 to 49 here, like 71 to 75 for the second group, are in the hidden list as well:
  // hiding does not touch the tint, so the level a pulse left there is put back separately.
  static constexpr int32_t kNormalFirst[] = {45, 46, 47, 48, 49, 34, 35, 36, 50, 51, 52, 53, 54};
  static constexpr int32_t kHiddenSecond[] = {28, 27, 25, 26, 71, 72, 73, 74, 75};
  static constexpr int32_t kNormalSecond[] = {71, 72, 73, 74, 75, 60, 61, 62, 76, 77, 78, 79, 80};
  static constexpr int32_t kDimmed[] = {30, 56};
  static constexpr int32_t kStatusLines[] = {31, 32, 33, 57, 58, 59};
  for (int32_t n : kHiddenFirst) ChoiceHide(layer, n);
  for (int32_t n : kNormalFirst) ChoiceGrey(layer, n, sd::kChoiceLevelA);
  for (int32_t n : kHiddenSecond) ChoiceHide(layer, n);
  for (int32_t n : kNormalSecond) ChoiceGrey(layer, n, sd::kChoiceLevelA);
  for (int32_t n : kDimmed) ChoiceGrey(layer, n, sd::kChoiceLevelDim);
  for (int32_t n : kStatusLines) ChoiceRgb(layer, n, sd::kChoiceLevelE, sd::kChoiceLevelF, sd::kChoiceLevelF);
}

namespace {

// Where the choice's countdown stands this frame: idle while it waits for
// the opening animation, the whole seconds left, and whether it ran out
// on this frame.
struct ChoiceCountdown {
  int32_t idle = 1;
  // Set on the single frame in which the count goes from 1 to 0. Later frames have `countdown` at
  // 0 and this at 0, which lets the time up animation be restarted once.
  int32_t timeUp = 0;
  uint32_t seconds = 0;
};

// The countdown: it waits for the opening animation (element 10) to end,
// except in a networked match.
ChoiceCountdown StepChoiceCountdown(FighterChoiceScreen* s) {
  ChoiceCountdown c;
  const bool waitEnded = result_screens::MarkEnded(s->layer, sd::kChoiceWaitElement);
  if (RootRestrictionWord() != 0 || waitEnded) {
    c.idle = 0;
    if (s->countdown > 0) {
      // The count does not look at `finished`, so it runs on during the closing frames.
      // ShowChoiceCountdown is what stops the seconds from being shown then.
      --s->countdown;
      const uint32_t rate = DisplayRateWord();
      // Whole seconds, rounded down. At a rate of 60 the first step leaves 1859 frames and shows
      // 30, and the last 59 frames before time up show 0. A rate of 0 gives 0 instead of a
      // division by zero.
      c.seconds = rate != 0 ? uint32_t(s->countdown) / rate : 0;
      c.timeUp = s->countdown == 0 ? 1 : 0;
    }
  }
  return c;
}

// A fighter's texts, grade icons, numbers and the locked options dimmed.
void ShowFighterRow(FighterChoiceScreen* s, int32_t f) {
  Object2D* layer = s->layer;
  FighterChoiceBlock& block = s->fighter[f];
  const int32_t* row = sd::kChoiceElementTable[f];
  Actor* actor = GetActorTableEntry(f);
  SetText(layer, row[sd::kColFighterName], s->names.fighter[f]);
  SetText(layer, row[sd::kColPlayerName], s->names.player[f]);
  FormatChoiceNumber(block.numberText[0], block.valueAShown);
  SetText(layer, row[sd::kColNumber + 0], block.numberText[0]);
  FormatChoiceNumber(block.numberText[1], block.valueBShown);
  SetText(layer, row[sd::kColNumber + 1], block.numberText[1]);
  FormatChoiceNumber(block.numberText[2], block.valueCShown);
  SetText(layer, row[sd::kColNumber + 2], block.numberText[2]);
  const TaskCHP* counters = ChoiceCountersOf(actor);
  for (int32_t a = 0; a < 4; ++a) {
    const int32_t grade = counters != nullptr ? ChpPartGrade(counters, sd::kChoiceEntryTable[a]) : 0;
    if (grade >= 1 && grade <= 3) {
      ChoiceGradeColour(layer, row[sd::kColGradeIcon + a], grade);
      ChoiceShow(layer, row[sd::kColGradeIcon + a]);
    }
  }
  // While the fighter is choosing, the icon under the cursor is shown whatever its grade, even 0,
  // and its alpha follows the pulse. Option 4 has no grade icon, hence the limit; without it the
  // index would run into the next column.
  if (block.confirmed == 0 && block.cursor < 4) {
    ChoiceShow(layer, row[sd::kColGradeIcon + block.cursor]);
    ChoiceAlpha(layer, row[sd::kColGradeIcon + block.cursor], s->pulse[f]);
  }
  const float three = OptionThreeLock(actor) == sd::kOptionLocked ? sd::kChoiceLevelDim : sd::kChoiceLevelA;
  const float two = OptionTwoLock(actor) == sd::kOptionLocked ? sd::kChoiceLevelDim : sd::kChoiceLevelA;
  // These levels are set before the choosing step of the same update. For a fighter who has
  // chosen, ShowChosenOption then dims the labels of the other options over them, so the two calls
  // must keep this order.
  ChoiceGrey(layer, row[sd::kColLabel + 3], three);
  ChoiceGrey(layer, row[sd::kColLabel + 2], two);
}

// The countdown's elements: the wait, the seconds left, or time up.
void ShowChoiceCountdown(FighterChoiceScreen* s, const ChoiceCountdown& c) {
  Object2D* layer = s->layer;
  if (c.idle != 0) {
    ChoiceShow(layer, sd::kChoiceWaitElement);
  } else if (s->countdown == 0) {
    // Restarted only on the frame the time ran out; a restart in each update would hold the
    // animation at its beginning.
    if (c.timeUp != 0) result_screens::RestartMark(layer, sd::kChoiceTimeUpElement);
    ChoiceShow(layer, sd::kChoiceTimeUpElement);
  } else if (s->finished == 0) {
    ChoiceShow(layer, sd::kChoiceSecondsFrame);
    ChoiceShow(layer, sd::kChoiceSecondsText);
    FormatChoiceNumber(s->secondsText, int32_t(c.seconds));
    SetText(layer, sd::kChoiceSecondsText, s->secondsText);
    // The alpha style changes between 20 and 19 seconds: 20 still has the element's own alpha, 19
    // the full one.
    if (Scene2DElement* e = Element(layer, sd::kChoiceSecondsText))
      e->alphaOverride = c.seconds < 20 ? sd::kSecondsStyleFullAlpha : sd::kSecondsStyleOwnAlpha;
  } else {
    // StepChoiceFinish sets this value at the end of an update and counts it down in the next,
    // after this function has run. The test therefore holds for one update, and the animation is
    // restarted once.
    if (s->finishCountdown == sd::kChoiceFinishFrames)
      result_screens::RestartMark(layer, sd::kChoiceTimeUpElement);
    ChoiceShow(layer, sd::kChoiceTimeUpElement);
  }
}

// A fighter still choosing: confirm takes the option under the cursor
// (a locked one is refused), the second button or the time running out a
// random one, up and down move the cursor.
void StepChoosingFighter(FighterChoiceScreen* s, int32_t f, int32_t timeUp) {
  Object2D* layer = s->layer;
  FighterChoiceBlock& block = s->fighter[f];
  const int32_t* row = sd::kChoiceElementTable[f];
  Actor* actor = GetActorTableEntry(f);
  TaskCHP* counters = ChoiceCountersOf(actor);
  // The input block is the fighter's pad task.
  const TaskgPAD* input = ActorPadTask(actor);
  // The cursor may stand on a locked option; the lock matters only when the option is confirmed.
  // Options 0, 1 and 4 have no lock.
  const bool selectable = !((block.cursor == 2 && OptionTwoLock(actor) == sd::kOptionLocked) ||
                            (block.cursor == 3 && OptionThreeLock(actor) == sd::kOptionLocked));
  // Both presses are asked every frame of choosing, confirm first.
  const uint32_t confirm = input != nullptr ? InputConfirmPressed(input) : 0;
  const uint32_t alt = input != nullptr ? InputBit32Pressed(input) : 0;
  // One action is taken in a frame, in the order confirm, random pick, up, down. A refused confirm
  // uses up the frame too, so a move pressed with it is not carried out.
  if (confirm != 0) {
    if (selectable) {
      ApplyFighterChoice(counters, block.cursor);
      block.confirmed = 1;
      LogChoice(f, block.cursor, LOGLINE_FIGHTER_CONFIRMED, counters);
      FacadePlayCue(sd::kChoiceTakenCue);
    } else {
      FacadePlayCue(sd::kChoiceRefusedCue);
    }
  } else if (alt != 0 || timeUp == 1) {
    // The remainder keeps the pick within the five options: a random value of 13 gives option 3.
    block.cursor = NextRandomByte() % sd::kChoiceOptions;
    ApplyFighterChoice(counters, block.cursor);
    LogChoice(f, block.cursor, timeUp == 1 && alt == 0 ? "time up" : "random", counters);
    FacadePlayCue(sd::kChoiceTakenCue);
    block.confirmed = 1;
  } else if (input != nullptr && InputUpPressed(input) != 0) {
    // The cursor wraps at both ends, up from 0 to 4 and down from 4 to 0. AutoChoiceDriver counts
    // its presses, so one press has to stay one option.
    if (--block.cursor < 0) block.cursor = sd::kChoiceOptions - 1;
    // The newly reached option starts from the lowest level. The step keeps its sign; if it was
    // falling, StepCursorPulses clamps the level and turns the step later in the same update.
    s->pulse[f] = sd::kChoiceLevelA;
    FacadePlayCue(sd::kChoiceMovedCue);
  } else if (input != nullptr && InputDownPressed(input) != 0) {
    if (++block.cursor > sd::kChoiceOptions - 1) block.cursor = 0;
    s->pulse[f] = sd::kChoiceLevelA;
    FacadePlayCue(sd::kChoiceMovedCue);
  }
  // The cursor marks are consecutive elements from a base index. A negative base means there are
  // none and has to be tested by itself: a base of -1 with cursor 1 would give element 0, which
  // belongs to something else.
  const int32_t mark = row[sd::kColCursor] + block.cursor;
  if (row[sd::kColCursor] >= 0 && mark >= 0) {
    ChoiceShow(layer, mark);
    ChoiceGrey(layer, mark, s->pulse[f]);
  }
}

// A fighter who has chosen: the other options dimmed, the chosen one
// marked, its numbers counting up to what the choice gives.
void ShowChosenOption(FighterChoiceScreen* s, int32_t f) {
  Object2D* layer = s->layer;
  FighterChoiceBlock& block = s->fighter[f];
  const int32_t* row = sd::kChoiceElementTable[f];
  // This also runs for an absent fighter, which counts as chosen: its block is all zeros apart
  // from `confirmed`, so option 0 is marked and its numbers stay at 0.
  for (int32_t o = 0; o < sd::kChoiceOptions; ++o) {
    if (o != block.cursor) ChoiceGrey(layer, row[sd::kColLabel + o], sd::kChoiceLevelDim);
  }
  const int32_t mark = row[sd::kColCursor] + block.cursor;
  if (row[sd::kColCursor] >= 0 && mark >= 0) {
    ChoiceShow(layer, mark);
    ChoiceGrey(layer, mark, sd::kChoiceLevelA);
  }
  ChoiceShow(layer, row[sd::kColChosen]);
  ChoiceHighlight(layer, row[sd::kColCompanionA]);
  ChoiceHighlight(layer, row[sd::kColNumber + 0]);
  // The first number counts up whichever option was taken; the second moves only for option 4.
  block.valueAShown = CountUp(block.valueAShown, block.valueATarget);
  if (block.cursor == 4) {
    block.valueBShown = CountUp(block.valueBShown, block.valueBTarget);
    ChoiceShow(layer, row[sd::kColChosenFifth]);
    ChoiceHighlight(layer, row[sd::kColCompanionB]);
    ChoiceHighlight(layer, row[sd::kColNumber + 1]);
  }
}

// The cursors' pulses, bouncing between the normal level and the high one.
void StepCursorPulses(FighterChoiceScreen* s) {
  for (int32_t f = 0; f < 2; ++f) {
    float v = s->pulse[f] + s->pulseStep[f];
    // Outside the open range the level is clamped and the step turned. A level exactly on a limit
    // is not changed but turns as well, so the next step leads back inside.
    if (!(v > sd::kChoiceLevelA && v < sd::kChoicePulseHigh)) {
      if (v > sd::kChoicePulseHigh) {
        v = sd::kChoicePulseHigh;
      } else if (v < sd::kChoiceLevelA) {
        v = sd::kChoiceLevelA;
      }
      s->pulseStep[f] = -s->pulseStep[f];
    }
    s->pulse[f] = v;
  }
}

// The finishing: once both have chosen, a count of frames to the fade out;
// until then each one's chosen mark.
void StepChoiceFinish(FighterChoiceScreen* s) {
  if (s->finishCountdown > 0) {
    // The count is lowered before it can be started below, so a fresh count keeps its full value
    // until the next update, where ShowChoiceCountdown tests for it.
    --s->finishCountdown;
    if (s->finishCountdown == sd::kChoiceFadeOutAt)
      FloatParamInitFrom(&s->fade.elements[0], sd::kScreenFadeOut);
  }
  if (s->fighter[0].confirmed != 0 && s->fighter[1].confirmed != 0) {
    // -1 stands for not started. A count that has run down stays at 0 and does not begin again,
    // although both fighters remain confirmed.
    if (s->finishCountdown == -1) s->finishCountdown = sd::kChoiceFinishFrames;
    s->finished = 1;
  }
  // The mark of a single chosen fighter is shown only while the other is still choosing;
  // `finished` set just above already hides it in the frame of the second pick.
  if (s->finished == 0) {
    if (s->fighter[0].confirmed != 0) ChoiceShow(s->layer, sd::kChoiceChosenElement[0]);
    if (s->fighter[1].confirmed != 0) ChoiceShow(s->layer, sd::kChoiceChosenElement[1]);
  }
}

}  // namespace

void UpdateFighterChoiceScreen(FighterChoiceScreen* s) {
  // A `closeWord` above 0 ends the choosing: from then on the update only asks the fade. When that
  // answers 1 the drawing is turned off and the word goes up by one in each update.
  if (s->closeWord > 0) {
    if (AreFloatParamsArmed(&s->fade) == 1) {
      // Both handler bases bring an `enabled`, and the cast selects the draw part's. The update
      // part stays on, so `closeWord` can go on counting.
      static_cast<ChoiceDrawPart*>(s)->enabled = 0;
      ++s->closeWord;
    }
    return;
  }
  // Without a layout nothing advances, neither the countdown nor the finishing.
  if (!result_screens::LayoutPresent(s->layer)) return;
  ResetChoiceDisplay(s);
  const ChoiceCountdown countdown = StepChoiceCountdown(s);
  for (int32_t f = 0; f < 2; ++f) ShowFighterRow(s, f);
  ShowChoiceCountdown(s, countdown);
  for (int32_t f = 0; f < 2; ++f) {
    // `confirmed` is read before the step, so a fighter who picks in this update is first shown as
    // chosen in the next one.
    if (s->fighter[f].confirmed == 0)
      StepChoosingFighter(s, f, countdown.timeUp);
    else
      ShowChosenOption(s, f);
  }
  StepCursorPulses(s);
  StepChoiceFinish(s);
}
