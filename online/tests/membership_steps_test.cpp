// The membership manager's exchange steps on links set up by hand (no
// network): creation and reset, member reconciliation, the waiting steps,
// the end of an exchange, the host's key hand-out, the links to the other
// members, the state table's idle states, and the hand-over of the member
// order to the network core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/managers/network_core.h"
#include "online/net/network_listeners.h"
#include "online/net/network_platform.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/link_pump.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_update.h"
#include "online/session/session_network.h"
#include "online/tests/membership_consoles.h"
#include "online/tests/online_test_support.h"
#include "online/transport/udp_connection.h"
#include "online/transport_bridge.h"

namespace {

class MembershipStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(CreateTransportBridge(0), nullptr);
    membership = GetMembershipManager();
    peerKeys = GetPeerKeyTable();
    TransportBridgeAddPeerSlotSink(GetTransportBridge(), &heard);
    membership->session.slotCount = 4;
    peerKeys->keyLimit = 4;
  }
  void TearDown() override { DestroyTransportBridge(); }

  void Record(uint32_t key, uint32_t confirmed) {
    PeerKeyRecord r;
    r.key = key;
    r.associatedWord = confirmed;
    r.address.block[7] = uint8_t(10 + key);
    ASSERT_EQ(PeerKeysAddRecord(peerKeys, &r), 1u);
  }
  // This console joined as key 2 of three members, key 0 the announced host;
  // its own link is up, the links to keys 0 and 1 are the test's to make.
  void JoinedAsKeyTwoOfThree() {
    peerKeys->localKey = 2;
    peerKeys->announcedKey = 0;
    membership->joined = 1;
    for (const uint32_t key : {0u, 1u, 2u}) Record(key, 1);
    Link(2, kLinkConnected, 1);
  }

  PeerLink& Link(int32_t key, uint32_t state = kLinkConnected, uint32_t loopback = 0) {
    PeerLink link;
    EXPECT_EQ(LinkVectorAppend(&membership->links, &link), 1u);
    PeerLink& added = membership->links.data[membership->links.count - 1];
    added.id = key;
    added.linkState = state;
    added.info.loopback = loopback;
    return added;
  }
  void Info(int32_t key) {
    MemberInfo info;
    info.key = key;
    MemberInfoListAddIfAbsent(membership, &info);
  }

  online_test::OnlineHeapFixture fixture{8u << 20};
  membership_test::MembershipRecorder heard;
  MembershipManager* membership = nullptr;
  PeerKeyTable* peerKeys = nullptr;
};

TEST_F(MembershipStepsTest, CreationResetsOnceAndTheResetKeepsTheSettings) {
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->linkTimeoutMs, kPeerLinkSilenceTimeoutMs);
  EXPECT_EQ(membership->memberLimit, 0u);
  membership->joiningKey = 2;
  EXPECT_EQ(CreateMembershipManager(0), membership);  // the same, not reset again
  EXPECT_EQ(membership->joiningKey, 2);
  membership->linkTimeoutMs = 5000;
  membership->memberLimit = 3;
  membership->sequence = 9;
  ASSERT_EQ(AddPair(membership, 1, 2), 1u);
  Link(0, kLinkConnected, 1);
  const uint32_t departed = 4;
  PtrVectorPushBack(&membership->departedKeys, &departed);
  membership->state = 13;
  membership->joined = membership->ownJoinPending = membership->announcePending = membership->remoteLinkUp =
      1;
  membership->assignableSlots = 2;
  membership->hostBlobLength = 7;
  Info(1);
  ResetSession(membership);
  EXPECT_EQ(membership->links.count, 0u);
  EXPECT_NE(membership->links.data, nullptr);  // storage kept
  EXPECT_EQ(membership->departedKeys.count, 0u);
  EXPECT_NE(membership->departedKeys.data, nullptr);
  EXPECT_EQ(membership->memberInfos.count, 0u);
  EXPECT_EQ(membership->state, 0u);
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->joined + membership->ownJoinPending + membership->announcePending +
                membership->remoteLinkUp,
            0u);
  EXPECT_EQ(membership->assignableSlots, 0);
  EXPECT_EQ(membership->hostBlobLength, 0u);
  EXPECT_EQ(membership->linkTimeoutMs, 5000u);
  EXPECT_EQ(membership->memberLimit, 3u);
  EXPECT_EQ(membership->sequence, 9u);
  EXPECT_EQ(membership->pairs.count, 1u);
}

