// The task core: the state machine one phase per update, the retry budget,
// results, message delivery, the cancel worker, creation by kind and the
// platform result map.
#include "online/tasks/online_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/root/online_alloc.h"
#include "online/tasks/live_result_map.h"
#include "online/tasks/task_driver.h"
#include "online/tasks/unsupported_task.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xprofile.h"

namespace {

using task_test::KindRecord;
using task_test::ScriptTask;

// Drives the task core with a ScriptTask, whose phases give the answers a test queues, and with
// KindRecords that count their live instances in live_. A test sets the answers, calls Update and
// reads the state, result words and call counts; the live count shows whether records are released
// on success and failure alike. Later tests cover the cancel worker, the driver that copies a
// record and builds a task around it, and the result map, which needs no fixture.
class OnlineTaskTest : public ::testing::Test {
 protected:
  // The task maker and the pending operations are shared by the whole process, so they are reset
  // here, where a test that stops at a failed assertion gets it too.
  ~OnlineTaskTest() override {
    SetOnlineTaskMaker(nullptr);
    zorn::xapi::ResetPendingOperations();
  }
  // The task takes over the record, so a test deletes only the task. Both are allocated under tag
  // 2.
  ScriptTask* NewTask(uint32_t kind = 9) {
    return OnlineNew<ScriptTask>(2, OnlineNew<KindRecord>(2, kind, &live_));
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  int live_ = 0;
};

// The state is noted after each update, so the first entry is where the first update led, not the
// starting state.
std::vector<uint32_t> StatesOf(ScriptTask* t, int updates) {
  std::vector<uint32_t> out;
  for (int i = 0; i < updates; ++i) {
    t->Update();
    out.push_back(t->state);
  }
  return out;
}

TEST_F(OnlineTaskTest, ConstructionClearsEveryWordAndKeepsTheRecord) {
  ScriptTask* t = NewTask(35);
  EXPECT_EQ(t->state, kTaskStateValidate);
  EXPECT_EQ(t->handle, 0u);
  // Joining the words with OR makes one check fail if any of them has a bit set.
  EXPECT_EQ(t->cancelled | t->resultCode | t->resultDetail | t->step | t->cancelArgument, 0u);
  EXPECT_EQ(t->retries.count, 0);
  EXPECT_EQ(t->retries.flag, 0u);
  EXPECT_EQ(t->ParamsKind(), 35u);
  EXPECT_EQ(live_, 1);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
  EXPECT_EQ(live_, 0);  // the record goes with the task
}

// Each queue holds the answers to successive calls of one phase; states holds the state expected
// after each update.
struct PhaseCase {
  const char* name;
  std::deque<uint32_t> validate, start, process, finish;
  std::vector<uint32_t> states;
};

TEST_F(OnlineTaskTest, OnePhasePerUpdateTable) {
  // Validate goes on with 1 and ends the task with 0. In the later phases 1 goes on, 2 ends the
  // task and other values, 0 or 7, wait. For "process polls then fails", validate and start lead
  // to states 1 and 2, two zeros keep it at 2, and the answer 2 leads to 4.
  const PhaseCase cases[] = {
      {"straight through", {1}, {1}, {1}, {1}, {1, 2, 3, 4}},
      {"validate refuses", {0}, {}, {}, {}, {4, 4}},
      {"start waits then fails", {1}, {0, 0, 2}, {}, {}, {1, 1, 1, 4}},
      {"start answers other values", {1}, {7, 1}, {1}, {1}, {1, 1, 2, 3, 4}},
      {"process polls then fails", {1}, {1}, {0, 0, 2}, {}, {1, 2, 2, 2, 4}},
      {"finish waits then ends with 2", {1}, {1}, {1}, {0, 2}, {1, 2, 3, 3, 4}},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTask* t = NewTask();
    t->validate = c.validate;
    t->start = c.start;
    t->process = c.process;
    t->finish = c.finish;
    EXPECT_EQ(StatesOf(t, int(c.states.size())), c.states);
    EXPECT_EQ(t->IsComplete(), 1u);
    OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
  }
}

TEST_F(OnlineTaskTest, StateOutOfRangeReportsAGeneralFailureAndStays) {
  ScriptTask* t = NewTask();
  t->state = 9;
  // A detail left from before shows that the failure overwrites it with 0.
  t->resultDetail = 5;
  t->Update();
  EXPECT_EQ(t->state, 9u);
  EXPECT_EQ(t->GetResultCode(), kTaskResultFailed);
  EXPECT_EQ(t->GetResultDetail(), 0u);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
}

// attempts is the number of full passes expected, counted at both validate and finish; budgetAfter
// is what must be left of the budget.
struct RetryCase {
  const char* name;
  int32_t budget;
  bool fails;
  int attempts;
  int32_t budgetAfter;
};

TEST_F(OnlineTaskTest, RetriesFollowOnlyAFailedFinishTable) {
  // With a budget of 2 the first failed finish lowers it to 1, the second to 0, and the third ends
  // the task: three attempts. A negative budget is neither used nor changed.
  const RetryCase cases[] = {
      {"no budget", 0, true, 1, 0},
      {"budget 2 fails thrice", 2, true, 3, 0},
      {"success keeps the budget", 2, false, 1, 2},
      {"negative budget never retries", -1, true, 1, -1},
  };
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTask* t = NewTask();
    t->retries.count = c.budget;
    t->failFinish = c.fails;
    for (int i = 0; i < 40 && !t->IsComplete(); ++i) t->Update();
    EXPECT_EQ(t->IsComplete(), 1u);
    EXPECT_EQ(t->validateCalls, c.attempts);
    EXPECT_EQ(t->finishCalls, c.attempts);
    EXPECT_EQ(t->retries.count, c.budgetAfter);
    // The last attempt's error words stay.
    EXPECT_EQ(t->GetResultCode(), c.fails ? kTaskResultFailed : 0u);
    OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
  }
}

TEST_F(OnlineTaskTest, AFailedStartIsNotRetried) {
  ScriptTask* t = NewTask();
  t->retries.count = 3;
  t->start = {2};
  t->Update();
  // The failure code is set by hand between the failing start and the last update. The task still
  // completes with its budget of 3 intact, because only a failed finish uses it.
  t->SetResult(kTaskResultCancelled, 0);
  t->Update();
  EXPECT_EQ(t->IsComplete(), 1u);
  EXPECT_EQ(t->validateCalls, 1);
  EXPECT_EQ(t->retries.count, 3);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
}

TEST_F(OnlineTaskTest, SetResultDropsTheDetailOfSuccess) {
  ScriptTask* t = NewTask();
  // A result code of 0 means success, so the detail given with it is not kept; with a failure code
  // the same detail is.
  t->SetResult(0, 0x80151000);
  EXPECT_EQ(t->GetResultDetail(), 0u);
  t->SetResult(kTaskResultTimedOut, 0x80151000);
  EXPECT_EQ(t->GetResultCode(), kTaskResultTimedOut);
  EXPECT_EQ(t->GetResultDetail(), 0x80151000u);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
}

TEST_F(OnlineTaskTest, TimedOutOnlyStrictlyPastTheLimit) {
  ScriptTask* t = NewTask();
  t->SetTimeout(2.0f);
  t->StartTimer();
  // 2.0 seconds are 2000 ms: exactly at the limit the task is still in time, and one millisecond
  // more ends it.
  fixture_.Advance(2000);
  EXPECT_EQ(t->IsTimedOut(), 0u);
  fixture_.Advance(1);
  EXPECT_EQ(t->IsTimedOut(), 1u);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
}

TEST_F(OnlineTaskTest, MessagesCancelOrReachTheClass) {
  ScriptTask* t = NewTask();
  // cancelAnswer is what the scripted task answers to a cancel; 0 refuses it.
  t->cancelAnswer = 0;
  TaskSignalMessage cancel(0x55);
  // Cancel answers 0: the argument is kept, the task is not cancelled.
  EXPECT_EQ(DeliverTaskMessage(t, &cancel), 0u);
  EXPECT_EQ(t->cancelArgument, 0x55u);
  EXPECT_EQ(t->IsCancelled(), 0u);
  t->cancelAnswer = 1;
  TaskSignalMessage again(0x66);
  EXPECT_EQ(DeliverTaskMessage(t, &again), 1u);
  EXPECT_EQ(t->IsCancelled(), 1u);
  // Cancelled: every later message is dropped.
  KindRecord other(4);
  EXPECT_EQ(DeliverTaskMessage(t, &other), 0u);
  EXPECT_EQ(t->lastMessageType, 0u);
  EXPECT_EQ(DeliverTaskMessage(t, nullptr), 0u);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);

