// Sends to the session's members: the frames their links carry (descriptor
// and blocks), local delivery, the room check that sends and delivers
// nothing, the loss of a member whose link refused, and the slots that are
// never sent to.
#include "online/session/member_send.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/online_data.h"
#include "online/tests/membership_test_support.h"
#include "online/transport/udp_connection.h"
#include "online/transport_bridge.h"

namespace {

using SendBytes = std::vector<uint8_t>;

struct SendSink : PeerSlotSink {
  uint32_t OnPeerMessage(uint32_t sender, MessageBuffer* buffer) override {
    local.push_back({sender, SendBytes(buffer->first, buffer->first + buffer->firstLength)});
    return 1;
  }
  uint32_t OnPeerLeft(uint32_t peer) override {
    left.push_back(peer);
    return 1;
  }
  std::vector<std::pair<uint32_t, SendBytes>> local;
  std::vector<uint32_t> left;
};

// Link 0 is the local loop-back link (key 0, the own key); links 1..3 carry
// members 1 (the host), 2 and 3, all confirmed and connected.
class MemberSendTest : public online_test::MembershipSuite {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenMembership(&sink, 0, 1));
    for (uint32_t key = 0; key < 4; ++key) {
      ASSERT_NO_FATAL_FAILURE(Confirm(key));
      PeerLink* added = AddConnectedLink(key, key == 0);
      ConnectionConfigure(&added->connection, &added->connection.settings);
      added->connection.connectionState = kConnectionConnected;
    }
  }

  static MessageBuffer Message(const SendBytes& first, uint8_t tag = 0x5A) {
    MessageBuffer m;
    MessageBufferSetFirst(&m, first.data(), uint32_t(first.size()));
    m.classByte = tag;
    return m;
  }
  // The frame of a message: magic, descriptor, first block.
  static SendBytes Frame(const SendBytes& descriptor, const SendBytes& first) {
    SendBytes f(kPeerLinkMagic, kPeerLinkMagic + 4);
    f.insert(f.end(), descriptor.begin(), descriptor.end());
    f.insert(f.end(), first.begin(), first.end());
    return f;
  }

  SendSink sink;
};

TEST_F(MemberSendTest, AllMembersGetTheMessageAndTheOwnConsoleHearsItOnce) {
  MessageBuffer m = Message({1, 2, 3});
  EXPECT_EQ(SendToAllMembers(membership, &m), 1u);
  ASSERT_EQ(sink.local.size(), 1u);
  EXPECT_EQ(sink.local[0].first, 0u);
  EXPECT_EQ(sink.local[0].second, (SendBytes{1, 2, 3}));
  // Application descriptor {0, 0, tag byte, own key}.
  for (uint32_t slot = 1; slot < 4; ++slot)
    EXPECT_TRUE(Holds(Carried(slot), Frame({0, 0, 0x5A, 0}, {1, 2, 3}))) << slot;
  EXPECT_TRUE(Carried(0).empty());
  EXPECT_TRUE(sink.left.empty());
}

TEST_F(MemberSendTest, OneMemberTheHostOrAListGetOnlyTheirOwn) {
  MessageBuffer m = Message({7});
  EXPECT_EQ(SendToMember(membership, 2, &m), 1u);
  EXPECT_TRUE(Holds(Carried(2), Frame({0, 0, 0x5A, 0}, {7})));
  EXPECT_TRUE(Carried(1).empty());
  EXPECT_TRUE(Carried(3).empty());
  EXPECT_TRUE(sink.local.empty());
  MessageBuffer h = Message({8});
  EXPECT_EQ(SendToHost(membership, &h), 1u);
  EXPECT_TRUE(Holds(Carried(1), Frame({0, 0, 0x5A, 0}, {8})));
  // The own key is delivered locally and touches no link.
  MessageBuffer own = Message({9});
  EXPECT_EQ(SendToMember(membership, 0, &own), 1u);
  ASSERT_EQ(sink.local.size(), 1u);
  EXPECT_FALSE(Holds(Carried(2), Frame({0, 0, 0x5A, 0}, {9})));
  // A list: delivered locally whether or not it names us; unknown keys skipped.
  WordArray keys{kMembershipAllocTag, nullptr, 0, 0, 16};
  for (uint32_t k : {3u, 17u}) PtrVectorPushBack(&keys, &k);
  MessageBuffer l = Message({4, 4});
  EXPECT_EQ(SendToMemberList(membership, &keys, &l), 1u);
  EXPECT_EQ(sink.local.size(), 2u);
  EXPECT_TRUE(Holds(Carried(3), Frame({0, 0, 0x5A, 0}, {4, 4})));
  EXPECT_FALSE(Holds(Carried(2), Frame({0, 0, 0x5A, 0}, {4, 4})));
  PtrVectorFree(&keys);
  // An unconfirmed member is not sent to; a confirmed one without a link
  // answers 1 and nothing goes out.
  PeerKeysRemoveRecord(peerKeys, 3);
  PeerKeyRecord pending;
  pending.key = 3;
  PeerKeysAddRecord(peerKeys, &pending);
  MessageBuffer u = Message({6});
  EXPECT_EQ(SendToMember(membership, 3, &u), 0u);
  membership->links.data[2].id = -1;
  EXPECT_EQ(SendToMember(membership, 2, &u), 1u);
  EXPECT_FALSE(Holds(Carried(2), Frame({0, 0, 0x5A, 0}, {6})));
}

