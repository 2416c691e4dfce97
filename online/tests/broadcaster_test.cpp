// The session transport's listener broadcaster: order, the first listener
// that handles a notification ends it, and listeners that change the list
// while they are told.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "online/service_manager_cf4.h"
#include "online/session/membership_update.h"
#include "online/tests/online_session_support.h"

namespace {

class LoggingSink : public PeerSlotSink {
 public:
  LoggingSink(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  uint32_t OnPeerSlotReady(uint32_t peer) override { return Note("joined " + std::to_string(peer)); }
  uint32_t OnPeerLeft(uint32_t peer) override {
    if (removeSelf) ServiceCF4RemovePeerSlotSink(GetServiceManagerCF4(), this);
    if (removeOther != nullptr) ServiceCF4RemovePeerSlotSink(GetServiceManagerCF4(), removeOther);
    return Note("lost " + std::to_string(peer));
  }
  uint32_t OnJoinFailed(uint32_t reason) override { return Note("refused " + std::to_string(reason)); }
  uint32_t OnHostSlot(uint32_t peer) override { return Note("host " + std::to_string(peer)); }
  uint32_t OnSessionClosed() override { return Note("left"); }
  uint32_t OnPeerSlotDropped(uint32_t peer) override { return Note("failed " + std::to_string(peer)); }
  uint32_t OnPeerMessage(uint32_t sender, MessageBuffer*) override {
    return Note("message " + std::to_string(sender));
  }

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
  BroadcasterTest() {
    cf4_ = CreateServiceManagerCF4(0);
    d10_ = GetServiceManagerD10();
  }
  ~BroadcasterTest() override { DestroyServiceManagerCF4(); }

  // Lists the sinks, in this order, with the peer slot service.
  void AddSinks(std::initializer_list<PeerSlotSink*> sinks) {
    for (PeerSlotSink* s : sinks) ASSERT_EQ(ServiceCF4AddPeerSlotSink(cf4_, s), 1u);
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  ServiceManagerCF4* cf4_ = nullptr;
  ServiceManagerD10* d10_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(BroadcasterTest, TheFirstListenerThatHandlesItEndsTheWalk) {
  ASSERT_NE(d10_, nullptr);
  LoggingSink a(&log_, "A");
  LoggingSink b(&log_, "B");
  EXPECT_EQ(ServiceCF4AddPeerSlotSink(cf4_, &a), 1u);
  EXPECT_EQ(ServiceCF4AddPeerSlotSink(cf4_, &b), 1u);
  EXPECT_EQ(ServiceCF4AddPeerSlotSink(cf4_, &a), 0u);
  EXPECT_EQ(ServiceCF4AddPeerSlotSink(cf4_, nullptr), 0u);
  EXPECT_EQ(d10_->listeners.count, 2u);

  EXPECT_EQ(ServiceD10NotifyD(d10_, 3), 1u);
  a.answer = 1;
  EXPECT_EQ(ServiceD10NotifyD(d10_, 4), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A joined 3", "B joined 3", "A joined 4"}));
}

TEST_F(BroadcasterTest, EveryNamedNotificationReachesItsOperation) {
  LoggingSink a(&log_, "A");
  ASSERT_EQ(ServiceCF4AddPeerSlotSink(cf4_, &a), 1u);
  EXPECT_EQ(ServiceD10NotifyE(d10_, 2, kMemberLostNotice), 1u);
  EXPECT_EQ(ServiceD10NotifyG(d10_, 7), 1u);
  EXPECT_EQ(ServiceD10NotifyH(d10_), 1u);
  EXPECT_EQ(ServiceD10NotifyI(d10_, 5), 1u);
  EXPECT_EQ(ServiceD10DeliverMessage(d10_, 6, nullptr), 1u);
  EXPECT_EQ(ServiceD10MemberJoinFailed(d10_, 8, kMemberJoinFailedReason), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A lost 2", "A refused 7", "A left", "A host 5", "A message 6",
                                            "A failed 8"}));
}

// A listener that hears the state change a member loss carries.
class StateSink : public PeerSlotSink {
 public:
  explicit StateSink(std::vector<std::string>* log) : log_(log) {}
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
  ASSERT_EQ(ServiceCF4AddPeerSlotSink(cf4_, &a), 1u);
  ASSERT_EQ(ServiceCF4AddPeerSlotSink(cf4_, &b), 1u);
  EXPECT_EQ(ServiceD10NotifyE(d10_, 4, 5), 1u);
  EXPECT_EQ(ServiceD10NotifyE(d10_, 2, kMemberLostNotice), 1u);
  // The departure handles it, so the second listener hears neither.
  EXPECT_EQ(log_, (std::vector<std::string>{"state 4 5", "lost 4", "state 2 10", "lost 2"}));
}

TEST_F(BroadcasterTest, WithoutListenersANotificationAnswersOne) {
  EXPECT_EQ(ServiceD10NotifyF(d10_), 1u);
  EXPECT_EQ(ServiceD10NotifyH(d10_), 1u);
  uint32_t count = 0;
  EXPECT_EQ(ServiceD10NotifyC(d10_, nullptr, &count), 1u);
}

TEST_F(BroadcasterTest, AListenerThatRemovesItselfSkipsNoOther) {
  LoggingSink a(&log_, "A");
  LoggingSink b(&log_, "B");
  LoggingSink c(&log_, "C");
  ASSERT_NO_FATAL_FAILURE(AddSinks({&a, &b, &c}));
  a.removeSelf = true;
  EXPECT_EQ(ServiceD10NotifyE(d10_, 1, 0), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A lost 1", "B lost 1", "C lost 1"}));
  EXPECT_EQ(d10_->listeners.count, 2u);
}

TEST_F(BroadcasterTest, AListenerRemovedByAnotherIsNotTold) {
  LoggingSink a(&log_, "A");
  LoggingSink b(&log_, "B");
  LoggingSink c(&log_, "C");
  ASSERT_NO_FATAL_FAILURE(AddSinks({&a, &b, &c}));
  a.removeOther = &b;
  EXPECT_EQ(ServiceD10NotifyE(d10_, 1, 0), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"A lost 1", "C lost 1"}));
}

}  // namespace

// ---------------------------------------------------------------------------
// The peer key table.

namespace {

PeerKeyRecord KeyRecord(uint32_t key, uint32_t word, uint8_t lastByte) {
  PeerKeyRecord r;
  r.key = key;
  r.associatedWord = word;
  r.address.block[7] = lastByte;
  return r;
}

TEST_F(BroadcasterTest, KeyTableLookups) {
  ServiceManagerD14* d14 = GetServiceManagerD14();
  ASSERT_NE(d14, nullptr);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 0), -1);
  EXPECT_EQ(FindD14Record(d14, 0), 0u);
  for (uint32_t k : {4u, 7u, 2u}) {
    const PeerKeyRecord r = KeyRecord(k, 100 + k, uint8_t(k));
    ASSERT_EQ(ServiceD14AddRecord(d14, &r), 1u);
  }
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 7), 1);
  EXPECT_EQ(FindD14Record(d14, 2), 102u);
  PeerAddress address;
  ASSERT_EQ(ServiceD14GetAddress(d14, 4, &address), 1u);
  EXPECT_EQ(address.block[7], 4u);
  EXPECT_EQ(ServiceD14GetAddress(d14, 5, &address), 0u);
  PeerAddress moved;
  moved.block[7] = 99;
  EXPECT_EQ(ServiceD14SetAddress(d14, 7, &moved), 1u);
  PeerKeyRecord copy;
  ASSERT_EQ(ServiceD14CopyRecord(d14, 7, &copy), 1u);
  EXPECT_EQ(copy.address.block[7], 99u);
  EXPECT_EQ(copy.associatedWord, 107u);
  PeerKeyRecord untouched = KeyRecord(1, 1, 1);
  EXPECT_EQ(ServiceD14CopyRecord(d14, 9, &untouched), 0u);
  EXPECT_EQ(untouched.key, 1u);

  // Removal keeps the order of the rest.
  ServiceD14RemoveRecord(d14, 4);
  ServiceD14RemoveRecord(d14, 4);
  EXPECT_EQ(d14->table.count, 2u);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 7), 0);
  EXPECT_EQ(ServiceD14IndexOfKey(d14, 2), 1);

  // The reset keeps the announced key.
  d14->localKey = 2;
  d14->announcedKey = 7;
  d14->keyLimit = 3;
  ServiceD14Reset(d14);
  EXPECT_EQ(d14->table.count, 0u);
  EXPECT_EQ(d14->localKey, 0xFFFFFFFFu);
  EXPECT_EQ(d14->keyLimit, 0xFFFFFFFFu);
  EXPECT_EQ(d14->announcedKey, 7u);
}