TEST_F(MembershipStepsTest, ReconcilingDropsMembersWithoutALinkAndClosesLostLinksWithoutAKey) {
  Record(0, 1);
  Record(1, 0);  // no link carries it
  Record(5, 0);  // beyond the slots: never touched
  Link(0);
  PeerLink& lost = Link(-1);
  lost.linkCode = 7;
  ReconcileMembers(membership);
  EXPECT_GE(PeerKeysIndexOfKey(peerKeys, 0), 0);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 1), -1);
  EXPECT_GE(PeerKeysIndexOfKey(peerKeys, 5), 0);
  ASSERT_EQ(membership->departedKeys.count, 1u);
  EXPECT_EQ(membership->departedKeys.data[0], 1u);
  EXPECT_EQ(membership->links.data[1].linkCode, 0u);
  EXPECT_EQ(membership->links.data[1].linkState, kLinkEnded);
}

TEST_F(MembershipStepsTest, AllLinksConnectedWaitsForEveryKnownMembersLink) {
  peerKeys->localKey = 2;
  Record(0, 1);
  Record(1, 1);
  Record(2, 1);
  Link(2, kLinkConnected, 1);
  Link(0);
  PeerLink& opening = Link(1, kLinkStarting);
  membership->state = kExchangeLinksOpening;
  StepAllLinksConnected(membership);
  EXPECT_EQ(membership->state, kExchangeLinksOpening);
  opening.linkState = kLinkConnected;
  StepAllLinksConnected(membership);
  EXPECT_EQ(membership->state, kExchangeAddressAnnounced);
  // No slots: the record count is compared with the local member alone.
  ResetSession(membership);
  PeerKeysReset(peerKeys);
  membership->session.slotCount = 0;
  Record(0, 1);
  StepAllLinksConnected(membership);
  EXPECT_EQ(membership->state, kExchangeAddressAnnounced);
}

TEST_F(MembershipStepsTest, AcknowledgementsAreAwaitedFromEveryOtherMember) {
  peerKeys->announcedKey = peerKeys->localKey = 0;
  membership->joiningKey = 3;
  Record(0, 1);
  Record(1, 1);
  Record(2, 1);
  Record(3, 0);
  Link(0, kLinkConnected, 1);
  Link(1);
  Link(2);
  Link(3);
  membership->state = kExchangeMemberAnnounced;
  StepAwaitAcks(membership);
  EXPECT_EQ(membership->state, kExchangeMemberAnnounced);  // none yet
  const uint32_t one = 1, two = 2;
  PtrVectorPushBack(&membership->ackKeys, &one);
  StepAwaitAcks(membership);
  EXPECT_EQ(membership->state, kExchangeMemberAnnounced);
  PtrVectorPushBack(&membership->ackKeys, &two);
  StepAwaitAcks(membership);
  EXPECT_EQ(membership->state, kExchangeAcksComplete);
  EXPECT_EQ(membership->ackKeys.data, nullptr);
  // Only the host's and the joiner's links: at once.
  DestroyLinksInPlace(&membership->links);
  Link(0, kLinkConnected, 1);
  Link(3);
  membership->state = kExchangeMemberAnnounced;
  StepAwaitAcks(membership);
  EXPECT_EQ(membership->state, kExchangeAcksComplete);
}

