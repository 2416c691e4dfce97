// The client payloads with their session reference list, and the
// user-service operations that hand them to the client callbacks.
#include "online/user_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/client_payload.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/requests/online_result.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/values/session_descriptor.h"

namespace {

// Builds a record in which each field set here follows from the seed, so records can still be told
// apart after a move or copy. Seed 3 gives user 0x0009000000000003, first id byte 3, first key
// byte 0x83 and port 2003.
SessionRefRecord Ref(uint8_t seed) {
  SessionRefRecord r;
  r.userId.value = 0x0009000000000000ull + seed;
  for (uint32_t i = 0; i < kSessionIdBytes; ++i) r.sessionId.bytes[i] = uint8_t(seed + i);
  for (uint32_t i = 0; i < kSessionKeyBytes; ++i) r.key.bytes[i] = uint8_t(0x80 + seed + i);
  r.host.address.port = uint16_t(2000 + seed);
  return r;
}

class PayloadTest : public ::testing::Test {
 protected:
  // As a member, the heap exists before a test body starts and goes away only after the payloads
  // and vectors local to that body have been destroyed.
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

// A push grows the storage when the new record would take the last slot, so one slot stays spare
// after each push.
TEST_F(PayloadTest, PushGrowsBeforeTheArrayWouldBeFull) {
  SessionRefListPayload list;
  SessionRefVector& v = list.sessions;
  EXPECT_EQ(list.payloadType, kSessionRefListPayloadType);
  EXPECT_EQ(v.allocationTag, kClientPayloadAllocTag);
  const SessionRefRecord r = Ref(1);
  ASSERT_EQ(SessionRefVectorPushBack(&v, &r), 1u);
  EXPECT_EQ(v.capacity, kSessionRefGrowthStep);
  EXPECT_EQ(v.count, 1u);
  // Fifteen records are the most that 16 slots take by pushing; the next push has to grow.
  for (uint8_t i = 2; i <= 15; ++i) {
    const SessionRefRecord more = Ref(i);
    ASSERT_EQ(SessionRefVectorPushBack(&v, &more), 1u);
  }
  EXPECT_EQ(v.capacity, 16u);
  EXPECT_EQ(v.count, 15u);
  // At count 15 this record would fill slot 16 of 16, so the capacity goes up one step to 32 first
  // and the count then becomes 16.
  const SessionRefRecord last = Ref(16);
  ASSERT_EQ(SessionRefVectorPushBack(&v, &last), 1u);
  EXPECT_EQ(v.capacity, 32u);
  EXPECT_EQ(v.count, 16u);
  // The moved records kept their values.
  for (uint32_t i = 0; i < v.count; ++i) {
    // Seeds started at 1, so index i holds Ref(i + 1): index 0 has user 0x0009000000000001, key
    // byte 0x81 and port 2001.
    EXPECT_EQ(v.data[i].userId.value, 0x0009000000000000ull + i + 1);
    EXPECT_EQ(v.data[i].key.bytes[0], uint8_t(0x80 + i + 1));
    EXPECT_EQ(v.data[i].host.address.port, 2000 + i + 1);
  }
}

// Reserve rounds the wanted capacity up to a multiple of the step: 20 becomes 32 and 33 becomes
// 48. An exact 16 stays 16, so unlike a push, Reserve adds no spare slot.
TEST_F(PayloadTest, ReserveRoundsToTheGrowthStep) {
  struct Case {
    uint32_t n;
    uint32_t capacity;
  };
  for (const Case c : {Case{20, 32}, Case{5, 16}, Case{16, 16}, Case{33, 48}}) {
    SessionRefVector v;
    ASSERT_EQ(SessionRefVectorReserve(&v, c.n), 1u) << c.n;
    EXPECT_EQ(v.capacity, c.capacity) << c.n;
    SessionRefVectorRelease(&v);
  }
  // A zero step gives nothing to round to, so Reserve answers 0 and allocates nothing.
  SessionRefVector stepless;
  stepless.growthStep = 0;
  EXPECT_EQ(SessionRefVectorReserve(&stepless, 4), 0u);
  EXPECT_EQ(stepless.data, nullptr);
}

TEST_F(PayloadTest, AssignCopiesAndGivesAStepToAStepless) {
  SessionRefVector source;
  source.growthStep = 0;
  source.allocationTag = 3;
  // Grow takes the capacity as given and works without a step, which is how a stepless vector gets
  // storage here. Four slots are enough for the three pushes below: the third makes the count 3,
  // still under 4.
  ASSERT_EQ(SessionRefVectorGrow(&source, 4), 1u);
  for (uint8_t i = 0; i < 3; ++i) {
    const SessionRefRecord r = Ref(i);
    ASSERT_EQ(SessionRefVectorPushBack(&source, &r), 1u);
  }
  SessionRefVector copy;
  ASSERT_EQ(SessionRefVectorAssign(&copy, &source), 1u);
  // The source's zero step is not carried over to the copy, while its allocation tag is.
  EXPECT_EQ(copy.growthStep, kSessionRefGrowthStep);
  EXPECT_EQ(copy.allocationTag, 3u);
  ASSERT_EQ(copy.count, 3u);
  EXPECT_NE(copy.data, source.data);
  EXPECT_EQ(copy.data[2].sessionId.bytes[0], 2u);
  // Assigning a vector to itself must succeed and keep the records; freeing the target's storage
  // first would destroy the source as well.
  EXPECT_EQ(SessionRefVectorAssign(&copy, &copy), 1u);
  EXPECT_EQ(copy.count, 3u);

  // Clear destroys the records and keeps the storage; the payload's clear
  // frees it too.
  const uint32_t capacity = copy.capacity;
  SessionRefVectorClear(&copy);
  EXPECT_EQ(copy.count, 0u);
  EXPECT_EQ(copy.capacity, capacity);
  EXPECT_NE(copy.data, nullptr);
  SessionRefVectorRelease(&copy);
  SessionRefVectorRelease(&source);

  SessionRefListPayload list;
  const SessionRefRecord r = Ref(7);
  ASSERT_EQ(SessionRefVectorPushBack(&list.sessions, &r), 1u);
  list.Clear();
  EXPECT_EQ(list.sessions.data, nullptr);
  EXPECT_EQ(list.sessions.count, 0u);
  EXPECT_EQ(list.sessions.capacity, 0u);
  // The step outlives the clear, so the emptied list can still reserve storage and take records
  // again.
  EXPECT_EQ(list.sessions.growthStep, kSessionRefGrowthStep);
}

TEST_F(PayloadTest, FailedGrowthKeepsTheRecords) {
  SessionRefListPayload list;
  const SessionRefRecord r = Ref(1);
  ASSERT_EQ(SessionRefVectorPushBack(&list.sessions, &r), 1u);
  SessionRefRecord* before = list.sessions.data;
  // Every allocation fails while this hook is set. It is global, so the heap hook has to go back
  // in before the test ends; the check in between is an EXPECT, since a failed ASSERT would return
  // and skip the restore.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(SessionRefVectorGrow(&list.sessions, 64), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  // Same pointer, count and contents: a grow may give up the old block only once it has the new
  // one.
  EXPECT_EQ(list.sessions.data, before);
  EXPECT_EQ(list.sessions.count, 1u);
  EXPECT_EQ(list.sessions.data[0].userId.value, r.userId.value);
}

TEST_F(PayloadTest, DataBlockOwnsItsCopyAndCloneOwnsAnother) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  DataBlockPayload payload;
  ASSERT_EQ(DataBlockPayloadSetData(&payload, bytes, 5), 1u);
  ASSERT_NE(payload.data, nullptr);
  EXPECT_NE(payload.data, bytes);
  EXPECT_EQ(payload.length, 5u);
  ClientPayload* clone = payload.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->payloadType, kDataBlockPayloadType);
  auto* block = static_cast<DataBlockPayload*>(clone);
  EXPECT_NE(block->data, payload.data);
  // Clearing the clone and then reading the original's bytes shows that the two do not share a
  // block.
  block->Clear();
  EXPECT_EQ(block->data, nullptr);
  EXPECT_EQ((std::vector<uint8_t>(payload.data, payload.data + payload.length)),
            (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // Clone hands ownership to the caller, who must free the result through OnlineDelete.
  OnlineDelete(clone, 1);

  // Null bytes with a length: empty, the old block freed.
  EXPECT_EQ(DataBlockPayloadSetData(&payload, nullptr, 10), 1u);
  EXPECT_EQ(payload.data, nullptr);
  EXPECT_EQ(payload.length, 0u);

  // No storage: the payload stays empty.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(DataBlockPayloadSetData(&payload, bytes, 5), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(payload.data, nullptr);
  EXPECT_EQ(payload.length, 0u);
}

TEST_F(PayloadTest, ClonesKeepTheirKindAndContents) {
  SessionRefListPayload list;
  const Id64 id(0x77);
  PeerAddressValue host;
  host.address.port = 3456;
  SessionIdValue sid;
  sid.bytes[7] = 9;
  SessionKeyValue key;
  key.bytes[15] = 8;
  // Add builds one record from four separate values. The marks sit at id byte 7 and key byte 15,
  // not at the front, so a copy that took just the leading bytes would show up.
  ASSERT_EQ(SessionRefListAdd(&list, &id, &host, &sid, &key), 1u);
  ClientPayload* clone = list.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->payloadType, kSessionRefListPayloadType);
  // This refers into the clone, so it may be read only until the clone is deleted below.
  const SessionRefVector& copied = static_cast<SessionRefListPayload*>(clone)->sessions;
  ASSERT_EQ(copied.count, 1u);
  EXPECT_EQ(copied.data[0].userId.value, 0x77u);
  EXPECT_EQ(copied.data[0].host.address.port, 3456u);
  EXPECT_EQ(copied.data[0].sessionId.bytes[7], 9u);
  EXPECT_EQ(copied.data[0].key.bytes[15], 8u);
  OnlineDelete(clone, 1);

  EmptyClientPayload empty;
  ClientPayload* emptyClone = empty.Clone();
  ASSERT_NE(emptyClone, nullptr);
  EXPECT_EQ(emptyClone->payloadType, kEmptyClientPayloadType);
  OnlineDelete(emptyClone, 1);
}

// ---------------------------------------------------------------------------
// The user-service operations.

// Client callbacks that keep what they were handed.
class RecordingCallbacks : public SessionServices {
 public:
  // Copies out what the tests check while the call runs, so they need not rely on the payload or
  // result living on after it. The cast follows the type argument; the payload's own type is
  // recorded beside it so that a test can compare the two.
  uint32_t DeliverClientPayload(uint32_t type, ClientPayload* payload, OnlineResult* result, uint32_t* w1,
                                uint32_t* w2, float constant) override {
    Delivery d;
    d.type = type;
    d.payloadType = payload->payloadType;
    d.resultType = result->resultType;
    d.words = {*w1, *w2};
    d.constant = constant;
    if (type == kDataBlockPayloadType) {
      auto* block = static_cast<DataBlockPayload*>(payload);
      // Tells a null block apart from a present block of length 0, which would both leave the
      // bytes empty.
      d.hadBlock = block->data != nullptr;
      if (block->data != nullptr) d.bytes.assign(block->data, block->data + block->length);
    }
    if (type == kSessionRefListPayloadType) {
      const SessionRefVector& v = static_cast<SessionRefListPayload*>(payload)->sessions;
      for (uint32_t i = 0; i < v.count; ++i) {
        d.users.push_back(v.data[i].userId.value);
        d.firstIdBytes.push_back(v.data[i].sessionId.bytes[0]);
        d.firstKeyBytes.push_back(v.data[i].key.bytes[0]);
      }
    }
    deliveries.push_back(d);
    return answer;
  }
  // The users, firstIdBytes and firstKeyBytes lists grow together: index i in each describes the
  // same session.
  struct Delivery {
    uint32_t type = 0, payloadType = 0, resultType = 0;
    std::vector<uint32_t> words;
    float constant = 0;
    bool hadBlock = false;
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> users;
    std::vector<uint8_t> firstIdBytes, firstKeyBytes;
  };
  std::vector<Delivery> deliveries;
  // What each delivery returns to the service. Tests change it to see whether an operation passes
  // the value on or reduces it to 0 or 1.
  uint32_t answer = 1;
};

// A collection whose sessions are marked by position: session 1 has first id byte 0x11 and first
// key byte 0xA1, so a changed order or a swapped id and key is visible. SessionAt needs an index
// below SessionCount.
class Sessions : public SessionCollection {
 public:
  explicit Sessions(uint32_t n) : entries(n) {
    for (uint32_t i = 0; i < n; ++i) {
      entries[i].sessionId.bytes[0] = uint8_t(0x10 + i);
      entries[i].sessionKey.bytes[0] = uint8_t(0xA0 + i);
    }
  }
  uint32_t SessionCount() const override { return uint32_t(entries.size()); }
  const SessionDescriptor* SessionAt(uint32_t i) const override { return &entries[i]; }
  std::vector<SessionDescriptor> entries;
};

class UserServiceTest : public ::testing::Test {
 protected:
  UserServiceTest() : lib_("Ulla", 0x0009000000000C33ull, 2) {
    root_ = lib_.Start();
    // Looked up after Start; its own callbacks are kept in saved_ so that the destructor can put
    // them back.
    users_ = GetUserManager();
    saved_ = users_->sessionServices;
    users_->sessionServices = &callbacks_;
  }
  ~UserServiceTest() override {
    // Must come before Stop and before the members go: callbacks_ is declared last and so
    // destroyed first, and the manager must not still point at it.
    users_->sessionServices = saved_;
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // Hosts a one-member session, so that data can be sent.
  void Hosting() {
    online_test::DescribeHostSession(&session_, lib_.address, 4);
    // The ASSERT macros return from the function they stand in, so they need a void one and could
    // not be used in the constructor.
    ASSERT_NE(lib_.CreateSession(), nullptr);
    ASSERT_NO_FATAL_FAILURE(online_test::JoinOwnSession(lib_, users_, &session_));
  }

  // Declared first, so the heap is built before the library instance and outlives it and the other
  // members.
  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  SessionDescriptor session_;
  OnlineRoot* root_ = nullptr;
  UserManager* users_ = nullptr;
  SessionServices* saved_ = nullptr;
  RecordingCallbacks callbacks_;
};

// Hosting is not called here, so the send answers 0 and the callbacks see nothing.
TEST_F(UserServiceTest, SendDataNeedsTheSessionPeerManager) {
  const uint8_t bytes[] = {9, 8, 7};
  EXPECT_EQ(root_->ApiUserServiceOpA(bytes, 3), 0u);
  EXPECT_TRUE(callbacks_.deliveries.empty());
}

TEST_F(UserServiceTest, SendDataHandsOverACopyAfterSending) {
  Hosting();
  // One byte longer than the limit, so the same buffer serves the refused and the accepted length.
  // The fill values wrap, byte 256 being 0 again.
  std::vector<uint8_t> bytes(kUserDataMaxBytes + 1);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);