  ScriptTask* u = NewTask();
  // The class's own answer, 7, is passed back unchanged, and the record's kind, 4, is the message
  // type it saw.
  EXPECT_EQ(DeliverTaskMessage(u, &other), 7u);
  EXPECT_EQ(u->lastMessageType, 4u);
  // A completed task drops even a cancel message, before its argument is stored.
  u->state = kTaskStateComplete;
  EXPECT_EQ(DeliverTaskMessage(u, &again), 0u);
  EXPECT_EQ(u->cancelArgument, 0u);
  OnlineDelete(static_cast<OnlineTaskCore*>(u), 1);
}

TEST_F(OnlineTaskTest, TranslateErrorUsesTheResultMapWithoutAHub) {
  ScriptTask* t = NewTask();
  EXPECT_EQ(t->TranslateError(0x80155206), 0x00080001u);
  EXPECT_EQ(t->TranslateError(0x80070005), 0x00010003u);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
}

TEST_F(OnlineTaskTest, AProgressQueryIsAnsweredByWhereTheRequestStands) {
  struct Case {
    const char* name;
    RequestProgress where;
    DWORD internal;     // the overlapped block's status word
    DWORD percentRead;  // what the platform's progress reading answers
    uint32_t failure;   // the task's result code
    uint32_t answer;
    uint32_t result;  // the query's result word afterwards (77 = untouched)
  };
  // A pending request is judged by its block's status word first: the platform is asked only while
  // that says pending, 0 gives 100 percent and an error gives no answer. An ended request is
  // judged by the task's result code instead, so the last row fails although its status word is 0.
  const Case cases[] = {
      {"not issued yet", RequestProgress::NotIssued, ERROR_IO_PENDING, 0, 0, 1, 0},
      {"pending: the platform's percentage", RequestProgress::Pending, ERROR_IO_PENDING, 0, 0, 1, 40},
      {"pending: the reading fails", RequestProgress::Pending, ERROR_IO_PENDING, 1, 0, 0, 77},
      {"pending block that has ended well", RequestProgress::Pending, 0, 0, 0, 1, 100},
      {"pending block that has failed", RequestProgress::Pending, 0x80004005, 0, 0, 0, 77},
      {"ended well", RequestProgress::Ended, 0, 0, 0, 1, 100},
      {"ended with a failure", RequestProgress::Ended, 0, 0, kTaskResultTimedOut, 0, 77},
  };
  // Static, so that the lambda below can read it without a capture.
  static DWORD percentAnswer = 0;
  // Writes 40 even when it answers a failure, so the row with the failed reading shows that the
  // value is then not passed on.
  const auto percentOf = [](const OVERLAPPED*, DWORD* percent) -> DWORD {
    *percent = 40;
    return percentAnswer;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTask* t = NewTask();
    t->SetResult(c.failure, 0);
    OVERLAPPED request{};
    request.Internal = c.internal;
    percentAnswer = c.percentRead;
    TaskProgressQuery query;
    query.result = 77;
    EXPECT_EQ(AnswerProgressQuery(t, &query, &request, c.where, percentOf), c.answer);
    EXPECT_EQ(query.result, c.result);
    OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
  }
  // Only a progress query (command 2) is answered.
  ScriptTask* t = NewTask();
  OVERLAPPED request{};
  TaskProgressQuery other;
  other.command = 1;
  other.result = 77;
  EXPECT_EQ(AnswerProgressQuery(t, &other, &request, RequestProgress::Ended, percentOf), 0u);
  EXPECT_EQ(other.result, 77u);
  KindRecord notAQuery(4);
  EXPECT_EQ(AnswerProgressQuery(t, &notAQuery, &request, RequestProgress::Ended, percentOf), 0u);
  OnlineDelete(static_cast<OnlineTaskCore*>(t), 1);
}

