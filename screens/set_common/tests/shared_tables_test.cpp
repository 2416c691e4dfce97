// The tables both screen sets share: the kind word tables of both sizes
// (their reset columns and their edges) and the panel descriptor's
// defaults and copy.
#include <gtest/gtest.h>

#include "screens/set_common/kind_word_table.h"
#include "screens/set_common/panel_desc_words.h"
#include "screens/set_common/screen_set_common_data.h"

namespace {

namespace pdw = panel_desc_words;
namespace scd = screen_set_common_data;

// The column arguments are word indexes within a row. The table starts uninitialised, so the sweep
// passes only because the reset writes every word, the zeros included.
template <int32_t Rows, int32_t Words>
void ExpectTable(int32_t columnA, int32_t columnB) {
  int32_t table[Rows][Words];
  ResetKindWordTable(table, columnA, columnB);
  for (int32_t r = 0; r < Rows; ++r)
    for (int32_t w = 0; w < Words; ++w)
      EXPECT_EQ(GetKindWord(table, r, w), w == columnA || w == columnB ? scd::kKindWordReset : 0);
  struct Case {
    int32_t row, word;
    bool inside;
  };
  // The first four cells lie one step past each edge: a write there must be dropped and a read
  // must give 0. With 11 words a row, {0, 11} would be row 1, word 0 in a flat index, so the word
  // needs its own bound. The last corner, {26, 10}, keeps its 55.
  for (const Case c : {Case{Rows, 0, false}, Case{0, Words, false}, Case{-1, 0, false}, Case{0, -1, false},
                       Case{Rows - 1, Words - 1, true}}) {
    SetKindWord(table, c.row, c.word, 55);
    EXPECT_EQ(GetKindWord(table, c.row, c.word), c.inside ? 55 : 0) << c.row << "," << c.word;
  }
}

TEST(SharedTablesTest, BothKindWordTablesResetTheirColumnsAndKeepToTheirEdges) {
  ExpectTable<27, 11>(7, 8);  // set A
  ExpectTable<41, 12>(8, 9);  // set B
}

TEST(SharedTablesTest, TheDescriptorDefaultsAndTheCopyKeepTheOwnGroups) {
  int32_t words[47];
  // The 77 differs from the defaults 0 and -1, so a word that was never written shows up.
  for (int32_t& w : words) w = 77;
  pdw::InitPanelDescWords(words, 47);
  EXPECT_EQ(words[pdw::kFrameGroup], scd::kDescFrameGroup);
  EXPECT_EQ(words[pdw::kParamArgA], scd::kDescParamArgA);
  EXPECT_EQ(words[pdw::kJobGroup], scd::kDescJobGroup);
  EXPECT_EQ(words[pdw::kHeapIndex], scd::kDescHeap);
  for (const int32_t w : {pdw::kParamArgB, pdw::kPreviousKind, pdw::kKind, pdw::kChildKind, pdw::kArgD})
    EXPECT_EQ(words[w], -1) << w;
  for (int32_t w = pdw::kPanelData; w < pdw::kPanelData + pdw::kPanelDataWords; ++w) EXPECT_EQ(words[w], 0);
  EXPECT_EQ(words[pdw::kPanelId], 0);
  EXPECT_EQ(words[45], 77);  // words past the shared ones are left alone
  int32_t source[47];
  // Each word gets its own value, so a copy from the wrong index is caught too.
  for (int32_t w = 0; w < 47; ++w) source[w] = 1000 + w;
  pdw::CopyPanelDescWords(words, source, 47);
  for (int32_t w = 0; w < 47; ++w) {
    // These four groups stay with the destination; word 45, still 77 until now, is copied and
    // becomes 1045.
    const bool kept = w == pdw::kFrameGroup || w == pdw::kParamArgA || w == pdw::kJobGroup || w == pdw::kArgB;
    if (!kept) {
      EXPECT_EQ(words[w], 1000 + w) << w;
    }
  }
  EXPECT_EQ(words[pdw::kFrameGroup], scd::kDescFrameGroup);
  EXPECT_EQ(words[pdw::kArgB], 0);
  pdw::InitPanelDescWords(words, 10);  // too short: nothing
  // A second reset would have put -1 here.
  EXPECT_EQ(words[pdw::kKind], 1000 + pdw::kKind);
}

}  // namespace
