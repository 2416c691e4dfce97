// The single-task session requests of kinds 11 and 8 on the scripted task
// service: what each sends (kind 11 the user id, kind 8 the record's word;
// both the session's id and key), the empty type-4 reply both wait for, the
// mapped results and the two final filters (kind 8's turns time-outs and
// cancellations into success), refused arguments and kind 11's cancellation
// by an error the session reports for the local peer.
#include "online/requests/session_key_requests.h"

#include <gtest/gtest.h>

#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/session_task_records.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"
#include "online/transport_bridge.h"

namespace {

class SessionKeyRequestsTest : public online_test::SessionRequestSuite {
 protected:
  SessionKeyRequestsTest() : SessionRequestSuite("Dotterel", 0x0009000000000CAAull, 10) {
    online_test::DescribeHostSession(&record_.session, lib_.address, 4);
    record_.userIndex = 1;
    record_.word = 9;
    record_.id64.value = 0x0009000000000CABull;
  }
  // Steps until the request has finished; the message the task holds is
  // noted while it is listed.
  uint32_t Run(TaskRequest* request) {
    request->taskService = &service_;
    return online_test::RunNoting(request, &sent_, 12);
  }
  // The task of the kind answers an empty type-4 reply.
  void ScriptEmptyReply(uint32_t kind) { SetScriptedBareReply(kind, kSessionDeleteTaskKind, 1); }
};

TEST_F(SessionKeyRequestsTest, KindElevenSendsTheUserAndTheSessionsIdAndKey) {
  ScriptEmptyReply(kPeerHandshakeTaskKind);
  PeerHandshakeRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  ASSERT_NE(sent_.First(), nullptr);
  EXPECT_EQ(sent_.FirstKind(), kPeerHandshakeTaskKind);
  const auto* m = sent_.First<const PeerHandshakeMessage>();
  EXPECT_EQ(m->typeCode, kPeerHandshakeTaskKind);
  EXPECT_EQ(m->userByte, 1u);
  EXPECT_EQ(m->user.value, 0x0009000000000CABull);
  EXPECT_EQ(m->sessionId.bytes[0], 0x10u);
  EXPECT_EQ(m->key.bytes[15], 0xAFu);
}

TEST_F(SessionKeyRequestsTest, KindEightSendsTheWordAndStartsEvenWhenCancelled) {
  ScriptEmptyReply(kSessionDeleteTaskKind);
  SessionDeleteRequest request(&record_);
  request.cancelRequested = 1;  // the kind-8 start does not look
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent_.First(), nullptr);
  EXPECT_EQ(sent_.FirstKind(), kSessionDeleteTaskKind);
  const auto* m = sent_.First<const SessionDeleteMessage>();
  EXPECT_EQ(m->userByte, 1u);
  EXPECT_EQ(m->value, 9u);
  EXPECT_EQ(m->sessionId.bytes[7], 0x17u);
  EXPECT_EQ(m->key.bytes[0], 0xA0u);
}

TEST_F(SessionKeyRequestsTest, TasksWithoutAReplyEndThroughEachClassesFilter) {
  struct Row {
    uint32_t code, kind8Status, kind11Status;
  };
  const uint32_t g = kRequestGenericFailure;
  const Row rows[] = {
      {0x00100006, g, g},                    // 0x20000004
      {0x00100005, 0, g},                    // 0x20000003: a kind-8 success
      {0x00100001, 0, 0x10000006},           // the time-out
      {0x00080005, 0, 0x20000002},           // service down
      {0x00010001, 0x10000001, 0x10000001},  // no storage
  };
  for (const Row& row : rows) {
    SetScriptedResult(kSessionDeleteTaskKind, row.code, 4);
    SetScriptedResult(kPeerHandshakeTaskKind, row.code, 4);
    SessionDeleteRequest eight(&record_);
    Run(&eight);
    sent_.Clear();
    PeerHandshakeRequest eleven(&record_);
    Run(&eleven);
    sent_.Clear();
    EXPECT_EQ(eight.status, row.kind8Status) << std::hex << row.code;
    EXPECT_EQ(eight.value, row.kind8Status != 0 ? 4u : 0u) << std::hex << row.code;
    EXPECT_EQ(eleven.status, row.kind11Status) << std::hex << row.code;
  }
}