TEST_F(MembershipStepsTest, MemberInformationIsCompleteWithOneRecordPerKnownMember) {
  membership->state = kExchangeMemberInfoRequested;
  StepAwaitMemberInfos(membership);  // nothing at all: complete
  EXPECT_EQ(membership->state, kExchangeMemberInfoComplete);
  membership->state = kExchangeMemberInfoRequested;
  membership->session.slotCount = 0;  // nobody reconciled away
  Record(0, 1);
  Record(1, 0);
  Info(0);
  StepAwaitMemberInfos(membership);
  EXPECT_EQ(membership->state, kExchangeMemberInfoRequested);
  Info(3);  // a key nobody knows
  StepAwaitMemberInfos(membership);
  EXPECT_EQ(membership->state, kExchangeMemberInfoRequested);
  MemberInfoListRemoveKey(&membership->memberInfos, 3);
  Info(1);
  StepAwaitMemberInfos(membership);
  EXPECT_EQ(membership->state, kExchangeMemberInfoComplete);
}

TEST_F(MembershipStepsTest, FinishingTheOwnJoinConfirmsLinkedMembersAndDropsTheOthers) {
  peerKeys->localKey = 1;
  peerKeys->announcedKey = 0;
  membership->ownJoinPending = 1;
  membership->joiningKey = 1;
  membership->state = kExchangeHostBlobArrived;
  Record(0, 0);
  Record(1, 0);
  Record(2, 0);
  Link(1, kLinkConnected, 1);
  Link(0);
  Info(0);
  Info(2);  // information but no link
  Info(1);
  FinishJoinExchange(membership);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"joined 0", "joined 1", "join completed"}));
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 0), 1u);
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 1), 1u);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 2), -1);
  EXPECT_EQ(membership->joined, 1u);
  EXPECT_EQ(membership->links.data[1].connected, 1u);
  EXPECT_EQ(membership->links.data[1].silenceTimeout, membership->linkTimeoutMs);
  EXPECT_EQ(membership->state, 0u);
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->ownJoinPending, 0u);
  // With nobody joining only the exchange is reset.
  heard.events.clear();
  membership->state = kExchangeHostBlobArrived;
  membership->slotAssigned = 1;
  FinishJoinExchange(membership);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_EQ(membership->state, 0u);
  EXPECT_EQ(membership->slotAssigned, 0u);
}

TEST_F(MembershipStepsTest, TheHostHandsOutOneKeyPerAnnouncedAddressUpToTheMemberLimit) {
  peerKeys->localKey = peerKeys->announcedKey = 0;
  Record(0, 1);
  Link(0, kLinkConnected, 1);
  PeerLink& first = Link(-1);
  first.connected = 1;
  PeerLink& noAddress = Link(-1);
  noAddress.connected = 1;  // passed over: its address never came
  PeerLink& second = Link(-1);
  second.connected = 1;
  second.addressKnown = 1;
  first.addressKnown = 1;
  AssignPendingSlot(membership);  // no announcement counted yet
  EXPECT_EQ(first.id, -1);
  membership->assignableSlots = 1;
  AssignPendingSlot(membership);
  EXPECT_EQ(membership->links.data[1].id, 1);
  EXPECT_EQ(membership->assignableSlots, 0);
  // The link is not really connected, so the key's control is refused: the
  // exchange ends at once (record gone, link closed, idle again).
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->state, 0u);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 1), -1);
  EXPECT_EQ(membership->links.data[1].linkState, kLinkEnded);
  AssignPendingSlot(membership);  // the next waits for another announcement
  EXPECT_EQ(membership->links.data[3].id, -1);
  // At the member limit the waiting console's link is closed instead.
  membership->memberLimit = 1;
  membership->assignableSlots = 1;
  membership->state = 0;
  AssignPendingSlot(membership);
  EXPECT_EQ(membership->links.data[3].id, -1);
  EXPECT_EQ(membership->links.data[3].linkState, kLinkEnded);
  EXPECT_EQ(membership->state, 0u);
}

