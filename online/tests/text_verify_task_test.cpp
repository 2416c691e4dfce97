// The text verification task through the task table and the console's text
// verification: one accepted flag per text in order, no texts, a text that
// is not UTF-8, a request that outlives its time-out (cancelled on the
// task's worker), and a result object of another kind.
#include "online/tasks/text_verify_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/online_data.h"
#include "online/requests/title_task_records.h"
#include "online/service_manager_d0c.h"
#include "online/services/service_manager_d24.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/text_vector.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xstring_verify.h"

namespace {

class TextVerifyTaskTest : public ::testing::Test {
 protected:
  TextVerifyTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetStringVerifyForTests();
    CreateServiceManagerD0C();
    table_ = GetServiceManagerD24();
  }
  ~TextVerifyTaskTest() override {
    DestroyServiceManagerD0C();
    zorn::xapi::ResetStringVerifyForTests();
    zorn::xapi::ResetMiscForTests();
  }
  TaskHandle Start(const std::vector<std::string>& texts, float timeout = 30.0f) {
    TaskParams47 params;
    OnlineStringAssign(&params.text, "en-GB");
    for (const std::string& t : texts) {
      OnlineString line(2);
      OnlineStringAssign(&line, t.c_str());
      EXPECT_EQ(TextVectorPushBack(&params.texts, &line), 1u);
    }
    return table_->StartTask(kTextVerifyTaskKind, &params, timeout);
  }
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    online_test::RunClockedToEnd(
        table_, t, {.frames = 200, .messages = true, .clock = &fixture_, .advanceMs = advanceMs});
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  ServiceManagerD24* table_ = nullptr;
};

TEST_F(TextVerifyTaskTest, EachTextGetsItsAcceptedFlagInOrder) {
  zorn::xapi::SetDeniedTexts({"bad"});
  TaskHandle t = Start({"hello", "a BAD word", "caf\xC3\xA9"});
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  TaskResult47 out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(std::vector<uint32_t>(out.words.data, out.words.data + out.words.count),
            (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_EQ(zorn::xapi::VerifiedTexts(), (std::vector<std::string>{"hello", "a BAD word", "caf\xC3\xA9"}));
}

TEST_F(TextVerifyTaskTest, NoTextsGiveNoFlagsAndANonUtf8TextIsRefused) {
  TaskHandle none = Start({});
  RunToEnd(none);
  TaskResult47 out;
  ASSERT_EQ(table_->TakeResults(&none, &out), 1u);
  EXPECT_EQ(out.words.count, 0u);
  EXPECT_TRUE(zorn::xapi::VerifiedTexts().empty());
  TaskHandle bad = Start({"fine", "\xC3\x28"});
  RunToEnd(bad);
  EXPECT_EQ(table_->TakeResults(&bad, &out), 0u);
  EXPECT_EQ(bad.words[kTicketValue], kTaskResultBadParams);
  EXPECT_TRUE(zorn::xapi::VerifiedTexts().empty());
}

TEST_F(TextVerifyTaskTest, ARequestPastItsTimeOutIsCancelledAndReported) {
  zorn::xapi::QueueMessageCompletion({100000, 0});
  TaskHandle t = Start({"slow"}, 1.0f);
  RunToEnd(t, 100);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  TaskResult47 out;
  EXPECT_EQ(table_->TakeResults(&t, &out), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
}

TEST_F(TextVerifyTaskTest, AResultObjectOfAnotherKindIsRefused) {
  TaskHandle t = Start({"hello"});
  RunToEnd(t);
  EmptyTaskReply other(46);
  EXPECT_EQ(table_->TakeResults(&t, &other), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
}

}  // namespace
