// The notification manager: the peer message types 6 to 25 with hand-written
// payloads (and a table of malformed ones), the session events, the
// migration join with scripted request outcomes, the pending-action step,
// the sign-out hold and the peer-state operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "online/byte_block.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/service/notification_manager.h"
#include "online/service/operation_registry.h"
#include "online/session/membership_update.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/tests/online_session_support.h"
#include "online/transport_bridge.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// Each test runs on its own library instance and reads the managers' fields directly, so the
// checks cover stored state as well as return values. The managers are looked up after Start. The
// local peer's id, 0x0009000000000A11, comes back below as the sender id of type 21 and as the
// host candidate.
class NotificationTest : public ::testing::Test {
 protected:
  NotificationTest() : lib_("Alice", 0x0009000000000A11ull, 2) {
    root_ = lib_.Start();
    nm_ = GetNotificationManager();
    users_ = GetUserManager();
    online_test::DescribeHostSession(&session_, lib_.address, 4);
  }
  // The instance is stopped while lib_ is still a live member. The default instance is entered
  // afterwards, so the one about to be destroyed is not the one left entered for the next test.
  ~NotificationTest() override {
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // An empty payload goes out as a null pointer with length 0, so `{}` in the tests below means a
  // null payload. A result of 0 means the message was not taken, 1 that it was consumed, even when
  // its content was ignored.
  uint32_t Deliver(uint32_t sender, uint32_t type, const Bytes& payload) {
    return DispatchPeerMessage(nm_, sender, type, payload.empty() ? nullptr : payload.data(),
                               uint32_t(payload.size()));
  }

  // A one-member session hosted here: the local peer index 0, the session
  // state 1.
  void Hosting() {
    // A fatal assertion in this helper ends only the helper, not the test that called it. The
    // session state and the valid flag are written directly after the join, so tests begin in
    // state 1 whatever the join itself left there.
    ASSERT_NE(lib_.CreateSession(), nullptr);
    ASSERT_NO_FATAL_FAILURE(online_test::JoinOwnSession(lib_, users_, &session_));
    users_->sessionState = 1;
    users_->sessionValid = 1;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) lib_.Frame();
  }

  // PtrVectorFind answers an index, and 0 is a valid one, so the test for presence is `>= 0` and
  // not a plain truth test.
  bool Active(uint32_t peer) { return PtrVectorFind(&users_->activePeers, peer) >= 0; }

  // Must stay declared before lib_: members are built in declaration order and destroyed in
  // reverse, so the 8 MiB heap is there before the library instance and outlives it.
  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  OnlineRoot* root_ = nullptr;
  NotificationManager* nm_ = nullptr;
  UserManager* users_ = nullptr;
  SessionDescriptor session_;
};

TEST_F(NotificationTest, TypesThatAreNotOursAreLeftToTheNextListener) {
  ASSERT_NE(nm_, nullptr);
  // 5 and 26 lie just outside the range 6 to 25, and 11 to 13 are a gap inside it. The result must
  // be 0, because 1 would mark the message as consumed.
  for (uint32_t type : {0u, 1u, 5u, 11u, 12u, 13u, 26u, 0xFFFFFFFFu})
    EXPECT_EQ(Deliver(1, type, {}), 0u) << type;
}

TEST_F(NotificationTest, Type6StoresOnePairPerPeerAtTheEnd) {
  // Peer 3 is joined first so that the check after the first message means something: type 6 has
  // to take the sender off the active list.
  JoinUserEntry(users_, 3, 1, 0);
  SetUserPeerValue(users_, 5, 9);
  EXPECT_EQ(Deliver(3, 6, {0x72, 0x2A}), 1u);
  EXPECT_FALSE(Active(3));
  // Tag 0x74 carries a two-byte number with the high byte first, so 01 00 is 256. It replaces the
  // value from the first message, which is why two pairs remain and not three.
  EXPECT_EQ(Deliver(3, 6, {0x74, 0x01, 0x00}), 1u);
  ASSERT_EQ(users_->peerValues.count, 2u);
  EXPECT_EQ(users_->peerValues.data[0].key, 5u);
  EXPECT_EQ(users_->peerValues.data[1].key, 3u);
  EXPECT_EQ(users_->peerValues.data[1].value, 256u);
}

TEST_F(NotificationTest, Type8JoinsTheSendersEntry) {
  // The payload holds two numbers, the new state (2) and the value (256). The entry is not named
  // in the payload but taken from the sender's index, 4.
  EXPECT_EQ(Deliver(4, 8, {0x72, 0x02, 0x74, 0x01, 0x00}), 1u);
  EXPECT_TRUE(Active(4));
  EXPECT_EQ(users_->entries[4].key, 4u);
  EXPECT_EQ(users_->entries[4].state, 2u);
  EXPECT_EQ(users_->entries[4].value, 256u);
  EXPECT_EQ(users_->entries[4].flags & 1u, 1u);
  // A second join does not list the peer twice.
  EXPECT_EQ(Deliver(4, 8, {0x72, 0x01, 0x72, 0x00}), 1u);
  EXPECT_EQ(std::count(users_->activePeers.data, users_->activePeers.data + users_->activePeers.count, 4u),
            1);
}

TEST_F(NotificationTest, Type9NamesAnyPeer) {
  JoinUserEntry(users_, 4, 1, 0);
  // Unlike type 8, the first number names the peer, so sender 1 changes entry 4. The second number
  // selects the change: 2 joins the peer and leaves flag 4 clear, while 3 takes it off the active
  // list, puts its state back to 0 and sets flag 4.
  EXPECT_EQ(Deliver(1, 9, {0x72, 0x04, 0x72, 0x02}), 1u);
  EXPECT_EQ(users_->entries[4].state, 2u);
  EXPECT_TRUE(Active(4));
  EXPECT_EQ(users_->entries[4].flags & 4u, 0u);
  EXPECT_EQ(Deliver(1, 9, {0x72, 0x04, 0x72, 0x03}), 1u);
  EXPECT_EQ(users_->entries[4].state, 0u);
  EXPECT_FALSE(Active(4));
  EXPECT_EQ(users_->entries[4].flags & 4u, 4u);
  // Peer indexes of 30 and above touch nothing.
  EXPECT_EQ(Deliver(1, 9, {0x72, 0x1E, 0x72, 0x02}), 1u);
  // 0x1E in the message before is 30, the first index out of range, and this one is the largest
  // 32-bit number. Both payloads are well formed, so they are consumed with 1 although they change
  // nothing.
  EXPECT_EQ(Deliver(1, 9, {0x76, 0xFF, 0xFF, 0xFF, 0xFF, 0x72, 0x03}), 1u);
}

