// The facade creates the session-services managers with itself, in order,
// undoes all of them when one fails, forwards the game's settings to them
// and steps the tasks, then the hub, once per update.
#include <gtest/gtest.h>

#include <vector>

#include "online/frontend/game_handler_standin.h"
#include "online/online_data.h"
#include "online/service_manager_d0c.h"
#include "online/services/hub_events.h"
#include "online/services/service_manager_d1c.h"
#include "online/services/service_manager_d20.h"
#include "online/services/service_manager_d24.h"
#include "online/services/service_manager_d28.h"
#include "online/services/service_manager_d2c.h"
#include "online/services/service_manager_d30.h"
#include "online/tasks/task_driver.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnotify.h"

namespace {

using task_test::KindRecord;
using task_test::ScriptTask;

class CountingListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* e) override {
    codes.push_back(e->code);
    if (registry != nullptr) registry->Remove(this);
  }
  std::vector<uint32_t> codes;
  ServiceManagerD28* registry = nullptr;
};

class NullHandler : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return 1;
  }
  uint32_t SendToPeer(uint32_t, const Id64*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t,
                      uint32_t) override {
    return 1;
  }
};

// Fills a reply record of its own kind (its type code becomes 600).
class FacadeReplyTask : public ScriptTask {
 public:
  using ScriptTask::ScriptTask;
  uint32_t GetResults(void* out) override {
    auto* reply = static_cast<TaskMessage*>(out);
    if (reply == nullptr || reply->typeCode != 60) return 0;
    reply->typeCode = 600;
    return 1;
  }
};

OnlineTaskCore* MakeFacadeScriptTask(uint32_t kind, TaskMessage* copy) {
  return kind >= 60 ? OnlineNew<FacadeReplyTask>(2, copy) : nullptr;
}

