// The facade creates the session-services managers with itself, in order,
// undoes all of them when one fails, forwards the game's settings to them
// and steps the tasks, then the hub, once per update.
#include <gtest/gtest.h>

#include <vector>

#include "online/frontend/game_handler_standin.h"
#include "online/online_data.h"
#include "online/services/hub_events.h"
#include "online/services/listener_registry.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/session_services.h"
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
  ListenerRegistry* registry = nullptr;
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
    DestroySessionServices();
    SetOnlineAllocHook(OnlineHeapAllocHook);
    SetOnlineTaskMaker(nullptr);
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

bool AllManagers() {
  return GetMemberRegistry() != nullptr && GetNotificationHub() != nullptr && GetTaskTable() != nullptr &&
         GetListenerRegistry() != nullptr && GetQosManager() != nullptr;
}
bool NoManagers() {
  return GetMemberRegistry() == nullptr && GetNotificationHub() == nullptr && GetTaskTable() == nullptr &&
         GetListenerRegistry() == nullptr && GetQosManager() == nullptr;
}

TEST_F(ServiceFacadeTest, CreatesAndDestroysTheManagersWithItself) {
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  EXPECT_TRUE(AllManagers());
  DestroySessionServices();
  EXPECT_EQ(GetSessionServices(), nullptr);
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
    SessionServices* sessionServices = CreateSessionServices();
    SetOnlineAllocHook(OnlineHeapAllocHook);
    if (sessionServices == nullptr) {
      EXPECT_EQ(GetSessionServices(), nullptr) << failAt;
      EXPECT_TRUE(NoManagers()) << failAt;
    } else {
      EXPECT_TRUE(AllManagers()) << failAt;
      DestroySessionServices();
    }
  }
}

TEST_F(ServiceFacadeTest, TheMemberQueriesReachTheVoiceChatManager) {
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  constexpr uint64_t kPeer = 0xA1;
  EXPECT_EQ(sessionServices->SessionServicesSetMemberValue(kPeer, 1), 0u);  // not in the roster
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOn(kPeer), 1u);      // unknown counts as muted
  VoiceChatManager* voice = GetVoiceChatManager();
  ASSERT_EQ(voice->AddMember(0, 0, Id64(kPeer)), 1u);
  voice->FindMember(Id64(kPeer))->mutedByLocalUser = 0;
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOn(kPeer), 0u);
  EXPECT_EQ(sessionServices->SessionServicesSetMemberValue(kPeer, 1), 1u);
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOn(kPeer), 1u);
  EXPECT_EQ(sessionServices->SessionServicesGetMemberWord(kPeer), 0u);
  voice->SetHasVoice(Id64(kPeer), 1);
  EXPECT_EQ(sessionServices->SessionServicesGetMemberWord(kPeer), 1u);
  DestroySessionServices();
}

