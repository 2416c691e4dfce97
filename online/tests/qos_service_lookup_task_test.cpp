// The QoS service lookup task: a probe that reaches the service completes
// it; one that ends without contact (or runs past the time-out) is tried
// once more, two such probes give the time-out code and no third probe; a
// cancel releases the probe; a refused probe is translated; only a kind-47
// block is accepted, and a reached service's results fill only a kind-47
// record; every block handed out is released.
#include "online/tasks/qos_service_lookup_task.h"

#include <gtest/gtest.h>

#include "online/online_data.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnet.h"

namespace {

using task_test::KindRecord;

class QosServiceLookupTaskTest : public ::testing::Test {
 protected:
  QosServiceLookupTaskTest() {
    zorn::xapi::ResetNetForTests();
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  ~QosServiceLookupTaskTest() override {
    DestroySessionServices();
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
    zorn::xapi::ResetNetForTests();
  }
  TaskHandle Start(uint32_t recordKind = kQosServiceLookupParamsKind) {
    KindRecord record(recordKind);
    return table_->StartTask(kQosServiceLookupTaskKind, &record, 60.0f);
  }
  QosServiceLookupTask* Task() {
    return static_cast<QosServiceLookupTask*>(table_->entries.head->value.task);
  }
  int Probes() const {
    int n = 0;
    for (const auto& call : zorn::xapi::NetworkCallLog()) n += call == "XNetQosServiceLookup" ? 1 : 0;
    return n;
  }
  int RunToEnd(const TaskHandle& t, int limit = 40) {
    int n = 0;
    for (; n < limit && !table_->IsTaskComplete(t); ++n) table_->UpdateAll();
    return n;
  }
  uint32_t Code(TaskHandle* t) { return task_test::TakenResultCode(table_, t); }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  TaskTable* table_ = nullptr;
};

TEST_F(QosServiceLookupTaskTest, ProbeOutcomesTable) {
  const struct {
    BYTE first, second;
    uint32_t code;
    int probes;
    uint32_t attempts;
  } cases[] = {
      {XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED, 0, 0, 1, 0},
      {XNET_XNQOSINFO_TARGET_CONTACTED, 0, 0, 1, 0},  // contacted before the end counts
      {XNET_XNQOSINFO_COMPLETE, XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED, 0, 2, 1},
      {XNET_XNQOSINFO_COMPLETE, XNET_XNQOSINFO_COMPLETE, kTaskResultTimedOut, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.first) * 16 + c.second);
    zorn::xapi::ClearNetworkCallLog();
    zorn::xapi::SetQosServiceLookupFlags(c.first);
    TaskHandle t = Start();
    for (int i = 0; i < 3; ++i) table_->UpdateAll();  // Validate, Start, the first probe
    EXPECT_EQ(Task()->GetTimeout(), kBaseTimeoutSeconds);
    zorn::xapi::SetQosServiceLookupFlags(c.second);
    RunToEnd(t);
    EXPECT_EQ(Probes(), c.probes);
    EXPECT_EQ(Task()->attempts, c.attempts);
    EXPECT_EQ(Code(&t), c.code);
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  }
}

TEST_F(QosServiceLookupTaskTest, APendingProbeWaitsAndATimedOutOneIsTriedOnceMore) {
  zorn::xapi::SetQosServiceLookupFlags(0);  // still probing
  TaskHandle t = Start();
  for (int i = 0; i < 10; ++i) table_->UpdateAll();
  EXPECT_EQ(Probes(), 1);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  fixture_.Advance(uint32_t(kBaseTimeoutSeconds * 1000) + 1);
  table_->UpdateAll();  // released, counted
  table_->UpdateAll();  // the second probe
  EXPECT_EQ(Probes(), 2);
  EXPECT_EQ(Task()->attempts, 1u);
  zorn::xapi::SetOutstandingQosFlags(XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED);
  RunToEnd(t);
  EXPECT_EQ(Code(&t), 0u);
}

TEST_F(QosServiceLookupTaskTest, ACancelReleasesTheProbe) {
  zorn::xapi::SetQosServiceLookupFlags(0);
  TaskHandle t = Start();
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  Task()->cancelled = 1;
  RunToEnd(t);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  EXPECT_EQ(Code(&t), kTaskResultCancelled);
}

TEST_F(QosServiceLookupTaskTest, ATaskDestroyedWhileWaitingGivesItsBlockBack) {
  zorn::xapi::SetQosServiceLookupFlags(0);
  Start();
  for (int i = 0; i < 4; ++i) table_->UpdateAll();
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  DestroySessionServices();  // the table deletes the task
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
}

TEST_F(QosServiceLookupTaskTest, AReachedServiceFillsAPlainRecordOfItsKindOnly) {
  // Its requests (the host selection, the hand-over) tell a reached service
  // by the results fetch, which copies nothing.
  for (const uint32_t kind : {kQosServiceLookupParamsKind, kQosServiceLookupTaskKind}) {
    SCOPED_TRACE(kind);
    zorn::xapi::SetQosServiceLookupFlags(XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED);
    TaskHandle t = Start();
    RunToEnd(t);
    KindRecord reply(kind);
    const bool plain = kind == kQosServiceLookupParamsKind;
    EXPECT_EQ(table_->TakeResults(&t, &reply), plain ? 1u : 0u);
    if (!plain) {
      EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
    }
  }
  // A service never reached fills nothing.
  zorn::xapi::SetQosServiceLookupFlags(XNET_XNQOSINFO_COMPLETE);
  TaskHandle t = Start();
  RunToEnd(t);
  KindRecord reply(kQosServiceLookupParamsKind);
  EXPECT_EQ(table_->TakeResults(&t, &reply), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
}

TEST_F(QosServiceLookupTaskTest, ARefusedProbeAndAWrongBlock) {
  zorn::xapi::InjectError("XNetQosServiceLookup", 0x80070005);
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Code(&t), LiveResultMap(0x80070005));
  t = Start(kQosServiceLookupTaskKind);  // a block that reads 48
  RunToEnd(t);
  EXPECT_EQ(Code(&t), kTaskResultBadParams);
  EXPECT_EQ(Probes(), 1);
}

}  // namespace
