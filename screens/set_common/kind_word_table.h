// The per-kind word tables of both screen sets' controllers: one row of
// words per panel kind, where a panel keeps its list position across its
// own deletion. Set A's is 27 x 11 (columns 7 and 8 reset to -1), set B's
// 41 x 12 (columns 8 and 9). Writes outside the table do nothing and
// reads outside it answer 0 (signed checks: negative rows and columns are
// outside).
#pragma once

#include <cstdint>
#include <cstring>

#include "screens/set_common/screen_set_common_data.h"

template <int32_t Rows, int32_t Words>
void ResetKindWordTable(int32_t (&table)[Rows][Words], int32_t columnA, int32_t columnB) {
  std::memset(table, 0, sizeof(table));
  for (auto& row : table) {
    row[columnA] = screen_set_common_data::kKindWordReset;
    row[columnB] = screen_set_common_data::kKindWordReset;
  }
}

template <int32_t Rows, int32_t Words>
void SetKindWord(int32_t (&table)[Rows][Words], int32_t row, int32_t word, int32_t value) {
  if (row < 0 || row >= Rows || word < 0 || word >= Words) return;
  table[row][word] = value;
}

template <int32_t Rows, int32_t Words>
int32_t GetKindWord(const int32_t (&table)[Rows][Words], int32_t row, int32_t word) {
  if (row < 0 || row >= Rows || word < 0 || word >= Words) return 0;
  return table[row][word];
}
