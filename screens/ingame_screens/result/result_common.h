// What the judging screen and the match statistics screen share: the
// element operations on their 2D layer (slot 11; an element or node the
// layer lacks is left alone), the rolling number, the fighters' press scan,
// the tick cue, the name elements, the side hiding, the draw at the fade's
// opacity, and the fields the two keep alike with the four phases of the
// reveal over them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/float_param.h"
#include "screens/ingame_screens/screens_data.h"

class Actor;
class Object2D;
struct Scene2DElement;

// An in-game screen held by the flow: its deleting destructor, its update
// and its draw. The flow reads `doneFlag` and `holdWord` of the result
// screens after each update.
class FlowScreen {
 public:
  FlowScreen() = default;
  virtual ~FlowScreen() = default;
  FlowScreen(const FlowScreen&) = delete;
  FlowScreen& operator=(const FlowScreen&) = delete;
  virtual void Update() = 0;
  virtual void Draw() = 0;
};

namespace result_screens {

namespace sd = screens_data;

Scene2DElement* Element(Object2D* layer, int32_t n);
void Show(Object2D* layer, int32_t n);
void Hide(Object2D* layer, int32_t n);
// The element's colour quad.
void SetLevels(Object2D* layer, int32_t n, float r, float g, float b, float a);
inline void SetFull(Object2D* layer, int32_t n) {
  SetLevels(layer, n, sd::kResultFullLevel, sd::kResultFullLevel, sd::kResultFullLevel, sd::kResultFullLevel);
}
inline void SetDim(Object2D* layer, int32_t n) {
  SetLevels(layer, n, sd::kResultDimLevel, sd::kResultDimLevel, sd::kResultDimLevel, sd::kResultFullLevel);
}
inline void SetHighlight(Object2D* layer, int32_t n) {
  SetLevels(layer, n, sd::kResultFullLevel, sd::kResultHighlightGreen, sd::kResultHighlightBlue,
            sd::kResultFullLevel);
}
// A colour entry's four integers times the colour scale.
void SetEntryColour(Object2D* layer, int32_t n, const int32_t* entry);
// The element shows the text (its cleared word 0).
void SetValue(Object2D* layer, int32_t n, const char* text);
// The element shows the text of the id.
void FillText(Object2D* layer, int32_t n, int32_t textId);
// The element's keyed animation restarted; and whether it has ended (an
// element without one counts as ended).
void RestartMark(Object2D* layer, int32_t n);
bool MarkEnded(Object2D* layer, int32_t n);
// Every element's text that points into [begin, begin + size) cleared: the
// screen that owned the texts goes away while the layer stays.
void ForgetTexts(Object2D* layer, const void* begin, size_t size);
// 1000 + 1000 (a mod 9) + 100 (b mod 10) + 10 (c mod 10) + (d mod 10) of
// four consecutive bytes of the random byte table.
int32_t RollingNumber();
// The first fighter (table entry 0, then 1) a player controls whose
// controller reports a confirming press this frame; with the restriction
// word only the local player's fighter counts. -1 for none.
int32_t ScanPress();
// No fighter ScanPress would ask (both the computer's, or none there):
// nobody can confirm.
bool NoFighterCanConfirm();
// A screen shown for shownFrames goes on without a press: nobody can
// confirm and it has been shown for the unattended time.
bool GoesOnUnattended(int32_t shownFrames);
void StartTick(uint32_t* cue);
void StopTick(uint32_t* cue);
// The fighter's player name differs from the default player name.
uint32_t NamesDiffer(int32_t fighter);
// The name elements of both fighters from texts kept by the screen.
struct NameTexts {
  char fighter[2][sd::kNameTextBytes];
  char player[2][sd::kNameTextBytes];
};
void FillNames(Object2D* layer, NameTexts* names, const uint32_t* nameDiffers);
// Only the texts: the profile's fighter name, and the player record's name
// when it differs, else the profile's second name (empty when absent).
void CopyNameTexts(NameTexts* names, const uint32_t* nameDiffers);
// The actor's fighter name (its profile's), cut to the room; empty without
// one.
void CopyActorName(char* out, size_t room, const Actor* actor);
// In a networked match only the local side's marks show.
void HideNonLocalMarks(Object2D* layer);
// Draw record n's flag word (its node's hidden word).
void SetDrawRecordFlag(Object2D* layer, int32_t n, uint32_t value);
// The layer's draw node at the fade's opacity, between the draw manager's
// two state words saved, zeroed and restored.
void DrawResultLayer(Object2D* layer, FloatParam* fade, int32_t drawEnabled);
// The same for any draw node of a layer (the choice screen draws its own).
void DrawLayerNodeAtFade(Object2D* layer, const FloatParam* fade, int32_t node);
// The result layer of display slot 11, its display reset when it is built,
// and the fade started in.
Object2D* OpenResultLayer(FloatParam* fade);
// A value's number text.
void FormatNumber(char* out, int32_t value);
// One fighter's number in a row of the table: its element, its value and
// the screen's text the element shows.
struct NumberCell {
  int32_t element;
  int32_t value;
  char* text;
};
// A row's two cells: the rolling number in the row being revealed, the
// values in the rows before it, hidden in the rows after it.
void FillRevealedCells(Object2D* layer, const NumberCell (&cells)[2], int32_t row, int32_t revealed,
                       int32_t rolling);
// Both totals, hidden until `shown`.
void FillTotals(Object2D* layer, const NumberCell (&totals)[2], bool shown);
// The display's rate (frames a second); 0 when it reports none.
int32_t DisplayRate();
bool LayoutPresent(const Object2D* layer);
// Logs once that a screen goes on without its result layer.
void NameMissingLayout(const char* screenName);
// Logs that the winner side's marks never finished coming in.
void NameStalledMarks();
// Names the hold marks the layer shows, on each side the winner's, the
// loser's or none (an online console shows its own side's), after `start`
// (the screen's marks line), in the log and as a state record of the marks
// (the screen named by `start`'s first word, "judging" or "statistics").
void NameShownMarks(const Object2D* layer, const char* start);

// What the judging screen and its sibling, the match statistics screen,
// keep alike, with one meaning in both: the slot-11 layer and the fade, the
// flow's two words, the winner, the reveal's phase and counters, the waits,
// the tick cue, the name texts and whether the hold marks were named. Each
// screen adds its fighter blocks and its row count. Made, it holds the
// result layer with the fade started in, and the countdown before a skip.
struct RevealFields {
  // The reveal's phases, in the order of a screen's step table.
  enum : int32_t {
    kPhaseReveal = 0,
    kPhaseMarksIn = 1,
    kPhaseMarksWait = 2,
    kPhaseConfirm = 3,
    kPhaseCount = 4
  };
  RevealFields();

