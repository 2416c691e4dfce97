// The network start, session creation and search task records: defaults,
// the blob replacement, assignment (the search's field descriptors travel
// with the copy), the 16-byte entry assignment and the search results.
#include "online/requests/search_task_records.h"

#include <gtest/gtest.h>

#include "online/requests/session_task_records.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

// Each test gets a fresh heap member. The records sit in an inner block, so they are destroyed
// before givenBack, which is declared outside it.
class SearchTaskRecordsTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture;
};

TEST_F(SearchTaskRecordsTest, StartRecordAndBlob) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    OnlineStartMessage m1;
    EXPECT_EQ(m1.words[0], 30u);
    SessionCreateMessage m3;
    EXPECT_EQ(m3.byte, 255);
    EXPECT_EQ(m3.flagWord, 1u);
    const uint8_t bytes[3] = {1, 2, 3};
    // A length of zero counts as success even with a non-null source, and leaves no blob behind.
    EXPECT_EQ(SessionCreateMessageSetBlob(&m3, bytes, 0), 1u);
    EXPECT_EQ(m3.blob, nullptr);
    ASSERT_EQ(SessionCreateMessageSetBlob(&m3, bytes, 3), 1u);
    EXPECT_EQ(m3.blobLength, 3u);
    SessionCreateMessageSetBlob(&m3, nullptr, 0);  // freed while the hooks are there
    // With no heap registered the copy can't be allocated, so the call answers 0 and the record
    // stays at a null blob of length 0. The heap must be registered again before the next blob is
    // set. The check in between is an EXPECT, so a mismatch there still reaches that registration.
    UnregisterOnlineHeap(0);
    EXPECT_EQ(SessionCreateMessageSetBlob(&m3, bytes, 3), 0u);
    RegisterOnlineHeap(0, &fixture.heap);
    EXPECT_EQ(m3.blob, nullptr);
    EXPECT_EQ(m3.blobLength, 0u);
    SessionCreateMessageSetBlob(&m3, bytes, 3);
    m3.words[6] = 4;
    // The clone has its own blob buffer: the pointers differ while the bytes match. The test owns
    // the clone and has to delete it while the heap is registered.
    auto* c3 = static_cast<SessionCreateMessage*>(m3.Clone());
    ASSERT_NE(c3, nullptr);
    ASSERT_EQ(c3->blobLength, 3u);
    EXPECT_NE(c3->blob, m3.blob);
    EXPECT_EQ(c3->blob[2], 3);
    EXPECT_EQ(c3->words[6], 4u);
    TaskMessageDelete(c3, 1);
    // Moved off its default of 1 so that the reset visibly restores it.
    m3.flagWord = 0;
    SessionCreateMessageResetThunk(&m3);  // through the property list's part
    EXPECT_EQ(m3.blob, nullptr);
    EXPECT_EQ(m3.flagWord, 1u);
  }
}

TEST_F(SearchTaskRecordsTest, SearchRecordCopiesItsDescriptors) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    SessionSearchMessage m5;
    const PropertyFieldDescriptor d{4, 0x10000021};
    ASSERT_EQ(PtrVectorPushBack(&m5.descriptors, &d), 1u);
    SearchMemberEntry e;
    e.secondWord = 7;
    ASSERT_EQ(PtrVectorPushBack(&m5.entries16, &e), 1u);
    // A marker byte: the clone must carry it, and the later reset must bring it back to 0.
    m5.block[83] = 9;
    auto* c5 = static_cast<SessionSearchMessage*>(m5.Clone());
    ASSERT_NE(c5, nullptr);
    ASSERT_EQ(c5->descriptors.count, 1u);
    EXPECT_EQ(c5->descriptors.data[0].id, 0x10000021u);
    EXPECT_EQ(c5->entries16.data[0].secondWord, 7u);
    EXPECT_EQ(c5->block[83], 9);
    TaskMessageDelete(c5, 1);
    // The 16-byte entry assignment: itself, and from an empty source.
    // The reset clears the values and the member entries but keeps the descriptors.
    m5.words[1] = 4;
    m5.Reset();
    EXPECT_EQ(m5.words[1], 0u);
    EXPECT_EQ(m5.block[83], 0);
    EXPECT_EQ(m5.entries16.count, 0u);
    EXPECT_EQ(m5.descriptors.count, 1u);
    // The reset emptied this vector, so one entry goes back in. Without it, a self-assignment that
    // cleared its target first would go unnoticed.
    ASSERT_EQ(PtrVectorPushBack(&m5.entries16, &e), 1u);
    EXPECT_EQ(Entry16VectorAssign(&m5.entries16, &m5.entries16), 1u);
    EXPECT_EQ(m5.entries16.count, 1u);
    // The source differs in tag (5) and growth step (0). After the assignment the target has the
    // source's tag, but its growth step reads 16.
    SearchMemberEntryVector empty{5, nullptr, 0, 0, 0};
    EXPECT_EQ(Entry16VectorAssign(&m5.entries16, &empty), 1u);
    EXPECT_EQ(m5.entries16.count, 0u);
    EXPECT_EQ(m5.entries16.allocationTag, 5u);
    EXPECT_EQ(m5.entries16.growthStep, 16u);
  }
}

TEST_F(SearchTaskRecordsTest, SearchResultsAndAddressEntryReserve) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    SessionSearchReply reply;
    SessionSearchEntry entry;
    VariantValue v;
    v.type = 4;
    v.bits = 2;
    KeyedValueSetSet(&entry, 1, 4, &v);
    entry.counts[3] = 4;
    // Only the port changes between appends, so the last element, index 16, holds 3000 + 16 =
    // 3016.
    for (uint32_t i = 0; i < 17; ++i) {
      entry.address.address.port = uint16_t(3000 + i);
      ASSERT_EQ(SessionSearchVectorAppend(&reply.results, &entry), 1u);
    }
    EXPECT_EQ(reply.results.data[16].address.address.port, 3016u);
    EXPECT_EQ(reply.results.data[0].values.count, 1u);  // kept across the growth
    EXPECT_EQ(reply.results.data[0].counts[3], 4u);
    auto* copy = static_cast<SessionSearchReply*>(reply.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->results.count, 17u);
    TaskMessageDelete(copy, 1);
    // Besides emptying the results, the reset sets the type code to 0.
    reply.Reset();
    EXPECT_EQ(reply.results.count, 0u);
    EXPECT_EQ(reply.typeCode, 0u);

    struct Row {
      uint32_t n, capacityAfter;
    };
    // Capacity grows in whole steps of 16: a request for 17 needs two steps and gives 32, while 16
    // fits one step exactly.
    for (const Row& r : {Row{17, 32}, Row{16, 16}}) {
      UserAddressEntryVector list{kTaskRecordAllocTag, nullptr, 0, 0, 16};
      ASSERT_EQ(UserAddressEntryVectorReserve(&list, r.n), 1u);
      EXPECT_EQ(list.capacity, r.capacityAfter) << r.n;
      EXPECT_EQ(UserAddressEntryVectorReserve(&list, list.capacity), 1u);  // room equal to n: no growth
      EXPECT_EQ(list.capacity, r.capacityAfter);
      // Each row starts from a new empty list, so its buffer is released before the pass ends.
      PtrVectorFree(&list);
    }
  }
}

}  // namespace
