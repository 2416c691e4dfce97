// The enumerating requests' list records and the type-36 query record:
// reset keeps the vector's tag and step, clones copy everything (and a clone
// that cannot be completed is not answered), assignment order and deletion
// through either part.
#include "online/requests/task_records.h"

#include <gtest/gtest.h>

#include <string>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

// Each test fills a record and its vector on the fixture's heap, clones it and compares the copy
// field by field. It then gives the copy back with TaskMessageDelete or the query record's own
// thunk, as a clone belongs to whoever asked for it. Resets and assignments are then checked on
// records that still have contents, so that a cleared or copied field can be told from one that
// was never set.
class TaskRecordsTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture;
};

TEST_F(TaskRecordsTest, ResultFortyTwoResetAndClone) {
  // Declared ahead of the inner block, so this guard's destructor runs only after the block's
  // closing brace has destroyed the records.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    StorageEnumerateReply result;
    result.total = 3;
    StorageEnumerateReplyEntry r;
    // One entry is refilled for each append, so the vector has to take the contents each time. For
    // i = 2 the id is 50 + 2 = 52 and the text "name 2", the values looked up in the clone.
    for (uint32_t i = 0; i < 3; ++i) {
      r.id.value = 50 + i;
      OnlineStringAssign(&r.firstText, ("name " + std::to_string(i)).c_str());
      ASSERT_EQ(NamedIdVectorAppend(&result.records, &r), 1u);
    }
    TaskMessage* clone = result.Clone();
    ASSERT_NE(clone, nullptr);
    auto* copy = static_cast<StorageEnumerateReply*>(clone);
    EXPECT_EQ(copy->typeCode, 42u);
    EXPECT_EQ(copy->total, 3u);
    ASSERT_EQ(copy->records.count, 3u);
    EXPECT_STREQ(copy->records.data[2].firstText.data, "name 2");
    EXPECT_EQ(copy->records.data[2].id.value, 52u);
    TaskMessageDelete(clone, 1);
    // Set by hand so that the 8 found after the reset is this vector's own step, carried over
    // while count, capacity and data are cleared.
    result.records.growthStep = 8;
    StorageEnumerateReplyReset(&result);
    EXPECT_EQ(result.total, 0u);
    EXPECT_EQ(result.records.count, 0u);
    EXPECT_EQ(result.records.capacity, 0u);
    EXPECT_EQ(result.records.data, nullptr);
    // The reset clears the kind as well: the 42 is gone, so a reset record can no longer be
    // recognised by its typeCode.
    EXPECT_EQ(result.typeCode, 0u);
    EXPECT_EQ(result.records.allocationTag, kTaskRecordAllocTag);
    EXPECT_EQ(result.records.growthStep, 8u);
  }
}

TEST_F(TaskRecordsTest, RowListsCloneAndAFailedCloneLeavesNothing) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    StatsReadReply result;
    result.wordA = 4;
    IdPropertyItem row;
    OnlineStringAssign(&row.ownerName, "owner");
    VariantValue v;
    v.type = 4;
    v.bits = 9;
    KeyedValueSetSet(&row, 2, 4, &v);
    // Only firstValue changes from row to row. Row 17 holding 17 shows that the order survived the
    // clone, and the text in row 0 shows that strings inside rows are copied too.
    for (int i = 0; i < 18; ++i) {
      row.firstValue = i;
      ASSERT_EQ(RowRecordVectorAppend(&result.rows, &row), 1u);
    }
    auto* copy = static_cast<StatsReadReply*>(result.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->rows.count, 18u);
    EXPECT_EQ(copy->rows.data[17].firstValue, 17);
    EXPECT_STREQ(copy->rows.data[0].ownerName.data, "owner");
    EXPECT_EQ(copy->wordA, 4u);
    TaskMessageDelete(copy, 1);

    StatsWriteMessage params;
    EXPECT_EQ(params.flagByte, 255u);
    IdPropertyEntry entry;
    entry.word = 6;
    RowEntryVectorAppend(&params.rows, &entry);
    params.ownOwners = 1;
    // A clone that runs out of storage part way is not answered, and
    // leaves nothing behind.
    const uint32_t before = HeapSumUsedBytes(&fixture.heap);
    // With heap 0 off the register the clone cannot be completed. The heap object itself lives on,
    // so its used bytes can still be compared with the figure taken before.
    UnregisterOnlineHeap(0);
    EXPECT_EQ(params.Clone(), nullptr);
    RegisterOnlineHeap(0, &fixture.heap);
    EXPECT_EQ(HeapSumUsedBytes(&fixture.heap), before);
    // Cloning the same source again, now with the heap back, shows that the failed try left the
    // source usable.
    auto* p = static_cast<StatsWriteMessage*>(params.Clone());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rows.data[0].word, 6u);
    EXPECT_EQ(p->ownOwners, 1u);
    TaskMessageDelete(p, 1);
  }
}

