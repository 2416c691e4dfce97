// The single-task requests' plain records: cleared values, resets (sent
// records keep their type code, replies clear it), copies and clones that
// are separate objects, and clones that fail whole.
#include "online/requests/plain_task_records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

// Each test gets its own heap, since the strings and id lists inside the records are allocated
// from the registered online heap. Taking that heap out of registration is also how a test makes a
// clone fail.
class PlainTaskRecordsTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture;
};

TEST_F(PlainTaskRecordsTest, ClearedValuesAndResets) {
  StorageDownloadMessage m41;
  UserQueryMessage m40;
  StorageEnumerateMessage m42;
  UserQueryTextMessage m40t;
  // The starting flag depends on the type, and a reset need not restore it: types 41 and 40 start
  // at 0xFF but reset to 0, so a reset record differs from a newly built one.
  EXPECT_EQ(m41.flag, 0xFF);
  EXPECT_EQ(m40.flag, 0xFF);
  EXPECT_EQ(m42.flag, 0);
  EXPECT_EQ(m40t.flag, 0);
  EXPECT_EQ(m42.word, 2u);
  m41.Reset();
  m40.Reset();
  EXPECT_EQ(m41.flag, 0);
  EXPECT_EQ(m40.flag, 0);
  // The word and the string are changed first so that Reset has something to undo: 9 goes back to
  // 2 rather than 0, and the string ends with a null pointer.
  m42.word = 9;
  OnlineStringAssign(&m42.text, "abc");
  m42.Reset();
  EXPECT_EQ(m42.word, 2u);
  EXPECT_EQ(m42.text.data, nullptr);
  EXPECT_EQ(m42.typeCode, 42u);
  // Here Reset clears the type code alone; the word keeps its 5.
  UnsupportedMessage m38;
  m38.word = 5;
  m38.Reset();
  EXPECT_EQ(m38.word, 5u);
  EXPECT_EQ(m38.typeCode, 0u);
  FlagByteReply r24;
  r24.block[83] = 1;
  r24.Reset();
  EXPECT_EQ(r24.typeCode, 0u);
  EXPECT_EQ(r24.block[83], 0);
  StorageDownloadReply r41;
  r41.word = 3;
  r41.Reset();
  EXPECT_EQ(r41.typeCode, 0u);
  EXPECT_EQ(r41.word, 0u);
  FlagByteMessage m24;
  // This flag resets to 255, the opposite of types 41 and 40, which go to 0.
  m24.flag = 1;
  m24.Reset();
  EXPECT_EQ(m24.flag, 255);
  EXPECT_EQ(m24.typeCode, 24u);
  TaskProgressQuery q;
  EXPECT_EQ(q.command, 2u);
  q.Reset();
  EXPECT_EQ(q.command, 0u);
}

