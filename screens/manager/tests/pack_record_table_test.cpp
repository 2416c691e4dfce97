// The menu record table from writer-made packs: lookups by key, by group
// and sequence and by tag, the numbering, the table size cut and malformed
// files.
#include "screens/manager/pack_record_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "tools/fixtures/menu_record_writer.h"

namespace {

using fixtures::MenuFileRecordSpec;

// Fields that are not passed keep the writer's defaults, among them kind 0, so each test sets only
// what it checks.
MenuFileRecordSpec Rec(int32_t key, int32_t group, uint32_t options = 0) {
  MenuFileRecordSpec r;
  r.key = key;
  r.groupKey = group;
  r.options = options;
  return r;
}

// The set is created in SetUp, after the heaps_ member exists, and deleted in TearDown, before
// heaps_ is destroyed. Its whole life therefore lies inside that of the arena heaps.
class PackRecordTableTest : public ::testing::Test {
 protected:
  void SetUp() override { set_ = new PackRecordSet(); }
  void TearDown() override { delete set_; }
  // Gives 1 when the file is accepted and 0 when it is refused. Most callers pass a temporary that
  // is gone after the statement, so later lookups must not depend on the file's bytes.
  int32_t Parse(const std::vector<uint8_t>& file) {
    return ParsePackRecords(set_, file.data(), uint32_t(file.size()));
  }
  engine_test::ArenaHeaps heaps_{8u << 20};
  PackRecordSet* set_ = nullptr;
};

TEST_F(PackRecordTableTest, FieldsFlagsAndNumbering) {
  MenuFileRecordSpec a = Rec(10, 1);
  a.kind = 3;
  a.tag = 77;
  a.level = 5;
  a.mode = 2;
  a.flagId = 400;
  a.valueA = 11;
  a.valueB = 12;
  a.valueC = 13;
  a.limitLow = -5;
  a.limitHigh = 500;
  a.options = 0x1 | 0x4;
  a.switches = 0x3;  // the switches at 66 and 68: flags 0x4 and 0x1
  a.params[7] = -9;
  MenuFileRecordSpec skipped = Rec(15, 1);
  skipped.skip = true;
  MenuFileRecordSpec ender = Rec(20, 1, 0x2);  // ends the numbering
  MenuFileRecordSpec skippedEnder = Rec(25, 1, 0x2);
  skippedEnder.skip = true;
  // Table size 4: the converted records only, so the keys stay sorted.
  ASSERT_EQ(
      Parse(fixtures::WriteMenuRecordTable({a, skipped, ender, Rec(30, 1), skippedEnder, Rec(40, 2)}, 4)), 1);
  const PackRecord* r = FindPackRecord(&set_->table, 10);
  EXPECT_EQ(r->key, 10);
  EXPECT_EQ(r->tag, 77);
  EXPECT_EQ(r->kind, 3);
  // The level is not passed through unchanged: 5 in the file reads back as 4.
  EXPECT_EQ(r->level, 4);
  EXPECT_EQ(r->flagId, 400);
  EXPECT_EQ(r->valueA, 11);
  EXPECT_EQ(r->valueC, 13);
  EXPECT_EQ(r->limitLow, -5);
  // An exact comparison, so a stray bit fails too. The two switches account for 0x4 and 0x1; 0x2,
  // 0x8 and 0x10 have to come from the record's other fields.
  EXPECT_EQ(r->flags, 0x1u | 0x2u | 0x4u | 0x8u | 0x10u);
  EXPECT_EQ(r->params[7], -9);
  EXPECT_EQ(FindPackRecord(&set_->table, 20)->tag, -1);  // kind 0: no tag
  // Sequences: 10 -> 0, 20 -> 1 (ends), 30 -> 0, 40 -> 0; skipped records
  // take no number, but a skipped ender still restarts it.
  EXPECT_EQ(FindPackRecord(&set_->table, 20)->sequence, 1);
  EXPECT_EQ(FindPackRecord(&set_->table, 30)->sequence, 0);
  // A change of group does not restart the numbering by itself. Without the skipped ender at key
  // 25, record 40 would follow record 30 and get 1.
  EXPECT_EQ(FindPackRecord(&set_->table, 40)->sequence, 0);
  EXPECT_EQ(FindPackRecord(&set_->table, 15)->key, -1);  // not converted
  // The arguments are group, then sequence. Sequence 1 is unique in group 1, while records 10 and
  // 30 both carry 0 there.
  EXPECT_EQ(FindPackRecordInGroup(&set_->table, 1, 1)->key, 20);
  EXPECT_EQ(FindPackRecordInGroup(&set_->table, 2, 0)->key, 40);
  EXPECT_EQ(FindPackRecordInGroup(&set_->table, 0, 0)->key, -1);  // a group without records
  EXPECT_EQ(FindPackRecordInGroup(&set_->table, 9, 0)->key, -1);  // outside the groups
  // A miss gives a record with key -1 instead of null, which is why the lookups here are
  // dereferenced without a check.
  EXPECT_EQ(FindPackRecord(&set_->table, 999)->key, -1);
  // The highest group key plus one: 2 + 1 = 3, with the empty group 0 counted.
  EXPECT_EQ(set_->table.groupCount, 3);
}

TEST_F(PackRecordTableTest, ByTagWithOffsetsIntoLaterGroups) {
  MenuFileRecordSpec a = Rec(1, 0);
  a.kind = 2;
  a.tag = 5;
  MenuFileRecordSpec b = Rec(2, 0);
  MenuFileRecordSpec c = Rec(3, 1);
  c.kind = 2;
  c.tag = 6;
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({a, b, c})), 1);
  EXPECT_EQ(FindPackRecordByTag(set_, 2, 0, 6)->key, 3);
  // The offset steps on from the record that matched: tag 5 finds key 1, and one further is key 2,
  // although that record has neither this kind nor this tag.
  EXPECT_EQ(FindPackRecordByTag(set_, 2, 1, 5)->key, 2);
  EXPECT_EQ(FindPackRecordByTag(set_, 2, 2, 5)->key, 3);   // past the group, inside the table
  EXPECT_EQ(FindPackRecordByTag(set_, 2, 3, 5)->key, -1);  // past the table
  // Tag 5 exists, but only under kind 2; both have to match.
  EXPECT_EQ(FindPackRecordByTag(set_, 1, 0, 5)->key, -1);
}

