/*
 * Helpers that hide, draw and read the rows of a list panel. A table's first row record is both
 * the key to its text set and the start from which the records of each row are worked out. The
 * text sets persist between calls.
 */
#include "ui/screen_set_b/panels/list_rows.h"

#include <map>

#include "engine/text/string_utils.h"
#include "ui/screen_set_common/list_state.h"
#include "ui/screen_set_common/panel_elements.h"
#include "ui/screen_set_common/screen_set_common_data.h"

namespace sbd = set_b_data;

ListRowTexts* ListRowTextsFor(int32_t firstRowRecord) {
  // One set per row table for the life of the program (the tables are the
  // game data's few, fixed ones).
  static std::map<int32_t, ListRowTexts>* texts = new std::map<int32_t, ListRowTexts>();
  // The first request for a table creates its entry. Map nodes do not move, so pointers handed out
  // earlier stay valid as tables are added.
  return &(*texts)[firstRowRecord];
}

void HideListRows(Object2D* d, int32_t firstRowRecord) {
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    const sbd::ShopRowRecords r = sbd::ListRowRecords(firstRowRecord, k);
    // A negative number marks an element the row does not have.
    for (const int32_t n : {r.normal, r.highlight, r.picture, r.name, r.value, r.badge, r.extraA, r.extraB})
      if (n >= 0) panel_elements::SetHidden(d, n, 1);
  }
}

void ShowListHeaderNumber(Object2D* d, int32_t record, char* buffer, int32_t value) {
  FormatString(buffer, sbd::kHeaderTextBytes, sbd::kHeaderNumberFormat, value);
  panel_elements::SetText(d, record, buffer);
}

void ShowListRowLooks(Object2D* d, const sbd::ShopRowRecords& row, int32_t highlighted, float pulse) {
  // With highlighted 1 the normal record is hidden and the highlight record shown; with 0 it is
  // the reverse.
  if (row.normal >= 0) panel_elements::SetHidden(d, row.normal, uint32_t(highlighted));
  if (row.highlight >= 0) panel_elements::SetHidden(d, row.highlight, highlighted == 0 ? 1 : 0);
  const float grey = pulse * screen_set_common_data::kTintScale;
  panel_elements::SetTint(d, row.highlight, grey, grey, grey);
}

int32_t SelectedListEntryIndex(const ListState& list) {
  const int32_t i = list.Selected();
  return i >= 0 && i < sbd::kListEntries ? i : 0;
}

int32_t ClampMoney(int64_t money) {
  if (money < 0) return 0;
  // Compared in 64 bits before narrowing, so a huge sum gives the limit and not a wrapped value.
  if (money > sbd::kMoneyLimit) return sbd::kMoneyLimit;
  return int32_t(money);
}
