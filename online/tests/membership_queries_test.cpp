// The session queries and link settings: confirmed members below the
// session's keys, member addresses and blobs, send space per member, for
// the host and for every member, the link time-out, and a link's loss.
#include "online/session/membership_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/peer/peer_transport.h"
#include "online/session/link_vector.h"
#include "online/tests/online_test_support.h"
#include "online/transport/udp_connection.h"
#include "online/transport_bridge.h"

namespace {

// Own key 0 (the loop-back link), host 1; members 1..3 confirmed, each with
// one connected link; key 5 has a record beyond the session's keys.
class MembershipQueriesTest : public ::testing::Test {
 protected:
  // Links are appended in key order, so slot k of the link vector carries key k, and the tests
  // index links.data by key. Key 4 has no record at all.
  void SetUp() override {
    ASSERT_NE(CreateTransportBridge(0), nullptr);
    membership = GetMembershipManager();
    peerKeys = GetPeerKeyTable();
    // Keys 0 to 3 belong to the session. The record of key 5 is there to show that keys past the
    // limit are not counted.
    peerKeys->keyLimit = 4;
    peerKeys->localKey = 0;
    peerKeys->announcedKey = 1;
    for (uint32_t key : {0u, 1u, 2u, 3u, 5u}) {
      PeerKeyRecord record;
      record.key = key;
      // A nonzero word makes the record count as confirmed. The tests get an unconfirmed member by
      // adding a record that leaves it at its default.
      record.associatedWord = 1;
      record.address.port = uint16_t(4000 + key);
      ASSERT_EQ(PeerKeysAddRecord(peerKeys, &record), 1u);
    }
    for (uint32_t key = 0; key < 4; ++key) Link(key, key == 0);
  }
  void TearDown() override { DestroyTransportBridge(); }

  PeerLink& Link(uint32_t key, bool local = false) {
    PeerLink link;
    EXPECT_EQ(LinkVectorAppend(&membership->links, &link), 1u);
    // The fields are set on the vector's own element, not on the local `link`, which is gone when
    // the method returns.
    PeerLink& added = membership->links.data[membership->links.count - 1];
    added.id = int32_t(key);
    added.linkState = kLinkConnected;
    added.info.loopback = local ? 1 : 0;
    ConnectionConfigure(&added.connection, &added.connection.settings);
    return added;
  }
  // Fills the link's outgoing queue to leave `percent` free.
  static void LeaveFree(PeerLink& link, uint32_t percent) {
    TransportBuffer& out = link.connection.outgoing;
    // The free part is rounded up so that the percentage read back is not one too low. With a
    // capacity of 150 and 33 percent, (4950 + 99) / 100 leaves 50 free, which is 33 percent;
    // rounding down would leave 49, or 32. The 64-bit product keeps large capacities from
    // overflowing.
    out.used = out.capacity - uint32_t((uint64_t(out.capacity) * percent + 99) / 100);
    ASSERT_EQ(TransportFreePercent(&link.connection), percent);
  }