TEST_F(NotificationTest, Type10SetsTheSendersByte) {
  // One byte carries two things: 0x85 is 0x80, read back as the flag, plus 5, read back as the
  // value.
  EXPECT_EQ(Deliver(6, 10, {0x32, 0x85}), 1u);
  EXPECT_EQ(GetUserByteValue(users_, 6), 5u);
  EXPECT_EQ(TestUserByteFlag(users_, 6), 1u);
  EXPECT_EQ(Deliver(40, 10, {0x32, 0x01}), 1u);  // ignored by the user manager
}

TEST_F(NotificationTest, Types14And15MarkTheSender) {
  // Both senders start out active in state 1, so the two types can be told apart: 14 sets flag
  // 0x10 and keeps the state, 15 sets flag 8 and drops the state to 0. Either one removes the
  // sender from the active list.
  JoinUserEntry(users_, 2, 1, 0);
  JoinUserEntry(users_, 3, 1, 0);
  EXPECT_EQ(Deliver(2, 14, {0x01}), 1u);  // any payload is ignored
  EXPECT_FALSE(Active(2));
  EXPECT_EQ(users_->entries[2].flags & 0x10u, 0x10u);
  EXPECT_EQ(users_->entries[2].state, 1u);
  EXPECT_EQ(Deliver(3, 15, {}), 1u);
  EXPECT_FALSE(Active(3));
  EXPECT_EQ(users_->entries[3].flags & 8u, 8u);
  EXPECT_EQ(users_->entries[3].state, 0u);
}

TEST_F(NotificationTest, StatusTypes) {
  // Type 19 reads its four bytes as a whole: all zero gives 0x20, and a non-zero byte in the third
  // place is enough for 0x30.
  EXPECT_EQ(Deliver(1, 19, {0, 0, 0, 0}), 1u);
  EXPECT_EQ(users_->statusWord, 0x20u);
  EXPECT_EQ(Deliver(1, 19, {0, 0, 1, 0}), 1u);
  EXPECT_EQ(users_->statusWord, 0x30u);
  // Type 16 replaces the status word, 0x30 becoming 3, and keeps its two bytes as a big-endian
  // short. Types 17 and 18 build on the word instead, taking it from 3 to 11, and count one each,
  // so the order of these messages matters.
  EXPECT_EQ(Deliver(1, 16, {0x12, 0x34}), 1u);
  EXPECT_EQ(users_->statusWord, 3u);
  EXPECT_EQ(users_->statusShort, 0x1234u);
  EXPECT_EQ(Deliver(1, 17, {}), 1u);
  EXPECT_EQ(Deliver(1, 18, {}), 1u);
  EXPECT_EQ(users_->statusCount, 2u);
  EXPECT_EQ(users_->statusWord, 11u);
}

TEST_F(NotificationTest, Type7AppendsTheSenderEveryTime) {
  EXPECT_EQ(Deliver(5, 7, {}), 1u);
  EXPECT_EQ(Deliver(5, 7, {}), 1u);
  // messagePeers is a plain log of arrivals: the same sender is listed again, unlike peerValues,
  // which holds one pair per peer.
  ASSERT_EQ(users_->messagePeers.count, 2u);
  EXPECT_EQ(users_->messagePeers.data[0], 5u);
  EXPECT_EQ(users_->messagePeers.data[1], 5u);
}

TEST_F(NotificationTest, Types22And23SetThePendingAction) {
  const uint32_t local = GetPeerKeysLocalKey();
  // A message from the local peer itself is consumed without any effect: no pending action, no
  // count and no call to the game.
  EXPECT_EQ(Deliver(local, 22, {}), 1u);
  EXPECT_EQ(nm_->pendingAction, 0u);
  EXPECT_EQ(nm_->actionCounter, 0u);
  EXPECT_TRUE(lib_.game.startStop.empty());
  EXPECT_EQ(Deliver(2, 22, {}), 1u);
  EXPECT_EQ(nm_->pendingAction, 1u);
  EXPECT_EQ(nm_->actionCounter, 1u);
  EXPECT_EQ(Deliver(2, 23, {}), 1u);
  EXPECT_EQ(Deliver(3, 23, {}), 1u);
  // pendingAction holds just the latest kind, 1 for type 22 and 2 for type 23, while actionCounter
  // adds one for each remote message: one start and two stops make 3. The game hears of each of
  // them, as 1 for a start and 0 for a stop.
  EXPECT_EQ(nm_->pendingAction, 2u);
  EXPECT_EQ(nm_->actionCounter, 3u);
  EXPECT_EQ(lib_.game.startStop, (std::vector<uint32_t>{1, 0, 0}));
}

TEST_F(NotificationTest, Type20StoresTheBlockOrReportsAnOverlongOne) {
  // 1024 bytes is the largest block accepted. One byte more is still consumed, but it clears the
  // stored block and raises an error for the local peer, not for the sender.
  const Bytes block(1024, 0x3C);
  EXPECT_EQ(Deliver(1, 20, block), 1u);
  EXPECT_EQ(users_->blockALength, 1024u);
  EXPECT_EQ(users_->blockA[1023], 0x3C);
  EXPECT_TRUE(lib_.errors.errors.empty());
  EXPECT_EQ(Deliver(1, 20, Bytes(1025, 1)), 1u);
  EXPECT_EQ(users_->blockALength, 0u);
  EXPECT_EQ(users_->blockA[0], 0u);
  EXPECT_EQ(lib_.errors.errors, (Pairs{{GetPeerKeysLocalKey(), 0x20000002}}));
  EXPECT_EQ(Deliver(1, 20, {}), 1u);  // an empty block
  // Still the single error of the 1025-byte block: a null payload counts as a block of length 0
  // and is not reported.
  EXPECT_EQ(lib_.errors.errors.size(), 1u);
}

