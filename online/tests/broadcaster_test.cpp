// The session transport's listener broadcaster: order, the first listener
// that handles a notification ends it, and listeners that change the list
// while they are told.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "online/session/membership_update.h"
#include "online/tests/online_session_support.h"
#include "online/transport_bridge.h"

namespace {

// Writes each notification it hears into a log shared by several sinks, prefixed with its own
// name, so one vector shows both who was told and in what order. The sink does not own the log.
class LoggingSink : public PeerSlotSink {
 public:
  LoggingSink(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  uint32_t OnPeerSlotReady(uint32_t peer) override { return Note("joined " + std::to_string(peer)); }
  uint32_t OnPeerLeft(uint32_t peer) override {
    // The removal happens inside the notification, while the broadcaster is still walking its
    // list; that is the situation the two removal tests need.
    if (removeSelf) TransportBridgeRemovePeerSlotSink(GetTransportBridge(), this);
    if (removeOther != nullptr) TransportBridgeRemovePeerSlotSink(GetTransportBridge(), removeOther);
    return Note("lost " + std::to_string(peer));
  }
  uint32_t OnJoinFailed(uint32_t reason) override { return Note("refused " + std::to_string(reason)); }
  uint32_t OnHostSlot(uint32_t peer) override { return Note("host " + std::to_string(peer)); }
  uint32_t OnSessionClosed() override { return Note("left"); }
  uint32_t OnPeerSlotDropped(uint32_t peer) override { return Note("failed " + std::to_string(peer)); }
  uint32_t OnPeerMessage(uint32_t sender, MessageBuffer*) override {
    return Note("message " + std::to_string(sender));
  }

  // What the sink returns for each notification: 0 lets the walk go on to the next listener, 1
  // ends it.
  uint32_t answer = 0;
  bool removeSelf = false;
  PeerSlotSink* removeOther = nullptr;

 private:
  uint32_t Note(const std::string& what) {
    log_->push_back(name_ + " " + what);
    return answer;
  }
  std::vector<std::string>* log_;
  std::string name_;
};

class BroadcasterTest : public ::testing::Test {
 protected:
  // The bridge is created first because the peer slot broadcaster and the key table used below are
  // fetched through getters after it exists.
  BroadcasterTest() {
    bridge_ = CreateTransportBridge(0);
    peerSlots_ = GetPeerSlotBroadcaster();
  }
  ~BroadcasterTest() override { DestroyTransportBridge(); }

  // Lists the sinks, in this order, with the peer slot service.
  void AddSinks(std::initializer_list<PeerSlotSink*> sinks) {
    // A failed ASSERT leaves this helper but not the test that called it, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    for (PeerSlotSink* s : sinks) ASSERT_EQ(TransportBridgeAddPeerSlotSink(bridge_, s), 1u);
  }

  // As a member it is built before the constructor body creates the bridge, and destroyed after
  // the destructor body has destroyed the bridge, so the heap outlives it.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  TransportBridge* bridge_ = nullptr;
  PeerSlotBroadcaster* peerSlots_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(BroadcasterTest, TheFirstListenerThatHandlesItEndsTheWalk) {
  ASSERT_NE(peerSlots_, nullptr);
  LoggingSink a(&log_, "A");
  LoggingSink b(&log_, "B");
  EXPECT_EQ(TransportBridgeAddPeerSlotSink(bridge_, &a), 1u);
  EXPECT_EQ(TransportBridgeAddPeerSlotSink(bridge_, &b), 1u);
  // Adding a sink twice, or adding null, answers 0 and leaves the list as it was, hence the count
  // of 2.
  EXPECT_EQ(TransportBridgeAddPeerSlotSink(bridge_, &a), 0u);
  EXPECT_EQ(TransportBridgeAddPeerSlotSink(bridge_, nullptr), 0u);
  EXPECT_EQ(peerSlots_->listeners.count, 2u);

  // Both sinks answer 0 here and the call still returns 1, as it does when A handles the next one.
  // The return value does not tell whether a listener took it; the log does.
  EXPECT_EQ(PeerSlotsNotifyD(peerSlots_, 3), 1u);
  a.answer = 1;
  EXPECT_EQ(PeerSlotsNotifyD(peerSlots_, 4), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A joined 3", "B joined 3", "A joined 4"}));
}

TEST_F(BroadcasterTest, EveryNamedNotificationReachesItsOperation) {
  LoggingSink a(&log_, "A");
  ASSERT_EQ(TransportBridgeAddPeerSlotSink(bridge_, &a), 1u);
  // This sink does not override the state change, so only the departure shows in the log.
  EXPECT_EQ(PeerSlotsNotifyE(peerSlots_, 2, kMemberLostNotice), 1u);
  EXPECT_EQ(PeerSlotsNotifyG(peerSlots_, 7), 1u);
  EXPECT_EQ(PeerSlotsNotifyH(peerSlots_), 1u);
  EXPECT_EQ(PeerSlotsNotifyI(peerSlots_, 5), 1u);
  EXPECT_EQ(PeerSlotsDeliverMessage(peerSlots_, 6, nullptr), 1u);
  EXPECT_EQ(PeerSlotsMemberJoinFailed(peerSlots_, 8, kMemberJoinFailedReason), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A lost 2", "A refused 7", "A left", "A host 5", "A message 6",
                                            "A failed 8"}));
}

// A listener that hears the state change a member loss carries.
class StateSink : public PeerSlotSink {
 public:
  explicit StateSink(std::vector<std::string>* log) : log_(log) {}
  // Answers 0, which leaves the notification unhandled, so the same listener goes on to hear the
  // departure.
  uint32_t OnPeerStateChange(uint32_t first, uint32_t value) override {
    log_->push_back("state " + std::to_string(first) + " " + std::to_string(value));
    return 0;
  }
  uint32_t OnPeerLeft(uint32_t peer) override {
    log_->push_back("lost " + std::to_string(peer));
    return 1;
  }

