// The task table: starts by kind with tickets, capacity, one update of each
// task, results taken by ticket, messages and broadcasts, synchronous runs,
// tickets given up by their holders, and the table's own end.
#include "online/services/task_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/services/hub_events.h"
#include "online/tasks/task_driver.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"

namespace {

using task_test::KindRecord;
using task_test::ScriptTask;

// Kinds 60+ build scripted tasks in these suites (no class of the library
// has such a kind); every one made is remembered.
constexpr uint32_t kScriptKind = 60;
// Scripted tasks are started through the maker hook, and the tests steer them through the pointers
// kept here, step them with UpdateAll and read the outcome from the ticket words. A task with
// empty scripts answers 1 in each phase and is complete after four updates, hence the loops of
// four. The fixture's live_ counts parameter records, so it shows whether the table gave back its
// copies. The pointers are not cleared when the table deletes a task, so they must not be followed
// after its results are taken.
std::vector<ScriptTask*>* gMade = nullptr;

// Null tells the table that the kind has no task. The copy is not deleted here in that case; the
// live count in the refusal test shows that it does not outlive the refused start.
OnlineTaskCore* MakeScriptTask(uint32_t kind, TaskMessage* copy) {
  if (kind < kScriptKind) return nullptr;
  auto* t = OnlineNew<ScriptTask>(2, copy);
  if (t != nullptr && gMade != nullptr) gMade->push_back(t);
  return t;
}

class TaskTableTest : public ::testing::Test {
 protected:
  // The maker is installed before the table exists, so that no start can miss it. The heap is a
  // member and therefore already up when the table is created.
  TaskTableTest() {
    gMade = &made_;
    SetOnlineTaskMaker(MakeScriptTask);
    table_ = CreateTaskTable();
  }
  // The table goes first, while the heap and live_ still exist: the parameter copies of tasks
  // still listed count live_ down through a pointer as they are deleted. One test destroys the
  // table itself, so this call can be the second.
  ~TaskTableTest() override {
    DestroyTaskTable();
    SetOnlineTaskMaker(nullptr);
    gMade = nullptr;
  }
  // The local record adds one to live_ and its clone another; the record takes its one back on
  // return. Each listed task therefore accounts for exactly one.
  TaskHandle Start(uint32_t kind = kScriptKind) {
    KindRecord record(kind, &live_);
    return table_->StartTask(kind, &record, 10.0f);
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  std::vector<ScriptTask*> made_;
  TaskTable* table_ = nullptr;
  int live_ = 0;
};

TEST_F(TaskTableTest, TicketsCarryKindAndSerial) {
  ASSERT_NE(table_, nullptr);
  // A second create answers the existing table rather than making another.
  EXPECT_EQ(CreateTaskTable(), table_);
  const TaskHandle a = Start();
  const TaskHandle b = Start();
  EXPECT_EQ(a.words[kTicketType], 1u);
  EXPECT_EQ(a.words[kTicketValue], 0u);
  EXPECT_EQ(a.words[kTicketExtra], 0u);
  // The handle word holds the kind in its upper half and the serial in its lower half: kind 60
  // with serial 1 would be 0x3C0001.
  EXPECT_EQ(a.words[kTicketHandle] >> 16, kScriptKind);
  EXPECT_EQ((b.words[kTicketHandle] & 0xFFFF) - (a.words[kTicketHandle] & 0xFFFF), 1u);
  ASSERT_EQ(made_.size(), 2u);
  EXPECT_EQ(made_[0]->handle, a.words[kTicketHandle]);
  // The 10 comes from StartTask and replaces the 30 that ScriptTask gives its base class.
  EXPECT_EQ(made_[0]->GetTimeout(), 10.0f);
  EXPECT_EQ(table_->ListedCount(), 2u);
}

TEST_F(TaskTableTest, KindWithoutATaskIsRefusedWithoutASerial) {
  const TaskHandle first = Start();
  const TaskHandle none = Start(7);
  // A refused start still answers a ticket of type 1; only the value word tells it from a started
  // one.
  EXPECT_EQ(none.words[kTicketType], 1u);
  EXPECT_EQ(none.words[kTicketValue], kTaskResultNotCreated);
  const TaskHandle next = Start();
  EXPECT_EQ((next.words[kTicketHandle] & 0xFFFF) - (first.words[kTicketHandle] & 0xFFFF), 1u);
  EXPECT_EQ(live_, 2);  // the two listed tasks' copies
}

TEST_F(TaskTableTest, TheTableHoldsAtMostItsCapacity) {
  // The condition i + 1 < capacity makes this loop one start short of full, 127 of 128, so the
  // last slot is checked on its own.
  for (uint32_t i = 0; i + 1 < kTaskTableCapacity; ++i) ASSERT_EQ(Start().words[kTicketValue], 0u);
  EXPECT_EQ(Start().words[kTicketValue], 0u);  // the 128th
  const TaskHandle full = Start();
  EXPECT_EQ(full.words[kTicketValue], kTaskResultTooMany);
  EXPECT_EQ(made_.size(), kTaskTableCapacity);
  uint32_t code = 0;
  KindRecord record(kScriptKind);
  // A synchronous run is never listed, yet a full table turns it away with the same code.
  EXPECT_EQ(table_->RunTaskSync(kScriptKind, &record, 1.0f, nullptr, &code, nullptr), 0u);
  EXPECT_EQ(code, kTaskResultTooMany);
}

TEST_F(TaskTableTest, UpdateStepsEachTaskOnceAndKeepsCompletedOnes) {
  const TaskHandle a = Start();
  Start();
  // An answer of 0 keeps a task in its phase. Three of them hold the first task in Process over
  // the updates that bring the second to its end.
  made_[0]->process = {0, 0, 0};
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(made_[0]->state, kTaskStateProcess);
  EXPECT_EQ(made_[1]->state, kTaskStateComplete);
  EXPECT_EQ(made_[1]->validateCalls, 1);
  EXPECT_EQ(table_->ListedCount(), 2u);
  EXPECT_EQ(table_->IsTaskBusy(a), 1u);
  EXPECT_EQ(table_->IsTaskComplete(a), 0u);
}

TEST_F(TaskTableTest, TakeResultsDeliversAndDeletesTheTask) {
  const TaskHandle a = Start();
  TaskHandle ticket = a;
  uint32_t out = 0;
  // Still running: kept, not finished.
  EXPECT_EQ(table_->TakeResults(&ticket, &out), 0u);
  EXPECT_EQ(ticket.words[kTicketValue], kTaskResultNotFinished);
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  // TakeResults writes its refusal into the ticket it is given, so the original is copied back.
  // Otherwise the code of the early try could still stand in the value word checked after the
  // success.
  ticket = a;
  ScriptTask* t = made_[0];
  EXPECT_EQ(table_->TakeResults(&ticket, &out), 1u);
  EXPECT_EQ(out, 0xC0DEu);
  EXPECT_EQ(ticket.words[kTicketValue], 0u);  // as the start left it
  EXPECT_EQ(table_->ListedCount(), 0u);
  EXPECT_EQ(live_, 0);
  (void)t;
  // Taken already: no task.
  EXPECT_EQ(table_->TakeResults(&ticket, &out), 0u);
  EXPECT_EQ(ticket.words[kTicketValue], kTaskResultNoTask);
  // A ticket without a task counts as complete, which lets a loop that waits for completion end.
  // HasTask or TakeResults is needed to tell the two apart.
  EXPECT_EQ(table_->IsTaskComplete(ticket), 1u);
}

TEST_F(TaskTableTest, FailedTaskGivesItsCodeAndDetail) {
  TaskHandle a = Start();
  // Finish still answers 1, so the task completes; the failure lies in the result it sets, whose
  // code goes to the value word and whose detail goes to the extra word.
  made_[0]->failFinish = true;
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  uint32_t out = 0;
  EXPECT_EQ(table_->TakeResults(&a, &out), 0u);
  EXPECT_EQ(a.words[kTicketValue], kTaskResultFailed);
  EXPECT_EQ(a.words[kTicketExtra], 0x80004005u);
  EXPECT_EQ(out, 0u);  // nothing delivered
}

TEST_F(TaskTableTest, TakingTheMiddleTaskKeepsTheOthersLinked) {
  const TaskHandle a = Start();
  TaskHandle b = Start();
  const TaskHandle c = Start();
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  // The results pointer may be null: the task is still ended and unlinked.
  EXPECT_EQ(table_->TakeResults(&b, nullptr), 1u);
  ASSERT_EQ(table_->ListedCount(), 2u);
  EXPECT_EQ(table_->entries.head->value.handle, a.words[kTicketHandle]);
  EXPECT_EQ(table_->entries.tail->value.handle, c.words[kTicketHandle]);
  EXPECT_EQ(table_->entries.head->next, table_->entries.tail);
  EXPECT_EQ(table_->entries.tail->prev, table_->entries.head);
}

TEST_F(TaskTableTest, MessagesGoToTheNamedTaskOnly) {
  const TaskHandle a = Start();
  const TaskHandle b = Start();
  KindRecord progress(2);
  EXPECT_EQ(table_->RouteTaskMessage(b, &progress), 7u);
  EXPECT_EQ(made_[1]->lastMessageType, 2u);
  EXPECT_EQ(made_[0]->lastMessageType, 0u);
  TaskHandle stranger = a;
  // Read as a handle this is kind 1 with serial 0x2345, which matches neither task.
  stranger.words[kTicketHandle] = 0x12345;
  EXPECT_EQ(table_->RouteTaskMessage(stranger, &progress), 0u);
  TaskSignalMessage cancel(3);
  // The answer is 1 and not the 7 of ScriptTask::HandleMessage: a cancel signal is handled by the
  // task's base, which keeps the argument 3.
  EXPECT_EQ(table_->RouteTaskMessage(a, &cancel), 1u);
  EXPECT_EQ(made_[0]->IsCancelled(), 1u);
  EXPECT_EQ(made_[0]->cancelArgument, 3u);
  EXPECT_EQ(table_->HasTask(a), 1u);
  EXPECT_EQ(table_->HasTask(stranger), 0u);
  TaskHandle zero;
  EXPECT_EQ(table_->HasTask(zero), 0u);
}

TEST_F(TaskTableTest, BroadcastRoutesByTypeAndStopsAtTheFirstAnswer) {
  Start();
  Start();
  Start();
  made_[0]->peerAnswer = 0;
  made_[1]->peerAnswer = 5;
  made_[2]->peerAnswer = 9;
  made_[2]->eventAnswer = 4;
  PeerMessageEvent peer(2, Id64(7), nullptr, 0);
  // The answers in list order are 0, 5 and 9. A 0 passes the event on and the 5 ends the round, so
  // the 9 is never returned.
  EXPECT_EQ(table_->Broadcast(&peer), 5u);
  ConnectionEvent none(2, 1);  // type 0: no task
  EXPECT_EQ(table_->Broadcast(&none), 0u);
  StatusEvent later(1, 0);
  // The type decides which handler is asked. With 2 it is HandleEvent, where the first two tasks
  // answer 0 and the third 4.
  later.type = 2;
  EXPECT_EQ(table_->Broadcast(&later), 4u);
  EXPECT_EQ(table_->Broadcast(nullptr), 0u);
}

TEST_F(TaskTableTest, RunTaskSyncRunsToTheEndUnlisted) {
  KindRecord record(kScriptKind, &live_);
  uint32_t out = 0, code = 1, detail = 1;
  EXPECT_EQ(table_->RunTaskSync(kScriptKind, &record, 2.0f, &out, &code, &detail), 1u);
  EXPECT_EQ(out, 0xC0DEu);
  EXPECT_EQ(code, 1u);  // untouched after delivered results
  EXPECT_EQ(table_->ListedCount(), 0u);
  // The one left is the local record; the clone made for the run is gone.
  EXPECT_EQ(live_, 1);
  const uint16_t serial = table_->serial;
  KindRecord unknown(7);
  EXPECT_EQ(table_->RunTaskSync(7, &unknown, 2.0f, &out, &code, &detail), 0u);
  EXPECT_EQ(code, kTaskResultNotCreated);
  EXPECT_EQ(table_->RunTaskSync(7, &unknown, 2.0f, nullptr, nullptr, nullptr), 0u);
  // Refused kinds use up no serial in synchronous runs either.
  EXPECT_EQ(table_->serial, serial);
}

TEST_F(TaskTableTest, GivenUpTicketsAreCancelledAndCollected) {
  // 200 rounds exceed the 128 places, so given-up tasks that stayed listed would make a later
  // start fail with the capacity code.
  for (int i = 0; i < 200; ++i) {
    const TaskHandle t = Start();
    ASSERT_EQ(t.words[kTicketValue], 0u) << i;
    made_.back()->process = {0, 0, 0, 0, 0, 0};  // still running when given up
    table_->UpdateAll();
    EXPECT_EQ(TaskHandleRelease(t), 1u);
    // The ticket stops naming the task at once, before the updates below have collected it, so a
    // second release finds nothing and answers 0.
    EXPECT_EQ(table_->HasTask(t), 0u);
    EXPECT_EQ(TaskHandleRelease(t), 0u);
    for (int k = 0; k < 12; ++k) table_->UpdateAll();
  }
  EXPECT_EQ(table_->ListedCount(), 0u);
  EXPECT_EQ(live_, 0);
}

TEST_F(TaskTableTest, DestroyingTheTableDeletesItsTasks) {
  Start();
  Start();
  EXPECT_EQ(live_, 2);
  DestroyTaskTable();
  EXPECT_EQ(GetTaskTable(), nullptr);
  EXPECT_EQ(live_, 0);
}

}  // namespace
