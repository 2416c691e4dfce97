// The session leave task over the scripted session service: remote members
// leave by their ids, then local ones by their controller indices, each kind
// leaves the registry after its request, and one membership report reaches
// the hub's listeners; no members, only local members, a leave whose members
// are gone already, a failing leave tried three times more (the lists built
// again each time, no report), and a cancel that does not stop it.
#include "online/tasks/session_leave_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tasks/session_requests.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xmisc.h"

namespace {

// What the hub's listeners were told: the membership reports' records.
class ReportListener : public HubListener {
 public:
  // Hub events of other kinds fail the cast and are skipped, so a test's report count covers
  // membership reports alone. The records are copied out because the array belongs to the event,
  // whose Reset frees it, and the tests look at them after the task has ended.
  void OnHubEvent(const HubEvent* e) override {
    const auto* report = dynamic_cast<const MemberListEvent*>(e);
    if (report == nullptr) return;
    EXPECT_EQ(report->type, 0u);
    EXPECT_EQ(report->code, kHubEventMemberList);
    std::vector<MemberRecord> records(report->members.data, report->members.data + report->members.count);
    reports.push_back(records);
  }
  // One inner vector per report, so an empty report still counts as one entry and differs from no
  // report at all.
  std::vector<std::vector<MemberRecord>> reports;
};

class SessionLeaveTaskTest : public ::testing::Test {
 protected:
  // The services must exist before the registry, table and hub are fetched.
  SessionLeaveTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSessionServiceScripted(true);
    CreateSessionServices();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    registry_->sessionHandle = 0x2468;
    GetNotificationHub()->AddListener(&listener_);
  }
  // This body runs before the members are destroyed, so the services go while the listener the hub
  // was given and the heap fixture are still alive. Keep fixture_ declared first, as it is then
  // destroyed last.
  ~SessionLeaveTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  // The record names just the kind; who leaves comes from the registry. It dies when this returns,
  // so nothing may read it once StartTask is done.
  TaskHandle Start() {
    task_test::KindRecord record(kSessionLeaveTaskKind);
    return table_->StartTask(kSessionLeaveTaskKind, &record, 30.0f);
  }
  void RunToEnd(const TaskHandle& t) { online_test::RunTaskToEnd(table_, t, {.messages = true}); }
  // The leave requests sent: {form, count, items as 64-bit values}.
  struct Leave {
    uint8_t form;
    std::vector<uint64_t> items;
  };
  // Decodes each recorded leave request: big-endian session handle at byte 0, form at 4,
  // big-endian count at 5, items from 9. Ids take 8 bytes and controller indices 4, so two ids
  // make 25 bytes and one index makes 13. The exact size check also catches trailing bytes.
  std::vector<Leave> LeavesSent() const {
    std::vector<Leave> out;
    for (const auto& m : zorn::xapi::RecordedMessages()) {
      if (m.message != kXmsgSessionLeave) continue;
      EXPECT_GE(m.buffer.size(), 9u);
      EXPECT_EQ(LoadBE32(m.buffer.data()), 0x2468u);
      Leave leave{m.buffer[4], {}};
      const uint32_t count = LoadBE32(m.buffer.data() + 5);
      const size_t item = leave.form == kSessionLeaveByIds ? 8 : 4;
      EXPECT_EQ(m.buffer.size(), 9 + count * item);
      for (uint32_t i = 0; i < count; ++i)
        leave.items.push_back(item == 8 ? LoadBE64(m.buffer.data() + 9 + 8 * i)
                                        : LoadBE32(m.buffer.data() + 9 + 4 * i));
      out.push_back(leave);
    }
    return out;
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
  ReportListener listener_;
};

TEST_F(SessionLeaveTaskTest, RemoteThenLocalMembersLeaveAndOneReportGoesToTheHub) {
  registry_->AddMember(0, Id64(0x0009000000000021ull), 0);
  registry_->AddMember(1, Id64(0x0009000000000011ull), 2);  // local, controller 2
  registry_->AddMember(0, Id64(0x0009000000000022ull), 0);
  TaskHandle t = Start();
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  task_test::KindRecord out(kSessionLeaveTaskKind);
  table_->TakeResults(&t, &out);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  const auto leaves = LeavesSent();
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].form, kSessionLeaveByIds);
  EXPECT_EQ(leaves[0].items, (std::vector<uint64_t>{0x0009000000000021ull, 0x0009000000000022ull}));
  EXPECT_EQ(leaves[1].form, kSessionLeaveByIndices);
  EXPECT_EQ(leaves[1].items, (std::vector<uint64_t>{2}));
  EXPECT_EQ(registry_->MemberCount(), 0u);
  ASSERT_EQ(listener_.reports.size(), 1u);
  const auto& records = listener_.reports[0];
  ASSERT_EQ(records.size(), 3u);
  // The local member heads the report although it was added second and left in the second request.
  EXPECT_EQ(records[0].userIndex, 2);
  EXPECT_EQ(records[0].left, 1u);
  EXPECT_EQ(records[0].local, 1u);
  EXPECT_EQ(records[0].userId.value, 0x0009000000000011ull);
  EXPECT_EQ(records[1].userIndex, kMemberRecordRemote);
  EXPECT_EQ(records[1].local, 0u);
  EXPECT_EQ(records[2].userId.value, 0x0009000000000022ull);
}

