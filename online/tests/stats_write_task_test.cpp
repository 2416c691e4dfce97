// The session statistics write task through the task table and the scripted
// session service: with the library's session only the writes are sent;
// without one a private session is made and undone around them, in order;
// rows without a value id, refused value types, the session the caller
// requires, a cancel refused during the closing steps, a time-out of the
// start unwinding through leave and delete, and a failing write.
#include "online/tasks/stats_write_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/task_records.h"
#include "online/services/member_registry.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/session_requests.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/xmisc.h"

namespace {

// Message ids in the order they were sent, so one comparison checks both which requests were made
// and their sequence.
std::vector<uint32_t> SentMessages() {
  std::vector<uint32_t> out;
  for (const auto& m : zorn::xapi::RecordedMessages()) out.push_back(m.message);
  return out;
}

std::vector<zorn::xapi::RecordedMessage> Writes() {
  std::vector<zorn::xapi::RecordedMessage> out;
  for (const auto& m : zorn::xapi::RecordedMessages())
    if (m.message == kXmsgSessionWriteStats) out.push_back(m);
  return out;
}

class StatsWriteTaskTest : public ::testing::Test {
 protected:
  // The scripted session service is switched on after the reset and before the services are
  // created. A test that resets again halfway has to switch it on again.
  StatsWriteTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSessionServiceScripted(true);
    CreateSessionServices();
    table_ = GetTaskTable();
    registry_ = GetMemberRegistry();
  }
  ~StatsWriteTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  // Adds a row with one value and one column, 0x10000003. A value id of 0xFFFFFFFF means that the
  // row has no value and only its column is written.
  static void AddRow(StatsWriteMessage* p, uint64_t user, uint32_t view, uint8_t valueType, uint32_t valueId,
                     int64_t value, uint8_t columnType = 6) {
    IdPropertyEntry entry;
    entry.word = view;
    entry.row.ownerId.value = user;
    entry.row.firstValue = value;
    entry.row.flagByte = valueType;
    entry.row.keyWord = valueId;
    VariantValue column;
    column.type = columnType;
    column.bits = 5;
    ASSERT_EQ(KeyedValueSetSet(&entry.row, 0x10000003, columnType, &column), 1u);
    ASSERT_EQ(RowEntryVectorAppend(&p->rows, &entry), 1u);
  }
  TaskHandle Start(const StatsWriteMessage& p, float timeout = 30.0f) {
    return table_->StartTask(kStatsWriteTaskKind, &p, timeout);
  }
  // Messages are polled along with the task. The limit is 300 frames because a private session
  // needs ten requests for three rows, one after another.
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    online_test::RunClockedToEnd(
        table_, t, {.frames = 300, .messages = true, .clock = &fixture_, .advanceMs = advanceMs});
  }
  // The return of TakeResults is left aside because failing tasks come through here too. The code
  // is read from the ticket, which the call fills in, and its other words can be read afterwards.
  uint32_t Outcome(TaskHandle* t) {
    PlainTaskMessage reply(kStatsWriteTaskKind);
    table_->TakeResults(t, &reply);
    return t->words[kTicketValue];
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
  MemberRegistry* registry_ = nullptr;
};

TEST_F(StatsWriteTaskTest, TheLibrarysSessionGetsOnlyTheWrites) {
  // Any handle other than kNoSessionHandle counts as the library's session. The task uses it as it
  // is and must leave it in the registry.
  registry_->sessionHandle = 0x2222;
  StatsWriteMessage p;
  p.flagByte = 0;
  // The value does not fit in 32 bits, so it goes with value type 8 where the other rows use 6.
  AddRow(&p, 0x31, 7, 8, 0x20000001, 1234567890123ll);
  AddRow(&p, 0x32, 8, 6, 0xFFFFFFFFu, 0);
  TaskHandle t = Start(p);
  RunToEnd(t);
  EXPECT_EQ(Outcome(&t), 0u);
  EXPECT_EQ(SentMessages(), (std::vector<uint32_t>{kXmsgSessionWriteStats, kXmsgSessionWriteStats}));
  const auto writes = Writes();
  ASSERT_EQ(writes.size(), 2u);
  // A write begins with the session handle, then the 64-bit user at 4, the view at 16 and the
  // number of values at 20, all big-endian.
  EXPECT_EQ(LoadBE32(writes[0].buffer.data()), 0x2222u);
  EXPECT_EQ(LoadBE64(writes[0].buffer.data() + 4), 0x31u);
  EXPECT_EQ(LoadBE32(writes[0].buffer.data() + 16), 7u);
  EXPECT_EQ(LoadBE32(writes[0].buffer.data() + 20), 2u);  // the value and the column
  EXPECT_EQ(LoadBE32(writes[1].buffer.data() + 20), 1u);  // no value id: the column only
  EXPECT_EQ(registry_->sessionHandle, 0x2222);
}