// The delta is the local clock minus the message's clock minus the transport value: 1000 - 900 -
// 10 = 90. It is capped at 120, so a clock of 700, with a delta of 290, gives 120. The counter can
// only be raised: a delta of 90 leaves a counter of 100 as it is.
TEST_F(NotificationTest, ClockMessagesRaiseTheHoldCounter) {
  struct Case {
    // The delta has to exceed 60 to count at all. 965 - 900 - 5 is exactly 60 and leaves the
    // counter at 7, while 966 gives 61, which is stored.
    uint32_t type, local, transport, clock, before, after;
  } cases[] = {
      {24, 1000, 10, 900, 0, 90},
      {24, 1000, 10, 900, 100, 100},
      {24, 1000, 10, 700, 0, 120},
      {25, 1000, 10, 700, 0, 120},  // the final clock is capped too
      {24, 965, 5, 900, 7, 7},
      {25, 966, 5, 900, 0, 61},
      // Unsigned 32-bit arithmetic: V + B + 60 wraps to 54, the delta to
      // 1006, capped.
      {24, 1000, 10, 0xFFFFFFF0u, 0, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.clock << " " << c.before);
    // All three inputs are set again for each case, because the counter left by one case would
    // otherwise hide a smaller result in the next.
    nm_->localClock = c.local;
    nm_->transportValue = c.transport;
    nm_->holdCounter = c.before;
    // The clock travels as four raw bytes, high byte first, without the tag byte that the numbers
    // of types 6, 8 and 9 carry.
    const Bytes payload = {uint8_t(c.clock >> 24), uint8_t(c.clock >> 16), uint8_t(c.clock >> 8),
                           uint8_t(c.clock)};
    EXPECT_EQ(Deliver(1, c.type, payload), 1u);
    EXPECT_EQ(nm_->holdCounter, c.after);
  }
}

// Malformed payloads: each is refused or ignored and changes nothing.
TEST_F(NotificationTest, MalformedPayloadsChangeNothing) {
  // The expected result differs by type: 16 and 19 consume a payload of the wrong length and
  // ignore it, the others here refuse it with 0. nonNullEmpty asks for a valid pointer with length
  // 0, which Deliver cannot produce.
  struct Case {
    const char* what;
    uint32_t type;
    Bytes payload;
    bool nonNullEmpty;
    uint32_t result;
  } cases[] = {
      {"type 6 empty", 6, {}, false, 0},
      {"type 6 non-null of length 0", 6, {}, true, 0},
      {"type 6 text instead of a number", 6, {0xC2, 0x01, 0x41}, false, 0},
      {"type 6 cut short", 6, {0x76, 0x00, 0x01}, false, 0},
      {"type 6 bad size code", 6, {0x7E, 0x01}, false, 0},
      {"type 8 one field", 8, {0x72, 0x02}, false, 0},
      {"type 8 second field a bool", 8, {0x72, 0x02, 0x12, 0x01}, false, 0},
      {"type 9 one field", 9, {0x72, 0x04}, false, 0},
      {"type 10 a number", 10, {0x72, 0x05}, false, 0},
      {"type 16 one byte", 16, {0x12}, false, 1},
      {"type 16 three bytes", 16, {0x12, 0x34, 0x56}, false, 1},
      {"type 16 null", 16, {}, false, 1},
      {"type 19 three bytes", 19, {0, 0, 0}, false, 1},
      {"type 19 five bytes", 19, {0, 0, 0, 0, 1}, false, 1},
      {"type 19 null", 19, {}, false, 1},
      {"type 24 three bytes", 24, {0, 0, 0}, false, 0},
      {"type 24 five bytes", 24, {0, 0, 0, 0, 0}, false, 0},
      {"type 25 null", 25, {}, false, 0},
      {"type 21 without a session", 21, {0x72, 0x01, 0x72, 0x02, 0x12, 0x00}, false, 0},
  };
  // With the local clock this far ahead, a type 24 payload of the wrong length that was read as
  // clock 0 would raise the hold counter, so the check for 0 below would catch it.
  nm_->localClock = 100000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static const uint8_t kNonNull = 0;
    const uint8_t* data = c.nonNullEmpty ? &kNonNull : (c.payload.empty() ? nullptr : c.payload.data());
    // The sender is 4 because the checks look at entry 4 and user byte 4. Nothing is reset between
    // cases, so a case that does change something makes the later ones fail as well; the first
    // failure is the one to look at.
    EXPECT_EQ(DispatchPeerMessage(nm_, 4, c.type, data, uint32_t(c.payload.size())), c.result);
    EXPECT_EQ(users_->peerValues.count, 0u);
    EXPECT_EQ(users_->activePeers.count, 0u);
    EXPECT_EQ(users_->entries[4].state, 0u);
    EXPECT_EQ(users_->entries[4].flags, 0u);
    EXPECT_EQ(users_->userBytes[4], 0u);
    EXPECT_EQ(users_->statusWord, 0u);
    EXPECT_EQ(users_->statusShort, 0u);
    EXPECT_EQ(nm_->holdCounter, 0u);
  }
}

