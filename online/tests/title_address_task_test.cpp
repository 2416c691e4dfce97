// The title address task through the task table: the title's own address
// (port 1000) with the caller's address and the ranked word, an address that
// never comes (the time-out), a network stack that needs help, a cancel the
// task does not take, and parameter or result records of another kind.
#include "online/tasks/title_address_task.h"

#include <gtest/gtest.h>

#include <cstring>

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/member_registry.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnet.h"

namespace {

class TitleAddressTaskTest : public ::testing::Test {
 protected:
  TitleAddressTaskTest() {
    zorn::xapi::ResetNetForTests();
    CreateSessionServices();
    table_ = GetTaskTable();
    GetMemberRegistry()->ranked = 1;
    params_.address.address.block[4] = 0x7F;
    params_.address.address.block[7] = 0x09;
    params_.address.address.port = 1234;
  }
  ~TitleAddressTaskTest() override {
    DestroySessionServices();
    zorn::xapi::ResetNetForTests();
  }
  TaskHandle Start() { return table_->StartTask(kTitleAddressTaskKind, &params_, 5.0f); }
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    online_test::RunTaskToEnd(table_, t, {.frames = 20, .clock = &fixture_, .advanceMs = advanceMs});
  }
  online_test::OnlineHeapFixture fixture_{2u << 20};
  TaskTable* table_ = nullptr;
  TitleAddressMessage params_;
};

TEST_F(TitleAddressTaskTest, DeliversTheTitlesAddressTheCallersAddressAndTheRankedWord) {
  TaskHandle t = Start();
  ASSERT_EQ(t.words[kTicketValue], 0u);
  RunToEnd(t);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  TitleAddressReply reply;
  ASSERT_EQ(table_->TakeResults(&t, &reply), 1u);
  XNADDR own;
  ASSERT_NE(XNetGetTitleXnAddr(&own), kXnAddrPending);
  EXPECT_EQ(std::memcmp(reply.addressA.address.block, own.bytes, sizeof(own.bytes)), 0);
  EXPECT_EQ(reply.addressA.address.port, kPeerAddressDefaultPort);
  EXPECT_EQ(reply.addressB.address.block[7], 0x09);
  EXPECT_EQ(reply.addressB.address.port, 1234);
  EXPECT_EQ(reply.value, 1u);
}

TEST_F(TitleAddressTaskTest, EndsAsTheNetworkStackAnswers) {
  struct Row {
    DWORD flags;
    uint32_t advanceMs;
    uint32_t code;
  };
  const Row rows[] = {
      {kXnAddrPending, 1000, kTaskResultTimedOut},                         // never known: the time-out
      {kXnAddrKnown | kXnAddrTroubleshoot, 0, kTaskResultNetworkTrouble},  // the stack needs help
  };
  for (const Row& row : rows) {
    zorn::xapi::SetTitleAddressFlagsForTests(row.flags);
    TaskHandle t = Start();
    table_->UpdateAll();
    table_->UpdateAll();
    table_->UpdateAll();
    EXPECT_EQ(table_->IsTaskBusy(t), 1u);  // waiting for the address
    RunToEnd(t, row.advanceMs);
    ASSERT_EQ(table_->IsTaskComplete(t), 1u) << row.flags;
    TitleAddressReply reply;
    EXPECT_EQ(table_->TakeResults(&t, &reply), 0u);
    EXPECT_EQ(t.words[kTicketValue], row.code) << row.flags;
  }
}

TEST_F(TitleAddressTaskTest, ACancelIsNotTakenAndRecordsOfAnotherKindAreRefused) {
  zorn::xapi::SetTitleAddressFlagsForTests(kXnAddrPending);
  TaskHandle t = Start();
  table_->UpdateAll();
  table_->UpdateAll();
  const TaskSignalMessage cancel(0);
  EXPECT_EQ(table_->RouteTaskMessage(t, &cancel), 0u);  // the base task takes no cancel
  zorn::xapi::SetTitleAddressFlagsForTests(kXnAddrKnown);
  RunToEnd(t);
  // The result record must be of kind 6.
  EmptyTaskReply other(7);
  EXPECT_EQ(table_->TakeResults(&t, &other), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
  // So must the parameter record.
  task_test::KindRecord foreign(kTitleAddressTaskKind);
  TaskHandle refused = table_->StartTask(kTitleAddressTaskKind, &foreign, 5.0f);
  RunToEnd(refused);
  TitleAddressReply reply;
  EXPECT_EQ(table_->TakeResults(&refused, &reply), 0u);
  EXPECT_EQ(refused.words[kTicketValue], kTaskResultBadParams);
}

}  // namespace