 private:
  std::vector<std::string>* log_;
};

TEST_F(BroadcasterTest, AMemberLossHandsItsReasonToTheStateChangeBeforeTheDeparture) {
  StateSink a(&log_);
  StateSink b(&log_);
  ASSERT_EQ(TransportBridgeAddPeerSlotSink(bridge_, &a), 1u);
  ASSERT_EQ(TransportBridgeAddPeerSlotSink(bridge_, &b), 1u);
  // The state change and the departure are given to one listener as a pair before the next
  // listener's turn. Two separate walks would have logged "state 4 5" twice, since that call
  // answers 0.
  EXPECT_EQ(PeerSlotsNotifyE(peerSlots_, 4, 5), 1u);
  EXPECT_EQ(PeerSlotsNotifyE(peerSlots_, 2, kMemberLostNotice), 1u);
  // The departure handles it, so the second listener hears neither.
  EXPECT_EQ(log_, (std::vector<std::string>{"state 4 5", "lost 4", "state 2 10", "lost 2"}));
}

TEST_F(BroadcasterTest, WithoutListenersANotificationAnswersOne) {
  EXPECT_EQ(PeerSlotsNotifyF(peerSlots_), 1u);
  EXPECT_EQ(PeerSlotsNotifyH(peerSlots_), 1u);
  uint32_t count = 0;
  // The arguments after the broadcaster are never looked at by a listener here, so a null one will
  // do.
  EXPECT_EQ(PeerSlotsNotifyC(peerSlots_, nullptr, &count), 1u);
}

TEST_F(BroadcasterTest, AListenerThatRemovesItselfSkipsNoOther) {
  LoggingSink a(&log_, "A");
  LoggingSink b(&log_, "B");
  LoggingSink c(&log_, "C");
  ASSERT_NO_FATAL_FAILURE(AddSinks({&a, &b, &c}));
  a.removeSelf = true;
  // With A gone from slot 0 during its own call, B moves to slot 0 and C to slot 1. A walk that
  // simply stepped on to slot 1 would miss B.
  EXPECT_EQ(PeerSlotsNotifyE(peerSlots_, 1, 0), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A lost 1", "B lost 1", "C lost 1"}));
  EXPECT_EQ(peerSlots_->listeners.count, 2u);
}

TEST_F(BroadcasterTest, AListenerRemovedByAnotherIsNotTold) {
  LoggingSink a(&log_, "A");
  LoggingSink b(&log_, "B");
  LoggingSink c(&log_, "C");
  ASSERT_NO_FATAL_FAILURE(AddSinks({&a, &b, &c}));
  // B is taken off while A is being told, before its turn. A walk over a copy of the list made at
  // the start would still call B, which may already be gone.
  a.removeOther = &b;
  EXPECT_EQ(PeerSlotsNotifyE(peerSlots_, 1, 0), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A lost 1", "C lost 1"}));
}

}  // namespace

// ---------------------------------------------------------------------------
// The peer key table.

namespace {

// The key is repeated in the word and the last address byte by the tests, in forms they can tell
// apart, so a lookup that returns the wrong record shows.
PeerKeyRecord KeyRecord(uint32_t key, uint32_t word, uint8_t lastByte) {
  PeerKeyRecord r;
  r.key = key;
  r.associatedWord = word;
  r.address.block[7] = lastByte;
  return r;
}

TEST_F(BroadcasterTest, KeyTableLookups) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  ASSERT_NE(peerKeys, nullptr);
  // An absent key gives index -1 but word 0. A stored word of 0 would look the same as a missing
  // record, so the tests that look up words store nonzero ones.
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 0), -1);
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 0), 0u);
  for (uint32_t k : {4u, 7u, 2u}) {
    const PeerKeyRecord r = KeyRecord(k, 100 + k, uint8_t(k));
    ASSERT_EQ(PeerKeysAddRecord(peerKeys, &r), 1u);
  }
  // Records stay in the order they were added, not sorted by key: 4, 7, 2 take the indexes 0, 1,
  // 2.
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 7), 1);
  EXPECT_EQ(FindPeerKeysRecord(peerKeys, 2), 102u);
  PeerAddress address;
  ASSERT_EQ(PeerKeysGetAddress(peerKeys, 4, &address), 1u);
  EXPECT_EQ(address.block[7], 4u);
  EXPECT_EQ(PeerKeysGetAddress(peerKeys, 5, &address), 0u);
  PeerAddress moved;
  moved.block[7] = 99;
  // Replaces the address alone; the copy read back below has byte 99 but still the word 107 given
  // when key 7 was added.
  EXPECT_EQ(PeerKeysSetAddress(peerKeys, 7, &moved), 1u);
  PeerKeyRecord copy;
  ASSERT_EQ(PeerKeysCopyRecord(peerKeys, 7, &copy), 1u);
  EXPECT_EQ(copy.address.block[7], 99u);
  EXPECT_EQ(copy.associatedWord, 107u);
  // A failed copy must leave the caller's record alone, so it is filled beforehand with values
  // that would show a change.
  PeerKeyRecord untouched = KeyRecord(1, 1, 1);
  EXPECT_EQ(PeerKeysCopyRecord(peerKeys, 9, &untouched), 0u);
  EXPECT_EQ(untouched.key, 1u);

  // Removal keeps the order of the rest.
  PeerKeysRemoveRecord(peerKeys, 4);
  // The second removal finds no key 4 and must do nothing: the count goes from 3 to 2 and stays
  // there.
  PeerKeysRemoveRecord(peerKeys, 4);
  EXPECT_EQ(peerKeys->table.count, 2u);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 7), 0);
  EXPECT_EQ(PeerKeysIndexOfKey(peerKeys, 2), 1);

  // The reset keeps the announced key.
  peerKeys->localKey = 2;
  peerKeys->announcedKey = 7;
  peerKeys->keyLimit = 3;
  PeerKeysReset(peerKeys);
  EXPECT_EQ(peerKeys->table.count, 0u);
  EXPECT_EQ(peerKeys->localKey, 0xFFFFFFFFu);
  EXPECT_EQ(peerKeys->keyLimit, 0xFFFFFFFFu);
  EXPECT_EQ(peerKeys->announcedKey, 7u);
}

