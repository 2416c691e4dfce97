// The handlers of the membership control kinds that arrive on a member's
// link: what each applies from the member allowed to send it, and a table of
// hostile controls (wrong sender, forged host, keys beyond the session, bad
// bodies) that change nothing.
#include "online/session/control_handlers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "online/session/control_bodies.h"
#include "online/session/membership_manager.h"
#include "online/tests/membership_test_support.h"
#include "online/transport_bridge.h"
#include "tools/fixtures/membership_datagram_writer.h"

namespace {

using HandlerBytes = std::vector<uint8_t>;

// Writes each callback down as a word and its number, so one comparison of the list checks which
// callbacks came, with what value and in what order.
struct ExchangeSink : PeerSlotSink {
  // The listener's decision goes back through refuse and reason. A test sets it beforehand in
  // refuseWith and reasonWith, and the default of 0 lets the joiner in.
  uint32_t OnJoinRequest(uint32_t peer, uint32_t* refuse, uint32_t* reason, const uint8_t* payload,
                         uint32_t* count) override {
    events.push_back("join " + std::to_string(peer));
    // The payload is copied, so a test can compare it after the handler has returned.
    joinData.assign(payload, payload + *count);
    *refuse = refuseWith;
    *reason = reasonWith;
    return 1;
  }
  uint32_t StoreHostUserBlock(const uint8_t* data, uint32_t* count) override {
    events.push_back("blob " + std::to_string(*count));
    // Each call replaces the blob of the call before, so a test has to look at it before it sends
    // the next one.
    hostBlob.assign(data, data + *count);
    return 1;
  }
  uint32_t OnJoinFailed(uint32_t reason) override {
    events.push_back("refused " + std::to_string(reason));
    return 1;
  }
  uint32_t OnHostSlot(uint32_t peer) override {
    events.push_back("host " + std::to_string(peer));
    return 1;
  }
  uint32_t refuseWith = 0, reasonWith = 0;
  std::vector<std::string> events;
  HandlerBytes joinData, hostBlob;
};

using ControlHandlerFn = uint32_t (*)(MembershipManager*, uint32_t, const MembershipDescriptor*,
                                      const MessageBuffer*);

// Keys 0..5 in the session; the local console is member 0, the host member
// 1, members 2 and 3 confirmed, each with a connected link.
class ControlHandlersTest : public online_test::MembershipSuite {
 public:
  void SetUp() override {
    // A fatal failure inside a helper leaves just that helper. The wrapper makes SetUp stop too,
    // instead of going on with a half-built session.
    ASSERT_NO_FATAL_FAILURE(OpenMembership(&sink, 0, 1));
    // With a limit of 6 the highest usable key is 5, so the tests use 6 as the first key beyond
    // the session.
    peerKeys->keyLimit = 6;
    ASSERT_NO_FATAL_FAILURE(ConfirmConnectedMembers(4, true));
  }

