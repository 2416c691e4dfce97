// The membership manager's exchange steps on links set up by hand (no
// network): creation and reset, member reconciliation, the waiting steps,
// the end of an exchange, the host's key hand-out, the links to the other
// members, the state table's idle states, and the hand-over of the member
// order to the network core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/managers/network_core.h"
#include "online/net/network_platform.h"
#include "online/net/service_manager_cfc.h"
#include "online/service_manager_cf4.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/link_pump.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_update.h"
#include "online/session/session_network.h"
#include "online/tests/membership_consoles.h"
#include "online/tests/online_test_support.h"
#include "online/transport/udp_connection.h"

namespace {

class MembershipStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(CreateServiceManagerCF4(0), nullptr);
    d18 = GetServiceManagerD18();
    d14 = GetServiceManagerD14();
    ServiceCF4AddPeerSlotSink(GetServiceManagerCF4(), &heard);
    d18->session.slotCount = 4;
    d14->keyLimit = 4;
  }
  void TearDown() override { DestroyServiceManagerCF4(); }

  void Record(uint32_t key, uint32_t confirmed) {
    PeerKeyRecord r;
    r.key = key;
    r.associatedWord = confirmed;
    r.address.block[7] = uint8_t(10 + key);
    ASSERT_EQ(ServiceD14AddRecord(d14, &r), 1u);
  }
  // This console joined as key 2 of three members, key 0 the announced host;
  // its own link is up, the links to keys 0 and 1 are the test's to make.
  void JoinedAsKeyTwoOfThree() {
    d14->localKey = 2;
    d14->announcedKey = 0;
    d18->joined = 1;
    for (const uint32_t key : {0u, 1u, 2u}) Record(key, 1);
    Link(2, kLinkConnected, 1);
  }

  PeerLink& Link(int32_t key, uint32_t state = kLinkConnected, uint32_t loopback = 0) {
    PeerLink link;
    EXPECT_EQ(LinkVectorAppend(&d18->links, &link), 1u);
    PeerLink& added = d18->links.data[d18->links.count - 1];
    added.id = key;
    added.linkState = state;
    added.info.loopback = loopback;
    return added;
  }
  void Info(int32_t key) {
    MemberInfo info;
    info.key = key;
    MemberInfoListAddIfAbsent(d18, &info);
  }

  online_test::OnlineHeapFixture fixture{8u << 20};
  membership_test::MembershipRecorder heard;
  ServiceManagerD18* d18 = nullptr;
  ServiceManagerD14* d14 = nullptr;
};

TEST_F(MembershipStepsTest, CreationResetsOnceAndTheResetKeepsTheSettings) {
  EXPECT_EQ(d18->joiningKey, -1);
  EXPECT_EQ(d18->linkTimeoutMs, kPeerLinkSilenceTimeoutMs);
  EXPECT_EQ(d18->memberLimit, 0u);
  d18->joiningKey = 2;
  EXPECT_EQ(CreateServiceManagerD18(0), d18);  // the same, not reset again
  EXPECT_EQ(d18->joiningKey, 2);
  d18->linkTimeoutMs = 5000;
  d18->memberLimit = 3;
  d18->sequence = 9;
  ASSERT_EQ(AddPair(d18, 1, 2), 1u);
  Link(0, kLinkConnected, 1);
  const uint32_t departed = 4;
  PtrVectorPushBack(&d18->departedKeys, &departed);
  d18->state = 13;
  d18->joined = d18->ownJoinPending = d18->announcePending = d18->remoteLinkUp = 1;
  d18->assignableSlots = 2;
  d18->hostBlobLength = 7;
  Info(1);
  ResetSession(d18);
  EXPECT_EQ(d18->links.count, 0u);
  EXPECT_NE(d18->links.data, nullptr);  // storage kept
  EXPECT_EQ(d18->departedKeys.count, 0u);
  EXPECT_NE(d18->departedKeys.data, nullptr);
  EXPECT_EQ(d18->memberInfos.count, 0u);
  EXPECT_EQ(d18->state, 0u);
  EXPECT_EQ(d18->joiningKey, -1);
  EXPECT_EQ(d18->joined + d18->ownJoinPending + d18->announcePending + d18->remoteLinkUp, 0u);
  EXPECT_EQ(d18->assignableSlots, 0);
  EXPECT_EQ(d18->hostBlobLength, 0u);
  EXPECT_EQ(d18->linkTimeoutMs, 5000u);
  EXPECT_EQ(d18->memberLimit, 3u);
  EXPECT_EQ(d18->sequence, 9u);
  EXPECT_EQ(d18->pairs.count, 1u);
}