TEST_F(MemberSendTest, AMessageThatDoesNotFitEveryTargetSendsAndDeliversNothing) {
  // Member 3's link has no outgoing room.
  TransportBuffer& outgoing = membership->links.data[3].connection.outgoing;
  outgoing.used = outgoing.capacity - 100;
  MessageBuffer m = Message(SendBytes(40, 1));
  EXPECT_EQ(SendToAllMembers(membership, &m), 0u);
  EXPECT_EQ(SendToMember(membership, 3, &m), 0u);
  WordArray keys{kMembershipAllocTag, nullptr, 0, 0, 16};
  for (uint32_t k : {2u, 3u}) PtrVectorPushBack(&keys, &k);
  EXPECT_EQ(SendToMemberList(membership, &keys, &m), 0u);
  PtrVectorFree(&keys);
  EXPECT_TRUE(sink.local.empty());
  for (uint32_t slot = 1; slot < 3; ++slot) EXPECT_TRUE(Carried(slot).empty()) << slot;
  // Small enough for the room that is left (with the link's reserve).
  MessageBuffer small = Message({1});
  outgoing.used = outgoing.capacity - 300;
  EXPECT_EQ(SendToMember(membership, 3, &small), 1u);
}

TEST_F(MemberSendTest, ALinkThatRefusesTheSendLosesItsMember) {
  membership->links.data[2].connection.connectionState = 1;  // no longer connected underneath
  MessageBuffer m = Message({5});
  EXPECT_EQ(SendToAllMembers(membership, &m), 1u);
  EXPECT_EQ(sink.local.size(), 1u);
  EXPECT_TRUE(Holds(Carried(1), Frame({0, 0, 0x5A, 0}, {5})));
  EXPECT_TRUE(Holds(Carried(3), Frame({0, 0, 0x5A, 0}, {5})));
  EXPECT_EQ(sink.left, (std::vector<uint32_t>{2}));
  EXPECT_EQ(Departed(), (std::vector<uint32_t>{2}));
  EXPECT_LT(PeerKeysIndexOfKey(peerKeys, 2), 0);
  EXPECT_NE(membership->links.data[2].linkState, kLinkConnected);
  // A single send that fails answers 0 after the loss.
  membership->links.data[3].connection.connectionState = 1;
  EXPECT_EQ(SendToMember(membership, 3, &m), 0u);
  EXPECT_EQ(sink.left, (std::vector<uint32_t>{2, 3}));
}

TEST_F(MemberSendTest, OnlyRemoteConnectedSlotsAreSendable) {
  struct Case {
    const char* name;
    int32_t slot;
    uint32_t sendable;
  };
  membership->links.data[3].id = -1;
  const std::vector<Case> cases = {
      {"the loop-back link", 0, 0}, {"a member's link", 1, 1},  {"a link without a member", 3, 0},
      {"below the array", -1, 0},   {"beyond the array", 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRemoteConnectedSlot(membership, c.slot), c.sendable) << c.name;
  membership->links.data[2].linkState = kLinkStarting;
  EXPECT_EQ(IsRemoteConnectedSlot(membership, 2), 0u);
  membership->links.data[1].id = 0;  // carries the own key
  EXPECT_EQ(IsRemoteConnectedSlot(membership, 1), 0u);
}

TEST_F(MemberSendTest, TheOneWordControlGoesToEverySendableSlot) {
  const MembershipDescriptor descriptor{kMembershipChannelControl, kControlMemberLeft, 0, 0};
  SendWordToAll(membership, &descriptor, 3);
  const SendBytes frame = Frame({1, 11, 0, 0}, {0, 0, 0, 4, 0, 0, 0, 3});
  for (uint32_t slot = 1; slot < 4; ++slot) EXPECT_TRUE(Holds(Carried(slot), frame)) << slot;
  EXPECT_TRUE(sink.local.empty());
}

}  // namespace