TEST_F(StatsWriteTaskTest, APrivateSessionIsMadeAndUndoneAroundTheWrites) {
  StatsWriteMessage p;
  p.flagByte = 1;
  // Three rows make three writes between the start and the end of one session, not a session for
  // each row.
  for (uint64_t u = 0; u < 3; ++u) AddRow(&p, 0x40 + u, 2, 6, 0x10000001, 10 + int64_t(u));
  TaskHandle t = Start(p);
  RunToEnd(t);
  EXPECT_EQ(Outcome(&t), 0u);
  // The closing requests undo the opening ones in reverse: end for start, leave for join, delete
  // for create.
  EXPECT_EQ(SentMessages(),
            (std::vector<uint32_t>{kXmsgUserContext, kXmsgSessionCreate, kXmsgSessionJoin, kXmsgSessionStart,
                                   kXmsgSessionWriteStats, kXmsgSessionWriteStats, kXmsgSessionWriteStats,
                                   kXmsgSessionEnd, kXmsgSessionLeave, kXmsgSessionDelete}));
  const auto all = zorn::xapi::RecordedMessages();
  EXPECT_EQ(LoadBE32(all[0].buffer.data() + 16), kStatsWriteContextId);
  EXPECT_EQ(LoadBE32(all[1].buffer.data() + 4), kStatsWriteSessionFlags);
  EXPECT_EQ(LoadBE32(all[1].buffer.data() + 8), 1u);   // the user
  EXPECT_EQ(LoadBE32(all[1].buffer.data() + 12), 0u);  // no public slot
  EXPECT_EQ(LoadBE32(all[1].buffer.data() + 16), 1u);  // one private slot
  ASSERT_EQ(all[1].buffer.size(), 28u + kSessionIdentityBytes);
  // Every later request names the handle the create opened, and the deleted
  // session's handle is given back.
  const uint32_t handle = LoadBE32(all[1].buffer.data());
  // Starts at 2 because message 0 is the user context, sent before there is a session, and message
  // 1 is the create that supplied the handle.
  for (size_t i = 2; i < all.size(); ++i) EXPECT_EQ(LoadBE32(all[i].buffer.data()), handle) << i;
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
  // The private handle must not stay behind in the registry, where later tasks would take it for
  // the library's session.
  EXPECT_EQ(registry_->sessionHandle, kNoSessionHandle);
}

TEST_F(StatsWriteTaskTest, AFailedCreateGivesItsHandleBackAndSendsNothingMore) {
  StatsWriteMessage p;
  AddRow(&p, 0x45, 2, 6, 0x10000001, 3);
  // An entry gives the number of polls and the result. The user context takes none from the queue,
  // so the first entry goes to the create.
  zorn::xapi::QueueMessageCompletion({1, 0x80155101});  // the create fails
  TaskHandle t = Start(p);
  RunToEnd(t);
  EXPECT_NE(Outcome(&t), 0u);
  // No leave or delete follows, since no session came into being. The handle opened for it still
  // has to be closed.
  EXPECT_EQ(SentMessages(), (std::vector<uint32_t>{kXmsgUserContext, kXmsgSessionCreate}));
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
}

TEST_F(StatsWriteTaskTest, TheLibrarysSessionHandleStaysOpen) {
  // A real handle this time, so that the count of open handles shows whether the task closed one
  // it did not open.
  registry_->sessionHandle = XSessionOpenHandle();
  StatsWriteMessage p;
  AddRow(&p, 0x46, 2, 6, 0x10000001, 3);
  TaskHandle t = Start(p);
  RunToEnd(t);
  EXPECT_EQ(Outcome(&t), 0u);
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 1u);
  // The test opened the handle and closes it itself, then clears the registry so that teardown
  // does not find a closed handle there.
  XSessionCloseHandle(registry_->sessionHandle);
  registry_->sessionHandle = kNoSessionHandle;
}