TEST_F(MembershipStepsTest, ReconcilingDropsMembersWithoutALinkAndClosesLostLinksWithoutAKey) {
  Record(0, 1);
  Record(1, 0);  // no link carries it
  Record(5, 0);  // beyond the slots: never touched
  Link(0);
  PeerLink& lost = Link(-1);
  lost.linkCode = 7;
  ReconcileMembers(d18);
  EXPECT_GE(ServiceD14IndexOfKey(d14, 0), 0);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 1), -1);
  EXPECT_GE(ServiceD14IndexOfKey(d14, 5), 0);
  ASSERT_EQ(d18->departedKeys.count, 1u);
  EXPECT_EQ(d18->departedKeys.data[0], 1u);
  EXPECT_EQ(d18->links.data[1].linkCode, 0u);
  EXPECT_EQ(d18->links.data[1].linkState, kLinkEnded);
}

TEST_F(MembershipStepsTest, AllLinksConnectedWaitsForEveryKnownMembersLink) {
  d14->localKey = 2;
  Record(0, 1);
  Record(1, 1);
  Record(2, 1);
  Link(2, kLinkConnected, 1);
  Link(0);
  PeerLink& opening = Link(1, kLinkStarting);
  d18->state = kExchangeLinksOpening;
  StepAllLinksConnected(d18);
  EXPECT_EQ(d18->state, kExchangeLinksOpening);
  opening.linkState = kLinkConnected;
  StepAllLinksConnected(d18);
  EXPECT_EQ(d18->state, kExchangeAddressAnnounced);
  // No slots: the record count is compared with the local member alone.
  ResetSession(d18);
  ServiceD14Reset(d14);
  d18->session.slotCount = 0;
  Record(0, 1);
  StepAllLinksConnected(d18);
  EXPECT_EQ(d18->state, kExchangeAddressAnnounced);
}

TEST_F(MembershipStepsTest, AcknowledgementsAreAwaitedFromEveryOtherMember) {
  d14->announcedKey = d14->localKey = 0;
  d18->joiningKey = 3;
  Record(0, 1);
  Record(1, 1);
  Record(2, 1);
  Record(3, 0);
  Link(0, kLinkConnected, 1);
  Link(1);
  Link(2);
  Link(3);
  d18->state = kExchangeMemberAnnounced;
  StepAwaitAcks(d18);
  EXPECT_EQ(d18->state, kExchangeMemberAnnounced);  // none yet
  const uint32_t one = 1, two = 2;
  PtrVectorPushBack(&d18->ackKeys, &one);
  StepAwaitAcks(d18);
  EXPECT_EQ(d18->state, kExchangeMemberAnnounced);
  PtrVectorPushBack(&d18->ackKeys, &two);
  StepAwaitAcks(d18);
  EXPECT_EQ(d18->state, kExchangeAcksComplete);
  EXPECT_EQ(d18->ackKeys.data, nullptr);
  // Only the host's and the joiner's links: at once.
  DestroyLinksInPlace(&d18->links);
  Link(0, kLinkConnected, 1);
  Link(3);
  d18->state = kExchangeMemberAnnounced;
  StepAwaitAcks(d18);
  EXPECT_EQ(d18->state, kExchangeAcksComplete);
}

TEST_F(MembershipStepsTest, MemberInformationIsCompleteWithOneRecordPerKnownMember) {
  d18->state = kExchangeMemberInfoRequested;
  StepAwaitMemberInfos(d18);  // nothing at all: complete
  EXPECT_EQ(d18->state, kExchangeMemberInfoComplete);
  d18->state = kExchangeMemberInfoRequested;
  d18->session.slotCount = 0;  // nobody reconciled away
  Record(0, 1);
  Record(1, 0);
  Info(0);
  StepAwaitMemberInfos(d18);
  EXPECT_EQ(d18->state, kExchangeMemberInfoRequested);
  Info(3);  // a key nobody knows
  StepAwaitMemberInfos(d18);
  EXPECT_EQ(d18->state, kExchangeMemberInfoRequested);
  MemberInfoListRemoveKey(&d18->memberInfos, 3);
  Info(1);
  StepAwaitMemberInfos(d18);
  EXPECT_EQ(d18->state, kExchangeMemberInfoComplete);
}