TEST_F(NotificationTest, Type21ReachesTheDataListenersWithTheSendersId) {
  // Type 21 needs a session: the sender's index is turned into its 64-bit id through the session,
  // and the same payload is refused without one, as the last row of the malformed table shows.
  Hosting();
  // a 1, b 2, no block.
  EXPECT_EQ(Deliver(0, 21, {0x72, 0x01, 0x72, 0x02, 0x12, 0x00}), 1u);
  ASSERT_EQ(lib_.data.calls.size(), 1u);
  EXPECT_EQ(lib_.data.calls[0].a, 1u);
  EXPECT_EQ(lib_.data.calls[0].b, 2u);
  EXPECT_EQ(lib_.data.calls[0].senderId, 0x0009000000000A11ull);
  EXPECT_TRUE(lib_.data.calls[0].nullBlock);
  // A block of 1024 bytes arrives whole.
  Bytes payload = {0x72, 0x03, 0x72, 0x04, 0x12, 0x01, 0xD4, 0x04, 0x00};
  // The header ends in tag 0xD4 and a two-byte length, 04 00, which is 1024. The bool before it
  // (0x12, 0x01) says that a block follows; with 0x00 the listener gets a null block.
  payload.insert(payload.end(), 1024, 0x77);
  EXPECT_EQ(Deliver(0, 21, payload), 1u);
  ASSERT_EQ(lib_.data.calls.size(), 2u);
  EXPECT_EQ(lib_.data.calls[1].block, Bytes(1024, 0x77));
  // 1025 bytes: refused, no listener called.
  Bytes longer = {0x72, 0x03, 0x72, 0x04, 0x12, 0x01, 0xD4, 0x04, 0x01};
  longer.insert(longer.end(), 1025, 0x77);
  EXPECT_EQ(Deliver(0, 21, longer), 0u);
  // A block announced but cut short, and a sender without a record.
  EXPECT_EQ(Deliver(0, 21, {0x72, 0x03, 0x72, 0x04, 0x12, 0x01, 0xD2, 0x05, 1, 2}), 0u);
  EXPECT_EQ(Deliver(3, 21, {0x72, 0x01, 0x72, 0x02, 0x12, 0x00}), 0u);
  EXPECT_EQ(Deliver(0xFFFFFFFFu, 21, {0x72, 0x01, 0x72, 0x02, 0x12, 0x00}), 0u);
  // The count has not moved since the 1024-byte block, so each refusal above happened before a
  // listener was called.
  EXPECT_EQ(lib_.data.calls.size(), 2u);
  // No listener: 0.
  RemoveDataListener(nm_, &lib_.data);
  EXPECT_EQ(Deliver(0, 21, {0x72, 0x01, 0x72, 0x02, 0x12, 0x00}), 0u);
}

TEST_F(NotificationTest, SetUserPeerValueKeepsOnePairPerPeer) {
  SetUserPeerValue(users_, 1, 10);
  SetUserPeerValue(users_, 2, 20);
  // Setting peer 1 again removes its old pair and appends a new one, so the order becomes 2, 1.
  // Code that keeps an index into peerValues cannot rely on it after a set.
  SetUserPeerValue(users_, 1, 11);
  ASSERT_EQ(users_->peerValues.count, 2u);
  EXPECT_EQ(users_->peerValues.data[0].key, 2u);
  EXPECT_EQ(users_->peerValues.data[1].key, 1u);
  EXPECT_EQ(users_->peerValues.data[1].value, 11u);
}

TEST_F(NotificationTest, CreatingTheManagerTwiceAnswersTheSameObject) {
  EXPECT_EQ(CreateNotificationManager(), nm_);
  // Still registered once: a peer message reaches it once.
  EXPECT_EQ(Deliver(5, 7, {}), 1u);
  // Type 7 appends on every arrival, so messagePeers works as a delivery counter here: one entry
  // from the direct call above and one through the dispatcher.
  GetOnlineEventDispatcher()->DispatchServiceMessage(5, 7, nullptr, 0);
  EXPECT_EQ(users_->messagePeers.count, 2u);
}

// ---------------------------------------------------------------------------
// Session events

TEST_F(NotificationTest, StatusEventsMapTheirCodes) {
  Hosting();
  // The game's result and the error event are mapped separately and can differ: 0x80004 gives
  // 0x20000007 to the game but 0x2000000A as the error. An unknown code such as 0x12345 falls back
  // to 0x20000007 and 0x20000002.
  struct Case {
    uint32_t status, result, error;
  } cases[] = {
      {0x80002, 0x20000008, 0x20000008}, {0x80003, 0x40000003, 0x40000003},
      {0x80004, 0x20000007, 0x2000000A}, {0x100001, 0x10000006, 0x20000002},
      {0x20002, 0x40000007, 0x40000007}, {0x20005, 0x20000007, 0x20000007},
      {0x20006, 0x20000009, 0x20000009}, {0x12345, 0x20000007, 0x20000002},
  };
  SessionServices* sessionServices = users_->sessionServices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Both recorders are emptied for each status, so the comparisons below also prove that one
    // event causes exactly one result and one error.
    lib_.game.results.clear();
    lib_.errors.errors.clear();
    SessionStatusEvent event;
    event.valid = 1;
    event.statusCode = c.status;
    EXPECT_EQ(SessionServicesDeliverSessionEvent(sessionServices, &event), 1u);
    EXPECT_EQ(lib_.game.results, std::vector<uint32_t>{c.result});
    EXPECT_EQ(lib_.errors.errors, (Pairs{{0, c.error}}));
  }
  // Not the current record: only the error event.
  lib_.game.results.clear();
  sessionServices->stateValue = 2;
  SessionStatusEvent stale;
  stale.valid = 1;
  stale.statusCode = 0x80003;
  SessionServicesDeliverSessionEvent(sessionServices, &stale);
  EXPECT_TRUE(lib_.game.results.empty());
  // A closed gate: nothing at all.
  lib_.errors.errors.clear();
  users_->gateWord = 0;
  // The event still counts as handled with the gate closed; the answer 1 does not tell the caller
  // that anything was raised.
  EXPECT_EQ(SessionServicesDeliverSessionEvent(sessionServices, &stale), 1u);
  EXPECT_TRUE(lib_.errors.errors.empty());
}

