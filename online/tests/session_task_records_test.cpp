// The session requests' task records: defaults, resets (replies clear their
// type code), clones of every member, the member address lists, the member
// change message's joiner and leaver lists, and clones that fail whole with
// the allocation tag back at 0.
#include "online/requests/session_task_records.h"

#include <gtest/gtest.h>

#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

// Owns the heap that the records, their lists and their clones allocate from. Tests unregister
// slot 0 to make allocation fail, and must register &fixture.heap there again before any step that
// expects storage.
class SessionTaskRecordsTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture;
};

TEST_F(SessionTaskRecordsTest, DefaultsAndResets) {
  SessionDeleteMessage m4;
  EXPECT_EQ(m4.userByte, 255);
  // Both fields are moved off their defaults first; otherwise a reset that skipped one of them
  // would still pass.
  m4.userByte = 3;
  m4.value = 9;
  m4.Reset();
  EXPECT_EQ(m4.userByte, 255);  // back to 255, not 0
  EXPECT_EQ(m4.value, 0u);
  EXPECT_EQ(m4.typeCode, 4u);
  TitleAddressMessage m6;
  EXPECT_EQ(m6.countC, 1u);
  SessionMembershipMessage m9;
  EXPECT_EQ(m9.userByte, 255);
  EXPECT_EQ(m9.flagWord, 1u);
  TitleAddressReply r6;
  r6.value = 4;
  r6.addressA.address.port = 5;
  // A reply differs from the type 4 message above, which keeps its type code through a reset. The
  // port returns to its default constant, not to 0.
  r6.Reset();
  EXPECT_EQ(r6.typeCode, 0u);
  EXPECT_EQ(r6.value, 0u);
  EXPECT_EQ(r6.addressA.address.port, kPeerAddressDefaultPort);
  SessionSetupRecord setup;
  EXPECT_EQ(setup.word, 0u);
}

TEST_F(SessionTaskRecordsTest, ClonesCopyEveryMember) {
  // Declared outside the inner block, so it is destroyed after every record in that block has
  // released its storage. Records moved out to this scope would be destroyed before it too, but
  // only if declared after it.
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    PeerBroadcastMessage m10;
    m10.localUser.value = 1;
    m10.peerUser.value = 2;
    auto* c10 = static_cast<PeerBroadcastMessage*>(m10.Clone());
    ASSERT_NE(c10, nullptr);
    EXPECT_EQ(c10->localUser.value, 1u);
    EXPECT_EQ(c10->peerUser.value, 2u);
    EXPECT_EQ(c10->typeCode, 10u);
    // A clone belongs to the caller, so each one is deleted here before the heap is checked.
    TaskMessageDelete(c10, 1);

    SessionMembershipMessage m9;
    UserAddressEntry e;
    // Even i goes to listA and odd i to listB, nine entries each. The last in listB is i = 17,
    // user 117; the last in listA is i = 16, port 2016. Checking index 8 of both shows that the
    // clone copied the lists to their ends and did not swap them.
    for (uint32_t i = 0; i < 18; ++i) {
      e.user.value = 100 + i;
      e.address.address.port = uint16_t(2000 + i);
      e.value = i;
      ASSERT_EQ(UserAddressEntryVectorAppend(i % 2 ? &m9.listB : &m9.listA, &e), 1u);
    }
    m9.wordsB[4] = 6;
    auto* c9 = static_cast<SessionMembershipMessage*>(m9.Clone());
    ASSERT_NE(c9, nullptr);
    EXPECT_EQ(c9->listA.count, 9u);
    EXPECT_EQ(c9->listB.count, 9u);
    EXPECT_EQ(c9->listB.data[8].user.value, 117u);
    EXPECT_EQ(c9->listA.data[8].address.address.port, 2016u);
    EXPECT_EQ(c9->wordsB[4], 6u);
    TaskMessageDelete(c9, 1);

    SessionHostChangeMessage m11;
    VariantValue v;
    v.type = 4;
    v.bits = 8;
    KeyedValueSetSet(&m11, 3, 4, &v);
    m11.words[4] = 5;
    auto* c11 = static_cast<SessionHostChangeMessage*>(m11.Clone());
    ASSERT_NE(c11, nullptr);
    EXPECT_EQ(c11->values.count, 1u);
    EXPECT_EQ(c11->words[4], 5u);
    SessionHostChangeMessageDeleteThunk(c11, 1);  // through the property list's part

    SessionLeaveMessage m8;
    m8.userByte = 1;
    m8.address.address.block[4] = 10;
    // With slot 0 empty the clone has no storage to take, so it must return null, and the
    // allocation tag must be restored on that failing path as well. The same record is cloned
    // again once the heap is back, which shows that the failure left it usable.
    UnregisterOnlineHeap(0);
    EXPECT_EQ(m8.Clone(), nullptr);
    EXPECT_EQ(GetOnlineAllocTag(), 0u);
    RegisterOnlineHeap(0, &fixture.heap);
    auto* c8 = static_cast<SessionLeaveMessage*>(m8.Clone());
    ASSERT_NE(c8, nullptr);
    EXPECT_EQ(c8->address.address.block[4], 10);
    EXPECT_EQ(c8->userByte, 1);
    TaskMessageDelete(c8, 1);
    m11.Reset();
    EXPECT_EQ(m11.values.count, 0u);
    EXPECT_EQ(m11.words[4], 0u);
  }
}