TEST_F(TaskRecordsTest, QueryRecordAssignAndDeleteThroughEitherPart) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    StatsReadMessage source;
    EXPECT_EQ(source.typeCode, 36u);
    EXPECT_EQ(source.wordB, 0xFFFFFFFFu);
    source.wordA = 1;
    // A value past 32 bits: if any step of the copy went through a 32-bit word, 1 << 40 would
    // arrive as 0.
    source.value = 1ull << 40;
    source.lastWord = 7;
    const Id64 id(99);
    RefVectorPushBack(&source.ids, &id);
    VariantValue v;
    v.type = 4;
    v.bits = 3;
    KeyedValueSetSet(&source, 5, 4, &v);
    auto* clone = static_cast<StatsReadMessage*>(source.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->wordA, 1u);
    EXPECT_EQ(clone->value, 1ull << 40);
    EXPECT_EQ(clone->lastWord, 7u);
    ASSERT_EQ(clone->ids.count, 1u);
    EXPECT_EQ(clone->ids.data[0].value, 99u);
    ASSERT_EQ(clone->values.count, 1u);
    EXPECT_EQ(clone->values.data[0].key, 5u);
    StatsReadMessageDeleteThunk(clone, 1);  // through the keyed value set's part
    StatsReadMessage other;
    ASSERT_EQ(StatsReadMessageAssign(&other, &source), 1u);
    EXPECT_EQ(other.values.count, 1u);
    other.Reset();
    EXPECT_EQ(other.values.count, 0u);
    EXPECT_EQ(other.ids.count, 0u);
    // The reset value of wordB is all ones, as after construction, while wordA and lastWord go to
    // 0.
    EXPECT_EQ(other.wordB, 0xFFFFFFFFu);
    // Filled again so that the second reset has something to clear; otherwise the zero counts
    // below would already hold from the first one.
    ASSERT_EQ(StatsReadMessageAssign(&other, &source), 1u);
    StatsReadMessageResetThunk(&other);  // through the keyed value set's part: all of it
    EXPECT_EQ(other.values.count, 0u);
    EXPECT_EQ(other.ids.count, 0u);
    EXPECT_EQ(other.wordA, 0u);
    EXPECT_EQ(other.lastWord, 0u);
  }
}

}  // namespace

namespace {

TEST(TaskResultSixteenTest, ResetDestroysTheRecordsAndKeepsTagAndStep) {
  online_test::OnlineHeapFixture fixture;
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    PeerSessionLookupReply result;
    PeerIdRecord r;
    // Seventeen is one more than the growth step of 16, so the records cannot fit in a single
    // step's storage. The last one has index 16 and id 16.
    for (uint32_t i = 0; i < 17; ++i) {
      r.id.value = i;
      ASSERT_EQ(PeerIdRecordVectorAppend(&result.records, &r), 1u);
    }
    auto* copy = static_cast<PeerSessionLookupReply*>(result.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->records.count, 17u);
    EXPECT_EQ(copy->records.data[16].id.value, 16u);
    EXPECT_EQ(copy->typeCode, 16u);
    TaskMessageDelete(copy, 1);
    PeerSessionLookupReplyReset(&result);
    EXPECT_EQ(result.records.count, 0u);
    EXPECT_EQ(result.records.capacity, 0u);
    EXPECT_EQ(result.typeCode, 0u);
    EXPECT_EQ(result.records.growthStep, 16u);
    PeerSessionLookupReply empty;  // destroying an empty list frees nothing
  }
}

}  // namespace
