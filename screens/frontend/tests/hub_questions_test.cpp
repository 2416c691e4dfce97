/*
 * Checks the free functions that put a question to the request hub and read its answer, both with
 * no hub and with one stepped frame by frame. A question goes from IssueChoiceRequest to state 2,
 * where an answer can be given, and on to state 5, where it can be read; until then the choice
 * reads -2.
 */
#include "screens/frontend/hub_questions.h"

#include <gtest/gtest.h>

#include "engine/core/heap_indices.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

namespace md = manager_data;

class FrontEndServiceRequestsTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    task_ = manager_test::CreateRestingHmclTask();
  }
  void Frame() {
    gRequestHub->ObjectFrameRun();
    task_->stateMachine.FrameRun();
  }
  // Gives up after `limit` frames, so a hub that never gets there returns false instead of
  // hanging.
  bool RunUntil(int32_t state, int limit = 1000) {
    for (int i = 0; i < limit && gRequestHub->state != state; ++i) Frame();
    return gRequestHub->state == state;
  }
  TaskHMCl* task_ = nullptr;
};

TEST_F(FrontEndServiceRequestsTest, WithoutAHubEverythingAnswersNo) {
  ASSERT_EQ(gRequestHub, nullptr);
  EXPECT_EQ(IsServiceMessageShowing(), 0);
  EXPECT_EQ(GetServiceChoice(), -2);
  EXPECT_EQ(HasServiceChoice(), 0);
  // Asking for -2 is no test for "unanswered": it gives 0 even while GetServiceChoice returns -2.
  EXPECT_EQ(IsServiceChoice(-2), 0);
  SetServiceChoice(1);
  IssueChoiceRequest(30200, nullptr);
}

TEST_F(FrontEndServiceRequestsTest, AQuestionIsAskedAndItsAnswerRead) {
  CreateRequestHub(md::kRequestHubJobGroup);
  ASSERT_NE(gRequestHub, nullptr);
  gGameRoot->head.words[RootHeadWord::kActiveUser] = 2;
  // A recognisable heap number, to show that issuing the request leaves the thread's heap as it
  // was.
  SetThreadHeap(1);
  IssueChoiceRequest(30200, nullptr);
  EXPECT_EQ(GetThreadHeap(), 1u);
  EXPECT_EQ(gRequestHub->textId, 30200);
  EXPECT_EQ(gRequestHub->opKind, 2);
  EXPECT_EQ(gRequestHub->userIndex, 2);
  EXPECT_EQ(GetServiceChoice(), -2);  // not answered while shown
  EXPECT_EQ(HasServiceChoice(), 0);
  ASSERT_TRUE(RunUntil(2));
  SetServiceChoice(1);
  PumpServiceWait(gRequestHub, 1);
  ASSERT_TRUE(RunUntil(5));
  EXPECT_EQ(HasServiceChoice(), 1);
  EXPECT_EQ(GetServiceChoice(), 1);
  EXPECT_EQ(IsServiceChoice(1), 1);
  EXPECT_EQ(IsServiceChoice(0), 0);
  EXPECT_EQ(IsServiceChoice(-2), 0);
}

TEST_F(FrontEndServiceRequestsTest, AMessageShowsWhileItsTimerRuns) {
  CreateRequestHub(md::kRequestHubJobGroup);
  EXPECT_EQ(IsServiceMessageShowing(), 0);
  gRequestHub->remainingTime = 5;
  EXPECT_EQ(IsServiceMessageShowing(), 1);
}

}  // namespace
