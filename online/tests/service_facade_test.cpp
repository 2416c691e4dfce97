// The facade creates the session-services managers with itself, in order,
// undoes all of them when one fails, forwards the game's settings to them
// and steps the tasks, then the hub, once per update.
#include <gtest/gtest.h>

#include <vector>

#include "online/service_manager_d0c.h"
#include "online/services/hub_events.h"
#include "online/services/service_manager_d1c.h"
#include "online/services/service_manager_d20.h"
#include "online/services/service_manager_d24.h"
#include "online/services/service_manager_d28.h"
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

OnlineTaskCore* MakeFacadeScriptTask(uint32_t kind, TaskMessage* copy) {
  return kind >= 60 ? OnlineNew<ScriptTask>(2, copy) : nullptr;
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
         GetServiceManagerD24() != nullptr && GetServiceManagerD28() != nullptr;
}
bool NoManagers() {
  return GetServiceManagerD1C() == nullptr && GetServiceManagerD20() == nullptr &&
         GetServiceManagerD24() == nullptr && GetServiceManagerD28() == nullptr;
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
  for (int failAt = 2; failAt <= 8; ++failAt) {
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

TEST_F(ServiceFacadeTest, SettingsReachTheMemberRegistry) {
  ServiceManagerD0C* d0c = CreateServiceManagerD0C();
  ASSERT_NE(d0c, nullptr);
  ServiceManagerD1C* registry = GetServiceManagerD1C();
  d0c->D0CSetTimingValue(7.0f);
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
  NullHandler handler;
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
  for (int i = 0; i < 4; ++i) d0c->D0CUpdate();
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub->listenerHandle), 0u);
  EXPECT_EQ(GetServiceManagerD24()->IsTaskComplete(ticket), 1u);
  EXPECT_EQ(GetServiceManagerD24()->TakeResults(&ticket, nullptr), 1u);
}

}  // namespace