class ServiceFacadeTest : public ::testing::Test {
 protected:
  ~ServiceFacadeTest() override {
    DestroyServiceManagerD0C();
    SetOnlineAllocHook(OnlineHeapAllocHook);
    SetOnlineTaskMaker(nullptr);
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

bool AllManagers() {
  return GetServiceManagerD1C() != nullptr && GetServiceManagerD20() != nullptr &&
         GetServiceManagerD24() != nullptr && GetServiceManagerD28() != nullptr &&
         GetServiceManagerD30() != nullptr;
}
bool NoManagers() {
  return GetServiceManagerD1C() == nullptr && GetServiceManagerD20() == nullptr &&
         GetServiceManagerD24() == nullptr && GetServiceManagerD28() == nullptr &&
         GetServiceManagerD30() == nullptr;
}

TEST_F(ServiceFacadeTest, CreatesAndDestroysTheManagersWithItself) {
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  EXPECT_TRUE(AllManagers());
  DestroyServiceManagerD0C();
  EXPECT_EQ(GetServiceManagerD0C(), nullptr);
  EXPECT_TRUE(NoManagers());
}

TEST_F(ServiceFacadeTest, AnyFailedManagerUndoesTheWholeGroup) {
  // The facade is the first allocation; fail each later one in turn.
  for (int failAt = 2; failAt <= 14; ++failAt) {
    static int count, limit;
    count = 0;
    limit = failAt;
    SetOnlineAllocHook([](uint32_t tag, uint32_t size, uint32_t alignment) -> void* {
      return ++count == limit ? nullptr : OnlineHeapAllocHook(tag, size, alignment);
    });
    ServiceManagerD0C* d0c = CreateServiceManagerD0C();
    SetOnlineAllocHook(OnlineHeapAllocHook);
    if (d0c == nullptr) {
      EXPECT_EQ(GetServiceManagerD0C(), nullptr) << failAt;
      EXPECT_TRUE(NoManagers()) << failAt;
    } else {
      EXPECT_TRUE(AllManagers()) << failAt;
      DestroyServiceManagerD0C();
    }
  }
}

TEST_F(ServiceFacadeTest, TheMemberQueriesReachTheVoiceChatManager) {
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  constexpr uint64_t kPeer = 0xA1;
  EXPECT_EQ(d0c->D0CSetMemberValue(kPeer, 1), 0u);  // not in the roster
  EXPECT_EQ(d0c->D0CMemberQueryOn(kPeer), 1u);      // unknown counts as muted
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  ASSERT_EQ(voice->AddMember(0, 0, Id64(kPeer)), 1u);
  voice->FindMember(Id64(kPeer))->mutedByLocalUser = 0;
  EXPECT_EQ(d0c->D0CMemberQueryOn(kPeer), 0u);
  EXPECT_EQ(d0c->D0CSetMemberValue(kPeer, 1), 1u);
  EXPECT_EQ(d0c->D0CMemberQueryOn(kPeer), 1u);
  EXPECT_EQ(d0c->D0CGetMemberWord(kPeer), 0u);
  voice->SetHasVoice(Id64(kPeer), 1);
  EXPECT_EQ(d0c->D0CGetMemberWord(kPeer), 1u);
  DestroyServiceManagerD0C();
}

// The mute answer with the peer's mute, the removal of a remote member and
// of the local one, the local flag and the hub's presence.
TEST_F(ServiceFacadeTest, TheRosterEntriesReachTheVoiceChatManager) {
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  constexpr uint64_t kPeer = 0xB2;
  constexpr uint64_t kLocal = 0xB3;
  ServiceManagerD2C* voice = GetServiceManagerD2C();
  EXPECT_EQ(d0c->D0CMemberQueryOff(kPeer), 1u);  // unknown counts as muted
  EXPECT_EQ(d0c->D0CMemberUpdate(kPeer), 0u);
  ASSERT_EQ(voice->AddMember(0, 0, Id64(kPeer)), 1u);
  RosterEntry* peer = voice->FindMember(Id64(kPeer));
  peer->mutedByLocalUser = 0;
  // Only the peer's own mute is left: the query without the peer's mute
  // hears it, the other does not.
  EXPECT_EQ(d0c->D0CMemberQueryOn(kPeer), 0u);
  EXPECT_EQ(d0c->D0CMemberQueryOff(kPeer), 1u);
  peer->mutedByPeer = 0;
  EXPECT_EQ(d0c->D0CMemberQueryOff(kPeer), 0u);
  EXPECT_EQ(d0c->D0CMemberUpdate(kPeer), 1u);
  EXPECT_EQ(voice->FindMember(Id64(kPeer)), nullptr);
  EXPECT_EQ(voice->remotes.count, 0u);
  voice->SetVoiceAllowed(1);
  ASSERT_EQ(voice->AddMember(1, 0, Id64(kLocal)), 1u);
  ASSERT_EQ(voice->FindMember(Id64(kLocal)), &voice->local);
  EXPECT_EQ(d0c->D0CMemberUpdate(kLocal), 1u);
  EXPECT_EQ(voice->FindMember(Id64(kLocal)), nullptr);
  voice->SetLocalFlag(0);
  EXPECT_EQ(d0c->D0CGetD2CWord(), 0u);
  voice->SetLocalFlag(1);
  EXPECT_EQ(d0c->D0CGetD2CWord(), 1u);
  EXPECT_EQ(d0c->D0CHasD20(), 1u);
  DestroyServiceManagerD20();
  EXPECT_EQ(d0c->D0CHasD20(), 0u);
  EXPECT_EQ(d0c->D0CGetD2CWord(), 0u);  // the hub took its voice chat manager
  EXPECT_EQ(d0c->D0CMemberQueryOff(kPeer), 0u);
}

TEST_F(ServiceFacadeTest, SettingsReachTheMemberRegistry) {
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  ServiceManagerD1C* registry = GetServiceManagerD1C();
  d0c->D0CRangeCheck(7.0f);
  EXPECT_EQ(registry->GetLevel(), 7.0f);
  EXPECT_EQ(d0c->D0CGetTimingValue(), 7.0f);
  const Id64 id(0x0009000000000123ull);
  d0c->D0CSetD1CId(&id);
  EXPECT_EQ(registry->ownId.value, id.value);
  EXPECT_EQ(d0c->D0CBothSwitchesOn(), 1u);
  d0c->ServiceD0CSetLinkState(0, 1);
  EXPECT_EQ(registry->switchB, 0u);
  EXPECT_EQ(d0c->D0CBothSwitchesOn(), 0u);
  registry->SetInPlay(1);
  EXPECT_EQ(d0c->D0CInPlay(), 1u);
  // The facade attached its own game handler; another is refused.
  EXPECT_EQ(GetServiceManagerD20()->handler, d0c->gameHandler);
  NullHandler handler;
  EXPECT_EQ(d0c->D0CAttachHandler(&handler), 0u);
  GetServiceManagerD20()->handler = nullptr;
  EXPECT_EQ(d0c->D0CAttachHandler(&handler), 1u);
  EXPECT_EQ(GetServiceManagerD20()->handler, &handler);
  EXPECT_EQ(d0c->D0CAttachHandler(&handler), 0u);
}

TEST_F(ServiceFacadeTest, TheListenerRegistryKeepsUniqueListenersInOrder) {
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  CountingListener a, b, c;
  EXPECT_EQ(d0c->D0CAddListener(&a), 1u);
  EXPECT_EQ(d0c->D0CAddListener(&a), 0u);
  EXPECT_EQ(d0c->D0CAddListener(nullptr), 0u);
  EXPECT_EQ(d0c->D0CAddListener(&b), 1u);
  EXPECT_EQ(d0c->D0CAddListener(&c), 1u);
  EXPECT_EQ(d0c->D0CRemoveListener(&b), 1u);
  EXPECT_EQ(d0c->D0CRemoveListener(&b), 0u);
  ServiceManagerD28* registry = GetServiceManagerD28();
  EXPECT_EQ(registry->listeners.head->value, &a);
  EXPECT_EQ(registry->listeners.tail->value, &c);
  a.registry = registry;  // leaves while told
  StatusEvent e(0, 4);
  EXPECT_EQ(registry->Deliver(&e), 2u);
  EXPECT_EQ(registry->Deliver(&e), 1u);
  EXPECT_EQ(a.codes.size(), 1u);
  EXPECT_EQ(c.codes.size(), 2u);
  d0c->D0CClearListeners();
  EXPECT_EQ(registry->listeners.count, 0u);
  EXPECT_EQ(registry->Deliver(&e), 0u);
}

TEST_F(ServiceFacadeTest, TheUpdateStepsTheTasksThenTheHub) {
  SetOnlineTaskMaker(MakeFacadeScriptTask);
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  KindRecord record(60);
  TaskHandle ticket = GetServiceManagerD24()->StartTask(60, &record, 1.0f);
  ServiceManagerD20* hub = GetServiceManagerD20();
  zorn::xapi::PostNotification(0x02000003, 1);
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub->listenerHandle), 1u);
  for (int i = 0; i < 4; ++i) d0c->D0CNotifyTasks();
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub->listenerHandle), 0u);
  EXPECT_EQ(GetServiceManagerD24()->IsTaskComplete(ticket), 1u);
  EmptyTaskReply reply(60);
  EXPECT_EQ(GetServiceManagerD24()->TakeResults(&ticket, &reply), 1u);
}