TEST_F(PackRecordTableTest, TableSizeCutsAndUnsetRecordsRemain) {
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({Rec(1, 0), Rec(2, 0), Rec(3, 0)}, 2)), 1);
  EXPECT_EQ(FindPackRecord(&set_->table, 2)->key, 2);
  EXPECT_EQ(FindPackRecord(&set_->table, 3)->key, -1);
  EXPECT_EQ(set_->table.count, 2);
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({Rec(1, 0)}, 4)), 1);
  // The fields are read directly below, with no lookup before them to take over the newly parsed
  // table, so the take-over is done by hand.
  TakeOverPackRecords(&set_->table);
  ASSERT_EQ(set_->table.count, 4);
  // The file fills one of the four slots. The others still count and hold their unset values.
  EXPECT_EQ(set_->table.records[3].limitLow, 99999999);
  EXPECT_EQ(set_->table.records[3].sequence, 0xFFFF);
}

TEST_F(PackRecordTableTest, MalformedFilesKeepTheTable) {
  // Key 7 appears in none of the malformed files, so finding it later shows that this table
  // survived.
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({Rec(7, 0)})), 1);
  std::vector<uint8_t> cut = fixtures::WriteMenuRecordTable({Rec(1, 0), Rec(2, 0)});
  // One missing byte is enough: the header still announces two complete records.
  cut.resize(cut.size() - 1);
  // The last argument is the record count written to the header: it claims 2 while the file holds
  // one.
  std::vector<uint8_t> tooMany = fixtures::WriteMenuRecordTable({Rec(1, 0)}, 1, 2);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"no records", fixtures::WriteMenuRecordTable({}, 1, 0)},
      {"65537 records", fixtures::WriteMenuRecordTable({Rec(1, 0)}, 1, 65537)},
      {"table size 0", fixtures::WriteMenuRecordTable({Rec(1, 0)}, 0)},
      {"table size 65537", fixtures::WriteMenuRecordTable({Rec(1, 0)}, 65537)},
      {"cut short", cut},
      {"more records than bytes", tooMany},
      {"header only", std::vector<uint8_t>(12, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.file), 0) << c.name;
    EXPECT_EQ(FindPackRecord(&set_->table, 7)->key, 7) << c.name;
  }
  EXPECT_EQ(ParsePackRecords(set_, nullptr, 10), 0);
}