TEST_F(OnlineTaskTest, BothFormsOfAnEnumerationsEndCount) {
  EXPECT_TRUE(IsEnumerationEnd(ERROR_NO_MORE_FILES));
  // This is the same error as an HRESULT: ERROR_NO_MORE_FILES is 18, or 0x12, in the low word.
  EXPECT_TRUE(IsEnumerationEnd(0x80070012));
  EXPECT_FALSE(IsEnumerationEnd(0));
  EXPECT_FALSE(IsEnumerationEnd(ERROR_IO_PENDING));
}

TEST_F(OnlineTaskTest, ATaskBufferComesZeroed) {
  uint8_t* block = AllocTaskBuffer(64);
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0u) << i;
  OnlineFreeAlt(block);
}

TEST_F(OnlineTaskTest, WorkItemCancelsOnItsOwnThread) {
  // The high poll count keeps the read pending, so that the worker has something to cancel.
  zorn::xapi::SetPendingPolls("TaskTestRead", 1000);
  OVERLAPPED block{};
  zorn::xapi::CompleteOverlapped("TaskTestRead", &block, 0, 0);
  ASSERT_EQ(zorn::xapi::PendingOperationCount(), 1u);
  TaskWorkItem item;
  // Never started: reports done.
  EXPECT_EQ(ServiceTaskWorkItem(&item), kWorkItemDone);
  // Without an overlapped block no worker starts and the item stays idle.
  EXPECT_EQ(EnsureOnlineWorker(&item, nullptr, nullptr), 0u);
  EXPECT_EQ(item.started, 0u);
  ASSERT_EQ(EnsureOnlineWorker(&item, &block, nullptr), 1u);
  EXPECT_EQ(item.started, 1u);
  // A second start keeps the running worker.
  EXPECT_EQ(EnsureOnlineWorker(&item, &block, "other"), 0u);
  uint32_t outcome = kWorkItemPending;
  // The cancel runs on another thread, so the item is polled with short sleeps. The bound of 2000
  // rounds lets a stuck worker fail the test instead of hanging it.
  for (int i = 0; i < 2000 && outcome == kWorkItemPending; ++i) {
    outcome = ServiceTaskWorkItem(&item);
    if (outcome == kWorkItemPending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(outcome, kWorkItemDone);
  EXPECT_EQ(item.started, 0u);
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
}

TEST_F(OnlineTaskTest, WorkItemReportsAFailedCancel) {
  OVERLAPPED block{};  // nothing pending: the cancel answers an error
  TaskWorkItem item;
  // Starting the worker succeeds even though the cancel will fail; the error arrives only through
  // the service call.
  ASSERT_EQ(EnsureOnlineWorker(&item, &block, nullptr), 1u);
  uint32_t outcome = kWorkItemPending;
  for (int i = 0; i < 2000 && outcome == kWorkItemPending; ++i) {
    outcome = ServiceTaskWorkItem(&item);
    if (outcome == kWorkItemPending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(outcome, kWorkItemError);
}

TEST_F(OnlineTaskTest, DriverKindsWithoutAClassLeaveNothing) {
  for (uint32_t kind : {0u, 7u, 13u, 24u, 39u, 49u, 51u, 200u}) {
    SCOPED_TRACE(kind);
    KindRecord record(kind, &live_);
    EXPECT_EQ(OnlineTaskDriver(kind, &record, 5.0f), nullptr);
    EXPECT_EQ(live_, 1);  // only the caller's record is left
    // The tag must be back to 0 on the failing paths too, or this thread's later allocations would
    // go to another heap.
    EXPECT_EQ(GetOnlineAllocTag(), 0u);
  }
  EXPECT_EQ(OnlineTaskDriver(38, nullptr, 5.0f), nullptr);
  KindRecord failing(38, &live_);
  // A record that cannot be copied gives no task, just as a missing record does.
  failing.failClone = true;
  EXPECT_EQ(OnlineTaskDriver(38, &failing, 5.0f), nullptr);
  EXPECT_EQ(GetOnlineAllocTag(), 0u);
}

TEST_F(OnlineTaskTest, RefusingTaskCompletesAfterOneUpdate) {
  KindRecord own(kUnsupportedTaskKind, &live_);
  OnlineTaskCore* t = OnlineTaskDriver(kUnsupportedTaskKind, &own, 7.5f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetTimeout(), 7.5f);  // the request's time-out replaces the default
  // Two records are live: the caller's own and the copy that belongs to the task.
  EXPECT_EQ(live_, 2);
  t->Update();
  EXPECT_EQ(t->IsComplete(), 1u);
  EXPECT_EQ(t->GetResultCode(), kTaskResultNotCreated);
  OnlineDelete(t, 1);
  // A foreign record.
  UnsupportedOperationTask* foreign =
      OnlineNew<UnsupportedOperationTask>(2, OnlineNew<KindRecord>(2, 5u, &live_));
  // This task was built directly, around a record of kind 5, so it answers with the wrong-kind
  // code and not with the refusal it gives for its own kind.
  foreign->Update();
  EXPECT_EQ(foreign->GetResultCode(), kTaskResultWrongKind);
  OnlineDelete(static_cast<OnlineTaskCore*>(foreign), 1);
  EXPECT_EQ(live_, 1);
}

TEST_F(OnlineTaskTest, NoMemoryForTheTaskDeletesTheCopy) {
  KindRecord own(kUnsupportedTaskKind, &live_);
  // The copy is made, the task is not.
  static int allocations;
  // The counter is static because the hook has no captures, and it is set here so that a repeated
  // run starts from 0 again.
  allocations = 0;
  // Lets the first allocation, the record's copy, through and refuses the second, the task itself.
  SetOnlineAllocHook([](uint32_t tag, uint32_t size, uint32_t alignment) -> void* {
    return ++allocations == 1 ? OnlineHeapAllocHook(tag, size, alignment) : nullptr;
  });
  EXPECT_EQ(OnlineTaskDriver(kUnsupportedTaskKind, &own, 1.0f), nullptr);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  // Exactly two requests: the driver gives up after the refused one. The live count then shows
  // that the copy was deleted.
  EXPECT_EQ(allocations, 2);
  EXPECT_EQ(live_, 1);
  EXPECT_EQ(GetOnlineAllocTag(), 0u);
}

struct MapCase {
  uint32_t result;
  uint32_t code;
};

TEST(LiveResultMapTest, MapsByExactValueAndRunTable) {
  // Neighbouring values mark where a run ends: 0x8056F001 and 0x8056F003 map to 0x00020001, while
  // 0x8056F004 gets 0x00010003. That code is also the answer for 0xFFFFFFFF and for other values
  // next to a run, such as 0x80156100.
  const MapCase cases[] = {
      {0x00000000, 0x00000000}, {0x001510F0, 0x00000000}, {0x001510F1, 0x00000000}, {0x001510F2, 0x00010003},
      {0x80070005, 0x00010003}, {0x8007FFFF, 0x00010003}, {0x80080000, 0x00010003}, {0x80156101, 0x00010009},
      {0x80156100, 0x00010003}, {0x8015610B, 0x00010003}, {0x80155101, 0x00040001}, {0x80155108, 0x00040001},
      {0x8015000A, 0x00020001}, {0x8015000C, 0x00010003}, {0x8056F001, 0x00020001}, {0x8056F003, 0x00020001},
      {0x8056F004, 0x00010003}, {0x000004DB, 0x00010005}, {0x000004CD, 0x00020004}, {0x0000065B, 0x00010003},
      {0x80151000, 0x00020004}, {0x80151102, 0x00020003}, {0x80155202, 0x00100005}, {0x8015C004, 0x00100008},
      {0x8015C00D, 0x0010000A}, {0x8015C00F, 0x00010003}, {0x8015621B, 0x00000000}, {0x80150002, 0x00100007},
      {0x80155206, 0x00080001}, {0xFFFFFFFF, 0x00010003},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(LiveResultMap(c.result), c.code);
  }
  // The upper half must be exactly 0x8007, with any lower half. 0x00070005 lacks the failure bit
  // and 0x80080000 lies just past the range.
  EXPECT_EQ(IsWin32Failure(0x80070000), 1u);
  EXPECT_EQ(IsWin32Failure(0x8007FFFF), 1u);
  EXPECT_EQ(IsWin32Failure(0x00070005), 0u);
  EXPECT_EQ(IsWin32Failure(0x80080000), 0u);
}

}  // namespace
