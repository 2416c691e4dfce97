// The membership control builders: the exact frame each link carries, which
// links are tried, and what a link's refusal ends.
#include "online/session/control_send.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/online_data.h"
#include "online/session/control_bodies.h"
#include "online/session/control_handlers.h"
#include "online/tests/membership_test_support.h"
#include "online/transport/udp_connection.h"
#include "online/transport_bridge.h"
#include "tools/fixtures/membership_datagram_writer.h"

namespace {

using BuiltBytes = std::vector<uint8_t>;

struct BuilderSink : PeerSlotSink {
  uint32_t StoreHostUserBlock(const uint8_t* data, uint32_t* count) override {
    blobs.push_back(BuiltBytes(data, data + *count));
    return 1;
  }
  uint32_t OnHostSlot(uint32_t peer) override {
    hosts.push_back(peer);
    return 1;
  }
  std::vector<BuiltBytes> blobs;
  std::vector<uint32_t> hosts;
};

// The own console is the host, member 1, on link 0 (loop-back); links 1..3
// carry members 0 and 2 (confirmed) and 3 (joining, not confirmed).
class ControlSendTest : public online_test::MembershipSuite {
 protected:
  // Slots 0 to 3 hold the keys 1, 0, 2 and 3, so slot and key differ for the first two. Carried
  // and Refuse take a slot: Carried(1) is what went to member 0, and Carried(3) what went to the
  // joiner.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenMembership(&sink, 1, 1));
    peerKeys->keyLimit = 4;
    const uint32_t keys[] = {1, 0, 2, 3};
    for (uint32_t slot = 0; slot < 4; ++slot) {
      PeerKeyRecord record;
      record.key = keys[slot];
      // Zero marks the joiner, key 3, as not yet confirmed. The other three records get 1.
      record.associatedWord = keys[slot] == 3 ? 0u : 1u;
      // Gives each record an address of its own, 43 for key 3 for instance, so that a frame
      // carrying the wrong member's address fails the comparison. Image repeats this formula, and
      // the two must change together.
      record.address.block[4] = uint8_t(40 + keys[slot]);
      ASSERT_EQ(PeerKeysAddRecord(peerKeys, &record), 1u);
      PeerLink* added = AddConnectedLink(keys[slot], slot == 0);
      ConnectionConfigure(&added->connection, &added->connection.settings);
      added->connection.connectionState = kConnectionConnected;
    }
    // An exchange with member 3 under way. A test that expects joiningKey to be -1, or another
    // state, therefore sees a change made by the call it runs.
    membership->joiningKey = 3;
    membership->state = 8;
  }

  // The control frame: magic, {1, kind, 0, own key 1}, body.
  static BuiltBytes Frame(uint8_t kind, const BuiltBytes& body) {
    // The header's last byte is the key stored in slot 0, so it must follow the keys in SetUp. A
    // five-byte body gives a frame of 4 + 4 + 5 = 13 bytes.
    BuiltBytes f(kPeerLinkMagic, kPeerLinkMagic + 4);
    f.insert(f.end(), {1, kind, 0, 1});
    f.insert(f.end(), body.begin(), body.end());
    return f;
  }
  // Rebuilds the address that SetUp stored for this key and writes it in wire form: key 2 puts 42
  // into block[4], and the other fields keep their defaults.
  static BuiltBytes Image(uint32_t key) {
    PeerAddress address;
    address.block[4] = uint8_t(40 + key);
    BuiltBytes image(kAddressImageBytes);
    WriteAddressImage(image.data(), address);
    return image;
  }
  // Goes through the same descriptor lookup for each kind, so kinds without a builder can be sent
  // in the same way as the others.
  void Send(uint8_t kind) {
    const MembershipDescriptor descriptor = ControlDescriptor(kind);
    SendControl(membership, &descriptor);
  }
  // Changes the connection's state only. The linkState stays as it was, so a test that finds it
  // changed knows that the code under test dropped the link.
  void Refuse(uint32_t slot) { membership->links.data[slot].connection.connectionState = 1; }

  BuilderSink sink;
};

TEST_F(ControlSendTest, TheSlotGoesToTheJoinerAlone) {
  Send(kControlSlotAssigned);
  EXPECT_TRUE(Holds(Carried(3), Frame(kControlSlotAssigned, fixtures::MembershipWordBody(3))));
  EXPECT_TRUE(Carried(1).empty());
  EXPECT_TRUE(Carried(2).empty());
}

