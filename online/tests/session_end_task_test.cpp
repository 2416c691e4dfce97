// The session end task over the session service: success, benign and
// failing answers, a refused send without a service, a request stuck past
// its time-out and cancelled on the task's worker, a cancel before the
// start, and the shortened wait while the hub's check is off.
#include "online/tasks/session_end_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/online_data.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xmisc.h"

namespace {

using task_test::KindRecord;

// Sets up a session in play with three members at state 5. The two things an end changes, inPlay
// and the member states, are then checked separately, since some outcomes change only one of them.
class SessionEndTaskTest : public ::testing::Test {
 protected:
  SessionEndTaskTest() {
    zorn::xapi::ResetMiscForTests();
    CreateSessionServices();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    registry_->sessionHandle = 0x1234;
    registry_->inPlay = 1;
    for (uint64_t id : {1, 2, 3}) registry_->AddMember(0, Id64(id), 0);
    for (uint32_t i = 0; i < 3; ++i) registry_->SetMemberState(i, 5);
  }
  ~SessionEndTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  TaskHandle Start(float timeout = 30.0f) {
    KindRecord record(kSessionEndTaskKind);
    return table_->StartTask(kSessionEndTaskKind, &record, timeout);
  }
  // The head entry, so a test that runs several tasks must take the results of one before it
  // starts the next, or look at the tail.
  OnlineTaskCore* Task() { return table_->entries.head->value.task; }
  // Updates (and one service poll each) until the task is complete.
  void RunToEnd(const TaskHandle& t, int limit = 50) {
    online_test::RunTaskToEnd(table_, t, {.frames = limit, .messages = true});
  }
  // Three members at state 5 sum to 15, which means untouched; 0 means that each was reset.
  uint32_t MemberStates() const {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < registry_->MemberCount(); ++i) sum += registry_->GetMemberState(i);
    return sum;
  }
  size_t EndRequestsSent() const {
    size_t n = 0;
    for (const auto& m : zorn::xapi::RecordedMessages()) n += m.message == kXmsgSessionEnd ? 1 : 0;
    return n;
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
};

TEST_F(SessionEndTaskTest, EndsTheSessionAndResetsItsMembers) {
  // Without a scripted service the send itself would be refused and the queued answer never used.
  zorn::xapi::SetSessionServiceScripted(true);
  zorn::xapi::QueueMessageCompletion({2, 0});
  TaskHandle t = Start();
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(registry_->inPlay, 0u);
  EXPECT_EQ(MemberStates(), 0u);
  const auto sent = zorn::xapi::RecordedMessages();
  // Exactly one message: a successful end is not sent again.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].component, kXmsgUserApp);
  EXPECT_EQ(sent[0].message, kXmsgSessionEnd);
  // The handle goes out highest byte first: 0x1234 becomes 00 00 12 34.
  EXPECT_EQ(sent[0].buffer, (std::vector<uint8_t>{0x00, 0x00, 0x12, 0x34}));
  KindRecord result(kSessionEndTaskKind);
  EXPECT_EQ(table_->TakeResults(&t, &result), 1u);
}

TEST_F(SessionEndTaskTest, AnswersTable) {
  const struct {
    uint32_t answer, code, detail, inPlay, states;
  } cases[] = {
      {0x80155206, 0, 0, 0, 0},                     // benign: members reset
      {0x80070057, 0, 0, 0, 0},                     // a Win32-facility result
      {0x80155203, 0x00080001, 0x80155203, 0, 15},  // a failure after completion
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The previous pass took the session out of play; left so, the next task would be refused
    // before sending.
    registry_->inPlay = 1;
    for (uint32_t i = 0; i < 3; ++i) registry_->SetMemberState(i, 5);
    zorn::xapi::SetSessionServiceScripted(true);
    zorn::xapi::QueueMessageCompletion({1, c.answer});
    TaskHandle t = Start();
    RunToEnd(t);
    EXPECT_EQ(Task()->GetResultCode(), c.code);
    EXPECT_EQ(Task()->GetResultDetail(), c.detail);
    EXPECT_EQ(registry_->inPlay, c.inPlay);
    EXPECT_EQ(MemberStates(), c.states);
    // Clears the finished task out, so that Task() finds the next pass's task at the head.
    table_->TakeResults(&t, nullptr);
  }
}

TEST_F(SessionEndTaskTest, WithoutASessionServiceTheSendIsRefused) {
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), LiveResultMap(kXmsgNoSessionService));
  EXPECT_EQ(Task()->GetResultDetail(), kXmsgNoSessionService);
  // A refused send leaves the session in play, unlike a failure reported after completion, which
  // clears inPlay.
  EXPECT_EQ(registry_->inPlay, 1u);
  EXPECT_EQ(MemberStates(), 15u);
  uint32_t out = 0;
  // Taking the results of a failed task answers 0. The cause is then read from the ticket's own
  // words: the mapped code and the raw service code.
  EXPECT_EQ(table_->TakeResults(&t, &out), 0u);
  EXPECT_EQ(t.words[kTicketValue], 0x00020004u);
  EXPECT_EQ(t.words[kTicketExtra], kXmsgNoSessionService);
}

