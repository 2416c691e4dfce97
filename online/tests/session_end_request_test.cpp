// The session end of kind 41 between two consoles: A hosts, B has joined.
// A's request tells the session it leaves (B hears message 14 from A), runs
// the type-35 task when the session start task had run, and resets its
// session's per-peer records and the user's flag bits; the outcomes by flag
// bits, refused arguments, cancellation and the final filter.
#include "online/requests/session_end_request.h"

#include <gtest/gtest.h>

#include <optional>

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/transport_bridge.h"

namespace {

// Adds scripted tasks and a filled argument buffer to the two-console suite. Getters such as
// GetUserManager answer for the console entered last, so the order of the Enter calls decides
// whose state a line reads; users_ is A's manager.
class SessionEndTest : public online_test::TwoConsoleSuite {
 protected:
  ~SessionEndTest() override {
    // A test may end with another console entered; the scripted tasks were set up on A and are
    // taken down there.
    a_.Enter();
    tasks_.reset();
  }

  void HostAndJoin() {
    ASSERT_NO_FATAL_FAILURE(HostFourAndJoinB());
    tasks_.emplace();
    users_ = GetUserManager();
    buffer_.userIndex = 0;
    ASSERT_EQ(SessionInfoBufferSetSession(&buffer_, &users_->sessionInfo), 1u);
    // Set after the session is copied in, since the copy would overwrite it. This 2 comes out
    // again as sessionWordC of the task's record.
    buffer_.session.poolAFilled = 2;
  }

  uint32_t Run(SessionEndRequest* request, int steps = 20) {
    // The constructor is given only the argument, so the task service is set by hand. Tests that
    // call a request's methods without Run must set it themselves.
    request->taskService = users_->sessionServices;
    return online_test::RunNotingOnA(request, &sentMessages_, steps, a_, b_);
  }

  // Chooses how the end task will answer, so it has to be called before Run: true gives a reply,
  // false a time-out with the value 3.
  void ScriptReply(bool reply) {
    TaskScript script;
    script.busyPolls = 1;
    if (reply) {
      // Answers 1 only for a reply record with the end task's type code, so a request that hands
      // over another kind of record does not pass.
      script.reply = [](TaskMessage* r) { return r->typeCode == kSessionEndTaskKind ? 1u : 0u; };
    } else {
      script.resultCode = 0x00100001;  // the time-out
      script.resultValue = 3;
    }
    SetScriptedTaskOutcome(kSessionEndTaskKind, script);
  }