TEST_F(NotificationTest, ModeEvents) {
  struct Case {
    uint32_t a, b, code, subCode;
  } cases[] = {{1, 2, 0x10000, 2}, {2, 1, 0x20000, 1}, {1, 7, 0x10000, 0}, {3, 1, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SessionModeEvent event;
    event.a = c.a;
    event.b = c.b;
    EXPECT_EQ(SessionServicesDeliverSessionEvent(users_->sessionServices, &event), 1u);
  }
  EXPECT_EQ(lib_.game.modes, (Pairs{{0x10000, 2}, {0x20000, 1}, {0x10000, 0}, {0, 0}, {0, 0}}));
}

TEST_F(NotificationTest, SessionListEventNeedsTheSessionPeerManager) {
  SessionListEvent event;
  EXPECT_EQ(SessionServicesDeliverSessionEvent(users_->sessionServices, &event), 0u);
  Hosting();
  EXPECT_EQ(SessionServicesDeliverSessionEvent(users_->sessionServices, &event), 1u);
}

TEST_F(NotificationTest, HostCandidateNamingTheHostChangesNothing) {
  Hosting();
  HostCandidateEvent event;
  event.subject.value = 0x1234;
  event.candidate.value = 0x0009000000000A11ull;  // the local peer, also the host
  event.mode = 1;
  EXPECT_EQ(SessionServicesDeliverSessionEvent(users_->sessionServices, &event), 0u);
  // -1 stands for no target. 0 cannot be used for that, since it is a valid peer index.
  EXPECT_EQ(nm_->nextMigrationTarget, -1);
  event.candidate.value = 0x5555;  // nobody
  EXPECT_EQ(SessionServicesDeliverSessionEvent(users_->sessionServices, &event), 0u);
  event.subject.value = 0x0009000000000A11ull;  // about the local peer itself
  EXPECT_EQ(SessionServicesDeliverSessionEvent(users_->sessionServices, &event), 0u);
}

// ---------------------------------------------------------------------------
// Migration queue and small operations

TEST_F(NotificationTest, MigrationQueueRemoveAt) {
  for (int32_t i = 0; i < 3; ++i) {
    const MigrationEntry entry{i, i + 10, 0};
    MigrationQueuePush(&nm_->migrationQueue, &entry);
  }
  // An index past the end (5 with three entries) is ignored and must not shorten the queue.
  MigrationQueueRemoveAt(&nm_->migrationQueue, 5);
  EXPECT_EQ(nm_->migrationQueue.count, 3u);
  MigrationQueueRemoveAt(&nm_->migrationQueue, 2);
  EXPECT_EQ(nm_->migrationQueue.count, 2u);
  EXPECT_EQ(nm_->migrationQueue.data[1].first, 1);
  MigrationEntry peek;
  MigrationQueuePeek(&peek, nm_);
  EXPECT_EQ(peek.first, 0);
  EXPECT_EQ(peek.second, 10);
  MigrationQueueFree(nm_);
  MigrationQueuePeek(&peek, nm_);
  // The first field is 0 for the front entry and for an empty queue alike, so the second one
  // decides: 10 before the queue was freed, 0 after. Peeking an empty queue therefore overwrites
  // the caller's entry with zeros and does not leave it as it was.
  EXPECT_EQ(peek.first, 0);
  EXPECT_EQ(peek.second, 0);
}

TEST_F(NotificationTest, QueueMigrationCandidateAnswersZero) {
  // The answer is 0 although the candidate was queued, so callers cannot use it to tell whether an
  // entry was added.
  EXPECT_EQ(QueueMigrationCandidate(nm_, 3, 0x2000000B), 0u);
  ASSERT_EQ(nm_->migrationQueue.count, 1u);
  EXPECT_EQ(nm_->migrationQueue.data[0].first, -1);  // no active session
  EXPECT_EQ(nm_->migrationQueue.data[0].second, 3);
}

TEST_F(NotificationTest, AQueueEntryNamingOnePeerTwiceStartsNoHostSelection) {
  Hosting();
  for (int i = 0; i < 2; ++i) {
    const MigrationEntry entry{0, 0, 0x2000000B};
    MigrationQueuePush(&nm_->migrationQueue, &entry);
  }
  HostSelectionStep(nm_);
  EXPECT_EQ(nm_->migrationQueue.count, 0u);
  EXPECT_EQ(nm_->hostSelectionRecord.id, 0u);
  // Two identical entries were queued, yet the game is told once that peer 0 left. The step
  // empties the queue, and no kind-50 request goes out.
  EXPECT_EQ(lib_.game.left, (Pairs{{0, 0x2000000B}}));
  EXPECT_EQ(ScriptedRequestCount(50), 0u);
}

TEST_F(NotificationTest, FindOtherPeer) {
  // 7 is a marker that shows whether the output is written. Without a session peer manager it
  // stays 7; with one, a failed search writes -1.
  int32_t other = 7;
  EXPECT_EQ(FindOtherPeer(nm_, 0, &other), 0u);  // no session peer manager: nothing written
  EXPECT_EQ(other, 7);
  Hosting();
  EXPECT_EQ(FindOtherPeer(nm_, 0, &other), 0u);
  EXPECT_EQ(other, -1);
  // The second argument is the peer to leave out. Leaving out 0 in a one-member session finds
  // nobody, leaving out 2 finds peer 0.
  EXPECT_EQ(FindOtherPeer(nm_, 2, &other), 1u);
  EXPECT_EQ(other, 0);
}

TEST_F(NotificationTest, RefuseWhileKind42To47Pending) {
  // The outputs start at values the function would not write here, which shows that they are left
  // alone while nothing is pending. Kind 45, from inside the range, then makes it answer 1 with
  // verdict 0 and a code.
  uint32_t verdict = 5, code = 6;
  EXPECT_EQ(RefuseWhileKind42To47Pending(nm_, 0, 0, &verdict, &code), 0u);
  EXPECT_EQ(verdict, 5u);
  EXPECT_EQ(code, 6u);
  OperationRecord r = OperationRegistryRegister(GetOperationRegistry(), 45);
  EXPECT_EQ(RefuseWhileKind42To47Pending(nm_, 0, 0, &verdict, &code), 1u);
  EXPECT_EQ(verdict, 0u);
  EXPECT_EQ(code, 0x20000001u);
  OperationRegistryIsPending(GetOperationRegistry(), &r);
}

TEST_F(NotificationTest, MainInterfaceNotices) {
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  d->RaiseValueNoticeEvent(77, 1);
  EXPECT_EQ(users_->statusWordB, 77u);
  // The interval and the block length get odd values first, so that the joined event can be seen
  // to reset them to 1000 and 0.
  users_->intervalWord = 5;
  users_->blockBLength = 3;
  d->RaiseSessionJoinedEvent(0);
  EXPECT_EQ(users_->intervalWord, 1000u);
  EXPECT_EQ(users_->blockBLength, 0u);
  d->RaiseRemotePeerReadyEvent(0);
  EXPECT_EQ(nm_->actionCounter, 0u);  // no session, nothing pending
  // The same ready event counts an action once a session is in state 1; just before, without one,
  // it left the counter at 0.
  users_->sessionState = 1;
  d->RaiseRemotePeerReadyEvent(0);
  EXPECT_EQ(nm_->actionCounter, 1u);
}

// ---------------------------------------------------------------------------
// The per-frame steps

TEST_F(NotificationTest, PendingActionStepRunsKind12ThenKind10) {
  Hosting();
  SetScriptedRequestOutcome(12, {.frames = 3});
  // Two actions are counted and a kind-12 step is wanted first. Starting kind 12 uses up one count
  // (2 to 1), and the kind-10 request that follows uses the other. The operation records carry
  // their own kinds: 23 for request 12, 20 for request 10.
  nm_->actionCounter = 2;
  nm_->pendingAction = 1;
  PendingActionStep(nm_);
  EXPECT_EQ(nm_->pendingActionRecord.kind, 23u);
  EXPECT_EQ(nm_->actionCounter, 1u);
  EXPECT_EQ(ScriptedRequestCount(12), 1u);
  // The guard bounds the wait at 20 frames, so a step that never starts its request fails the
  // checks below and does not hang the suite.
  uint32_t guard = 0;
  while (ScriptedRequestCount(10) == 0 && ++guard < 20) lib_.Frame();
  EXPECT_EQ(ScriptedRequestCount(12), 1u);
  EXPECT_EQ(ScriptedRequestCount(10), 1u);
  EXPECT_EQ(nm_->pendingAction, 0u);
  EXPECT_EQ(nm_->actionCounter, 0u);
  EXPECT_EQ(nm_->pendingActionRecord.kind, 20u);
  EXPECT_TRUE(lib_.errors.errors.empty());
}

// Another console's member turning ready counts one member update, which
// the next frames start as a kind-10 request; the local member does not.
TEST_F(NotificationTest, AnotherConsolesMemberTurningReadyStartsAMemberUpdate) {
  Hosting();
  SessionPeerManager* peers = GetSessionPeerManager();
  ASSERT_NE(peers, nullptr);
  SessionPeersResetProbeSlot(peers, 0);
  Frames(5);
  EXPECT_EQ(nm_->actionCounter, 0u);
  EXPECT_EQ(ScriptedRequestCount(10), 0u);
  SessionPeersResetProbeSlot(peers, 1);
  // The count goes up inside the call itself, before any frame has run; the frames are needed only
  // to start the request.
  EXPECT_EQ(nm_->actionCounter, 1u);
  uint32_t guard = 0;
  while (ScriptedRequestCount(10) == 0 && ++guard < 20) lib_.Frame();
  EXPECT_EQ(ScriptedRequestCount(10), 1u);
  EXPECT_EQ(nm_->actionCounter, 0u);
  // Announced once a session: a second ready changes nothing.
  SessionPeersResetProbeSlot(peers, 1);
  Frames(5);
  EXPECT_EQ(ScriptedRequestCount(10), 1u);
  EXPECT_TRUE(lib_.errors.errors.empty());
}

// A console whose join the host took is awaited (the member changes wait
// meanwhile) until it turns ready or, as here, is lost before its join
// completed; a lost one starts no member update.
TEST_F(NotificationTest, AJoinerLostBeforeItsJoinCompletedIsNoLongerAwaited) {
  Hosting();
  PeerSlotBroadcaster* peerSlots = GetPeerSlotBroadcaster();
  SessionPeerManager* peers = GetSessionPeerManager();
  ASSERT_NE(peerSlots, nullptr);
  ASSERT_NE(peers, nullptr);
  // The host's own member has turned ready.
  SessionPeersResetProbeSlot(peers, 0);
  TaggedBuffer join(1);
  ByteBlock data(1);
  // The join message must be built in this order, the bool first and then the triple, here written
  // from an empty data block.
  ASSERT_NE(TaggedBufferWriteBool(&join, 0), 0u);
  ASSERT_NE(TaggedWriteTriple(&data, &join), 0u);
  // refuse starts at 9 so that the 0 checked below must have been written by the callback: 0 means
  // the join was accepted. count goes in as the size of the join data.
  uint32_t refuse = 9, reason = 0, count = join.size;
  PeerSlotsNotifyA(peerSlots, 1, &refuse, &reason, join.data, &count);
  ASSERT_EQ(refuse, 0u);
  // One joiner is awaited now. Losing it has to bring the word back to 0, or the member changes
  // would go on waiting for a console that is gone.
  EXPECT_EQ(users_->pendingActionWord, 1u);
  PeerSlotsMemberJoinFailed(peerSlots, 1, kMemberJoinFailedReason);
  EXPECT_EQ(users_->pendingActionWord, 0u);
  Frames(5);
  EXPECT_EQ(nm_->actionCounter, 0u);
  EXPECT_EQ(ScriptedRequestCount(10), 0u);
  EXPECT_TRUE(lib_.errors.errors.empty());
}

TEST_F(NotificationTest, PendingActionStepWaitsInSessionStates2And3) {
  Hosting();
  // The counted actions are kept, not dropped, and record id 0 shows that no operation was
  // started.
  for (uint32_t state : {2u, 3u}) {
    users_->sessionState = state;
    nm_->actionCounter = 2;
    PendingActionStep(nm_);
    EXPECT_EQ(nm_->actionCounter, 2u);
    EXPECT_EQ(nm_->pendingActionRecord.id, 0u);
  }
}

TEST_F(NotificationTest, AFailedPendingActionReportsTheLocalPeer) {
  Hosting();
  // The request's own status is not passed on: it fails with 0x20000001, but the error event
  // carries 0x20000002. With pendingAction at 0 no kind-12 request comes first.
  SetScriptedRequestOutcome(10, {.status = 0x20000001});
  nm_->actionCounter = 1;
  nm_->pendingAction = 0;
  Frames(5);
  EXPECT_EQ(lib_.errors.errors, (Pairs{{0, 0x20000002}}));
  EXPECT_EQ(nm_->pendingActionRecord.id, 0u);
}

// The migration join: a target and the start flag start a kind-13 join;
// its outcome decides whether the state is reset with an error event.
class MigrationJoinTest : public NotificationTest {
 protected:
  // The step is called directly, not through a frame, so that the record can be examined while the
  // join is still running. Starting moves the target from nextMigrationTarget to migrationTarget
  // and leaves -1 behind. The outcome of request 13 is scripted by the tests before they call
  // this.
  void StartJoin() {
    Hosting();
    nm_->nextMigrationTarget = 0;
    nm_->migrationStartFlag = 1;
    MigrationJoinStep(nm_);
    ASSERT_EQ(nm_->migrationJoinRecord.kind, 25u);
    ASSERT_EQ(nm_->migrationTarget, 0);
    ASSERT_EQ(nm_->nextMigrationTarget, -1);
  }
  // Runs at most 10 frames, then asserts that the join has ended, so an outcome scripted to take
  // longer than that would fail here.
  void Finish() {
    for (int i = 0; i < 10 && OperationStarted(&nm_->migrationJoinRecord); ++i) lib_.Frame();
    ASSERT_FALSE(OperationStarted(&nm_->migrationJoinRecord));
  }
};

TEST_F(MigrationJoinTest, SuccessClearsTheTargetQuietly) {
  SetScriptedRequestOutcome(13, {.frames = 2});
  StartJoin();
  Finish();
  EXPECT_EQ(nm_->migrationTarget, -1);
  EXPECT_TRUE(lib_.errors.errors.empty());
}

TEST_F(MigrationJoinTest, FailureResetsTheStateWithAnError) {
  SetScriptedRequestOutcome(13, {.status = 0x20000003});
  // The host selection the reset begins answers at once (its own suites
  // run it on the library's tasks).
  SetScriptedRequestOutcome(50, ScriptedRequestOutcome{});
  StartJoin();
  // An entry is queued while the join runs, so that the empty queue at the end shows the reset and
  // not just a queue nobody had filled.
  const MigrationEntry entry{0, 1, 0};
  MigrationQueuePush(&nm_->migrationQueue, &entry);
  nm_->actionCounter = 4;
  Finish();
  EXPECT_EQ(lib_.errors.errors, (Pairs{{0, 0x20000002}}));
  EXPECT_EQ(nm_->migrationTarget, -1);
  EXPECT_EQ(nm_->migrationQueue.count, 0u);
}

TEST_F(MigrationJoinTest, EndedByTheGameOrQuietFailureRaisesNothing) {
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    SetScriptedRequestOutcome(13, {.status = pass == 0 ? kOpEndedByGame : 0x20000003});
    if (pass == 0) {
      StartJoin();
    } else {
      // The second pass sets the start conditions by hand because StartJoin would create and join
      // the session again. It fails with the same status as the failure test above, and the quiet
      // flag alone suppresses the error.
      nm_->nextMigrationTarget = 0;
      nm_->migrationStartFlag = 1;
      MigrationJoinStep(nm_);
      nm_->quietFailureFlag = 1;
    }
    Finish();
    EXPECT_TRUE(lib_.errors.errors.empty());
    // The flag is used up by the join's end, so it silences one failure and not the later ones.
    EXPECT_EQ(nm_->quietFailureFlag, 0u);
  }
}