TEST_F(MembershipStepsTest, TheJoinerLinksEveryOtherSlot) {
  peerKeys->localKey = 2;
  peerKeys->announcedKey = 0;
  Record(0, 1);
  Record(2, 0);
  Record(1, 0);
  ConnectAllSlots(membership);
  ASSERT_EQ(membership->links.count, 2u);  // keys 1 and 3
  EXPECT_EQ(membership->links.data[0].id, 1);
  EXPECT_EQ(membership->links.data[0].info.listen, 0u);
  EXPECT_EQ(membership->links.data[0].info.peer.block[7], 11);
  EXPECT_EQ(membership->links.data[1].id, -1);
  EXPECT_EQ(membership->links.data[1].info.listen, 1u);
  EXPECT_EQ(membership->links.data[1].info.parameter, kSessionLinkParameter);
  EXPECT_EQ(membership->state, kExchangeLinksOpening);  // three records
}

TEST_F(MembershipStepsTest, StatesWithoutAStepWaitAndLeavingEndsOnceEveryLinkIsDown) {
  for (const uint32_t state : {1u, 3u, 12u, 17u, 19u, 21u, 300u}) {
    membership->state = state;
    UpdateSession(membership);
    EXPECT_EQ(membership->state, state) << state;
  }
  EXPECT_TRUE(heard.events.empty());
  peerKeys->localKey = peerKeys->announcedKey = 0;
  Record(0, 1);
  Link(0, kLinkConnected, 1);
  PeerLink& remote = Link(1, kLinkEnded);
  ASSERT_EQ(BeginLeave(membership), 1u);
  EXPECT_EQ(membership->state, kExchangeLeaving);
  remote.linkState = kLinkEnded;
  UpdateSession(membership);
  EXPECT_EQ(membership->state, kExchangeLeaving);
  remote.linkState = kLinkClosedByPeer;
  UpdateSession(membership);
  EXPECT_EQ(membership->state, kExchangeLeft);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"leave completed"}));
  EXPECT_EQ(peerKeys->table.count, 0u);
  EXPECT_EQ(peerKeys->announcedKey, 0xFFFFFFFFu);
  UpdateSession(membership);
  EXPECT_EQ(heard.Count("leave completed"), 1u);
}

TEST_F(MembershipStepsTest, AConfirmedMembersLossWhileTheNetworkIsDownIsPassedOn) {
  peerKeys->localKey = peerKeys->announcedKey = 0;
  Record(0, 1);
  Record(1, 1);
  membership->joined = 1;
  Link(0, kLinkConnected, 1);
  PeerLink& lost = Link(1, kLinkIdle);
  lost.linkCode = 7;
  UpdateSession(membership);
  EXPECT_EQ(heard.Count("left 1"), 1u);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 1), -1);
  // The departed pass of the same update closed the link.
  EXPECT_EQ(membership->links.data[1].id, -1);
  EXPECT_EQ(membership->departedKeys.count, 0u);
}

// While the network is down, a member still joining whose link reports a
// loss is a failed join, with its key and reason 5: the link is closed and
// the member forgotten, and no member left.
TEST_F(MembershipStepsTest, AJoiningMembersLossWhileTheNetworkIsDownIsAFailedJoinWithItsReason) {
  ASSERT_TRUE(MembershipNetworkDown());
  peerKeys->localKey = peerKeys->announcedKey = 0;
  Record(0, 1);
  Record(2, 0);
  membership->joined = 1;
  membership->joiningKey = 2;
  Link(0, kLinkConnected, 1);
  PeerLink& joining = Link(2, kLinkIdle);
  joining.linkCode = 7;
  UpdateSession(membership);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"join failed 2 (5)"}));
  EXPECT_EQ(membership->links.data[1].id, -1);
  EXPECT_EQ(membership->links.data[1].linkCode, 0u);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 2), -1);
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->departedKeys.count, 0u);
}