TEST_F(MembershipStepsTest, FinishingTheOwnJoinConfirmsLinkedMembersAndDropsTheOthers) {
  d14->localKey = 1;
  d14->announcedKey = 0;
  d18->ownJoinPending = 1;
  d18->joiningKey = 1;
  d18->state = kExchangeHostBlobArrived;
  Record(0, 0);
  Record(1, 0);
  Record(2, 0);
  Link(1, kLinkConnected, 1);
  Link(0);
  Info(0);
  Info(2);  // information but no link
  Info(1);
  FinishJoinExchange(d18);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"joined 0", "joined 1", "join completed"}));
  EXPECT_EQ(FindD14Record(d14, 0), 1u);
  EXPECT_EQ(FindD14Record(d14, 1), 1u);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 2), -1);
  EXPECT_EQ(d18->joined, 1u);
  EXPECT_EQ(d18->links.data[1].connected, 1u);
  EXPECT_EQ(d18->links.data[1].silenceTimeout, d18->linkTimeoutMs);
  EXPECT_EQ(d18->state, 0u);
  EXPECT_EQ(d18->joiningKey, -1);
  EXPECT_EQ(d18->ownJoinPending, 0u);
  // With nobody joining only the exchange is reset.
  heard.events.clear();
  d18->state = kExchangeHostBlobArrived;
  d18->slotAssigned = 1;
  FinishJoinExchange(d18);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_EQ(d18->state, 0u);
  EXPECT_EQ(d18->slotAssigned, 0u);
}

TEST_F(MembershipStepsTest, TheHostHandsOutOneKeyPerAnnouncedAddressUpToTheMemberLimit) {
  d14->localKey = d14->announcedKey = 0;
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
  AssignPendingSlot(d18);  // no announcement counted yet
  EXPECT_EQ(first.id, -1);
  d18->assignableSlots = 1;
  AssignPendingSlot(d18);
  EXPECT_EQ(d18->links.data[1].id, 1);
  EXPECT_EQ(d18->assignableSlots, 0);
  // The link is not really connected, so the key's control is refused: the
  // exchange ends at once (record gone, link closed, idle again).
  EXPECT_EQ(d18->joiningKey, -1);
  EXPECT_EQ(d18->state, 0u);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 1), -1);
  EXPECT_EQ(d18->links.data[1].linkState, kLinkEnded);
  AssignPendingSlot(d18);  // the next waits for another announcement
  EXPECT_EQ(d18->links.data[3].id, -1);
  // At the member limit the waiting console's link is closed instead.
  d18->memberLimit = 1;
  d18->assignableSlots = 1;
  d18->state = 0;
  AssignPendingSlot(d18);
  EXPECT_EQ(d18->links.data[3].id, -1);
  EXPECT_EQ(d18->links.data[3].linkState, kLinkEnded);
  EXPECT_EQ(d18->state, 0u);
}

TEST_F(MembershipStepsTest, TheJoinerLinksEveryOtherSlot) {
  d14->localKey = 2;
  d14->announcedKey = 0;
  Record(0, 1);
  Record(2, 0);
  Record(1, 0);
  ConnectAllSlots(d18);
  ASSERT_EQ(d18->links.count, 2u);  // keys 1 and 3
  EXPECT_EQ(d18->links.data[0].id, 1);
  EXPECT_EQ(d18->links.data[0].info.listen, 0u);
  EXPECT_EQ(d18->links.data[0].info.peer.block[7], 11);
  EXPECT_EQ(d18->links.data[1].id, -1);
  EXPECT_EQ(d18->links.data[1].info.listen, 1u);
  EXPECT_EQ(d18->links.data[1].info.parameter, kSessionLinkParameter);
  EXPECT_EQ(d18->state, kExchangeLinksOpening);  // three records
}