TEST_F(SessionKeyRequestsTest, UnusableArgumentsStartNothing) {
  IdListPayload wrongType;
  for (void* argument : {static_cast<void*>(nullptr), static_cast<void*>(&wrongType)}) {
    SessionDeleteRequest eight(argument);
    PeerHandshakeRequest eleven(argument);
    Run(&eight);
    Run(&eleven);
    EXPECT_EQ(eight.status, kRequestStatusUnusable);
    EXPECT_EQ(eleven.status, kRequestStatusUnusable);
  }
  PeerHandshakeRequest cancelled(&record_);
  cancelled.cancelRequested = 1;
  Run(&cancelled);
  EXPECT_EQ(cancelled.status, kRequestStatusCancelled);
  SessionDeleteRequest noService(&record_);
  for (int i = 0; i < 4; ++i) online_test::StepWithTasks(&noService);
  EXPECT_EQ(noService.status, kRequestStatusUnusable);
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(SessionKeyRequestsTest, AnErrorForTheLocalPeerCancelsKindEleven) {
  TaskScript busy;
  busy.busyPolls = 50;
  SetScriptedTaskOutcome(kPeerHandshakeTaskKind, busy);
  PeerHandshakeRequest request(&record_);
  request.taskService = &service_;
  for (int i = 0; i < 3; ++i) online_test::StepWithTasks(&request);
  // Without the session peer manager nothing is cancelled.
  EXPECT_EQ(request.OnPeerError(GetPeerKeysLocalKey(), 0x20000002), 0u);
  EXPECT_EQ(request.cancelRequested, 0u);
  ASSERT_NE(lib_.CreateSession(), nullptr);
  const uint32_t local = GetPeerKeysLocalKey();
  EXPECT_EQ(request.OnPeerError(local, kPeerHandshakeIgnoredEvent), 0u);
  EXPECT_EQ(request.OnPeerError(local + 1, 0x20000002), 0u);
  EXPECT_EQ(request.cancelRequested, 0u);
  EXPECT_EQ(request.OnPeerError(local, 0x20000002), 0u);  // the others hear it too
  EXPECT_EQ(request.cancelRequested, 1u);
  EXPECT_EQ(request.cancelReason, 3u);  // the service-down reason
}

TEST_F(SessionKeyRequestsTest, TheFactoryBuildsBoth) {
  OnlineOperation a;
  EXPECT_NE(dynamic_cast<SessionDeleteRequest*>(CreateOnlineRequest(&a, 8, &record_)), nullptr);
  OnlineOperation b;
  EXPECT_NE(dynamic_cast<PeerHandshakeRequest*>(CreateOnlineRequest(&b, 11, &record_)), nullptr);
}

TEST(SessionKeyFilterTest, FilterTables) {
  struct Row {
    uint32_t in, kind8, kind11;
  };
  const uint32_t g = kRequestGenericFailure;
  const Row rows[] = {
      {0x10000001, 0x10000001, 0x10000001},
      {0x10000006, 0, 0x10000006},
      {0x10000009, 0, 0x10000009},
      {0x1000000A, 0, 0x1000000A},
      {0x1000000B, g, g},
      {0x20000001, 0, 0x20000001},
      {0x20000004, g, g},
      {0x20000007, 0, g},
      {0x2000000C, g, 0x2000000C},
      {0x40000004, 0, g},
      {0x40000005, g, g},
      {0x40000008, 0, 0x40000008},
      {0x40000009, g, g},
      {0, g, g},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FilterSessionDeleteStatus(row.in), row.kind8) << std::hex << row.in;
    EXPECT_EQ(PeerHandshakeMapStatus(row.in), row.kind11) << std::hex << row.in;
  }
}

}  // namespace
