// The statistics read task through the task table and the platform's
// statistics reads: rows of listed users sorted by rank (a user without a
// row left out) with their columns as values, rows from a rank on and around
// a user through an enumerator (closed after), the column limit, refusals,
// a time-out while the enumeration pends, and a results block whose counts
// or offsets pass its buffer.
#include "online/tasks/stats_read_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xstats.h"
#include "tools/fixtures/platform_result_writer.h"

namespace {

// The fixture scripts its rows under this view and Params asks for the same one.
constexpr uint32_t kStatsView = 3;

// The numbers follow from the rank so that a test can work them out: rank 2 gives the value 998
// and 20 in column 1. Column 4 has type 0, a column without a value.
zorn::xapi::ScriptedStatsRow StatsRowOf(uint64_t user, uint32_t rank, const char* name) {
  zorn::xapi::ScriptedStatsRow r;
  r.userId = user;
  r.rank = rank;
  r.value = 1000 - rank;
  r.name = name;
  zorn::xapi::ScriptedProperty wins;
  wins.type = kPlatformTypeInt32;
  wins.bits = rank * 10;
  zorn::xapi::ScriptedProperty title;
  title.type = kPlatformTypeText;
  // Big-endian 16-bit characters without a terminator. The task has to deliver them as the narrow,
  // terminated text "Champ".
  title.data = {0, 'C', 0, 'h', 0, 'a', 0, 'm', 0, 'p'};
  zorn::xapi::ScriptedProperty none;
  none.type = 0;
  r.columns = {{1, wins}, {2, title}, {4, none}};
  return r;
}

// Looks a column up by its plain number, 1 or 2, though the query asks for it as 0x10000001 or
// 0x10000002. Returns null for a column left out of the row. The pointer leads into the row and is
// valid only while the row is.
const KeyedValue* ColumnOf(const IdPropertyItem& row, uint32_t id) {
  for (uint32_t i = 0; i < row.values.count; ++i) {
    if (row.values.data[i].key == id) return &row.values.data[i];
  }
  return nullptr;
}

class StatsReadTaskTest : public ::testing::Test {
 protected:
  // The platform's rows and pending operations are shared by the whole process, so they are reset
  // before the view is scripted. The task table is fetched once the services exist.
  StatsReadTaskTest() {
    zorn::xapi::ResetStatsForTests();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::SetStatsView(kStatsView, {StatsRowOf(0x21, 1, "First"), StatsRowOf(0x22, 2, "Second"),
                                          StatsRowOf(0x23, 3, "Third"), StatsRowOf(0x24, 4, "Fourth"),
                                          StatsRowOf(0x25, 5, "Fifth")});
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  // The services go down first, while the platform state their tasks may still use is in place.
  ~StatsReadTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetStatsForTests();
  }
  // Fills a query for the scripted view with the given mode, users and number of columns.
  static void Params(StatsReadMessage* p, uint32_t mode, const std::vector<uint64_t>& users,
                     uint32_t columns = 3) {
    p->wordA = mode;
    p->wordB = kStatsView;
    for (uint32_t c = 1; c <= columns; ++c) {
      KeyedValue column;
      // The third column asks for id 4, the one without a value, so the default three are 1, 2 and
      // 4. With four or more columns id 4 is asked for twice, and the list still has the length
      // given.
      column.key = 0x10000000u | (c == 3 ? 4 : c);
      ASSERT_EQ(KeyedValueVectorAppend(&p->values, &column), 1u);
    }
    for (uint64_t u : users) {
      Id64 id(u);
      ASSERT_EQ(RefVectorPushBack(&p->ids, &id), 1u);
    }
  }
  TaskHandle Start(const StatsReadMessage& params, float timeout = 30.0f) {
    return table_->StartTask(kStatsReadTaskKind, &params, timeout);
  }
  // The run is limited to 200 frames. Pending operations are polled along with the task, since a
  // read could not finish otherwise.
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    online_test::RunClockedToEnd(
        table_, t, {.frames = 200, .operations = true, .clock = &fixture_, .advanceMs = advanceMs});
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
};

// The users are asked for as 0x24, 0x99, 0x22 and come back as 0x22 (rank 2), then 0x24 (rank 4).
TEST_F(StatsReadTaskTest, ListedUsersComeBackSortedByRankWithTheirColumns) {
  StatsReadMessage params;
  Params(&params, 1, {0x24, 0x99, 0x22});
  TaskHandle t = Start(params);
  RunToEnd(t);
  StatsReadReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(out.wordB, 5u);       // the view's total rows
  ASSERT_EQ(out.rows.count, 2u);  // 0x99 has no row
  const IdPropertyItem& first = out.rows.data[0];
  EXPECT_EQ(first.ownerId.value, 0x22u);
  EXPECT_EQ(first.secondValue, 2);
  EXPECT_EQ(first.firstValue, 998);
  EXPECT_EQ(std::string(OnlineStringText(&first.ownerName)), "Second");
  ASSERT_NE(ColumnOf(first, 1), nullptr);
  // The platform's 32-bit integer arrives as type 6, with rank 2 times 10 as its bits.
  EXPECT_EQ(ColumnOf(first, 1)->value.value.type, 6);
  EXPECT_EQ(ColumnOf(first, 1)->value.value.bits, 20u);
  const KeyedValue* text = ColumnOf(first, 2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->typeByte, 12);
  EXPECT_EQ(std::string(static_cast<const char*>(text->value.value.pointer)), "Champ");
  EXPECT_EQ(ColumnOf(first, 4), nullptr);  // a column without a value is left out
  EXPECT_EQ(out.rows.data[1].ownerId.value, 0x24u);
  // The platform still receives the users in the caller's order, with the unknown one among them.
  // Sorting and leaving out happen on the way back.
  EXPECT_EQ(zorn::xapi::LastStatsReadUsers(), (std::vector<uint64_t>{0x24, 0x99, 0x22}));
}

TEST_F(StatsReadTaskTest, EnumerationsFromARankAndAroundAUserCloseTheirEnumerator) {
  // The count is compared with this starting number, not with zero, so handles open for other
  // reasons do not matter.
  const size_t handles = zorn::xapi::OpenHandleCount();
  StatsReadMessage byValue;
  Params(&byValue, 2, {});
  // From rank 3 with two rows wanted, the answer is ranks 3 and 4, users 0x23 and 0x24.
  byValue.value = 3;
  byValue.lastWord = 2;
  TaskHandle t = Start(byValue);
  RunToEnd(t);
  StatsReadReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  ASSERT_EQ(out.rows.count, 2u);
  EXPECT_EQ(out.rows.data[0].ownerId.value, 0x23u);
  EXPECT_EQ(out.rows.data[1].ownerId.value, 0x24u);
  StatsReadMessage around;
  Params(&around, 3, {0x24});
  // Three rows around rank 4 are ranks 3 to 5, so the user asked for stands in the middle.
  around.lastWord = 3;
  TaskHandle a = Start(around);
  RunToEnd(a);
  StatsReadReply near;
  ASSERT_EQ(table_->TakeResults(&a, &near), 1u);
  ASSERT_EQ(near.rows.count, 3u);
  EXPECT_EQ(near.rows.data[0].ownerId.value, 0x23u);
  EXPECT_EQ(near.rows.data[2].ownerId.value, 0x25u);
  EXPECT_EQ(zorn::xapi::OpenHandleCount(), handles);
}

TEST_F(StatsReadTaskTest, LimitsAndRefusals) {
  struct Case {
    uint32_t mode;
    uint32_t columns;
    bool users;
    uint32_t code;
  };
  // 64 columns are the most accepted and 65 get a code of their own. Mode 4 is unknown, and modes
  // 1 and 3 need a user.
  for (const Case c : {Case{1, 64, true, 0}, Case{1, 65, true, kStatsResultTooManyColumns},
                       Case{4, 1, true, kTaskResultBadParams}, Case{1, 1, false, kTaskResultBadParams},
                       Case{3, 1, false, kTaskResultBadParams}}) {
    StatsReadMessage params;
    Params(&params, c.mode, c.users ? std::vector<uint64_t>{0x21} : std::vector<uint64_t>{}, c.columns);
    // A row count is set in each case, so mode 3 is refused for its missing user and not for a
    // count of zero.
    params.lastWord = 1;
    TaskHandle t = Start(params);
    RunToEnd(t);
    StatsReadReply out;
    EXPECT_EQ(table_->TakeResults(&t, &out), c.code == 0 ? 1u : 0u) << c.mode << " " << c.columns;
    EXPECT_EQ(t.words[kTicketValue], c.code) << c.mode << " " << c.columns;
  }
}

TEST_F(StatsReadTaskTest, ATimeOutWhileTheEnumerationPendsCancelsAndCloses) {
  // The enumeration stays pending far longer than the 200 frames of the run, so the time-out is
  // the only way the task can end.
  zorn::xapi::SetPendingPolls("XEnumerate", 100000);
  const size_t handles = zorn::xapi::OpenHandleCount();
  StatsReadMessage params;
  Params(&params, 2, {});
  params.lastWord = 2;
  TaskHandle t = Start(params, 1.0f);
  // At 100 ms a frame the clock passes the one-second limit after about ten frames.
  RunToEnd(t, 100);
  StatsReadReply out;
  EXPECT_EQ(table_->TakeResults(&t, &out), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
  // Ending the task is not enough: the pending operation must be gone and the enumerator's handle
  // closed as well.
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
  EXPECT_EQ(zorn::xapi::OpenHandleCount(), handles);
}

TEST_F(StatsReadTaskTest, AResultsBlockPastItsBufferIsRefused) {
  StatsReadMessage params;
  Params(&params, 1, {0x21, 0x22});
  // The task is built and stepped without the table, so the test can alter its results between the
  // end of the read and GetResults.
  StatsReadTask task(params.Clone());
  for (int i = 0; i < 20 && !task.IsComplete(); ++i) {
    task.Update();
    zorn::xapi::PollPendingOperations();
  }
  ASSERT_EQ(task.GetResultCode(), 0u);
  const uint32_t size = task.resultsSize;
  const uint32_t view = 8;
  // Numbers in the block are big-endian, and offsets count from its start.
  const uint32_t rows = LoadBE32(task.results + view + 12);
  struct Case {
    uint32_t at;
    uint32_t value;
  };
  // One word is damaged per case: the view's offset, the row count, the rows' offset, then the
  // first row's column count and column offset. A count of 0x10000000 times 16 is 0 in 32 bits, so
  // a wrapped size must not pass for a small one.
  for (const Case c : {Case{4, size - 4}, Case{view + 8, 0x10000000}, Case{view + 12, size},
                       Case{rows + 40, 0x0FFFFFFF}, Case{rows + 44, size - 8}}) {
    std::vector<uint8_t> saved(task.results, task.results + size);
    StoreBE32(task.results + c.at, c.value);
    StatsReadReply out;
    EXPECT_EQ(task.GetResults(&out), 0u) << c.at;
    EXPECT_EQ(task.GetResultCode(), kTaskResultFailed);
    // Clears the failure GetResults has just recorded. The block is restored too, so the next case
    // starts from a good result.
    task.SetResult(0, 0);
    std::memcpy(task.results, saved.data(), size);
  }
  // A text column whose data passes the block is left out of its row.
  const uint32_t columns = LoadBE32(task.results + rows + 44);
  // This is the second column of the first row. Its text now starts at the last byte of the block,
  // where it cannot fit, and only that column is dropped: the row and its column 1 stay.
  StoreBE32(task.results + columns + kStatsColumnBytes + 20, size - 1);
  StatsReadReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  ASSERT_EQ(out.rows.count, 2u);
  EXPECT_EQ(ColumnOf(out.rows.data[0], 2), nullptr);
  EXPECT_NE(ColumnOf(out.rows.data[0], 1), nullptr);
}

TEST_F(StatsReadTaskTest, AWrittenResultsBlockComesBackSortedWithItsColumns) {
  fixtures::PlatformPropertySpec value64;
  value64.type = 7;
  // The two halves differ, so a swapped or lost half would show.
  value64.bits = 0x0000000100000002ull;
  fixtures::PlatformPropertySpec ratio;
  ratio.type = 5;
  ratio.bits = 0x3F000000;
  // The 9 is the view's total and need not match the three rows written. The row with rank 0 is
  // dropped and the others are turned round: rank 2, then rank 7.
  const fixtures::Bytes block = fixtures::WriteStatsResults(kStatsView, 9,
                                                            {{0x31, 7, 70, "Late", {{3, ratio}}},
                                                             {0x32, 0, 0, "Gone", {}},
                                                             {0x33, 2, 20, "Early", {{5, value64}}}});
  StatsReadMessage params;
  Params(&params, 1, {0x31});
  // This task is never updated. GetResults reads the block placed in it as if a read had just
  // finished.
  StatsReadTask task(params.Clone());
  SetOnlineAllocTag(2);
  // The block comes from the online allocator under tag 2, and the tag is set back to 0 straight
  // after so that later allocations do not carry it.
  task.results = static_cast<uint8_t*>(OnlineAllocFlags(uint32_t(block.size()), 16));
  SetOnlineAllocTag(0);
  ASSERT_NE(task.results, nullptr);
  task.resultsSize = uint32_t(block.size());
  std::memcpy(task.results, block.data(), block.size());
  StatsReadReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  EXPECT_EQ(out.wordB, 9u);
  ASSERT_EQ(out.rows.count, 2u);
  EXPECT_EQ(out.rows.data[0].ownerId.value, 0x33u);
  // Platform types are translated on the way: 7 becomes 14 here, and 5 becomes 10 in the other
  // row.
  EXPECT_EQ(ColumnOf(out.rows.data[0], 5)->value.value.type, 14);
  EXPECT_EQ(ColumnOf(out.rows.data[0], 5)->value.value.bits, 0x0000000100000002ull);
  EXPECT_EQ(out.rows.data[1].ownerId.value, 0x31u);
  EXPECT_EQ(ColumnOf(out.rows.data[1], 3)->value.value.type, 10);
  EXPECT_EQ(std::string(OnlineStringText(&out.rows.data[1].ownerName)), "Late");
}

}  // namespace
