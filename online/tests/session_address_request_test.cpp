// The session address exchange (kind 6) on the scripted task service and
// the library's session peer manager: the type-6 message, the addresses and
// word the reply gives, the set-up the manager is handed (and hosts), the
// time limits it gets, a refused set-up and a cancellation that still close
// with the type-8 task, a failed type-6 task, refused arguments, the cancel
// hook by state and the class's status filter.
#include "online/requests/session_address_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/session_task_records.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"

namespace {

// Adds to the shared session suite a record describing a session hosted at the library's own
// address, plus the scripts for the opening and closing tasks.
class SessionAddressRequestTest : public online_test::SessionRequestSuite {
 protected:
  SessionAddressRequestTest() : SessionRequestSuite("Whimbrel", 0x0009000000000C88ull, 8) {
    // The 4 given here comes back as countA in the type-6 message.
    online_test::DescribeHostSession(&record_.session, lib_.address, 4);
    record_.session.descriptionFlag = 1;
    record_.word = 1;
    const uint8_t data[2] = {4, 5};
    EXPECT_EQ(ByteCopyAssign(&record_, data, 2), 1u);
  }
  // Steps the request and the library until the request has finished; the
  // class's states are traced and each task's message noted.
  uint32_t Run(SessionAddressRequest* request, int limit = 60) {
    request->taskService = &service_;
    return online_test::RunNoting(
        request, &sent_, limit,
        [&] {
          // The state is traced after the step, so the trace holds the states reached, not the one
          // started from: a new request's trace begins with 1, and one resumed in state 4 begins
          // with the state after it.
          const uint32_t state = request->RequestStep();  // the frame below updates the tasks
          online_test::TraceStep(&steps_, request->step);
          return state;
        },
        [&] { lib_.Frame(); });
  }
  // Null when no such message was noted, which the tests use to show that a task never ran; check
  // it before reading a field.
  TitleAddressMessage* Opened() const { return sent_.Of<TitleAddressMessage>(kTitleAddressTaskKind); }
  SessionLeaveMessage* Closed() const { return sent_.Of<SessionLeaveMessage>(kSessionLeaveTaskKind); }
  // The type-6 task answers this console's own address (first), the
  // session's host address (second: this console, or a peer at port 2700)
  // and the word 44.
  void ScriptAddresses(bool hostIsPeer = false) {
    TaskScript script;
    script.busyPolls = 1;
    // Copied into a local and captured by value, because the reply is made after this method has
    // returned.
    const PeerAddress own = lib_.address;
    script.reply = [own, hostIsPeer](TaskMessage* reply) {
      // Other reply types are turned down before the cast, since the fields below exist only in
      // the type-6 reply.
      if (reply->typeCode != kTitleAddressTaskKind) return 0u;
      auto* r = static_cast<TitleAddressReply*>(reply);
      PeerAddressCopy(&r->addressA.address, &own);
      PeerAddressCopy(&r->addressB.address, &own);
      // The two addresses then differ in the port alone, so the port is what tells them apart in
      // the checks.
      if (hostIsPeer) r->addressB.address.port = 2700;
      r->value = 44;
      return 1u;
    };
    SetScriptedTaskOutcome(kTitleAddressTaskKind, script);
  }
  // Needed by the tests whose requests go through the closing states, where the type-8 task has to
  // be answered.
  void ScriptClose() { SetScriptedBareReply(kSessionLeaveTaskKind, kSessionLeaveTaskKind); }
};

TEST_F(SessionAddressRequestTest, TheAddressesComeBackAndTheManagerHostsTheSession) {
  ScriptAddresses();
  SessionPeerManager* peers = lib_.CreateSession();
  ASSERT_NE(peers, nullptr);
  ASSERT_EQ(SessionInfoReplace(users_, &record_.session), 1u);  // the host's room
  users_->floatA = 12.0f;
  SessionAddressRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  EXPECT_EQ(steps_.front(), 1);
  EXPECT_EQ(steps_.back(), 13);
  // A session that comes up goes from 5 through 6 straight to 13, passing by the closing states 10
  // to 12.
  EXPECT_EQ(std::vector<int32_t>(steps_.end() - 3, steps_.end()), (std::vector<int32_t>{5, 6, 13}));
  ASSERT_NE(Opened(), nullptr);
  EXPECT_EQ(Opened()->value, 1u);
  EXPECT_EQ(Opened()->countA, 4u);
  EXPECT_EQ(Opened()->countB, 0u);
  EXPECT_EQ(Opened()->countC, 1u);
  EXPECT_EQ(Opened()->sessionId.bytes[0], 0x10u);
  EXPECT_EQ(Opened()->key.bytes[0], 0xA0u);
  EXPECT_EQ(Opened()->address.address.port, lib_.address.port);
  EXPECT_EQ(record_.words[0], 44u);
  EXPECT_EQ(peers->state, kSessionActive);
  EXPECT_FLOAT_EQ(peers->timeLimit, 12.0f);  // the user manager's float, handed on at the end
  EXPECT_EQ(Closed(), nullptr);              // a session that came up needs no closing task
}

TEST_F(SessionAddressRequestTest, TheReplyGivesTheSessionItsHostAndTheRequestItsOwnAddress) {
  ScriptAddresses(true);
  ASSERT_NE(lib_.CreateSession(), nullptr);
  SessionAddressRequest request(&record_);
  request.taskService = &service_;
  // Stops in state 3, where the reply has been stored but the manager has not yet been handed the
  // set-up. The bound of 8 turns a stuck request into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 8 && request.step != 3; ++i) online_test::StepWithTasks(&request);
  ASSERT_EQ(request.step, 3);
  // The reply's second address replaces the session's, which had been the library's own; the first
  // is kept in the request.
  EXPECT_EQ(record_.session.address.address.port, 2700u);
  EXPECT_EQ(request.address.address.port, lib_.address.port);
  EXPECT_EQ(record_.words[0], 44u);
}

TEST_F(SessionAddressRequestTest, TheSlotsOfTheUsersSessionScaleTheManagersLimit) {
  ScriptAddresses();
  SessionPeerManager* peers = lib_.CreateSession();
  ASSERT_NE(peers, nullptr);
  struct Row {
    uint32_t slots;
    float extraSteps;
  };
  // Slots above two add one step each: 2 adds none, 3 adds one and 5 adds three.
  for (const Row& row : {Row{2, 0}, Row{3, 1}, Row{5, 3}}) {
    users_->sessionInfo.poolASlots = row.slots;
    SessionAddressRequest request(&record_);
    request.taskService = &service_;
    for (int i = 0; i < 12 && request.step != 5; ++i) {
      online_test::StepWithTasks(&request);
      // Forced in state 4, just before the set-up is handed over, because a manager busy with
      // another session would refuse it.
      if (request.step == 4) peers->state = kSessionIdle;  // ready for a new set-up
    }
    ASSERT_EQ(request.step, 5) << row.slots;
    EXPECT_FLOAT_EQ(peers->timeLimit, request.timeLimit + row.extraSteps * kRequestTimeLimitStep)
        << row.slots;
    // Leaving takes frames to finish, so the library is run until the manager is idle again, ten
    // frames at most, before the next row starts.
    SessionPeersLeave(peers);
    for (int i = 0; i < 10 && peers->state != kSessionIdle; ++i) lib_.Frame();
  }
  // The user manager's override replaces the request's limit.
  users_->floatAChanged = 1;
  users_->floatA = 21.0f;
  SessionAddressRequest request(&record_);
  request.taskService = &service_;
  for (int i = 0; i < 12 && request.step != 5; ++i) online_test::StepWithTasks(&request);
  EXPECT_FLOAT_EQ(request.timeLimit, 21.0f);
}

TEST_F(SessionAddressRequestTest, ARefusedSetUpAndACancellationStillClose) {
  ScriptAddresses();
  ScriptClose();
  SessionPeerManager* peers = lib_.CreateSession();
  ASSERT_NE(peers, nullptr);
  // Another set-up is under way (the manager is not stepped meanwhile):
  // refused with the manager's status.
  peers->state = kSessionConnected;
  {
    SessionAddressRequest request(&record_);
    request.taskService = &service_;
    // Run is not used here, since its library frames would move the manager out of the state just
    // forced. The loop ends once the returned state is succeeded or ended, and it traces and notes
    // by hand as Run does.
    for (int i = 0; i < 30 && online_test::StepWithTasks(&request) < kRequestStateSucceeded; ++i) {
      online_test::TraceStep(&steps_, request.step);
      sent_.Note(request.task);
    }
    EXPECT_EQ(request.lifecyclePhase, kRequestStateEnded);
    EXPECT_EQ(request.status, 0x10000003u);
    // The refusal still leads through 10, 11 and 12, where the type-8 task is sent, and only then
    // to 13.
    EXPECT_EQ(std::vector<int32_t>(steps_.end() - 4, steps_.end()), (std::vector<int32_t>{10, 11, 12, 13}));
    ASSERT_NE(Closed(), nullptr);
    EXPECT_EQ(Closed()->value, 1u);
    EXPECT_EQ(Closed()->sessionId.bytes[0], 0x10u);
    // The checks on the second request read steps_.front(), so the first request's trace must be
    // gone by then.
    Forget();
  }
  // With the manager idle, the second request cannot end through a refusal, so its status comes
  // from the cancellation alone.
  peers->state = kSessionIdle;
  // Cancelled before the set-up: closed without asking the manager.
  SessionAddressRequest request(&record_);
  request.taskService = &service_;
  // These steps are not traced, so the trace that Run makes starts with the state following 4.
  for (int i = 0; i < 12 && request.step != 4; ++i) online_test::StepWithTasks(&request);
  ASSERT_EQ(request.step, 4);
  EXPECT_EQ(request.RequestFire(1), 1u);  // nothing to stop in state 4
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestStatusCancelled);
  // From 4 the request goes directly to 10, skipping 5, where the manager would be at work.
  EXPECT_EQ(steps_.front(), 10);
  EXPECT_EQ(peers->state, kSessionIdle);
}

