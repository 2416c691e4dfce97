// The session tasks over a session broker in the same process: a host's
// create task makes the broker's session, records it in the member
// registry and listens for probes under the broker's session id; the
// delete task ends it at the broker and closes the handle; a lookup by an
// accepted record finds the session at the broker and probes its host
// through the broker; a request the broker never answers ends its task at
// the time-out, the cancel worker withdrawing it; the QoS service lookup
// reaches the service while the broker answers, and not once it is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "base/blob.h"
#include "online/requests/search_task_records.h"
#include "online/requests/session_start_record.h"
#include "online/services/member_registry.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/qos_service_lookup_task.h"
#include "online/tasks/session_create_task.h"
#include "online/tasks/session_delete_task.h"
#include "online/tasks/session_requests.h"
#include "online/tasks/session_search_task.h"
#include "online/tasks/session_start_task.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/broker/broker_server.h"
#include "runtime/runtime_flags.h"
#include "runtime/tests/console_port_base.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xsession_broker.h"

namespace {

class SessionBrokerTasksTest : public ::testing::Test {
 protected:
  SessionBrokerTasksTest() {
    EXPECT_TRUE(server_.Start(0));
    FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(server_.Port());
    zorn::xapi::ResetBrokerClientForTests();
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetQosListeners();
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  ~SessionBrokerTasksTest() override {
    DestroySessionServices();
    zorn::xapi::ResetBrokerClientForTests();
    FLAGS_broker_storage_() = "";
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetQosListeners();
  }
  // Updates, the clock advanced by `advanceMs` before each, until the task
  // is complete (the broker answers on its own thread); whether it is.
  bool Run(const TaskHandle& t, uint32_t advanceMs = 0) {
    for (int i = 0; i < 2000 && !table_->IsTaskComplete(t); ++i) {
      if (advanceMs != 0) fixture_.Advance(advanceMs);
      table_->UpdateAll();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_TRUE(table_->IsTaskComplete(t));
    return table_->IsTaskComplete(t) != 0;
  }

  // The host's probe socket and the lookup's probes on console ports no
  // other test binds meanwhile (ctest runs tests side by side).
  const zorn::testing::ConsolePortBase portBase_;
  online_test::OnlineHeapFixture fixture_{1u << 20};
  broker::BrokerServer server_;
  TaskTable* table_ = nullptr;
};

// A create record of a host with both contexts.
void FillHostCreate(SessionCreateMessage* create) {
  create->byte = 0;
  create->words[0] = 2;
  create->words[4] = 1;
  for (uint32_t id : {kContextGameType, kContextGameMode}) {
    VariantValue v;
    v.type = kContextValueType;
    v.bits = 1;
    KeyedValueSetSet(create, id, kContextValueType, &v);
  }
}

TEST_F(SessionBrokerTasksTest, ABrokerRefusingTheCreateLeavesNoSessionAndNoHandle) {
  // The hello goes first, then the create meets the script.
  SessionCreateMessage create;
  FillHostCreate(&create);
  server_.ScriptFail(1, 0x80155101);
  TaskHandle t = table_->StartTask(kSessionCreateTaskKind, &create, 30.0f);
  Run(t);
  SessionCreateReply reply;
  EXPECT_EQ(table_->TakeResults(&t, &reply), 0u);
  EXPECT_EQ(t.words[3], 0x80155101u);
  EXPECT_EQ(GetMemberRegistry()->sessionHandle, kNoSessionHandle);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
}

TEST_F(SessionBrokerTasksTest, AHostsSessionLivesAtTheBrokerFromCreateToDelete) {
  SessionCreateMessage create;
  create.byte = 0;      // user 0 hosts
  create.words[0] = 2;  // public slots
  create.words[1] = 0;
  create.words[4] = 1;  // hosting
  for (uint32_t id : {kContextGameType, kContextGameMode}) {
    VariantValue v;
    v.type = kContextValueType;
    v.bits = 1;
    KeyedValueSetSet(&create, id, kContextValueType, &v);
  }
  TaskHandle t = table_->StartTask(kSessionCreateTaskKind, &create, 30.0f);
  Run(t);
  SessionCreateReply reply;
  const uint32_t taken = table_->TakeResults(&t, &reply);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(t.words[3], 0u);
  ASSERT_EQ(taken, 1u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  MemberRegistry* registry = GetMemberRegistry();
  EXPECT_NE(registry->sessionHandle, kNoSessionHandle);
  EXPECT_NE(LoadBE64(reply.sessionId.bytes), 0u);  // the broker's random id
  XNKID key;
  std::memcpy(key.ab, reply.sessionId.bytes, 8);
  EXPECT_TRUE(zorn::xapi::QosListenData(key, nullptr, nullptr));

  task_test::KindRecord remove(kSessionDeleteTaskKind);
  t = table_->StartTask(kSessionDeleteTaskKind, &remove, 30.0f);
  Run(t);
  task_test::KindRecord removed(kSessionDeleteTaskKind);
  EXPECT_EQ(table_->TakeResults(&t, &removed), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(registry->sessionHandle, kNoSessionHandle);
  EXPECT_EQ(zorn::xapi::OpenSessionHandleCount(), 0u);
  EXPECT_FALSE(zorn::xapi::QosListenData(key, nullptr, nullptr));
}

TEST_F(SessionBrokerTasksTest, ALookupByIdFindsTheSessionAtTheBrokerAndProbesItsHost) {
  constexpr uint64_t kOwnId = 0x0009000000000031ull;
  zorn::xapi::SetUserXuid(0, kOwnId);
  SessionCreateMessage create;
  create.byte = 0;
  create.words[0] = 2;
  create.words[4] = 1;
  const uint32_t values[2] = {2, 5};  // game type and mode: the words the host's probe answers
  for (uint32_t i = 0; i < 2; ++i) {
    VariantValue v;
    v.type = kContextValueType;
    v.bits = values[i];
    KeyedValueSetSet(&create, i == 0 ? kContextGameType : kContextGameMode, kContextValueType, &v);
  }
  TaskHandle t = table_->StartTask(kSessionCreateTaskKind, &create, 30.0f);
  Run(t);
  SessionCreateReply reply;
  ASSERT_EQ(table_->TakeResults(&t, &reply), 1u);
  // The host takes a slot, so the session is in use.
  uint32_t user = 0, privateFlag = 0;
  OVERLAPPED joined{};
  const uint32_t r =
      SessionJoinLocalRequest(GetMemberRegistry()->sessionHandle, 1, &user, &privateFlag, &joined);
  ASSERT_TRUE(r == 0 || r == ERROR_IO_PENDING);
  for (int i = 0; i < 2000 && RequestPending(joined); ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  ASSERT_EQ(SessionRequestResult(&joined), 0u);

  SessionSearchMessage lookup;
  lookup.byte = 0;
  lookup.words[2] = 1;
  StoreBE64(lookup.block, kOwnId);
  std::memcpy(lookup.block + kAcceptedRecordSessionIdOffset, reply.sessionId.bytes, 8);
  t = table_->StartTask(kSessionSearchTaskKind, &lookup, 30.0f);
  Run(t);
  SessionSearchReply found;
  ASSERT_EQ(table_->TakeResults(&t, &found), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  ASSERT_EQ(found.results.count, 1u);
  const SessionSearchEntry& e = found.results.data[0];
  EXPECT_EQ(std::memcmp(e.sessionId.bytes, reply.sessionId.bytes, 8), 0);
  EXPECT_EQ(std::memcmp(e.key.bytes, reply.key.bytes, 16), 0);
  EXPECT_EQ(e.counts[0], 2u);  // public slots
  EXPECT_EQ(e.counts[1], 1u);  // one of them filled
  uint64_t host1 = 0, host2 = 0;
  for (uint32_t i = 0; i < e.values.count; ++i) {
    if (e.values.data[i].key == kSearchHostValue1Id) host1 = e.values.data[i].value.value.bits;
    if (e.values.data[i].key == kSearchHostValue2Id) host2 = e.values.data[i].value.value.bits;
  }
  EXPECT_EQ(host1, 2u);
  EXPECT_EQ(host2, 5u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);

  // An id the broker does not know finds nothing, without an error.
  const uint8_t unknown[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(lookup.block + kAcceptedRecordSessionIdOffset, unknown, 8);
  t = table_->StartTask(kSessionSearchTaskKind, &lookup, 30.0f);
  Run(t);
  SessionSearchReply none;
  ASSERT_EQ(table_->TakeResults(&t, &none), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(none.results.count, 0u);
}

TEST_F(SessionBrokerTasksTest, TheServiceLookupReachesTheServiceWhileTheBrokerAnswersAndNotAfter) {
  const auto lookup = [&] {
    task_test::KindRecord params(kQosServiceLookupParamsKind);
    TaskHandle t = table_->StartTask(kQosServiceLookupTaskKind, &params, 30.0f);
    Run(t, 50);
    task_test::KindRecord reply(kQosServiceLookupParamsKind);
    const uint32_t filled = table_->TakeResults(&t, &reply);
    return std::make_pair(filled, t.words[kTicketValue]);
  };
  EXPECT_EQ(lookup(), std::make_pair(1u, 0u));
  server_.Stop();
  EXPECT_EQ(lookup(), std::make_pair(0u, kTaskResultTimedOut));
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
}

TEST_F(SessionBrokerTasksTest, ARequestTheBrokerNeverAnswersEndsAtTheTimeOut) {
  SessionCreateMessage create;
  FillHostCreate(&create);
  TaskHandle t = table_->StartTask(kSessionCreateTaskKind, &create, 30.0f);
  Run(t);
  SessionCreateReply reply;
  ASSERT_EQ(table_->TakeResults(&t, &reply), 1u);
  ASSERT_EQ(server_.SessionCount(), 1u);
  // The session's start reaches the broker, which holds it.
  server_.ScriptHold(1);
  SessionStartMessage start;
  t = table_->StartTask(kSessionStartTaskKind, &start, 2.0f);
  ASSERT_TRUE(Run(t, 50));
  task_test::KindRecord started(kSessionStartTaskKind);
  table_->TakeResults(&t, &started);
  EXPECT_EQ(t.words[kTicketValue], 0x100001u);
  // Withdrawn: the broker's late answer (it never comes) has no record to
  // write into; the session was never started there, nor in play here.
  EXPECT_EQ(GetMemberRegistry()->inPlay, 0u);
  EXPECT_EQ(server_.Dump().find("started"), std::string::npos);
  EXPECT_EQ(server_.SessionCount(), 1u);
}

}  // namespace