  int32_t closeState = 0;
  Object2D* layer = nullptr;
  FloatParamArray fade{1, 0};
  int32_t doneFlag = 0;
  int32_t holdWord = -1;
  int32_t winner = 0;
  int32_t phase = kPhaseReveal;
  int32_t stepFrames = 0;
  int32_t countdown = 0;
  int32_t revealed = 0;
  int32_t drawEnabled = 1;
  int32_t layoutWait = 0;   // frames waited for the layer
  int32_t marksWait = 0;    // frames waited for the marks to come in
  int32_t shownFrames = 0;  // frames updated, for the unattended confirm
  uint32_t tickCue = sd::kNoCue;
  NameTexts names{};
  int32_t markNamed = 0;  // the hold marks named in the log
};

// The four phases of the reveal; rows is the number of rows to reveal (the
// totals come after them).
void RevealStep(RevealFields* s, int32_t rows);
void MarksInStep(RevealFields* s);
void MarksWaitStep(RevealFields* s);
void ConfirmStep(RevealFields* s);

// Runs the step of the current phase through the screen's own step
// functions (reveal, marks in, marks wait, confirm); any other phase runs
// nothing.
template <typename Screen>
void RunPhase(Screen* s, void (*const (&steps)[RevealFields::kPhaseCount])(Screen*)) {
  if (s->phase >= 0 && s->phase < RevealFields::kPhaseCount) steps[s->phase](s);
}

// The start of an update: the frame counted; false while the screen closes
// (once the fade has finished nothing is drawn any more and the close state
// counts up) or while it still waits for its built layer (a layer not there
// after the wait is missing, named once, and the screen goes on).
bool UpdateGoesOn(RevealFields* s, const char* screenName);
// The end of an update: only the local side's marks in a networked match,
// and the hold marks named once in phase 3, after the screen's marks line.
void EndUpdate(RevealFields* s, const char* marksStart);

}  // namespace result_screens
