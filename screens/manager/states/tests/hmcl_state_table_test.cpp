/*
 * Tests the two record tables behind the state machine, from a delivered pack to a lookup by id. A
 * table publishes itself in its global when built and clears it when destroyed; a delivery fills
 * its records, and the Find functions copy the matching record into the caller's buffer. The later
 * tests cover missing entries, exhausted heaps, and building and destroying a table in memory the
 * caller supplies.
 */
#include "screens/manager/states/hmcl_state_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/heap_object.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hmcl_table_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::HmclTableRecordSpec;
using fixtures::kHmclModeTableShape;
using fixtures::kHmclStateTableShape;
using manager_test::Deliver;

class HmclStateTableTest : public manager_test::ManagerFixture {
 protected:
  // Deletes what a test left behind. A test that deletes a table itself must null the member, or
  // the table would be deleted twice.
  void TearDown() override {
    if (state_ != nullptr) DeleteHeapObject(state_, 1);
    if (mode_ != nullptr) DeleteHeapObject(mode_, 1);
    ManagerFixture::TearDown();
  }
  // Overwrites the member without deleting the table it held, so a test that builds several must
  // delete the earlier one first.
  HmclStateTable* NewStateTable() { return state_ = NewHeapObject<HmclStateTable>(); }
  HmclModeTable* NewModeTable() { return mode_ = NewHeapObject<HmclModeTable>(); }

  HmclStateTable* state_ = nullptr;
  HmclModeTable* mode_ = nullptr;
};

// Reads two bytes with the high one first: 0x01, 0x02 gives 0x0102, whatever the byte order of the
// machine running the test.
uint16_t BE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

TEST_F(HmclStateTableTest, WholeRecordsOnlyAndTheGlobalFollowsTheObject) {
  struct Case {
    uint32_t records;
    uint32_t trailing;
  };
  // The count is rounded down to whole records: three records and 5 more bytes give 3, and 27
  // bytes alone give 0. dataSize still includes the trailing bytes.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{3, 5}, Case{0, 27}}) {
    HmclStateTable* table = NewStateTable();
    EXPECT_EQ(gHmclStateTable, table);
    std::vector<HmclTableRecordSpec> records(c.records);
    for (uint32_t i = 0; i < c.records; ++i) records[i].stateId = uint16_t(i + 1);
    Deliver(table, fixtures::WriteHmclTablePack(kHmclStateTableShape, records, c.trailing));
    EXPECT_EQ(HmclMachineResourceLoaded(table), 1u);
    EXPECT_EQ(table->recordCount, int32_t(c.records)) << c.records << "+" << c.trailing;
    EXPECT_EQ(table->dataSize, int32_t(c.records * kHmclStateRecordBytes + c.trailing));
    DeleteHeapObject(table, 1);
    state_ = nullptr;
    EXPECT_EQ(gHmclStateTable, nullptr);
  }
}

TEST_F(HmclStateTableTest, FieldsTurnBigEndianAndSingleBytesStay) {
  HmclStateTable* table = NewStateTable();
  HmclTableRecordSpec r;
  r.fields = {0x0102, 0xA0B0};
  r.stateId = 0x0304;
  r.singles = {0x11, 0xFF, 0x22};
  Deliver(table, fixtures::WriteHmclTablePack(kHmclStateTableShape, {r}));
  HmclStateRecord out{};
  ASSERT_EQ(FindHmclStateRecord(table, 0x0304, &out), 1);
  // Ten two-byte fields fill bytes 0 to 19, so the id sits at 20 and the single bytes follow from
  // 22.
  EXPECT_EQ(BE16(out.bytes), 0x0102);
  EXPECT_EQ(BE16(out.bytes + 2), 0xA0B0);
  EXPECT_EQ(BE16(out.bytes + 20), 0x0304);
  EXPECT_EQ(out.bytes[22], 0x11);
  EXPECT_EQ(out.bytes[23], 0xFF);
  EXPECT_EQ(out.bytes[24], 0x22);
}

TEST_F(HmclStateTableTest, LookupTakesTheFirstMatchAndLeavesOutAloneOnAMiss) {
  HmclStateTable* table = NewStateTable();
  HmclTableRecordSpec a, b, c;
  a.stateId = 7;
  a.fields = {1};
  b.stateId = 9;
  b.fields = {2};
  c.stateId = 9;
  c.fields = {3};
  Deliver(table, fixtures::WriteHmclTablePack(kHmclStateTableShape, {a, b, c}));
  struct Case {
    int32_t id;
    int32_t found;
    uint16_t first;
  };
  // Id 9 is there twice and must give the earlier record, whose first field is 2 and not 3.
  // 0x10009 has 9 in its low 16 bits and must still miss, so the id is compared in full.
  for (const Case k :
       {Case{9, 1, 2}, Case{7, 1, 1}, Case{8, 0, 0xCDCD}, Case{0x10009, 0, 0xCDCD}, Case{-1, 0, 0xCDCD}}) {
    HmclStateRecord out;
    // The fill pattern shows whether a miss wrote anything: an untouched buffer reads back as
    // 0xCDCD.
    std::memset(out.bytes, 0xCD, sizeof out.bytes);
    EXPECT_EQ(FindHmclStateRecord(table, k.id, &out), k.found) << k.id;
    EXPECT_EQ(BE16(out.bytes), k.first) << k.id;
  }
}