TEST_F(BroadcasterTest, KeyTableGrowsBeforeItsLastSlot) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  // Key 0 is an ordinary key and counts as the first record.
  const PeerKeyRecord first = KeyRecord(0, 1, 0);
  ASSERT_EQ(PeerKeysAddRecord(peerKeys, &first), 1u);
  EXPECT_EQ(peerKeys->table.capacity, 16u);
  // Adds keys 1 to 14, which makes 15 records with one slot of the 16 still free.
  for (uint32_t k = 1; k < 15; ++k) {
    const PeerKeyRecord r = KeyRecord(k, k + 1, uint8_t(k));
    ASSERT_EQ(PeerKeysAddRecord(peerKeys, &r), 1u);
  }
  EXPECT_EQ(peerKeys->table.capacity, 16u);
  // The sixteenth record would fit the last slot, yet the table doubles to 32 first, so it is
  // never completely full here.
  const PeerKeyRecord sixteenth = KeyRecord(15, 16, 15);
  ASSERT_EQ(PeerKeysAddRecord(peerKeys, &sixteenth), 1u);
  EXPECT_EQ(peerKeys->table.capacity, 32u);
  // Looks up all sixteen to show that the records from before the growth were carried over; key k
  // has the word k + 1.
  for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(FindPeerKeysRecord(peerKeys, k), k + 1);
}

TEST_F(BroadcasterTest, FreeKeyIsTheSmallestUnusedBelowTheLimit) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  EXPECT_EQ(PeerKeysFreeKey(peerKeys), 0u);
  for (uint32_t k : {0u, 1u, 3u}) {
    const PeerKeyRecord r = KeyRecord(k, 1, 0);
    ASSERT_EQ(PeerKeysAddRecord(peerKeys, &r), 1u);
  }
  // Keys 0 and 1 are taken and 3 lies beyond the gap, so 2 is the smallest one free.
  EXPECT_EQ(PeerKeysFreeKey(peerKeys), 2u);
  // The limit itself is excluded: with 2, the candidates are 0 and 1, both taken, so the answer is
  // 0xFFFFFFFF.
  peerKeys->keyLimit = 2;
  EXPECT_EQ(PeerKeysFreeKey(peerKeys), 0xFFFFFFFFu);
  // A limit of 0 leaves no candidate at all, whatever the table holds.
  peerKeys->keyLimit = 0;
  EXPECT_EQ(PeerKeysFreeKey(peerKeys), 0xFFFFFFFFu);
}

}  // namespace