TEST_F(MembershipStepsTest, StatesWithoutAStepWaitAndLeavingEndsOnceEveryLinkIsDown) {
  for (const uint32_t state : {1u, 3u, 12u, 17u, 19u, 21u, 300u}) {
    d18->state = state;
    UpdateSession(d18);
    EXPECT_EQ(d18->state, state) << state;
  }
  EXPECT_TRUE(heard.events.empty());
  d14->localKey = d14->announcedKey = 0;
  Record(0, 1);
  Link(0, kLinkConnected, 1);
  PeerLink& remote = Link(1, kLinkEnded);
  ASSERT_EQ(BeginLeave(d18), 1u);
  EXPECT_EQ(d18->state, kExchangeLeaving);
  remote.linkState = kLinkEnded;
  UpdateSession(d18);
  EXPECT_EQ(d18->state, kExchangeLeaving);
  remote.linkState = kLinkClosedByPeer;
  UpdateSession(d18);
  EXPECT_EQ(d18->state, kExchangeLeft);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"leave completed"}));
  EXPECT_EQ(d14->table.count, 0u);
  EXPECT_EQ(d14->announcedKey, 0xFFFFFFFFu);
  UpdateSession(d18);
  EXPECT_EQ(heard.Count("leave completed"), 1u);
}

TEST_F(MembershipStepsTest, AConfirmedMembersLossWhileTheNetworkIsDownIsPassedOn) {
  d14->localKey = d14->announcedKey = 0;
  Record(0, 1);
  Record(1, 1);
  d18->joined = 1;
  Link(0, kLinkConnected, 1);
  PeerLink& lost = Link(1, kLinkIdle);
  lost.linkCode = 7;
  UpdateSession(d18);
  EXPECT_EQ(heard.Count("left 1"), 1u);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 1), -1);
  // The departed pass of the same update closed the link.
  EXPECT_EQ(d18->links.data[1].id, -1);
  EXPECT_EQ(d18->departedKeys.count, 0u);
}

// While the network is down, a member still joining whose link reports a
// loss is a failed join, with its key and reason 5: the link is closed and
// the member forgotten, and no member left.
TEST_F(MembershipStepsTest, AJoiningMembersLossWhileTheNetworkIsDownIsAFailedJoinWithItsReason) {
  ASSERT_TRUE(MembershipNetworkDown());
  d14->localKey = d14->announcedKey = 0;
  Record(0, 1);
  Record(2, 0);
  d18->joined = 1;
  d18->joiningKey = 2;
  Link(0, kLinkConnected, 1);
  PeerLink& joining = Link(2, kLinkIdle);
  joining.linkCode = 7;
  UpdateSession(d18);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"join failed 2 (5)"}));
  EXPECT_EQ(d18->links.data[1].id, -1);
  EXPECT_EQ(d18->links.data[1].linkCode, 0u);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 2), -1);
  EXPECT_EQ(d18->joiningKey, -1);
  EXPECT_EQ(d18->departedKeys.count, 0u);
}