TEST_F(HmclStateTableTest, ModeTableReadsEntryOneAndItsOwnLayout) {
  HmclModeTable* table = NewModeTable();
  EXPECT_EQ(gHmclModeTable, table);
  HmclTableRecordSpec r;
  r.fields = std::vector<uint16_t>(16, 0x0A0B);
  r.stateId = 42;
  r.singles = {0x80, 0x7F};
  // An entry 0 (a state table) is not read.
  std::vector<uint8_t> stateEntry = fixtures::WriteHmclTableEntry(kHmclStateTableShape, {r});
  // Two mode records against one state record, so the count of 2 below tells which entry was read.
  std::vector<uint8_t> modeEntry = fixtures::WriteHmclTableEntry(kHmclModeTableShape, {r, r});
  Deliver(table, fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, stateEntry},
                                      {1, fixtures::PackEntryKind::Plain, modeEntry}}));
  EXPECT_EQ(table->recordCount, 2);
  HmclModeRecord out{};
  ASSERT_EQ(FindHmclModeRecord(table, 42, &out), 1);
  for (int f = 0; f < 16; ++f) EXPECT_EQ(BE16(out.bytes + 2 * f), 0x0A0B) << f;
  // Sixteen two-byte fields come first here, which moves the id to byte 32 and the two single
  // bytes to 34 and 35.
  EXPECT_EQ(BE16(out.bytes + 32), 42);
  EXPECT_EQ(out.bytes[34], 0x80);
  EXPECT_EQ(out.bytes[35], 0x7F);
}

TEST_F(HmclStateTableTest, WithoutItsEntryOrDataTheTableStaysEmpty) {
  HmclModeTable* table = NewModeTable();
  // Before any data: nothing found.
  EXPECT_EQ(FindHmclModeRecord(table, 0, nullptr), 0);
  HmclTableRecordSpec r;
  r.stateId = 1;
  // A pack with only the state table's entry.
  Deliver(table, fixtures::WriteHmclTablePack(kHmclStateTableShape, {r}));
  // The loaded word reports that the delivery is over, not that records arrived: it is 1 while
  // records stays null.
  EXPECT_EQ(HmclMachineResourceLoaded(table), 1u);
  EXPECT_EQ(table->records, nullptr);
  EXPECT_EQ(table->recordCount, 0);
  EXPECT_EQ(FindHmclModeRecord(table, 1, nullptr), 0);
  // A file that could not be read.
  HmclStateTable* state = NewStateTable();
  ResourceHandleOnLoaded(nullptr, 0, state);
  EXPECT_EQ(state->recordCount, 0);
}

TEST_F(HmclStateTableTest, AFailedRecordAllocationLeavesTheTableEmpty) {
  HmclStateTable* table = NewStateTable();
  // More records than heap 44 can hold.
  std::vector<HmclTableRecordSpec> records(kHeapKilobytes * 1024 / kHmclStateRecordBytes + 1);
  Deliver(table, fixtures::WriteHmclTablePack(kHmclStateTableShape, records));
  EXPECT_EQ(table->records, nullptr);
  EXPECT_EQ(table->recordCount, 0);
  EXPECT_EQ(FindHmclStateRecord(table, 0, nullptr), 0);
}

}  // namespace

namespace {

// Free bytes in the calling thread's current heap; equal values before and after show that a table
// gave back all it took.
uint32_t ThreadHeapFree() {
  HeapInfo info{};
  GetHeapInfo(GetThreadHeap(), &info);
  return info.freeBytes;
}

TEST_F(HmclStateTableTest, TheTablesBuildAndDeleteInPlace) {
  const uint32_t before = ThreadHeapFree();
  HmclStateTable* state = CreateHmclStateTable();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(gHmclStateTable, state);
  // The flag 1 also frees the table's memory. The returned pointer is good for comparing only.
  EXPECT_EQ(DestroyHmclStateTable(state, 1), state);
  EXPECT_EQ(gHmclStateTable, nullptr);
  EXPECT_EQ(ThreadHeapFree(), before);
  void* memory = AllocHeapBlock(uint32_t(sizeof(HmclModeTable)), kAllocObject);
  HmclModeTable* mode = ConstructHmclModeTable(memory);
  ASSERT_EQ(mode, memory);
  EXPECT_EQ(gHmclModeTable, mode);
  EXPECT_EQ(DestroyHmclModeTable(mode, 0), mode);  // the memory stays
  EXPECT_EQ(gHmclModeTable, nullptr);
  // Flag 0 ended the object but kept its block, so the heap is still short until the block is
  // freed by hand.
  EXPECT_LT(ThreadHeapFree(), before);
  HeapFree(memory, kAllocObject);
  EXPECT_EQ(ThreadHeapFree(), before);
  EXPECT_EQ(ConstructHmclStateTable(nullptr), nullptr);
  EXPECT_EQ(ConstructHmclModeTable(nullptr), nullptr);
  EXPECT_EQ(DestroyHmclStateTable(nullptr, 1), nullptr);
  EXPECT_EQ(DestroyHmclModeTable(nullptr, 1), nullptr);
}

TEST_F(HmclStateTableTest, AFailedAllocationLeavesTheStateTableGlobalEmpty) {
  std::vector<void*> held;
  // Going from large to small uses up the remainders the larger blocks could not fill, down to
  // pieces of 16 bytes.
  for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  EXPECT_EQ(CreateHmclStateTable(), nullptr);
  EXPECT_EQ(gHmclStateTable, nullptr);
  // The blocks go back before TearDown, which works with the heap again.
  for (void* block : held) HeapFree(block, kAllocPlain);
}

}  // namespace
