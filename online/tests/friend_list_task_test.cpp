// The friend list task through the task table and the platform's friend
// enumerator: a page with hidden entries left out, the online and same-title
// flags; a count above 100 lowered in the parameters, an empty list, a
// request past its time-out, a cancel message that does not stop it, and a
// platform count past the buffer.
#include "online/tasks/friend_list_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xoverlapped.h"

namespace {

// The title passed in the parameters. Ada's entry has the same one and gets the same-title flag;
// Bo's has 0x1234 and does not.
constexpr uint32_t kFriendTitle = 0x4D5307E6;

class FriendListTaskTest : public ::testing::Test {
 protected:
  // Presence and pending operations belong to the process and not to the fixture, so both are
  // reset before the entries are set and again on the way out. The services must exist before the
  // task table is fetched.
  FriendListTaskTest() {
    zorn::xapi::ResetPresenceForTests();
    zorn::xapi::ResetPendingOperations();
    // Five entries, of which 0x12 and 0x14 are left out of results because of their state values.
    // The last name has 15 characters, which makes 16 with its terminator.
    zorn::xapi::SetFriendEntries(0, {{0x11, "Ada", 1, kFriendTitle},
                                     {0x12, "Hidden", 0x80000001, kFriendTitle},
                                     {0x13, "Bo", 0, 0x1234},
                                     {0x14, "Gone", 0x40000000, 0},
                                     {0x15, "NameOfSixteenCh", 1, 0}});
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  ~FriendListTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetPresenceForTests();
  }
  // The first word is the index to start from, the second the number of entries asked for. The
  // flag is the user, 0, the one whose entries the constructor set.
  static void Params(FriendListMessage* p, uint32_t first, uint32_t count) {
    p->flag = 0;
    p->wordA = first;
    p->wordB = count;
    p->value.value = kFriendTitle;
  }
  TaskHandle Start(uint32_t first, uint32_t count, float timeout = 30.0f) {
    // A local that is gone when Start returns, so the task cannot go on using this object
    // afterwards.
    FriendListMessage params;
    Params(&params, first, count);
    return table_->StartTask(kFriendListTaskKind, &params, timeout);
  }
  // By default the clock does not advance, so a time-out cannot end the run by accident. The
  // time-out test passes 100 ms a frame, which reaches its one second in about 10 of the 200
  // frames.
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    online_test::RunClockedToEnd(
        table_, t, {.frames = 200, .operations = true, .clock = &fixture_, .advanceMs = advanceMs});
  }
  // Built before the constructor's body and destroyed after the destructor's, so the heap is there
  // for the whole life of the services.
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
};

TEST_F(FriendListTaskTest, APageLeavesHiddenEntriesOutAndFlagsTheRest) {
  // Compared after the run to show that the task has closed the handles it opened.
  const size_t handles = zorn::xapi::OpenHandleCount();
  TaskHandle t = Start(0, 10);
  RunToEnd(t);
  FriendListReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  ASSERT_EQ(out.entries.entries.count, 3u);
  const IdNameEntry* r = out.entries.entries.data;
  EXPECT_EQ(r[0].id.value, 0x11u);
  EXPECT_EQ(std::string(OnlineStringText(&r[0].name)), "Ada");
  EXPECT_EQ(r[0].word, 1u);  // online
  EXPECT_EQ(r[0].flag, 1u);  // the same title
  EXPECT_EQ(r[1].id.value, 0x13u);
  EXPECT_EQ(r[1].word, 0u);
  EXPECT_EQ(r[1].flag, 0u);
  EXPECT_EQ(std::string(OnlineStringText(&r[2].name)), "NameOfSixteenCh");
  EXPECT_EQ(zorn::xapi::OpenHandleCount(), handles);
  // From the third entry on.
  TaskHandle page = Start(2, 1);
  RunToEnd(page);
  FriendListReply second;
  ASSERT_EQ(table_->TakeResults(&page, &second), 1u);
  ASSERT_EQ(second.entries.entries.count, 1u);
  // The start index counts hidden entries: 0 is Ada, 1 the hidden one and 2 Bo. Counted over the
  // visible ones alone, index 2 would have given 0x15.
  EXPECT_EQ(second.entries.entries.data[0].id.value, 0x13u);
}

TEST_F(FriendListTaskTest, ACountAbove100IsLoweredAndAnEmptyListIsSuccess) {
  FriendListMessage params;
  Params(&params, 0, 250);
  // Built directly and not through the table, because the test looks at the task's own parameters.
  // One update is enough to lower 250 to the limit.
  FriendListTask task(params.Clone());
  task.Update();
  EXPECT_EQ(static_cast<FriendListMessage*>(task.GetParams())->wordB, kFriendListMaxEntries);
  // Index 9 lies past the five entries. Finding nothing is a success with an empty list, not an
  // error.
  TaskHandle none = Start(9, 5);
  RunToEnd(none);
  FriendListReply out;
  ASSERT_EQ(table_->TakeResults(&none, &out), 1u);
  EXPECT_EQ(none.words[kTicketValue], 0u);
  EXPECT_EQ(out.entries.entries.count, 0u);
  // A reply of another type is refused even though the task succeeded, and the ticket then holds
  // the bad-parameters result.
  EmptyTaskReply wrong(43);
  TaskHandle t = Start(0, 1);
  RunToEnd(t);
  EXPECT_EQ(table_->TakeResults(&t, &wrong), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
}

TEST_F(FriendListTaskTest, OnlyTheTimeOutEndsAPendingRequest) {
  // Far more polls than the test makes, so the request cannot complete by itself.
  zorn::xapi::SetPendingPolls("XEnumerate", 100000);
  const size_t handles = zorn::xapi::OpenHandleCount();
  TaskHandle t = Start(0, 10, 1.0f);
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  TaskSignalMessage cancel(0);
  table_->RouteTaskMessage(t, &cancel);
  // Further updates give the task the chance to act on the cancel message; it must still be
  // running afterwards.
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(table_->IsTaskComplete(t), 0u);
  RunToEnd(t, 100);
  FriendListReply out;
  EXPECT_EQ(table_->TakeResults(&t, &out), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
  // Timing out must also end the platform request and close its handles, or it could complete
  // later into memory the task no longer has.
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
  EXPECT_EQ(zorn::xapi::OpenHandleCount(), handles);
}

TEST_F(FriendListTaskTest, APlatformCountPastTheBufferIsBoundedByIt) {
  zorn::xapi::SetPendingPolls("XEnumerate", 2);
  FriendListMessage params;
  Params(&params, 0, 2);
  FriendListTask task(params.Clone());
  for (int i = 0; i < 3; ++i) task.Update();
  // Two polls match the two set above and complete the request. No task update comes between them
  // and the next line, so the task has not yet read the count.
  zorn::xapi::PollPendingOperations();
  zorn::xapi::PollPendingOperations();
  // Puts a reported count of 1000 in place of the real one. The task must limit it to the two
  // entries it asked for, or it would read past its buffer.
  task.request.InternalHigh = 1000;
  // The limit of ten updates makes a task that never completes fail the test instead of hanging
  // it.
  for (int i = 0; i < 10 && !task.IsComplete(); ++i) task.Update();
  ASSERT_EQ(task.GetResultCode(), 0u);
  EXPECT_EQ(task.entryCount, 2u);
  FriendListReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  EXPECT_EQ(out.entries.entries.count, 1u);  // the second of the two is hidden
}

}  // namespace