TEST_F(SessionAddressRequestTest, ACancellationWhileTheManagerWorksResetsIt) {
  ScriptAddresses();
  ScriptClose();
  SessionPeerManager* peers = lib_.CreateSession();
  ASSERT_NE(peers, nullptr);
  SessionAddressRequest request(&record_);
  request.taskService = &service_;
  for (int i = 0; i < 12 && request.step != 5; ++i) online_test::StepWithTasks(&request);
  ASSERT_EQ(request.step, 5);
  // Proves that the manager had taken the set-up; otherwise the idle state checked at the end
  // would show nothing.
  ASSERT_NE(peers->state, kSessionIdle);
  // Only the flag is set, without calling the cancel hook, so the request has to notice it in its
  // own next step.
  request.cancelRequested = 1;
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestStatusCancelled);
  // Unlike a cancellation in state 4, this one passes through 7 before the closing states, and the
  // manager is idle by the end.
  EXPECT_EQ(steps_.front(), 7);
  EXPECT_EQ(std::vector<int32_t>(steps_.end() - 4, steps_.end()), (std::vector<int32_t>{10, 11, 12, 13}));
  EXPECT_EQ(peers->state, kSessionIdle);
  EXPECT_NE(Closed(), nullptr);
}

TEST_F(SessionAddressRequestTest, AFailedAddressTaskEndsAtOnce) {
  SetScriptedResult(kTitleAddressTaskKind, 0x00080005, 3);  // service down: the class's own failure
  ASSERT_NE(lib_.CreateSession(), nullptr);
  SessionAddressRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, 0x40000007u);
  EXPECT_EQ(request.value, 3u);
  // The failure is met in 2, while the task is awaited, and leads directly to 13: no session was
  // opened, so there is none to close.
  EXPECT_EQ(steps_, (std::vector<int32_t>{1, 2, 13}));
  EXPECT_EQ(Closed(), nullptr);
  // The word is stored only from a reply, and a failed task gives none.
  EXPECT_EQ(record_.words[0], 0u);
}