TEST_F(ControlSendTest, TheMemberListGoesToTheJoinerInChunksMarkingTheHost) {
  Send(kControlMemberListChunk);
  // The first word holds the last-chunk bit and the count of four, shifted to 0x400. The records
  // run in key order 0 to 3, not in slot order 1, 0, 2, 3, and include the joiner itself. The
  // second value of a record is 1 for the host, key 1, alone.
  const BuiltBytes body = fixtures::MembershipChunkBody(
      kLastChunkBit | (4u << 8), {{0, 0, Image(0)}, {1, 1, Image(1)}, {2, 0, Image(2)}, {3, 0, Image(3)}});
  EXPECT_TRUE(Holds(Carried(3), Frame(kControlMemberListChunk, body)));
  EXPECT_TRUE(Carried(2).empty());
  EXPECT_EQ(membership->state, kExchangeSent);
}

TEST_F(ControlSendTest, TheMemberAnnouncementReachesTheJoinerAndTheConfirmedMembers) {
  membership->sequence = 255;
  Send(kControlMemberAnnounce);
  // Numbers in this body have their high byte first: the second group of four bytes is the joining
  // key, 3.
  BuiltBytes body = {0, 0, 0, 52, 0, 0, 0, 3, 0, 0, 0, 0};
  const BuiltBytes image = Image(3);
  body.insert(body.end(), image.begin(), image.end());
  body.push_back(0);  // the sequence after 255
  ASSERT_EQ(body.size(), kMemberAnnounceBytes);
  for (uint32_t slot : {1u, 2u, 3u})
    EXPECT_TRUE(Holds(Carried(slot), Frame(kControlMemberAnnounce, body))) << slot;
  // The one-byte sequence wraps, and the wrapped value is stored as well as sent, so the next
  // announcement goes on from 0.
  EXPECT_EQ(membership->sequence, 0);
  EXPECT_EQ(membership->state, kExchangeMemberAnnounced);
}

TEST_F(ControlSendTest, AJoinerThatCannotBeReachedEndsTheAnnouncement) {
  // The joiner is what this announcement is about, so its refusal undoes the join: the key is
  // forgotten, its record removed, its link dropped and the exchange idle again.
  Refuse(3);
  Send(kControlMemberAnnounce);
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->state, kExchangeIdle);
  // A negative index means that the key has no record.
  EXPECT_LT(PeerKeysIndexOfKey(peerKeys, 3), 0);
  EXPECT_NE(membership->links.data[3].linkState, kLinkConnected);
}

TEST_F(ControlSendTest, TheHostBlobToleratesTheJoinerButNotAMember) {
  const uint8_t blob[] = {5, 6, 7};
  std::copy(blob, blob + 3, membership->hostBlob);
  membership->hostBlobLength = 3;
  Refuse(3);
  Send(kControlHostBlob);
  for (uint32_t slot : {1u, 2u})
    EXPECT_TRUE(Holds(Carried(slot), Frame(kControlHostBlob, fixtures::MembershipHostBlobBody({5, 6, 7}))))
        << slot;
  // The host keeps its own copy through the sink, since no frame goes to slot 0 for it.
  EXPECT_EQ(sink.blobs, (std::vector<BuiltBytes>{{5, 6, 7}}));
  EXPECT_EQ(membership->state, kExchangeHostBlobArrived);

  // Puts the exchange back as SetUp left it, except that slot 3 still refuses. The second send
  // thus differs from the first by member 2's refusal alone.
  membership->state = 8;
  membership->joiningKey = 3;
  Refuse(2);
  Send(kControlHostBlob);
  // Still the one blob of the first send: when a member refuses, the sink is not given the blob
  // again.
  EXPECT_EQ(sink.blobs.size(), 1u);
  EXPECT_EQ(membership->state, kExchangeIdle);
}

TEST_F(ControlSendTest, ARefusalForgetsTheJoinerEvenWithoutItsLink) {
  membership->refuseReason = 9;
  Send(kControlJoinRefused);
  EXPECT_TRUE(Holds(Carried(3), Frame(kControlJoinRefused, fixtures::MembershipWordBody(9))));
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->state, kExchangeIdle);
  EXPECT_LT(PeerKeysIndexOfKey(peerKeys, 3), 0);
  // The refusal itself was delivered, and the link stays connected although the joiner's key and
  // record are gone. Compare the announcement to an unreachable joiner, where the link is dropped
  // too.
  EXPECT_EQ(membership->links.data[3].linkState, kLinkConnected);
}

