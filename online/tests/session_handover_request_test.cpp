// The session hand-over of kind 13 between two consoles: A hosts and hands
// the session to B. A announces it (the type-10 task names A and B), both
// exchange the sync signal, ask the lookup task, B keeps its own description
// and sends it to A (service message 5), both register it (the type-11 task)
// and take its reply, B claims the session and both end once B is the host.
// A description from anyone but the new member is refused; one that cannot
// be read ends the request.
#include "online/requests/session_handover_request.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/session_task_records.h"
#include "online/service/operation_params.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/transport_bridge.h"
#include "tools/fixtures/online_message_writer.h"

namespace {

using online_test::kAliceXuid;
using online_test::kBobXuid;

// The messages one console's tasks were started with, by task kind.
struct SentTasks {
  ~SentTasks() {
    for (auto& [kind, message] : byKind) TaskMessageDelete(message, 1);
  }
  void Note(const TaskHandle& ticket) {
    online_test::ScriptedTask* slot = online_test::ScriptedTaskOf(ticket);
    if (slot != nullptr && byKind.count(slot->kind) == 0) byKind[slot->kind] = slot->GetParams()->Clone();
  }
  template <typename T>
  const T* Of(uint32_t kind) const {
    auto it = byKind.find(kind);
    return it != byKind.end() ? static_cast<const T*>(it->second) : nullptr;
  }
  std::map<uint32_t, TaskMessage*> byKind;
};

class SessionHandoverTest : public online_test::TwoConsoleSuite {
 protected:
  ~SessionHandoverTest() override {
    b_.Enter();
    requestB_.reset();
    a_.Enter();
    requestA_.reset();
    tasks_.reset();
  }

  // A hosts a session of four slots, B joins it; A is entered after.
  void HostAndJoin() {
    ASSERT_NO_FATAL_FAILURE(HostFourAndJoinB());
    tasks_.emplace();
  }

  // The argument as the kind-13 body fills it on the console that is
  // entered: the user's session, the own key, the new member's key.
  void Describe(JoinParams* p, uint32_t peer, uint32_t announce) {
    UserManager* users = GetUserManager();
    p->userIndex = 0;
    p->word = announce;
    p->peer = peer;
    p->localPeer = GetPeerKeysLocalKey();
    ASSERT_EQ(SessionDescriptorAssign(&p->session, &users->sessionInfo), 1u);
  }

  // Every task answers its reply; the type-11 task the session's new
  // address, id and key.
  void ScriptReplies(uint32_t busy = 1) {
    SetScriptedBareReply(kSessionHandoverAnnounceTask, kSessionHandoverAnnounceTask, busy);
    SetScriptedBareReply(kSessionHandoverLookupTask, kSessionHandoverLookupType, busy);
    TaskScript description;
    description.busyPolls = busy;
    description.reply = [](TaskMessage* r) {
      auto* reply = static_cast<SessionHostChangeReply*>(r);
      reply->address.address.port = 5151;
      reply->sessionId.bytes[0] = 0xE1;
      reply->key.bytes[15] = 0xE2;
      return 1u;
    };
    SetScriptedTaskOutcome(kSessionHandoverDescriptionTask, description);
  }

  // Steps both requests (each on its console, then both consoles' frames)
  // until both finished or the steps ran out.
  void RunBoth(int steps = 60) {
    uint32_t stateA = 0, stateB = 0;
    for (int i = 0; i < steps && (stateA < kRequestStateSucceeded || stateB < kRequestStateSucceeded); ++i) {
      a_.Enter();
      stateA = online_test::StepWithTasks(&*requestA_);
      sentA_.Note(requestA_->task);
      b_.Enter();
      stateB = online_test::StepWithTasks(&*requestB_);
      sentB_.Note(requestB_->task);
      Frames(1);
    }
    a_.Enter();
  }

  uint32_t RunA(int steps = 30) {
    uint32_t state = 0;
    for (int i = 0; i < steps && state < kRequestStateSucceeded; ++i) {
      a_.Enter();
      state = online_test::StepWithTasks(&*requestA_);
      sentA_.Note(requestA_->task);
      Frames(1);
    }
    a_.Enter();
    return state;
  }

  SessionHandoverRequest& MakeA(JoinParams* p) {
    a_.Enter();
    requestA_.emplace(p);
    requestA_->taskService = GetUserManager()->sessionServices;
    return *requestA_;
  }
  SessionHandoverRequest& MakeB(JoinParams* p) {
    b_.Enter();
    requestB_.emplace(p);
    requestB_->taskService = GetUserManager()->sessionServices;
    return *requestB_;
  }