TEST_F(SessionTaskRecordsTest, MemberChangeListsKeepOneFreeElementAndTheResetRestoresTheDefaults) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    SessionMembershipMessage m9;
    PeerAddressValue address;
    address.address.port = 2400;
    // The sixteenth member finds a list of capacity 16 holding 15: it grows first.
    for (uint32_t i = 0; i < 15; ++i)
      ASSERT_EQ(SessionMembershipMessageAddJoiner(&m9, Id64(100 + i), address, i % 2), 1u);
    EXPECT_EQ(m9.listA.capacity, 16u);
    ASSERT_EQ(SessionMembershipMessageAddJoiner(&m9, Id64(115), address, 1), 1u);
    // Sixteen entries would have fitted in 16, but an append must leave one element free, so the
    // capacity doubles before the entry is stored.
    EXPECT_EQ(m9.listA.capacity, 32u);
    EXPECT_EQ(m9.listA.count, 16u);
    EXPECT_EQ(m9.listA.data[15].user.value, 115u);
    EXPECT_EQ(m9.listA.data[15].address.address.port, 2400u);
    EXPECT_EQ(m9.listA.data[15].value, 1u);
    ASSERT_EQ(SessionMembershipMessageAddLeaver(&m9, Id64(7), address, 0), 1u);
    EXPECT_EQ(m9.listB.count, 1u);
    // The first append to an empty list takes room for 16 at once, not for one entry.
    EXPECT_EQ(m9.listB.capacity, 16u);
    EXPECT_EQ(m9.listB.data[0].user.value, 7u);
    // No storage to grow into: nothing appended, 0 passed on.
    SessionMembershipMessage empty;
    UnregisterOnlineHeap(0);
    EXPECT_EQ(SessionMembershipMessageAddLeaver(&empty, Id64(8), address, 0), 0u);
    // listA holds 16 of 32 here, so this append needs no allocation and succeeds without a heap.
    // It is the seventeenth entry, which the clone's count below includes.
    EXPECT_EQ(SessionMembershipMessageAddJoiner(&m9, Id64(9), address, 0),
              1u);  // room left: no growth needed
    RegisterOnlineHeap(0, &fixture.heap);
    EXPECT_EQ(empty.listB.count, 0u);
    EXPECT_EQ(empty.listB.data, nullptr);
    // The session value travels with a clone; the reset restores the defaults.
    m9.sessionValue = 5;
    // The default is 1, so 0 is the value that shows whether the clone and the reset handle this
    // word.
    m9.flagWord = 0;
    m9.userByte = 2;
    m9.wordsA[1] = 4;
    m9.wordsB[0] = 1;
    auto* c9 = static_cast<SessionMembershipMessage*>(m9.Clone());
    ASSERT_NE(c9, nullptr);
    EXPECT_EQ(c9->sessionValue, 5u);
    EXPECT_EQ(c9->listA.count, 17u);
    TaskMessageDelete(c9, 1);
    m9.Reset();
    EXPECT_EQ(m9.typeCode, 9u);
    EXPECT_EQ(m9.userByte, 255);
    EXPECT_EQ(m9.flagWord, 1u);  // the description word goes back to 1
    EXPECT_EQ(m9.sessionValue, 0u);
    EXPECT_EQ(m9.wordsA[1], 0u);
    EXPECT_EQ(m9.wordsB[0], 0u);
    EXPECT_EQ(m9.listA.count, 0u);
    // The reset gives the storage back instead of just emptying the list, so a later append has to
    // allocate again.
    EXPECT_EQ(m9.listA.capacity, 0u);
    EXPECT_EQ(m9.listA.data, nullptr);
    EXPECT_EQ(m9.listB.data, nullptr);
  }
}

