// The session start task over the session service: the plain run sends only
// the start; a ranked session first asks the pre-start size and sends the
// pre-start with a buffer of that size; the member waits count flagged and
// marked members; a busy member holds the start; a start stuck past its
// time-out is withdrawn and leaves the session as it was; a cancel while the
// game is asked before the final wait ends the session again and resets the
// members; a benign end answer still resets them; the end's wait shortens
// while the hub's check is off; refusals and failures of the requests.
#include "online/tasks/session_start_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/session_start_record.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tasks/session_end_task.h"
#include "online/tasks/session_requests.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xmisc.h"

namespace {

// Answers the consent questions; refuses the kinds listed.
class ConsentHandler : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t, uint32_t kind, const uint8_t*, uint32_t length, uint32_t flagA, uint32_t flagB,
                   uint32_t last) override {
    ++asks[kind];
    EXPECT_EQ(length, 0u);
    EXPECT_EQ((std::vector<uint32_t>{flagA, flagB, last}), (std::vector<uint32_t>{1, 1, 0}));
    return refused.count(kind) != 0 ? 0u : 1u;
  }
  uint32_t SendToPeer(uint32_t, const Id64*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t,
                      uint32_t) override {
    return 0;
  }
  std::map<uint32_t, int> asks;
  std::set<uint32_t> refused;
};

class SessionStartTaskTest : public ::testing::Test {
 protected:
  SessionStartTaskTest() {
    zorn::xapi::ResetMiscForTests();
    CreateSessionServices();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    registry_->sessionHandle = 0x1234;
    task_test::SwapGameHandler(&handler_);
    zorn::xapi::SetSessionServiceScripted(true);
  }
  ~SessionStartTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  TaskHandle Start(float timeout = 30.0f) {
    return table_->StartTask(kSessionStartTaskKind, &record_, timeout);
  }
  SessionStartTask* Task() { return static_cast<SessionStartTask*>(table_->entries.head->value.task); }
  // Updates (and one service poll each) until the task is complete.
  void RunToEnd(const TaskHandle& t, int limit = 80) {
    online_test::RunTaskToEnd(table_, t, {.frames = limit, .messages = true});
  }
  std::vector<uint32_t> Sent() const {
    std::vector<uint32_t> out;
    for (const auto& m : zorn::xapi::RecordedMessages()) out.push_back(m.message);
    return out;
  }
  uint32_t MemberStates() const {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < registry_->MemberCount(); ++i) sum += registry_->GetMemberState(i);
    return sum;
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
  ConsentHandler handler_;
  SessionStartMessage record_;
};

TEST_F(SessionStartTaskTest, APlainRunSendsOnlyTheStartAndLeavesTheSessionInPlay) {
  TaskHandle t = Start();
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(registry_->inPlay, 1u);
  EXPECT_EQ(Sent(), (std::vector<uint32_t>{kXmsgSessionStart}));
  EXPECT_EQ(zorn::xapi::RecordedMessages()[0].buffer, (std::vector<uint8_t>{0, 0, 0x12, 0x34, 0, 0, 0, 0}));
  EXPECT_EQ(handler_.asks, (std::map<uint32_t, int>{{8, 1}, {9, 1}}));
  task_test::KindRecord out(kSessionStartTaskKind);
  EXPECT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
}