TEST_F(PackRecordTableTest, HugeGroupKeysGiveNoGroupsAndTheScanStillFinds) {
  // With this key, a group count of highest key plus one would overflow int32_t.
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({Rec(1, 0x7FFFFFFF), Rec(2, 0x7FFFFFFF)})), 1);
  EXPECT_EQ(FindPackRecordInGroup(&set_->table, 0x7FFFFFFF, 1)->key, 2);
  EXPECT_EQ(set_->table.groups, nullptr);
  EXPECT_EQ(set_->table.groupCount, 0);
}

// A group key at the limit gives no groups either (a tag lookup answers the
// fallback at once); one below it gives every group up to it.
TEST_F(PackRecordTableTest, AGroupKeyBeyondWhatATableCanHoldGivesNoGroups) {
  MenuFileRecordSpec tagged = Rec(1, int32_t(kPackRecordGroupLimit));
  tagged.kind = 2;
  tagged.tag = 5;
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({tagged, Rec(2, 3)})), 1);
  EXPECT_EQ(set_->table.groups, nullptr);
  EXPECT_EQ(set_->table.groupCount, 0);
  EXPECT_EQ(FindPackRecordInGroup(&set_->table, int32_t(kPackRecordGroupLimit), 0)->key, 1);
  EXPECT_EQ(FindPackRecordByTag(set_, 2, 0, 5)->key, -1);
  tagged.groupKey = int32_t(kPackRecordGroupLimit - 1);
  ASSERT_EQ(Parse(fixtures::WriteMenuRecordTable({tagged, Rec(2, 3)})), 1);
  // This lookup also takes over the new table, so the count read next belongs to it: (limit - 1) +
  // 1 = limit.
  EXPECT_EQ(FindPackRecordByTag(set_, 2, 0, 5)->key, 1);
  EXPECT_EQ(set_->table.groupCount, int32_t(kPackRecordGroupLimit));
}

TEST_F(PackRecordTableTest, ResourceLoadsEntryZeroOfAPack) {
  PackRecordSetResource resource;
  EXPECT_EQ(resource.heap, int32_t(LastHeapIndex()));
  // The second round loads over the first one's table, so replacing a loaded table is covered as
  // well as both storage kinds.
  for (auto kind : {fixtures::PackEntryKind::Plain, fixtures::PackEntryKind::Zlib}) {
    const std::vector<uint8_t> pack = fixtures::WriteMenuRecordPack({Rec(3, 0), Rec(4, 0)}, -1, kind);
    LoadPackRecordSet(&resource, pack.data(), uint32_t(pack.size()));
    EXPECT_EQ(FindPackRecord(&resource.table, 4)->sequence, 1);
  }
  // The pack's single entry has id 1, so there is no entry 0 to load.
  const std::vector<uint8_t> noEntry =
      fixtures::WritePack({fixtures::PackEntrySpec{1, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  LoadPackRecordSet(&resource, noEntry.data(), uint32_t(noEntry.size()));
  EXPECT_EQ(FindPackRecord(&resource.table, 4)->key, 4);  // kept
}

}  // namespace