// The mute answer with the peer's mute, the removal of a remote member and
// of the local one, the local flag and the hub's presence.
TEST_F(ServiceFacadeTest, TheRosterEntriesReachTheVoiceChatManager) {
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  constexpr uint64_t kPeer = 0xB2;
  constexpr uint64_t kLocal = 0xB3;
  VoiceChatManager* voice = GetVoiceChatManager();
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOff(kPeer), 1u);  // unknown counts as muted
  EXPECT_EQ(sessionServices->SessionServicesMemberUpdate(kPeer), 0u);
  ASSERT_EQ(voice->AddMember(0, 0, Id64(kPeer)), 1u);
  ParticipantImage* peer = voice->FindMember(Id64(kPeer));
  peer->mutedByLocalUser = 0;
  // Only the peer's own mute is left: the query without the peer's mute
  // hears it, the other does not.
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOn(kPeer), 0u);
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOff(kPeer), 1u);
  peer->mutedByPeer = 0;
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOff(kPeer), 0u);
  EXPECT_EQ(sessionServices->SessionServicesMemberUpdate(kPeer), 1u);
  EXPECT_EQ(voice->FindMember(Id64(kPeer)), nullptr);
  EXPECT_EQ(voice->remotes.count, 0u);
  voice->SetVoiceAllowed(1);
  ASSERT_EQ(voice->AddMember(1, 0, Id64(kLocal)), 1u);
  ASSERT_EQ(voice->FindMember(Id64(kLocal)), &voice->local);
  EXPECT_EQ(sessionServices->SessionServicesMemberUpdate(kLocal), 1u);
  EXPECT_EQ(voice->FindMember(Id64(kLocal)), nullptr);
  voice->SetLocalFlag(0);
  EXPECT_EQ(sessionServices->SessionServicesGetVoiceChatWord(), 0u);
  voice->SetLocalFlag(1);
  EXPECT_EQ(sessionServices->SessionServicesGetVoiceChatWord(), 1u);
  EXPECT_EQ(sessionServices->SessionServicesHasNotificationHub(), 1u);
  DestroyNotificationHub();
  EXPECT_EQ(sessionServices->SessionServicesHasNotificationHub(), 0u);
  EXPECT_EQ(sessionServices->SessionServicesGetVoiceChatWord(), 0u);  // the hub took its voice chat manager
  EXPECT_EQ(sessionServices->SessionServicesMemberQueryOff(kPeer), 0u);
}

TEST_F(ServiceFacadeTest, SettingsReachTheMemberRegistry) {
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  MemberRegistry* registry = GetMemberRegistry();
  sessionServices->SessionServicesRangeCheck(7.0f);
  EXPECT_EQ(registry->GetLevel(), 7.0f);
  EXPECT_EQ(sessionServices->SessionServicesGetTimingValue(), 7.0f);
  const Id64 id(0x0009000000000123ull);
  sessionServices->SessionServicesSetMemberRegistryId(&id);
  EXPECT_EQ(registry->ownId.value, id.value);
  EXPECT_EQ(sessionServices->SessionServicesBothSwitchesOn(), 1u);
  sessionServices->SessionServicesSetLinkState(0, 1);
  EXPECT_EQ(registry->switchB, 0u);
  EXPECT_EQ(sessionServices->SessionServicesBothSwitchesOn(), 0u);
  registry->SetInPlay(1);
  EXPECT_EQ(sessionServices->SessionServicesInPlay(), 1u);
  // The facade attached its own game handler; another is refused.
  EXPECT_EQ(GetNotificationHub()->handler, sessionServices->gameHandler);
  NullHandler handler;
  EXPECT_EQ(sessionServices->SessionServicesAttachHandler(&handler), 0u);
  GetNotificationHub()->handler = nullptr;
  EXPECT_EQ(sessionServices->SessionServicesAttachHandler(&handler), 1u);
  EXPECT_EQ(GetNotificationHub()->handler, &handler);
  EXPECT_EQ(sessionServices->SessionServicesAttachHandler(&handler), 0u);
}

TEST_F(ServiceFacadeTest, TheListenerRegistryKeepsUniqueListenersInOrder) {
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  CountingListener a, b, c;
  EXPECT_EQ(sessionServices->SessionServicesAddListener(&a), 1u);
  EXPECT_EQ(sessionServices->SessionServicesAddListener(&a), 0u);
  EXPECT_EQ(sessionServices->SessionServicesAddListener(nullptr), 0u);
  EXPECT_EQ(sessionServices->SessionServicesAddListener(&b), 1u);
  EXPECT_EQ(sessionServices->SessionServicesAddListener(&c), 1u);
  EXPECT_EQ(sessionServices->SessionServicesRemoveListener(&b), 1u);
  EXPECT_EQ(sessionServices->SessionServicesRemoveListener(&b), 0u);
  ListenerRegistry* registry = GetListenerRegistry();
  EXPECT_EQ(registry->listeners.head->value, &a);
  EXPECT_EQ(registry->listeners.tail->value, &c);
  a.registry = registry;  // leaves while told
  StatusEvent e(0, 4);
  EXPECT_EQ(registry->Deliver(&e), 2u);
  EXPECT_EQ(registry->Deliver(&e), 1u);
  EXPECT_EQ(a.codes.size(), 1u);
  EXPECT_EQ(c.codes.size(), 2u);
  sessionServices->SessionServicesClearListeners();
  EXPECT_EQ(registry->listeners.count, 0u);
  EXPECT_EQ(registry->Deliver(&e), 0u);
}

