/*
 * Shows the figures of the holder's current entry in the scene's text records. Both refreshes have
 * the entry fill cleared statistics records twice, variant 0 for the set as it stands and variant
 * 1 with the candidate, then turn the floats into whole numbers and set text, colour and alpha.
 * RefreshItemStatistics has to run first in a frame, because it calls the entry's Prepare, which
 * settles what CompareMode answers to both. The formatted texts live in one static block, and the
 * holder's comparisonState remembers whether the last comparison refresh compared.
 */
#include "screens/set_b/scene/holder_display.h"

#include <cmath>

#include "engine/records/player_records.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_types.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/object2d/object2d_services.h"

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

namespace {

// The scene's static texts of the holder: the counter, the five fields,
// the six rows and four columns.
struct HolderTexts {
  char counter[16];
  char fields[5][16];
  char rows[6][8];
  char columns[4][8];
};
// Made on first use and never deleted, so a text pointer handed to SetText stays readable after
// the refresh has returned.
HolderTexts& HolderTextArea() {
  static HolderTexts* texts = new HolderTexts();
  return *texts;
}

// Null for an index outside the entries as well as for an entry that was never made; callers test
// this one result.
ParamHolderEntry* CurrentHolderEntry(ScreenSetBParamHolder* h) {
  const int32_t i = h->currentEntry;
  return i >= 0 && i < sbd::kHolderEntries ? h->entries[i] : nullptr;
}

// The bound includes kSlotTotalEntry, because the totals are read as a block of their own. Any
// other block, such as a kind without a slot, gives 0 instead of reading past the record.
int32_t FigureOf(SlotStatsRecord& r, int32_t block, int32_t field) {
  if (block < 0 || block > kSlotTotalEntry) return 0;
  return ShownFigure(SlotSwitchValue(&r.entries[block], field));
}

// The value item: its text, shown, its colour by the comparison, its opacity.
void ShowCompareValue(Object2D* d, int32_t item, char* text, int32_t cur, int32_t cand, bool compare,
                      float opacity) {
  // The 8 is the size of one row or column buffer in HolderTexts and has to change with them.
  FormatString(text, 8, sbd::kCompareValueFormat, compare ? cand : cur);
  pe::SetText(d, item, text);
  pe::SetHidden(d, item, 0);
  // With cur 120 and cand 135 a comparison shows 135 in the higher colour; equal figures stay
  // plain, and without a comparison 120 is shown plain.
  int32_t colour = sbd::kColourPlain;
  if (compare && cand > cur) colour = sbd::kColourHigher;
  if (compare && cand < cur) colour = sbd::kColourLower;
  pe::SetTintFromRecord(d, item, colour, scd::kTintScale);
  pe::SetAlpha(d, item, opacity);
}

}  // namespace

int32_t ShownFigure(float v) {
  if (std::isnan(v) || v <= -2147483648.0f) return INT32_MIN;
  if (v >= 2147483647.0f) return INT32_MAX;
  return int32_t(v);
}