TEST_F(SessionStartTaskTest, ARankedSessionSendsThePreStartWithABufferOfTheAskedSize) {
  registry_->ranked = 1;
  record_.preStartValue = 0x0102030405060708ull;
  record_.waitForMembers = 1;
  record_.memberFlags = 3;
  record_.expectedMembers = 2;
  // One member flagged as ready, one of kind 0 marked through the values.
  registry_->AddMember(1, Id64(0x11), 3);
  registry_->AddMember(0, Id64(0x22), 0);
  registry_->AddValue(1);
  zorn::xapi::SetScriptedPreStartSize(48);
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(Sent(), (std::vector<uint32_t>{kXmsgSessionPreStart, kXmsgSessionPreStart, kXmsgSessionStart}));
  const auto messages = zorn::xapi::RecordedMessages();
  // The size query: no buffer, size 0, answered 122; then the buffer's handle.
  EXPECT_EQ(messages[0].status, ERROR_INSUFFICIENT_BUFFER);
  ASSERT_EQ(messages[1].buffer.size(), 24u);
  EXPECT_EQ(LoadBE64(messages[1].buffer.data() + 8), record_.preStartValue);
  EXPECT_EQ(LoadBE32(messages[0].buffer.data() + 16), 0u);
  EXPECT_EQ(LoadBE32(messages[1].buffer.data() + 16), 48u);
  EXPECT_NE(LoadBE32(messages[1].buffer.data() + 20), 0u);
  EXPECT_EQ(Task()->resultBufferSize, 48u);
  EXPECT_EQ(registry_->ValueCount(), 0u);
  EXPECT_EQ(registry_->GetMemberState(1), 1u);  // marked
  EXPECT_EQ(registry_->inPlay, 1u);
}

TEST_F(SessionStartTaskTest, TheMemberWaitCompletesOnlyWithTheExpectedCount) {
  record_.waitForMembers = 1;
  record_.memberFlags = 3;
  record_.expectedMembers = 2;
  registry_->AddMember(1, Id64(0x11), 3);
  registry_->AddMember(0, Id64(0x22), 0);  // neither flagged nor marked
  TaskHandle t = Start(2.0f);
  for (int i = 0; i < 20; ++i) table_->UpdateAll();
  EXPECT_TRUE(Sent().empty());
  registry_->AddValue(1);  // now marked
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(Sent(), (std::vector<uint32_t>{kXmsgSessionStart}));
}

TEST_F(SessionStartTaskTest, ABusyMemberHoldsTheStart) {
  // The final wait counts the member: its flags byte is memberFlags (0).
  record_.expectedMembers = 1;
  registry_->AddMember(1, Id64(0x11), 0);
  registry_->SetMemberState(0, 4);
  TaskHandle t = Start();
  for (int i = 0; i < 20; ++i) table_->UpdateAll();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(table_->IsTaskBusy(t), 1u);
  registry_->SetMemberState(0, 0);
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_EQ(Task()->GetResultCode(), 0u);
  EXPECT_EQ(Sent(), (std::vector<uint32_t>{kXmsgSessionStart}));
}

TEST_F(SessionStartTaskTest, AStartStuckPastTheTimeOutLeavesTheSessionAsItWas) {
  zorn::xapi::QueueMessageCompletion({100000, 0});
  TaskHandle t = Start(2.0f);
  for (int i = 0; i < 8; ++i) table_->UpdateAll();
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 1u);
  fixture_.Advance(2001);
  online_test::RunPastTimeOut(table_, t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultTimedOut);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
  EXPECT_EQ(registry_->inPlay, 0u);
  EXPECT_EQ(Sent(), (std::vector<uint32_t>{kXmsgSessionStart}));  // no end
}

TEST_F(SessionStartTaskTest, ACancelBeforeTheFinalWaitEndsTheSessionAndResetsTheMembers) {
  handler_.refused = {9};
  registry_->AddMember(1, Id64(0x11), 7);
  registry_->AddMember(1, Id64(0x22), 7);
  TaskHandle t = Start();
  for (int i = 0; i < 30; ++i) {
    table_->UpdateAll();
    zorn::xapi::PollMessageRequests();
  }
  EXPECT_EQ(registry_->inPlay, 1u);
  EXPECT_GT(handler_.asks[9], 1);  // asked again on every update
  registry_->SetMemberState(0, 2);
  Task()->cancelled = 1;
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultCancelled);
  EXPECT_EQ(Sent(), (std::vector<uint32_t>{kXmsgSessionStart, kXmsgSessionEnd}));
  EXPECT_EQ(registry_->inPlay, 0u);
  EXPECT_EQ(MemberStates(), 0u);
  EXPECT_EQ(handler_.asks[8], 1);  // not asked again after the end
}