TEST_F(MigrationJoinTest, PendingKindsHoldTheStartAndKinds19And14ResetIt) {
  Hosting();
  for (uint32_t kind : {13u, 18u, 21u, 20u, 44u, 47u, 25u}) {
    SCOPED_TRACE(kind);
    OperationRecord r = OperationRegistryRegister(GetOperationRegistry(), kind);
    nm_->nextMigrationTarget = 0;
    nm_->migrationStartFlag = 1;
    nm_->candidateNoted = 1;
    MigrationJoinStep(nm_);
    // While one of these kinds is pending the step must leave its inputs as they are, so that the
    // join can still start later. Neither the target, the start flag nor the candidate mark is
    // consumed.
    EXPECT_EQ(nm_->nextMigrationTarget, 0);
    EXPECT_EQ(nm_->migrationStartFlag, 1u);
    EXPECT_EQ(nm_->candidateNoted, 1u);
    EXPECT_EQ(nm_->migrationJoinRecord.id, 0u);
    // Each pass polls its record before the next kind is registered. The kind-19 step after the
    // loop expects a reset, which a start still held by an earlier kind would prevent.
    OperationRegistryIsPending(GetOperationRegistry(), &r);
  }
  OperationRecord r = OperationRegistryRegister(GetOperationRegistry(), 19);
  // The target, the start flag and the candidate mark are still set from the last pass of the
  // loop, so this reset has something to clear.
  MigrationJoinStep(nm_);
  EXPECT_EQ(nm_->nextMigrationTarget, -1);
  EXPECT_EQ(nm_->migrationStartFlag, 0u);
  EXPECT_EQ(nm_->candidateNoted, 0u);
  OperationRegistryIsPending(GetOperationRegistry(), &r);
}