  // The local console takes over key 1 instead of key 0 being made host. Member 0 then counts as
  // another member, which the acknowledgement test relies on.
  void BecomeHost() { peerKeys->localKey = peerKeys->announcedKey = 1; }
  // A joiner before its key: no own key, no known host, one loop-back link
  // and the link to the host.
  void BecomeJoiner() {
    membership->ownJoinPending = 1;
    PeerKeysReset(peerKeys);
    // Set after the reset, so the limit holds whatever the reset leaves behind.
    peerKeys->keyLimit = 6;
    // All bits set stands for no known host.
    peerKeys->announcedKey = 0xFFFFFFFFu;
    DestroyLinksInPlace(&membership->links);
    // The links were destroyed in their storage, so the count is cleared as well. The two appends
    // then land at index 0 (own) and index 1 (host), where the tests look for them.
    membership->links.count = 0;
    // The own link is given no id, as the console has no key yet; the assignment has to fill it
    // in.
    PeerLink own;
    own.info.loopback = 1;
    own.linkState = kLinkConnected;
    ASSERT_EQ(LinkVectorAppend(&membership->links, &own), 1u);
    PeerLink host;
    host.id = 1;
    host.linkState = kLinkConnected;
    ASSERT_EQ(LinkVectorAppend(&membership->links, &host), 1u);
  }
  // Calls one handler directly, past the datagram path, with a descriptor built for it. A
  // senderByte of 0xFF means the same key as senderKey; another value makes the descriptor name
  // someone other than the link's member.
  uint32_t Apply(ControlHandlerFn handler, uint8_t kind, uint32_t senderKey, const HandlerBytes& body,
                 uint8_t senderByte = 0xFF) {
    MembershipDescriptor descriptor{kMembershipChannelControl, kind, 0,
                                    uint8_t(senderByte == 0xFF ? senderKey : senderByte)};
    MessageBuffer buffer;
    // An empty vector leaves the buffer without a first block, which is a different input from the
    // four zero bytes of a written empty body.
    if (!body.empty()) MessageBufferSetFirst(&buffer, body.data(), uint32_t(body.size()));
    return handler(membership, senderKey, &descriptor, &buffer);
  }
  PeerAddress RecordAddress(uint32_t key) const {
    PeerAddress address;
    // A key without a stored address fails the test here. EXPECT is used because ASSERT cannot
    // return from a function that has a result.
    EXPECT_EQ(PeerKeysGetAddress(peerKeys, key, &address), 1u);
    return address;
  }
  bool RecordHas(uint32_t key, const HandlerBytes& image) const {
    const PeerAddress stored = RecordAddress(key);
    const PeerAddress expected = AddressOf(image);
    return PeerAddressEquals(&stored, &expected) != 0;
  }
  static PeerAddress AddressOf(const HandlerBytes& image) {
    PeerAddress address;
    ReadAddressImage(image.data(), &address);
    return address;
  }
  // The keys come out in the order in which the acknowledgements were recorded.
  std::vector<uint32_t> Acks() const {
    return std::vector<uint32_t>(membership->ackKeys.data,
                                 membership->ackKeys.data + membership->ackKeys.count);
  }

  // The membership is given a pointer to this sink, so it is a fixture member and outlives the
  // session, which TearDown ends.
  ExchangeSink sink;
};

TEST_F(ControlHandlersTest, TheHostsKeyBecomesTheJoinersOwnOnce) {
  BecomeJoiner();
  ASSERT_EQ(Apply(OnSlotAssigned, kControlSlotAssigned, 1, fixtures::MembershipWordBody(4)), 1u);
  EXPECT_EQ(peerKeys->localKey, 4u);
  // The console's own join is the exchange under way, so the assigned key becomes the joining key
  // as well.
  EXPECT_EQ(membership->joiningKey, 4);
  EXPECT_EQ(membership->slotAssigned, 1u);
  // The loop-back link takes the new key while the host's link keeps 1, so the key must go to the
  // own link alone.
  EXPECT_EQ(membership->links.data[0].id, 4);
  EXPECT_EQ(membership->links.data[1].id, 1);
  // A second assignment is not taken.
  EXPECT_EQ(Apply(OnSlotAssigned, kControlSlotAssigned, 1, fixtures::MembershipWordBody(5)), 0u);
  EXPECT_EQ(peerKeys->localKey, 4u);
  EXPECT_EQ(membership->links.data[0].id, 4);
}

TEST_F(ControlHandlersTest, AJoinRequestReachesTheHostsListenersAndSetsTheirAnswer) {
  BecomeHost();
  // The host takes a request from the member whose join is under way, so that member has to be
  // named first.
  membership->joiningKey = 3;
  const HandlerBytes image = fixtures::MembershipAddressImage(0x0A000003, 3074);
  const HandlerBytes request = {'j', 'o', 'i', 'n'};
  ASSERT_EQ(Apply(OnJoinRequest, kControlJoinRequest, 3, fixtures::MembershipInfoBody(3, image, request)),
            1u);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"join 3"}));
  EXPECT_EQ(sink.joinData, request);
  EXPECT_EQ(membership->state, kExchangeJoinAdmitted);
  EXPECT_TRUE(RecordHas(3, image));

  // The same member asks again, which works because the first request left joiningKey at 3. This
  // time the listener refuses, and its reason 7 must end up in refuseReason.
  sink.refuseWith = 1;
  sink.reasonWith = 7;
  ASSERT_EQ(Apply(OnJoinRequest, kControlJoinRequest, 3, fixtures::MembershipInfoBody(3, image, {})), 1u);
  EXPECT_EQ(membership->state, kExchangeJoinRefusedByHost);
  EXPECT_EQ(membership->refuseReason, 7u);
}

