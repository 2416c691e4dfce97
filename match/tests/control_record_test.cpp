#include "match/fighter/control_record.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The field numbers that write a word, as the record's numbering gives them
// ({first number, last number, first word}); every other number below 84
// writes nothing, apart from the rule fields 10-12, 64 and 65.
struct Run {
  uint32_t first, last, firstWord;
};
constexpr Run kPlainRuns[] = {
    {0, 9, 0},    {13, 17, 11}, {18, 18, 27}, {19, 28, 17}, {29, 29, 27},
    {30, 31, 28}, {38, 63, 31}, {66, 75, 59}, {80, 82, 73},
};

std::map<uint32_t, uint32_t> PlainFieldWords() {
  std::map<uint32_t, uint32_t> words;
  for (const Run& r : kPlainRuns)
    for (uint32_t n = r.first; n <= r.last; ++n) words[n] = r.firstWord + (n - r.first);
  return words;
}

// Each plain field number writes exactly its word, and nothing else.
TEST(ProcessIndexedEntry, EachPlainFieldWritesItsOwnWordOnly) {
  const auto words = PlainFieldWords();
  for (uint32_t n = 0; n < 100; ++n) {
    if (n >= 10 && n <= 12) continue;
    if (n == 64 || n == 65) continue;
    ControlRecord r{};
    ProcessIndexedEntry(&r, n, 0x5A5A);
    auto it = words.find(n);
    for (uint32_t w = 0; w < kControlRecordWords; ++w) {
      const int32_t expected = it != words.end() && it->second == w ? 0x5A5A : 0;
      EXPECT_EQ(r[w], expected) << "field " << n << " word " << w;
    }
  }
}

TEST(ProcessIndexedEntry, NumbersBeyondTheTableAndTheGapsChangeNothing) {
  for (uint32_t n : {32u, 37u, 76u, 79u, 83u, 1000u, 0xFFFFFFFFu}) {
    ControlRecord r{};
    ProcessIndexedEntry(&r, n, 7);
    for (uint32_t w = 0; w < kControlRecordWords; ++w) EXPECT_EQ(r[w], 0) << "field " << n << " word " << w;
  }
}

// Words 16, 30 and 69-72 are reached by no number.
TEST(ProcessIndexedEntry, SomeWordsAreReachedByNoNumber) {
  ControlRecord r{};
  for (uint32_t n = 0; n <= kLastControlField; ++n) ProcessIndexedEntry(&r, n, -1);
  for (uint32_t w : {16u, 30u, 69u, 70u, 71u, 72u}) EXPECT_EQ(r[w], 0) << w;
}

TEST(ProcessIndexedEntry, FieldsTenToTwelveEachReplaceWordTen) {
  struct Case {
    uint32_t number;
    int32_t value;
    int32_t word10;
  };
  const Case cases[] = {{10, 1, 1}, {10, 9, 1}, {11, 7, 2}, {12, -3, 4}, {10, 0, 0}, {11, 0, 0}, {12, 0, 0}};
  for (const Case& c : cases) {
    ControlRecord r{};
    r[10] = 0x70;  // replaced whole, not combined
    ProcessIndexedEntry(&r, c.number, c.value);
    EXPECT_EQ(r[10], c.word10) << c.number << " " << c.value;
  }
  ControlRecord r{};
  ProcessIndexedEntry(&r, 11, 7);
  EXPECT_EQ(r[10], 2);
  ProcessIndexedEntry(&r, 10, 0);
  EXPECT_EQ(r[10], 0);
}

TEST(ProcessIndexedEntry, FieldsSixtyFourAndFiveTurnAFirstOneIntoTheirStartValue) {
  ControlRecord r{};
  ProcessIndexedEntry(&r, 64, 1);
  EXPECT_EQ(r[57], 5);
  ProcessIndexedEntry(&r, 64, 1);  // the word is no longer 0
  EXPECT_EQ(r[57], 1);
  ProcessIndexedEntry(&r, 64, 9);
  EXPECT_EQ(r[57], 9);
  ProcessIndexedEntry(&r, 65, 1);
  EXPECT_EQ(r[58], 14);
  ControlRecord s{};
  ProcessIndexedEntry(&s, 65, 3);
  EXPECT_EQ(s[58], 3);
  ProcessIndexedEntry(&s, 65, 1);
  EXPECT_EQ(s[58], 1);
}

TEST(ProcessIndexedEntry, EighteenAndTwentyNineWriteTheSameWord) {
  ControlRecord r{};
  ProcessIndexedEntry(&r, 18, 4);
  EXPECT_EQ(r[27], 4);
  ProcessIndexedEntry(&r, 29, 6);
  EXPECT_EQ(r[27], 6);
  ProcessIndexedEntry(nullptr, 18, 4);
}

}  // namespace