void RefreshItemStatistics(ScreenSetBParamHolder* h, float x) {
  if (h == nullptr) return;
  Object2D* d = h->displayObject;
  HolderTexts& t = HolderTextArea();
  // The balance is written before any early return, so it stays current even with comparing off or
  // no entry selected.
  FormatInteger(t.counter, sizeof(t.counter), GetRecordStoreBalance(), 1, 0);
  pe::SetText(d, sbd::kStatCounterRecord, t.counter);
  // With comparing off the block is hidden here and the return below leaves it so. With comparing
  // on but no state or entry, the records keep their last look.
  if (h->comparing == 0) {
    for (const int32_t n : sbd::kStatLabelRecords)
      if (n >= 0) pe::SetHidden(d, n, 1);
    for (const int32_t n : sbd::kStatValueRecords) pe::SetHidden(d, n, 1);
  }
  ParamHolderEntry* e = CurrentHolderEntry(h);
  if (GetCurrentStateModule() == nullptr || h->comparing == 0 || e == nullptr) return;
  // Prepare stores whether the entry holds a candidate, and CompareMode reads that, so it has to
  // come first.
  e->Prepare();
  const bool compare = e->CompareMode() == 0;
  e->Opacity();
  SlotStatsRecord a, b;
  ClearSlotStatsRecords(&a);
  // The first output is left out with null because this block reads just the totals record.
  e->FillFigures(nullptr, &a, 0);
  ClearSlotStatsRecords(&b);
  e->FillFigures(nullptr, &b, 1);
  // The order matters: indices 0 and 1 are one used/capacity pair, 2 and 3 the other, and the
  // over-limit tests below rely on it.
  const int32_t fields[4] = {sbd::kStatUsedA, sbd::kStatCapacityA, sbd::kStatUsedB, sbd::kStatCapacityB};
  int32_t va[5], vb[5];
  for (int32_t k = 0; k < 4; ++k) {
    va[k] = FigureOf(a, kSlotTotalEntry, fields[k]);
    vb[k] = FigureOf(b, kSlotTotalEntry, fields[k]);
  }
  // The fifth figure is no single field of the total entry but is worked out from the whole
  // record.
  va[4] = DeriveSlotStatsValues(&a);
  vb[4] = DeriveSlotStatsValues(&b);
  const int32_t* shown = compare ? vb : va;
  for (int32_t k = 0; k < 5; ++k) {
    if (sbd::kStatLabelRecords[k] >= 0) pe::SetHidden(d, sbd::kStatLabelRecords[k], 0);
    if (k == 3) {
      const char* unit = LookupText(sbd::kStatUnitText);
      FormatString(t.fields[k], sizeof(t.fields[k]), sbd::kStatUnitFormat, shown[k],
                   unit != nullptr ? unit : "");
    } else {
      FormatString(t.fields[k], sizeof(t.fields[k]), sbd::kStatPlainFormat, shown[k]);
    }
    const int32_t value = sbd::kStatValueRecords[k];
    pe::SetText(d, value, t.fields[k]);
    pe::SetHidden(d, value, 0);
    pe::SetAlpha(d, value, x);
    // The comparison sets va against vb, while the limit tests use the shown figures. A candidate
    // that takes the used figure from 48 to 52 with capacity 50 is first coloured higher, then
    // over the limit.
    int32_t colour = sbd::kColourPlain;
    if (compare && vb[k] > va[k]) colour = sbd::kColourHigher;
    if (compare && vb[k] < va[k]) colour = sbd::kColourLower;
    // Used above capacity is over the limit, whatever the comparison gave.
    if (k == 0 && shown[1] < shown[0]) colour = sbd::kColourOverLimit;
    if (k == 2 && shown[3] < shown[2]) colour = sbd::kColourOverLimit;
    pe::SetTintFromRecord(d, value, colour, scd::kTintScale);
  }
}