// Row one sends nothing yet still gives one empty report. Row two puts both local members in a
// single request. In row three both leaves are answered 0x80155206, which counts as done: the
// ticket is 0, the registry empties, and two requests in all mean neither was retried.
TEST_F(SessionLeaveTaskTest, NoMembersOnlyLocalOnesAndMembersGoneAlready) {
  struct Row {
    int locals, remotes;
    uint32_t answer;  // of every leave
    size_t leaves;
  };
  const Row rows[] = {{0, 0, 0, 0}, {2, 0, 0, 1}, {1, 1, 0x80155206, 2}};
  for (const Row& row : rows) {
    // Clears the messages recorded for the previous row, so LeavesSent counts this row's alone;
    // scripting is then switched on again. The registry is not reset here: each row relies on the
    // one before having emptied it.
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSessionServiceScripted(true);
    listener_.reports.clear();
    for (int i = 0; i < row.locals; ++i) registry_->AddMember(1, Id64(0x100 + uint64_t(i)), uint8_t(i));
    for (int i = 0; i < row.remotes; ++i) registry_->AddMember(0, Id64(0x200 + uint64_t(i)), 0);
    for (size_t i = 0; i < row.leaves; ++i) zorn::xapi::QueueMessageCompletion({1, row.answer});
    TaskHandle t = Start();
    RunToEnd(t);
    task_test::KindRecord out(kSessionLeaveTaskKind);
    table_->TakeResults(&t, &out);
    EXPECT_EQ(t.words[kTicketValue], 0u) << row.locals << row.remotes;
    EXPECT_EQ(LeavesSent().size(), row.leaves);
    EXPECT_EQ(registry_->MemberCount(), 0u);
    ASSERT_EQ(listener_.reports.size(), 1u);
    EXPECT_EQ(listener_.reports[0].size(), size_t(row.locals + row.remotes));
  }
}

TEST_F(SessionLeaveTaskTest, AFailingLeaveIsTriedThreeTimesMoreWithoutAReport) {
  registry_->AddMember(0, Id64(0x301), 0);
  registry_->AddMember(0, Id64(0x302), 0);
  // One failing answer for the first attempt and one for each of the three retries.
  for (int i = 0; i < 4; ++i) zorn::xapi::QueueMessageCompletion({1, 0x80004005});
  TaskHandle t = Start();
  const TaskSignalMessage cancel(0);
  // Routed before the task is first stepped; the ticket below still carries the service's error
  // and all four attempts are made.
  EXPECT_EQ(table_->RouteTaskMessage(t, &cancel), 0u);  // not stopped by a cancel
  RunToEnd(t);
  task_test::KindRecord out(kSessionLeaveTaskKind);
  table_->TakeResults(&t, &out);
  // The ticket's value holds the mapped result, while its extra word keeps the service's raw code.
  EXPECT_EQ(t.words[kTicketValue], LiveResultMap(0x80004005));
  EXPECT_EQ(t.words[kTicketExtra], 0x80004005u);
  const auto leaves = LeavesSent();
  ASSERT_EQ(leaves.size(), 4u);
  // Each run lists the members afresh: two ids every time.
  for (const auto& leave : leaves) EXPECT_EQ(leave.items.size(), 2u);
  EXPECT_EQ(registry_->MemberCount(), 2u);  // the failed leave keeps them
  EXPECT_TRUE(listener_.reports.empty());
}

TEST(MemberRecords, SixteenRecordsGrowTheArrayAndAResetFreesIt) {
  // Declared before the event so that the heap outlives the event's array.
  online_test::OnlineHeapFixture fixture{1u << 20};
  MemberListEvent event;
  MemberRecord r;
  r.userIndex = 3;
  r.userId.value = 42;
  ASSERT_EQ(ArrayPushBack(&event.members, r), 1u);
  EXPECT_EQ(event.members.capacity, 16u);
  for (int i = 1; i < 16; ++i) ASSERT_EQ(ArrayPushBack(&event.members, r), 1u);
  // The array has already doubled with 16 records in it: growth comes when the count reaches the
  // capacity, not at the seventeenth push, so a spare slot remains.
  EXPECT_EQ(event.members.capacity, 32u);
  EXPECT_EQ(event.members.count, 16u);
  EXPECT_EQ(event.members.data[15].userId.value, 42u);
  EXPECT_EQ(event.members.data[0].userIndex, 3);
  event.Reset();
  EXPECT_EQ(event.members.count, 0u);
  EXPECT_EQ(event.members.data, nullptr);
  // A second reset, now with no array to free, must be harmless and leave the event's code in
  // place.
  event.Reset();
  EXPECT_EQ(event.code, kHubEventMemberList);
}

}  // namespace