TEST_F(ServiceFacadeTest, TheUpdateStepsTheTasksThenTheHub) {
  SetOnlineTaskMaker(MakeFacadeScriptTask);
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  KindRecord record(60);
  TaskHandle ticket = GetTaskTable()->StartTask(60, &record, 1.0f);
  NotificationHub* hub = GetNotificationHub();
  zorn::xapi::PostNotification(0x02000003, 1);
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub->listenerHandle), 1u);
  for (int i = 0; i < 4; ++i) sessionServices->SessionServicesNotifyTasks();
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub->listenerHandle), 0u);
  EXPECT_EQ(GetTaskTable()->IsTaskComplete(ticket), 1u);
  EmptyTaskReply reply(60);
  EXPECT_EQ(GetTaskTable()->TakeResults(&ticket, &reply), 1u);
}

// The facade's own task forwards answer as the requests' names do: the
// submit's ticket names a listed task, the message reaches it, the running
// test and the reply answer 1 or 0.
TEST_F(ServiceFacadeTest, TheTaskForwardsReachTheTaskTable) {
  SetOnlineTaskMaker(MakeFacadeScriptTask);
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  KindRecord record(60);
  TaskHandle ticket = sessionServices->SessionServicesTaskSubmit(60, &record, 5.0f);
  EXPECT_EQ(GetTaskTable()->HasTask(ticket), 1u);
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryA(&ticket), 1u);
  const PlainTaskMessage other(61);
  EXPECT_EQ(sessionServices->SessionServicesTaskCall(&ticket, &other), 7u);  // the task's own answer
  EmptyTaskReply reply(60);
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryB(&ticket, &reply), 0u);  // still running
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryB(&ticket, nullptr), 0u);
  for (int i = 0; i < 4; ++i) sessionServices->SessionServicesNotifyTasks();
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryA(&ticket), 0u);
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryB(&ticket, &reply), 1u);
  EXPECT_EQ(reply.typeCode, 600u);
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryB(&ticket, &reply), 0u);  // taken once
  EXPECT_EQ(sessionServices->SessionServicesTaskQueryA(nullptr), 0u);
  EXPECT_EQ(sessionServices->SessionServicesTaskCall(nullptr, &other), 0u);
}