TEST_F(ControlSendTest, TheHostAnnouncementAndTheBlobRequestAndTheAcknowledgement) {
  AnnounceSelfAsHost(membership);
  for (uint32_t slot : {1u, 2u, 3u})
    EXPECT_TRUE(Holds(Carried(slot), Frame(kControlHostAnnounce, {0, 0, 0, 0}))) << slot;
  // The sink is told the own key, 1, in the same call that sends the frames.
  EXPECT_EQ(sink.hosts, (std::vector<uint32_t>{1}));
  // As member 1 of a session hosted by member 2.
  peerKeys->announcedKey = 2;
  // The acknowledgement carries the stored sequence unchanged in its first byte, here 6. It goes
  // to the announced host on slot 2 and not to member 0 on slot 1.
  membership->sequence = 6;
  PostHostBlobRequest(membership);
  Send(kControlSequenceAck);
  EXPECT_TRUE(Holds(Carried(2), Frame(kControlHostBlobRequest, {0, 0, 0, 0})));
  EXPECT_TRUE(Holds(Carried(2), Frame(kControlSequenceAck, {6, 0, 0, 0, 0})));
  EXPECT_FALSE(Holds(Carried(1), Frame(kControlSequenceAck, {6, 0, 0, 0, 0})));
  EXPECT_EQ(membership->state, kExchangeSent);
}

TEST_F(ControlSendTest, MemberInformationCarriesTheOwnKeyAddressAndBlob) {
  membership->session.localAddress.block[4] = 77;
  membership->session.localAddress.port = 3074;
  // Two blobs of different length and content, so that a builder that picks the wrong one shows.
  // The join request carries the request blob, the other kinds in this test the member blob.
  const uint8_t member[] = {1, 2, 3}, request[] = {9, 9};
  std::copy(member, member + 3, membership->session.memberBlob);
  membership->session.memberBlobLength = 3;
  std::copy(request, request + 2, membership->session.requestBlob);
  membership->session.requestBlobLength = 2;
  BuiltBytes local(kAddressImageBytes);
  WriteAddressImage(local.data(), membership->session.localAddress);
  // The reply and the information for the joiner carry an all-zero address image, while the two
  // kinds sent before them carry the local address.
  const BuiltBytes zero(kAddressImageBytes, 0);

  Send(kControlMemberPresent);
  for (uint32_t slot : {1u, 2u, 3u})
    EXPECT_TRUE(
        Holds(Carried(slot), Frame(kControlMemberPresent, fixtures::MembershipInfoBody(1, local, {1, 2, 3}))))
        << slot;
  Send(kControlJoinRequest);  // the first sendable slot: link 1
  EXPECT_TRUE(Holds(Carried(1), Frame(kControlJoinRequest, fixtures::MembershipInfoBody(1, local, {9, 9}))));
  EXPECT_FALSE(Holds(Carried(2), Frame(kControlJoinRequest, fixtures::MembershipInfoBody(1, local, {9, 9}))));
  EXPECT_EQ(membership->state, kExchangeSent);
  // The join request has already left kExchangeSent behind. Without this reset the check after the
  // reply would pass even if the reply changed nothing.
  membership->state = 8;
  PostMemberInfoReply(membership);
  EXPECT_TRUE(
      Holds(Carried(3), Frame(kControlMemberReply, fixtures::MembershipInfoBody(1, zero, {1, 2, 3}))));
  EXPECT_EQ(membership->state, kExchangeSent);
  Send(kControlMemberInfoToJoiner);
  EXPECT_TRUE(
      Holds(Carried(3), Frame(kControlMemberInfoToJoiner, fixtures::MembershipInfoBody(1, zero, {1, 2, 3}))));
  EXPECT_FALSE(
      Holds(Carried(2), Frame(kControlMemberInfoToJoiner, fixtures::MembershipInfoBody(1, zero, {1, 2, 3}))));
  EXPECT_EQ(membership->state, kExchangeMemberInfoToJoiner);
  // A join request its link refuses ends the exchange.
  Refuse(1);
  Send(kControlJoinRequest);
  EXPECT_EQ(membership->state, kExchangeIdle);
  EXPECT_EQ(membership->joiningKey, -1);
}

TEST_F(ControlSendTest, KindsWithoutABuilderHereSendNothing) {
  for (uint8_t kind : {0, 11, 13, 14, 15, 16, 18, 255}) Send(kind);
  for (uint32_t slot : {1u, 2u, 3u}) EXPECT_TRUE(Carried(slot).empty()) << slot;
  // The value from SetUp: an unknown kind neither sends a frame nor moves the exchange on.
  EXPECT_EQ(membership->state, 8u);
}

}  // namespace
