// The session reset (kind 7) on the scripted task service, the library's
// pending-operation registry and its session peer manager: the walk with
// nothing pending, the pending kinds it waits for (one finished kind leaves
// per update, in list order), the manager's last error that the type-8 task
// still follows, a failed type-8 task, the start it shares with kind 6 and
// the final-status filter.
#include "online/requests/session_reset_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/session_address_request.h"
#include "online/requests/session_task_records.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"

namespace {

// Steps a session reset request by hand and compares the steps it passes through, the message it
// sends and the status it ends with. Pend registers operations for the reset to wait on, and End
// finishes them at a chosen moment. Step advances the request once and notes its step and message,
// and Run repeats that until the request is over. The tests also write the peer manager's state
// and result code directly to hold the reset back or hand it an error. The destructor finishes
// whatever is in pending_ before it stops the library.
class SessionResetRequestTest : public ::testing::Test {
 protected:
  SessionResetRequestTest() : lib_("Sanderling", 0x0009000000000C99ull, 9) {
    ClearScriptedTaskOutcomes();
    lib_.Start();
    registry_ = GetOperationRegistry();
    peers_ = lib_.CreateSession();
    online_test::DescribeHostSession(&record_.session, lib_.address, 4);
    // The index 2 and the word 7 are looked for again in the message the task sends, as userByte
    // and value.
    record_.userIndex = 2;
    record_.word = 7;
    pending_.reserve(8);  // the tests hold references to its records
  }
  ~SessionResetRequestTest() override {
    sentMessages_.Clear();
    // Goes through all the records in pending_, including those a test has already ended through
    // End, since End does not take them out of the vector.
    for (OperationRecord& r : pending_) {
      OperationRegistryFinish(registry_, &r, 0, 0);
      OperationRegistryIsPending(registry_, &r);
      OperationRegistryIsPending(registry_, &r);
    }
    ClearScriptedTaskOutcomes();
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // One step; the class's state traced, the type-8 message noted.
  uint32_t Step(SessionResetRequest* request) {
    const uint32_t state = online_test::StepWithTasks(request);
    online_test::TraceStep(&steps_, request->step);
    // Noted after every step, because the message can be reached only through the task the request
    // holds at that moment.
    sentMessages_.Note(request->task);
    return state;
  }
  // Goes on from whatever step the request has reached, so a test may step by hand first and
  // finish with Run. It gives up after limit steps and returns the last state, so a stuck request
  // shows up as a failed comparison and not as a hang.
  uint32_t Run(SessionResetRequest* request, int limit = 30) {
    request->taskService = &service_;
    uint32_t state = 0;
    for (int i = 0; i < limit && state < kRequestStateSucceeded; ++i) state = Step(request);
    return state;
  }
  void ScriptReset() { SetScriptedBareReply(kSessionLeaveTaskKind, kSessionLeaveTaskKind, 1); }
  // The reference points into pending_ and stays valid while the vector does not grow past the
  // eight reserved places; the fullest test uses four.
  OperationRecord& Pend(uint32_t kind) {
    pending_.push_back(OperationRegistryRegister(registry_, kind));
    return pending_.back();
  }
  // After the finish and the two polls, the reset's next steps treat the kind as no longer
  // pending.
  void End(OperationRecord* r) {
    OperationRegistryFinish(registry_, r, 0, 0);
    OperationRegistryIsPending(registry_, r);
    OperationRegistryIsPending(registry_, r);
  }

  // Declared first, so it is built before the library instance and the other members and destroyed
  // after them.
  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  online_test::ScriptedTasks scriptedTasks_;
  OperationRegistry* registry_ = nullptr;
  SessionPeerManager* peers_ = nullptr;
  SessionServices service_;
  IdSessionRecord record_;
  online_test::SentMessages sentMessages_;
  // Null when no such message was noted, so tests check it before reading fields.
  SessionLeaveMessage* Sent() const { return sentMessages_.First<SessionLeaveMessage>(); }
  std::vector<int32_t> steps_;
  std::vector<OperationRecord> pending_;
};

TEST_F(SessionResetRequestTest, WithNothingPendingTheResetRunsTheTypeEightTask) {
  ASSERT_NE(peers_, nullptr);
  ScriptReset();
  SessionResetRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  // With nothing to wait for, the reset still enters the step that drops finished kinds, and then
  // moves on by itself.
  EXPECT_EQ(steps_,
            (std::vector<int32_t>{kSessionResetRecordPending, kSessionResetDropFinished, kSessionResetPeers,
                                  kSessionResetWaitIdle, kSessionResetIdle, kSessionResetLeave,
                                  kSessionResetLeaveWait, kSessionResetLeft, kSessionResetFinished}));
  ASSERT_NE(Sent(), nullptr);
  EXPECT_EQ(Sent()->userByte, 2u);
  EXPECT_EQ(Sent()->value, 7u);
  EXPECT_EQ(Sent()->address.address.port, lib_.address.port);
  // The id and key bytes come from the session that DescribeHostSession wrote into record_, so
  // they show that the record's session reached the message.
  EXPECT_EQ(Sent()->sessionId.bytes[7], 0x17u);
  EXPECT_EQ(Sent()->key.bytes[15], 0xAFu);
}

TEST_F(SessionResetRequestTest, PendingKindsLeaveOnePerUpdateInListOrder) {
  ASSERT_NE(peers_, nullptr);
  ScriptReset();
  OperationRecord& a = Pend(15);
  OperationRecord& b = Pend(42);
  OperationRecord& c = Pend(20);
  Pend(13);  // not a kind the reset waits for
  SessionResetRequest request(&record_);
  // Step does not set the task service, so a test that steps by hand does it here; Run would
  // otherwise do it.
  request.taskService = &service_;
  // The bound keeps a request that never gets there from looping for good; the ASSERT below then
  // reports it.
  for (int i = 0; i < 4 && request.step != kSessionResetDropFinished; ++i) Step(&request);
  ASSERT_EQ(request.step, kSessionResetDropFinished);
  auto kinds = [&request] {
    return std::vector<uint32_t>(request.pendingKinds.data,
                                 request.pendingKinds.data + request.pendingKinds.count);
  };
  // Registered as 15, 42, 20, 13 but listed as 15, 20, 42: the list does not follow the order of
  // registration, and 13 is left out.
  EXPECT_EQ(kinds(), (std::vector<uint32_t>{15, 20, 42}));
  Step(&request);  // every kind still pending
  EXPECT_EQ(kinds(), (std::vector<uint32_t>{15, 20, 42}));
  End(&c);
  End(&b);
  Step(&request);
  // Kinds 20 and 42 have both ended, yet one step removes just the first of them in the list. 42
  // goes with the next step.
  EXPECT_EQ(kinds(), (std::vector<uint32_t>{15, 42}));
  Step(&request);
  EXPECT_EQ(kinds(), (std::vector<uint32_t>{15}));
  EXPECT_EQ(request.step, kSessionResetDropFinished);
  End(&a);
  // Two steps, enough to drop the last kind and leave the waiting step.
  Step(&request);
  Step(&request);
  EXPECT_EQ(request.step, kSessionResetPeers);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
}

TEST_F(SessionResetRequestTest, TheManagersLastErrorStandsAndTheTaskStillRuns) {
  ASSERT_NE(peers_, nullptr);
  ScriptReset();
  peers_->state = kSessionClosing;  // winding down: the reset leaves it be
  SessionResetRequest request(&record_);
  request.taskService = &service_;
  for (int i = 0; i < 8 && request.step != kSessionResetWaitIdle; ++i) Step(&request);
  ASSERT_EQ(request.step, kSessionResetWaitIdle);
  Step(&request);  // waits while the manager is not idle
  EXPECT_EQ(request.step, kSessionResetWaitIdle);
  // Set by hand to look like a manager that has finished winding down and left an error behind.
  peers_->state = kSessionIdle;
  peers_->resultCode = 0x10000003;
  // The request ends as failed, but the last four steps show that the manager's error did not cut
  // the task short.
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(std::vector<int32_t>(steps_.end() - 4, steps_.end()),
            (std::vector<int32_t>{kSessionResetLeave, kSessionResetLeaveWait, kSessionResetLeft,
                                  kSessionResetFinished}));
  EXPECT_NE(Sent(), nullptr);
  EXPECT_EQ(request.status, 0x40000008u);  // the manager's code through the filter
}

TEST_F(SessionResetRequestTest, AFailedTaskEndsWithItsMappedStatus) {
  ASSERT_NE(peers_, nullptr);
  SetScriptedResult(kSessionLeaveTaskKind, 0x00080005, 5);  // service down
  SessionResetRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, 0x20000001u);
  // The code is mapped to the request's own status, while the second number of the scripted result
  // arrives unchanged.
  EXPECT_EQ(request.value, 5u);
  EXPECT_EQ(steps_.back(), kSessionResetFinished);
}

TEST_F(SessionResetRequestTest, TheSharedStartAndTheFactory) {
  IdListPayload wrongType;
  {
    SessionResetRequest request(&wrongType);
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusUnusable);
  }
  // From here on peers_ points to a destroyed manager and must not be used again in this test.
  DestroySessionPeerManager();
  {
    SessionResetRequest request(&record_);
    Run(&request);
    EXPECT_EQ(request.status, kSessionAddressNoSessionManager);
    // The refusal comes before any task is started.
    EXPECT_EQ(service_.ListedTaskCount(), 0u);
  }
  OnlineOperation op;
  // The cast gives null both for a null result and for a request of another class, so one check
  // covers both.
  ASSERT_NE(dynamic_cast<SessionResetRequest*>(CreateOnlineRequest(&op, 7, &record_)), nullptr);
}

TEST(SessionResetFilterTest, FilterTable) {
  struct Row {
    uint32_t in, out;
  };
  // Several codes fold into one: 0x10000003, 0x40000004 and 0x40000006 all become 0x40000008. The
  // rows with equal sides pin codes that must pass unchanged, and 0x12345678 does so for a value
  // outside the other rows' ranges.
  const Row rows[] = {{0x10000003, 0x40000008}, {0x1000000B, 0x10000008}, {0x10000005, 0x10000005},
                      {0x20000002, 0x20000001}, {0x20000005, 0x20000001}, {0x2000000C, 0x20000001},
                      {0x20000003, 0x20000003}, {0x20000004, 0x20000004}, {0x20000007, 0x20000007},
                      {0x40000004, 0x40000008}, {0x40000006, 0x40000008}, {0x40000007, 0x40000007},
                      {0x12345678, 0x12345678}};
  for (const Row& row : rows) EXPECT_EQ(FilterSessionResetStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