// The task entries reach the task table: the ticket it answers, the busy
// query, the reply and the result words once the task is complete (taken
// once; the task is deleted then), messages, the release, and the table's
// refusals in the ticket.
TEST_F(ServiceFacadeTest, TheTaskEntriesDriveTheTaskTable) {
  SetOnlineTaskMaker(MakeFacadeScriptTask);
  SessionServices* sessionServices = CreateSessionServices();
  ASSERT_NE(sessionServices, nullptr);
  TaskTable* table = GetTaskTable();
  KindRecord record(60);

  // A task that answers with a reply.
  TaskHandle ticket = sessionServices->StartTask(60, &record, 5.0f);
  EXPECT_EQ(ticket.words[kTicketType], 1u);
  EXPECT_EQ(ticket.words[kTicketValue], 0u);
  EXPECT_EQ(table->HasTask(ticket), 1u);
  EXPECT_EQ(sessionServices->ListedTaskCount(), 1u);
  EXPECT_EQ(sessionServices->IsTaskRunning(&ticket), 1u);
  const PlainTaskMessage other(61);
  EXPECT_EQ(sessionServices->SendTaskMessage(&ticket, &other), 7u);  // the task's HandleMessage
  EmptyTaskReply reply(60);
  EXPECT_EQ(sessionServices->FetchTaskReply(&ticket, &reply), 0u);  // still running: nothing taken
  EXPECT_EQ(sessionServices->ListedTaskCount(), 1u);
  for (int i = 0; i < 4; ++i) sessionServices->SessionServicesNotifyTasks();
  EXPECT_EQ(sessionServices->IsTaskRunning(&ticket), 0u);
  EXPECT_EQ(sessionServices->FetchTaskReply(&ticket, &reply), 1u);
  EXPECT_EQ(reply.typeCode, 600u);
  EXPECT_EQ(sessionServices->ListedTaskCount(), 0u);
  EXPECT_EQ(sessionServices->GetTaskResultCode(&ticket), 0u);
  EXPECT_EQ(sessionServices->GetTaskResultValue(&ticket), 0u);
  sessionServices->ReleaseTask(&ticket);  // nothing left to give up

  // A failing task: its code and platform error stay in the ticket.
  ticket = sessionServices->StartTask(60, &record, 5.0f);
  auto* failing = dynamic_cast<ScriptTask*>(table->entries.head->value.task);
  ASSERT_NE(failing, nullptr);
  failing->failFinish = true;
  for (int i = 0; i < 4; ++i) sessionServices->SessionServicesNotifyTasks();
  EXPECT_EQ(sessionServices->GetTaskResultValue(&ticket), 0x80004005u);
  EXPECT_EQ(sessionServices->GetTaskResultCode(&ticket), 0x10003u);
  EXPECT_EQ(sessionServices->ListedTaskCount(), 0u);
  EXPECT_EQ(sessionServices->GetTaskResultCode(&ticket), 0x10003u);  // the words stay

  // Given up while running: told to cancel, collected by the next update.
  ticket = sessionServices->StartTask(60, &record, 5.0f);
  auto* given = dynamic_cast<ScriptTask*>(table->entries.head->value.task);
  ASSERT_NE(given, nullptr);
  given->process = {0, 0};
  sessionServices->SessionServicesNotifyTasks();
  sessionServices->ReleaseTask(&ticket);
  EXPECT_EQ(given->cancelled, 1u);
  EXPECT_EQ(sessionServices->IsTaskRunning(&ticket), 0u);  // no longer named by its ticket
  EXPECT_EQ(sessionServices->ListedTaskCount(), 1u);
  for (int i = 0; i < 5; ++i)
    sessionServices->SessionServicesNotifyTasks();  // start, two busy steps, process, finish
  EXPECT_EQ(sessionServices->ListedTaskCount(), 0u);

  // Refusals: a kind without a class, a full table.
  ticket = sessionServices->StartTask(13, &record, 5.0f);  // a kind that never has a class
  EXPECT_EQ(ticket.words[kTicketType], 1u);
  EXPECT_EQ(sessionServices->IsTaskRunning(&ticket), 0u);
  EXPECT_EQ(sessionServices->FetchTaskReply(&ticket, &reply), 0u);
  EXPECT_EQ(sessionServices->GetTaskResultCode(&ticket), kTaskResultNotCreated);
  for (uint32_t i = 0; i < kTaskTableCapacity; ++i) sessionServices->StartTask(60, &record, 5.0f);
  ticket = sessionServices->StartTask(60, &record, 5.0f);
  EXPECT_EQ(sessionServices->GetTaskResultCode(&ticket), kTaskResultTooMany);
  EXPECT_EQ(sessionServices->ListedTaskCount(), kTaskTableCapacity);
}

// Without the task table nothing starts and nothing is answered.
TEST_F(ServiceFacadeTest, TheTaskEntriesWithoutATaskTable) {
  SessionServices sessionServices;
  KindRecord record(60);
  TaskHandle ticket = sessionServices.StartTask(60, &record, 5.0f);
  EXPECT_EQ(TaskHandleIsSet(ticket), false);
  EXPECT_EQ(sessionServices.IsTaskRunning(&ticket), 0u);
  EXPECT_EQ(sessionServices.GetTaskResultCode(&ticket), 0u);
  EXPECT_EQ(sessionServices.ListedTaskCount(), 0u);
  sessionServices.ReleaseTask(&ticket);
}

}  // namespace