TEST_F(SessionEndTaskTest, AStuckRequestTimesOutAndIsCancelledOnTheWorker) {
  zorn::xapi::SetSessionServiceScripted(true);
  zorn::xapi::QueueMessageCompletion({100000, 0});
  TaskHandle t = Start(2.0f);
  // Enough updates to get the request sent, so that the time-out meets it pending and there is
  // something to withdraw.
  for (int i = 0; i < 5; ++i) table_->UpdateAll();
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 1u);
  // The limit of 2.0 seconds is 2000 milliseconds; this goes one past it.
  fixture_.Advance(2001);
  online_test::RunPastTimeOut(table_, t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  // The time-out is this task's result, whereas the session delete task reports 0 in the same
  // situation.
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultTimedOut);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);  // withdrawn
  // The cancel worker is no longer marked as started once the task is complete.
  EXPECT_EQ(static_cast<SessionEndTask*>(Task())->cancelWorker.started, 0u);
  EXPECT_EQ(registry_->inPlay, 1u);  // not ended in time
  EXPECT_EQ(table_->TakeResults(&t, nullptr), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
}

TEST_F(SessionEndTaskTest, ACancelBeforeTheStartSendsNothing) {
  // With a service ready to accept messages, the missing send can only come from the cancel.
  zorn::xapi::SetSessionServiceScripted(true);
  TaskHandle t = Start();
  table_->UpdateAll();  // validated
  TaskSignalMessage cancel(0);
  EXPECT_EQ(table_->RouteTaskMessage(t, &cancel), 0u);  // the base's Cancel answers 0
  // The routed signal alone does not stop the task, so the flag is set directly; the task acts on
  // it in a later update, before it sends.
  Task()->cancelled = 1;                                // a class that honours it at once
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultCancelled);
  EXPECT_EQ(EndRequestsSent(), 0u);
}

TEST_F(SessionEndTaskTest, RefusedWithoutSessionOrPlay) {
  // Two conditions share one result code: first there is no session handle, then there is a handle
  // but the session is not in play.
  registry_->sessionHandle = kNoSessionHandle;
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultNoSession);
  table_->TakeResults(&t, nullptr);
  registry_->sessionHandle = 7;
  registry_->inPlay = 0;
  t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultNoSession);
  EXPECT_EQ(EndRequestsSent(), 0u);
  table_->TakeResults(&t, nullptr);
  KindRecord foreign(34);
  // A record of another kind is refused by Validate.
  SessionEndTask* task = OnlineNew<SessionEndTask>(2, foreign.Clone());
  task->Update();
  EXPECT_EQ(task->GetResultCode(), kTaskResultBadParams);
  OnlineDelete(static_cast<OnlineTaskCore*>(task), 1);
}

TEST_F(SessionEndTaskTest, ASynchronousRunWithoutTheFacadeEnds) {
  // A table of its own, no facade: the run ends instead of waiting forever.
  DestroySessionServices();
  // registry_ and table_ point to destroyed objects from here on, so the test works only with the
  // registry and table it creates itself.
  CreateMemberRegistry()->sessionHandle = 3;
  GetMemberRegistry()->inPlay = 1;
  TaskTable* table = CreateTaskTable();
  KindRecord record(kSessionEndTaskKind);
  uint32_t code = 0;
  // The synchronous run has to drive the task by itself, as nothing else updates this table. It
  // answers 0 and reports the cause through code.
  EXPECT_EQ(table->RunTaskSync(kSessionEndTaskKind, &record, 5.0f, nullptr, &code, nullptr), 0u);
  EXPECT_EQ(code, kTaskResultBadParams);
  EXPECT_EQ(EndRequestsSent(), 0u);
  // Taken down in the reverse order of creation, before the fixture's destructor runs its own
  // clean-up.
  DestroyTaskTable();
  DestroyMemberRegistry();
}

TEST_F(SessionEndTaskTest, TheWaitShortensWhileTheHubCheckIsOff) {
  zorn::xapi::SetSessionServiceScripted(true);
  zorn::xapi::QueueMessageCompletion({100000, 0});
  // A failed check cuts the wait just as a suppressed one does: the 60 seconds become the base
  // time-out.
  GetNotificationHub()->checkFailed = 1;
  TaskHandle t = Start(60.0f);
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(Task()->GetTimeout(), kBaseTimeoutSeconds);
  table_->ReleaseTask(t);
  // A shorter time-out is kept.
  zorn::xapi::QueueMessageCompletion({100000, 0});
  // The limit is only ever lowered: 3 seconds is already below the base time-out and stays.
  TaskHandle u = Start(3.0f);
  // The second task is read from the tail, where new entries go, so it does not matter whether the
  // released one has left the head yet.
  OnlineTaskCore* second = table_->entries.tail->value.task;
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(second->GetTimeout(), 3.0f);
  (void)u;
}

}  // namespace
