// The user query and request task through the task table and the platform:
// a text query's block reaches the request with the two values, a value
// query needs no text; the text limit, the selectors, the sign-in check, the
// storage file record of the same kind refused, progress before and after,
// and a cancel during the wait ended on the worker.
#include "online/tasks/user_query_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"

namespace {

constexpr uint64_t kQueryUser = 0x0009000000000040ull;

std::vector<uint8_t> LastUserRequest() {
  for (const auto& m : zorn::xapi::RecordedMessages()) {
    if (m.message == kXmsgUserRequest) return m.buffer;
  }
  return {};
}

class UserQueryTaskTest : public ::testing::Test {
 protected:
  UserQueryTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInToLive);
    zorn::xapi::SetUserXuid(0, kQueryUser);
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  ~UserQueryTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  static void Params(UserQueryMessage* p, uint32_t selector, const char* text) {
    p->word = selector;
    p->flag = 0;
    p->extraA = 0xB0B0;  // the second value
    p->extraB = 0xA0A0;  // the first value
    p->descriptor = 0x1234;
    if (text != nullptr) OnlineStringAssign(&p->text, text);
  }
  TaskHandle Start(uint32_t selector, const char* text) {
    UserQueryMessage params;
    Params(&params, selector, text);
    return table_->StartTask(kUserQueryTaskKind, &params, 30.0f);
  }
  // A cancel worker gets a millisecond a frame.
  void RunToEnd(const TaskHandle& t) {
    online_test::RunTaskToEnd(table_, t, {.messages = true, .pause = std::chrono::milliseconds(1)});
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
};

TEST_F(UserQueryTaskTest, TheQueryBlockReachesTheRequestWithTheTwoValues) {
  TaskHandle t = Start(2, "ab");
  RunToEnd(t);
  PlainTaskMessage reply(kUserQueryTaskKind);
  table_->TakeResults(&t, &reply);  // no result data: the outcome is the code
  EXPECT_EQ(t.words[kTicketValue], 0u);
  const std::vector<uint8_t> sent = LastUserRequest();
  ASSERT_EQ(sent.size(), 12u + kUserQueryBlockBytes);
  EXPECT_EQ(LoadBE32(sent.data() + 4), 0xA0A0u);
  EXPECT_EQ(LoadBE32(sent.data() + 8), 0xB0B0u);
  EXPECT_EQ(LoadBE32(sent.data() + 12), 3u);  // platform mode 3
  EXPECT_EQ(LoadBE64(sent.data() + 16), kQueryUser);
  EXPECT_EQ(LoadBE32(sent.data() + 24), 2u);
  EXPECT_EQ(LoadBE16(sent.data() + 28), uint16_t('a'));
  zorn::xapi::ResetMiscForTests();
  TaskHandle byValue = Start(1, nullptr);
  RunToEnd(byValue);
  EXPECT_EQ(byValue.words[kTicketValue], 0u);
  EXPECT_EQ(LoadBE32(LastUserRequest().data() + 24), 0x1234u);
}

TEST_F(UserQueryTaskTest, RefusalsBeforeTheQuery) {
  const std::string fits(254, 't');
  const std::string tooLong(255, 't');
  struct Case {
    uint32_t selector;
    const char* text;
    uint32_t code;
  };
  for (const Case c :
       {Case{0, fits.c_str(), 0}, Case{0, tooLong.c_str(), kTaskResultBadParams},
        Case{0, nullptr, kTaskResultBadParams}, Case{3, "x", kTaskResultBadParams}, Case{1, nullptr, 0}}) {
    TaskHandle t = Start(c.selector, c.text);
    RunToEnd(t);
    PlainTaskMessage reply(kUserQueryTaskKind);
    table_->TakeResults(&t, &reply);
    EXPECT_EQ(t.words[kTicketValue], c.code) << c.selector;
  }
  zorn::xapi::SetSigninStateSilently(0, eXUserSigninState_SignedInLocally);
  TaskHandle offline = Start(1, nullptr);
  RunToEnd(offline);
  PlainTaskMessage reply(kUserQueryTaskKind);
  EXPECT_EQ(table_->TakeResults(&offline, &reply), 0u);
  EXPECT_EQ(offline.words[kTicketValue], 0x80003u);
  // The storage file record carries the same kind word but not these fields.
  UserQueryTextMessage storage;
  storage.word = 1;
  TaskHandle wrong = table_->StartTask(kUserQueryTaskKind, &storage, 30.0f);
  RunToEnd(wrong);
  EXPECT_EQ(table_->TakeResults(&wrong, &reply), 0u);
  EXPECT_EQ(wrong.words[kTicketValue], kTaskResultBadParams);
}

TEST_F(UserQueryTaskTest, ProgressAndACancelDuringTheWait) {
  zorn::xapi::QueueMessageCompletion({100000, 0});
  UserQueryMessage params;
  Params(&params, 1, nullptr);
  UserQueryRequestTask task(params.Clone());
  TaskProgressQuery before;
  EXPECT_EQ(task.HandleMessage(&before), 1u);
  EXPECT_EQ(before.result, 0u);
  for (int i = 0; i < 7; ++i) task.Update();
  ASSERT_EQ(task.GetStep(), 4u);
  TaskProgressQuery pending;
  pending.result = 77;
  EXPECT_EQ(task.HandleMessage(&pending), 1u);
  EXPECT_EQ(pending.result, 0u);
  task.cancelled = 1;
  for (int i = 0; i < 200 && !task.IsComplete(); ++i) {
    task.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(task.GetResultCode(), kTaskResultCancelled);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
  TaskProgressQuery after;
  EXPECT_EQ(task.HandleMessage(&after), 0u);  // a failed request reports nothing

  UserQueryMessage quick;
  Params(&quick, 1, nullptr);
  UserQueryRequestTask done(quick.Clone());
  for (int i = 0; i < 20 && !done.IsComplete(); ++i) {
    done.Update();
    zorn::xapi::PollMessageRequests();
  }
  ASSERT_EQ(done.GetResultCode(), 0u);
  TaskProgressQuery finished;
  EXPECT_EQ(done.HandleMessage(&finished), 1u);
  EXPECT_EQ(finished.result, 100u);
}

}  // namespace
