/*
 * Shows both fighters' statistics side by side, uncovering them row by row before the totals and
 * the winner's marks. The constructor copies the numbers from the game statics once, and later
 * frames work from that copy. An update that passes the shared gate rebuilds the table with its
 * marks hidden, then lets the current phase step show its marks again. That order matters, since
 * the refresh would wipe marks shown before it.
 */
#include "screens/ingame_screens/result/match_stats_screen.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "match/arena/bout/bout_result.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/draw2d/object2d.h"

namespace sd = screens_data;
using namespace result_screens;

MatchStatsScreen::MatchStatsScreen(int32_t heapIndex) : heapIndex(heapIndex) {
  std::memset(fighter, 0, sizeof fighter);
  rowCount = sd::kStatsRows;
  const GameStatics* statics = GetGameStatics();
  for (int32_t k = 0; k < 2; ++k) {
    FighterStatsBlock& block = fighter[k];
    block.nameDiffers = NamesDiffer(k);
    // The two records lie back to back, each kFighterStatWords 4-byte words long: statistic 3 of
    // fighter 1 is 12 bytes into the second one.
    const size_t record =
        sd::ScreensStaticsLayout::kFighterStats + size_t(k) * sd::ScreensStaticsLayout::kFighterStatWords * 4;
    for (int32_t i = 0; i < sd::kFighterStatCount; ++i)
      block.stats[i] = int32_t(statics->U32(record + size_t(i) * 4));
    block.total = block.stats[sd::kFighterStatCount - 1];
  }
  // The match's result names the winner; none counts as 0.
  winner = GetBoutResult().winner == 1 ? 1 : 0;
  SetDrawRecordFlag(layer, sd::kStatsDrawRecord, 1);
}

MatchStatsScreen::~MatchStatsScreen() { ForgetTexts(layer, this, sizeof *this); }

MatchStatsScreen* ConstructMatchStatsScreen(void* memory, int32_t heapIndex) {
  return memory != nullptr ? new (memory) MatchStatsScreen(heapIndex) : nullptr;
}

MatchStatsScreen* DeleteMatchStatsScreen(MatchStatsScreen* screen, uint32_t flags) {
  return DeleteHeapObject(screen, flags);
}

void RefreshStatsTable(MatchStatsScreen* s) {
  Object2D* layer = s->layer;
  const int32_t R = RollingNumber();
  for (int32_t i = 0; i < s->rowCount; ++i) {
    const int32_t A = sd::kStatCellElementA + i;
    const int32_t B = sd::kStatCellElementB + i;
    // Shown first because a row hidden on an earlier frame has to come back; FillRevealedCells
    // hides it again if its turn has not come.
    Show(layer, A);
    Show(layer, B);
    const int32_t a = s->fighter[0].stats[i];
    const int32_t b = s->fighter[1].stats[i];
    FillRevealedCells(layer, {{A, a, s->fighter[0].statText[i]}, {B, b, s->fighter[1].statText[i]}}, i,
                      s->revealed, R);
    // The stored values are compared, not the rolling text, so a row has its final colours while
    // its number still rolls.
    if (a == b) {
      SetFull(layer, A);
      SetFull(layer, B);
    } else if (a > b) {
      SetEntryColour(layer, A, sd::kStatsColours[0]);
      SetEntryColour(layer, B, sd::kStatsColours[1]);
    } else {
      SetEntryColour(layer, A, sd::kStatsColours[1]);
      SetEntryColour(layer, B, sd::kStatsColours[0]);
    }
  }
  const uint32_t differs[2] = {s->fighter[0].nameDiffers, s->fighter[1].nameDiffers};
  FillNames(layer, &s->names, differs);
  // With 6 rows, revealed runs from 0 to 5 while they roll; at 6 every row stands but the totals
  // stay hidden, and at 7 they appear.
  FillTotals(layer,
             {{sd::kStatsTotalElement, s->fighter[0].total, s->fighter[0].totalText},
              {sd::kStatsTotalElement + 1, s->fighter[1].total, s->fighter[1].totalText}},
             s->revealed == s->rowCount + 1);
  for (int32_t e = sd::kMarkFirst; e <= sd::kMarkLast; ++e) Hide(layer, e);
}

void StatsPhaseReveal(MatchStatsScreen* s) { RevealStep(s, s->rowCount); }
void StatsPhaseMarksIn(MatchStatsScreen* s) { MarksInStep(s); }
void StatsPhaseMarksWait(MatchStatsScreen* s) { MarksWaitStep(s); }
void StatsPhaseConfirm(MatchStatsScreen* s) { ConfirmStep(s); }

void MatchStatsScreen::Update() {
  // A missing layer is drawn as nothing; the rows are still revealed and
  // confirmed.
  if (!UpdateGoesOn(this, "statistics screen")) return;
  RefreshStatsTable(this);
  static void (*const kSteps[RevealFields::kPhaseCount])(MatchStatsScreen*) = {
      StatsPhaseReveal, StatsPhaseMarksIn, StatsPhaseMarksWait, StatsPhaseConfirm};
  RunPhase(this, kSteps);
  EndUpdate(this, LOGLINE_STATS_MARKS_START);
}

void MatchStatsScreen::Draw() { DrawResultLayer(layer, &fade.elements[0], drawEnabled); }
