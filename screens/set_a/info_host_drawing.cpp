// The information host's figures (DrawInfoSummary, DrawInfoStatRows): each
// frame the current page is evaluated before and after its change, and
// every figure shows the after value (coloured by its change) while the
// page's channel 0 is in an even pass, the before value while it is odd.
#include <cmath>

#include "engine/math/saturating_truncate.h"
#include "engine/records/player_records.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

namespace {

// The defaults serve a missing page: the before state is shown, with alpha 0.
struct PageAnswers {
  InfoPage* page = nullptr;
  int32_t showAfter = 0;
  float alpha = 0.0f;
};

PageAnswers AnswersOf(ScreenSetAInfoHost* h) {
  PageAnswers a;
  if (h->currentPage >= 0 && h->currentPage < sad::kInfoPages) a.page = h->pages[h->currentPage];
  if (a.page != nullptr) {
    // The page answers whether its pass is odd, and the after state belongs to the even ones. A
    // page whose record doesn't fit answers odd, so it stays on the before state.
    a.showAfter = a.page->IsOddStep() == 0 ? 1 : 0;
    a.alpha = a.page->ElementValue();
  }
  return a;
}

int32_t ChangeColour(int32_t showAfter, int32_t before, int32_t after) {
  // The before state is drawn in the normal colour, so a change from 10 to 12 is coloured as a
  // rise only while the 12 is on screen.
  if (showAfter == 0) return sad::kColourNormal;
  if (after > before) return sad::kColourRise;
  if (after < before) return sad::kColourFall;
  return sad::kColourNormal;
}

// Callers pass text held in the host's own arrays, not on the stack, so it remains valid after the
// update returns.
void UpdateValue(Object2D* d, int32_t element, const char* text, float alpha) {
  if (Scene2DElement* e = pe::Element(d, element)) {
    e->content = text;
    e->numberShown = 0;
    e->hidden = 0;
    e->tint[3] = alpha;
  }
}

}  // namespace

void DrawInfoSummary(ScreenSetAInfoHost* h) {
  Object2D* d = h->display;
  // The balance is refreshed ahead of the early return below, so it stays current even without a
  // state module.
  FormatInteger(h->balanceText, sizeof(h->balanceText), GetRecordStoreBalance(), 1, 0);
  pe::SetText(d, sad::kBalanceElement, h->balanceText);
  if (h->open == 0)
    for (int32_t e : sad::kSummaryHidden) pe::SetHidden(d, e, 1);
  if (GetCurrentStateModule() == nullptr || h->open == 0) return;
  const PageAnswers a = AnswersOf(h);
  SlotStatsRecord before, after;
  // Evaluate can return without writing anything, for instance when the slot tables are absent, so
  // both records must start cleared. The figures are then equal and count as unchanged.
  ClearSlotStatsRecords(&before);
  ClearSlotStatsRecords(&after);
  if (a.page != nullptr) {
    // The summary uses only whole-set figures, so no step record is passed. The last argument
    // picks the state, 0 for before and 1 for after.
    a.page->Evaluate(nullptr, &before, 0);
    a.page->Evaluate(nullptr, &after, 1);
  }
  // The first index is the state, 0 before and 1 after, and the second is the figure. Figures 0 to
  // 3 are read from the total entry and figure 4 is derived from the whole record.
  int32_t s[2][5];
  SlotStatsRecord* records[2] = {&before, &after};
  for (int32_t k = 0; k < 2; ++k) {
    SlotStatsEntry* total = &records[k]->entries[kSlotTotalEntry];
    for (int32_t f = 0; f < 4; ++f)
      s[k][f] = TruncateSaturating(SlotSwitchValue(total, sad::kSummaryFields[f]));
    s[k][4] = DeriveSlotStatsValues(records[k]);
  }
  const int32_t shown = a.showAfter != 0 ? 1 : 0;
  for (int32_t f = 0; f < 5; ++f) {
    char* text = h->summaryText[f];
    const int32_t value = s[shown][f];
    if (f == 3) {
      FormatString(text, 16, sad::kUnitFormat, value, LookupText(sad::kUnitTextId));
    } else {
      FormatString(text, f == 4 ? 16 : 8, sad::kNumberFormat, value);
    }
    // A negative label index means that the figure has no label element.
    if (sad::kSummaryLabels[f] >= 0) pe::SetHidden(d, sad::kSummaryLabels[f], 0);
    const int32_t element = sad::kSummaryValues[f];
    UpdateValue(d, element, text, a.alpha);
    // This colour is provisional, as the limit check overrides it. If figure 0 rises from 90 to
    // 120 against a limit of 100 in figure 1, it shows normal at 90 and over at 120, not the rise
    // colour.
    int32_t colour = ChangeColour(a.showAfter, s[0][f], s[1][f]);
    // S1 over S2 and S3 over S4 are over their limits, whichever state shows.
    if ((f == 0 && s[shown][0] > s[shown][1]) || (f == 2 && s[shown][2] > s[shown][3]))
      colour = sad::kColourOver;
    pe::SetTintFromRecord(d, element, colour, scd::kTintScale);
  }
}

