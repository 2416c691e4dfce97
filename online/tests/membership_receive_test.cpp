// The membership datagram on the network core's road: its bounds, delivery
// to the sender's link and the listeners (held until the member is
// confirmed), forged senders, member-left notices that may and may not be
// applied, and the network core's connection-ended report.
#include "online/session/membership_receive.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/session/membership_manager.h"
#include "online/tests/membership_test_support.h"
#include "online/transport_bridge.h"
#include "tools/fixtures/membership_datagram_writer.h"

namespace {

using MembershipBytes = std::vector<uint8_t>;

struct HeardSink : PeerSlotSink {
  uint32_t OnPeerMessage(uint32_t sender, MessageBuffer* buffer) override {
    messages.push_back({sender, MembershipBytes(buffer->first, buffer->first + buffer->firstLength),
                        MembershipBytes(buffer->second, buffer->second + buffer->secondLength),
                        buffer->classByte});
    return 1;
  }
  uint32_t OnPeerLeft(uint32_t peer) override {
    left.push_back(peer);
    return 1;
  }
  struct Heard {
    uint32_t sender;
    MembershipBytes first, second;
    uint8_t tag;
  };
  std::vector<Heard> messages;
  std::vector<uint32_t> left;
};

// The local console is member 0, the host member 1; members 2 and 3 are
// the others. The network core's sender id of member k is 10 + k.
class MembershipReceiveTest : public online_test::MembershipSuite {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenMembership(&sink, 0, 1));
    peerKeys->keyLimit = 4;
    ASSERT_NO_FATAL_FAILURE(ConfirmConnectedMembers(4, false));
    for (uint32_t key : {0u, 1u, 2u, 3u}) {
      const KeyValuePair member{key, Position(key)};
      ASSERT_EQ(PtrVectorPushBack(&membership->networkMembers, &member), 1u);
    }
  }

  static uint32_t Position(uint32_t key) { return 10 + key; }
  static MembershipBytes Datagram(uint8_t channel, uint8_t kind, uint8_t sender, const MembershipBytes& first,
                                  const MembershipBytes& second = {}, uint8_t tag = 0x21) {
    fixtures::MembershipDatagramPlan plan;
    plan.channel = channel;
    plan.kind = kind;
    plan.tag = tag;
    plan.sender = sender;
    plan.first = first;
    plan.second = second;
    return fixtures::WriteMembershipDatagram(plan);
  }
  static MembershipBytes MemberLeft(uint32_t key) { return fixtures::MembershipWordBody(key); }
  void Send(uint32_t fromKey, const MembershipBytes& datagram) {
    OnDatagram(Position(fromKey), datagram.data(), uint32_t(datagram.size()));
  }
  void SendLeft(uint32_t fromKey, uint32_t key) {
    Send(fromKey, Datagram(1, 11, uint8_t(fromKey), MemberLeft(key)));
  }
  bool Present(uint32_t key) const { return PeerKeysIndexOfKey(peerKeys, key) >= 0; }

  HeardSink sink;
};

