// The quality-of-service manager's tasks: a lookup of the entries' hosts in
// entry order (each host's result reaches the registry's listeners), none
// for no entries, the release of every lookup, new listen data published
// or refused while not listening, records of another kind refused, and the
// general code without the manager.
#include "online/tasks/qos_manager_tasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/client_payload.h"
#include "online/online_data.h"
#include "online/requests/online_result.h"
#include "online/requests/qos_voice_records.h"
#include "online/services/listener_registry.h"
#include "online/services/qos_manager.h"
#include "online/services/session_events.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnet.h"

namespace {

// Keeps two parallel lists, so the same index in both means the same host. The event code is
// tested before the cast because only a quality-of-service result has the address and result word
// read here. Byte 7 of the address is where the test entries put their host number.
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

// The simulated network is reset before the services are created, so listeners left by an earlier
// test cannot answer this one's probes. The constructor body runs after the members exist, which
// lets it register the listener and create the services with the heap in place.
class QosManagerTasksTest : public ::testing::Test {
 protected:
  QosManagerTasksTest() {
    zorn::xapi::ResetNetForTests();
    zorn::xapi::ResetQosListeners();
    CreateSessionServices();
    table_ = GetTaskTable();
    GetListenerRegistry()->Add(&listener_);
  }
  // Destroying the services must give back every platform lookup block, so each test here also
  // checks for leaks, even one that leaves a lookup running. The heap and the listener are members
  // and outlive this body.
  ~QosManagerTasksTest() override {
    DestroySessionServices();
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
    zorn::xapi::ResetQosListeners();
  }
  // Steps the table at most ten times, so a task that never completes fails the expectation
  // instead of hanging the test. The result code is then taken through the handle.
  uint32_t Run(const TaskMessage& record, uint32_t kind) {
    TaskHandle t = table_->StartTask(kind, &record, 30.0f);
    for (int i = 0; i < 10 && !table_->IsTaskComplete(t); ++i) table_->UpdateAll();
    EXPECT_TRUE(table_->IsTaskComplete(t));
    return task_test::TakenResultCode(table_, &t);
  }
  // Derives every field from one number: host 3 gives an address with 127 in byte 4 and 3 in byte
  // 7, eight id bytes of 3 and sixteen key bytes of 0x53. An id built this way matches a listener
  // started with the same repeated byte.
  static PeerIdRecord Entry(uint8_t host) {
    PeerIdRecord e;
    e.address.address.block[4] = 127;
    e.address.address.block[7] = host;
    std::memset(e.value8.bytes, host, sizeof(e.value8.bytes));
    std::memset(e.value16.bytes, 0x50 + host, sizeof(e.value16.bytes));
    return e;
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  TaskTable* table_ = nullptr;
  AddressListener listener_;
};

TEST_F(QosManagerTasksTest, ALookupProbesTheEntriesHostsInOrder) {
  const uint8_t id[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  // The id of eight 2s is the one Entry(2) carries, so of the three hosts probed only that one has
  // a listener.
  ASSERT_EQ(QosListenStart(GetQosManager(), id, 1, 1, nullptr, 0, 0), 1u);
  // The hosts run downwards so that sorting by address would show up as a changed order.
  PeerIdRecord entries[3] = {Entry(3), Entry(2), Entry(1)};
  QosLookupStartMessage record;
  record.entries = entries;
  record.entryCount = 3;
  EXPECT_EQ(Run(record, kQosLookupStartTaskKind), 0u);
  QosManager* manager = GetQosManager();
  ASSERT_EQ(manager->lookups.count, 1u);
  uint8_t order[3] = {};
  uint32_t i = 0;
  for (auto* n = manager->lookups.head->value.targets.head; n != nullptr; n = n->next)
    order[i++] = n->value.address[7];
  EXPECT_EQ(order[0], 3u);
  EXPECT_EQ(order[2], 1u);
  // Completing the task only starts the lookup; the results reach the listener from the hub's
  // updates. The words line up with the hosts as 3 to 0, 2 to 1 and 1 to 0.
  for (int k = 0; k < 2; ++k) GetNotificationHub()->Update();
  EXPECT_EQ(listener_.hosts, (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(listener_.words, (std::vector<uint32_t>{0, 1, 0}));  // only host 2 listens
}

TEST_F(QosManagerTasksTest, NoEntriesIsRefusedByTheManager) {
  QosLookupStartMessage record;
  EXPECT_EQ(Run(record, kQosLookupStartTaskKind), kTaskResultFailed);
  EXPECT_EQ(GetQosManager()->lookups.count, 0u);
}

TEST_F(QosManagerTasksTest, TheReleaseEndsEveryLookupAndAlwaysSucceeds) {
  TaskKindRecord release(kQosLookupReleaseTaskKind);
  EXPECT_EQ(Run(release, kQosLookupReleaseTaskKind), 0u);  // nothing held
  // Holding the answers back keeps the lookup unfinished, so the release has something to end.
  zorn::xapi::SetQosLookupsPending(true);
  PeerIdRecord entries[2] = {Entry(1), Entry(2)};
  QosLookupStartMessage record;
  record.entries = entries;
  record.entryCount = 2;
  ASSERT_EQ(Run(record, kQosLookupStartTaskKind), 0u);
  GetNotificationHub()->Update();
  // One block is out for two entries: the platform block belongs to the lookup, not to each host.
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  EXPECT_EQ(Run(release, kQosLookupReleaseTaskKind), 0u);
  EXPECT_EQ(GetQosManager()->lookups.count, 0u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  EXPECT_TRUE(listener_.hosts.empty());
}

TEST_F(QosManagerTasksTest, ListenDataIsPublishedOnlyWhileListening) {
  const uint8_t bytes[] = {1, 2, 3, 4};
  QosListenDataMessage record;
  record.data = bytes;
  record.length = sizeof(bytes);
  // The same record is run twice, refused before listening starts and accepted after, so only the
  // listening state can explain the change.
  EXPECT_EQ(Run(record, kQosListenDataTaskKind), kTaskResultFailed);
  const uint8_t id[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  ASSERT_EQ(QosListenStart(GetQosManager(), id, 1, 2, nullptr, 0, 0), 1u);
  EXPECT_EQ(Run(record, kQosListenDataTaskKind), 0u);
  // The platform files the published data under the session id, so the key repeats the byte 4 used
  // to start listening.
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
    // Bad parameters means the task rejected the record's kind; the failed code in the other tests
    // stands for a proper record that could not be carried out.
    EXPECT_EQ(Run(wrong, kind), kTaskResultBadParams);
  }
}

TEST_F(QosManagerTasksTest, WithoutTheManagerEveryTaskFails) {
  // Only the manager goes. The task table stays, so tasks still start and complete, and the
  // lookup's valid entry rules out an empty list as the cause of its failure.
  DestroyQosManager();
  PeerIdRecord entries[1] = {Entry(1)};
  QosLookupStartMessage lookup;
  lookup.entries = entries;
  lookup.entryCount = 1;
  EXPECT_EQ(Run(lookup, kQosLookupStartTaskKind), kTaskResultFailed);
  EXPECT_EQ(Run(TaskKindRecord(kQosLookupReleaseTaskKind), kQosLookupReleaseTaskKind), kTaskResultFailed);
  QosListenDataMessage data;
  EXPECT_EQ(Run(data, kQosListenDataTaskKind), kTaskResultFailed);
}

// The facade's payload delivery runs the tasks: a session list has its
// hosts probed and each answer reaches the event sink as a session address
// event (kind 4), full with the host's published bytes when reached; the
// bare signal ends the probes; a byte block becomes the host's reply.
class AddressSink : public SessionEventSink {
 public:
  // Returns 0 for kinds it does not take and 1 once an event is recorded. The bytes are copied
  // out, so later checks do not depend on how long the event's data pointer stays valid.
  uint32_t DispatchSessionEvent(SessionEventRecord* record) override {
    if (record->kind != 4) return 0;
    const auto* e = static_cast<const SessionAddressEvent*>(record);
    Heard h;
    h.full = e->full;
    h.idByte = e->sessionId.bytes[0];
    h.keyByte = e->sessionKey.bytes[0];
    if (e->data != nullptr) h.bytes.assign(e->data, e->data + e->dataSize);
    heard.push_back(h);
    return 1;
  }
  struct Heard {
    uint32_t full = 0;
    uint8_t idByte = 0;
    uint8_t keyByte = 0;
    std::vector<uint8_t> bytes;
  };
  std::vector<Heard> heard;
};

// Returns 1 when the payload was taken and 0 when refused. The type is passed apart from the
// payload, which lets a test deliver a pair that does not match.
uint32_t Deliver(ClientPayload* payload, uint32_t type) {
  OnlineResult result(type);
  uint32_t w1 = 0;
  uint32_t w2 = 0;
  return GetSessionServices()->DeliverClientPayload(type, payload, &result, &w1, &w2,
                                                    kClientDeliveryConstant);
}

// Host 2 gets id bytes of 2 and key bytes of 0x52, so the single byte the sink keeps of each is
// enough to tell which session answered.
SessionRefRecord ListedSession(uint8_t host) {
  SessionRefRecord r;
  r.host.address.block[4] = 127;
  r.host.address.block[7] = host;
  std::memset(r.sessionId.bytes, host, sizeof(r.sessionId.bytes));
  std::memset(r.key.bytes, 0x50 + host, sizeof(r.key.bytes));
  return r;
}

TEST_F(QosManagerTasksTest, DeliveredPayloadsProbeListedHostsAndAnswerAsAddressEvents) {
  AddressSink sink;
  ASSERT_EQ(GetSessionServices()->SessionServicesListenerAdd(&sink), 1u);
  // Host 2 listens and publishes its bytes through a byte block.
  const uint8_t id[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  ASSERT_EQ(QosListenStart(GetQosManager(), id, 1, 1, nullptr, 0, 0), 1u);
  const uint8_t bytes[] = {9, 8, 7, 6, 5};
  DataBlockPayload block;
  ASSERT_EQ(DataBlockPayloadSetData(&block, bytes, sizeof(bytes)), 1u);
  EXPECT_EQ(Deliver(&block, kDataBlockPayloadType), 1u);

  // The game's listeners going does not silence the facade's relay.
  GetSessionServices()->SessionServicesClearListeners();
  SessionRefListPayload list;
  for (uint8_t host : {2, 3}) {
    const SessionRefRecord r = ListedSession(host);
    ASSERT_EQ(SessionRefVectorPushBack(&list.sessions, &r), 1u);
  }
  EXPECT_EQ(Deliver(&list, kSessionRefListPayloadType), 1u);
  EXPECT_TRUE(sink.heard.empty());  // answers come from the per-frame step
  // The answers keep the list's order: host 2 comes first with the five delivered bytes, then host
  // 3 with no bytes and full at 0.
  for (int k = 0; k < 3; ++k) GetSessionServices()->SessionServicesNotifyTasks();
  ASSERT_EQ(sink.heard.size(), 2u);
  EXPECT_EQ(sink.heard[0].full, 1u);
  EXPECT_EQ(sink.heard[0].idByte, 2u);
  EXPECT_EQ(sink.heard[0].keyByte, 0x52u);
  EXPECT_EQ(sink.heard[0].bytes, (std::vector<uint8_t>{9, 8, 7, 6, 5}));
  EXPECT_EQ(sink.heard[1].full, 0u);  // nobody listens at host 3
  EXPECT_EQ(sink.heard[1].idByte, 3u);
  EXPECT_TRUE(sink.heard[1].bytes.empty());

  // The signal ends probes still out: nothing more is heard of them.
  zorn::xapi::SetQosLookupsPending(true);
  EXPECT_EQ(Deliver(&list, kSessionRefListPayloadType), 1u);
  GetSessionServices()->SessionServicesNotifyTasks();
  EmptyClientPayload signal;
  EXPECT_EQ(Deliver(&signal, kEmptyClientPayloadType), 1u);
  // The held answers are let go only after the signal. A probe still alive would now report and
  // raise the count above 2.
  zorn::xapi::SettleQosLookups();
  for (int k = 0; k < 3; ++k) GetSessionServices()->SessionServicesNotifyTasks();
  EXPECT_EQ(sink.heard.size(), 2u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  // The sink is a local, while the services live until the fixture's destructor, so it is removed
  // before it goes out of scope.
  GetSessionServices()->SessionServicesListenerRemove(&sink);
}

TEST_F(QosManagerTasksTest, DeliveriesThatCannotBeTakenAreRefused) {
  const uint8_t bytes[] = {1};
  DataBlockPayload block;
  ASSERT_EQ(DataBlockPayloadSetData(&block, bytes, 1), 1u);
  SessionRefListPayload empty;
  EmptyClientPayload signal;
  struct Case {
    const char* what;
    ClientPayload* payload;
    uint32_t type;
  };
  // Each case breaks one condition: no listen was started, the list is empty, the payload does not
  // match its type, the pointer is null, or the type is not one the facade takes. All must return
  // 0 and leave no lookup behind.
  for (const Case& c :
       {Case{"bytes while not listening", &block, kDataBlockPayloadType},
        Case{"a list without sessions", &empty, kSessionRefListPayloadType},
        Case{"a payload of another kind", &signal, kDataBlockPayloadType},
        Case{"no payload", nullptr, kSessionRefListPayloadType}, Case{"an unknown type", &signal, 40}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Deliver(c.payload, c.type), 0u);
  }
  EXPECT_EQ(GetQosManager()->lookups.count, 0u);
}

}  // namespace