// The facade's own task forwards answer as the requests' names do: the
// submit's ticket names a listed task, the message reaches it, the running
// test and the reply answer 1 or 0.
TEST_F(ServiceFacadeTest, TheTaskForwardsReachTheTaskTable) {
  SetOnlineTaskMaker(MakeFacadeScriptTask);
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  KindRecord record(60);
  TaskHandle ticket = d0c->D0CTaskSubmit(60, &record, 5.0f);
  EXPECT_EQ(GetServiceManagerD24()->HasTask(ticket), 1u);
  EXPECT_EQ(d0c->D0CTaskQueryA(&ticket), 1u);
  const PlainTaskMessage other(61);
  EXPECT_EQ(d0c->D0CTaskCall(&ticket, &other), 7u);  // the task's own answer
  EmptyTaskReply reply(60);
  EXPECT_EQ(d0c->D0CTaskQueryB(&ticket, &reply), 0u);  // still running
  EXPECT_EQ(d0c->D0CTaskQueryB(&ticket, nullptr), 0u);
  for (int i = 0; i < 4; ++i) d0c->D0CNotifyTasks();
  EXPECT_EQ(d0c->D0CTaskQueryA(&ticket), 0u);
  EXPECT_EQ(d0c->D0CTaskQueryB(&ticket, &reply), 1u);
  EXPECT_EQ(reply.typeCode, 600u);
  EXPECT_EQ(d0c->D0CTaskQueryB(&ticket, &reply), 0u);  // taken once
  EXPECT_EQ(d0c->D0CTaskQueryA(nullptr), 0u);
  EXPECT_EQ(d0c->D0CTaskCall(nullptr, &other), 0u);
}

