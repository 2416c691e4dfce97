// Three consoles hold one session over real UDP links on loopback: the
// host starts it (its own join completes), two consoles join in turn (each
// walks the exchange, every console ends with the same member table and
// hears every member joined), messages reach the members, a refused join,
// a join nobody answers, and a member that leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/member_send.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_queries.h"
#include "online/tests/membership_consoles.h"
#include "tools/fixtures/membership_datagram_writer.h"

namespace {

using membership_test::Console;
using membership_test::ConsoleNetwork;
using membership_test::RunUntil;

// The match is greedy: `at` moves on only when the next wanted state turns up, so a state listed
// twice in `walk` needs two separate occurrences. With states {1, 5, 2}, the walk {1, 2} takes
// `at` to 2 and holds, while {2, 1} ends with `at` at 1 and fails. An empty walk holds for any
// list.
bool Contains(const std::vector<uint32_t>& states, std::vector<uint32_t> walk) {
  // The states of `walk` appear in this order (others may lie between).
  size_t at = 0;
  // The bound is tested before walk[at] is read, because states that follow a completed match
  // would otherwise index past the end.
  for (uint32_t s : states)
    if (at < walk.size() && s == walk[at]) ++at;
  return at == walk.size();
}

// Keeps the order of the events, so callers can compare sequences as well as counts.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::string& prefix) {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test. The prefix "joined" therefore leaves out "join completed".
  for (const std::string& e : events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

// Every datagram sent to 127.0.0.3 (console B).
void CaptureToB(const uint8_t* bytes, int length, const XSOCKADDR_IN* to, void* context) {
  if (to->address.s_addr != 0x7F000003u) return;
  // The bytes are copied into the vector given as context, so that vector has to exist for as long
  // as the capture is set.
  static_cast<std::vector<std::vector<uint8_t>>*>(context)->emplace_back(bytes, bytes + length);
}

// The body of the control of `kind` from `sender` among the datagrams: its
// descriptor after the magic, then the body whose count word says how long
// it is (the frame sits whole in one datagram).
std::vector<uint8_t> ControlBlock(const std::vector<std::vector<uint8_t>>& datagrams, uint8_t kind,
                                  uint8_t sender) {
  // Besides the magic, the search fixes channel 1, the kind, a tag byte of 0 and the sender, so a
  // frame that differs in one of them is passed over.
  const uint8_t head[8] = {'G', 'V', 'L', 'K', 1, kind, 0, sender};
  for (const std::vector<uint8_t>& d : datagrams) {
    const auto at = std::search(d.begin(), d.end(), head, head + 8);
    // Twelve bytes are the eight of the head plus the count word, which must be there before it is
    // read.
    if (at == d.end() || d.end() - at < 12) continue;
    // The count word does not count itself. A count of 24 gives a block of 28 bytes, and the frame
    // then needs 36 bytes from the magic on.
    const size_t first = size_t(LoadBE32(&at[8])) + 4;
    if (size_t(d.end() - at) < 8 + first) continue;
    // The returned block starts at the count word, not at the magic.
    return std::vector<uint8_t>(at + 8, at + 8 + long(first));
  }
  // An empty vector means that no complete frame matched.
  return {};
}

class MembershipJoinTest : public ::testing::Test {
 protected:
  MembershipJoinTest() : a("127.0.0.2"), b("127.0.0.3"), c("127.0.0.4") {}
  void SetUp() override {
    a.Create();
    b.Create();
    c.Create();
    a.heard.hostBlob = {'h', 'o', 's', 't'};
  }
  void TearDown() override {
    c.Destroy();
    b.Destroy();
    a.Destroy();
  }

  // A failed ASSERT leaves only this helper, not the test that called it. The host's own join has
  // to be finished before the tests bring in other consoles.
  void Host() {
    const SessionParams p = a.Params(true, a.address);
    ASSERT_EQ(NetSessionPhaseA(a.Membership(), &p), 1u);
    ASSERT_TRUE(RunUntil(fixture, {&a}, [&] { return a.Membership()->joined == 1; }));
  }
  // True means that the join came to an end, not that it succeeded: a refusal counts too, so
  // callers look at `joined` afterwards. `all` must hold `who` and every console that has to act
  // during the exchange, because RunUntil drives the consoles it is given.
  bool Join(Console& who, std::vector<Console*> all) {
    const SessionParams p = who.Params(false, a.address);
    if (NetSessionPhaseA(who.Membership(), &p) != 1) return false;
    return RunUntil(fixture, all, [&] {
      // Every console must be back at state 0, not just the joiner, so that the tables compared
      // next are not caught halfway through an exchange.
      for (Console* x : all)
        if (x->Membership()->state != 0) return false;
      return who.Membership()->joined == 1 || who.Membership()->joinRefused == 1;
    });
  }

  // Members are built in the order they are declared and destroyed in reverse, so the network and
  // the heap fixture exist before the consoles and outlast them.
  ConsoleNetwork network;
  online_test::OnlineHeapFixture fixture{16u << 20};
  Console a, b, c;
};

TEST_F(MembershipJoinTest, TheHostStartsWithItsLoopBackAndListeningLinksAndCompletesItsOwnJoin) {
  const SessionParams p = a.Params(true, a.address);
  ASSERT_EQ(NetSessionPhaseA(a.Membership(), &p), 1u);
  MembershipManager* membership = a.Membership();
  // Nothing has been run yet, so the links and keys checked up to the next RunUntil are the work
  // of NetSessionPhaseA alone.
  ASSERT_EQ(membership->links.count, 4u);
  EXPECT_EQ(membership->links.data[0].info.loopback, 1u);
  EXPECT_EQ(membership->links.data[0].id, 0);
  for (uint32_t i = 1; i < 4; ++i) {
    // Id -1 marks a link that carries no member yet, while the loop-back link already has the
    // host's key 0.
    EXPECT_EQ(membership->links.data[i].id, -1);
    EXPECT_EQ(membership->links.data[i].info.listen, 1u);
    EXPECT_EQ(membership->links.data[i].info.parameter, kSessionLinkParameter);
    EXPECT_EQ(membership->links.data[i].info.datagramSize, kSessionLinkDatagramBytes);
  }
  EXPECT_EQ(membership->state, kExchangeHostStarted);
  EXPECT_EQ(a.PeerKeys()->localKey, 0u);
  EXPECT_EQ(a.PeerKeys()->announcedKey, 0u);
  // The host is its own first joiner, hence key 0 here. Once no join is under way the field reads
  // -1, as the refusal test checks.
  EXPECT_EQ(membership->joiningKey, 0);
  ASSERT_TRUE(RunUntil(fixture, {&a}, [&] { return a.Membership()->joined == 1; }));
  EXPECT_TRUE(Contains(a.states, {kExchangeHostStarted, kExchangeHostBlobArrived, kExchangeIdle}));
  EXPECT_EQ(a.heard.events, (std::vector<std::string>{"joined 0", "join completed"}));
  EXPECT_EQ(a.Table(), (std::vector<std::vector<uint32_t>>{{0, 1, 2}}));
}

TEST_F(MembershipJoinTest, TwoConsolesJoinInTurnAndEveryConsoleHoldsTheSameMembers) {
  Host();
  std::vector<std::vector<uint8_t>> toB;
  // The capture is set after the host's start and taken off before C joins, so `toB` holds the
  // traffic of B's join only.
  zorn::xapi::SetDatagramCapture(&CaptureToB, &toB);
  ASSERT_TRUE(Join(b, {&a, &b}));
  zorn::xapi::SetDatagramCapture(nullptr, nullptr);
  // The member list B got: one last chunk of two entries, the host's flagged.
  auto image = [](uint32_t ip) {
    fixtures::Bytes i = fixtures::MembershipAddressImage(ip, membership_test::kMemberPort);
    i[12] = 0x03;  // the address block's own port word, 1000
    i[13] = 0xE8;
    return i;
  };
  // The head word comes to 0x80000200: the top bit marks the last chunk and the entry count 2 sits
  // eight bits up. Each entry gives the key, the host flag and the address image.
  EXPECT_EQ(ControlBlock(toB, kControlMemberListChunk, 0),
            fixtures::MembershipChunkBody(0x80000000u | 2u << 8,
                                          {{0, 1, image(0x7F000002u)}, {1, 0, image(0x7F000003u)}}));
  EXPECT_EQ(b.Membership()->joined, 1u);
  // The joiner's walk, and the host's for it.
  // (A state that one update enters and leaves again is not seen: 9 moves
  // on to 11 with two members, 16 to 0 on the joiner.)
  EXPECT_TRUE(Contains(
      b.states, {kExchangeJoinStarted, kExchangeSent, kExchangeAddressAnnounced, kExchangeMemberInfoRequested,
                 kExchangeMemberInfoComplete, kExchangeSent, kExchangeIdle}));
  // The assigned key has to match first, so blob and idle states recorded before it, during the
  // host's own start, cannot satisfy the rest of this walk.
  EXPECT_TRUE(
      Contains(a.states, {kExchangeKeyAssigned, kExchangeMemberInfoToJoiner, kExchangeMemberAnnounced,
                          kExchangeAcksComplete, kExchangeSent, kExchangeHostBlobArrived, kExchangeIdle}));
  // The whole list is compared, which fixes the order: the host's blob arrives before any member
  // is reported, and the completion comes last.
  EXPECT_EQ(b.heard.events, (std::vector<std::string>{"blob 4", "joined 0", "joined 1", "join completed"}));
  EXPECT_EQ(b.heard.receivedBlob, a.heard.hostBlob);
  ASSERT_EQ(a.heard.requests.size(), 1u);
  EXPECT_EQ(std::string(a.heard.requests[0].begin(), a.heard.requests[0].end()), "join from 127.0.0.3");
  EXPECT_EQ(Only(a.heard.events, "joined"), (std::vector<std::string>{"joined 0", "joined 1"}));
  const std::vector<std::vector<uint32_t>> two{{0, 1, 2}, {1, 1, 3}};
  EXPECT_EQ(a.Table(), two);
  EXPECT_EQ(b.Table(), two);
  EXPECT_EQ(b.PeerKeys()->localKey, 1u);
  EXPECT_EQ(b.PeerKeys()->announcedKey, 0u);

  // B has to run as well, because C opens a link to each of the other members and B must report
  // the new one.
  ASSERT_TRUE(Join(c, {&a, &b, &c}));
  EXPECT_EQ(c.Membership()->joined, 1u);
  // With three members the joiner waits for its links to the others.
  EXPECT_TRUE(Contains(
      c.states, {kExchangeJoinStarted, kExchangeSent, kExchangeLinksOpening, kExchangeAddressAnnounced,
                 kExchangeMemberInfoRequested, kExchangeMemberInfoComplete, kExchangeSent, kExchangeIdle}));
  const std::vector<std::vector<uint32_t>> three{{0, 1, 2}, {1, 1, 3}, {2, 1, 4}};
  EXPECT_EQ(a.Table(), three);
  EXPECT_EQ(b.Table(), three);
  EXPECT_EQ(c.Table(), three);
  EXPECT_EQ(Only(a.heard.events, "joined"), (std::vector<std::string>{"joined 0", "joined 1", "joined 2"}));
  EXPECT_EQ(Only(b.heard.events, "joined"), (std::vector<std::string>{"joined 0", "joined 1", "joined 2"}));
  // The joiner hears every member in the order their information came
  // (the host's first), then its join completed.
  std::vector<std::string> joinedC = Only(c.heard.events, "joined");
  // The first event is read before the sort, which loses the order of arrival. Whether key 1 or
  // key 2 comes next is left open.
  EXPECT_EQ(joinedC.front(), "joined 0");
  std::sort(joinedC.begin(), joinedC.end());
  EXPECT_EQ(joinedC, (std::vector<std::string>{"joined 0", "joined 1", "joined 2"}));
  EXPECT_EQ(c.heard.events.back(), "join completed");
  EXPECT_EQ(c.heard.Count("join completed"), 1u);
  EXPECT_EQ(b.heard.Count("join completed"), 1u);
  // Every member's information, its own included, on the newest member.
  for (uint32_t key = 0; key < 3; ++key) {
    const uint8_t* blob = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(GetMemberBlob(c.Membership(), key, &blob, &length), 1u) << key;
    EXPECT_EQ(std::string(blob, blob + length), "127.0.0." + std::to_string(2 + key));
  }

  // Messages: C to B, and C to everybody, reach the members' listeners.
  MessageBuffer message;
  const uint8_t hello[] = {'h', 'i'};
  MessageBufferSetFirst(&message, hello, sizeof hello);
  c.Enter();
  // Both sends carry the same two bytes, so only the counts tell them apart: B gets two messages,
  // A gets one from the send to all, and C keeps one copy for itself.
  ASSERT_EQ(SendToMember(c.Membership(), 1, &message), 1u);
  ASSERT_EQ(SendToAllMembers(c.Membership(), &message), 1u);
  ASSERT_TRUE(RunUntil(fixture, {&a, &b, &c},
                       [&] { return b.heard.messages.size() == 2 && a.heard.messages.size() == 1; }));
  EXPECT_EQ(b.heard.messages[0].first, 2u);
  EXPECT_EQ(b.heard.messages[0].second, std::vector<uint8_t>(hello, hello + 2));
  EXPECT_EQ(a.heard.messages[0].first, 2u);
  EXPECT_EQ(c.heard.messages.size(), 1u);  // the own copy of the message to all
}

TEST_F(MembershipJoinTest, ARefusedJoinIsReportedOnceAndTheHostForgetsTheConsole) {
  Host();
  // 0x2A is 42, the number that the joiner's "refused 42" event must carry across the links.
  a.heard.refuseWith = 0x2A;
  ASSERT_TRUE(Join(b, {&a, &b}));
  EXPECT_EQ(b.Membership()->joined, 0u);
  EXPECT_EQ(b.heard.Count("refused 42"), 1u);
  EXPECT_EQ(Only(b.heard.events, "joined"), std::vector<std::string>{});
  EXPECT_EQ(a.Table(), (std::vector<std::vector<uint32_t>>{{0, 1, 2}}));
  // The key set aside for the refused console is given up again, so the host is ready for another
  // join.
  EXPECT_EQ(a.Membership()->joiningKey, -1);
  EXPECT_TRUE(Contains(a.states, {kExchangeKeyAssigned, kExchangeIdle}));
  EXPECT_EQ(a.heard.Count("request 1"), 1u);
  // Later frames report nothing more.
  RunUntil(
      fixture, {&a, &b}, [] { return false; }, std::chrono::milliseconds(300));
  // The predicate cannot hold, so the run lasts its full 300 ms and its false result is ignored.
  // That leaves time for a second report to show up.
  EXPECT_EQ(b.heard.Count("refused 42"), 1u);
  EXPECT_EQ(b.heard.events.size(), 1u);
}

TEST_F(MembershipJoinTest, AJoinWhoseHostNeverConnectsEndsAsANetworkLossOnce) {
  // No host at A's address: the link to it gives up.
  const SessionParams p = b.Params(false, a.address);
  // Starting the join succeeds even with nobody at the address. The failure arrives later, through
  // joinRefused and the event.
  ASSERT_EQ(NetSessionPhaseA(b.Membership(), &p), 1u);
  ASSERT_TRUE(RunUntil(
      fixture, {&b}, [&] { return b.Membership()->joinRefused == 1; }, std::chrono::seconds(20)));
  // Code 11 belongs to a link that did not come up. A host that falls silent after the link is up
  // gives code 3 in the next test.
  EXPECT_EQ(b.heard.events, (std::vector<std::string>{"refused 11"}));
  RunUntil(
      fixture, {&b}, [] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(b.heard.events, (std::vector<std::string>{"refused 11"}));
}

TEST_F(MembershipJoinTest, AJoinWhoseHostStopsAnsweringTimesOutOnce) {
  Host();
  const SessionParams p = b.Params(false, a.address);
  ASSERT_EQ(NetSessionPhaseA(b.Membership(), &p), 1u);
  // The host takes the link, then stops: the exchange limit passes.
  ASSERT_TRUE(RunUntil(fixture, {&a, &b}, [&] { return b.Membership()->remoteLinkUp == 1; }));
  // A is left out of the list, so it is no longer driven: the link exists but the exchange gets no
  // further answer.
  ASSERT_TRUE(RunUntil(
      fixture, {&b}, [&] { return b.Membership()->joinRefused == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(b.heard.events, (std::vector<std::string>{"refused 3"}));
  // The timeout must also clear the exchange, not just report it, so the state and the joining key
  // are back at their resting values.
  EXPECT_EQ(b.Membership()->state, kExchangeIdle);
  EXPECT_EQ(b.Membership()->joiningKey, -1);
  RunUntil(
      fixture, {&b}, [] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(b.heard.events, (std::vector<std::string>{"refused 3"}));
}

TEST_F(MembershipJoinTest, AMemberThatLeavesIsLostToTheOthers) {
  Host();
  ASSERT_TRUE(Join(b, {&a, &b}));
  ASSERT_TRUE(Join(c, {&a, &b, &c}));
  c.Enter();
  // This only starts the leave. It completes while the consoles run, and the wait covers the
  // tables of A and B too, since they drop the member on their own.
  ASSERT_EQ(BeginLeave(c.Membership()), 1u);
  ASSERT_TRUE(RunUntil(fixture, {&a, &b, &c}, [&] {
    return c.Membership()->state == kExchangeLeft && a.Table().size() == 2 && b.Table().size() == 2;
  }));
  EXPECT_EQ(c.heard.Count("leave completed"), 1u);
  EXPECT_EQ(c.Table(), std::vector<std::vector<uint32_t>>{});
  // All bits set stands for having no key, as 0 is a valid one.
  EXPECT_EQ(c.PeerKeys()->localKey, 0xFFFFFFFFu);
  EXPECT_EQ(a.heard.Count("left 2"), 1u);
  EXPECT_EQ(b.heard.Count("left 2"), 1u);
  const std::vector<std::vector<uint32_t>> two{{0, 1, 2}, {1, 1, 3}};
  EXPECT_EQ(a.Table(), two);
  EXPECT_EQ(b.Table(), two);
  // No link carries the member that left.
  EXPECT_EQ(FindLinkByKey(a.Membership(), 2), -1);
  EXPECT_EQ(FindLinkByKey(b.Membership(), 2), -1);

  // It comes back into the slot it left.
  ResetSession(c.Membership());
  // ResetSession comes first because C is still in the left state. Key 2 is free again, so C's row
  // is the same {2, 1, 4} as before.
  ASSERT_TRUE(Join(c, {&a, &b, &c}));
  const std::vector<std::vector<uint32_t>> three{{0, 1, 2}, {1, 1, 3}, {2, 1, 4}};
  EXPECT_EQ(a.Table(), three);
  EXPECT_EQ(b.Table(), three);
  EXPECT_EQ(c.Table(), three);
  // The events of the first join are still in the list, so the second one brings the count to two.
  EXPECT_EQ(b.heard.Count("joined 2"), 2u);
}

TEST_F(MembershipJoinTest, TheBridgeReachesTheSessionOnTheLinksOnceOneRuns) {
  a.throughBridge = b.throughBridge = true;
  // Before a session runs, the bridge keeps to the loopback.
  a.Enter();
  // The bridge is there but has no session yet, so it reports that it cannot transmit.
  EXPECT_EQ(TransportBridgeCanTransmit(GetTransportBridge()), 0u);
  const SessionParams host = a.Params(true, a.address);
  ASSERT_EQ(TransportBridgeBeginSession(GetTransportBridge(), &host), 1u);
  // GetTransportBridge takes no console, so Enter chooses whose bridge it returns. It is called
  // again after each RunUntil, which moves between consoles.
  b.Enter();
  const SessionParams join = b.Params(false, a.address);
  ASSERT_EQ(TransportBridgeBeginSession(GetTransportBridge(), &join), 1u);
  ASSERT_TRUE(
      RunUntil(fixture, {&a, &b}, [&] { return a.Membership()->state == 0 && b.Membership()->joined == 1; }));
  b.Enter();
  TransportBridge* bridge = GetTransportBridge();
  EXPECT_EQ(TransportBridgeCanTransmit(bridge), 1u);
  EXPECT_EQ(MembershipForward(), 2u);
  EXPECT_EQ(TransportBridgeCanSendTo(bridge, 0, 50), 1u);
  // The last argument is the free share asked for, in percent. An idle link can offer the full
  // 100, but a demand for 101 cannot be met.
  EXPECT_EQ(TransportBridgeCanSendHost(bridge, 100), 1u);
  EXPECT_EQ(TransportBridgeCanSendTo(bridge, 0, 101), 0u);
  // Even a demand of 0 percent fails here, because no link leads to key 3.
  EXPECT_EQ(TransportBridgeCanSendTo(bridge, 3, 0), 0u);  // nobody there
  EXPECT_EQ(TransportBridgeCanSendAll(bridge, 90), 1u);
  PeerAddress hostAddress;
  ASSERT_EQ(TransportBridgeGetPeerAddress(bridge, 0, &hostAddress), 1u);
  EXPECT_TRUE(PeerAddressEquals(&hostAddress, &a.address));
  EXPECT_EQ(TransportBridgeGetPeerAddress(bridge, 3, &hostAddress), 0u);
  const uint8_t* blob = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(TransportBridgeGetPeerRecordData(bridge, 0, &blob, &size), 1u);
  EXPECT_EQ(std::string(blob, blob + size), "127.0.0.2");
  MessageBuffer message;
  const uint8_t word[] = {7, 7};
  MessageBufferSetFirst(&message, word, sizeof word);
  ASSERT_EQ(TransportBridgeSendHost(bridge, &message), 1u);
  ASSERT_EQ(TransportBridgeSendAll(bridge, &message), 1u);
  // A counts two messages because the host is also one of the members that the send to all
  // reaches.
  ASSERT_TRUE(RunUntil(fixture, {&a, &b}, [&] { return a.heard.messages.size() == 2; }));
  EXPECT_EQ(a.heard.messages[0].first, 1u);
  EXPECT_EQ(a.heard.messages[1].second, std::vector<uint8_t>(word, word + 2));
  // The bridge's close is the leave.
  b.Enter();
  ASSERT_EQ(TransportBridgeCloseSession(GetTransportBridge()), 1u);
  ASSERT_TRUE(RunUntil(fixture, {&a, &b},
                       [&] { return b.Membership()->state == kExchangeLeft && a.Table().size() == 1; }));
  EXPECT_EQ(b.heard.Count("leave completed"), 1u);
  EXPECT_EQ(a.heard.Count("left 1"), 1u);
  // One session at a time; the one that was left makes room for the next.
  a.Enter();
  // A's own session is still running, so a second start is turned down with 0. B has left its
  // session and may start again without a separate reset.
  EXPECT_EQ(TransportBridgeBeginSession(GetTransportBridge(), &host), 0u);
  b.Enter();
  ASSERT_EQ(TransportBridgeBeginSession(GetTransportBridge(), &join), 1u);
  ASSERT_TRUE(
      RunUntil(fixture, {&a, &b}, [&] { return a.Membership()->state == 0 && b.Membership()->joined == 1; }));
  EXPECT_EQ(b.Table(), (std::vector<std::vector<uint32_t>>{{0, 1, 2}, {1, 1, 3}}));
}

TEST_F(MembershipJoinTest, TwoConsolesThatAskAtOnceAreTakenOneAfterTheOther) {
  Host();
  const SessionParams pb = b.Params(false, a.address);
  const SessionParams pc = c.Params(false, a.address);
  // Both joins are started before any console runs, so the host finds two requests waiting when it
  // first gets its turn.
  ASSERT_EQ(NetSessionPhaseA(b.Membership(), &pb), 1u);
  ASSERT_EQ(NetSessionPhaseA(c.Membership(), &pc), 1u);
  ASSERT_TRUE(RunUntil(fixture, {&a, &b, &c}, [&] {
    return b.Membership()->joined == 1 && c.Membership()->joined == 1 && a.Membership()->state == 0 &&
           b.Membership()->state == 0;
  }));
  // Either console may be taken first, so A's table serves as the reference instead of fixed rows.
  const auto table = a.Table();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(b.Table(), table);
  EXPECT_EQ(c.Table(), table);
  EXPECT_EQ(Only(a.heard.events, "joined").size(), 3u);
  EXPECT_EQ(Only(b.heard.events, "joined").size(), 3u);
  EXPECT_EQ(Only(c.heard.events, "joined").size(), 3u);
}

TEST_F(MembershipJoinTest, AtTheMemberLimitTheHostClosesTheLinkOfAFurtherConsole) {
  Host();
  // The host counts towards the limit, so 2 leaves room for B alone.
  SetMemberLimit(a.Membership(), 2);
  ASSERT_TRUE(Join(b, {&a, &b}));
  ASSERT_EQ(b.Membership()->joined, 1u);
  const SessionParams p = c.Params(false, a.address);
  ASSERT_EQ(NetSessionPhaseA(c.Membership(), &p), 1u);
  ASSERT_TRUE(RunUntil(
      fixture, {&a, &b, &c}, [&] { return c.Membership()->joinRefused == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(c.heard.events, (std::vector<std::string>{"refused 3"}));
  EXPECT_EQ(a.Table().size(), 2u);
  EXPECT_EQ(b.Table().size(), 2u);
  // Key 2 would have been C's. The host's listener is not asked about a console that the limit
  // already shuts out.
  EXPECT_EQ(a.heard.Count("request 2"), 0u);
}

}  // namespace