TEST_F(MembershipStepsTest, TheNetworkCoreGetsTheMembersInGroupOrder) {
  ASSERT_NE(CreateNetworkCore(), nullptr);
  d14->localKey = 1;
  for (const uint32_t key : {5u, 1u, 3u, 0u}) Record(key, 1);
  ServiceD14RemoveRecord(d14, 5);  // a pair without a member record
  const uint32_t pairs[][2] = {{5, 2}, {1, 1}, {3, 1}, {0, 2}};
  ASSERT_EQ(ServiceCF4AddPair(GetServiceManagerCF4(), 9, 1), 1u);
  ServiceCF4ClearPairs(GetServiceManagerCF4());
  for (const auto& p : pairs) ASSERT_EQ(ServiceCF4AddPair(GetServiceManagerCF4(), p[0], p[1]), 1u);
  Link(1, kLinkConnected, 1);
  Link(3);
  Link(0);
  ASSERT_EQ(ServiceCF4StartSessionNetwork(GetServiceManagerCF4()), 1u);
  EXPECT_EQ(GetNetworkCoreManager()->ownKeyWord, 1u);  // the local member's key
  // Positions 1 -> 0, 3 -> 1, 5 -> 2, 0 -> 3; key 5 has no record.
  ASSERT_EQ(d18->networkMembers.count, 3u);
  EXPECT_EQ(d18->networkMembers.data[0].key, 1u);
  EXPECT_EQ(d18->networkMembers.data[0].value, 0u);
  EXPECT_EQ(d18->networkMembers.data[1].key, 3u);
  EXPECT_EQ(d18->networkMembers.data[1].value, 1u);
  EXPECT_EQ(d18->networkMembers.data[2].key, 0u);
  EXPECT_EQ(d18->networkMembers.data[2].value, 3u);
  // Rows for the remote members only (5 has no link).
  ASSERT_EQ(d18->addressTable.rowCount, 2u);
  EXPECT_EQ(d18->addressTable.keys.data[0], 3u);
  EXPECT_EQ(d18->addressTable.keys.data[1], 0u);
  EXPECT_EQ(d18->links.data[1].tableRegistered, 1u);
  EXPECT_EQ(d18->links.data[0].tableRegistered, 0u);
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
  EXPECT_EQ(StartSessionNetwork(d18), 0u);  // once until a reset
  ResetAddressTable(d18);
  EXPECT_EQ(d18->addressTable.rowCount, 0u);
  EXPECT_EQ(d18->links.data[1].tableRegistered, 0u);
  EXPECT_EQ(d18->addressTableBuilt, 0u);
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
  d14->localKey = 0;
  Record(0, 1);
  Record(1, 1);
  ASSERT_EQ(AddPair(d18, 0, 1), 1u);
  ASSERT_EQ(AddPair(d18, 1, 1), 1u);
  Link(0, kLinkConnected, 1);
  Link(1);
  struct Phase {
    uint32_t sessionState;
    uint32_t registered;
  };
  // The last session's end (15) before this one begins: kept; then it runs
  // (1, 7) and ends (15): returned.
  status->sessionState = 15;
  ASSERT_EQ(StartSessionNetwork(d18), 1u);
  for (const Phase p : {Phase{15, 1}, Phase{1, 1}, Phase{7, 1}, Phase{15, 0}}) {
    status->sessionState = p.sessionState;
    UpdateSession(d18);
    EXPECT_EQ(d18->links.data[1].tableRegistered, p.registered) << p.sessionState;
    EXPECT_EQ(d18->addressTableBuilt, p.registered) << p.sessionState;
  }
  status->sessionState = 0;
  DestroyNetworkCore();
}

TEST_F(MembershipStepsTest, WithoutAnOwnPairNothingIsHandedOver) {
  d14->localKey = 1;
  ASSERT_EQ(AddPair(d18, 1, 0), 1u);
  EXPECT_EQ(StartSessionNetwork(d18), 0u);
  EXPECT_EQ(d18->addressTableBuilt, 1u);
  EXPECT_EQ(d18->addressTable.rowCount, 0u);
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
  EXPECT_EQ(OnHostAnnounce(d18, 1, &takeOver, &empty), 0u);  // the host is still there
  EXPECT_EQ(d18->heldCount, 1u);
  UpdateSession(d18);
  EXPECT_EQ(d14->announcedKey, 0u);
  host.linkCode = 10;  // now our own link sees the host go
  UpdateSession(d18);
  EXPECT_EQ(d14->announcedKey, 1u);
  EXPECT_EQ(heard.Count("left 0"), 1u);
  EXPECT_EQ(heard.Count("host 1"), 1u);
  EXPECT_EQ(d18->heldCount, 0u);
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
  ServiceD18SetHandoverKey(d18, 1);
  // Only the member the hand-over names; the host keeps its place otherwise.
  EXPECT_EQ(OnHostAnnounce(d18, 0, &fromTwo, &empty), 1u);  // the host itself, as always
  EXPECT_EQ(OnHostAnnounce(d18, 1, &fromOne, &empty), 1u);
  EXPECT_EQ(d14->announcedKey, 1u);
  EXPECT_EQ(heard.Count("host 1"), 1u);
  EXPECT_EQ(d18->heldCount, 0u);
  // A take-over held before the hand-over began is applied once it names
  // the member.
  d14->announcedKey = 0;
  ServiceD18SetHandoverKey(d18, -1);
  EXPECT_EQ(OnHostAnnounce(d18, 1, &fromOne, &empty), 0u);
  EXPECT_EQ(d18->heldCount, 1u);
  UpdateSession(d18);
  EXPECT_EQ(d14->announcedKey, 0u);
  ServiceD18SetHandoverKey(d18, 1);
  UpdateSession(d18);
  EXPECT_EQ(d14->announcedKey, 1u);
  EXPECT_EQ(d18->heldCount, 0u);
  ResetSession(d18);
  EXPECT_EQ(d18->handoverKey, -1);
}

