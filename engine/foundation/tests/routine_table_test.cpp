/*
 * Wraps routine table entries in packs, loads them into the global table, and checks the codes
 * read back by position. A load returns 1 and replaces the table, or returns 0 and leaves it
 * empty. The table is global, so the fixture clears it after each test.
 */
#include "engine/foundation/routine_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/foundation/tests/foundation_test_heaps.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_table_writer.h"

namespace {

std::vector<uint8_t> PackWith(std::vector<uint8_t> entry) {
  return fixtures::WritePack({{kRoutineTableEntryKey, fixtures::PackEntryKind::Plain, std::move(entry)}});
}

class RoutineTableTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearRoutineTable(); }
  FoundationTestHeaps heaps;
};

TEST_F(RoutineTableTest, CodesAreReadByPosition) {
  std::vector<uint8_t> pack = PackWith(fixtures::WriteRoutineTableEntry({4, 2, 7}));
  EXPECT_EQ(LoadRoutineTable(pack.data(), uint32_t(pack.size())), 1);
  EXPECT_EQ(RoutineTableCount(), 3u);
  EXPECT_EQ(RoutineTableCode(0), 4);
  EXPECT_EQ(RoutineTableCode(2), 7);
  // Three codes take positions 0 to 2, so position 3 is the first one outside and reads as -1.
  EXPECT_EQ(RoutineTableCode(3), -1);
}

TEST_F(RoutineTableTest, MalformedOrAbsentTablesLeaveItEmpty) {
  std::vector<uint8_t> good = PackWith(fixtures::WriteRoutineTableEntry({1}));
  std::vector<uint8_t> badMagic = fixtures::WriteRoutineTableEntry({1});
  badMagic[0] ^= 0xFF;
  std::vector<uint8_t> shortCodes = fixtures::WriteRoutineTableEntry({1, 2});
  // One byte less than two codes need: the whole table is refused, and the first code is not kept
  // either.
  shortCodes.resize(shortCodes.size() - 1);
  std::vector<uint8_t> tooMany =
      fixtures::WriteRoutineTableEntry(std::vector<int32_t>(kRoutineTableCapacity + 1, 1));
  std::vector<uint8_t> cases[] = {
      PackWith(badMagic),
      PackWith(shortCodes),
      PackWith(tooMany),
      PackWith({0x52, 0x54}),
      fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, {1, 2, 3}}}),  // no entry 6010
  };
  for (const std::vector<uint8_t>& pack : cases) {
    // A good table goes in before each bad pack. Without it, a count of 0 could not show that the
    // failed load cleared the table.
    ASSERT_EQ(LoadRoutineTable(good.data(), uint32_t(good.size())), 1);
    EXPECT_EQ(LoadRoutineTable(pack.data(), uint32_t(pack.size())), 0);
    EXPECT_EQ(RoutineTableCount(), 0u);  // the earlier table does not survive
    EXPECT_EQ(RoutineTableCode(0), -1);
  }
  EXPECT_EQ(LoadRoutineTable(nullptr, 0), 0);
}

}  // namespace
