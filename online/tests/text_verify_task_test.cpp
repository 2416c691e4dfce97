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
#include "online/services/task_table.h"
#include "online/session_services.h"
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
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  ~TextVerifyTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetStringVerifyForTests();
    zorn::xapi::ResetMiscForTests();
  }
  TaskHandle Start(const std::vector<std::string>& texts, float timeout = 30.0f) {
    TextVerifyParams params;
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
  TaskTable* table_ = nullptr;
};

TEST_F(TextVerifyTaskTest, EachTextGetsItsAcceptedFlagInOrder) {
  zorn::xapi::SetDeniedTexts({"bad"});
  TaskHandle t = Start({"hello", "a BAD word", "caf\xC3\xA9"});
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  TextVerifyResult out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(std::vector<uint32_t>(out.words.data, out.words.data + out.words.count),
            (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_EQ(zorn::xapi::VerifiedTexts(), (std::vector<std::string>{"hello", "a BAD word", "caf\xC3\xA9"}));
}

TEST_F(TextVerifyTaskTest, NoTextsGiveNoFlagsAndANonUtf8TextIsRefused) {
  TaskHandle none = Start({});
  RunToEnd(none);
  TextVerifyResult out;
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
  TextVerifyResult out;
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

// What the console is sent: UTF-16 units, a pair for a code point past the
// basic plane; any malformed UTF-8 refuses the whole text.
TEST(TextVerifyUtf16Test, EachTextBecomesItsUnitsOrIsRefused) {
  struct Case {
    const char* text;
    bool accepted;
    std::vector<uint16_t> units;
  };
  const Case cases[] = {
      {"", true, {}},
      {"A\xC3\xA9", true, {0x41, 0xE9}},
      {"\xE2\x82\xAC", true, {0x20AC}},
      {"\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
      {"\xC0\xAF", false, {}},          // an overlong slash
      {"\xED\xA0\x80", false, {}},      // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", false, {}},  // past U+10FFFF
      {"ab\xE2\x82", false, {}},        // cut at the end
      {"\x80", false, {}},              // a stray continuation
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> units;
    EXPECT_EQ(TextVerifyUtf16(c.text, &units), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(units, c.units) << c.text;
    }
  }
}

}  // namespace
