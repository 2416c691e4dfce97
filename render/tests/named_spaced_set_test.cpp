/*
 * Checks how a named record of up to eight evenly spaced entries is filled, refilled and cleared.
 * Most tests start from a record scribbled with 0xAB, run one or more calls, then compare both the
 * bytes that should change and those that should keep the pattern. Fills go either through
 * separate arguments or through a descriptor, and the two routes must give identical records.
 */
#include "render/scene/named_spaced_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/math/math_data.h"
#include "render/scene/scene_data.h"

namespace {

constexpr float C0 = kMatrixOne;
constexpr float C1 = kMatrixZero;
constexpr float kSpan = kSpacedSetSpanA * kSpacedSetSpanB;

// A record whose every byte is 0xAB, so that what a call leaves shows.
NamedSpacedSet Scribbled() {
  NamedSpacedSet set;
  std::memset(&set, 0xAB, sizeof set);
  return set;
}

bool EntryIsScribbled(const NamedSpacedSetEntry& e) {
  NamedSpacedSetEntry scribbled;
  // Compares raw bytes, so a write to any field of the entry shows, even one that stores zero.
  std::memset(&scribbled, 0xAB, sizeof scribbled);
  return std::memcmp(&e, &scribbled, sizeof e) == 0;
}

TEST(NamedSpacedSetTest, SpacedValuesSpreadEvenlyOverTheSpan) {
  for (uint32_t count : {1u, 2u, 4u, 8u}) {  // powers of two divide the span exactly
    NamedSpacedSet set = Scribbled();
    // The argument after the two entry floats, 0.0f here, has no matching check because it is
    // ignored; 3.0f, 4 and 5 land in valueC, wordD and wordE.
    EXPECT_EQ(FillNamedSpacedSet(&set, "glare", count, 7, 1.5f, 2.5f, 0.0f, 3.0f, 4, 5), 1u);
    ASSERT_EQ(set.count, count);
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(set.entries[i].word, 7u);
      EXPECT_EQ(set.entries[i].a, 1.5f);
      EXPECT_EQ(set.entries[i].b, 2.5f);
      // Count 4 gives 0, 1/4, 1/2 and 3/4 of the span; the span's end is never reached. Dividing
      // by a power of two only shifts the exponent, so exact equality holds.
      EXPECT_EQ(set.entries[i].spacedValue, float(i) * (kSpan / float(count))) << count << " " << i;
    }
    for (uint32_t i = count; i < kNamedSpacedSetEntries; ++i) EXPECT_TRUE(EntryIsScribbled(set.entries[i]));
    EXPECT_EQ(set.valueC, 3.0f);
    EXPECT_EQ(set.wordD, 4u);
    EXPECT_EQ(set.wordE, 5u);
  }
  NamedSpacedSet three = Scribbled();
  FillNamedSpacedSet(&three, "three", 3, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(three.entries[0].spacedValue, 0.0f);
  // A third of the span may be rounded, so only the ratio is tested; doubling a float adds no
  // further rounding.
  EXPECT_EQ(three.entries[2].spacedValue, 2.0f * three.entries[1].spacedValue);
}

TEST(NamedSpacedSetTest, TheFixedTableIsWrittenWithEveryFill) {
  const Vector4 expected[8] = {
      {kSpacedSetTintHalf, kSpacedSetTintHalf, kSpacedSetTintHalf, C1},
      {kSpacedSetTintBright, kSpacedSetTintLow, kSpacedSetTintLow, C1},
      {C0, kSpacedSetTintFaint, kSpacedSetTintFaint, C1},
      {kSpacedSetTintHalf, kSpacedSetTintFaint, kSpacedSetTintMid, C1},
      {kSpacedSetTintFaint, kSpacedSetTintFaint, C0, C1},
      {kSpacedSetTintFaint, kSpacedSetTintLow, kSpacedSetTintFull, C1},
      {kSpacedSetTintFaint, kSpacedSetTintMid, kSpacedSetTintFaint, C1},
      {kSpacedSetTintLow, kSpacedSetTintHalf, kSpacedSetTintLow, C1},
  };
  NamedSpacedSet set = Scribbled();
  FillNamedSpacedSet(&set, "", 0, 0, 0, 0, 0, 0, 0, 0);  // no entries, still the table
  // A count of zero must leave all eight entries alone, which also rules out a spacing computed
  // from a division by zero being stored.
  for (uint32_t i = 0; i < kNamedSpacedSetEntries; ++i) EXPECT_TRUE(EntryIsScribbled(set.entries[i]));
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(set.table[r][c], expected[r][c]) << r << " " << c;
}

TEST(NamedSpacedSetTest, ClearingEmptiesNameAndCountAndKeepsEntriesAndTable) {
  NamedSpacedSet set = Scribbled();
  ClearNamedSpacedSet(&set);
  for (char ch : set.name) EXPECT_EQ(ch, 0);
  EXPECT_EQ(set.count, 0u);
  EXPECT_EQ(set.wordD, 0u);
  EXPECT_EQ(set.wordE, 0u);
  EXPECT_EQ(set.valueC, C1);
  EXPECT_TRUE(EntryIsScribbled(set.entries[0]));
  uint8_t table[sizeof set.table];
  std::memset(table, 0xAB, sizeof table);
  EXPECT_EQ(std::memcmp(set.table, table, sizeof table), 0);

  // Filling again replaces name, count and values; entries past the new
  // count keep what the last fill wrote.
  FillNamedSpacedSet(&set, "a longer name", 4, 1, 0, 0, 0, 0, 0, 0);
  // The second fill rewrites entries 0 and 1 only, so entry 3 still holds word 1 from the
  // four-entry fill.
  FillNamedSpacedSet(&set, "short", 2, 2, 0, 0, 0, 9.0f, 0, 0);
  EXPECT_STREQ(set.name, "short");
  // Index 5 is the first byte after "short"; without the padding, letters of the longer name would
  // remain behind the terminator.
  for (size_t i = 5; i < kNamedSpacedSetNameBytes; ++i) EXPECT_EQ(set.name[i], 0) << i;  // padded with zeros
  EXPECT_EQ(set.count, 2u);
  EXPECT_EQ(set.entries[1].word, 2u);
  EXPECT_EQ(set.entries[3].word, 1u);
  EXPECT_EQ(set.valueC, 9.0f);
}

TEST(NamedSpacedSetTest, TheIgnoredDescriptorFloatChangesNothing) {
  NamedSpacedSetDesc desc{"desc", 5, 3, 0.25f, 0.75f, 1.0f, 2.0f, 8, 9};
  NamedSpacedSet a = Scribbled(), b = Scribbled(), direct = Scribbled();
  EXPECT_EQ(FillNamedSpacedSetFromDesc(&a, &desc), 1u);
  desc.ignored = -1234.5f;
  FillNamedSpacedSetFromDesc(&b, &desc);
  // Whole records can be compared because both began with the same pattern: entries 5 to 7, which
  // a count of 5 leaves unwritten, match as well.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  // Passes 77.0f where the descriptor held 1.0f and then -1234.5f, so the direct route must ignore
  // that value too.
  FillNamedSpacedSet(&direct, "desc", 5, 3, 0.25f, 0.75f, 77.0f, 2.0f, 8, 9);
  EXPECT_EQ(std::memcmp(&a, &direct, sizeof a), 0);
}

// Mended: a count above the eight entries would write past them.
TEST(NamedSpacedSetTest, ACountAboveEightIsCutToEight) {
  // 9 is the first count past the limit, and 0xFFFFFFFF would pass as -1 if the limit were tested
  // on a signed value.
  for (uint32_t count : {9u, 100u, 0xFFFFFFFFu}) {
    NamedSpacedSet set = Scribbled();
    FillNamedSpacedSet(&set, "many", count, 6, 0, 0, 0, 3.0f, 4, 5);
    EXPECT_EQ(set.count, kNamedSpacedSetEntries);
    for (uint32_t i = 0; i < kNamedSpacedSetEntries; ++i) {
      EXPECT_EQ(set.entries[i].word, 6u);
      // The spacing follows the cut count: a request for 9 steps by an eighth of the span, not a
      // ninth.
      EXPECT_EQ(set.entries[i].spacedValue, float(i) * (kSpan / float(kNamedSpacedSetEntries)));
    }
    EXPECT_EQ(set.valueC, 3.0f);  // the fields after the entries are intact
    EXPECT_EQ(set.wordD, 4u);
    EXPECT_EQ(set.wordE, 5u);
  }
}

// Mended: a name of 255 characters or more leaves the field terminated.
TEST(NamedSpacedSetTest, LongNamesAreCutAndTerminated) {
  for (size_t length : {254u, 255u, 256u, 300u}) {
    NamedSpacedSet set = Scribbled();
    const std::string name(length, 'n');
    FillNamedSpacedSet(&set, name.c_str(), 1, 0, 0, 0, 0, 0, 0, 0);
    // The lengths straddle the limit of one byte less than the field, where a name stops fitting
    // whole and starts being cut.
    EXPECT_EQ(std::strlen(set.name), std::min<size_t>(length, kNamedSpacedSetNameBytes - 1)) << length;
    // The scribble made this byte nonzero, so a zero here was written by the fill, as terminator
    // or as padding.
    EXPECT_EQ(set.name[kNamedSpacedSetNameBytes - 1], 0);
  }
}

}  // namespace
