/*
 * Builds packs with a resource table entry, creates the global holder from them, and checks the
 * published count and records. An index without a record, or a lookup with no holder, gives the
 * default record. Creating does nothing while a holder exists, so a test destroys the old one
 * before it loads another pack.
 */
#include "engine/foundation/resource_table_holder.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/foundation/tests/foundation_test_heaps.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// The entry is a zero word, the announced count, then `written` records of four little-endian
// words. The words count up from 1 across the records, so record 1 ends with 1 * 4 + 3 + 1 = 8.
// Different arguments give a count that disagrees with the bytes.
std::vector<uint8_t> HolderPack(uint32_t announced, uint32_t written) {
  ByteWriter w;
  w.LE32(0);
  w.LE32(announced);
  for (uint32_t i = 0; i < written; ++i)
    for (uint32_t k = 0; k < 4; ++k) w.LE32(i * 4 + k + 1);
  return fixtures::WritePack({{kResourceTableEntryKey, fixtures::PackEntryKind::Plain, w.Take()}});
}

class ResourceTableHolderTest : public ::testing::Test {
 protected:
  // A holder left over would make the next test's create do nothing.
  void TearDown() override { DestroyResourceTableHolder(); }
  FoundationTestHeaps heaps;
};

TEST_F(ResourceTableHolderTest, RecordsArePublishedBigEndian) {
  std::vector<uint8_t> pack = HolderPack(2, 2);
  CreateResourceTableHolder(0, pack.data(), uint32_t(pack.size()));
  ASSERT_NE(gResourceTableHolder, nullptr);
  EXPECT_EQ(gResourceTableHolder->count, 2);
  EXPECT_EQ(LoadBE32(GetResourceRecord(0)->bytes), 1u);  // stored 01 00 00 00
  EXPECT_EQ(LoadBE32(GetResourceRecord(1)->bytes + 12), 8u);
  EXPECT_EQ(GetResourceRecord(2), DefaultResourceRecord());
  ResourceTableHolder* first = gResourceTableHolder;
  CreateResourceTableHolder(0, pack.data(), uint32_t(pack.size()));  // one exists: nothing
  EXPECT_EQ(gResourceTableHolder, first);
  DestroyResourceTableHolder();
  EXPECT_EQ(gResourceTableHolder, nullptr);
  EXPECT_EQ(GetResourceRecord(0), DefaultResourceRecord());  // no dangling table
}

TEST_F(ResourceTableHolderTest, CountsAreLimitedToStorageAndBytes) {
  std::vector<uint8_t> many = HolderPack(200, 200);
  CreateResourceTableHolder(0, many.data(), uint32_t(many.size()));
  // All 200 records are in the pack, but the count stops at 128.
  EXPECT_EQ(gResourceTableHolder->count, 128);
  DestroyResourceTableHolder();
  std::vector<uint8_t> lying = HolderPack(50, 3);
  CreateResourceTableHolder(0, lying.data(), uint32_t(lying.size()));
  // 50 are announced and three have bytes, so the count is 3.
  EXPECT_EQ(gResourceTableHolder->count, 3);
  DestroyResourceTableHolder();
  std::vector<uint8_t> empty = HolderPack(0, 0);
  CreateResourceTableHolder(0, empty.data(), uint32_t(empty.size()));
  EXPECT_EQ(gResourceTableHolder->count, 0);
}

TEST_F(ResourceTableHolderTest, MissingEntryPublishesNothing) {
  std::vector<uint8_t> other = fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  CreateResourceTableHolder(0, other.data(), uint32_t(other.size()));
  // A missing entry still leaves a holder, with a count of 0.
  ASSERT_NE(gResourceTableHolder, nullptr);
  EXPECT_EQ(gResourceTableHolder->count, 0);
  EXPECT_EQ(GetResourceRecord(0), DefaultResourceRecord());
}

}  // namespace
