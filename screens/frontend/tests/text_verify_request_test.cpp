/*
 * Drives a text verification request against the xapi test service, frame by frame, and checks its
 * answers, its time limit, its text conversion and its destruction. Tests queue a completion as a
 * frame count and a status, start the request, then let Frame pass time for the service before the
 * request updates. That order decides in which frame an answer counts. The service's state is
 * global, so it is reset both before and after each test.
 */
#include "screens/frontend/text_verify_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xstring_verify.h"
#include "screens/frontend/frontend_data.h"

namespace {

namespace tvd = frontend_data;
namespace xapi = zorn::xapi;

class TextVerifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(2 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    static const uint32_t sizes[] = {512, 512, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + arena_.size(), sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 2);
    // The thread's current heap is 0 while the request is built for heap 1, so a start has to
    // switch heaps for its result block and switch back.
    SetThreadHeap(0);
    xapi::ResetMiscForTests();
    xapi::ResetStringVerifyForTests();
    request_ = new TextVerifyRequest(tvd::kTextVerifyGroup, 1);
  }
  void TearDown() override {
    delete request_;
    xapi::ResetMiscForTests();
    xapi::ResetStringVerifyForTests();
  }
  // One frame: the service's time passes, then the request's update.
  void Frame() {
    xapi::PollMessageRequests();
    UpdateTextVerifyRequest(request_);
  }
  // Answers the number of the frame that finished the request, counted from 1, or -1 when the
  // limit passes first.
  int RunUntilFinished(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (IsTextVerifyFinished(request_) != 0) return i;
    }
    return -1;
  }
  std::vector<uint8_t> arena_;
  TextVerifyRequest* request_ = nullptr;
};

TEST_F(TextVerifyTest, PassAndRejectFromTheServicesList) {
  xapi::SetDeniedTexts({"badword"});
  struct Case {
    const char* text;
    int32_t passed;
  };
  // The denied word is stored in lower case and sits inside a longer upper-case text, so the
  // second case needs a match on part of the text that ignores case.
  const Case cases[] = {{"Ringmaster", 1}, {"xxBADWORDxx", 0}, {"Zoë", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(StartTextVerify(request_, c.text), 1u);
    EXPECT_EQ(StartTextVerify(request_, "again"), 0u);  // one at a time
    EXPECT_EQ(EndTextVerify(request_), 0u);             // not finished: keeps running
    EXPECT_GT(RunUntilFinished(10), 0);
    EXPECT_EQ(TextVerifyPassed(request_), c.passed);
    EXPECT_EQ(request_->timedOut, 0);
    EXPECT_EQ(EndTextVerify(request_), 1u);
    EXPECT_EQ(request_->state, TextVerifyRequest::kIdle);
  }
  // Three texts, not six: the refused "again" starts never reached the service.
  const auto texts = xapi::VerifiedTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], "Zoë");  // the service saw the text the player typed
}

TEST_F(TextVerifyTest, AnAnswerInFrame600IsTakenFrame601IsCancelled) {
  xapi::QueueMessageCompletion({tvd::kTextVerifyWaitFrames, ERROR_SUCCESS});
  ASSERT_EQ(StartTextVerify(request_, "Late"), 1u);
  EXPECT_EQ(RunUntilFinished(700), tvd::kTextVerifyWaitFrames);
  EXPECT_EQ(TextVerifyPassed(request_), 1);
  EXPECT_EQ(request_->timedOut, 0);
  EndTextVerify(request_);

  // The answer arrives in frame 601, but that update is past the limit and no longer polls, so the
  // success is dropped and the result stays 0.
  xapi::QueueMessageCompletion({tvd::kTextVerifyWaitFrames + 1, ERROR_SUCCESS});
  ASSERT_EQ(StartTextVerify(request_, "Later"), 1u);
  EXPECT_EQ(RunUntilFinished(700), tvd::kTextVerifyWaitFrames + 2);  // 601 asks to cancel, 602 cancels
  EXPECT_EQ(TextVerifyPassed(request_), 0);
  EXPECT_EQ(request_->timedOut, 1);
  EXPECT_EQ(xapi::PendingMessageRequestCount(), 0u);
}

TEST_F(TextVerifyTest, AFailedRequestIsNotPassed) {
  xapi::QueueMessageCompletion({3, ERROR_FUNCTION_FAILED});
  ASSERT_EQ(StartTextVerify(request_, "Name"), 1u);
  EXPECT_EQ(RunUntilFinished(10), 3);
  EXPECT_EQ(TextVerifyPassed(request_), 0);
  EXPECT_EQ(request_->timedOut, 0);
}

TEST_F(TextVerifyTest, EmptyAndNullTextsSendNothingAndLeaveTheRequestUsable) {
  EXPECT_EQ(StartTextVerify(request_, nullptr), 0u);
  EXPECT_EQ(StartTextVerify(request_, ""), 0u);
  EXPECT_EQ(request_->state, TextVerifyRequest::kIdle);
  EXPECT_TRUE(xapi::RecordedMessages().empty());
  // The refused starts must leave the state idle, or this one would be refused too.
  EXPECT_EQ(StartTextVerify(request_, "Next"), 1u);
}

TEST_F(TextVerifyTest, LongTextsAreCutToTheBuffer) {
  const std::string longText(400, 'a');
  ASSERT_EQ(StartTextVerify(request_, longText.c_str()), 1u);
  EXPECT_EQ(request_->stringRecord.wStringSize, tvd::kTextVerifyUnits - 1);
  const auto texts = xapi::VerifiedTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], std::string(tvd::kTextVerifyUnits - 1, 'a'));
  // A pair of units is never split at the end.
  EndTextVerify(request_);
  // The end call just above is refused because the request is still waiting; only after it has
  // finished does the next one reset it for another start.
  RunUntilFinished(10);
  EndTextVerify(request_);
  std::string emoji(tvd::kTextVerifyUnits - 2, 'b');
  emoji += "\xF0\x9F\x98\x80";  // needs two units, one is left
  ASSERT_EQ(StartTextVerify(request_, emoji.c_str()), 1u);
  EXPECT_EQ(request_->stringRecord.wStringSize, tvd::kTextVerifyUnits - 2);
}

TEST_F(TextVerifyTest, DestroyWhileOutstandingCancelsFirst) {
  xapi::QueueMessageCompletion({50, ERROR_SUCCESS});
  ASSERT_EQ(StartTextVerify(request_, "Gone"), 1u);
  Frame();
  ASSERT_EQ(xapi::PendingMessageRequestCount(), 1u);
  delete request_;
  // TearDown deletes request_ again, which does nothing on null.
  request_ = nullptr;
  EXPECT_EQ(xapi::PendingMessageRequestCount(), 0u);
  for (int i = 0; i < 60; ++i) xapi::PollMessageRequests();  // nothing writes into the freed request
}

}  // namespace