namespace {

// The rows are filled by position and the members share one type, so the compiler won't catch a
// swapped order. A negative label or value index skips the writing of that element.
struct RowSpec {
  int32_t marker, label, value, labelTextId, fieldId, useSlotBlock;
};

// `b` and `f` hold the before and after records, each as a pair with the step record first and the
// full record second. The two values are handed back so that the caller can choose the up and down
// marks.
void DrawRow(ScreenSetAInfoHost* h, const RowSpec& row, char* text, const PageAnswers& a,
             SlotStatsRecord* const* b, SlotStatsRecord* const* f, int32_t slot, int32_t* beforeOut,
             int32_t* afterOut) {
  Object2D* d = h->display;
  for (int32_t e : {row.marker, row.label, row.value}) pe::SetHidden(d, e, 0);
  if (row.label >= 0) pe::SetTextId(d, row.label, row.labelTextId);
  // A row that asks for its slot's own figures reads that entry of the step record. Otherwise, or
  // for a slot outside 0 to 10, it reads the total of the full record: slot 4 gives step entry 4,
  // slot 11 the total.
  auto block = [&](SlotStatsRecord* step, SlotStatsRecord* full) -> SlotStatsEntry* {
    if (row.useSlotBlock != 0 && slot >= 0 && slot <= 10) return &step->entries[slot];
    return &full->entries[kSlotTotalEntry];
  };
  const int32_t before = TruncateSaturating(SlotSwitchValue(block(b[0], b[1]), row.fieldId));
  const int32_t after = TruncateSaturating(SlotSwitchValue(block(f[0], f[1]), row.fieldId));
  // The limit of 8 is the width of one rowTexts entry, so the two must change together.
  FormatString(text, 8, sad::kNumberFormat, a.showAfter != 0 ? after : before);
  if (row.value >= 0) {
    UpdateValue(d, row.value, text, a.alpha);
    pe::SetTintFromRecord(d, row.value, ChangeColour(a.showAfter, before, after), scd::kTintScale);
  }
  *beforeOut = before;
  *afterOut = after;
}

}  // namespace