TEST_F(ControlHandlersTest, AJoinRequestOnAMemberOnlyStoresTheAddress) {
  membership->joiningKey = 3;
  // A marker for the handler to leave alone. On a console that is not the host the control is
  // still answered 1, but neither the state nor the listeners may notice it.
  membership->state = 11;
  const HandlerBytes image = fixtures::MembershipAddressImage(0x0A000009, 3080);
  ASSERT_EQ(Apply(OnJoinRequest, kControlJoinRequest, 3, fixtures::MembershipInfoBody(3, image, {1})), 1u);
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(membership->state, 11u);
  EXPECT_TRUE(RecordHas(3, image));
}

TEST_F(ControlHandlersTest, TheHostsRefusalEndsTheJoin) {
  membership->ownJoinPending = 1;
  membership->joiningKey = 0;
  membership->state = 1;
  // The timer is started so that the refusal has something to stop; afterwards it must be neither
  // running nor holding elapsed time.
  TimerStart(&membership->exchangeTimer);
  ASSERT_EQ(Apply(OnJoinRefused, kControlJoinRefused, 1, fixtures::MembershipWordBody(3)), 1u);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"refused 3"}));
  EXPECT_EQ(membership->joinRefused, 1u);
  EXPECT_EQ(membership->joiningKey, -1);
  EXPECT_EQ(membership->state, kExchangeIdle);
  EXPECT_EQ(membership->exchangeTimer.running, 0u);
  EXPECT_EQ(TimerElapsedMs(&membership->exchangeTimer), 0u);
}

TEST_F(ControlHandlersTest, TheMemberListAddsUnknownMembersAndUpdatesKnownOnes) {
  BecomeJoiner();
  // The joiner already has key 4 and knows member 2, so the list below meets a known member, two
  // unknown ones and a key out of range.
  peerKeys->localKey = 4;
  Confirm(4);
  Confirm(2);
  const HandlerBytes hostImage = fixtures::MembershipAddressImage(0x0A000001, 3074);
  const HandlerBytes twoImage = fixtures::MembershipAddressImage(0x0A000002, 3075);
  const HandlerBytes threeImage = fixtures::MembershipAddressImage(0x0A000003, 3076);
  // The first chunk: the host, a known member, a new one and one beyond the
  // session; a host flag on anyone but the sender is not taken.
  ASSERT_EQ(Apply(OnMemberListChunk, kControlMemberListChunk, 1,
                  fixtures::MembershipChunkBody(
                      0x0400, {{1, 1, hostImage}, {2, 1, twoImage}, {3, 0, threeImage}, {6, 0, threeImage}})),
            1u);
  // Entry 2 carries the host flag too, but the chunk came from member 1, so 1 is the host.
  EXPECT_EQ(peerKeys->announcedKey, 1u);
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 1), 0u);  // added unconfirmed
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 2), 1u);  // stays confirmed
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 3), 0u);
  // Checked by index, because the lookup above also answers 0 for a record that exists
  // unconfirmed. Key 6 equals the limit: its entry is skipped and the rest of the chunk still
  // counts.
  EXPECT_LT(PeerKeysIndexOfKey(peerKeys, 6), 0);
  EXPECT_TRUE(RecordHas(1, hostImage));
  EXPECT_TRUE(RecordHas(2, twoImage));
  EXPECT_TRUE(RecordHas(3, threeImage));
  // The list is not finished until a chunk with the last-chunk bit arrives.
  EXPECT_EQ(membership->state, 0u);
  // The last chunk, with no entries.
  ASSERT_EQ(Apply(OnMemberListChunk, kControlMemberListChunk, 1,
                  fixtures::MembershipChunkBody(kLastChunkBit | 1, {})),
            1u);
  // The bit alone ends the list, even in a chunk that brings no members.
  EXPECT_EQ(membership->state, kExchangeMemberListDone);
}

TEST_F(ControlHandlersTest, TheHostBlobReachesTheListeners) {
  membership->joiningKey = 3;  // the exchange it ends
  const HandlerBytes blob = {9, 8, 7, 6, 5};
  ASSERT_EQ(Apply(OnHostBlob, kControlHostBlob, 1, fixtures::MembershipHostBlobBody(blob)), 1u);
  // Compared before the second blob is sent, since that one replaces the stored bytes with none.
  EXPECT_EQ(sink.hostBlob, blob);
  EXPECT_EQ(membership->state, kExchangeHostBlobArrived);
  // An empty blob is valid and still reaches the listeners. The exchange stays under way after the
  // first blob, so a second one is taken.
  ASSERT_EQ(Apply(OnHostBlob, kControlHostBlob, 1, fixtures::MembershipHostBlobBody({})), 1u);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"blob 5", "blob 0"}));
}