  // A description's bytes as a member sends them.
  std::vector<uint8_t> DescriptionBytes(SessionDescriptor* d) {
    TaggedBuffer buffer(1);
    EXPECT_EQ(d->Write(&buffer), 1u);
    return std::vector<uint8_t>(buffer.data, buffer.data + buffer.size);
  }

  std::optional<online_test::ScriptedTasks> tasks_;
  JoinParams paramsA_;
  JoinParams paramsB_;
  std::optional<SessionHandoverRequest> requestA_;
  std::optional<SessionHandoverRequest> requestB_;
  SentTasks sentA_;
  SentTasks sentB_;
};

TEST_F(SessionHandoverTest, TheHostHandsTheSessionToTheJoinedMember) {
  HostAndJoin();
  ScriptReplies();
  a_.Enter();
  Describe(&paramsA_, 1, 1);
  paramsA_.session.poolAFilled = 2;
  MakeA(&paramsA_);
  b_.Enter();
  Describe(&paramsB_, 1, 0);
  paramsB_.session.allowedStateBits = 77;  // B's own description
  paramsB_.session.poolAFilled = 0;
  MakeB(&paramsB_);
  RunBoth();
  EXPECT_EQ(requestA_->state, kSessionHandoverFinished);
  EXPECT_EQ(requestB_->state, kSessionHandoverFinished);
  EXPECT_EQ(requestA_->status, 0u);
  EXPECT_EQ(requestB_->status, 0u);

  // A announced the hand-over from itself (the host) to B; B did not.
  const auto* announced = sentA_.Of<PeerBroadcastMessage>(kSessionHandoverAnnounceTask);
  ASSERT_NE(announced, nullptr);
  EXPECT_EQ(announced->localUser.value, kAliceXuid);
  EXPECT_EQ(announced->peerUser.value, kBobXuid);
  EXPECT_EQ(sentB_.Of<PeerBroadcastMessage>(kSessionHandoverAnnounceTask), nullptr);
  // Both asked the lookup task with a type-47 message.
  ASSERT_NE(sentA_.Of<TaskMessage>(kSessionHandoverLookupTask), nullptr);
  EXPECT_EQ(sentA_.Of<TaskMessage>(kSessionHandoverLookupTask)->typeCode, kSessionHandoverLookupType);
  ASSERT_NE(sentB_.Of<TaskMessage>(kSessionHandoverLookupTask), nullptr);
  // Both registered B's description: B as the claimer, A after adopting it
  // from B's message (its own fills kept).
  const auto* fromB = sentB_.Of<SessionHostChangeMessage>(kSessionHandoverDescriptionTask);
  const auto* fromA = sentA_.Of<SessionHostChangeMessage>(kSessionHandoverDescriptionTask);
  ASSERT_NE(fromB, nullptr);
  ASSERT_NE(fromA, nullptr);
  EXPECT_EQ(fromB->word, 1u);
  EXPECT_EQ(fromA->word, 0u);
  EXPECT_EQ(fromA->words[0], 4u);  // public slots
  // B's description carries the id B's own registration answered.
  EXPECT_EQ(fromA->sessionId.bytes[0], 0xE1);
  EXPECT_EQ(requestA_->sessionCopied, 1u);
  EXPECT_EQ(paramsA_.session.allowedStateBits, 77u);
  EXPECT_EQ(paramsA_.session.poolAFilled, 2u);
  // The reply's address, id and key are the session's now, on both.
  EXPECT_EQ(paramsA_.session.address.address.port, 5151);
  EXPECT_EQ(paramsA_.session.sessionId.bytes[0], 0xE1);
  EXPECT_EQ(paramsB_.session.sessionKey.bytes[15], 0xE2);
  // B is the session's host on both consoles.
  EXPECT_EQ(GetPeerKeysAnnouncedKey(), 1u);
  b_.Enter();
  EXPECT_EQ(GetPeerKeysAnnouncedKey(), 1u);
}

TEST_F(SessionHandoverTest, ADescriptionFromAnyoneButTheNewMemberIsRefused) {
  HostAndJoin();
  a_.Enter();
  Describe(&paramsA_, 1, 0);
  MakeA(&paramsA_);
  fixtures::SessionDescriptionSpec plan;
  plan.allowedStateBits = 99;
  const std::vector<uint8_t> bytes = fixtures::WriteSessionDescription(plan);
  // Through the session's message listeners, as the network delivers it:
  // member 0 (the host itself) and member 2 are not the new member.
  OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher();
  EXPECT_EQ(dispatcher->DispatchServiceMessage(0, kSessionHandoverDescriptionMessage, bytes.data(),
                                               uint32_t(bytes.size())),
            0u);
  EXPECT_EQ(dispatcher->DispatchServiceMessage(2, kSessionHandoverDescriptionMessage, bytes.data(),
                                               uint32_t(bytes.size())),
            0u);
  // Another kind from the new member is left to the other listeners.
  EXPECT_EQ(requestA_->OnServiceMessage(1, 6, bytes.data(), uint32_t(bytes.size())), 0u);
  EXPECT_EQ(requestA_->sessionCopied, 0u);
  EXPECT_NE(paramsA_.session.allowedStateBits, 99u);
  EXPECT_EQ(requestA_->status, 0u);
  // From the new member it is taken.
  EXPECT_EQ(dispatcher->DispatchServiceMessage(1, kSessionHandoverDescriptionMessage, bytes.data(),
                                               uint32_t(bytes.size())),
            1u);
  EXPECT_EQ(requestA_->sessionCopied, 1u);
  EXPECT_EQ(paramsA_.session.allowedStateBits, 99u);
}

TEST_F(SessionHandoverTest, AnUnreadableDescriptionEndsTheRequest) {
  HostAndJoin();
  a_.Enter();
  SessionDescriptor d;
  SessionDescriptorAssign(&d, &hostSession_);
  std::vector<uint8_t> bytes = DescriptionBytes(&d);
  bytes.resize(bytes.size() / 2);
  const std::vector<std::vector<uint8_t>> inputs = {bytes, {}, {0xFF, 0xFF, 0xFF}};
  for (const auto& input : inputs) {
    JoinParams params;
    Describe(&params, 1, 0);
    SessionHandoverRequest request(&params);
    request.state = kHandoverDescriptionWait;
    EXPECT_EQ(request.OnServiceMessage(1, kSessionHandoverDescriptionMessage,
                                       input.empty() ? nullptr : input.data(), uint32_t(input.size())),
              0u);
    EXPECT_EQ(request.status, kSessionHandoverBadDescription);
    EXPECT_EQ(request.state, kSessionHandoverFinished);
    EXPECT_EQ(request.sessionCopied, 0u);
    EXPECT_EQ(request.FilterFinalStatus(request.status), 0x40000008u);
  }
}

TEST_F(SessionHandoverTest, TheNewMemberThatNeverSendsLeavesTheOthersToTimeOut) {
  HostAndJoin();
  ScriptReplies();
  a_.Enter();
  Describe(&paramsA_, 1, 0);
  SessionHandoverRequest& request = MakeA(&paramsA_);
  // Without B's request, A waits for B's sync signal.
  RunA(6);
  EXPECT_EQ(request.state, 5);
  request.timeLimit = 2.0f;
  fixture_.clock->ticks += 2000;  // equal: no time-out yet
  RunA(1);
  EXPECT_EQ(request.state, 5);
  fixture_.clock->ticks += 1;
  RunA(2);
  EXPECT_EQ(request.status, kRequestStatusTimedOut);
  EXPECT_EQ(sentA_.Of<PeerBroadcastMessage>(kSessionHandoverAnnounceTask),
            nullptr);  // no announcement asked for
}

TEST_F(SessionHandoverTest, TheStartTakesTheSessionTimeAndRefusesUnusableArguments) {
  HostAndJoin();
  a_.Enter();
  UserManager* users = GetUserManager();
  users->floatA = 3.0f;
  users->floatB = 5.0f;
  for (uint32_t sessionState : {1u, 2u}) {
    users->sessionState = sessionState;
    Describe(&paramsA_, 1, 1);
    SessionHandoverRequest request(&paramsA_);
    request.taskService = users->sessionServices;
    EXPECT_EQ(request.RequestStart(), 1u);
    EXPECT_EQ(request.state, 1);
    EXPECT_EQ(request.timeLimit, (sessionState == 1 ? 3.0f : 5.0f) + kSessionHandoverTimeAllowance);
  }
  IdListPayload wrongType;
  for (void* argument : {static_cast<void*>(nullptr), static_cast<void*>(&wrongType)}) {
    SessionHandoverRequest request(argument);
    request.taskService = users->sessionServices;
    EXPECT_EQ(request.RequestStart(), 0u);
    EXPECT_EQ(request.status, kRequestStatusUnusable);
    EXPECT_EQ(request.state, 0);
  }
  SessionHandoverRequest cancelled(&paramsA_);
  cancelled.taskService = users->sessionServices;
  cancelled.cancelRequested = 1;
  EXPECT_EQ(cancelled.RequestStart(), 0u);
  EXPECT_EQ(cancelled.status, kRequestStatusCancelled);
  SessionHandoverRequest noService(&paramsA_);
  EXPECT_EQ(noService.RequestStart(), 0u);
  EXPECT_EQ(noService.status, kRequestStatusUnusable);
  DestroySessionPeerManager();
  SessionHandoverRequest noSession(&paramsA_);
  noSession.taskService = users->sessionServices;
  EXPECT_EQ(noSession.RequestStart(), 0u);
  EXPECT_EQ(noSession.status, kRequestStatusUnusable);
}

TEST_F(SessionHandoverTest, CancellingWhileATaskRunsAsksTheTaskToStop) {
  HostAndJoin();
  ScriptReplies(50);
  a_.Enter();
  Describe(&paramsA_, 1, 1);
  SessionHandoverRequest& request = MakeA(&paramsA_);
  RunA(4);
  ASSERT_EQ(request.state, 2);
  online_test::ScriptedTask* task = online_test::ScriptedTaskOf(request.task);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(request.RequestFire(kRequestStatusCancelled), 0u);
  EXPECT_EQ(task->signals, 1u);
  EXPECT_EQ(request.cancelRequested, 0u);
  // The task ends with the cancel code; the wait maps it.
  RunA(4);
  EXPECT_EQ(request.state, kSessionHandoverFinished);
  EXPECT_NE(request.status, 0u);
  // Without a running task the cancellation takes effect at once.
  JoinParams other;
  Describe(&other, 1, 0);
  SessionHandoverRequest idle(&other);
  idle.taskService = GetUserManager()->sessionServices;
  EXPECT_EQ(idle.RequestFire(kRequestStatusCancelled), 1u);
  EXPECT_EQ(idle.cancelRequested, 1u);
}

TEST_F(SessionHandoverTest, TheSessionGoingAwayEndsTheWaits) {
  HostAndJoin();
  ScriptReplies();
  a_.Enter();
  Describe(&paramsA_, 1, 0);
  SessionHandoverRequest& request = MakeA(&paramsA_);
  RunA(3);
  ASSERT_EQ(request.state, 5);
  DestroySessionPeerManager();
  RunA(3);
  EXPECT_EQ(request.state, kSessionHandoverFinished);
  EXPECT_EQ(request.status, 0x40000008u);  // the service-down code, filtered
}

TEST_F(SessionHandoverTest, StatesOutsideTheTableDoNothing) {
  HostAndJoin();
  a_.Enter();
  Describe(&paramsA_, 1, 0);
  SessionHandoverRequest request(&paramsA_);
  for (int32_t state : {0, 23, -1}) {
    request.state = state;
    EXPECT_EQ(request.RequestUpdate(), 0u);
    EXPECT_EQ(request.state, state);
  }
  request.state = kSessionHandoverFinished;
  EXPECT_EQ(request.RequestUpdate(), 1u);
}

TEST_F(SessionHandoverTest, TheFactoryBuildsTheClass) {
  HostAndJoin();
  a_.Enter();
  OnlineOperation operation;
  EXPECT_NE(dynamic_cast<SessionHandoverRequest*>(CreateOnlineRequest(&operation, 13, &paramsA_)), nullptr);
}

TEST(SessionHandoverFilterTest, TheFinalStatusTable) {
  struct Row {
    uint32_t in, out;
  };
  const Row rows[] = {
      {0x10000001, 0x10000001}, {0x1000000A, 0x1000000A}, {0x20000001, 0x10000006}, {0x20000002, 0x40000008},
      {0x20000006, 0x40000008}, {0x20000004, 0x10000008}, {0x20000008, 0x10000008}, {0x20000007, 0x20000007},
      {0x20000009, 0x20000009}, {0x40000001, 0x40000001}, {0x40000003, 0x40000003}, {0x40000004, 0x40000008},
      {0x40000005, 0x10000008}, {0x40000006, 0x10000006}, {0x40000007, 0x10000006}, {0x40000009, 0x40000009},
      {0x2000000A, 0x10000008}, {0x00010009, 0x10000008},
  };
  for (const Row& row : rows) EXPECT_EQ(SessionHandoverMapStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