TEST_F(SessionStartTaskTest, EndAnswersTable) {
  const struct {
    uint32_t answer, code, detail;
  } cases[] = {
      {0x80155206, kTaskResultTimedOut, 0},  // benign: the members are reset
      {0x80070005, kTaskResultTimedOut, 0},  // a Win32-facility result
      {0x80155203, LiveResultMap(0x80155203), 0x80155203},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    handler_.refused = {9};
    registry_->inPlay = 0;
    registry_->RemoveMember(Id64(0x11));
    registry_->AddMember(1, Id64(0x11), 7);
    zorn::xapi::QueueMessageCompletion({1, 0});
    zorn::xapi::QueueMessageCompletion({1, c.answer});
    TaskHandle t = Start(2.0f);
    for (int i = 0; i < 12; ++i) {
      table_->UpdateAll();
      zorn::xapi::PollMessageRequests();
    }
    registry_->SetMemberState(0, 3);
    fixture_.Advance(2001);  // the consent wait runs out
    RunToEnd(t);
    EXPECT_EQ(Task()->GetResultCode(), c.code);
    EXPECT_EQ(Task()->GetResultDetail(), c.detail);
    EXPECT_EQ(MemberStates(), c.code == kTaskResultTimedOut ? 0u : 3u);
    table_->TakeResults(&t, nullptr);
  }
}

TEST_F(SessionStartTaskTest, TheEndsWaitShortensWhileTheHubCheckIsOff) {
  handler_.refused = {9};
  zorn::xapi::QueueMessageCompletion({1, 0});
  zorn::xapi::QueueMessageCompletion({100000, 0});
  GetNotificationHub()->checkSuppressed = 1;
  TaskHandle t = Start(60.0f);
  for (int i = 0; i < 12; ++i) {
    table_->UpdateAll();
    zorn::xapi::PollMessageRequests();
  }
  EXPECT_EQ(Task()->GetTimeout(), 60.0f);
  Task()->cancelled = 1;
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(Sent().back(), kXmsgSessionEnd);
  EXPECT_EQ(Task()->GetTimeout(), kBaseTimeoutSeconds);
  table_->ReleaseTask(t);
}

TEST_F(SessionStartTaskTest, RefusalsAndFailuresTable) {
  TaskHandle t = Start();
  RunToEnd(t);
  table_->TakeResults(&t, nullptr);
  // Already in play: the second start is refused before it sends.
  t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultNoSession);
  EXPECT_EQ(Sent().size(), 1u);
  table_->TakeResults(&t, nullptr);
  registry_->inPlay = 0;
  // No session.
  registry_->sessionHandle = kNoSessionHandle;
  t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultNoSession);
  table_->TakeResults(&t, nullptr);
  registry_->sessionHandle = 9;
  // A ranked session whose size query asks for nothing: its answer ends it.
  registry_->ranked = 1;
  zorn::xapi::SetScriptedPreStartSize(0);
  t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), LiveResultMap(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Task()->GetResultDetail(), ERROR_INVALID_PARAMETER);
  table_->TakeResults(&t, nullptr);
  // Without the session service.
  zorn::xapi::SetSessionServiceScripted(false);
  t = Start();
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), LiveResultMap(kXmsgNoSessionService));
  EXPECT_EQ(registry_->inPlay, 0u);
  table_->TakeResults(&t, nullptr);
  // A record of another kind.
  task_test::KindRecord foreign(kSessionStartTaskKind);
  t = table_->StartTask(kSessionStartTaskKind, &foreign, 5.0f);
  RunToEnd(t);
  EXPECT_EQ(Task()->GetResultCode(), kTaskResultBadParams);
}

}  // namespace