void DrawInfoStatRows(ScreenSetAInfoHost* h) {
  if (GetCurrentStateModule() == nullptr || h->open == 0) return;
  Object2D* d = h->display;
  const PageAnswers a = AnswersOf(h);
  SlotStatsRecord stepBefore, fullBefore, stepAfter, fullAfter;
  ClearSlotStatsRecords(&stepBefore);
  ClearSlotStatsRecords(&fullBefore);
  ClearSlotStatsRecords(&stepAfter);
  ClearSlotStatsRecords(&fullAfter);
  if (a.page != nullptr) {
    a.page->Evaluate(&stepBefore, &fullBefore, 0);
    a.page->Evaluate(&stepAfter, &fullAfter, 1);
  }
  SlotStatsRecord* b[2] = {&stepBefore, &fullBefore};
  SlotStatsRecord* f[2] = {&stepAfter, &fullAfter};
  // Without a page the slot is 0, which selects no entry rows further down.
  const int32_t slot = a.page != nullptr ? a.page->slot : 0;
  int32_t before = 0, after = 0;
  for (int32_t r = 0; r < 6; ++r) {
    const sad::StatRowSpec& plan = sad::kInfoStatRows[r];
    RowSpec row{plan.markerElement, plan.labelElement, plan.valueElement,
                plan.labelTextId,   plan.fieldId,      plan.useSlotBlock};
    // Row 1 is the one fixed row whose meaning depends on the slot: slots 1 to 3 use the first
    // label and field, and slot 5, for example, the others.
    if (r == 1) {
      const bool first = slot >= 1 && slot <= 3;
      row.labelTextId = first ? sad::kStatRowLabelSlotA : sad::kStatRowLabelOther;
      row.fieldId = first ? sad::kStatRowFieldSlotA : sad::kStatRowFieldOther;
    }
    DrawRow(h, row, h->rowTexts[r], a, b, f, slot, &before, &after);
  }
  // All entry elements are hidden first and DrawRow shows the chosen ones again. Otherwise entries
  // of a previously shown slot would stay visible when the new slot has fewer.
  for (const sad::StatEntrySpec& e : sad::kInfoStatEntries)
    for (int32_t n : {e.markerElement, e.labelElement, e.valueElement, e.upElement, e.downElement})
      pe::SetHidden(d, n, 1);
  // The entries' candidates by the page's slot.
  int32_t chosen[4] = {-1, -1, -1, -1};
  int32_t count = 0;
  if (slot >= 1 && slot <= 7) {
    // Takes the first four candidates, in table order, that are valid for the slot. The bound on
    // count also protects the four places in `chosen`.
    for (int32_t c = 0; c < 7 && count < 4; ++c)
      if (IsValidSlotFieldValue(slot, uint32_t(sad::kStatEntryCandidates[c][0])) != 0) chosen[count++] = c;
  } else if (slot >= 8 && slot <= 10) {
    const int32_t* table = sad::kFixedStatEntries[slot - sad::kFirstFixedEntriesSlot];
    for (int32_t k = 0; k < 4; ++k) chosen[count++] = table[k];
  }
  for (int32_t k = 0; k < count; ++k) {
    const sad::StatEntrySpec& e = sad::kInfoStatEntries[k];
    RowSpec row{e.markerElement,
                e.labelElement,
                e.valueElement,
                sad::kStatEntryCandidates[chosen[k]][1],
                sad::kStatEntryCandidates[chosen[k]][0],
                1};
    // The six fixed rows use texts 0 to 5, so up to four entries use 6 to 9 and fill the ten
    // rowTexts exactly.
    DrawRow(h, row, h->rowTexts[6 + k], a, b, f, slot, &before, &after);
    const int32_t marks[2] = {e.upElement, e.downElement};
    for (int32_t m = 0; m < 2; ++m) {
      const int32_t n = marks[m];
      if (n < 0) continue;
      // True only on the first update of an after pass, since afterShown still holds the previous
      // update's state. Later updates let the animation run on.
      if (h->afterShown == 0 && a.showAfter == 1) pe::RestartAnimation(d, n);
      // With 5 before and 8 after, the up mark shows and the down mark stays hidden. Equal values
      // show neither, and the before state hides both.
      const bool shown = a.showAfter == 1 && (m == 0 ? after > before : after < before);
      pe::SetHidden(d, n, shown ? 0 : 1);
      pe::SetAlpha(d, n, a.alpha);
    }
  }
  // Stored after the loop, because every mark of this update has to compare against the previous
  // state.
  h->afterShown = a.showAfter;
}