// Does not call Prepare itself: CompareMode answers with what RefreshItemStatistics prepared
// earlier in the frame. An early return leaves both the records and comparisonState untouched.
void RefreshEntryComparison(ScreenSetBParamHolder* h) {
  if (h == nullptr || GetCurrentStateModule() == nullptr || h->comparing == 0) return;
  ParamHolderEntry* e = CurrentHolderEntry(h);
  if (e == nullptr) return;
  Object2D* d = h->displayObject;
  HolderTexts& t = HolderTextArea();
  const bool compare = e->CompareMode() == 0;
  const float opacity = e->Opacity();
  SlotStatsRecord a0, b0, a1, b1;
  ClearSlotStatsRecords(&a0);
  ClearSlotStatsRecords(&b0);
  // Each variant fills two records: the first is read below at the entry's kind, the second at the
  // total entry.
  e->FillFigures(&a0, &b0, 0);
  ClearSlotStatsRecords(&a1);
  ClearSlotStatsRecords(&b1);
  e->FillFigures(&a1, &b1, 1);
  const int32_t kind = e->kind;
  for (int32_t r = 0; r < 6; ++r) {
    // A copy, so that row 1 can be changed for the kind without altering the table.
    sbd::CompareRowSpec row = sbd::kCompareRows[r];
    if (r == 1) {
      // Kinds 1 to 3 take the first text and field, others the second: kind 2 gives choice 0, kind
      // 5 gives choice 1.
      const int32_t choice = kind >= 1 && kind <= 3 ? 0 : 1;
      row.labelText = sbd::kCompareRowOneTexts[choice];
      row.field = sbd::kCompareRowOneFields[choice];
    }
    for (const int32_t n : {row.itemA, row.label})
      if (n >= 0) pe::SetHidden(d, n, 0);
    pe::SetTextId(d, row.label, row.labelText);
    const int32_t cur =
        row.source == 0 ? FigureOf(b0, kSlotTotalEntry, row.field) : FigureOf(a0, kind, row.field);
    const int32_t cand =
        row.source == 0 ? FigureOf(b1, kSlotTotalEntry, row.field) : FigureOf(a1, kind, row.field);
    ShowCompareValue(d, row.value, t.rows[r], cur, cand, compare, opacity);
  }
  // Columns are hidden first because the number chosen below varies by kind; those not filled
  // again stay hidden.
  for (int32_t c = 0; c < sbd::kCompareColumns; ++c) {
    const sbd::CompareColumnRecords cr = sbd::CompareColumnRecordsOf(c);
    for (const int32_t n : {cr.itemA, cr.label, cr.value, cr.indicatorA, cr.indicatorB})
      pe::SetHidden(d, n, 1);
  }
  // HolderTexts has four column buffers, so kCompareColumns must not exceed 4.
  sbd::ComparePair chosen[sbd::kCompareColumns];
  int32_t count = 0;
  // Kinds 1 to 7 take the first candidates valid for the kind, in table order, until the columns
  // are full. The fixed kinds take their own table row, and other kinds leave count at 0 and show
  // no columns.
  if (kind >= 1 && kind <= 7) {
    for (const sbd::ComparePair& p : sbd::kCompareCandidates)
      if (count < sbd::kCompareColumns && IsValidSlotFieldValue(kind, uint32_t(p.field)) != 0)
        chosen[count++] = p;
  } else if (kind >= sbd::kCompareFixedFirstSlot &&
             kind < sbd::kCompareFixedFirstSlot + sbd::kCompareFixedSlots) {
    const sbd::ComparePair* fixed = sbd::kCompareFixedColumns[kind - sbd::kCompareFixedFirstSlot];
    for (int32_t k = 0; k < sbd::kCompareColumns; ++k) chosen[count++] = fixed[k];
  }
  for (int32_t c = 0; c < count; ++c) {
    const sbd::CompareColumnRecords cr = sbd::CompareColumnRecordsOf(c);
    pe::SetHidden(d, cr.itemA, 0);
    pe::SetHidden(d, cr.label, 0);
    pe::SetTextId(d, cr.label, chosen[c].labelText);
    const int32_t cur = FigureOf(b0, kSlotTotalEntry, chosen[c].field);
    const int32_t cand = FigureOf(b1, kSlotTotalEntry, chosen[c].field);
    ShowCompareValue(d, cr.value, t.columns[c], cur, cand, compare, opacity);
    // Restarts the indicators just on the change from not comparing to comparing, not on each
    // refresh while it lasts.
    if (compare && h->comparisonState == 0) {
      pe::RestartAnimation(d, cr.indicatorA);
      pe::RestartAnimation(d, cr.indicatorB);
    }
  }
  // Stored after the loop so that every column above still sees the previous refresh's state.
  h->comparisonState = compare ? 1 : 0;
}