  // Above the limit the body does not run.
  EXPECT_EQ(root_->ApiUserServiceOpA(bytes.data(), kUserDataMaxBytes + 1), 0u);
  EXPECT_TRUE(callbacks_.deliveries.empty());

  ASSERT_EQ(root_->ApiUserServiceOpA(bytes.data(), kUserDataMaxBytes), 1u);
  ASSERT_EQ(callbacks_.deliveries.size(), 1u);
  const auto& d = callbacks_.deliveries[0];
  EXPECT_EQ(d.type, kDataBlockPayloadType);
  EXPECT_EQ(d.payloadType, kDataBlockPayloadType);
  EXPECT_EQ(d.resultType, kDataBlockPayloadType);
  EXPECT_EQ(d.words, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(d.constant, kClientDeliveryConstant);
  EXPECT_EQ(d.bytes, std::vector<uint8_t>(bytes.begin(), bytes.begin() + kUserDataMaxBytes));

  // Refused by the callbacks: 0, although the block went out.
  callbacks_.answer = 0;
  EXPECT_EQ(UserServiceSendData(bytes.data(), 4), 0u);
  // The recorder stores a delivery before it returns its answer, so the refused one counts too.
  EXPECT_EQ(callbacks_.deliveries.size(), 2u);

  // An empty block is sent and handed over without a block.
  callbacks_.answer = 1;
  EXPECT_EQ(UserServiceSendData(bytes.data(), 0), 1u);
  ASSERT_EQ(callbacks_.deliveries.size(), 3u);
  EXPECT_FALSE(callbacks_.deliveries[2].hadBlock);

  // Null data with a length cannot be sent: nothing handed over.
  EXPECT_EQ(UserServiceSendData(nullptr, 4), 0u);
  EXPECT_EQ(callbacks_.deliveries.size(), 3u);

  // Without callbacks nothing is handed over.
  users_->sessionServices = nullptr;
  EXPECT_EQ(UserServiceSendData(bytes.data(), 4), 0u);
  users_->sessionServices = &callbacks_;
  EXPECT_EQ(callbacks_.deliveries.size(), 3u);
}

TEST_F(UserServiceTest, ReportSessionsListsTheCollectionInOrderWithoutUsers) {
  Sessions none(0);
  // An empty collection answers 0 without a delivery, so the callbacks are not handed an empty
  // list.
  EXPECT_EQ(root_->ApiUserServiceOpB(&none, 5), 0u);
  EXPECT_TRUE(callbacks_.deliveries.empty());

  Sessions three(3);
  ASSERT_EQ(root_->ApiUserServiceOpB(&three, 5), 1u);
  ASSERT_EQ(callbacks_.deliveries.size(), 1u);
  const auto& d = callbacks_.deliveries[0];
  EXPECT_EQ(d.type, kSessionRefListPayloadType);
  EXPECT_EQ(d.resultType, kSessionRefListPayloadType);
  // Ids and keys come from the descriptors, but no user is filled in, so each record carries user
  // 0.
  EXPECT_EQ(d.users, (std::vector<uint64_t>{0, 0, 0}));
  EXPECT_EQ(d.firstIdBytes, (std::vector<uint8_t>{0x10, 0x11, 0x12}));
  EXPECT_EQ(d.firstKeyBytes, (std::vector<uint8_t>{0xA0, 0xA1, 0xA2}));

  callbacks_.answer = 7;
  EXPECT_EQ(UserServiceReportSessions(&three), 1u);  // accepted: 1, whatever the value
  EXPECT_EQ(UserServiceReportSessions(nullptr), 0u);
  users_->sessionServices = nullptr;
  EXPECT_EQ(UserServiceReportSessions(&three), 0u);
  users_->sessionServices = &callbacks_;
  // Only the first report and the one answered with 7 arrived; the null collection and the missing
  // callbacks added none.
  EXPECT_EQ(callbacks_.deliveries.size(), 2u);
}

TEST_F(UserServiceTest, ReportSessionsThatCannotGrowHandsNothingOver) {
  Sessions three(3);
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  // The answer is kept until the heap hook is back. With no storage for the list the whole report
  // fails, rather than delivering a shortened one.
  const uint32_t answer = UserServiceReportSessions(&three);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(answer, 0u);
  EXPECT_TRUE(callbacks_.deliveries.empty());
}

TEST_F(UserServiceTest, SignalAnswersWhatTheCallbacksAnswer) {
  // The value 2 shows that the signal returns the callbacks' answer unchanged, where
  // ReportSessions turns a 7 into 1.
  callbacks_.answer = 2;
  EXPECT_EQ(root_->ApiUserServiceOpC(), 2u);
  ASSERT_EQ(callbacks_.deliveries.size(), 1u);
  EXPECT_EQ(callbacks_.deliveries[0].type, kEmptyClientPayloadType);
  EXPECT_EQ(callbacks_.deliveries[0].resultType, kEmptyClientPayloadType);
  users_->sessionServices = nullptr;
  EXPECT_EQ(root_->ApiUserServiceOpC(), 0u);
  users_->sessionServices = &callbacks_;
}

}  // namespace