TEST_F(MembershipStepsTest, TheNetworkCoreGetsTheMembersInGroupOrder) {
  ASSERT_NE(CreateNetworkCore(), nullptr);
  peerKeys->localKey = 1;
  for (const uint32_t key : {5u, 1u, 3u, 0u}) Record(key, 1);
  PeerKeysRemoveRecord(peerKeys, 5);  // a pair without a member record
  const uint32_t pairs[][2] = {{5, 2}, {1, 1}, {3, 1}, {0, 2}};
  ASSERT_EQ(TransportBridgeAddPair(GetTransportBridge(), 9, 1), 1u);
  TransportBridgeClearPairs(GetTransportBridge());
  for (const auto& p : pairs) ASSERT_EQ(TransportBridgeAddPair(GetTransportBridge(), p[0], p[1]), 1u);
  Link(1, kLinkConnected, 1);
  Link(3);
  Link(0);
  ASSERT_EQ(TransportBridgeStartSessionNetwork(GetTransportBridge()), 1u);
  EXPECT_EQ(GetNetworkCoreManager()->ownKeyWord, 1u);  // the local member's key
  // Positions 1 -> 0, 3 -> 1, 5 -> 2, 0 -> 3; key 5 has no record.
  ASSERT_EQ(membership->networkMembers.count, 3u);
  EXPECT_EQ(membership->networkMembers.data[0].key, 1u);
  EXPECT_EQ(membership->networkMembers.data[0].value, 0u);
  EXPECT_EQ(membership->networkMembers.data[1].key, 3u);
  EXPECT_EQ(membership->networkMembers.data[1].value, 1u);
  EXPECT_EQ(membership->networkMembers.data[2].key, 0u);
  EXPECT_EQ(membership->networkMembers.data[2].value, 3u);
  // Rows for the remote members only (5 has no link).
  ASSERT_EQ(membership->addressTable.rowCount, 2u);
  EXPECT_EQ(membership->addressTable.keys.data[0], 3u);
  EXPECT_EQ(membership->addressTable.keys.data[1], 0u);
  EXPECT_EQ(membership->links.data[1].tableRegistered, 1u);
  EXPECT_EQ(membership->links.data[0].tableRegistered, 0u);
  // From now on member 3's datagrams come through the network core, named
  // by its position there (1).
  MembershipDescriptor descriptor{kMembershipChannelMessage, 0, 0, 3};
  MessageBuffer message;
  const uint8_t word[] = {9};
  MessageBufferSetFirst(&message, word, sizeof word);
  uint8_t datagram[64] = {};
  const uint32_t n = WriteMembershipDatagram(descriptor, message, datagram, sizeof datagram);
  ASSERT_NE(n, 0u);
  OnDatagram(0, datagram, n);  // position 0 is member 1, not 3: refused
  EXPECT_TRUE(heard.messages.empty());
  OnDatagram(1, datagram, n);
  ASSERT_EQ(heard.messages.size(), 1u);
  EXPECT_EQ(heard.messages[0].first, 3u);
  EXPECT_EQ(StartSessionNetwork(membership), 0u);  // once until a reset
  ResetAddressTable(membership);
  EXPECT_EQ(membership->addressTable.rowCount, 0u);
  EXPECT_EQ(membership->links.data[1].tableRegistered, 0u);
  EXPECT_EQ(membership->addressTableBuilt, 0u);
  DestroyNetworkCore();
}

// Once the network core's session on the address table has ended, the
// links are the receive pump's again (the members' messages, a leave among
// them, would otherwise never arrive); a table built while the last
// session's end still stands is kept until its own session has run.
TEST_F(MembershipStepsTest, TheLinksReturnToThePumpOnceTheNetworkSessionHasEnded) {
  ASSERT_NE(CreateNetworkCore(), nullptr);
  NetworkStatus* status = const_cast<NetworkStatus*>(GetNetworkStatus(GetNetworkCoreManager()));
  ASSERT_NE(status, nullptr);
  peerKeys->localKey = 0;
  Record(0, 1);
  Record(1, 1);
  ASSERT_EQ(AddPair(membership, 0, 1), 1u);
  ASSERT_EQ(AddPair(membership, 1, 1), 1u);
  Link(0, kLinkConnected, 1);
  Link(1);
  struct Phase {
    uint32_t sessionState;
    uint32_t registered;
  };
  // The last session's end (15) before this one begins: kept; then it runs
  // (1, 7) and ends (15): returned.
  status->sessionState = 15;
  ASSERT_EQ(StartSessionNetwork(membership), 1u);
  for (const Phase p : {Phase{15, 1}, Phase{1, 1}, Phase{7, 1}, Phase{15, 0}}) {
    status->sessionState = p.sessionState;
    UpdateSession(membership);
    EXPECT_EQ(membership->links.data[1].tableRegistered, p.registered) << p.sessionState;
    EXPECT_EQ(membership->addressTableBuilt, p.registered) << p.sessionState;
  }
  status->sessionState = 0;
  DestroyNetworkCore();
}

