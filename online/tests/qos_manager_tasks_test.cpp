// The quality-of-service manager's tasks: a lookup of the entries' hosts in
// entry order (each host's result reaches the registry's listeners), none
// for no entries, the release of every lookup, new listen data published
// or refused while not listening, records of another kind refused, and the
// general code without the manager.
#include "online/tasks/qos_manager_tasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/online_data.h"
#include "online/requests/qos_voice_records.h"
#include "online/service_manager_d0c.h"
#include "online/services/service_manager_d24.h"
#include "online/services/service_manager_d28.h"
#include "online/services/service_manager_d30.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnet.h"

namespace {

class AddressListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* event) override {
    if (event->code != kHubEventQosResult) return;
    const auto* r = static_cast<const QosProbeResult*>(event);
    hosts.push_back(r->address.block[7]);
    words.push_back(r->resultWord);
  }
  std::vector<uint8_t> hosts;
  std::vector<uint32_t> words;
};

class QosManagerTasksTest : public ::testing::Test {
 protected:
  QosManagerTasksTest() {
    zorn::xapi::ResetNetForTests();
    zorn::xapi::ResetQosListeners();
    CreateServiceManagerD0C();
    table_ = GetServiceManagerD24();
    GetServiceManagerD28()->Add(&listener_);
  }
  ~QosManagerTasksTest() override {
    DestroyServiceManagerD0C();
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
    zorn::xapi::ResetQosListeners();
  }
  uint32_t Run(const TaskMessage& record, uint32_t kind) {
    TaskHandle t = table_->StartTask(kind, &record, 30.0f);
    for (int i = 0; i < 10 && !table_->IsTaskComplete(t); ++i) table_->UpdateAll();
    EXPECT_TRUE(table_->IsTaskComplete(t));
    table_->TakeResults(&t, nullptr);
    return t.words[kTicketValue];
  }
  static PeerIdRecord Entry(uint8_t host) {
    PeerIdRecord e;
    e.address.address.block[4] = 127;
    e.address.address.block[7] = host;
    std::memset(e.value8.bytes, host, sizeof(e.value8.bytes));
    std::memset(e.value16.bytes, 0x50 + host, sizeof(e.value16.bytes));
    return e;
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  ServiceManagerD24* table_ = nullptr;
  AddressListener listener_;
};

TEST_F(QosManagerTasksTest, ALookupProbesTheEntriesHostsInOrder) {
  const uint8_t id[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  ASSERT_EQ(QosListenStart(GetServiceManagerD30(), id, 1, 1, nullptr, 0, 0), 1u);
  PeerIdRecord entries[3] = {Entry(3), Entry(2), Entry(1)};
  TaskMessage31 record;
  record.entries = entries;
  record.entryCount = 3;
  EXPECT_EQ(Run(record, kQosLookupStartTaskKind), 0u);
  ServiceManagerD30* manager = GetServiceManagerD30();
  ASSERT_EQ(manager->lookups.count, 1u);
  uint8_t order[3] = {};
  uint32_t i = 0;
  for (auto* n = manager->lookups.head->value.targets.head; n != nullptr; n = n->next)
    order[i++] = n->value.address[7];
  EXPECT_EQ(order[0], 3u);
  EXPECT_EQ(order[2], 1u);
  for (int k = 0; k < 2; ++k) GetServiceManagerD20()->Update();
  EXPECT_EQ(listener_.hosts, (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(listener_.words, (std::vector<uint32_t>{0, 1, 0}));  // only host 2 listens
}

TEST_F(QosManagerTasksTest, NoEntriesIsRefusedByTheManager) {
  TaskMessage31 record;
  EXPECT_EQ(Run(record, kQosLookupStartTaskKind), kTaskResultFailed);
  EXPECT_EQ(GetServiceManagerD30()->lookups.count, 0u);
}

TEST_F(QosManagerTasksTest, TheReleaseEndsEveryLookupAndAlwaysSucceeds) {
  TaskKindRecord release(kQosLookupReleaseTaskKind);
  EXPECT_EQ(Run(release, kQosLookupReleaseTaskKind), 0u);  // nothing held
  zorn::xapi::SetQosLookupsPending(true);
  PeerIdRecord entries[2] = {Entry(1), Entry(2)};
  TaskMessage31 record;
  record.entries = entries;
  record.entryCount = 2;
  ASSERT_EQ(Run(record, kQosLookupStartTaskKind), 0u);
  GetServiceManagerD20()->Update();
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  EXPECT_EQ(Run(release, kQosLookupReleaseTaskKind), 0u);
  EXPECT_EQ(GetServiceManagerD30()->lookups.count, 0u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  EXPECT_TRUE(listener_.hosts.empty());
}

TEST_F(QosManagerTasksTest, ListenDataIsPublishedOnlyWhileListening) {
  const uint8_t bytes[] = {1, 2, 3, 4};
  TaskMessage33 record;
  record.data = bytes;
  record.length = sizeof(bytes);
  EXPECT_EQ(Run(record, kQosListenDataTaskKind), kTaskResultFailed);
  const uint8_t id[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  ASSERT_EQ(QosListenStart(GetServiceManagerD30(), id, 1, 2, nullptr, 0, 0), 1u);
  EXPECT_EQ(Run(record, kQosListenDataTaskKind), 0u);
  XNKID key;
  std::memset(key.ab, 4, sizeof(key.ab));
  std::vector<BYTE> published;
  ASSERT_TRUE(zorn::xapi::QosListenData(key, &published, nullptr));
  // The game bytes close the record.
  ASSERT_GE(published.size(), sizeof(bytes));
  EXPECT_EQ(std::memcmp(published.data() + published.size() - sizeof(bytes), bytes, sizeof(bytes)), 0);
}

TEST_F(QosManagerTasksTest, RecordsOfAnotherKindAreRefused) {
  task_test::KindRecord wrong(5);
  for (uint32_t kind : {kQosLookupStartTaskKind, kQosLookupReleaseTaskKind, kQosListenDataTaskKind}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Run(wrong, kind), kTaskResultBadParams);
  }
}

TEST_F(QosManagerTasksTest, WithoutTheManagerEveryTaskFails) {
  DestroyServiceManagerD30();
  PeerIdRecord entries[1] = {Entry(1)};
  TaskMessage31 lookup;
  lookup.entries = entries;
  lookup.entryCount = 1;
  EXPECT_EQ(Run(lookup, kQosLookupStartTaskKind), kTaskResultFailed);
  EXPECT_EQ(Run(TaskKindRecord(kQosLookupReleaseTaskKind), kQosLookupReleaseTaskKind), kTaskResultFailed);
  TaskMessage33 data;
  EXPECT_EQ(Run(data, kQosListenDataTaskKind), kTaskResultFailed);
}

}  // namespace