TEST_F(MembershipReceiveTest, TheDatagramsBoundsDecideWhatIsRead) {
  MembershipBytes tail = {0, 8, 'G', 'V', 'L', 'K', 0, 0, 7, 2, 1, 2, 3};
  MembershipDescriptor d;
  MessageBuffer b;
  // L = 8: every byte after the descriptor is the second block.
  ASSERT_EQ(ParseMembershipDatagram(ByteView(tail), &d, &b), 1u);
  EXPECT_EQ(b.firstLength, 0u);
  EXPECT_EQ(b.secondLength, 3u);
  EXPECT_EQ(b.second[2], 3);
  EXPECT_EQ(b.classByte, 7);
  EXPECT_EQ(d.sender, 2);
  // Exactly L + 2 bytes: the second block stays empty.
  MembershipBytes exact = {0, 11, 'G', 'V', 'L', 'K', 0, 0, 0, 2, 1, 2, 3};
  MessageBuffer e;
  ASSERT_EQ(ParseMembershipDatagram(ByteView(exact), &d, &e), 1u);
  EXPECT_EQ(e.firstLength, 3u);
  EXPECT_EQ(e.secondLength, 0u);

  struct Case {
    const char* name;
    MembershipBytes datagram;
  };
  MembershipBytes big = Datagram(0, 0, 2, MembershipBytes(kMessageBlockBytes, 5));
  MembershipBytes oversizedFirst = big;
  StoreBE16(oversizedFirst.data(), uint16_t(kMessageBlockBytes + 9));
  oversizedFirst.push_back(0);
  MembershipBytes oversizedSecond = Datagram(0, 0, 2, {}, MembershipBytes(kMessageBlockBytes, 5));
  oversizedSecond.push_back(0);
  const std::vector<Case> refused = {
      {"empty", {}},
      {"shorter than the tag", {0, 8, 'M', 'B'}},
      {"another tag", {0, 8, 'G', 'V', 'L', 'S', 0, 0, 0, 2}},
      {"L below 8", {0, 7, 'G', 'V', 'L', 'K', 0, 0, 0, 2}},
      {"L of 0", {0, 0, 'G', 'V', 'L', 'K', 0, 0, 0, 2}},
      {"L past the end", {0, 12, 'G', 'V', 'L', 'K', 0, 0, 0, 2, 1, 2, 3}},
      {"first block over the limit", oversizedFirst},
      {"second block over the limit", oversizedSecond},
  };
  for (const Case& c : refused) {
    MessageBuffer untouched;
    EXPECT_EQ(ParseMembershipDatagram(ByteView(c.datagram), &d, &untouched), 0u) << c.name;
    EXPECT_EQ(untouched.firstLength + untouched.secondLength, 0u) << c.name;
    Send(2, c.datagram);
  }
  EXPECT_EQ(ParseMembershipDatagram(ByteView(big), &d, &b), 1u);  // the limit itself is taken
  EXPECT_TRUE(sink.messages.empty());
  // The console's own writer gives the same bytes as the format's.
  MessageBuffer blocks;
  MessageBufferSetFirst(&blocks, "ab", 2);
  MessageBufferSetSecond(&blocks, "xyz", 3);
  uint8_t written[32];
  const uint32_t n = WriteMembershipDatagram({1, 11, 0x44, 3}, blocks, written, sizeof written);
  EXPECT_EQ(MembershipBytes(written, written + n), Datagram(1, 11, 3, {'a', 'b'}, {'x', 'y', 'z'}, 0x44));
  // The writer refuses a destination too small.
  uint8_t room[13];
  MessageBuffer three;
  MessageBufferSetFirst(&three, "abc", 3);
  EXPECT_EQ(WriteMembershipDatagram({}, three, room, 12), 0u);
  EXPECT_EQ(WriteMembershipDatagram({}, three, room, sizeof room), 13u);
}

TEST_F(MembershipReceiveTest, MessagesReachTheListenersOnceTheirSenderIsConfirmed) {
  Send(2, Datagram(0, 0, 2, {1, 2}, {9}, 0x33));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].sender, 2u);
  EXPECT_EQ(sink.messages[0].first, (MembershipBytes{1, 2}));
  EXPECT_EQ(sink.messages[0].second, (MembershipBytes{9}));
  EXPECT_EQ(sink.messages[0].tag, 0x33);
  EXPECT_EQ(membership->links.data[2].messages.count, 0u);
  // Not yet confirmed: three messages wait on the link, then leave in order.
  PeerKeysRemoveRecord(peerKeys, 3);
  PeerKeyRecord pending;
  pending.key = 3;
  PeerKeysAddRecord(peerKeys, &pending);
  for (uint8_t i = 0; i < 3; ++i) Send(3, Datagram(0, 0, 3, {i}));
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(membership->links.data[3].messages.count, 3u);
  Confirm(3);
  DeliverInbound(membership, 3, 3);
  ASSERT_EQ(sink.messages.size(), 4u);
  for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(sink.messages[1 + i].first, (MembershipBytes{i}));
  // A key two links carry: the message goes to the later link.
  PeerLink again;
  again.id = 2;
  again.linkState = kLinkConnected;
  ASSERT_EQ(LinkVectorAppend(&membership->links, &again), 1u);
  PeerKeysRemoveRecord(peerKeys, 2);
  PeerKeyRecord unconfirmed;
  unconfirmed.key = 2;
  PeerKeysAddRecord(peerKeys, &unconfirmed);
  Send(2, Datagram(0, 0, 2, {5}));
  EXPECT_EQ(membership->links.data[2].messages.count, 0u);
  EXPECT_EQ(membership->links.data[4].messages.count, 1u);
}