TEST_F(PlainTaskRecordsTest, ClonesAreSeparateAndWhole) {
  // Declared before the inner block, so the records in that block are destroyed, and their strings
  // and lists released, before this object's own end.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    VoiceLocalFlagSetMessage m17;
    m17.word = 44;
    // The clone comes back as a base pointer that the caller owns and must pass to
    // TaskMessageDelete; the cast below relies on the type code being 17.
    TaskMessage* c = m17.Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, &m17);
    EXPECT_EQ(c->typeCode, 17u);
    EXPECT_EQ(static_cast<VoiceLocalFlagSetMessage*>(c)->word, 44u);
    TaskMessageDelete(c, 1);

    StorageDownloadMessage m41;
    OnlineStringAssign(&m41.text, "rival");
    m41.userId.value = 0xABCDEF;
    m41.parameterA = 1;
    m41.parameterB = 2;
    auto* c41 = static_cast<StorageDownloadMessage*>(m41.Clone());
    ASSERT_NE(c41, nullptr);
    EXPECT_STREQ(c41->text.data, "rival");
    // Equal text at a different address shows a deep copy. With a shared pointer, deleting the
    // clone would take the source's string with it.
    EXPECT_NE(c41->text.data, m41.text.data);
    EXPECT_EQ(c41->userId.value, 0xABCDEFu);
    EXPECT_EQ(c41->parameterA, 1u);
    EXPECT_EQ(c41->parameterB, 2u);
    TaskMessageDelete(c41, 1);

    PeerSessionLookupMessage m16;
    const Id64 id(77);
    RefVectorPushBack(&m16.ids, &id);
    m16.address.address.port = 4321;
    m16.address.address.block[5] = 9;
    m16.flag = 1;
    auto* c16 = static_cast<PeerSessionLookupMessage*>(m16.Clone());
    ASSERT_NE(c16, nullptr);
    EXPECT_EQ(c16->ids.count, 1u);
    EXPECT_EQ(c16->address.address.port, 4321u);  // the port with the block
    EXPECT_EQ(c16->address.address.block[5], 9);
    EXPECT_EQ(c16->flag, 1);
    TaskMessageDelete(c16, 1);

    GameInviteMessage m23;
    OnlineStringAssign(&m23.secondText, "two");
    // Without heap 0 a clone has nowhere to allocate and must return null, not a partly filled
    // record. The heap is registered again before the block ends, while the sources still hold
    // strings.
    UnregisterOnlineHeap(0);
    EXPECT_EQ(m23.Clone(), nullptr);
    EXPECT_EQ(m41.Clone(), nullptr);
    RegisterOnlineHeap(0, &fixture.heap);
    EXPECT_STREQ(m23.secondText.data, "two");  // the source unchanged
  }
}

TEST_F(PlainTaskRecordsTest, Types44And23ResetToTheirClearedValues) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    FriendListMessage m44;
    m44.flag = 3;
    m44.wordA = 4;
    m44.wordB = 5;
    m44.value.value = 6;
    m44.Reset();
    EXPECT_EQ(m44.flag, 0);
    EXPECT_EQ(m44.wordA, 0u);
    EXPECT_EQ(m44.wordB, 0u);
    EXPECT_EQ(m44.value.value, 0u);
    EXPECT_EQ(m44.typeCode, 44u);
    GameInviteMessage m23;
    m23.flag = 1;
    m23.wordA = 2;
    m23.wordB = 3;
    Id64 id;
    id.value = 0x77;
    ASSERT_EQ(RefVectorPushBack(&m23.ids, &id), 1u);
    ASSERT_EQ(OnlineStringAssign(&m23.firstText, "first"), 1u);
    ASSERT_EQ(OnlineStringAssign(&m23.secondText, "second"), 1u);
    GameInviteMessage copy;
    // The constructor already sets 23, so the code is zeroed to show that the copy itself writes
    // it.
    copy.typeCode = 0;
    ASSERT_EQ(GameInviteMessageCopy(&copy, &m23), 1u);
    EXPECT_EQ(copy.flag, 1);
    EXPECT_EQ(copy.wordA, 2u);
    EXPECT_EQ(copy.wordB, 3u);
    ASSERT_EQ(copy.ids.count, 1u);
    EXPECT_EQ(copy.ids.data[0].value, 0x77u);
    EXPECT_STREQ(copy.firstText.data, "first");
    EXPECT_STREQ(copy.secondText.data, "second");
    EXPECT_EQ(copy.typeCode, 23u);
    // Only the source is reset, after the copy was checked, so the last line can tell a separate
    // string from a shared one.
    m23.Reset();
    EXPECT_EQ(m23.flag, 0);
    EXPECT_EQ(m23.wordA, 0u);
    EXPECT_EQ(m23.wordB, 0u);
    EXPECT_EQ(m23.ids.count, 0u);
    EXPECT_EQ(m23.firstText.data, nullptr);
    EXPECT_EQ(m23.secondText.data, nullptr);
    EXPECT_EQ(m23.typeCode, 23u);
    EXPECT_STREQ(copy.firstText.data, "first");  // the copy is its own
  }
}

}  // namespace