TEST_F(MembershipStepsTest, WithoutAnOwnPairNothingIsHandedOver) {
  peerKeys->localKey = 1;
  ASSERT_EQ(AddPair(membership, 1, 0), 1u);
  EXPECT_EQ(StartSessionNetwork(membership), 0u);
  EXPECT_EQ(membership->addressTableBuilt, 1u);
  EXPECT_EQ(membership->addressTable.rowCount, 0u);
}

// C's view of a session: host 0, member 1 and C (2), all confirmed.
TEST_F(MembershipStepsTest, AnEarlyTakeOverWaitsForTheHostsLossAndIsAppliedThen) {
  JoinedAsKeyTwoOfThree();
  PeerLink& host = Link(0);
  Link(1);
  const MembershipDescriptor takeOver{kMembershipChannelControl, kControlHostAnnounce, 0, 1};
  MessageBuffer empty;
  const uint8_t zero[4] = {};
  MessageBufferSetFirst(&empty, zero, sizeof zero);
  EXPECT_EQ(OnHostAnnounce(membership, 1, &takeOver, &empty), 0u);  // the host is still there
  EXPECT_EQ(membership->heldCount, 1u);
  UpdateSession(membership);
  EXPECT_EQ(peerKeys->announcedKey, 0u);
  host.linkCode = 10;  // now our own link sees the host go
  UpdateSession(membership);
  EXPECT_EQ(peerKeys->announcedKey, 1u);
  EXPECT_EQ(heard.Count("left 0"), 1u);
  EXPECT_EQ(heard.Count("host 1"), 1u);
  EXPECT_EQ(membership->heldCount, 0u);
}

TEST_F(MembershipStepsTest, ATakeOverNamedByARunningHandOverCountsWhileTheHostIsThere) {
  JoinedAsKeyTwoOfThree();
  Link(0);
  Link(1);
  const MembershipDescriptor fromOne{kMembershipChannelControl, kControlHostAnnounce, 0, 1};
  const MembershipDescriptor fromTwo{kMembershipChannelControl, kControlHostAnnounce, 0, 0};
  MessageBuffer empty;
  const uint8_t zero[4] = {};
  MessageBufferSetFirst(&empty, zero, sizeof zero);
  MembershipSetHandoverKey(membership, 1);
  // Only the member the hand-over names; the host keeps its place otherwise.
  EXPECT_EQ(OnHostAnnounce(membership, 0, &fromTwo, &empty), 1u);  // the host itself, as always
  EXPECT_EQ(OnHostAnnounce(membership, 1, &fromOne, &empty), 1u);
  EXPECT_EQ(peerKeys->announcedKey, 1u);
  EXPECT_EQ(heard.Count("host 1"), 1u);
  EXPECT_EQ(membership->heldCount, 0u);
  // A take-over held before the hand-over began is applied once it names
  // the member.
  peerKeys->announcedKey = 0;
  MembershipSetHandoverKey(membership, -1);
  EXPECT_EQ(OnHostAnnounce(membership, 1, &fromOne, &empty), 0u);
  EXPECT_EQ(membership->heldCount, 1u);
  UpdateSession(membership);
  EXPECT_EQ(peerKeys->announcedKey, 0u);
  MembershipSetHandoverKey(membership, 1);
  UpdateSession(membership);
  EXPECT_EQ(peerKeys->announcedKey, 1u);
  EXPECT_EQ(membership->heldCount, 0u);
  ResetSession(membership);
  EXPECT_EQ(membership->handoverKey, -1);
}