TEST_F(BroadcasterTest, KeyTableGrowsBeforeItsLastSlot) {
  ServiceManagerD14* d14 = GetServiceManagerD14();
  const PeerKeyRecord first = KeyRecord(0, 1, 0);
  ASSERT_EQ(ServiceD14AddRecord(d14, &first), 1u);
  EXPECT_EQ(d14->table.capacity, 16u);
  for (uint32_t k = 1; k < 15; ++k) {
    const PeerKeyRecord r = KeyRecord(k, k + 1, uint8_t(k));
    ASSERT_EQ(ServiceD14AddRecord(d14, &r), 1u);
  }
  EXPECT_EQ(d14->table.capacity, 16u);
  const PeerKeyRecord sixteenth = KeyRecord(15, 16, 15);
  ASSERT_EQ(ServiceD14AddRecord(d14, &sixteenth), 1u);
  EXPECT_EQ(d14->table.capacity, 32u);
  for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(FindD14Record(d14, k), k + 1);
}

TEST_F(BroadcasterTest, FreeKeyIsTheSmallestUnusedBelowTheLimit) {
  ServiceManagerD14* d14 = GetServiceManagerD14();
  EXPECT_EQ(ServiceD14FreeKey(d14), 0u);
  for (uint32_t k : {0u, 1u, 3u}) {
    const PeerKeyRecord r = KeyRecord(k, 1, 0);
    ASSERT_EQ(ServiceD14AddRecord(d14, &r), 1u);
  }
  EXPECT_EQ(ServiceD14FreeKey(d14), 2u);
  d14->keyLimit = 2;
  EXPECT_EQ(ServiceD14FreeKey(d14), 0xFFFFFFFFu);
  d14->keyLimit = 0;
  EXPECT_EQ(ServiceD14FreeKey(d14), 0xFFFFFFFFu);
}

}  // namespace
