/*
 * Checks the decimal arithmetic on entry codes and the lookups in the code tables. A code is
 * treated as four two-digit pairs, so 12345678 is 12, 34, 56 and 78, and a mask flag of 1 zeroes
 * its pair. The lookups must give a fixed answer for an index outside their table.
 */
#include "match/state/entry_codes.h"

#include <gtest/gtest.h>

#include "match/state/state_data.h"

namespace {

TEST(EntryCodes, GroupArithmetic) {
  EXPECT_EQ(MaskCodeGroups(12345678, 0, 1, 0, 1), 12005600);
  EXPECT_EQ(MaskCodeGroups(12345678, 0, 0, 0, 0), 12345678);
  EXPECT_EQ(MaskCodeGroups(12345678, 1, 1, 1, 1), 0);
  EXPECT_EQ(MaskCodeGroups(-1234, 0, 0, 0, 0), -1234);  // each pair keeps the code's sign
  EXPECT_EQ(MaskCodeGroups(-1234, 0, 0, 1, 0), -34);
  // The part from 10000 up comes from the second code and the last four digits from the first:
  // 31777 with 52000 gives 5 * 10000 + 1777 = 51777.
  EXPECT_EQ(ReplaceCodeGroup(31020305, 40110000), 40110305);
  EXPECT_EQ(ReplaceCodeGroup(31777, 52000), 51777);
  EXPECT_EQ(MakeEntryCode(31000000, 2, 0, 0), 31020000);
  // 5 + 1 * 10000 + 2 * 100 + 3 = 10208.
  EXPECT_EQ(MakeEntryCode(5, 1, 2, 3), 10208);
  struct Case {
    int32_t a, b, group, family;
  };
  const Case cases[] = {
      {31020001, 31029999, 1, 1},
      {31020001, 31030000, 0, 1},
      {31000000, 31999999, 0, 1},
      {31000000, 32000000, 0, 0},
      {-5, 5, 1, 1},
      {-10000, 10000, 0, 1},
  };
  for (const Case& c : cases) {
    // The expected values fit comparing code / 10000 for the group and code / 1000000 for the
    // family, truncated toward zero: -5 and 5 both give 0, while -10000 and 10000 give groups -1
    // and 1 but share family 0.
    EXPECT_EQ(SameCodeGroup(c.a, c.b), c.group) << c.a << " " << c.b;
    EXPECT_EQ(SameCodeFamily(c.a, c.b), c.family) << c.a << " " << c.b;
  }
  EXPECT_EQ(IsBelowCodeLimit(30999999), 1);
  EXPECT_EQ(IsBelowCodeLimit(31000000), 0);
  EXPECT_EQ(IsBelowCodeLimit(-5), 1);
  EXPECT_EQ(NoEntryCode(), 99999999);
}

TEST(EntryCodes, TableLookupsAndTheirBounds) {
  for (int32_t c = 0; c < state_data::kCategoryCount; ++c)
    for (int32_t s = 0; s < 2; ++s) {
      EXPECT_EQ(GetIdTableWordA(c, s), state_data::kCategoryCodeTable[c][s]);
      // A row holds its two A words first and its two B words after them, hence 2 + s.
      EXPECT_EQ(GetIdTableWordB(c, s), state_data::kCategoryCodeTable[c][2 + s]);
    }
  // A saved record's category or selector past the table names no row.
  EXPECT_EQ(GetIdTableWordA(11, 0), 0);
  EXPECT_EQ(GetIdTableWordA(3, 2), 0);
  EXPECT_EQ(GetIdTableWordB(255, 0), NoEntryCode());
  EXPECT_EQ(GetIdTableWordB(3, 7), NoEntryCode());
  EXPECT_EQ(GetIdTableWordB(-1, 0), NoEntryCode());
  for (int32_t m = 0; m < state_data::kMaterialCount; ++m)
    EXPECT_EQ(IsIdTableMatch(state_data::kMaterialCategoryTable[size_t(m)], m), 1) << m;
  EXPECT_EQ(IsIdTableMatch(state_data::kMaterialCategoryTable[0] + 1, 0), 0);
  EXPECT_EQ(IsIdTableMatch(1, 52), 0);
  EXPECT_EQ(IsIdTableMatch(1, -1), 0);
}

}  // namespace
