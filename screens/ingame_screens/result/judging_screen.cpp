/*
 * Shows the judges' scorecard after a match and settles who won it. The constructor copies both
 * fighters' round points out of their cards, sums them and fixes the winner, so later updates work
 * from the screen's own copy. Each update rewrites the whole table from the count of revealed
 * entries, then runs the step of the current phase: reveal, marks in, marks wait, confirm. That
 * order matters, because the rewrite hides the marks again.
 */
#include "screens/ingame_screens/result/judging_screen.h"

#include <fmt/format.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/bout/bout_result.h"
#include "match/sound/record_host.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/draw2d/object2d.h"

namespace sd = screens_data;
using namespace result_screens;

namespace {

// Adds as unsigned so that an overflowing total wraps instead of being undefined: 2147483647 plus
// 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

JudgingScreen::JudgingScreen(int32_t heapIndex, int32_t extraWord)
    : heapIndex(heapIndex), extraWord(extraWord) {
  // Rounds that are not read below stay at zero. The blocks are cleared bytewise, so they must
  // remain plain data.
  std::memset(fighter, 0, sizeof fighter);
  const GameStatics* statics = GetGameStatics();
  // The full count is kept for the table and the reveal; only the reading of the cards is capped.
  // A count of 40 would sum 32 rounds.
  roundCount = statics->U8(sd::ScreensStaticsLayout::kRoundCountByte);
  // At most the scorecard's 32 rounds are summed.
  const int32_t rounds = roundCount < sd::kScoreRounds ? roundCount : sd::kScoreRounds;
  for (int32_t k = 0; k < 2; ++k) {
    FighterScoreBlock& block = fighter[k];
    block.nameDiffers = NamesDiffer(k);
    Actor* actor = GetActorTableEntry(k);
    // An absent fighter or one without a scorecard scores nothing.
    const TaskJdgP* card = actor != nullptr ? GetTaskJdgP(actor->auxTaskList) : nullptr;
    for (int32_t j = 0; j < rounds; ++j) {
      block.roundPoints[j] = card != nullptr ? card->rounds[j].roundPoints : 0;
      block.total = WrapAdd(block.total, block.roundPoints[j]);
    }
  }
  // The judges' decision, which ran as the last round ended, owns the
  // match's result: the card marks the winner it settled (a level score
  // went to fighter 1, whose card it credited), so the card, the winner
  // screen, the results and the records name one winner. Only a match that
  // no decision settled is decided here, by the totals shown, fighter 0 on
  // equal ones.
  const BoutResult decided = GetBoutResult();
  // A winner of -1 means no decision was made.
  if (decided.winner != -1) {
    winner = decided.winner;
  } else {
    // Totals of 28 and 29 give winner 1, while 29 and 29 give winner 0. The result is then stored
    // as winner and loser, so winner 1 is written as slots 1 and 0.
    winner = fighter[0].total < fighter[1].total ? 1 : 0;
    SettledResult::SetSlots(uint8_t(winner), uint8_t(1 - winner));
  }
  EngineLog().info(LOGLINE_JUDGING_ROUNDS({}) ", {} to {}: fighter {} wins", roundCount, fighter[0].total,
                   fighter[1].total, winner);
  std::string cards;
  for (int32_t j = 0; j < rounds; ++j)
    cards += fmt::format("{}round {} {} to {}", j == 0 ? "" : ", ", j + 1, fighter[0].roundPoints[j],
                         fighter[1].roundPoints[j]);
  EngineLog().debug(LOGLINE_JUDGING_CARDS_GIVE "{}", cards.empty() ? "no round" : cards);
  if (zorn::xapi::StateRecordsWanted()) {
    zorn::xapi::StateRecord record(zorn::xapi::state_record::kCards);
    record.Add("rounds", roundCount)
        .Add("first", fighter[0].total)
        .Add("second", fighter[1].total)
        .Add("winner", winner);
    // Keys count from 1, so the first round is recorded as first1 and second1.
    for (int32_t j = 0; j < rounds; ++j)
      record.Add("first" + std::to_string(j + 1), fighter[0].roundPoints[j])
          .Add("second" + std::to_string(j + 1), fighter[1].roundPoints[j]);
  }
  SetDrawRecordFlag(layer, sd::kJudgingDrawRecord, 1);
  if (SoundSystem* host = GetRecordHost()) FacadeActionCheck(host, 0);
}

// The table's cell and total texts are members of this object, so the address range handed over
// covers the whole of it.
JudgingScreen::~JudgingScreen() {
  // The layer stays with the hub: its elements must not keep this screen's
  // texts.
  ForgetTexts(layer, this, sizeof *this);
}

JudgingScreen* ConstructJudgingScreen(void* memory, int32_t heapIndex, int32_t extraWord) {
  return memory != nullptr ? new (memory) JudgingScreen(heapIndex, extraWord) : nullptr;
}

JudgingScreen* DeleteJudgingScreen(JudgingScreen* screen, uint32_t flags) {
  return DeleteHeapObject(screen, flags);
}

// Safe to repeat every update, as it rebuilds each row from the stored points and the revealed
// count; the only thing it remembers is that the finished table was logged.
void RefreshScoreTable(JudgingScreen* s) {
  Object2D* layer = s->layer;
  // Taken once per refresh, so all cells are handed the same number.
  const int32_t R = RollingNumber();
  for (int32_t i = 0; i < sd::kJudgingRows; ++i) {
    const int32_t L = sd::kRoundLabelElement + i;
    const int32_t A = sd::kRoundCellElementA + i;
    const int32_t B = sd::kRoundCellElementB + i;
    Show(layer, L);
    Show(layer, A);
    Show(layer, B);
    // Rows past the last round stay shown but carry the empty text: with 3 rounds, rows 3 and up
    // are blanked. Skipping ahead also keeps their points from being read.
    if (i >= s->roundCount) {
      SetFull(layer, L);
      SetFull(layer, A);
      SetFull(layer, B);
      FillText(layer, L, sd::kEmptyRowText);
      FillText(layer, A, sd::kEmptyRowText);
      FillText(layer, B, sd::kEmptyRowText);
      continue;
    }
    FillText(layer, L, sd::kRoundLabelText + i);
    const int32_t a = s->fighter[0].roundPoints[i];
    const int32_t b = s->fighter[1].roundPoints[i];
    FillRevealedCells(layer, {{A, a, s->fighter[0].roundText[i]}, {B, b, s->fighter[1].roundText[i]}}, i,
                      s->revealed, R);
    // Colour 2 goes to the higher score, 3 to the lower and 0 to both when level. A round of 9 to
    // 10 gives the first cell colour 3 and the second colour 2.
    if (a == b) {
      SetEntryColour(layer, A, sd::kJudgingColours[0]);
      SetEntryColour(layer, B, sd::kJudgingColours[0]);
    } else if (a < b) {
      SetEntryColour(layer, A, sd::kJudgingColours[3]);
      SetEntryColour(layer, B, sd::kJudgingColours[2]);
    } else {
      SetEntryColour(layer, A, sd::kJudgingColours[2]);
      SetEntryColour(layer, B, sd::kJudgingColours[3]);
    }
  }
  const uint32_t differs[2] = {s->fighter[0].nameDiffers, s->fighter[1].nameDiffers};
  FillNames(layer, &s->names, differs);
  const int32_t t0 = s->fighter[0].total;
  const int32_t t1 = s->fighter[1].total;
  // The totals are one more reveal step after the rounds: with 3 rounds they count as revealed
  // when the counter reaches 4.
  FillTotals(layer,
             {{sd::kJudgingTotalElement, t0, s->fighter[0].totalText},
              {sd::kJudgingTotalElement + 1, t1, s->fighter[1].totalText}},
             s->revealed == s->roundCount + 1);
  // Goes by the totals, not by the winner, so level totals look alike even when the judges'
  // decision named one fighter.
  if (t0 == t1) {
    SetFull(layer, sd::kJudgingTotalElement);
    SetFull(layer, sd::kJudgingTotalElement + 1);
  } else if (t0 < t1) {
    SetDim(layer, sd::kJudgingTotalElement);
    SetHighlight(layer, sd::kJudgingTotalElement + 1);
  } else {
    SetHighlight(layer, sd::kJudgingTotalElement);
    SetDim(layer, sd::kJudgingTotalElement + 1);
  }
  // Hidden on every refresh, so a phase step that wants marks on screen has to run after this.
  for (int32_t e = sd::kMarkFirst; e <= sd::kMarkLast; ++e) Hide(layer, e);
  // The flag lets the finished table be logged once, though the condition can hold for many
  // updates.
  if (s->revealed == s->roundCount + 1 && s->tableNamed == 0) {
    s->tableNamed = 1;
    NameShownTable(s);
  }
}

// The table as the layer shows it once it is all revealed: each round row's
// two cells and the two totals, as their elements hold them.
void NameShownTable(JudgingScreen* s) {
  Object2D* layer = s->layer;
  // Reads the layer's elements rather than the scores, so the log tells what is really displayed.
  // A missing, hidden or empty element reads as a dash.
  auto shown = [layer](int32_t n) -> std::string {
    const Scene2DElement* e = Element(layer, n);
    if (e == nullptr || e->hidden != 0 || e->content == nullptr) return "-";
    return e->content;
  };
  std::string rows;
  for (int32_t i = 0; i < sd::kJudgingRows && i < s->roundCount; ++i)
    rows += fmt::format("{}round {} {} to {}", i == 0 ? "" : ", ", i + 1, shown(sd::kRoundCellElementA + i),
                        shown(sd::kRoundCellElementB + i));
  EngineLog().debug(LOGLINE_JUDGING_SHOWS "{}" LOGLINE_JUDGING_TOTALS({}, {}) "{}",
                    rows.empty() ? "no round" : rows, shown(sd::kJudgingTotalElement),
                    shown(sd::kJudgingTotalElement + 1), ScriptFrameNote());
  if (zorn::xapi::StateRecordsWanted()) {
    zorn::xapi::StateRecord record(zorn::xapi::state_record::kCard);
    record.Add("first", shown(sd::kJudgingTotalElement)).Add("second", shown(sd::kJudgingTotalElement + 1));
    for (int32_t i = 0; i < sd::kJudgingRows && i < s->roundCount; ++i)
      record.Add("first" + std::to_string(i + 1), shown(sd::kRoundCellElementA + i))
          .Add("second" + std::to_string(i + 1), shown(sd::kRoundCellElementB + i));
  }
}

// The four steps share one signature so that they fit the table in Update; only the reveal needs
// the round count.
void JudgingPhaseReveal(JudgingScreen* s) { RevealStep(s, s->roundCount); }
void JudgingPhaseMarksIn(JudgingScreen* s) { MarksInStep(s); }
void JudgingPhaseMarksWait(JudgingScreen* s) { MarksWaitStep(s); }
void JudgingPhaseConfirm(JudgingScreen* s) { ConfirmStep(s); }

void JudgingScreen::Update() {
  // A missing layer is drawn as nothing; the score is still revealed and
  // confirmed.
  if (!UpdateGoesOn(this, "judging screen")) return;
  RefreshScoreTable(this);
  // Indexed by phase, so the order must match the phase numbers. A phase added without an entry
  // here would leave a null pointer in the table.
  static void (*const kSteps[RevealFields::kPhaseCount])(JudgingScreen*) = {
      JudgingPhaseReveal, JudgingPhaseMarksIn, JudgingPhaseMarksWait, JudgingPhaseConfirm};
  RunPhase(this, kSteps);
  // In the prize sequence fighter 1's marks are not shown. This comes after the phase step so that
  // marks the step has shown are hidden again before drawing.
  if (GetGameStatics()->U32(sd::ScreensStaticsLayout::kSequenceCode) == sd::kPrizeSequenceCode) {
    for (int32_t e = sd::kFighter1MarkFirst; e < sd::kFighter1MarkFirst + sd::kMarksPerSide; ++e)
      Hide(layer, e);
  }
  EndUpdate(this, LOGLINE_JUDGING_MARKS_START);
}

// Changes no scores or texts; what appears was set by the last update.
void JudgingScreen::Draw() { DrawResultLayer(layer, &fade.elements[0], drawEnabled); }