TEST_F(ControlHandlersTest, AHostAnnouncementIsTakenFromTheHostOrOnceTheHostIsGone) {
  const HandlerBytes empty = {0, 0, 0, 0};
  // The current host may announce itself again; the key stays the same and the listeners are told
  // all the same.
  ASSERT_EQ(Apply(OnHostAnnounce, kControlHostAnnounce, 1, empty), 1u);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"host 1"}));
  // Member 2 while the host is there: refused.
  EXPECT_EQ(Apply(OnHostAnnounce, kControlHostAnnounce, 2, empty), 0u);
  EXPECT_EQ(peerKeys->announcedKey, 1u);
  // Once our link to the host saw it go, member 2 takes over.
  membership->links.data[1].linkCode = 10;
  // This announcement has no body at all, and it is taken just like the one with a zero count.
  ASSERT_EQ(Apply(OnHostAnnounce, kControlHostAnnounce, 2, {}), 1u);
  EXPECT_EQ(peerKeys->announcedKey, 2u);
  // With no record of the host, member 3 may take over.
  PeerKeysRemoveRecord(peerKeys, 2);
  ASSERT_EQ(Apply(OnHostAnnounce, kControlHostAnnounce, 3, empty), 1u);
  EXPECT_EQ(peerKeys->announcedKey, 3u);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"host 1", "host 2", "host 3"}));
}

TEST_F(ControlHandlersTest, TheHostAnnouncementOnTheNetworkCoresRoadIsChecked) {
  for (uint32_t key : {0u, 1u, 2u, 3u}) {
    // Pairs each key with a network id of 10 + key, so a datagram from 12 comes from member 2.
    const KeyValuePair member{key, 10 + key};
    ASSERT_EQ(PtrVectorPushBack(&membership->networkMembers, &member), 1u);
  }
  const HandlerBytes forged = fixtures::MembershipControl(kControlHostAnnounce, 2, {0, 0, 0, 0});
  // Unlike the calls through Apply, this one goes in as a whole datagram, so the host check has to
  // hold on that path too. The host's link is up, and nothing changes.
  OnDatagram(12, forged.data(), uint32_t(forged.size()));
  EXPECT_EQ(peerKeys->announcedKey, 1u);
  EXPECT_TRUE(sink.events.empty());
  // With the link to the host no longer connected, the very same bytes from the same member are
  // accepted.
  membership->links.data[1].linkState = 0;
  OnDatagram(12, forged.data(), uint32_t(forged.size()));
  EXPECT_EQ(peerKeys->announcedKey, 2u);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"host 2"}));
}

TEST_F(ControlHandlersTest, TheHostCollectsEachMembersAcknowledgementOnce) {
  BecomeHost();
  membership->sequence = 7;
  const HandlerBytes ack = {7, 0, 0, 0, 0};
  // Member 2 answers the current sequence 7 and is recorded. Its repeat is refused, and so is
  // member 3's answer, which names 6.
  ASSERT_EQ(Apply(OnSequenceAck, kControlSequenceAck, 2, ack), 1u);
  EXPECT_EQ(Apply(OnSequenceAck, kControlSequenceAck, 2, ack), 0u);
  EXPECT_EQ(Apply(OnSequenceAck, kControlSequenceAck, 3, {6, 0, 0, 0, 0}), 0u);
  // Key 0 is an ordinary member here, because BecomeHost moved the local console to key 1.
  ASSERT_EQ(Apply(OnSequenceAck, kControlSequenceAck, 0, ack), 1u);
  EXPECT_EQ(Acks(), (std::vector<uint32_t>{2, 0}));
}

// What a hostile control could change.
struct ExchangeView {
  uint32_t localKey, hostKey, state, slotAssigned, joinRefused, refuseReason;
  int32_t joiningKey;
  // The key of each record and the word stored with it; addresses are compared apart from this
  // view.
  std::vector<std::pair<uint32_t, uint32_t>> records;
  std::vector<uint32_t> acks;
  std::vector<int32_t> linkKeys;
  std::vector<std::string> events;
  // Compares member by member, so a new field is compared without further work, but the view
  // lambda has to fill it in.
  bool operator==(const ExchangeView&) const = default;
};