  online_test::OnlineHeapFixture fixture{8u << 20};
  MembershipManager* membership = nullptr;
  PeerKeyTable* peerKeys = nullptr;
};

TEST_F(MembershipQueriesTest, MembersAddressesAndBlobsComeFromTheRecords) {
  EXPECT_EQ(CountConfirmedMembers(membership), 4u);  // key 5 is beyond the session
  PeerKeysRemoveRecord(peerKeys, 2);
  PeerKeyRecord pending;
  pending.key = 2;
  PeerKeysAddRecord(peerKeys, &pending);
  // Key 2 still has a record, but an unconfirmed one, so it drops out of the count.
  EXPECT_EQ(CountConfirmedMembers(membership), 3u);

  PeerAddress address;
  EXPECT_EQ(GetMemberAddress(membership, 3, &address), 1u);
  EXPECT_EQ(address.port, 4003);
  PeerAddress untouched;
  untouched.port = 77;
  EXPECT_EQ(GetMemberAddress(membership, 9, &untouched), 0u);
  // A failed lookup leaves the caller's address as it was.
  EXPECT_EQ(untouched.port, 77);

  MemberInfo info;
  info.key = 3;
  info.blobLength = 2;
  info.blob[1] = 0x66;
  MemberInfoNode* node = MemberInfoNodeCreate(&membership->memberInfos, &info);
  ASSERT_NE(node, nullptr);
  MemberInfoListAppend(&membership->memberInfos, node);
  // `info` can be reused because the node keeps its own copy: key 3 still reads back two bytes
  // below.
  info.key = 2;
  info.blobLength = 0;
  node = MemberInfoNodeCreate(&membership->memberInfos, &info);
  ASSERT_NE(node, nullptr);
  MemberInfoListAppend(&membership->memberInfos, node);
  const uint8_t* blob = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(GetMemberBlob(membership, 3, &blob, &length), 1u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(blob[1], 0x66);
  ASSERT_EQ(GetMemberBlob(membership, 2, &blob, &length), 1u);
  EXPECT_EQ(length, 0u);
  // A member with an empty blob is a success with a null pointer, so callers must go by the return
  // value and the length.
  EXPECT_EQ(blob, nullptr);
  length = 9;
  // Key 1 is a confirmed member, but no information was stored for it. That is a failure, and the
  // length stays untouched.
  EXPECT_EQ(GetMemberBlob(membership, 1, &blob, &length), 0u);
  EXPECT_EQ(length, 9u);
}

// Each link has to reach the percentage by itself. {60, 80} at 70 gives 0 although the average is
// exactly 70, because the first link falls short.
TEST_F(MembershipQueriesTest, SendSpaceIsEveryLinksFreeShareAndTheirAverage) {
  struct Case {
    const char* name;
    std::vector<uint32_t> free;  // member 2's links
    uint32_t percent, expected;
  };
  const std::vector<Case> cases = {
      {"one link with room", {60}, 50, 1},
      {"one link short of it", {40}, 50, 0},
      {"two links, both enough", {60, 80}, 70, 0},
      {"two links above it", {80, 90}, 70, 1},
      {"percent 0", {0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new bridge, since extra links for key 2 would otherwise pile up. The
    // loop ends on a SetUp, which the framework's own TearDown then matches.
    TearDown();
    SetUp();
    LeaveFree(membership->links.data[2], c.free[0]);
    for (size_t i = 1; i < c.free.size(); ++i) LeaveFree(Link(2), c.free[i]);
    EXPECT_EQ(MemberSendSpaceAtLeast(membership, 2, c.percent), c.expected);
  }
  // No connected remote link: 0 whatever the percentage (the own key too).
  membership->links.data[3].linkState = kLinkStarting;
  EXPECT_EQ(MemberSendSpaceAtLeast(membership, 3, 0), 0u);
  EXPECT_EQ(MemberSendSpaceAtLeast(membership, 0, 0), 0u);
}

TEST_F(MembershipQueriesTest, TheHostAndEveryMemberNeedTheirRoom) {
  // Slot 0 is the loop-back link and is left alone. Exactly 80 percent free is enough for a demand
  // of 80.
  for (uint32_t slot = 1; slot < 4; ++slot) LeaveFree(membership->links.data[slot], 80);
  EXPECT_EQ(HostSendSpaceAtLeast(membership, 80), 1u);
  // The own console has no remote link and never blocks the others.
  EXPECT_EQ(AllMembersSendSpaceAtLeast(membership, 80), 1u);
  LeaveFree(membership->links.data[3], 30);
  // The host is key 1, so member 3's full queue affects only the question about all members.
  EXPECT_EQ(HostSendSpaceAtLeast(membership, 80), 1u);
  EXPECT_EQ(AllMembersSendSpaceAtLeast(membership, 80), 0u);
  LeaveFree(membership->links.data[1], 30);
  EXPECT_EQ(HostSendSpaceAtLeast(membership, 80), 0u);
  // Without confirmed members there is nothing to wait for.
  for (uint32_t key : {0u, 1u, 2u, 3u}) PeerKeysRemoveRecord(peerKeys, key);
  EXPECT_EQ(AllMembersSendSpaceAtLeast(membership, 100), 1u);
}

TEST_F(MembershipQueriesTest, TheLinkTimeOutReachesConfirmedRemoteMembersOnly) {
  PeerKeysRemoveRecord(peerKeys, 3);
  PeerKeyRecord pending;
  pending.key = 3;
  PeerKeysAddRecord(peerKeys, &pending);
  const uint32_t before = membership->links.data[3].silenceTimeout;
  // The value is stored for the session and also pushed into the links of confirmed remote
  // members, both in the link and in its connection.
  SetLinkTimeout(membership, 12345);
  EXPECT_EQ(membership->linkTimeoutMs, 12345u);
  for (uint32_t slot : {1u, 2u}) {
    EXPECT_EQ(membership->links.data[slot].silenceTimeout, 12345u) << slot;
    EXPECT_EQ(TransportGetTimeout(&membership->links.data[slot].connection), 12345u) << slot;
  }
  // This link is connected, but its member is unconfirmed, so it keeps the earlier timeout.
  EXPECT_EQ(membership->links.data[3].silenceTimeout, before);
  EXPECT_NE(membership->links.data[0].silenceTimeout, 12345u);
  SetMemberLimit(membership, 3);
  EXPECT_EQ(membership->memberLimit, 3u);
  EXPECT_EQ(AnyLinkLost(membership), 0u);
  // A nonzero code on a single link is enough for the session to report a loss.
  membership->links.data[2].linkCode = 7;
  EXPECT_EQ(AnyLinkLost(membership), 1u);
}

}  // namespace