  // Optional because the scripted tasks are created only after B has joined, and must go before
  // the consoles do.
  std::optional<online_test::ScriptedTasks> tasks_;
  SessionInfoBuffer buffer_;
  UserManager* users_ = nullptr;
  online_test::SentMessages sentMessages_;
  // A null result means that the request never ran the task.
  SessionEndParams* Sent() const { return sentMessages_.First<SessionEndParams>(); }
};

TEST_F(SessionEndTest, NothingToEndFinishesAtOnceAndKeepsTheFlagBits) {
  HostAndJoin();
  users_->sessionState = 1;
  // Bit 7 is a witness: an end that runs through clears the user's flag bits, so its survival
  // shows that nothing was reset.
  SetUserFlagBit(users_, 7, 1);
  SessionEndRequest request(&buffer_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  EXPECT_EQ(TestUserFlagBit(users_, 7), 1u);
  EXPECT_EQ(Sent(), nullptr);
}

TEST_F(SessionEndTest, TheSessionHearsTheEndAndTheTaskRunsWhenTheStartTaskHadRun) {
  HostAndJoin();
  ScriptReply(true);
  users_->sessionState = 2;
  // The two bits steer separate steps: this one makes the request tell the session, which B hears,
  // and the next one makes it run the task.
  SetUserFlagBit(users_, kUserFlagTellSession, 1);
  SetUserFlagBit(users_, kUserFlagStartTaskRan, 1);
  SessionEndRequest request(&buffer_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  ASSERT_NE(Sent(), nullptr);
  EXPECT_EQ(Sent()->typeCode, kSessionEndTaskKind);
  EXPECT_EQ(Sent()->userIndex, 0u);
  EXPECT_EQ(Sent()->sessionWordA, 4u);  // public slots
  EXPECT_EQ(Sent()->sessionWordC, 2u);  // public slots filled
  EXPECT_EQ(Sent()->localOnly, 1u);
  // Every flag bit cleared at the end.
  EXPECT_EQ(users_->flagBits, 0u);
  // B heard A's message 14: A is marked as quitting there.
  Frames(2);
  b_.Enter();
  // Entry 0 on B stands for A, the host; 1u << 4 is the bit 0x10.
  EXPECT_NE(GetUserManager()->entries[0].flags & (1u << 4), 0u);
  // Back to A before clearing, as the messages were noted there.
  a_.Enter();
  sentMessages_.Clear();
}

TEST_F(SessionEndTest, TheTaskIsSkippedForAnExchangeAndItsFailureEndsTheRequest) {
  HostAndJoin();
  users_->sessionState = 2;
  // With exchange flag A the task is not run.
  SetUserFlagBit(users_, kUserFlagStartTaskRan, 1);
  buffer_.wordD = 1;
  {
    SessionEndRequest request(&buffer_);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    EXPECT_EQ(Sent(), nullptr);
    // The bits are cleared although the task was skipped, which is why the second half has to set
    // the start bit again.
    EXPECT_EQ(users_->flagBits, 0u);
  }
  // A failing task: its mapped code and value; the flag bits stay.
  buffer_.wordD = 0;
  ScriptReply(false);
  SetUserFlagBit(users_, kUserFlagStartTaskRan, 1);
  SessionEndRequest request(&buffer_);
  Run(&request);
  // The script's resultCode passes through two steps, the mapping to a request status and the
  // final filter, while its resultValue 3 arrives unchanged.
  EXPECT_EQ(request.status, kRequestGenericFailure);  // the time-out, filtered
  EXPECT_EQ(request.value, 3u);
  EXPECT_EQ(TestUserFlagBit(users_, kUserFlagStartTaskRan), 1u);
  sentMessages_.Clear();
}

TEST_F(SessionEndTest, UnusableArgumentsAndAMissingSessionStartNothing) {
  HostAndJoin();
  IdSessionRecord wrongType;
  // The argument is an untyped pointer, so the request itself has to recognise both a null and a
  // record of another type.
  for (void* argument : {static_cast<void*>(nullptr), static_cast<void*>(&wrongType)}) {
    SessionEndRequest request(argument);
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusUnusable);
  }
  // The argument is good this time. Only the peer manager is gone, and that has a status of its
  // own.
  DestroySessionPeerManager();
  SessionEndRequest request(&buffer_);
  Run(&request);
  EXPECT_EQ(request.status, kRequestManagerGone);
}

TEST_F(SessionEndTest, AMembersFailureCancelsWithItsCodeOrTheTimeOut) {
  HostAndJoin();
  SessionEndRequest own(&buffer_);
  own.taskService = users_->sessionServices;
  // An error reported under the console's own key keeps its code: reason 3 makes the filter turn
  // "cancelled" into the service-down status.
  EXPECT_EQ(own.OnPeerError(GetPeerKeysLocalKey(), kRequestStatusServiceDown), 0u);
  EXPECT_EQ(own.cancelRequested, 1u);
  EXPECT_EQ(own.cancelReason, 3u);
  EXPECT_EQ(own.aborted, 0u);
  EXPECT_EQ(SessionEndMapStatus(&own, kRequestStatusCancelled), kRequestStatusServiceDown);
  SessionEndRequest other(&buffer_);
  other.taskService = users_->sessionServices;
  // The same code under another member's key is not passed on: reason 2 turns "cancelled" into a
  // time-out.
  other.OnPeerError(GetPeerKeysLocalKey() + 1, kRequestStatusServiceDown);
  EXPECT_EQ(other.cancelReason, 2u);
  EXPECT_EQ(SessionEndMapStatus(&other, kRequestStatusCancelled), kRequestStatusTimedOut);
  // The cancel entry marks the request aborted.
  SessionEndRequest aborted(&buffer_);
  // The abort mark is set even when the cancel itself is refused. The filter then reports a
  // time-out, and the code 0x12345 does not show in the status.
  EXPECT_EQ(aborted.RequestFire(0x12345), 0u);
  EXPECT_EQ(aborted.aborted, 1u);
  EXPECT_EQ(aborted.cancelRequested, 0u);  // no task service: the hook refuses
  EXPECT_EQ(SessionEndMapStatus(&aborted, kRequestStatusCancelled), kRequestStatusTimedOut);
}

TEST_F(SessionEndTest, TheFactoryBuildsTheClass) {
  HostAndJoin();
  OnlineOperation operation;
  // The cast gives null for a missing request as well as for one of another class, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<SessionEndRequest*>(CreateOnlineRequest(&operation, 41, &buffer_)), nullptr);
}

TEST(SessionEndFilterTest, TheFinalStatusTable) {
  // The filter also looks at the cancel state. This request was never cancelled, so only the table
  // decides, and no argument is needed.
  SessionEndRequest request(nullptr);
  struct Row {
    uint32_t in, out;
  };
  // A code comes out in one of three ways: unchanged, as 0 (success), or as the general
  // 0x10000008. For example, 0x20000002 gives 0, while its neighbour 0x20000001 gives 0x10000008.
  const Row rows[] = {{0x10000001, 0x10000001}, {0x10000005, 0x10000005}, {0x10000006, 0x10000008},
                      {0x10000009, 0x10000009}, {0x1000000B, 0x10000008}, {0x20000001, 0x10000008},
                      {0x20000002, 0},          {0x2000000C, 0},          {0x40000008, 0},
                      {0x40000001, 0x40000001}, {0x40000007, 0x40000007}, {0x40000003, 0x10000008},
                      {0x20000003, 0x10000008}};
  for (const Row& row : rows) EXPECT_EQ(SessionEndMapStatus(&request, row.in), row.out) << std::hex << row.in;
}

TEST(SessionEndRecordTest, TheTaskRecordResetsAndClonesWithItsTypeCode) {
  online_test::OnlineHeapFixture fixture;
  SessionEndParams record;
  record.userIndex = 2;
  record.sessionWordB = 5;
  record.localOnly = 1;
  // A value other than the record's usual kind shows that Clone copies the type code and does not
  // set it afresh.
  record.typeCode = 77;
  TaskMessage* copy = record.Clone();
  ASSERT_NE(copy, nullptr);
  const auto* c = static_cast<const SessionEndParams*>(copy);
  EXPECT_EQ(c->typeCode, 77u);
  EXPECT_EQ(c->userIndex, 2u);
  EXPECT_EQ(c->sessionWordB, 5u);
  EXPECT_EQ(c->localOnly, 1u);
  TaskMessageDelete(copy, 1);
  record.Reset();
  // Reset puts the user index to 255, not 0, because 0 is a real user; the type code 77 survives.
  EXPECT_EQ(record.userIndex, 255u);
  EXPECT_EQ(record.sessionWordB, 0u);
  EXPECT_EQ(record.typeCode, 77u);
}

}  // namespace