TEST_F(MigrationJoinTest, TheJoinLimitResetsTheState) {
  Hosting();
  nm_->nextMigrationTarget = 0;
  TimerStart(&nm_->migrationTimer);
  // The limit is in seconds and is extended by floatA; the extra 100 ms carry the clock just past
  // it. The start flag is not set, so it is the running timer alone that ends the wait.
  fixture_.Advance(uint32_t((kOnlineBaseJoinLimit + users_->floatA) * 1000) + 100);
  MigrationJoinStep(nm_);
  EXPECT_EQ(nm_->nextMigrationTarget, -1);
  EXPECT_EQ(lib_.errors.errors, (Pairs{{0, 0x20000002}}));
}

// ---------------------------------------------------------------------------
// Sign-out hold

TEST_F(NotificationTest, SigningEveryoneOutHoldsTheSessionServiceUntilTheLimit) {
  SessionServices* sessionServices = users_->sessionServices;
  lib_.Frame();  // takes the listener's start notice
  // The sign-in states are changed silently and the notification is posted by hand, so the library
  // sees one change notice however many users were changed.
  zorn::xapi::SetSigninStateSilently(0, 1);
  zorn::xapi::SetSigninStateSilently(1, 1);
  zorn::xapi::PostNotification(XN_SYS_SIGNINCHANGED, 0);
  lib_.Frame();
  EXPECT_EQ(sessionServices->readyWord, 1u);
  for (DWORD user = 0; user < 4; ++user) zorn::xapi::SetSigninStateSilently(user, 0);
  // Another notification first: consumed and ignored, the next is read on
  // the next frame.
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  zorn::xapi::PostNotification(XN_SYS_SIGNINCHANGED, 0);
  // One notification is read per frame: this frame takes the XN_SYS_UI notice and the service
  // stays ready, although all users are already signed out.
  lib_.Frame();
  EXPECT_EQ(sessionServices->readyWord, 1u);
  lib_.Frame();
  EXPECT_EQ(sessionServices->readyWord, 0u);
  // The clock stops 100 ms short of the limit, where the hold must still stand. The 200 ms that
  // follow end 100 ms past it, and the service becomes ready again without a new notification.
  fixture_.Advance(uint32_t(kOnlineHoldLimit * 1000) - 100);
  lib_.Frame();
  EXPECT_EQ(sessionServices->readyWord, 0u);
  fixture_.Advance(200);
  lib_.Frame();
  EXPECT_EQ(sessionServices->readyWord, 1u);
}