TEST_F(MembershipReceiveTest, ASenderByteThatIsNotItsSourceIsRefused) {
  // Member 3 claims to be the host; the sender id of nobody; a sender id
  // that is not a member; a member whose link is gone.
  OnDatagram(Position(3), Datagram(1, 11, 1, MemberLeft(2)).data(),
             uint32_t(Datagram(1, 11, 1, MemberLeft(2)).size()));
  const MembershipBytes message = Datagram(0, 0, 2, {1});
  OnDatagram(kNoSenderPosition, message.data(), uint32_t(message.size()));
  OnDatagram(99, message.data(), uint32_t(message.size()));
  OnDatagram(Position(3), message.data(), uint32_t(message.size()));
  OnDatagram(Position(2), nullptr, 5);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(sink.left.empty());
  EXPECT_TRUE(Present(2));
  EXPECT_TRUE(Departed().empty());
  membership->links.data[2].id = -1;
  Send(2, message);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(MembershipReceiveTest, AMemberLeftNoticeIsAppliedOnlyFromASenderThatMayGiveIt) {
  struct Case {
    const char* name;
    uint32_t from, key;
    bool lossSeen;  // our own link to the member reports a loss
    bool applied;
  };
  const std::vector<Case> cases = {
      {"from the host", 1, 2, false, true},
      {"from the member itself", 2, 2, false, true},
      {"relayed while our link is fine", 3, 2, false, false},
      {"relayed once our link saw the loss", 3, 2, true, true},
      {"naming ourselves", 1, 0, false, false},
      {"naming a key beyond the session", 1, 4, false, false},
      {"naming a key beyond every table", 1, 200, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    sink.left.clear();
    SetUp();
    if (c.lossSeen) membership->links.data[c.key].linkCode = 7;
    SendLeft(c.from, c.key);
    if (c.applied) {
      EXPECT_EQ(sink.left, (std::vector<uint32_t>{c.key}));
      EXPECT_FALSE(Present(c.key));
      EXPECT_EQ(Departed(), (std::vector<uint32_t>{c.key}));
      EXPECT_EQ(membership->links.data[c.key].id, -1);
      EXPECT_EQ(membership->links.data[c.key].linkCode, 0u);
      EXPECT_NE(membership->links.data[c.key].linkState, kLinkConnected);
    } else {
      EXPECT_TRUE(sink.left.empty());
      EXPECT_TRUE(Departed().empty());
      for (uint32_t k = 0; k < 4; ++k) EXPECT_TRUE(Present(k)) << k;
    }
  }
}

TEST_F(MembershipReceiveTest, AShortMemberLeftBodyOrAnUnconfirmedMemberIsHandledQuietly) {
  Send(1, Datagram(1, 11, 1, {0, 0, 0, 4, 0, 0, 0}));  // 7 bytes
  Send(1, Datagram(1, 11, 1, {}));
  EXPECT_TRUE(Departed().empty());
  EXPECT_TRUE(Present(2));
  // An unconfirmed member: recorded as gone and its record removed, the
  // listeners hear nothing.
  PeerKeysRemoveRecord(peerKeys, 3);
  PeerKeyRecord pending;
  pending.key = 3;
  PeerKeysAddRecord(peerKeys, &pending);
  SendLeft(1, 3);
  EXPECT_TRUE(sink.left.empty());
  EXPECT_FALSE(Present(3));
  EXPECT_EQ(Departed(), (std::vector<uint32_t>{3}));
  // Other control kinds do nothing on this road.
  Send(1, Datagram(1, 4, 1, MemberLeft(2)));
  Send(1, Datagram(2, 11, 1, MemberLeft(2)));
  EXPECT_TRUE(Present(2));
}

TEST_F(MembershipReceiveTest, AnEndedConnectionRemovesItsMemberUnlessClosedOnPurpose) {
  EXPECT_EQ(OnConnectionEnded(membership, 2, kConnectionEndedQuietly), 0u);
  EXPECT_EQ(OnConnectionEnded(membership, 9, 3), 0u);
  EXPECT_TRUE(Present(2));
  EXPECT_TRUE(sink.left.empty());
  EXPECT_TRUE(Departed().empty());
  EXPECT_EQ(OnConnectionEnded(membership, 2, 3), 0u);
  EXPECT_EQ(sink.left, (std::vector<uint32_t>{2}));
  EXPECT_FALSE(Present(2));
  EXPECT_EQ(Departed(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(membership->links.data[2].id, -1);
  EXPECT_EQ(FindLinkByKey(membership, 2), -1);
}

}  // namespace