TEST_F(SessionTaskRecordsTest, ResetsOfTypes8And12AndTheCopies) {
  SessionLeaveMessage m8;
  m8.userByte = 2;
  m8.value = 7;
  m8.address.address.port = 9;
  m8.sessionId.bytes[0] = 1;
  m8.key.bytes[15] = 1;
  m8.Reset();
  EXPECT_EQ(m8.userByte, 255);  // 255 again, not 0
  EXPECT_EQ(m8.value, 0u);
  EXPECT_EQ(m8.address.address.port, kPeerAddressDefaultPort);
  EXPECT_EQ(m8.sessionId.bytes[0], 0);
  EXPECT_EQ(m8.key.bytes[15], 0);
  EXPECT_EQ(m8.typeCode, 8u);  // a sent record keeps its type code
  PeerHandshakeMessage m12;
  m12.userByte = 4;
  m12.user.value = 0x1234;
  m12.sessionId.bytes[3] = 3;
  m12.key.bytes[0] = 5;
  PeerHandshakeMessage copy12;
  // Cleared so that the check for 12 below proves the copy writes the type code; a new record
  // would already hold it.
  copy12.typeCode = 0;
  PeerHandshakeMessageCopy(&copy12, &m12);
  EXPECT_EQ(copy12.userByte, 4);
  EXPECT_EQ(copy12.user.value, 0x1234u);
  EXPECT_EQ(copy12.sessionId.bytes[3], 3);
  EXPECT_EQ(copy12.key.bytes[0], 5);
  EXPECT_EQ(copy12.typeCode, 12u);
  m12.Reset();
  // Type 12 resets this byte to 0, unlike types 4, 8 and 9, which go back to 255.
  EXPECT_EQ(m12.userByte, 0);
  EXPECT_EQ(m12.user.value, 0u);
  EXPECT_EQ(m12.sessionId.bytes[3], 0);
  EXPECT_EQ(m12.key.bytes[0], 0);
  EXPECT_EQ(m12.typeCode, 12u);
  TitleAddressMessage m6;
  m6.value = 3;
  m6.address.address.port = 77;
  m6.countA = 4;
  m6.countB = 2;
  // Differs from the default of 1, so a copy that missed this field would be noticed.
  m6.countC = 5;
  m6.key.bytes[1] = 8;
  TitleAddressMessage copy6;
  TitleAddressMessageCopy(&copy6, &m6);
  EXPECT_EQ(copy6.value, 3u);
  EXPECT_EQ(copy6.address.address.port, 77);
  EXPECT_EQ(copy6.countA, 4u);
  EXPECT_EQ(copy6.countB, 2u);
  EXPECT_EQ(copy6.countC, 5u);
  EXPECT_EQ(copy6.key.bytes[1], 8);
}

TEST_F(SessionTaskRecordsTest, TheType11CopyTakesThePropertiesAndEveryWord) {
  const online_test::HeapGivenBack givenBack(&fixture.heap);
  {
    SessionHostChangeMessage m11;
    m11.byte = 1;
    m11.word = 2;
    m11.address.address.port = 33;
    m11.sessionId.bytes[7] = 7;
    // Fills the words with 10 to 14, so the last one, words[4], is 14 in the copy.
    for (uint32_t i = 0; i < 5; ++i) m11.words[i] = 10 + i;
    const uint8_t extra[2] = {1, 2};
    m11.extraBytes = extra;
    VariantValue v;
    v.type = 4;
    v.bits = 99;
    ASSERT_EQ(KeyedValueSetSet(&m11, 0x10008001u, 4, &v), 1u);
    SessionHostChangeMessage copy;
    ASSERT_EQ(SessionHostChangeMessageCopy(&copy, &m11), 1u);
    EXPECT_EQ(copy.byte, 1);
    EXPECT_EQ(copy.word, 2u);
    EXPECT_EQ(copy.address.address.port, 33);
    EXPECT_EQ(copy.sessionId.bytes[7], 7);
    EXPECT_EQ(copy.words[4], 14u);
    // The pointer itself is copied, not the bytes: both records refer to the caller's array, which
    // must outlive any read through either of them.
    EXPECT_EQ(copy.extraBytes, extra);
    ASSERT_EQ(copy.values.count, 1u);
    EXPECT_EQ(copy.values.data[0].key, 0x10008001u);
    EXPECT_EQ(copy.values.data[0].value.value.bits, 99u);
    // Source and destination share one property list here, so a copy that emptied the destination
    // first would lose the entry; the count must stay 1.
    EXPECT_EQ(SessionHostChangeMessageCopy(&copy, &copy), 1u);  // onto itself: unchanged
    EXPECT_EQ(copy.values.count, 1u);
    SessionHostChangeMessageResetThunk(&copy);  // through the property list's part: all of it
    EXPECT_EQ(copy.values.count, 0u);
    EXPECT_EQ(copy.byte, 0);
    EXPECT_EQ(copy.words[4], 0u);
    // The reset just drops the pointer. The array is a local of this test and is not the record's
    // to free.
    EXPECT_EQ(copy.extraBytes, nullptr);
  }
}

}  // namespace