TEST_F(SessionAddressRequestTest, UnusableArgumentsStartNothing) {
  IdListPayload wrongType;
  struct Row {
    const char* name;
    void* argument;
    bool service, manager;
    uint32_t status;
  };
  // The last row has a usable record and service, so the missing manager is the sole reason for
  // its own status.
  const Row rows[] = {
      {"no record", nullptr, true, true, kRequestStatusUnusable},
      {"wrong type", &wrongType, true, true, kRequestStatusUnusable},
      {"no service", &record_, false, true, kRequestStatusUnusable},
      {"no session manager", &record_, true, false, kSessionAddressNoSessionManager},
  };
  for (const Row& row : rows) {
    // A manager made for an earlier row is kept, so one is created only when there is none; the
    // last row then destroys it.
    if (row.manager && GetSessionPeerManager() == nullptr) {
      ASSERT_NE(lib_.CreateSession(), nullptr);
    }
    if (!row.manager) DestroySessionPeerManager();
    SessionAddressRequest request(row.argument);
    // Otherwise the service stays as the constructor left it, which the row expects to be refused.
    if (row.service) request.taskService = &service_;
    uint32_t state = 0;
    for (int i = 0; i < 4; ++i) state = online_test::StepWithTasks(&request);
    EXPECT_EQ(state, kRequestStateEnded) << row.name;
    EXPECT_EQ(request.status, row.status) << row.name;
    EXPECT_EQ(service_.ListedTaskCount(), 0u) << row.name;
  }
}