// ---------------------------------------------------------------------------
// Peer-state operations

TEST_F(NotificationTest, PeerStateOperationsOnlyInSessionStates2And3) {
  // Outside the game states the call answers 0 and leaves the record empty. In state 2 the same
  // call fills it with kind 44 and sets the flag bit of peer 5.
  EXPECT_EQ(BeginPeerStateOperation(nm_, 5), 0u);
  EXPECT_EQ(nm_->reapedRecord.id, 0u);
  users_->sessionState = 2;
  BeginPeerStateOperation(nm_, 5);
  EXPECT_EQ(nm_->reapedRecord.kind, 44u);
  EXPECT_EQ(TestUserFlagBit(users_, 5), 1u);
}

// The other console ended its game first: its leave reaches this console
// as a peer event, and the library ends the game here by itself. An end
// the front end asks for meanwhile is refused as not now (the end already
// runs), and the game still ends: the session is back in state 1 with
// nothing pending.
TEST_F(NotificationTest, APeersLeaveEndsTheGameAndTheFrontEndsOwnEndIsRefusedWhileItRuns) {
  users_->sessionState = 2;
  // Four frames keep the first end running while the second one is asked for; an outcome that came
  // at once would leave nothing to collide with.
  SetScriptedRequestOutcome(41, {.frames = 4});
  nm_->NotifyPeerEvent(1, 6);
  EXPECT_EQ(nm_->reapedRecord.kind, 44u);
  EXPECT_EQ(nm_->reapedRecord.resultCode, 0u);
  // The front end reads its refused end back once, as its slot does.
  OperationRecord own = root_->ApiBeginRequestVarKindA();
  EXPECT_EQ(own.kind, 44u);
  // The answer 0 means no longer pending, and the same call brings the record up to date, so its
  // state and result are to be read after the check.
  EXPECT_EQ(root_->ApiOperationRegistryCheck(&own), 0u);
  EXPECT_EQ(own.state, kOperationFinished);
  EXPECT_EQ(own.resultCode, kOpNotNow);
  EXPECT_EQ(ScriptedRequestCount(41), 1u);
  Frames(10);
  EXPECT_EQ(users_->sessionState, 1u);
  // Both ends, the one that ran and the refused one, must have left the registry; an entry nobody
  // polls would stay there and count towards its limit.
  EXPECT_EQ(GetOperationRegistry()->entries.count, 0u);
  EXPECT_FALSE(OperationStarted(&nm_->reapedRecord));
  // Without the peer's leave the front end's end is the one that runs.
  users_->sessionState = 2;
  OperationRecord alone = root_->ApiBeginRequestVarKindA();
  EXPECT_EQ(alone.resultCode, 0u);
  Frames(10);
  EXPECT_EQ(root_->ApiOperationRegistryCheck(&alone), 0u);
  EXPECT_EQ(alone.state, kOperationFinished);
  EXPECT_EQ(alone.resultCode, 0u);
  EXPECT_EQ(ScriptedRequestCount(41), 2u);
  EXPECT_EQ(users_->sessionState, 1u);
}

TEST_F(NotificationTest, RepeatedPeerStateOperationsLeaveNoEntryBehind) {
  users_->sessionState = 2;
  SetScriptedRequestOutcome(41, {.frames = 4});
  OperationRegistry* registry = GetOperationRegistry();
  // Many peer events, several in a frame, more than the registry's limit in
  // all: every operation is registered (one runs at a time, the others are
  // refused while it is pending), and every one is polled to its end.
  uint32_t accepted = 0;
  for (int i = 0; i < 200; ++i) {
    // An end of game that ran returns the session to state 1.
    users_->sessionState = 2;
    nm_->NotifyPeerEvent(1, uint32_t(i % 7));
    EXPECT_NE(nm_->reapedRecord.resultCode, kOpTooMany) << i;
    if (nm_->reapedRecord.resultCode == 0) ++accepted;
    // Frames run after every third event, so several events meet an operation that is still
    // pending and are refused, while the scripted four frames still let some of them through.
    if (i % 3 == 2) lib_.Frame();
  }
  EXPECT_GT(accepted, 1u);
  // Every accepted operation sent exactly one kind-41 request, and the refused ones sent none.
  EXPECT_EQ(ScriptedRequestCount(41), accepted);
  for (int i = 0; i < 10; ++i) lib_.Frame();
  EXPECT_EQ(registry->entries.count, 0u);
  // The backlog has to drain along with the registry, which shows that records replaced in
  // reapedRecord by a later event were still polled to their end.
  EXPECT_EQ(nm_->reapBacklog.count, 0u);
  EXPECT_FALSE(OperationStarted(&nm_->reapedRecord));
}

}  // namespace
