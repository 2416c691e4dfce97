// The session delete task: no session succeeds at once, tolerated answers
// and time-outs still give the handle up, other errors are retried three
// times and keep the handle.
#include "online/tasks/session_delete_task.h"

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

// Each test drives one delete task through a freshly built task table. The registry's handle is
// the state to watch: it starts as 0x2A, and kNoSessionHandle afterwards means that the task gave
// the session up.
class SessionDeleteTaskTest : public ::testing::Test {
 protected:
  SessionDeleteTaskTest() {
    // The message record is reached through free functions and not through the fixture, so it is
    // reset on both sides of a test. DeletesSent counts the whole record and would pick up sends
    // left over from an earlier test.
    zorn::xapi::ResetMiscForTests();
    CreateSessionServices();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    registry_->sessionHandle = 0x2A;
  }
  ~SessionDeleteTaskTest() override {
    // The destructor body runs before fixture_ is destroyed, so the services go while their heap
    // still stands.
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  TaskHandle Start(float timeout = 30.0f) {
    KindRecord record(kSessionDeleteTaskKind);
    return table_->StartTask(kSessionDeleteTaskKind, &record, timeout);
  }
  // Reads the head entry, so it means the task just started only while no older one is in the
  // table. The head is not checked for null: call it after Start.
  OnlineTaskCore* Task() { return table_->entries.head->value.task; }
  void RunToEnd(const TaskHandle& t, int limit = 100) {
    online_test::RunTaskToEnd(table_, t, {.frames = limit, .messages = true});
  }
  // Counts attempts, not successes: a send refused for want of a service is in the record too.
  size_t DeletesSent() const {
    size_t n = 0;
    for (const auto& m : zorn::xapi::RecordedMessages()) n += m.message == kXmsgSessionDelete ? 1 : 0;
    return n;
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
};

TEST_F(SessionDeleteTaskTest, WithoutASessionNothingIsSent) {
  registry_->sessionHandle = kNoSessionHandle;
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(DeletesSent(), 0u);
  KindRecord result(kSessionDeleteTaskKind);
  EXPECT_EQ(table_->TakeResults(&t, &result), 1u);
}

TEST_F(SessionDeleteTaskTest, ToleratedAnswersGiveTheHandleUp) {
  for (uint32_t answer : {0u, 0x80155100u, 0x80155206u, 0x80070057u}) {
    SCOPED_TRACE(answer);
    // The previous pass cleared the handle. Without this line the next task would find no session
    // and succeed without sending, whatever answer was queued.
    registry_->sessionHandle = 0x2A;
    zorn::xapi::SetSessionServiceScripted(true);
    zorn::xapi::QueueMessageCompletion({2, answer});
    TaskHandle t = Start();
    RunToEnd(t);
    EXPECT_EQ(Task()->GetResultCode(), 0u);
    EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
    table_->TakeResults(&t, nullptr);
  }
  const auto sent = zorn::xapi::RecordedMessages();
  ASSERT_FALSE(sent.empty());
  // The handle travels as four bytes, highest first: 0x2A becomes 00 00 00 2A.
  EXPECT_EQ(sent[0].buffer, (std::vector<uint8_t>{0, 0, 0, 0x2A}));
}

TEST_F(SessionDeleteTaskTest, OtherErrorsAreTriedFourTimesAndKeepTheHandle) {
  // No session service: every send is refused.
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), LiveResultMap(kXmsgNoSessionService));
  EXPECT_EQ(Task()->GetResultDetail(), kXmsgNoSessionService);
  // One first attempt and three retries make 4 sends.
  EXPECT_EQ(DeletesSent(), 4u);
  EXPECT_EQ(registry_->sessionHandle, 0x2A);
}

TEST_F(SessionDeleteTaskTest, AFailureOnCompletionIsRetriedLikeARefusal) {
  zorn::xapi::SetSessionServiceScripted(true);
  // Three failures use up the three retries, so the answer to the last permitted attempt decides
  // the outcome.
  for (int i = 0; i < 3; ++i) zorn::xapi::QueueMessageCompletion({1, 0x80155203});
  zorn::xapi::QueueMessageCompletion({1, 0});  // the fourth attempt succeeds
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(DeletesSent(), 4u);
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
}

TEST_F(SessionDeleteTaskTest, AStuckDeleteIsCancelledAndTheHandleStillGoes) {
  zorn::xapi::SetSessionServiceScripted(true);
  zorn::xapi::QueueMessageCompletion({100000, 0});
  GetNotificationHub()->checkSuppressed = 1;
  TaskHandle t = Start(60.0f);
  // The updates let the task reach its wait before the clock moves.
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  // Started with 60 seconds, but the suppressed hub check has cut the limit to the base time-out.
  EXPECT_EQ(Task()->GetTimeout(), kBaseTimeoutSeconds);
  // The clock counts milliseconds; this is one past the shortened limit.
  fixture_.Advance(uint32_t(kBaseTimeoutSeconds * 1000) + 1);
  online_test::RunPastTimeOut(table_, t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_EQ(Task()->GetResultCode(), 0u);  // a time-out sets no result
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
}

TEST_F(SessionDeleteTaskTest, AForeignRecordIsRefused) {
  KindRecord foreign(35);
  // Built by hand and not by the table, so the test must delete the task itself.
  SessionDeleteTask* task = OnlineNew<SessionDeleteTask>(2, foreign.Clone());
  EXPECT_EQ(task->retries.count, kSessionDeleteRetries);
  task->Update();
  EXPECT_EQ(task->GetResultCode(), kTaskResultBadParams);
  // A single update completes the task: a bad record is refused without using up the retries.
  EXPECT_EQ(task->IsComplete(), 1u);
  OnlineDelete(static_cast<OnlineTaskCore*>(task), 1);
}

}  // namespace