TEST_F(SessionAddressRequestTest, TheCancelHookByStateAndTheFactory) {
  TaskScript busy;
  // Fifty busy polls hold the request in state 2 with a live task for the hook to signal.
  busy.busyPolls = 50;
  SetScriptedTaskOutcome(kTitleAddressTaskKind, busy);
  ASSERT_NE(lib_.CreateSession(), nullptr);
  SessionAddressRequest request(&record_);
  request.taskService = &service_;
  for (int i = 0; i < 4 && request.step != 2; ++i) online_test::StepWithTasks(&request);
  ASSERT_EQ(request.step, 2);
  EXPECT_EQ(request.RequestCancelHook(1), 1u);
  EXPECT_EQ(online_test::ScriptedTaskOf(request.task)->signals, 1u);
  // The states are set by hand, without stepping, to show that the hook also returns 1 before the
  // start, between tasks and after the end.
  for (int32_t step : {0, 4, 13}) {
    request.step = step;
    EXPECT_EQ(request.RequestCancelHook(1), 1u) << step;
  }
  OnlineOperation op;
  OnlineRequest* built = CreateOnlineRequest(&op, 6, &record_);
  ASSERT_NE(dynamic_cast<SessionAddressRequest*>(built), nullptr);
  // The factory takes the service from the user manager; requests built directly in these tests
  // must be given theirs.
  EXPECT_EQ(dynamic_cast<SessionAddressRequest*>(built)->taskService, users_->sessionServices);
}

TEST(SessionAddressFilterTest, FilterTable) {
  struct Row {
    uint32_t in, out;
  };
  const uint32_t g = kRequestGenericFailure;
  // Statuses are kept, folded into the class's own 0x40000007, or made generic. Neighbours can
  // part ways: 0x20000005 folds, 0x20000006 turns generic and 0x20000007 is kept. Zero counts as a
  // failure without a reason and gives g.
  const Row rows[] = {{0x10000001, 0x10000001},
                      {0x1000000A, 0x1000000A},
                      {0x1000000B, g},
                      {0x20000001, 0x40000007},
                      {0x20000005, 0x40000007},
                      {0x20000004, g},
                      {0x20000006, g},
                      {0x20000008, g},
                      {0x20000007, 0x20000007},
                      {0x20000009, 0x20000009},
                      {0x40000003, 0x40000003},
                      {0x40000004, 0x40000007},
                      {0x40000005, g},
                      {0x40000006, 0x40000006},
                      {0x40000008, 0x40000007},
                      {0x40000009, 0x40000009},
                      {0, g}};
  for (const Row& row : rows)
    EXPECT_EQ(SessionAddressRequest::MapStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