TEST_F(MembershipStepsTest, AHeldNoticeIsDroppedAfterTheExchangeLimit) {
  JoinedAsKeyTwoOfThree();
  Link(0);
  PeerLink& member = Link(1);
  HoldControl(membership, kControlMemberLeft, 0xFEu, 1);  // a relay nobody confirmed
  HoldControl(membership, kControlMemberLeft, 0xFEu, 1);  // once
  EXPECT_EQ(membership->heldCount, 1u);
  fixture.Advance(uint32_t(kHeldControlLimitSeconds * 1000) + 1000);
  UpdateSession(membership);
  EXPECT_EQ(membership->heldCount, 0u);
  member.linkState = kLinkEnded;  // the condition comes too late
  UpdateSession(membership);
  EXPECT_GE(PeerKeysIndexOfKey(peerKeys, 1), 0);
  EXPECT_EQ(heard.Count("left 1"), 0u);
}

TEST_F(MembershipStepsTest, TheNetworkCoresReportOfAnEndedConnectionReachesARunningSession) {
  // The manager registers with the network core that exists when it is made.
  DestroyTransportBridge();
  ASSERT_NE(CreateNetworkCore(), nullptr);
  ASSERT_NE(CreateTransportBridge(0), nullptr);
  membership = GetMembershipManager();
  peerKeys = GetPeerKeyTable();
  TransportBridgeAddPeerSlotSink(GetTransportBridge(), &heard);
  NetworkListeners* networkListeners = GetNetworkListeners();
  ASSERT_NE(networkListeners, nullptr);
  EXPECT_GE(PtrVectorFind(&networkListeners->listeners, static_cast<NetworkListener*>(membership)), 0);
  Record(1, 1);
  NotifyPeerEvent(networkListeners, 1, 3);  // no session on the links: the loopback's business
  EXPECT_GE(PeerKeysIndexOfKey(peerKeys, 1), 0);
  Link(1);
  NotifyPeerEvent(networkListeners, 1, kConnectionEndedQuietly);
  EXPECT_GE(PeerKeysIndexOfKey(peerKeys, 1), 0);
  NotifyPeerEvent(networkListeners, 1, 3);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 1), -1);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"left 1"}));
  EXPECT_EQ(membership->links.data[0].id, -1);
  DestroyTransportBridge();
  EXPECT_LT(PtrVectorFind(&networkListeners->listeners, static_cast<NetworkListener*>(membership)), 0);
  DestroyNetworkCore();
}

TEST_F(MembershipStepsTest, WhileTheNetworkIsUpALostConfirmedMemberGoesAndAJoiningOneIsLeftAlone) {
  NetworkCoreManager* core = CreateNetworkCore();
  ASSERT_NE(core, nullptr);
  const_cast<NetworkStatus*>(GetNetworkStatus(core))->platformState = 11;
  ASSERT_FALSE(MembershipNetworkDown());
  peerKeys->localKey = peerKeys->announcedKey = 0;
  membership->joined = 1;
  Record(0, 1);
  Record(1, 1);
  Record(2, 0);
  Link(0, kLinkConnected, 1);
  PeerLink& member = Link(1);
  member.linkCode = 7;
  PeerLink& joining = Link(2);
  joining.linkCode = 7;
  UpdateSession(membership);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"left 1"}));
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 1), -1);
  EXPECT_EQ(membership->links.data[1].id, -1);
  EXPECT_EQ(membership->links.data[1].linkState, kLinkEnded);
  EXPECT_EQ(membership->departedKeys.count, 1u);  // the departed pass waits for the network to go down
  EXPECT_EQ(membership->links.data[2].id, 2);
  EXPECT_EQ(membership->links.data[2].linkCode, 7u);
  EXPECT_GE(PeerKeysIndexOfKey(peerKeys, 2), 0);
  const_cast<NetworkStatus*>(GetNetworkStatus(core))->platformState = 0;
  DestroyNetworkCore();
}

}  // namespace