// The task entries reach the task table: the ticket it answers, the busy
// query, the reply and the result words once the task is complete (taken
// once; the task is deleted then), messages, the release, and the table's
// refusals in the ticket.
TEST_F(ServiceFacadeTest, TheTaskEntriesDriveTheTaskTable) {
  SetOnlineTaskMaker(MakeFacadeScriptTask);
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  ServiceManagerD24* table = GetServiceManagerD24();
  KindRecord record(60);

  // A task that answers with a reply.
  TaskHandle ticket = d0c->StartTask(60, &record, 5.0f);
  EXPECT_EQ(ticket.words[kTicketType], 1u);
  EXPECT_EQ(ticket.words[kTicketValue], 0u);
  EXPECT_EQ(table->HasTask(ticket), 1u);
  EXPECT_EQ(d0c->ListedTaskCount(), 1u);
  EXPECT_EQ(d0c->IsTaskRunning(&ticket), 1u);
  const PlainTaskMessage other(61);
  EXPECT_EQ(d0c->SendTaskMessage(&ticket, &other), 7u);  // the task's HandleMessage
  EmptyTaskReply reply(60);
  EXPECT_EQ(d0c->FetchTaskReply(&ticket, &reply), 0u);  // still running: nothing taken
  EXPECT_EQ(d0c->ListedTaskCount(), 1u);
  for (int i = 0; i < 4; ++i) d0c->D0CNotifyTasks();
  EXPECT_EQ(d0c->IsTaskRunning(&ticket), 0u);
  EXPECT_EQ(d0c->FetchTaskReply(&ticket, &reply), 1u);
  EXPECT_EQ(reply.typeCode, 600u);
  EXPECT_EQ(d0c->ListedTaskCount(), 0u);
  EXPECT_EQ(d0c->GetTaskResultCode(&ticket), 0u);
  EXPECT_EQ(d0c->GetTaskResultValue(&ticket), 0u);
  d0c->ReleaseTask(&ticket);  // nothing left to give up

  // A failing task: its code and platform error stay in the ticket.
  ticket = d0c->StartTask(60, &record, 5.0f);
  auto* failing = dynamic_cast<ScriptTask*>(table->entries.head->value.task);
  ASSERT_NE(failing, nullptr);
  failing->failFinish = true;
  for (int i = 0; i < 4; ++i) d0c->D0CNotifyTasks();
  EXPECT_EQ(d0c->GetTaskResultValue(&ticket), 0x80004005u);
  EXPECT_EQ(d0c->GetTaskResultCode(&ticket), 0x10003u);
  EXPECT_EQ(d0c->ListedTaskCount(), 0u);
  EXPECT_EQ(d0c->GetTaskResultCode(&ticket), 0x10003u);  // the words stay

  // Given up while running: told to cancel, collected by the next update.
  ticket = d0c->StartTask(60, &record, 5.0f);
  auto* given = dynamic_cast<ScriptTask*>(table->entries.head->value.task);
  ASSERT_NE(given, nullptr);
  given->process = {0, 0};
  d0c->D0CNotifyTasks();
  d0c->ReleaseTask(&ticket);
  EXPECT_EQ(given->cancelled, 1u);
  EXPECT_EQ(d0c->IsTaskRunning(&ticket), 0u);  // no longer named by its ticket
  EXPECT_EQ(d0c->ListedTaskCount(), 1u);
  for (int i = 0; i < 5; ++i) d0c->D0CNotifyTasks();  // start, two busy steps, process, finish
  EXPECT_EQ(d0c->ListedTaskCount(), 0u);

  // Refusals: a kind without a class, a full table.
  ticket = d0c->StartTask(13, &record, 5.0f);  // a kind that never has a class
  EXPECT_EQ(ticket.words[kTicketType], 1u);
  EXPECT_EQ(d0c->IsTaskRunning(&ticket), 0u);
  EXPECT_EQ(d0c->FetchTaskReply(&ticket, &reply), 0u);
  EXPECT_EQ(d0c->GetTaskResultCode(&ticket), kTaskResultNotCreated);
  for (uint32_t i = 0; i < kTaskTableCapacity; ++i) d0c->StartTask(60, &record, 5.0f);
  ticket = d0c->StartTask(60, &record, 5.0f);
  EXPECT_EQ(d0c->GetTaskResultCode(&ticket), kTaskResultTooMany);
  EXPECT_EQ(d0c->ListedTaskCount(), kTaskTableCapacity);
}

// Without the task table nothing starts and nothing is answered.
TEST_F(ServiceFacadeTest, TheTaskEntriesWithoutATaskTable) {
  ServiceManagerD0C d0c;
  KindRecord record(60);
  TaskHandle ticket = d0c.StartTask(60, &record, 5.0f);
  EXPECT_EQ(TaskHandleIsSet(ticket), false);
  EXPECT_EQ(d0c.IsTaskRunning(&ticket), 0u);
  EXPECT_EQ(d0c.GetTaskResultCode(&ticket), 0u);
  EXPECT_EQ(d0c.ListedTaskCount(), 0u);
  d0c.ReleaseTask(&ticket);
}

}  // namespace