TEST_F(ControlHandlersTest, HostileControlsChangeNothing) {
  const HandlerBytes image = fixtures::MembershipAddressImage(0x0A0000FF, 3099);
  const HandlerBytes ack = {7, 0, 0, 0, 0};
  HandlerBytes longWord = fixtures::MembershipWordBody(2);
  // One byte too many for a word body, while its count still says 4.
  longWord.push_back(0);
  HandlerBytes shortChunk = fixtures::MembershipChunkBody(kLastChunkBit, {{2, 0, image}});
  // The last byte is dropped and the count stays, so the body is shorter than it claims.
  shortChunk.pop_back();
  HandlerBytes shortInfo = fixtures::MembershipInfoBody(3, image, {1, 2});
  shortInfo.pop_back();
  HandlerBytes lyingBlob = fixtures::MembershipHostBlobBody({1, 2, 3});
  // Byte 7 is the low byte of the blob length, which now says 200 while three bytes follow.
  lyingBlob[7] = 200;
  struct Case {
    const char* name;
    std::function<void(ControlHandlersTest*)> prepare;
    ControlHandlerFn handler;
    uint8_t kind;
    uint32_t sender;
    HandlerBytes body;
    // Passed on to Apply, where 0xFF again means that the descriptor names the real sender.
    uint8_t senderByte = 0xFF;
    // False for a control that is well formed and answered 1 but whose entries are skipped, such
    // as a list naming keys 6 and 200. It too must change nothing.
    bool refused = true;  // answered 0
  };
  auto none = [](ControlHandlersTest*) {};
  // Makes a request from member 3 and an acknowledgement of sequence 7 acceptable, so that a host
  // case fails for the one thing its name tells.
  auto host = [](ControlHandlersTest* t) {
    t->BecomeHost();
    t->membership->joiningKey = 3;
    t->membership->sequence = 7;
  };
  auto joiner = [](ControlHandlersTest* t) { t->BecomeJoiner(); };
  // Each row pairs a starting situation with one control that breaks a single rule. In the key
  // rows, 6 is refused as equal to the limit, while 1 is in range but already belongs to the host.
  const std::vector<Case> cases = {
      {"key from a member that is not the host", joiner, OnSlotAssigned, kControlSlotAssigned, 2,
       fixtures::MembershipWordBody(4)},
      {"key beyond the session", joiner, OnSlotAssigned, kControlSlotAssigned, 1,
       fixtures::MembershipWordBody(6)},
      {"the host's own key", joiner, OnSlotAssigned, kControlSlotAssigned, 1,
       fixtures::MembershipWordBody(1)},
      {"key with a long body", joiner, OnSlotAssigned, kControlSlotAssigned, 1, longWord},
      {"key with no body", joiner, OnSlotAssigned, kControlSlotAssigned, 1, {}},
      {"key after our own join",
       [](ControlHandlersTest* t) {
         // BecomeJoiner marks the join as pending, so the flag is cleared after it, not before.
         t->BecomeJoiner();
         t->membership->ownJoinPending = 0;
       },
       OnSlotAssigned, kControlSlotAssigned, 1, fixtures::MembershipWordBody(4)},
      {"join request from another member", host, OnJoinRequest, kControlJoinRequest, 2,
       fixtures::MembershipInfoBody(2, image, {})},
      {"join request naming another key", host, OnJoinRequest, kControlJoinRequest, 3,
       fixtures::MembershipInfoBody(2, image, {})},
      {"join request with a short body", host, OnJoinRequest, kControlJoinRequest, 3, shortInfo},
      {"join request with none under way", none, OnJoinRequest, kControlJoinRequest, 3,
       fixtures::MembershipInfoBody(3, image, {})},
      {"refusal from a member", none, OnJoinRefused, kControlJoinRefused, 2, fixtures::MembershipWordBody(1)},
      {"refusal with a short body",
       [](ControlHandlersTest* t) { t->membership->ownJoinPending = 1; },
       OnJoinRefused,
       kControlJoinRefused,
       1,
       {0, 0, 0, 4, 1}},
      {"refusal after our own join", none, OnJoinRefused, kControlJoinRefused, 1,
       fixtures::MembershipWordBody(1)},
      {"member list from a member", none, OnMemberListChunk, kControlMemberListChunk, 2,
       fixtures::MembershipChunkBody(kLastChunkBit, {{5, 1, image}})},
      {"member list cut short", none, OnMemberListChunk, kControlMemberListChunk, 1, shortChunk},
      {"member list entry beyond the session",
       [](ControlHandlersTest* t) { t->membership->ownJoinPending = 1; }, OnMemberListChunk,
       kControlMemberListChunk, 1, fixtures::MembershipChunkBody(0, {{6, 0, image}, {200, 1, image}}), 0xFF,
       false},
      {"member list outside our own join", none, OnMemberListChunk, kControlMemberListChunk, 1,
       fixtures::MembershipChunkBody(kLastChunkBit, {{3, 0, image}})},
      {"host blob from a member", none, OnHostBlob, kControlHostBlob, 2,
       fixtures::MembershipHostBlobBody({1})},
      {"host blob longer than its block", [](ControlHandlersTest* t) { t->membership->joiningKey = 3; },
       OnHostBlob, kControlHostBlob, 1, lyingBlob},
      {"host blob with no join under way", none, OnHostBlob, kControlHostBlob, 1,
       fixtures::MembershipHostBlobBody({1})},
      {"host announcement while the host is there",
       none,
       OnHostAnnounce,
       kControlHostAnnounce,
       2,
       {0, 0, 0, 0}},
      {"host announcement naming another sender",
       none,
       OnHostAnnounce,
       kControlHostAnnounce,
       2,
       {0, 0, 0, 0},
       1},
      {"host announcement from the own key",
       [](ControlHandlersTest* t) { t->membership->links.data[1].linkCode = 10; },
       OnHostAnnounce,
       kControlHostAnnounce,
       0,
       {0, 0, 0, 0}},
      {"host announcement from an unconfirmed member",
       [](ControlHandlersTest* t) { t->membership->links.data[1].linkCode = 10; },
       OnHostAnnounce,
       kControlHostAnnounce,
       5,
       {0, 0, 0, 0}},
      {"host announcement with a body", none, OnHostAnnounce, kControlHostAnnounce, 1, {0, 0, 0, 1, 9}},
      {"acknowledgement on a member", [](ControlHandlersTest* t) { t->membership->sequence = 7; },
       OnSequenceAck, kControlSequenceAck, 2, ack},
      {"acknowledgement from an unconfirmed key", host, OnSequenceAck, kControlSequenceAck, 5, ack},
      {"acknowledgement of another sequence", host, OnSequenceAck, kControlSequenceAck, 2, {8, 0, 0, 0, 0}},
      {"acknowledgement of the wrong size", host, OnSequenceAck, kControlSequenceAck, 2, {7, 0, 0, 0}},
  };
  auto view = [this] {
    // The values are copied, so a view taken before a control does not follow later changes.
    ExchangeView v{peerKeys->localKey,
                   peerKeys->announcedKey,
                   membership->state,
                   membership->slotAssigned,
                   membership->joinRefused,
                   membership->refuseReason,
                   membership->joiningKey,
                   {},
                   Acks(),
                   {},
                   sink.events};
    for (uint32_t i = 0; i < peerKeys->table.count; ++i)
      v.records.push_back({peerKeys->table.data[i].key, peerKeys->table.data[i].associatedWord});
    for (uint32_t i = 0; i < membership->links.count; ++i) v.linkKeys.push_back(membership->links.data[i].id);
    return v;
  };
  for (const Case& c : cases) {
    // Each case needs a fresh session, so the fixture is rebuilt by hand. The first TearDown
    // closes the session the framework opened, and the framework's own TearDown closes the last
    // one.
    TearDown();
    // The sink belongs to the fixture object and survives the rebuild, so its events are cleared
    // here.
    sink.events.clear();
    SetUp();
    // The preparation runs before the snapshot, so its own changes do not count as effects of the
    // control.
    c.prepare(this);
    const ExchangeView before = view();
    PeerAddress addressBefore[6];
    // Reads keys 0 to 5 whether or not they have a record, so the result is not checked here; the
    // second read below is done the same way.
    for (uint32_t k = 0; k < 6; ++k) PeerKeysGetAddress(peerKeys, k, &addressBefore[k]);
    EXPECT_EQ(Apply(c.handler, c.kind, c.sender, c.body, c.senderByte), c.refused ? 0u : 1u) << c.name;
    EXPECT_TRUE(view() == before) << c.name;
    for (uint32_t k = 0; k < 6; ++k) {
      PeerAddress after;
      PeerKeysGetAddress(peerKeys, k, &after);
      // The records in the view hold no address, so an overwritten address of a known member would
      // show up just here.
      EXPECT_EQ(PeerAddressEquals(&after, &addressBefore[k]), 1u) << c.name << " key " << k;
    }
  }
}

}  // namespace