TEST_F(MembershipStepsTest, AHeldNoticeIsDroppedAfterTheExchangeLimit) {
  JoinedAsKeyTwoOfThree();
  Link(0);
  PeerLink& member = Link(1);
  HoldControl(d18, kControlMemberLeft, 0xFEu, 1);  // a relay nobody confirmed
  HoldControl(d18, kControlMemberLeft, 0xFEu, 1);  // once
  EXPECT_EQ(d18->heldCount, 1u);
  fixture.Advance(uint32_t(kHeldControlLimitSeconds * 1000) + 1000);
  UpdateSession(d18);
  EXPECT_EQ(d18->heldCount, 0u);
  member.linkState = kLinkEnded;  // the condition comes too late
  UpdateSession(d18);
  EXPECT_GE(ServiceD14IndexOfKey(d14, 1), 0);
  EXPECT_EQ(heard.Count("left 1"), 0u);
}

TEST_F(MembershipStepsTest, TheNetworkCoresReportOfAnEndedConnectionReachesARunningSession) {
  // The manager registers with the network core that exists when it is made.
  DestroyServiceManagerCF4();
  ASSERT_NE(CreateNetworkCore(), nullptr);
  ASSERT_NE(CreateServiceManagerCF4(0), nullptr);
  d18 = GetServiceManagerD18();
  d14 = GetServiceManagerD14();
  ServiceCF4AddPeerSlotSink(GetServiceManagerCF4(), &heard);
  ServiceManagerCFC* cfc = GetServiceManagerCFC();
  ASSERT_NE(cfc, nullptr);
  EXPECT_GE(PtrVectorFind(&cfc->listeners, static_cast<NetworkListener*>(d18)), 0);
  Record(1, 1);
  NotifyPeerEvent(cfc, 1, 3);  // no session on the links: the loopback's business
  EXPECT_GE(ServiceD14IndexOfKey(d14, 1), 0);
  Link(1);
  NotifyPeerEvent(cfc, 1, kConnectionEndedQuietly);
  EXPECT_GE(ServiceD14IndexOfKey(d14, 1), 0);
  NotifyPeerEvent(cfc, 1, 3);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 1), -1);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"left 1"}));
  EXPECT_EQ(d18->links.data[0].id, -1);
  DestroyServiceManagerCF4();
  EXPECT_LT(PtrVectorFind(&cfc->listeners, static_cast<NetworkListener*>(d18)), 0);
  DestroyNetworkCore();
}

TEST_F(MembershipStepsTest, WhileTheNetworkIsUpALostConfirmedMemberGoesAndAJoiningOneIsLeftAlone) {
  NetworkCoreManager* core = CreateNetworkCore();
  ASSERT_NE(core, nullptr);
  const_cast<NetworkStatus*>(GetNetworkStatus(core))->platformState = 11;
  ASSERT_FALSE(MembershipNetworkDown());
  d14->localKey = d14->announcedKey = 0;
  d18->joined = 1;
  Record(0, 1);
  Record(1, 1);
  Record(2, 0);
  Link(0, kLinkConnected, 1);
  PeerLink& member = Link(1);
  member.linkCode = 7;
  PeerLink& joining = Link(2);
  joining.linkCode = 7;
  UpdateSession(d18);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"left 1"}));
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 1), -1);
  EXPECT_EQ(d18->links.data[1].id, -1);
  EXPECT_EQ(d18->links.data[1].linkState, kLinkEnded);
  EXPECT_EQ(d18->departedKeys.count, 1u);  // the departed pass waits for the network to go down
  EXPECT_EQ(d18->links.data[2].id, 2);
  EXPECT_EQ(d18->links.data[2].linkCode, 7u);
  EXPECT_GE(ServiceD14IndexOfKey(d14, 2), 0);
  const_cast<NetworkStatus*>(GetNetworkStatus(core))->platformState = 0;
  DestroyNetworkCore();
}

}  // namespace