TEST_F(StatsWriteTaskTest, RefusedRowsAndTheRequiredSession) {
  struct Case {
    uint8_t valueType;
    uint8_t columnType;
    bool require;
    uint32_t code;
  };
  // Value type 7 and column type 12 are refused as bad parameters. The third row is valid, but it
  // requires a library session while the registry has none.
  for (const Case c : {Case{7, 6, false, kTaskResultBadParams}, Case{6, 12, false, kTaskResultBadParams},
                       Case{6, 6, true, kStatsWriteNeedsSession}}) {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSessionServiceScripted(true);
    StatsWriteMessage p;
    p.ownOwners = c.require ? 1 : 0;
    AddRow(&p, 0x51, 1, c.valueType, 0x10000001, 1, c.columnType);
    TaskHandle t = Start(p);
    RunToEnd(t);
    EXPECT_EQ(Outcome(&t), c.code) << int(c.valueType) << " " << int(c.columnType);
    // The refusal has to come before the first request, or a session would already exist that
    // needs undoing.
    EXPECT_TRUE(SentMessages().empty());
  }
}

TEST_F(StatsWriteTaskTest, NoRowsAreRefusedBeforeAnySessionRequest) {
  StatsWriteMessage p;
  TaskHandle t = Start(p);
  RunToEnd(t);
  // Without rows there is nothing to write, so the task ends before it makes a private session.
  EXPECT_EQ(Outcome(&t), kTaskResultBadParams);
  EXPECT_TRUE(SentMessages().empty());
}

TEST_F(StatsWriteTaskTest, ACancelDuringTheClosingStepsIsRefused) {
  StatsWriteMessage p;
  AddRow(&p, 0x61, 1, 6, 0x10000001, 1);
  SessionStatsWriteTask task(p.Clone());
  // The task is stepped by hand to stop exactly at step 16, one of the closing steps. The message
  // requests have to be polled in the same loop for it to move on.
  for (int i = 0; i < 200 && task.GetStep() != 16; ++i) {
    task.Update();
    zorn::xapi::PollMessageRequests();
  }
  ASSERT_EQ(task.GetStep(), 16u);
  TaskSignalMessage cancel(0);
  // The cancel is answered with 0 and leaves no mark on the task. Accepting it here could leave
  // the private session standing.
  EXPECT_EQ(DeliverTaskMessage(&task, &cancel), 0u);
  EXPECT_EQ(task.IsCancelled(), 0u);
  for (int i = 0; i < 50 && !task.IsComplete(); ++i) {
    task.Update();
    zorn::xapi::PollMessageRequests();
  }
  // The task then runs on to its normal end, with the delete as its last request and a result of
  // 0.
  EXPECT_EQ(task.GetResultCode(), 0u);
  const auto sent = SentMessages();
  EXPECT_EQ(sent.back(), kXmsgSessionDelete);
}

TEST_F(StatsWriteTaskTest, AStartTimeOutLeavesAndDeletesAndAFailedWriteEnds) {
  StatsWriteMessage p;
  AddRow(&p, 0x71, 1, 6, 0x10000001, 1);
  zorn::xapi::QueueMessageCompletion({1, 0});       // create
  zorn::xapi::QueueMessageCompletion({1, 0});       // join
  zorn::xapi::QueueMessageCompletion({100000, 0});  // start: stuck
  TaskHandle t = Start(p, 1.0f);
  // The start stays pending for 100000 polls, so the clock, moved 100 ms a frame, ends it by
  // time-out.
  RunToEnd(t, 100);
  EXPECT_EQ(Outcome(&t), kTaskResultTimedOut);
  std::vector<uint32_t> sent = SentMessages();
  // Guards the subtraction below, which would wrap with fewer than two messages.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], kXmsgSessionLeave);
  EXPECT_EQ(sent.back(), kXmsgSessionDelete);

  // Throws away the recorded messages of the first half and whatever is left of its queue, so the
  // second half counts from zero.
  zorn::xapi::ResetMiscForTests();
  zorn::xapi::SetSessionServiceScripted(true);
  // The three good completions serve create, join and start, so the fourth, the failure, meets the
  // write.
  for (int i = 0; i < 3; ++i) zorn::xapi::QueueMessageCompletion({1, 0});
  zorn::xapi::QueueMessageCompletion({1, 0x80155206});  // the write fails
  TaskHandle w = Start(p);
  RunToEnd(w);
  EXPECT_NE(Outcome(&w), 0u);
  // The platform's own error is kept in the ticket's extra word, beside the task's result code.
  EXPECT_EQ(w.words[kTicketExtra], 0x80155206u);
  sent = SentMessages();
  // A failed write does not cut the session short: it is still ended, left and deleted, in that
  // order.
  EXPECT_EQ(std::vector<uint32_t>(sent.end() - 3, sent.end()),
            (std::vector<uint32_t>{kXmsgSessionEnd, kXmsgSessionLeave, kXmsgSessionDelete}));
}

}  // namespace
